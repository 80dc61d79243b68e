// Encoding and decoding a whole program: 65 tasks of 179 commands and End.
// The wire needs some 35 s for those images at 115200 baud; the codec runs
// on the GUI thread and must vanish beside it (well under 50 ms each way).

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVector>

#include "O_O.h"
#include "O_OTaskImageCodec.h"

namespace {

constexpr int kTables = 65;
constexpr int kRows = 179;

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QStringList table(int task)
{
    QStringList rows;
    for (int r = 0; r < kRows; ++r) {
        switch (r % 5) {
        case 0: rows << QStringLiteral("Delay  01:02:03.45"); break;
        case 1: rows << QStringLiteral("Loop  012Hn0010Ts"); break;
        case 2: rows << QStringLiteral("Task") + two(task) + QStringLiteral("     Run"); break;
        case 3: rows << QStringLiteral("M") + two(r % 100) + QStringLiteral("     Pause"); break;
        default: rows << QStringLiteral("Read Add Hw01-->RegAdd00A0H  Length2  ValSaveAs:R05~R:06"); break;
        }
    }
    rows << QStringLiteral("END----------------");
    return rows;
}

O_OTaskImageContext record(int task)
{
    O_OTaskImageContext c;
    c.task = task % 60;   // ordinary tasks: every row above is valid there
    c.firmware = QVersionNumber(5, 7);
    return c;
}

void BM_EncodeProgram(benchmark::State& state)
{
    QVector<QStringList> tables;
    for (int t = 0; t < kTables; ++t)
        tables << table(t);
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t)
            benchmark::DoNotOptimize(O_OTaskImageCodec::encode(tables.at(t), record(t), true));
    }
}
BENCHMARK(BM_EncodeProgram)->Unit(benchmark::kMillisecond);

void BM_DecodeProgram(benchmark::State& state)
{
    QStringList images;
    for (int t = 0; t < kTables; ++t) {
        const QString image = O_OTaskImageCodec::encode(table(t), record(t), true).image.toLower();
        images << image + O_O::plcCheckCode(image);
    }
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t)
            benchmark::DoNotOptimize(O_OTaskImageCodec::decode(images.at(t), record(t)));
    }
}
BENCHMARK(BM_DecodeProgram)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
