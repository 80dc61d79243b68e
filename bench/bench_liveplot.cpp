// The analog tab's live charts with an hour of readings held (3,600 points
// on each of four curves: two inputs, raw and converted): one reply's work,
// that is the panel's handler, both charts' formula, append and replot, and
// both items' paint at their size in a 1280 x 800 window. Measured in the
// charts' own 240 s view and with the whole hour in view; one 60 Hz frame is
// 16 ms.

#include "BenchQtMain.h"

#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCustomPlot.h"
#include "O_OQTableModel.h"
#include "QtMyUiTablesRegister.h"
#include "Ui.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QtMath>
#include <qcustomplot.h>

namespace {

constexpr int hourOfReadings = 3600;

// The panel's reply, as its handler takes it: the two texts and both charts.
void takeReading(O_OPLCAnalogInputRegister* panel, double ai0, double ai1)
{
    panel->chart(false)->setValue(ai0);
    panel->chart(true)->setValue(ai1);
    panel->model->setDataAndEmit(0, 1, QString::number(ai0, 'f', 2), 0);
    panel->model->setDataAndEmit(1, 1, QString::number(ai1, 'f', 2), 0);
}

void paintBoth(O_OPLCAnalogInputRegister* panel, QImage& canvas)
{
    for (O_OPLCCustomPlot* chart : panel->charts) {
        QPainter painter(&canvas);
        chart->paint(&painter);
    }
}

void oneReplyWithAnHourHeld(benchmark::State& state)
{
    const bool wholeHour = state.range(0) != 0;
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    QQuickWindow window;
    window.resize(1280, 800);
    auto* panel = new O_OPLCAnalogInputRegister(window.contentItem());
    panel->setSize(QSizeF(1280, 800));
    window.show();
    QCoreApplication::processEvents();
    QTime now(9, 0, 0);
    for (O_OPLCCustomPlot* chart : panel->charts) {
        chart->clock = [&now] { return now; };
        chart->setIsConversion(true);
    }
    for (int i = 0; i < hourOfReadings; ++i) {
        takeReading(panel, 12 + 6 * qSin(i / 60.0), 5 + 2.5 * qSin(i / 90.0));
        now = now.addSecs(1);
    }
    if (wholeHour) {
        for (O_OPLCCustomPlot* chart : panel->charts)
            chart->customPlot->xAxis->setRange(chart->customPlot->xAxis->range().upper - hourOfReadings,
                                               chart->customPlot->xAxis->range().upper);
    }
    const QSize size = panel->chart(false)->size().toSize().expandedTo(QSize(1, 1));
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    int i = hourOfReadings;
    for (auto _ : state) {
        takeReading(panel, 12 + 6 * qSin(i / 60.0), 5 + 2.5 * qSin(i / 90.0));
        if (wholeHour) {
            for (O_OPLCCustomPlot* chart : panel->charts) {
                const double upper = chart->customPlot->xAxis->range().upper;
                chart->customPlot->xAxis->setRange(upper - hourOfReadings, upper);
                chart->customPlot->replot();
            }
        }
        paintBoth(panel, canvas);
        now = now.addSecs(1);
        ++i;
    }
    state.counters["points_per_curve"] = panel->chart(false)->customPlot->graph(0)->dataCount();
    delete panel;
}

} // namespace

BENCHMARK(oneReplyWithAnHourHeld)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

KORVANE_BENCHMARK_QAPPLICATION_MAIN()
