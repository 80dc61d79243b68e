// The burn-in rig's per-day report of a full day at the recorded rate: one
// present current a second, 86,400 rows on each of 16 sheets, 48 cells a
// row. The user waits behind "保存中..." and most of that wait is
// libxlsxwriter's own writing, so the report is timed against the library
// writing the same cells bare, and must stay within 1.25 times that.
// A smaller day (one sample in ten seconds) is registered for quick runs.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "O_OBlockingCall.h"
#include "XM_RIG_History.h"

namespace {

// Times two ways of writing the same day of readings to a workbook and compares them. currentOf()
// and timeOf() are the one source of the data: dayFolder() writes them into channel files for
// XM_RIG_History, and bareSeconds() turns them into texts handed straight to libxlsxwriter. The
// benchmark makes the files first, then times the bare write and the report one after the other.
// It judges their ratio, which depends less on the machine than seconds would.
const QString day = QStringLiteral("2024-03-07");
constexpr double allowedRatio = 1.25;

qint32 currentOf(int area, int channel, int row)
{
    // Runs from 1000 to 6719 (area 15, channel 15: 1000 + 555 + 165 + 4999) and repeats after 5000
    // rows. bareSeconds() relies on that period.
    return 1000 + area * 37 + channel * 11 + row % 5000;
}

qint32 timeOf(int row, int rows)
{
    // The step is a whole number of milliseconds: 1000 for 86,400 rows, 10,000 for 8,640. rows
    // must not be zero, and the last time, 86,399,000, still fits 32 bits.
    return row * (86400000 / rows);
}

// A working folder holding the day's 256 channel files, made once per size.
QTemporaryDir* dayFolder(int rows)
{
    // The map owns the folders until the program ends, so callers must not delete the pointer they
    // get.
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[rows];
    if (folder)
        return folder.get();
    folder.reset(new QTemporaryDir);
    for (int a = 0; a < 16; ++a) {
        for (int c = 0; c < 16; ++c) {
            const QString path = folder->path() + QLatin1Char('/') + XM_RIG_History::filePath(day, a, c);
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            QDataStream stream(&file);
            // Two 32-bit numbers open the file, then come records of three: time, kind and value,
            // 12 bytes each in QDataStream's big-endian order.
            stream << quint32(0xA0B0C0D0) << qint32(200);
            // A status now and then, as a real day holds.
            for (int r = 0; r < rows; ++r) {
                stream << timeOf(r, rows) << qint32(0) << currentOf(a, c, r);
                // Shares its time with the current just written. A full day gets 24 of these, one
                // every 3600 rows.
                if (r % 3600 == 0)
                    stream << timeOf(r, rows) << qint32(15) << qint32(1);
            }
        }
    }
    return folder.get();
}

double reportSeconds(int rows)
{
    QTemporaryDir* folder = dayFolder(rows);
    const QString previous = QDir::currentPath();
    // The channel files and the report are named relative to the working folder, which belongs to
    // the whole process, so it is put back at the end.
    QDir::setCurrent(folder->path());
    auto* history = new XM_RIG_History(nullptr, {}, 60000);
    QElapsedTimer timer;
    timer.start();
    // Blocks until the save is done, so the reading below covers the whole report but neither the
    // making nor the stopping of the history object.
    O_OBlockingCall::run(history, [history] { history->saveWithExcelDay(QStringLiteral("report.xlsx"), day); });
    const double seconds = timer.nsecsElapsed() / 1e9;
    history->stopThread();
    delete history;
    // Must come before the working folder is restored, or the relative name would point elsewhere.
    QFile::remove(QStringLiteral("report.xlsx"));
    QDir::setCurrent(previous);
    return seconds;
}

// The same workbook written straight with libxlsxwriter, its texts made
// beforehand: only the library's own work is timed.
double bareSeconds(int rows)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.path() + QStringLiteral("/bare.xlsx"));
    std::vector<std::string> times(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const int ms = timeOf(r, rows);
        char time[32];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                      ms % 1000);
        times[size_t(r)] = time;
    }
    std::map<qint32, std::string> values;
    for (int a = 0; a < 16; ++a) {
        for (int c = 0; c < 16; ++c) {
            // Later rows only repeat these values, so 5000 rows give every text that the writing
            // loop looks up.
            for (int r = 0; r < qMin(rows, 5000); ++r) {
                char value[32];
                std::snprintf(value, sizeof value, "%dμA", currentOf(a, c, r));
                values[currentOf(a, c, r)] = value;
            }
        }
    }
    // Indexed by the current itself, 6720 entries for both day sizes, so a lookup in the timed
    // part costs next to nothing. The pointers lead into the strings of values, which must stay
    // unchanged until the workbook is closed.
    std::vector<const char*> valueOf(size_t(values.rbegin()->first + 1), nullptr);
    for (const auto& entry : values)
        valueOf[size_t(entry.first)] = entry.second.c_str();
    QElapsedTimer timer;
    timer.start();
    lxw_workbook_options options{};
    // In this mode the library keeps only the current row in memory, so cells must be written row
    // by row. That is why the loop below goes through the rows outside and the channels inside.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    lxw_format* formats[6];
    for (lxw_format*& format : formats) {
        format = workbook_add_format(book);
        format_set_bottom(format, LXW_BORDER_THIN);
        format_set_bottom_color(format, LXW_COLOR_BLACK);
    }
    char sheetName[32];
    char channelName[32];
    for (int a = 0; a < 16; ++a) {
        std::snprintf(sheetName, sizeof sheetName, "第%d区", a + 1);
        lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName);
        for (int c = 0; c < 16; ++c) {
            // Each channel takes four columns: time, label, value and an empty narrow one as a
            // gap. Channel 15 ends at column 63.
            worksheet_set_column(sheet, lxw_col_t(c * 4), lxw_col_t(c * 4), 12, nullptr);
            worksheet_set_column(sheet, lxw_col_t(c * 4 + 1), lxw_col_t(c * 4 + 1), 18, nullptr);
            worksheet_set_column(sheet, lxw_col_t(c * 4 + 2), lxw_col_t(c * 4 + 2), 8, nullptr);
            worksheet_set_column(sheet, lxw_col_t(c * 4 + 3), lxw_col_t(c * 4 + 3), 5, nullptr);
            std::snprintf(channelName, sizeof channelName, "第%d路", c + 1);
            worksheet_write_blank(sheet, 0, lxw_col_t(c * 4), formats[0]);
            worksheet_write_string(sheet, 0, lxw_col_t(c * 4 + 1), channelName, formats[1]);
            worksheet_write_blank(sheet, 0, lxw_col_t(c * 4 + 2), formats[2]);
        }
        for (int r = 0; r < rows; ++r) {
            const char* time = times[size_t(r)].c_str();
            for (int c = 0; c < 16; ++c) {
                const char* value = valueOf[size_t(currentOf(a, c, r))];
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c * 4), time, formats[3]);
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c * 4 + 1), "电流当前值", formats[4]);
                worksheet_write_string(sheet, lxw_row_t(r + 1), lxw_col_t(c * 4 + 2), value, formats[5]);
            }
        }
    }
    // Inside the timing because the library assembles and packs the file only here. It also frees
    // the workbook with its sheets and formats.
    workbook_close(book);
    return timer.nsecsElapsed() / 1e9;
}

void BM_ExcelDayAgainstBareLibrary(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // Makes the channel files ahead of the loop; reportSeconds() then finds them in the map.
    dayFolder(rows);
    double report = 0;
    double bare = 0;
    for (auto _ : state) {
        bare = bareSeconds(rows);
        report = reportSeconds(rows);
        state.SetIterationTime(report);
    }
    state.counters["report_s"] = report;
    state.counters["bare_s"] = bare;
    state.counters["ratio"] = report / bare;
    // With a bare time of 20 s the report may take up to 25 s.
    if (report > allowedRatio * bare)
        state.SkipWithError("the report takes more than 1.25 times the bare library");
}
// Only the report's time is given as the iteration time; the bare time appears as a counter. A
// further size should divide 86,400,000, or timeOf() rounds its step down and the day ends early.
BENCHMARK(BM_ExcelDayAgainstBareLibrary)
    ->Arg(86400)
    ->Arg(8640)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Takes the benchmark options, so a filter on the name can pick the small day alone.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
