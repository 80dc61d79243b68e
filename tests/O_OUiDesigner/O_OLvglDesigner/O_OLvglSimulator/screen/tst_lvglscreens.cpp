// The LVGL screens as a user sees them: the test window with its Slider and
// Button previews, and the offline simulator on a two-page description.
// Saved as PNGs to be looked at.

#include "KTry.h"
#include "O_OLvgl.h"
#include "O_OLvglPaintedItem.h"
#include "O_OLvglPaintedSingleItem.h"
#include "O_OLvglSimulator.h"
#include "O_OLvglWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QTest>

class tst_LvglScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void testWindow();
    void simulator();

private:
    void save(QQuickWindow& window, const QString& name);
};

void tst_LvglScreens::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does)");
}

void tst_LvglScreens::save(QQuickWindow& window, const QString& name)
{
    const QImage picture = window.grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QLatin1Char('/') + name;
    QVERIFY2(picture.save(file), qPrintable(file));
}

void tst_LvglScreens::testWindow()
{
    O_OLvglWindow window(nullptr);
    window.setColor(Qt::white);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto previews = window.contentItem()->findChildren<O_OLvglPaintedSingleItem*>();
    QCOMPARE(previews.size(), 2);
    // Drawn by the running LVGL clock: the button's blue in its middle.
    O_OLvglPaintedSingleItem* button = previews[1];
    KTRY_VERIFY(button->image.pixelColor(5, 30).blue() > 200 && button->image.pixelColor(5, 30).red() < 100);
    KTRY_VERIFY(previews[0]->image.pixelColor(125, 50).blue() > 200);
    save(window, QStringLiteral("lvgl_testwindow.png"));
}

void tst_LvglScreens::simulator()
{
    O_OLvgl::instance()->startTimer();
    O_OLvglSimulator window;
    QFile file(QStringLiteral(LVGL_FIXTURES "/twoPages.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(O_OLvglSimulator::simulate(QString::fromUtf8(file.readAll())));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The set opens on its first page: its first button (0xFF0000) at (60, 40).
    O_OLvglPaintedItem* item = window.displayItem();
    const int top = O_OLvglSimulator::barHeight;
    KTRY_COMPARE(item->image.pixelColor(100, 70), QColor(0xF8, 0x00, 0x00));
    KTRY_COMPARE(window.grabWindow().pixelColor(100, 70 + top), QColor(0xF8, 0x00, 0x00));
    save(window, QStringLiteral("lvgl_simulator.png"));
    // The bar's ">" leads to the second page: its first button (0x2196F3) at (80, 60).
    QQuickItem* next = window.nextButton();
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                      next->mapToScene(QPointF(next->width() / 2, next->height() / 2)).toPoint());
    KTRY_COMPARE(window.grabWindow().pixelColor(100, 100 + top), QColor(0x20, 0x94, 0xF0));
    save(window, QStringLiteral("lvgl_simulator_page2.png"));
}

QTEST_MAIN(tst_LvglScreens)
#include "tst_lvglscreens.moc"
