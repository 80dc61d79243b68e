#pragma once
// The main of a benchmark that needs a QApplication (charts are widgets
// underneath), with Qt's debug lines silenced so they do not skew timings.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>

#define KORVANE_BENCHMARK_QAPPLICATION_MAIN()                                  \
    int main(int argc, char** argv)                                            \
    {                                                                          \
        QApplication app(argc, argv);                                          \
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));     \
        benchmark::Initialize(&argc, argv);                                    \
        benchmark::RunSpecifiedBenchmarks();                                   \
        benchmark::Shutdown();                                                 \
        return 0;                                                              \
    }
