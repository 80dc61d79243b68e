// The spreadsheet reports of the history object.
#include "XM_RIG_History.h"

#include "XM_RIG_Xlsx.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTime>

#include <array>

namespace {

const QString savingText = QStringLiteral("保存中...");
const QString savedText = QStringLiteral("保存成功");
const QString saveFailedText = QStringLiteral("保存失败");
const QString tooManyRowsText = QStringLiteral("数据超过1048576行,无法导出");
// The same text as flagNames[0], as a char array for the loops that write it beside their char
// buffers.
const char presentCurrentName[] = "电流当前值";
constexpr int flagCount = 24;

// Indexed by a sample's flag, so the order is that of the stored files: differentRegion stores
// 32-bit value i as flag i and 16-bit register r as flag 14 + r, which makes register 1 flag 15,
// the status. An entry moved here would mislabel files already recorded.
const std::array<QString, flagCount> flagNames = {
    QStringLiteral("电流当前值"), QStringLiteral("电流最大值"), QStringLiteral("电流最小值"),
    QStringLiteral("电流平均值"), QStringLiteral("静态电流报警值"), QStringLiteral("静态电流报警过滤时间"),
    QStringLiteral("动态/离合器电流报警上限"), QStringLiteral("离合器设置循环次数"),
    QStringLiteral("动态/离合器电流报警过滤时间"), QStringLiteral("设置老化时间"), QStringLiteral("已经运行时间"),
    QStringLiteral("延时通电时间"), QStringLiteral("延时采集时间"), QStringLiteral("离合器当前循环次数"),
    QStringLiteral("工作模式"), QStringLiteral("当前状态"), QStringLiteral("当前温度"),
    QStringLiteral("离合器停顿时间1"), QStringLiteral("离合器停顿时间2"), QStringLiteral("离合器正转时间"),
    QStringLiteral("离合器反转时间"), QStringLiteral("离合器限位功能"), QStringLiteral("过压设置"),
    QStringLiteral("限位开关超时时间")};

// Indexed by the status value: 1 gives "运行", the same 1 as statusRunning.
const std::array<QString, 8> statusTexts = {QStringLiteral("停止"), QStringLiteral("运行"), QStringLiteral("暂停"),
                                            QStringLiteral("合格"), QStringLiteral("过流"), QStringLiteral("无产品"),
                                            QStringLiteral("过压"), QStringLiteral("超时")};

constexpr int statusRunning = 1;
constexpr int dayRowLimit = XM_RIG_History::maxSheetRows;

// "hh:mm:ss.zzz" of milliseconds since midnight, empty outside the day;
// written by hand because the per-day report makes millions of them.
int timeText(qint32 ms, char* out)
{
    // out needs 13 bytes: 12 characters and the closing zero. The upper bound is 24 hours in
    // milliseconds, which keeps the hour to two digits.
    if (ms < 0 || ms >= 86400000) {
        out[0] = '\0';
        return 0;
    }
    // 3723004 gives 1, 2, 3 and 4, written as "01:02:03.004".
    const int parts[4] = {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
    char* p = out;
    for (int i = 0; i < 3; ++i) {
        *p++ = char('0' + parts[i] / 10);
        *p++ = char('0' + parts[i] % 10);
        *p++ = i < 2 ? ':' : '.';
    }
    *p++ = char('0' + parts[3] / 100);
    *p++ = char('0' + parts[3] / 10 % 10);
    *p++ = char('0' + parts[3] % 10);
    *p = '\0';
    return int(p - out);
}

QString timeString(qint32 ms)
{
    char text[16];
    timeText(ms, text);
    return QString::fromLatin1(text);
}

// The value in decimal followed by "μA".
void microAmpereText(qint32 value, char* out)
{
    // A qint32 has at most ten digits. out needs up to 15 bytes: the sign, ten digits, two bytes
    // of "μ", the "A" and the closing zero.
    char digits[12];
    int n = 0;
    // Widened before the sign is turned: -2147483648 has no positive counterpart in 32 bits.
    qint64 v = value;
    const bool negative = v < 0;
    if (negative)
        v = -v;
    // The digits come lowest first and are copied out in reverse below. The test stands at the end
    // so that 0 still yields its one digit.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    char* p = out;
    if (negative)
        *p++ = '-';
    while (n)
        *p++ = digits[--n];
    // Two literals, because "\xBCA" in one would be read as a single hex escape. The array
    // includes its closing zero, so the loop below ends the text as well.
    const char unit[] = "\xCE\xBC" "A";
    for (const char ch : unit)
        *p++ = ch;
}

// Six significant digits: 12345.678 gives "12345.7", and 1234567 turns to "1.23457e+06".
QString g6(double value)
{
    return QString::number(value, 'g', 6);
}

// The stored currents are in μA: 1500 gives "1.5mA".
QString milliAmperes(qint32 value)
{
    return g6(value / 1000.0) + QStringLiteral("mA");
}

QString plain(qint32 value, const char* unit)
{
    return QString::number(value) + QString::fromUtf8(unit);
}

// changeRows compares these texts and not the values, so two values that read the same count as no
// change: 1234567 and 1234568 both give "1234.57mA".
QString flagText(int flag, qint32 value)
{
    switch (flag) {
    case 0: case 1: case 2: case 3: case 4: case 6:
        return milliAmperes(value);
    case 5: case 8: case 9: case 11: case 12: case 17: case 18: case 19: case 20:
        return plain(value, "ms");
    case 7: case 13:
        return plain(value, "次");
    case 10:
        return timeString(value) + QStringLiteral("ms");
    case 14:
        return value == 0 ? QStringLiteral("静态")
                          : value == 1 ? QStringLiteral("动态") : value == 2 ? QStringLiteral("离合器") : QStringLiteral("未知");
    case 15:
        // The value comes out of a file, so it is checked before it indexes the table; a status
        // outside it has an empty text.
        return value >= 0 && value < int(statusTexts.size()) ? statusTexts[size_t(value)] : QString();
    case 16:
        return plain(value, "℃");
    case 21:
        return value == 0 ? QStringLiteral("未激活") : QStringLiteral("激活");
    case 22:
        return plain(value, "V");
    case 23:
        return value == 0 ? QStringLiteral("无限位") : plain(value, "ms");
    default:
        return QString();
    }
}

// One row of a report sheet built before writing, so that a sheet too long
// for a workbook is found before anything is written.
struct Row {
    int row = 1;
    QStringList cells;
};

QString sheetName(const char* pattern, int number)
{
    return QString::fromUtf8(pattern).arg(number);
}

// The per-area report: a row for every change of a value's text, one empty
// row after each finished run.
QVector<Row> changeRows(const XM_RIG_History::SaveList& samples)
{
    QVector<Row> rows;
    // The texts start empty, so the first sample of a flag makes a row unless its own text is
    // empty.
    std::array<QString, flagCount> remembered;
    int previousStatus = -1;
    int row = 1;
    for (const XM_RIG_History::SaveData& sample : samples) {
        // Keeps the index into flagNames and remembered within their 24 entries.
        if (sample.flag < 0 || sample.flag >= flagCount)
            continue;
        const QString text = flagText(sample.flag, sample.value);
        if (text != remembered[size_t(sample.flag)]) {
            remembered[size_t(sample.flag)] = text;
            Row line{row, {timeString(sample.time)}};
            if (sample.flag != 16)
                line.cells << flagNames[size_t(sample.flag)] << text;
            rows.append(line);
            // A change from running to any other status ends a run, a pause (2) included. If that
            // change stands in row 6, the next one goes to row 8 and row 7 stays empty.
            const bool runEnds = sample.flag == 15 && sample.value != statusRunning && previousStatus == statusRunning;
            row += runEnds ? 2 : 1;
        }
        // Outside the text check, so that a status that made no row still counts as the previous
        // one.
        if (sample.flag == 15)
            previousStatus = sample.value;
    }
    return rows;
}

// The per-area analysis: a block of two rows for every finished run.
QVector<Row> analysisRows(const XM_RIG_History::SaveList& samples)
{
    QVector<Row> rows;
    // The last value seen of each flag, carried on from run to run. The recorder stores a maximum
    // only when it changes, so clearing it here would show 0 for a run whose maximum equals that
    // of the run before.
    qint32 maximum = 0, staticAlarm = 0, dynamicAlarm = 0, cycles = 0;
    int mode = -1, status = -1, row = 1;
    for (const XM_RIG_History::SaveData& sample : samples) {
        switch (sample.flag) {
        case 1: maximum = sample.value; break;
        case 4: staticAlarm = sample.value; break;
        case 6: dynamicAlarm = sample.value; break;
        case 13: cycles = sample.value; break;
        case 14: mode = sample.value; break;
        case 15:
            // Compared with the status before this sample, which is why status is set only after
            // the block. Statuses 1, 1, 3, 3 give one block, at the first 3, with that sample's
            // time.
            if (sample.value != statusRunning && status == statusRunning) {
                const QString modeText = mode == 0   ? QStringLiteral("静态")
                                         : mode == 1 ? QStringLiteral("动态")
                                         : mode == 2 ? QStringLiteral("离合器")
                                                     : QString();
                // Mode 0 has the static limit, modes 1 and 2 share the other one. With no mode
                // seen yet the alarm is 0 and the heading has no mode word.
                const qint32 alarm = mode == 0 ? staticAlarm : (mode == 1 || mode == 2) ? dynamicAlarm : 0;
                Row head{row, {QStringLiteral("时间"), QStringLiteral("电流最大值"), modeText + QStringLiteral("电流报警值")}};
                Row values{row + 1, {timeString(sample.time), g6(maximum) + QStringLiteral("μA"),
                                     g6(alarm) + QStringLiteral("μA")}};
                if (mode == 2) {
                    head.cells << QStringLiteral("离合器次数");
                    values.cells << g6(cycles) + QStringLiteral("次");
                }
                rows << head << values;
                // No empty row between blocks: the first run takes rows 1 and 2, the second rows 3
                // and 4.
                row += 2;
            }
            status = sample.value;
            break;
        default:
            break;
        }
    }
    return rows;
}

} // namespace

QString XM_RIG_History::writingText(const QString& fileName)
{
    return QStringLiteral("正在写入报表 %1…").arg(QDir::toNativeSeparators(fileName));
}

bool XM_RIG_History::isReportFailure(const QString& text)
{
    // Compares whole texts, so a failure has to be posted exactly as these constants stand, with
    // no file name added.
    return text == saveFailedText || text == tooManyRowsText;
}

void XM_RIG_History::postMessage(const QString& text)
{
    // Emitted in the calling thread, before the box is dealt with.
    emit excelMessage(text);
    // A message box is a widget and needs a QApplication; without one the signal is all that is
    // sent.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // The box belongs to the GUI thread; every change is posted there in order.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text] {
            // One box for all reports, made at the first text and then kept, so a later text
            // replaces the one before. Only this lambda touches it, which keeps it in the GUI
            // thread.
            static QMessageBox* messageBox = nullptr;
            if (!messageBox) {
                messageBox = new QMessageBox;
                messageBox->setWindowTitle(QStringLiteral("注意"));
                messageBox->setStandardButtons(QMessageBox::Ok);
            }
            messageBox->setText(text);
            messageBox->show();
        },
        Qt::QueuedConnection);
}

bool XM_RIG_History::reportSamples(const QString& date, int area, int channel, SaveList& samples) const
{
    const auto day = loaded.constFind(date);
    // A day that is only listed has no channels in the map and is read from its file. constFind
    // adds no entry, and the samples of the day being looked at stay loaded, unlike in readFile.
    if (day != loaded.constEnd() && day->value(area).contains(channel)) {
        samples = day->value(area).value(channel);
        return true;
    }
    return readSamples(filePath(date, area, channel), samples);
}

void XM_RIG_History::saveWithExcelDay(const QString& fileName, const QString& date)
{
    XM_RIG_Xlsx book(fileName, true);
    for (int a = 0; a < areaCount; ++a) {
        book.addSheet(sheetName("第%1区", a + 1));
        // Made anew for each sheet, so the present currents of one area at a time are held.
        std::array<SaveList, areaCount> currents;
        // Counts the heading row too: if the longest channel has 3 samples, rows is 4.
        int rows = 1;
        for (int c = 0; c < areaCount; ++c) {
            postMessage(QStringLiteral("正在导出%1区%2路").arg(a + 1).arg(c + 1));
            SaveList samples;
            if (reportSamples(date, a, c, samples)) {
                for (const SaveData& sample : qAsConst(samples)) {
                    if (sample.flag == 0)
                        currents[size_t(c)].append(sample);
                }
            }
            rows = qMax(rows, 1 + currents[size_t(c)].size());
            // Four columns per channel, the fourth a narrow gap: channel 0 starts at column 1,
            // channel 1 at 5, channel 15 at 61.
            const int first = c * 4 + 1;
            book.setColumnWidth(first, 12);
            book.setColumnWidth(first + 1, 18);
            book.setColumnWidth(first + 2, 8);
            book.setColumnWidth(first + 3, 5);
            book.writeBlank(1, first, XM_RIG_Xlsx::TopLeft);
            book.write(1, first + 1, sheetName("第%1路", c + 1), XM_RIG_Xlsx::Top);
            book.writeBlank(1, first + 2, XM_RIG_Xlsx::TopRight);
        }
        // Known only after the area's 16 channels are read, and tested before its first data row.
        // The book already holds earlier sheets by then, so it is discarded as a whole.
        if (rows > dayRowLimit) {
            book.discard();
            postMessage(tooManyRowsText);
            return;
        }
        // Row after row across the 16 channels: the sheet is streamed.
        char time[16];
        char value[24];
        // With rows at 4, r runs from 0 to 2 and fills sheet rows 2 to 4.
        for (int r = 0; r + 1 < rows; ++r) {
            for (int c = 0; c < areaCount; ++c) {
                // Sample r of each channel shares a sheet row by its position, not by its time; a
                // shorter channel leaves its cells out.
                const SaveList& list = currents[size_t(c)];
                if (r >= list.size())
                    continue;
                const SaveData& sample = list.at(r);
                const int first = c * 4 + 1;
                timeText(sample.time, time);
                microAmpereText(sample.value, value);
                book.write(r + 2, first, time, XM_RIG_Xlsx::BottomLeft);
                book.write(r + 2, first + 1, presentCurrentName, XM_RIG_Xlsx::Bottom);
                book.write(r + 2, first + 2, value, XM_RIG_Xlsx::BottomRight);
            }
        }
    }
    book.selectSheet(0);
    // Posted before save(), so that the box shows it while the file is being finished.
    postMessage(savingText);
    const bool saved = book.save();
    postMessage(saved ? savedText : saveFailedText);
    if (saved)
        postMessage(QStringLiteral("报表已写入 %1").arg(QDir::toNativeSeparators(fileName)));
}

void XM_RIG_History::saveWithExcel(const QString& fileName, const QString& date, int area, int channel)
{
    SaveList samples;
    if (!reportSamples(date, area, channel, samples))
        return;
    // The 1 is the heading row: 1048575 samples still fit. Tested before the book is made.
    if (samples.size() + 1 > maxSheetRows) {
        postMessage(tooManyRowsText);
        return;
    }
    XM_RIG_Xlsx book(fileName, true);
    book.addSheet(QStringLiteral("Sheet1"));
    book.write(1, 1, QStringLiteral("时间"));
    book.write(1, 2, QStringLiteral("数据标志"));
    book.write(1, 3, QStringLiteral("数值"));
    char time[16];
    char value[24];
    int row = 2;
    for (const SaveData& sample : qAsConst(samples)) {
        timeText(sample.time, time);
        book.write(row, 1, time);
        // Present currents are written as text with their unit, other flags as plain numbers, the
        // flag by its number and not its name.
        if (sample.flag == 0) {
            microAmpereText(sample.value, value);
            book.write(row, 2, presentCurrentName);
            book.write(row, 3, value);
        } else {
            book.writeNumber(row, 2, sample.flag);
            book.writeNumber(row, 3, sample.value);
        }
        ++row;
    }
    if (!book.save())
        postMessage(saveFailedText);
}

void XM_RIG_History::saveWithExcelArea(const QString& fileName, const QString& date, int area)
{
    saveChannelSheets(fileName, date, area, false);
}

void XM_RIG_History::saveWithExcelAnalysisArea(const QString& fileName, const QString& date, int area)
{
    saveChannelSheets(fileName, date, area, true);
}

// One sheet per channel of the area, built first so that a sheet too long
// for a workbook is found before anything is written.
void XM_RIG_History::saveChannelSheets(const QString& fileName, const QString& date, int area, bool analysis)
{
    QList<QVector<Row>> sheets;
    for (int c = 0; c < areaCount; ++c) {
        SaveList samples;
        QVector<Row> rows;
        // A channel without samples keeps its empty rows and is appended all the same: the second
        // loop takes sheets by channel number.
        if (reportSamples(date, area, c, samples))
            rows = analysis ? analysisRows(samples) : changeRows(samples);
        // The row number and not the count of rows decides, since changeRows leaves rows free
        // after a run. Numbers only rise, so the last one is the highest. One channel too long
        // ends the whole report.
        if (!rows.isEmpty() && rows.last().row > maxSheetRows) {
            postMessage(tooManyRowsText);
            return;
        }
        sheets.append(rows);
    }
    XM_RIG_Xlsx book(fileName, true);
    for (int c = 0; c < areaCount; ++c) {
        book.addSheet(sheetName("第%1路", c + 1), analysis);
        for (const Row& line : qAsConst(sheets.at(c))) {
            // Cells count from 0 in the list and from 1 in the sheet.
            for (int k = 0; k < line.cells.size(); ++k)
                book.write(line.row, k + 1, line.cells.at(k));
        }
        if (analysis)
            book.fitColumns();
    }
    book.selectSheet(0);
    if (analysis)
        book.fitColumns();
    if (!book.save())
        postMessage(saveFailedText);
}

void XM_RIG_History::saveWithExcelAnalysisDay(const QString&, const QString&) {}
