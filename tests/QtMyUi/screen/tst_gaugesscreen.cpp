// The round gauges on dashboard pages in real windows: every widget gauge in
// a widget window and the painted colour items in a Qt Quick window of the
// same size, grabbed into one picture per page under the build folder. The
// knobs page shows one dial pressed and one editable gauge focused.

#include "../GaugePage.h"
#include "KTry.h"
#include "ScreenGrab.h"

#include <QLineEdit>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Without a display, run on the offscreen platform so the test can say
// why it skips instead of failing to start.
const bool platformChosen = [] {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
}();
}

class tst_GaugesScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dashboardPicture();
    void knobsPicture();
    void allKindsPicture();

private:
    // Shows the page, runs prepare on the shown page, grabs it to file and
    // checks that every gauge drew in a cell of its own.
    void picture(GaugePage& dashboard, const QString& name, const std::function<void()>& prepare);
};

void tst_GaugesScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_GaugesScreen::dashboardPicture()
{
    GaugePage dashboard;
    picture(dashboard, QStringLiteral("qtmyui-gauges.png"), [] {});
}

void tst_GaugesScreen::knobsPicture()
{
    GaugePage dashboard{GaugePage::Knobs{}};
    const auto dial = qobject_cast<GaugeDial*>(dashboard.gauges.at(1));
    const auto edit = qobject_cast<GaugeEdit*>(dashboard.gauges.at(6));
    QVERIFY(dial && edit);
    picture(dashboard, QStringLiteral("qtmyui-gauges-knobs.png"), [&] {
        // Held down at 3 o'clock: the dial turns there and stays pressed.
        QTest::mousePress(dial, Qt::LeftButton, Qt::NoModifier, QPoint(199, 99));
        QVERIFY(qAbs(dial->getValue() - (50 + 90.0 / 270 * 100)) < 1e-9);
        edit->field()->setFocus();
        KTRY_VERIFY(edit->field()->hasFocus());
    });
    QTest::mouseRelease(dial, Qt::LeftButton, Qt::NoModifier, QPoint(199, 99));
}

void tst_GaugesScreen::allKindsPicture()
{
    GaugePage dashboard{GaugePage::AllKinds{}};
    const auto cloud = qobject_cast<GaugeCloud*>(dashboard.gauges.at(4));
    const auto round = qobject_cast<GaugeRound*>(dashboard.gauges.at(19));
    QVERIFY(cloud && round);
    picture(dashboard, QStringLiteral("qtmyui-gauges-all.png"), [&] {
        // The round gauge's fill has run; the pad is held on its right key.
        KTRY_VERIFY(!round->findChild<QTimer*>()->isActive());
        QTest::mouseMove(cloud, QPoint(161, 99));
        QTest::mousePress(cloud, Qt::LeftButton, Qt::NoModifier, QPoint(161, 99));
    });
    QTest::mouseRelease(cloud, Qt::LeftButton, Qt::NoModifier, QPoint(161, 99));
}

void tst_GaugesScreen::picture(GaugePage& dashboard, const QString& name, const std::function<void()>& prepare)
{
    QWidget* page = dashboard.page.get();
    page->setWindowTitle(QStringLiteral("Gauges"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    page->activateWindow();
    prepare();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(page->size(), QSize(GaugePage::columns * GaugePage::cell, GaugePage::rows * GaugePage::cell));

    // Every gauge in its own cell of 200 x 200, none overlapping another.
    QVector<QRect> cells;
    for (QWidget* gauge : dashboard.gauges) {
        QVERIFY(gauge->isVisible());
        QCOMPARE(gauge->size(), QSize(GaugePage::cell, GaugePage::cell));
        cells << gauge->geometry();
    }
    for (const auto& [item, rect] : dashboard.items)
        cells << rect;
    QCOMPARE(cells.size(), GaugePage::columns * GaugePage::rows);
    for (int i = 0; i < cells.size(); ++i)
        for (int j = i + 1; j < cells.size(); ++j)
            QVERIFY2(!cells[i].intersects(cells[j]), qPrintable(QString("cells %1 and %2 overlap").arg(i).arg(j)));

    QImage picture = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), page->size() * page->devicePixelRatioF());

    // The painted items in a Qt Quick window over the same cells. It is
    // shown after the grab: it takes the focus from the page.
    if (!dashboard.items.empty()) {
        QQuickWindow quick;
        quick.resize(page->size());
        quick.setColor(page->palette().color(QPalette::Window));
        for (auto& [item, rect] : dashboard.items) {
            item->setParentItem(quick.contentItem());
            item->setPosition(rect.topLeft());
        }
        quick.show();
        QVERIFY(QTest::qWaitForWindowExposed(&quick));
        const QImage quickPicture = quick.grabWindow();
        QVERIFY(!quickPicture.isNull());
        QPainter painter(&picture);
        for (const auto& [item, rect] : dashboard.items)
            painter.drawImage(rect, quickPicture, rect);
    }

    QVERIFY(TestSupport::saveScreenImage(picture, QStringLiteral(KORVANE_SCREEN_DIR), name));

    // Each gauge drew in its cell: a good share of its pixels differ from the
    // page's background.
    const QColor backgroundColour = page->palette().color(QPalette::Window);
    for (const QRect& cell : cells) {
        int drawn = 0;
        for (int y = cell.top(); y <= cell.bottom(); y += 2)
            for (int x = cell.left(); x <= cell.right(); x += 2)
                drawn += picture.pixelColor(x, y) != backgroundColour;
        QVERIFY2(drawn > cell.width() * cell.height() / 4 / 20,
                 qPrintable(QString("cell at (%1, %2) is empty").arg(cell.x()).arg(cell.y())));
    }
}

QTEST_MAIN(tst_GaugesScreen)
#include "tst_gaugesscreen.moc"
