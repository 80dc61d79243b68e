// The chart item: sizing and painting, and mouse and wheel input reaching
// QCustomPlot as its own drag, double click and zoom.
#include "AxisTag.h"
#include "KTry.h"
#include "O_OCustomPlot.h"
#include "WaitLimit.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QTimer>
#include <QTest>
#include <qcustomplot.h>

class tst_CustomPlot : public QObject
{
    Q_OBJECT

private slots:
    void sizingAndPaint();
    void paintShowsTheLastReplotAtTheItemsSize();
    void interactionTimer();
    void inputReachesTheChart();
    void chartDiesWithTheItem();
    void axisTagFollowsValue();
};

void tst_CustomPlot::sizingAndPaint()
{
    O_OCustomPlot item;
    // Fractions are cut off for the chart, not rounded: 100.6 by 50.4 gives a chart of 100 by 50.
    item.setSize(QSizeF(100.6, 50.4));
    QCOMPARE(item.customPlot->width(), 100);
    QCOMPARE(item.customPlot->height(), 50);
    QCOMPARE(item.customPlot->viewport(), QRect(0, 0, 100, 50));

    // The rounded pixmap is one column wider than the chart: that column
    // must be clear, not left-over memory.
    const QColor marker(255, 0, 255);
    // 100.6 rounds to 101, so column 100 lies just outside the chart's columns 0 to 99. The image
    // starts full of the marker colour, so a transparent pixel leaves the marker in place and
    // stray content replaces it.
    QImage image(101, 50, QImage::Format_ARGB32_Premultiplied);
    image.fill(marker);
    QPainter painter(&image);
    item.paint(&painter);
    painter.end();
    // Shows that paint() drew the chart at all; without this, a paint that did nothing would pass
    // the column check below.
    QVERIFY(image.pixelColor(10, 10) != marker);
    for (int y = 0; y < 50; ++y)
        QCOMPARE(image.pixelColor(100, y), marker);
}

namespace {
// Paints the item on an image of its rounded size. A pixel the item leaves out keeps the marker
// colour and so differs from the background a test expects.
QImage painted(O_OCustomPlot& item, const QColor& marker)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(marker);
    QPainter painter(&image);
    item.paint(&painter);
    return image;
}
}

// A paint copies what the chart's last replot drew; after a resize it draws
// at the new size rather than showing the old, smaller picture.
void tst_CustomPlot::paintShowsTheLastReplotAtTheItemsSize()
{
    const QColor marker(255, 0, 255);
    O_OCustomPlot item;
    item.setSize(QSizeF(200, 100));
    item.customPlot->setBackground(QBrush(Qt::red));
    item.customPlot->replot();
    QCOMPARE(painted(item, marker).pixelColor(1, 1), QColor(Qt::red));

    // The colour changes between two paints of the same size, so a picture kept from the first
    // paint would still show red here.
    item.customPlot->setBackground(QBrush(Qt::blue));
    item.customPlot->replot();
    QCOMPARE(painted(item, marker).pixelColor(1, 1), QColor(Qt::blue));

    // No replot() follows the resize, so the item has to bring its picture to the new size itself.
    // Pixel 298,148 lies outside the old 200 by 100 picture.
    item.setSize(QSizeF(300, 150));
    const QImage larger = painted(item, marker);
    QCOMPARE(larger.pixelColor(1, 1), QColor(Qt::blue));
    QCOMPARE(larger.pixelColor(298, 148), QColor(Qt::blue));
}

void tst_CustomPlot::interactionTimer()
{
    O_OCustomPlot item;
    QCOMPARE(item.interactionTimer->interval(), 10000);
    QVERIFY(!item.interactionTimer->isActive());
    // Replaces the 10000 ms just checked, so the test can watch the timer run out quickly.
    item.interactionTimer->setInterval(150);
    // Qt gives wheel angles in eighths of a degree: 120 is 15 degrees, one notch of a common mouse
    // wheel.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    item.routeWheelEvents(&wheel);
    QVERIFY(item.interactionTimer->isActive());
    KTRY_VERIFY_WITH_TIMEOUT(!item.interactionTimer->isActive(), TestSupport::hangLimitMs);
}

void tst_CustomPlot::inputReachesTheChart()
{
    QQuickWindow window;
    window.resize(400, 300);
    auto item = new O_OCustomPlot(window.contentItem());
    item->setSize(QSizeF(400, 300));
    QCustomPlot* plot = item->customPlot;
    plot->xAxis->setRange(0, 10);
    plot->yAxis->setRange(0, 10);
    plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot->replot();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The item fills the window from its top left corner, so chart and window coordinates are the
    // same.
    const QPoint centre = plot->axisRect()->rect().center();
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, centre);
    // The axis rect is at most 400 pixels wide for 10 units, so 80 pixels to the left shift the
    // range up by at least 80 / 400 * 10 = 2. The check for 0.5 needs a quarter of that.
    QTest::mouseMove(&window, centre + QPoint(-80, 0));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, centre + QPoint(-80, 0));
    KTRY_VERIFY2(plot->xAxis->range().lower > 0.5, "the drag did not move the time axis");
    // A drag moves both ends of the range alike; a changed size would mean that the input had
    // zoomed.
    QVERIFY(qFuzzyCompare(plot->xAxis->range().size(), 10.0));
    QVERIFY(item->interactionTimer->isActive());

    int doubleClicks = 0;
    connect(plot, &QCustomPlot::mouseDoubleClick, this, [&doubleClicks](QMouseEvent* event) {
        if (event->type() == QEvent::MouseButtonDblClick)
            ++doubleClicks;
    });
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre);
    KTRY_COMPARE(doubleClicks, 1);

    const double before = plot->xAxis->range().size();
    QWheelEvent wheel(centre, window.mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent to the window rather than to the item, so the event has to take the window's own route
    // to the chart.
    QCoreApplication::sendEvent(&window, &wheel);
    KTRY_VERIFY2(plot->xAxis->range().size() < before, "the wheel did not zoom");
}

void tst_CustomPlot::chartDiesWithTheItem()
{
    auto item = new O_OCustomPlot;
    // QPointer turns null when its object is destroyed, so it can still be asked after the delete.
    QPointer<QCustomPlot> plot = item->customPlot;
    delete item;
    QVERIFY(plot.isNull());
}

void tst_CustomPlot::axisTagFollowsValue()
{
    QCustomPlot plot;
    plot.resize(300, 200);
    plot.yAxis->setRange(0, 10);
    auto tag = new AxisTag(plot.yAxis);
    tag->setText(QStringLiteral("7.5"));
    tag->updatePosition(7.5);
    QCOMPARE(tag->tracer->position->coords(), QPointF(1, 7.5));
    QCOMPARE(tag->label->text(), QStringLiteral("7.5"));
    // Counted with the tag in place: deleting the tag must take its three chart items out of the
    // plot as well.
    const int items = plot.itemCount();
    delete tag;
    QCOMPARE(plot.itemCount(), items - 3);
}

QTEST_MAIN(tst_CustomPlot)
#include "tst_customplot.moc"
