// Reading QML in the designer: the 15,000 generated designs of the reader's
// robustness test (its generator and seed), read with O_OQmlText::parse,
// which paste, drop and open all go through. us_per_design is the mean
// time a design; run pinned to one core (taskset -c N). The line classifier
// this reader replaced took 6.1 µs a design; Qt's parser alone, beneath the
// reader, takes more than that, so what the reader can still win lies in
// its own part above the parser. The designs are made before the clock
// starts.
#include "O_OQmlText.h"
#include "QmlDesignGenerator.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QStringList>

namespace {

constexpr int designCount = 15000;

const QStringList& designs()
{
    static const QStringList made = [] {
        DesignGenerator generator(20261215u);
        QStringList texts;
        texts.reserve(designCount);
        for (int n = 0; n < designCount; ++n)
            texts.append(generator.design().second);
        return texts;
    }();
    return made;
}

void BM_ReadGeneratedDesigns(benchmark::State& state)
{
    const QStringList& texts = designs();
    O_OQmlDocumentText document;
    QString error;
    QElapsedTimer clock;
    clock.start();
    for (auto _ : state) {
        for (const QString& text : texts) {
            if (!O_OQmlText::parse(text, &document, &error)) {
                state.SkipWithError(qPrintable(error));
                return;
            }
            benchmark::DoNotOptimize(document.root.children.size());
        }
    }
    state.counters["designs"] = designCount;
    state.counters["us_per_design"] = state.iterations() ? double(clock.nsecsElapsed()) / 1000.0 / designCount / double(state.iterations()) : 0;
}

} // namespace

BENCHMARK(BM_ReadGeneratedDesigns)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
