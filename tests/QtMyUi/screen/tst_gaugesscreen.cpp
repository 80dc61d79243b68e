// The first round gauges on a dashboard page in real windows: every widget
// gauge in a widget window and the painted colour items in a Qt Quick window
// of the same size, grabbed into one picture under the build folder.

#include "../GaugePage.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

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
};

void tst_GaugesScreen::initTestCase()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs a real window: run under xvfb-run (its CTest entry does) without QT_QPA_PLATFORM=offscreen");
}

void tst_GaugesScreen::dashboardPicture()
{
    GaugePage dashboard;
    QWidget* page = dashboard.page.get();
    page->setWindowTitle(QStringLiteral("Gauges"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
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

    // The painted items in a Qt Quick window over the same cells.
    QQuickWindow quick;
    quick.resize(page->size());
    quick.setColor(page->palette().color(QPalette::Window));
    for (auto& [item, rect] : dashboard.items) {
        item->setParentItem(quick.contentItem());
        item->setPosition(rect.topLeft());
    }
    quick.show();
    QVERIFY(QTest::qWaitForWindowExposed(&quick));

    QImage picture = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), page->size() * page->devicePixelRatioF());
    const QImage quickPicture = quick.grabWindow();
    QVERIFY(!quickPicture.isNull());
    {
        QPainter painter(&picture);
        for (const auto& [item, rect] : dashboard.items)
            painter.drawImage(rect, quickPicture, rect);
    }

    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/qtmyui-gauges.png");
    QVERIFY2(picture.save(file), qPrintable(file));
    qInfo("screen saved to %s", qPrintable(file));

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
