// A hovered or pressed control under the software renderer: its Material ripple
// is drawn with nodes that renderer leaves unmoved and unclipped, a grey
// disc at the window's top-left over the content, as long as the pointer
// rests on the control. No control of any window of the program draws it there,
// whoever made the control and whenever.
#include "KTry.h"
#include "SoftwareElevation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Every item the window draws, by the item tree (a control's background is
// not always its child as an object).
QList<QQuickItem*> drawnItems(QQuickItem* item)
{
    QList<QQuickItem*> items {item};
    for (QQuickItem* child : item->childItems())
        items += drawnItems(child);
    return items;
}

} // namespace

class tst_StillRipples : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pressedControlLeavesTheContentBare_data();
    void pressedControlLeavesTheContentBare();

private:
    QQmlEngine engine;
};

void tst_StillRipples::initTestCase()
{
    if (!SoftwareElevation::softwareRenderer())
        QSKIP("the disc is a fault of the software renderer");
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // What every engine of the program gets before its first document.
    SoftwareElevation::prepare(&engine);
}

void tst_StillRipples::pressedControlLeavesTheContentBare_data()
{
    // The window's footer, 60 px high, with two controls of `pressedType`
    // named after `names`; the second is pressed.
    QTest::addColumn<QByteArray>("footer");
    QTest::addColumn<bool>("namesLater");
    QTest::addColumn<QByteArray>("pressedType");
    const QByteArray tabs = "TabBar { Repeater { model: names\n"
                            "    TabButton { text: modelData; height: 60 } } }";
    QTest::newRow("tabs made with the window") << tabs << false << QByteArray("QQuickTabButton");
    // As the older main window's tab bar: its names come from its
    // controller once the window shows.
    QTest::newRow("tabs made after the window shows") << tabs << true << QByteArray("QQuickTabButton");
    // The style declares the tool button's ripple with a property of its
    // own: its class is one QML derives from the ripple's.
    QTest::newRow("tool buttons")
        << QByteArray("Row { Repeater { model: names\n"
                      "    ToolButton { text: modelData; width: 200; height: 60 } } }")
        << false << QByteArray("QQuickToolButton");
    // A popup's content comes under the window's overlay only as it opens.
    QTest::newRow("delegates of a popup opened after the window shows")
        << QByteArray("Item { height: 60\n"
                      "    Popup { x: 150; width: 200; height: 60; padding: 0\n"
                      "        visible: names.length > 0\n"
                      "        Row { Repeater { model: names\n"
                      "            ItemDelegate { text: modelData; width: 100; height: 60 } } } } }")
        << true << QByteArray("QQuickItemDelegate");
}

void tst_StillRipples::pressedControlLeavesTheContentBare()
{
    QFETCH(QByteArray, footer);
    QFETCH(bool, namesLater);
    QFETCH(QByteArray, pressedType);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                      "import QtQuick.Controls 2.15\nimport QtQuick.Controls.Material 2.15\n"
                      "ApplicationWindow { width: 400; height: 300; color: \"white\"\n"
                      "    Material.theme: Material.Light\n"
                      "    property var names: []\n"
                      "    footer: "
                          + footer + " }\n",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    const QStringList names {QStringLiteral("Device"), QStringLiteral("Program")};
    if (!namesLater)
        window->setProperty("names", names);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (namesLater)
        window->setProperty("names", names);
    const auto controls = [&] {
        QList<QQuickItem*> found;
        for (QQuickItem* item : drawnItems(window->contentItem()))
            if (item->inherits(pressedType) && item->isVisible())
                found << item;
        return found;
    };
    KTRY_COMPARE(controls().size(), 2);

    // The second control held down under the pointer, as in the middle of a
    // click (one that switches the tab).
    const QPoint on(300, 300 - 30);
    // From elsewhere: a move to where the pointer already is goes nowhere.
    QTest::mouseMove(window.get(), QPoint(on.x(), 10));
    QTest::mouseMove(window.get(), on);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, on);
    QQuickItem* pressed = controls().at(1);
    QVERIFY(pressed->property("pressed").toBool());
    KTRY_VERIFY(pressed->property("hovered").toBool());
    QSignalSpy clicks(pressed, SIGNAL(clicked()));

    // Its ripple, active now, is not drawn; nor is any other control's.
    for (QQuickItem* item : drawnItems(window->contentItem())) {
        if (item->inherits("QQuickMaterialRipple"))
            QVERIFY2(!item->isVisible(), "a ripple drawn over the content");
    }
    // Where the disc was drawn: the press's place in the ripple, taken from
    // the window's top-left.
    QList<QPoint> disc {QPoint(5, 5)};
    for (QQuickItem* item : drawnItems(pressed)) {
        if (item->inherits("QQuickMaterialRipple"))
            disc << item->mapFromScene(on).toPoint();
    }
    QVERIFY2(disc.size() > 1, "no ripple in the pressed control");
    QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
    window->update();
    KTRY_VERIFY(!frames.isEmpty());
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    for (const QPoint& at : disc)
        QVERIFY2(shown.pixelColor(at) == QColor(Qt::white),
                 qPrintable(QStringLiteral("grey over the content at %1,%2: %3")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(shown.pixelColor(at).name())));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, on);
    QCOMPARE(clicks.size(), 1);
}

QTEST_MAIN(tst_StillRipples)
#include "tst_stillripples.moc"
