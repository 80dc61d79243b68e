// Encoding and decoding a whole program: 65 tasks of 179 commands and End,
// once of the simpler kinds and once mixing every kind.
// The wire needs some 35 s for those images at 115200 baud; the codec runs
// on the GUI thread and must vanish beside it (well under 50 ms each way).

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVector>

#include "O_O.h"
#include "O_OTaskImageCodec.h"

namespace {

// Measures O_OTaskImageCodec in both directions over task tables built in memory. table() and
// mixedTable() give the rows of one task, record() the context that goes with them, and each
// benchmark pairs the two by the same index t. The input is made before the timed loop, so one
// iteration is 65 codec calls and little else. The decode benchmarks get their images from
// encode(), so a change of the image format reaches both directions together.
constexpr int kTables = 65;
constexpr int kRows = 179;

QString two(int n)
{
    // Pads but does not cut: 7 gives "07" and 64 stays "64", while 100 would give three characters
    // and a longer row, so callers keep n below 100.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QStringList table(int task)
{
    QStringList rows;
    for (int r = 0; r < kRows; ++r) {
        // The five kinds take turns: 179 rows hold 36 of each of the first four and 35 of the
        // last. The M number wraps at 100, so row 103 gives M03 again.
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

// Every kind of an ordinary task, the value conditions, outputs, patterns,
// counters, transfers and pulses among them.
QStringList mixedTable(int task)
{
    const QString pattern = QStringLiteral("A 0/x/-/3/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/x/31");
    // A row added here must be one the codec accepts under the context of record():
    // BM_DecodeMixedProgram reports an error when a table gives an empty image.
    const QStringList kinds{
            QStringLiteral("Delay  01:02:03.45"),
            QStringLiteral("Loop  012Hn0010Ts"),
            QStringLiteral("Task") + two(task) + QStringLiteral("     Run"),
            QStringLiteral("M03     Pause"),
            QStringLiteral("Read Add Hw01-->RegAdd00A0H  Length2  ValSaveAs:R05~R:06"),
            QStringLiteral("IfX05 ON 0510"),
            QStringLiteral("WaitAi0<12.50"),
            QStringLiteral("IfLength0  >  -0000012345.67mm"),
            QStringLiteral("IfRev Speed1  <  01500r"),
            QStringLiteral("If C05>00000010"),
            QStringLiteral("WaitDeg1  =  010\u00b0-350\u00b0"),
            QStringLiteral("Output  Y05====ON"),
            QStringLiteral("Output  Ao0=\u2195Ai0*1.23"),
            pattern,
            QStringLiteral("C05=C07+0001.50"),
            QStringLiteral("C05=Rev Speed1/0002.00"),
            QStringLiteral("TX=05R00123VX.All 485-2"),
            QStringLiteral("TW=12    CH003 OFF 485-2"),
            QStringLiteral("P-X Speed100.00KHz"),
            QStringLiteral("P-Z FWD 0012.50 mm"),
            QStringLiteral("P-Y Location -0100.00 mm"),
            QStringLiteral("HistoryY05    -Close"),
    };
    QStringList rows;
    // Each task starts one kind further on: task 0 with the Delay row, task 1 with the Loop row,
    // task 22 with Delay again. With 22 kinds, every table holds each of them at least eight
    // times.
    for (int r = 0; r < kRows; ++r)
        rows << kinds.at((r + task) % kinds.size());
    rows << QStringLiteral("END----------------");
    return rows;
}

O_OTaskImageContext record(int task)
{
    O_OTaskImageContext c;
    // Table 64, for one, gets task number 4, though its rows still name Task64.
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
        // Lowered first, so that the check code on the next line is computed from exactly the
        // characters it is appended to.
        const QString image = O_OTaskImageCodec::encode(table(t), record(t), true).image.toLower();
        images << image + O_O::plcCheckCode(image);
    }
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t)
            benchmark::DoNotOptimize(O_OTaskImageCodec::decode(images.at(t), record(t)));
    }
}
BENCHMARK(BM_DecodeProgram)->Unit(benchmark::kMillisecond);

void BM_EncodeMixedProgram(benchmark::State& state)
{
    QVector<QStringList> tables;
    for (int t = 0; t < kTables; ++t)
        tables << mixedTable(t);
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t)
            benchmark::DoNotOptimize(O_OTaskImageCodec::encode(tables.at(t), record(t), true));
    }
}
BENCHMARK(BM_EncodeMixedProgram)->Unit(benchmark::kMillisecond);

void BM_DecodeMixedProgram(benchmark::State& state)
{
    QStringList images;
    for (int t = 0; t < kTables; ++t) {
        const QString image = O_OTaskImageCodec::encode(mixedTable(t), record(t), true).image.toLower();
        // An empty image would leave decode() hardly any work and make the time look too good.
        // After the error the timed loop below runs no iteration.
        if (image.isEmpty())
            state.SkipWithError("a row of the mixed program did not encode");
        images << image + O_O::plcCheckCode(image);
    }
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t)
            benchmark::DoNotOptimize(O_OTaskImageCodec::decode(images.at(t), record(t)));
    }
}
BENCHMARK(BM_DecodeMixedProgram)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
