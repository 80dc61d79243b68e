// Building the buttons that appear when the PLC tool bar turns to its work
// face: the device row (14) and the edit row (8), each button with its
// delegate from the QML factory, its picture and its label. All 22 must be
// made within one frame at 60 Hz (16 ms): the mean of the timed runs is
// checked against that budget. The factory writes debug lines to stderr for
// every creation; run with 2>/dev/null to time the buttons, not a terminal.
#include "BenchQuickMain.h"
#include "La.h"
#include "O_OButtonTextImage.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "Ui.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QList>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

#include <memory>

namespace {
constexpr double frameBudgetMs = 16.0;
constexpr int toolBarHeight = 60;
constexpr int labelShare = 5;

const char* const deviceRow[] = {
    "Point Device", "Detect Connection", "Download Current", "Download NonEmpty", "Download All",
    "Upload One", "Upload Task", "Force Run", "Monitor", "Format", "Restart", "ScreenOpen",
    "CalibrationTime", "FirmwareUpdate"};
const char* const editRow[] = {"Undo", "Redo", "Copy", "Cut", "Paste", "Delete", "Save Now",
                               "CloseCOM"};

// Pictures of the tool bar's size, written once as PNG files.
QStringList makePictures(const QTemporaryDir& folder, int count)
{
    QStringList urls;
    for (int i = 0; i < count; ++i) {
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 200, 200));
        painter.drawEllipse(4, 4, 40, 40);
        painter.end();
        const QString path = folder.filePath(QString("picture%1.png").arg(i));
        image.save(path);
        urls << QUrl::fromLocalFile(path).toString();
    }
    return urls;
}

// Buttons of one row; the greyed ones are tinted as the tool bar does.
void addRow(O_OLayout* row, const char* const* words, int count, const QStringList& pictures,
            int first, const QList<int>& greyed = {})
{
    for (int i = 0; i < count; ++i) {
        auto button = new O_OButtonTextImage(labelShare, nullptr);
        button->image->setSource(pictures.at(first + i));
        button->text->setText(QString::fromLatin1(words[i]));
        if (greyed.contains(i))
            button->image->setColor(QColor(0x80, 0x80, 0x80));
        row->push_back(button, La(La::HeightPart), La(La::Fill));
    }
}

void BM_WorkFaceButtons(benchmark::State& state)
{
    QTemporaryDir folder;
    const QStringList pictures = makePictures(folder, 22);
    // The tool bar's file face has made buttons before: the factory's
    // component is compiled and the glyphs and pictures are cached.
    {
        QQuickItem warm;
        auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, &warm);
        row->setSize(QSizeF(1600, toolBarHeight));
        addRow(row, deviceRow, 14, pictures, 0);
        addRow(row, editRow, 8, pictures, 14);
    }

    double totalMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto toolBar = std::make_unique<QQuickItem>();
        toolBar->setSize(QSizeF(1600, toolBarHeight));
        auto deviceButtons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, toolBar.get());
        deviceButtons->setSize(QSizeF(1000, toolBarHeight));
        auto editButtons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, toolBar.get());
        editButtons->setSize(QSizeF(600, toolBarHeight));
        addRow(deviceButtons, deviceRow, 14, pictures, 0);
        addRow(editButtons, editRow, 8, pictures, 14, {0, 1, 6, 7});
        benchmark::DoNotOptimize(editButtons->contentWidth);
        const double ms = timer.nsecsElapsed() / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        toolBar.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    const double meanMs = state.iterations() ? totalMs / state.iterations() : 0;
    state.counters["buttons"] = 22;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = frameBudgetMs;
    if (meanMs > frameBudgetMs)
        state.SkipWithError("the 22 buttons take longer than one frame at 60 Hz");
}
} // namespace

BENCHMARK(BM_WorkFaceButtons)->Unit(benchmark::kMillisecond)->Iterations(50);

KORVANE_BENCH_QUICK_MAIN()
