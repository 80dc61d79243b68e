// A hovered or pressed tab under the software renderer: its Material ripple
// is drawn with nodes that renderer leaves unmoved and unclipped, a grey
// disc at the window's top-left over the content, as long as the pointer
// rests on the tab. No control of any window of the program draws it there,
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
    void pointerOnATabLeavesTheContentBare_data();
    void pointerOnATabLeavesTheContentBare();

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

void tst_StillRipples::pointerOnATabLeavesTheContentBare_data()
{
    QTest::addColumn<bool>("tabsLater");
    QTest::newRow("tabs made with the window") << false;
    // As the older main window's tab bar: its names come from its
    // controller once the window shows.
    QTest::newRow("tabs made after the window shows") << true;
}

void tst_StillRipples::pointerOnATabLeavesTheContentBare()
{
    QFETCH(bool, tabsLater);
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                      "import QtQuick.Controls 2.15\nimport QtQuick.Controls.Material 2.15\n"
                      "ApplicationWindow { width: 400; height: 300; color: \"white\"\n"
                      "    Material.theme: Material.Light\n"
                      "    property var names: []\n"
                      "    footer: TabBar { objectName: \"bar\"\n"
                      "        Repeater { model: names\n"
                      "            TabButton { text: modelData; height: 60 } } } }\n",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    QVERIFY2(window, qPrintable(component.errorString()));
    const QStringList names {QStringLiteral("Device"), QStringLiteral("Program")};
    if (!tabsLater)
        window->setProperty("names", names);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (tabsLater)
        window->setProperty("names", names);
    auto* bar = window->findChild<QQuickItem*>(QStringLiteral("bar"));
    QVERIFY(bar);
    KTRY_COMPARE(bar->property("count").toInt(), 2);

    // The second tab held down under the pointer, as in the middle of a
    // click that switches the tab.
    const QPoint on(300, 300 - 30);
    // From elsewhere: a move to where the pointer already is goes nowhere.
    QTest::mouseMove(window.get(), QPoint(on.x(), 10));
    QTest::mouseMove(window.get(), on);
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, on);
    QQuickItem* pressed = nullptr;
    for (QQuickItem* item : drawnItems(window->contentItem()))
        if (item->inherits("QQuickTabButton") && item->property("pressed").toBool())
            pressed = item;
    QVERIFY(pressed);
    KTRY_VERIFY(pressed->property("hovered").toBool());

    // Its ripple, active now, is not drawn; nor is any other control's.
    for (QQuickItem* item : drawnItems(window->contentItem())) {
        if (item->inherits("QQuickMaterialRipple"))
            QVERIFY2(!item->isVisible(), "a ripple drawn over the content");
    }
    QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
    window->update();
    KTRY_VERIFY(!frames.isEmpty());
    // Where the disc was drawn: from the window's top-left, around the
    // press's place in the tab.
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    for (const QPoint& at : {QPoint(100, 30), QPoint(5, 5)})
        QVERIFY2(shown.pixelColor(at) == QColor(Qt::white),
                 qPrintable(QStringLiteral("grey over the content at %1,%2: %3")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(shown.pixelColor(at).name())));
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, on);
    KTRY_COMPARE(bar->property("currentIndex").toInt(), 1);
}

QTEST_MAIN(tst_StillRipples)
#include "tst_stillripples.moc"
