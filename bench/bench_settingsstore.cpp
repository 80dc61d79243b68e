// The settings store on a real file: 1,000 updateText, then 1,000 getText.
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "QtMyFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {
constexpr int operations = 1000;

// Members are destroyed in reverse order, so the store goes before the temporary folder that holds
// its file is removed.
struct Fixture
{
    QTemporaryDir folder;
    std::unique_ptr<O_OMySql2> store;

    Fixture()
    {
        // Never the real documents folder.
        QtMyFile::instance()->genericSaveDir = folder.path();
        // Created only after genericSaveDir points at the temporary folder; building it as a plain
        // member would run before that assignment.
        store = std::make_unique<O_OMySql2>();
        store->init();
    }
};

// Both benchmarks build their keys here, so a read asks for exactly what was written: keyOf(7)
// gives PLC_123456789012345_D7.
QString keyOf(int i)
{
    return QStringLiteral("PLC_%1_D%2").arg(123456789012345LL).arg(i);
}

void BM_UpdateText(benchmark::State& state)
{
    Fixture fixture;
    O_OKeyValueModel* kv = fixture.store->keyValue;
    int round = 0;
    for (auto _ : state) {
        // The text changes each round, from note '0' to note '1', so a later round never rewrites
        // the value already stored. The quotes put SQL's string delimiter into the data.
        const QString value = QStringLiteral("note '%1'").arg(round++);
        for (int i = 0; i < operations; ++i) {
            if (!kv->updateText(keyOf(i), value))
                state.SkipWithError("updateText failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * operations);
}

void BM_GetText(benchmark::State& state)
{
    Fixture fixture;
    O_OKeyValueModel* kv = fixture.store->keyValue;
    // Filling the store comes before the state loop and stays out of the measured time.
    for (int i = 0; i < operations; ++i)
        kv->updateText(keyOf(i), QStringLiteral("note %1").arg(i));
    for (auto _ : state) {
        for (int i = 0; i < operations; ++i)
            benchmark::DoNotOptimize(kv->getText(keyOf(i)));
    }
    state.SetItemsProcessed(state.iterations() * operations);
}
}

// Three fixed rounds make 3,000 updates on the same 1,000 keys.
BENCHMARK(BM_UpdateText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GetText)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The SQL driver plugin is loaded through the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
