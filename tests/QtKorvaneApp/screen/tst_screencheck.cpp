// The legibility check itself: each kind of fault it must find, shown by a
// small scene that has it, and the same scene mended passing clean.
#include "../probe/LegibleDone.h"
#include "../probe/ScreenCheck.h"

#include "SoftwareElevation.h"
#include "../../support/KTry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {

// A window of 400 x 200 at the origin with `body` as its content, in a
// document with the given imports beside the usual ones.
std::unique_ptr<QQuickWindow> windowWith(QQmlEngine* engine, const QByteArray& imports, const QByteArray& body)
{
    QQmlComponent component(engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport QtQuick.Controls 2.15\n" + imports
                          + "Window {\n    width: 400; height: 200; x: 0; y: 0\n" + body + "\n}\n",
                      QUrl());
    auto* window = qobject_cast<QQuickWindow*>(component.create());
    if (!window)
        qWarning() << component.errorString();
    return std::unique_ptr<QQuickWindow>(window);
}

QStringList kinds(const QList<ScreenFinding>& findings)
{
    QStringList found;
    for (const ScreenFinding& finding : findings)
        found << finding.kind;
    return found;
}

QString lines(const QList<ScreenFinding>& findings)
{
    QStringList all;
    for (const ScreenFinding& finding : findings)
        all << finding.line();
    return all.join(QLatin1Char('\n'));
}

} // namespace

class tst_ScreenCheck : public QObject
{
    Q_OBJECT

private slots:
    void findsEachFault_data();
    void findsEachFault();
    void coveredByAnotherWindow();
    void backgroundsDrawn_data();
    void backgroundsDrawn();
    void backgroundJustMadeIsUnsettled();
    void hiddenLoaderUnsettled();
    void walkThatComparedNothingFails_data();
    void walkThatComparedNothingFails();

private:
    QQmlEngine engine;
};

void tst_ScreenCheck::findsEachFault_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a text that fits") << QByteArray("Text { width: 200; height: 30; text: \"Download\" }")
                                      << QStringList{};
    QTest::newRow("a text wider than its box")
        << QByteArray("Text { width: 30; height: 30; text: \"Download Current\" }") << QStringList{"overflow"};
    QTest::newRow("a text taller than its box")
        << QByteArray("Text { width: 200; height: 6; text: \"Download\" }") << QStringList{"overflow"};
    QTest::newRow("a field lower than its text")
        << QByteArray("TextInput { width: 200; height: 6; text: \"115200\" }") << QStringList{"overflow"};
    QTest::newRow("a value wider than its field")
        << QByteArray("TextInput { width: 30; height: 30; text: \"864333045206152\" }") << QStringList{"overflow"};
    QTest::newRow("cut without a tooltip")
        << QByteArray("Text { width: 40; height: 30; elide: Text.ElideRight; text: \"Download Current\" }")
        << QStringList{"elided"};
    QTest::newRow("cut with the whole text in a tooltip")
        << QByteArray("Text { width: 40; height: 30; elide: Text.ElideRight; text: \"Download Current\";"
                      " ToolTip.text: text }")
        << QStringList{};
    QTest::newRow("a button's caption cut, with the whole text in a tooltip")
        << QByteArray("Button { width: 40; height: 30; ToolTip.text: \"Download Current\";"
                      " contentItem: Text { elide: Text.ElideRight; text: \"Download Current\" } }")
        << QStringList{"cut"};
    QTest::newRow("a caption over a delegate cut, with a tooltip")
        << QByteArray("Item { width: 40; height: 30; ItemDelegate { anchors.fill: parent; ToolTip.text: t.text }"
                      " Text { id: t; anchors.fill: parent; elide: Text.ElideRight; text: \"Download Current\" } }")
        << QStringList{"cut"};
    QTest::newRow("a file name cut in a list entry, with a tooltip")
        << QByteArray("Item { width: 40; height: 30; property bool userData: true;"
                      " ItemDelegate { anchors.fill: parent; ToolTip.text: t.text }"
                      " Text { id: t; anchors.fill: parent; elide: Text.ElideRight; text: \"pump station 12\" } }")
        << QStringList{};
    QTest::newRow("a button's caption whole")
        << QByteArray("Button { width: 200; height: 30; contentItem: Text { text: \"Download Current\" } }")
        << QStringList{};
    QTest::newRow("fitted down to its smallest size, then cut without a tooltip")
        << QByteArray("Text { width: 40; height: 30; fontSizeMode: Text.Fit; minimumPixelSize: 10;"
                      " font.pixelSize: 20; elide: Text.ElideRight; text: \"Download Current\" }")
        << QStringList{"elided"};
    QTest::newRow("cut by a clipping item around it")
        << QByteArray("Item { width: 30; height: 30; clip: true;"
                      " Text { width: 200; height: 30; text: \"Download Current\" } }")
        << QStringList{"clipped"};
    QTest::newRow("rows of a scrolling view cut at its edge")
        << QByteArray("Flickable { width: 200; height: 25; clip: true; contentHeight: 60;"
                      " Column { Text { text: \"Task:00\" } Text { text: \"Task:01\" } } }")
        << QStringList{};
    QTest::newRow("two texts over each other")
        << QByteArray("Text { x: 0; width: 100; height: 30; text: \"Point Device\" }"
                      " Text { x: 40; width: 100; height: 30; text: \"Detect Connection\" }")
        << QStringList{"overflow", "overlap"};
    QTest::newRow("captions of one tool bar at two sizes")
        << QByteArray("ToolBar { width: 400; height: 60; Row {"
                      " ToolButton { width: 80; height: 60; contentItem: Text { font.pixelSize: 24; text: \"File\" } }"
                      " ToolButton { width: 80; height: 60; contentItem: Text { font.pixelSize: 12; text: \"Delete\" } }"
                      " } }")
        << QStringList{"mixed"};
    QTest::newRow("captions over delegates of one tool bar at two sizes")
        << QByteArray("ToolBar { width: 400; height: 60; Row {"
                      " Item { width: 80; height: 60; ItemDelegate { anchors.fill: parent }"
                      " Text { font.pixelSize: 24; text: \"File\" } }"
                      " Item { width: 80; height: 60; ItemDelegate { anchors.fill: parent }"
                      " Text { font.pixelSize: 12; text: \"Delete\" } }"
                      " } }")
        << QStringList{"mixed"};
    QTest::newRow("captions of one tool bar at one size, beside a larger title")
        << QByteArray("ToolBar { width: 400; height: 60; Row {"
                      " Text { width: 120; height: 60; font.pixelSize: 30; text: \"Files\" }"
                      " ToolButton { width: 80; height: 60; contentItem: Text { font.pixelSize: 12; text: \"File\" } }"
                      " ToolButton { width: 80; height: 60; contentItem: Text { font.pixelSize: 12; text: \"Delete\" } }"
                      " } }")
        << QStringList{};
    QTest::newRow("captions of two tool bars, each at its own size")
        << QByteArray("Column { ToolBar { width: 400; height: 40;"
                      " ToolButton { width: 80; height: 40; contentItem: Text { font.pixelSize: 20; text: \"File\" } } }"
                      " ToolBar { width: 400; height: 40;"
                      " ToolButton { width: 80; height: 40; contentItem: Text { font.pixelSize: 12; text: \"Delete\" } } }"
                      " }")
        << QStringList{};
    QTest::newRow("a combo box's list open over its dialog's form")
        << QByteArray("Popup { visible: true; width: 300; height: 190; Column {"
                      " ComboBox { width: 200; model: [\"PLC_SerialPort\", \"PLC_4G\", \"PLC_WifiDirect\"];"
                      " Component.onCompleted: popup.open() }"
                      " Text { width: 200; height: 30; text: \"Baud rate\" }"
                      " Text { width: 200; height: 30; text: \"115200\" } } }")
        << QStringList{};
    QTest::newRow("a page's text cut by the edge of a popup that leaves the page bright")
        << QByteArray("Text { y: 20; width: 300; height: 30; text: \"Local (double click to open the file)\" }"
                      " Dialog { visible: true; y: 35; width: 300; height: 100 }")
        << QStringList{"half-covered"};
    QTest::newRow("a page's text cut by the edge of a menu dropped over it")
        << QByteArray("Text { y: 20; width: 300; height: 30; text: \"Local (double click to open the file)\" }"
                      " Menu { visible: true; y: 35; width: 300; MenuItem { text: \"Serial port\" } }")
        << QStringList{};
    QTest::newRow("a page's text cut by the edge of a modal popup that dims the page")
        << QByteArray("Text { y: 20; width: 300; height: 30; text: \"Local (double click to open the file)\" }"
                      " Dialog { visible: true; modal: true; y: 35; width: 300; height: 100 }")
        << QStringList{};
    QTest::newRow("a combo box's list over a page that a modal dialog dims")
        << QByteArray("Text { y: 20; width: 300; height: 30; text: \"Local (double click to open the file)\" }"
                      " Dialog { visible: true; modal: true; y: 100; width: 300; height: 100 }"
                      " Dialog { visible: true; y: 35; width: 300; height: 50 }")
        << QStringList{};
    QTest::newRow("a page's text wholly under a popup, another wholly beside it")
        << QByteArray("Text { y: 60; width: 300; height: 30; text: \"Under\" }"
                      " Text { y: 160; width: 300; height: 30; text: \"Beside\" }"
                      " Dialog { visible: true; y: 40; width: 300; height: 100 }")
        << QStringList{};
    QTest::newRow("a button under the message line at the window's foot")
        << QByteArray("Button { y: 70; width: 100; height: 40 }"
                      " Rectangle { y: 90; z: 1000000; width: 300; height: 26;"
                      " Text { objectName: \"rootMessageLine\"; text: \"No gateway holds the link yet\" } }")
        << QStringList{"covered"};
    QTest::newRow("a button that ends above the message line")
        << QByteArray("Button { y: 40; width: 100; height: 40 }"
                      " Rectangle { y: 90; z: 1000000; width: 300; height: 26;"
                      " Text { objectName: \"rootMessageLine\"; text: \"No gateway holds the link yet\" } }")
        << QStringList{};
    QTest::newRow("a hidden text is not read")
        << QByteArray("Text { width: 10; height: 10; visible: false; text: \"Download Current\" }")
        << QStringList{};
}

void tst_ScreenCheck::findsEachFault()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    std::unique_ptr<QQuickWindow> window = windowWith(&engine, QByteArray(), body);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QList<ScreenFinding> findings = checkWindow(window.get(), {});
    QStringList found = kinds(findings);
    found.sort();
    QVERIFY2(found == expected, qPrintable(lines(findings)));
    // Each finding names the item where it lies: the text, the tool bar of
    // the captions, or the control covered.
    for (const ScreenFinding& finding : findings)
        QVERIFY2(finding.path.contains(QLatin1String(finding.kind == QLatin1String("mixed")     ? "ToolBar"
                                                     : finding.kind == QLatin1String("covered") ? "Button"
                                                                                                : "Text")),
                 qPrintable(finding.line()));
}

// A control under another window of the program is found, by the window's
// title; a modal dialog over it is its purpose and is not.
void tst_ScreenCheck::coveredByAnotherWindow()
{
    std::unique_ptr<QQuickWindow> main = windowWith(
        &engine, QByteArray(), "MouseArea { objectName: \"tabs\"; x: 0; y: 150; width: 400; height: 50 }");
    QVERIFY(main);
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    QQuickWindow other;
    other.setTitle(QStringLiteral("MessageOutput"));
    other.setGeometry(main->x() + 100, main->y() + 120, 200, 144);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    QList<ScreenFinding> findings = checkWindow(main.get(), {&other});
    QCOMPARE(kinds(findings), QStringList{"covered"});
    QVERIFY2(findings.first().path.contains(QLatin1String("MouseArea#tabs")), qPrintable(findings.first().line()));
    QVERIFY2(findings.first().detail.contains(QLatin1String("MessageOutput")), qPrintable(findings.first().line()));

    other.setGeometry(main->x() + 100, main->y() + 200, 200, 144);
    QTRY_COMPARE(other.geometry().top(), main->y() + 200);
    QVERIFY2(checkWindow(main.get(), {&other}).isEmpty(), qPrintable(lines(checkWindow(main.get(), {&other}))));

    other.setGeometry(main->x() + 100, main->y() + 120, 200, 144);
    other.setModality(Qt::ApplicationModal);
    QVERIFY(checkWindow(main.get(), {&other}).isEmpty());
}

// Material's raised controls and popups under the software renderer: their
// backgrounds are layers drawn by a shader, which that renderer leaves out.
// Read from the pixels, as the style leaves them and as the program's engines
// draw them. Run in the Material style on an X server (the
// tst_screencheck_material entry).
void tst_ScreenCheck::backgroundsDrawn_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("prepared");
    QTest::addColumn<QStringList>("expected");
    // The pixel rule compares the background: one drawn on purpose as
    // nothing is not one it reads.
    QTest::addColumn<bool>("compared");

    const QByteArray button("Button { x: 20; y: 20; text: \"Send\" }");
    const QByteArray comboBox("ComboBox { x: 20; y: 20; width: 220; model: [\"PLC_SerialPort\", \"PLC_WifiDirect\"] }");
    const QByteArray openList("ComboBox { x: 20; y: 20; width: 220; model: [\"PLC_SerialPort\", \"PLC_WifiDirect\"];"
                              " Component.onCompleted: popup.open() }");
    const QByteArray dialog("Dialog { x: 40; y: 10; width: 300; height: 170; visible: true; title: \"Add Task\";"
                            " standardButtons: Dialog.Ok | Dialog.Cancel; Label { text: \"Name\" } }");
    const QByteArray page("Text { x: 60; y: 60; text: \"No programs yet\" } ");
    const QByteArray pane("Pane { x: 20; y: 20; width: 200; height: 100; Material.elevation: 6;"
                          " Label { text: \"Pane\" } }");
    for (const bool prepared : {false, true}) {
        const QStringList broken = prepared ? QStringList{} : QStringList{"undrawn"};
        const QByteArray how = prepared ? " drawn by the program's engine" : " as the style leaves it";
        QTest::newRow("a raised button" + how) << button << prepared << broken << true;
        QTest::newRow("a combo box" + how) << comboBox << prepared << broken << true;
        QTest::newRow("a combo box's open list" + how) << openList << prepared << broken << true;
        // Once the dialog has opened: before, it has no background shown
        // at all, and a look then reads nothing.
        QTest::newRow("a dialog over a page" + how) << page + dialog << prepared << broken << true;
        QTest::newRow("a raised pane" + how) << pane << prepared << broken << true;
    }
    // Backgrounds that draw nothing on purpose.
    QTest::newRow("a flat tool button") << QByteArray("ToolButton { x: 20; y: 20; text: \"File\" }") << false
                                        << QStringList{} << false;
    QTest::newRow("a flat button") << QByteArray("Button { x: 20; y: 20; flat: true; text: \"File\" }") << false
                                   << QStringList{} << false;
    QTest::newRow("a pane of the window's colour") << QByteArray("Pane { x: 20; y: 20; width: 200; height: 100 }")
                                                   << false << QStringList{} << false;
}

void tst_ScreenCheck::backgroundsDrawn()
{
    if (QQuickStyle::name() != QLatin1String("Material"))
        QSKIP("read in the Material style: the tst_screencheck_material entry runs it");
    QFETCH(QByteArray, body);
    QFETCH(bool, prepared);
    QFETCH(QStringList, expected);
    QFETCH(bool, compared);
    QVERIFY(SoftwareElevation::softwareRenderer());
    QQmlEngine own;
    if (prepared)
        SoftwareElevation::prepare(&own);
    std::unique_ptr<QQuickWindow> window =
        windowWith(&own, "import QtQuick.Controls.Material 2.15\n", "color: \"#fafafa\"\n" + body);
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY2(!window->grabWindow().isNull(), "no pixels to read: run on an X server");
    // A popup's entry runs its transition first, and a dialog's background
    // is raised only once it opens: the findings and the backgrounds compared
    // are read together, from one look, until both are as expected. With
    // pixels to read, each raised background is compared.
    int backgrounds = -1;
    int raised = -1;
    QList<ScreenFinding> found;
    const auto asExpected = [&] {
        found = checkWindow(window.get(), {}, &backgrounds, &raised);
        return kinds(found) == expected && (backgrounds > 0) == compared && backgrounds == raised;
    };
    QTRY_VERIFY2(asExpected(), qPrintable(lines(found) + QStringLiteral("\n%1 of %2 raised backgrounds compared")
                                                          .arg(backgrounds)
                                                          .arg(raised)));
    for (const ScreenFinding& finding : qAsConst(found))
        QVERIFY2(!finding.path.isEmpty() && finding.detail.contains(QLatin1String("a layer")), qPrintable(finding.line()));
}

// A raised background is flattened for the software renderer in the turn of
// the loop after it is made: a screen read in between shows the layer that
// renderer leaves out. The walks wait for that turn as for a layout.
void tst_ScreenCheck::backgroundJustMadeIsUnsettled()
{
    if (QQuickStyle::name() != QLatin1String("Material"))
        QSKIP("read in the Material style: the tst_screencheck_material entry runs it");
    QVERIFY(SoftwareElevation::softwareRenderer());
    QQmlEngine own;
    SoftwareElevation::prepare(&own);
    std::unique_ptr<QQuickWindow> window = windowWith(&own, "import QtQuick.Controls.Material 2.15\n",
                                                      "color: \"#fafafa\"\nButton { x: 20; y: 20; text: \"Send\" }");
    QVERIFY(window);
    window->show();
    // No turn of the loop yet: half made, and read so it is not drawn.
    QVERIFY(anyHalfMade(window->contentItem()));
    QVERIFY(!layoutsSettled({window.get()}));
    QCOMPARE(kinds(checkWindow(window.get(), {})), QStringList{QStringLiteral("undrawn")});
    KTRY_VERIFY(layoutsSettled({window.get()}));
    QVERIFY(!anyHalfMade(window->contentItem()));
    QVERIFY2(checkWindow(window.get(), {}).isEmpty(), qPrintable(lines(checkWindow(window.get(), {}))));
}

// A walk reads the places of the shown items and whether anything still
// loads in one pass over the tree: a loader under a hidden item has no place
// to read, yet it still loads, and its screen is not settled.
void tst_ScreenCheck::hiddenLoaderUnsettled()
{
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window = windowWith(&engine, QByteArray(),
                                                      "Item { visible: false\n"
                                                      "    Loader { asynchronous: true\n"
                                                      "        sourceComponent: Component { Text { text: \"late\" } } } }");
    QVERIFY(window);
    window->show();
    bool settled = true;
    itemPlaces({window.get()}, &settled);
    QVERIFY(!settled);
    QVERIFY(!layoutsSettled({window.get()}));
    KTRY_VERIFY(layoutsSettled({window.get()}));
    // Loaded, hidden still: its text is no shown place.
    QVERIFY(!itemPlaces({window.get()}, &settled).contains("late"));
    QVERIFY(settled);
}

// The walk's last line carries the backgrounds compared and those there were
// to compare: a walk that had some and compared none read no pixels and does
// not pass, nor does an older probe that does not say.
void tst_ScreenCheck::walkThatComparedNothingFails_data()
{
    QTest::addColumn<QString>("done");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<int>("compared");
    QTest::newRow("backgrounds compared") << "12 0 37 37" << true << 37;
    QTest::newRow("none compared of some") << "12 0 0 37" << false << 0;
    QTest::newRow("none raised on its screens") << "12 0 0 0" << true << 0;
    QTest::newRow("no count said") << "12 0" << false << -1;
    QTest::newRow("a count that is no number") << "12 0 many 3" << false << -1;
}

void tst_ScreenCheck::walkThatComparedNothingFails()
{
    QFETCH(QString, done);
    QFETCH(bool, passes);
    QFETCH(int, compared);
    const LegibleDone read = LegibleDone::parse(done);
    QCOMPARE(read.compared, compared);
    QVERIFY2(read.problem().isEmpty() == passes, qPrintable(read.problem()));
    const LegibleDone written = LegibleDone::parse(QString::fromLatin1(LegibleDone::line(3, 1, 5, 6).mid(13)));
    QCOMPARE(written.compared, 5);
    QCOMPARE(written.toCompare, 6);
}

QTEST_MAIN(tst_ScreenCheck)
#include "tst_screencheck.moc"
