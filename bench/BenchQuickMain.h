/*
 * Supplies a macro that expands to a whole main(), for use once per benchmark program at file
 * scope.
 */
#pragma once

// The main function of a benchmark of Qt Quick scenes: offscreen, drawn by
// the software renderer, as the tests run.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

// Both variables must be set before QGuiApplication is built, since Qt picks its platform plugin
// there; set later, the run would use the machine's default platform. The application object is a
// local of main(), so it exists throughout the benchmarks. Qt takes its own options out of argv
// first, then the benchmark library reads the rest.
#define KORVANE_BENCH_QUICK_MAIN()                                                                                    \
    int main(int argc, char** argv)                                                                                   \
    {                                                                                                                 \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                                      \
        qputenv("QT_QUICK_BACKEND", "software");                                                                      \
        QGuiApplication app(argc, argv);                                                                              \
        benchmark::Initialize(&argc, argv);                                                                           \
        benchmark::RunSpecifiedBenchmarks();                                                                          \
        benchmark::Shutdown();                                                                                        \
        return 0;                                                                                                     \
    }
