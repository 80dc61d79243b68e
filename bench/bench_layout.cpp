// Re-solving a column of 200 entries when the column is resized, as a page
// does when its window is dragged. One solve must stay under 1 ms.
#include "La.h"
#include "O_OLayout.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQuickItem>

#include <memory>

namespace {
constexpr int entries = 200;

// A page-like mix of the plain rules: fixed rows, fills and fractions.
std::unique_ptr<O_OLayout> makeColumn(int spacing)
{
    auto column = std::make_unique<O_OLayout>(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = spacing;
    for (int i = 0; i < entries; ++i) {
        auto *item = new QQuickItem;
        switch (i % 4) {
        case 0: column->push_back(item, La(La::Fill), La(La::Fixed, 24)); break;
        case 1: column->push_back(item, La(La::WidthPart, 2), La(La::Fill)); break;
        case 2: column->push_back(item, La(La::Fixed, 120), La(La::HeightPart, 100)); break;
        default: column->push_back(item, La(La::Fill), La(La::Fill)); break;
        }
    }
    return column;
}

void BM_ColumnResize(benchmark::State &state)
{
    auto column = makeColumn(2);
    column->setSize(QSizeF(800, 6000));
    double height = 6000;
    for (auto _ : state) {
        // Each height change is one synchronous solve.
        height = height == 6000 ? 6001 : 6000;
        column->setHeight(height);
        benchmark::DoNotOptimize(column->contentHeight);
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

void BM_ColumnResizeComposite(benchmark::State &state)
{
    auto column = makeColumn(2);
    auto *item = new QQuickItem;
    La smallest(La::Smallest);
    smallest.las = {La(La::Fixed, 40), La(La::Fixed, 60)};
    column->push_back(item, smallest, La(La::Fixed, 24));
    column->setSize(QSizeF(800, 6000));
    double height = 6000;
    for (auto _ : state) {
        height = height == 6000 ? 6001 : 6000;
        column->setHeight(height);
        benchmark::DoNotOptimize(column->contentHeight);
    }
    state.SetItemsProcessed(state.iterations() * (entries + 1));
}
} // namespace

BENCHMARK(BM_ColumnResize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColumnResizeComposite)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
