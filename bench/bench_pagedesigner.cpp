// The page designer's canvas with a page of 200 elements, each with a script.
// A drop, a delete and a paste each rewrite the text, rebuild the whole page
// and attach the frames: each must stay within 100 ms, the limit within which
// a response still feels immediate. Dragging the frame of a 50-element
// selection rebuilds nothing and must fit one frame at 60 Hz (16 ms) per
// pointer move. A select-all, copy and paste of a page of 800 elements
// renames each of the 800 copies: that text work must stay linear in the
// page, within 100 ms for the whole paste. So must a digit typed into the x cell of the attribute table
// (parse, geometry rewrite in the text, item move, history step, save timer),
// or typing lags. The canvas writes a debug line per rebuild: run with
// 2>/dev/null.
#include "BenchPointerDrag.h"
#include "BenchQuickMain.h"
#include "DesignerCanvasRig.h"
#include "DesignerScreenRig.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSet>

#include <algorithm>
#include <QtQuick/private/qquickmousearea_p.h>

namespace {
constexpr double responseBudgetMs = 100.0;
constexpr double frameBudgetMs = 16.0;
constexpr int elementCount = 200;
constexpr int selectionCount = 50;

// 20 columns by 10 rows of 40 x 30 rectangles, each with a script.
QString benchPage()
{
    QList<DesignerElement> elements;
    for (int i = 0; i < elementCount; ++i)
        elements.append({QStringLiteral("Rectangle"), QRectF((i % 20) * 60 + 10, (i / 20) * 50 + 10, 40, 30)});
    QString text = designerPageOf(elements);
    for (int i = 0; i < elementCount; ++i)
        DesignerDropArea::setScript(QStringLiteral("rectangle%1").arg(i),
                                    QStringLiteral("color:'steelblue';radius:4;opacity:0.9"), text);
    return text;
}

DesignerCanvasRig& rig()
{
    static DesignerCanvasRig made;
    if (made.area)
        return made;
    QString error;
    if (!made.create(QSize(1280, 600), &error))
        qFatal("the canvas did not load: %s", qPrintable(error));
    if (!made.area->openPage(benchPage()))
        qFatal("the page did not build");
    return made;
}

void report(benchmark::State& state, DesignerDropArea* area, double totalMs, double worstMs, double budgetMs,
            const char* error)
{
    const double meanMs = state.iterations() ? totalMs / state.iterations() : 0;
    state.counters["elements"] = area->dragBorders.size();
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = budgetMs;
    if (meanMs > budgetMs)
        state.SkipWithError(error);
}

// Times `edit`, then takes it back untimed.
template <typename Edit>
void timeEdit(benchmark::State& state, Edit edit, const char* error)
{
    DesignerCanvasRig& r = rig();
    double totalMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        edit(r);
        const double ms = timer.nsecsElapsed() / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        state.PauseTiming();
        if (r.area->dragBorders.size() == elementCount)
            state.SkipWithError("the edit changed nothing");
        r.area->undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    report(state, r.area, totalMs, worstMs, responseBudgetMs, error);
}

void BM_Drop(benchmark::State& state)
{
    QMimeData mime;
    mime.setData(QStringLiteral("QtItem"), QByteArrayLiteral("Rectangle"));
    timeEdit(
            state,
            [&mime](DesignerCanvasRig& r) {
                QDropEvent drop(QPointF(640, 560), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(r.area->quickDropArea, &drop);
            },
            "a drop on a page of 200 elements takes longer than 100 ms");
}

void BM_Delete(benchmark::State& state)
{
    timeEdit(
            state,
            [](DesignerCanvasRig& r) {
                r.area->selected(QStringLiteral("rectangle100"));
                r.area->deleted();
            },
            "a delete on a page of 200 elements takes longer than 100 ms");
}

void BM_Paste(benchmark::State& state)
{
    DesignerCanvasRig& r = rig();
    r.area->selected(QStringLiteral("rectangle0"));
    r.area->copy();
    QTest::mouseMove(r.window, r.at(640, 560));
    timeEdit(
            state, [](DesignerCanvasRig& r) { r.area->paste(); },
            "a paste on a page of 200 elements takes longer than 100 ms");
}

// The page text of a paste of all 800 elements onto their page: the copies
// go last, and every one of them needs a new id.
void BM_PasteTextOf800(benchmark::State& state)
{
    constexpr int pasted = 800;
    QList<DesignerElement> elements;
    for (int i = 0; i < pasted; ++i)
        elements.append({QStringLiteral("Rectangle"), QRectF((i % 40) * 30, (i / 40) * 30, 20, 20)});
    const QString page = designerPageOf(elements);
    QString copies;
    for (const QString& block : DesignerDropArea::takeUis(page))
        copies += block;
    const int end = page.lastIndexOf(QLatin1Char('}'));
    QString withCopies = page;
    withCopies.insert(end, copies);
    double totalMs = 0;
    double worstMs = 0;
    int ids = 0;
    for (auto _ : state) {
        QString text = withCopies;
        QElapsedTimer timer;
        timer.start();
        DesignerDropArea::removeTheSameId(text);
        const double ms = timer.nsecsElapsed() / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        const QStringList list = DesignerDropArea::getIdList(text);
        ids = QSet<QString>(list.begin(), list.end()).size();
    }
    const double meanMs = state.iterations() ? totalMs / state.iterations() : 0;
    state.counters["distinct_ids"] = ids;
    state.counters["mean_ms"] = meanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["budget_ms"] = responseBudgetMs;
    if (ids < 2 * pasted)
        state.SkipWithError("the copies did not all get ids of their own");
    else if (meanMs > responseBudgetMs)
        state.SkipWithError("the ids of a paste of 800 elements take longer than 100 ms");
}

void BM_GroupDragMove(benchmark::State& state)
{
    DesignerCanvasRig& r = rig();
    r.area->dragHide();
    QList<QString> ids;
    for (int i = 0; i < selectionCount; ++i)
        ids.append(QStringLiteral("rectangle%1").arg(i));
    r.area->selected(ids);
    O_ODragBorder1* frame = r.frameOf(QStringLiteral("rectangle0"));
    const QPoint grip = frame->mapToScene(QPointF(20, 15)).toPoint();
    QTest::mousePress(r.window, Qt::LeftButton, Qt::NoModifier, grip);
    QPoint at = grip + QPoint(1, 0);
    QTest::mouseMove(r.window, at);
    QQuickItem* follower = r.frameOf(ids.last())->attached;
    PointerDragTiming timing;
    if (!timePointerDrag(state, r.window, at, follower, &timing))
        state.SkipWithError("the selection did not follow the dragged frame");
    QTest::mouseRelease(r.window, Qt::LeftButton, Qt::NoModifier, at);
    r.area->undo();
    report(state, r.area, timing.totalMs, timing.worstMs, frameBudgetMs, "a pointer move of 50 selected elements takes longer than one frame at 60 Hz");
}
void BM_TypeDigitIntoX(benchmark::State& state)
{
    static DesignerScreenRig r;
    QString error;
    if (!r.area && !r.create(QSize(1280, 720), &error))
        qFatal("the editing screen did not load: %s", qPrintable(error));
    if (!r.area->openPage(benchPage()))
        qFatal("the page did not build");
    r.area->selected(QStringLiteral("rectangle100"));
    QQuickItem* item = r.frameOf(QStringLiteral("rectangle100"))->attached;
    QElapsedTimer waited;
    waited.start();
    while (!r.cell(0, 1) && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    O_OTableAttributeItem* cell = r.cell(0, 1);
    if (!cell) {
        state.SkipWithError("the attribute table shows no x cell");
        return;
    }
    cell->textInput->setCursorVisible(false);
    double totalMs = 0;
    double worstMs = 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A value of one digit, then the digit typed after it: the element
        // moves each time.
        n = n % 9 + 1;
        cell->textInput->setText(QString::number(n));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        // Straight to the cell's editor: the offscreen window of a benchmark
        // is never the active one, so the window would pass no keys on.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
        QCoreApplication::sendEvent(cell->textInput, &press);
        QCoreApplication::sendEvent(cell->textInput, &release);
        const double ms = timer.nsecsElapsed() / 1e6;
        totalMs += ms;
        worstMs = std::max(worstMs, ms);
        if (item->x() != n * 10) {
            qWarning("x is %g after typing %d0 (cell shows %s)", item->x(), n, qPrintable(cell->textInput->text()));
            state.SkipWithError("the typed digit did not move the element");
            break;
        }
    }
    report(state, r.area, totalMs, worstMs, frameBudgetMs,
           "a digit typed into the x cell on a page of 200 elements takes longer than one frame at 60 Hz");
}
} // namespace

BENCHMARK(BM_Drop)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PasteTextOf800)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GroupDragMove)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_TypeDigitIntoX)->Unit(benchmark::kMillisecond)->Iterations(200);

KORVANE_BENCH_QUICK_MAIN()
