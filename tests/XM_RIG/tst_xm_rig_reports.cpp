// The rig's spreadsheet reports, written from real day files in a
// temporary working folder and read back by an independent reader
// (xlsx_dump.py: Python's zipfile and xml.etree): sheet names, cell texts,
// numbers and borders.

#include "RigTestSupport.h"
#include "ThreadSpy.h"
#include "XM_RIG_History.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QRegularExpression>

#include <memory>
#include <unistd.h>

namespace {

// Every data file and report call below uses this one date, so the path that writeDayFile writes
// to and the path the report reads from agree.
const QString day = QStringLiteral("2024-03-07");

using RigTest::History;
using RigTest::call;

// One entry of a day file, its fields in the order they are stored: three 32-bit numbers, 12 bytes
// in all. time counts milliseconds from midnight, flag says what value means: {36000000, 0, 1500}
// is a present current of 1500 μA at 10:00:00.000.
struct Sample {
    qint32 time;
    qint32 flag;
    qint32 value;
};
using Samples = QList<Sample>;

// area and channel count from 0 here, while the folder and file names count from 1. Opening for
// writing empties the file, so a second call for the same channel replaces its samples rather than
// adding to them.
void writeDayFile(int area, int channel, const Samples& samples)
{
    const QString path = XM_RIG_History::filePath(day, area, channel);
    // QFile does not create missing folders, so the area's folder has to exist before the file is
    // opened.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream stream(&file);
    // The eight-byte head that stands before the first sample. QDataStream writes big-endian by
    // default, so these are the bytes a0b0c0d0 000000c8 that channelReportTooLongSaysSo spells out
    // by hand.
    stream << quint32(0xA0B0C0D0) << qint32(200);
    for (const Sample& s : samples)
        stream << s.time << s.flag << s.value;
}

using RigTest::readBack;

// A missing sheet reads as an empty object and not as an error, so a test that cares whether a
// sheet exists has to check the number of sheets or the name as well.
QJsonObject sheet(const QJsonObject& book, int index)
{
    return book.value(QStringLiteral("sheets")).toArray().at(index).toObject();
}

// The result is keyed by cell reference, such as "Q4". Each cell is an object of its own, with its
// text under "t", its number under "n" and its borders under "b".
QJsonObject cells(const QJsonObject& book, int index)
{
    return sheet(book, index).value(QStringLiteral("cells")).toObject();
}

// Gives an empty string both for a cell that is absent and for one that holds no text. To tell
// these apart, ask the cells object with contains(), as dayWithoutFiles does for the gap columns.
QString text(const QJsonObject& cells, const QString& reference)
{
    return cells.value(reference).toObject().value(QStringLiteral("t")).toString();
}

// The sides that have a line, one letter each, left or right before top or bottom: "LT" is a left
// and a top border, "RB" a right and a bottom one.
QString borders(const QJsonObject& cells, const QString& reference)
{
    return cells.value(reference).toObject().value(QStringLiteral("b")).toString();
}

// Turns a column number counted from 1 into its letters: 17 gives Q, 26 gives Z and 63 gives BK.
// Zero or less gives an empty name.
QString column(int number)
{
    QString name;
    // The letters have no zero digit, so one is taken off before each division. For 63: 62 % 26 =
    // 10 gives K, 62 / 26 = 2 remains, and 1 % 26 = 1 puts B in front.
    for (; number > 0; number = (number - 1) / 26)
        name.prepend(QChar('A' + (number - 1) % 26));
    return name;
}

// Takes the row first, but the reference has the column first: ref(4, 17) is "Q4". Both count from
// 1.
QString ref(int row, int col)
{
    return column(col) + QString::number(row);
}

// The highest row number among the cells, or 0 for a sheet without cells. The keys sort as text,
// with A10 before A2, so the last key would not do and all of them are looked at.
int lastRow(const QJsonObject& cells)
{
    int last = 0;
    for (const QString& key : cells.keys())
        last = qMax(last, key.mid(key.indexOf(QRegularExpression(QStringLiteral("\\d")))).toInt());
    return last;
}

// The rows of a sheet as lists of texts, empty rows included.
QList<QStringList> rowsOf(const QJsonObject& cells, int columns)
{
    // Only texts are collected: a cell that holds just a number comes out as an empty string,
    // which is why channelReport reads such cells through "n".
    QList<QStringList> rows;
    for (int r = 1; r <= lastRow(cells); ++r) {
        QStringList row;
        for (int c = 1; c <= columns; ++c)
            row << text(cells, ref(r, c));
        // Empty texts are cut from the end of a row only. A sample with just its time then
        // compares equal to a list of one text, and a blank row to an empty list, while blanks in
        // front stay and keep the column positions.
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows << row;
    }
    return rows;
}

constexpr qint32 at10 = 36000000; // 10:00:00.000

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and also around each row of
// a data-driven one, so no report file is left over for the next case to read by mistake.
class tst_XM_RIG_Reports : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dayWithoutFiles();
    void dayWithOneChannel();
    void dayReportsAFailedSave();
    void failedSaveKeepsAnOlderReport();
    void channelReport();
    void channelReportOfAnAreaNotLoaded();
    void channelReportTooLongSaysSo();
    void areaTexts_data();
    void areaTexts();
    void areaStatusRows();
    void analysisBlocks_data();
    void analysisBlocks();
    void analysisDayWritesNothing();

private:
    // Runs one report to its end and returns the texts it announced, in order. Tests that only
    // need the written file ignore the result.
    QStringList messages(const std::function<void(XM_RIG_History*)>& report);

    // Kept from init() to cleanup(), because the reports are written and read back by relative
    // names such as day.xlsx.
    std::unique_ptr<RigTest::WorkingFolder> folder;
};

void tst_XM_RIG_Reports::init()
{
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
}

void tst_XM_RIG_Reports::cleanup()
{
    // Emptied here and not left to the next init(): reset(new ...) there builds the new folder
    // before it destroys the old one, so two would exist at the same time.
    folder.reset();
}

QStringList tst_XM_RIG_Reports::messages(const std::function<void(XM_RIG_History*)>& report)
{
    // Each call gets a history object of its own, so nothing loaded for an earlier report can help
    // a later one. channelReportOfAnAreaNotLoaded needs the opposite and therefore makes its own
    // object.
    History history(new XM_RIG_History(nullptr, {}, 60000));
    // The spy has to be connected before the report starts, or the first progress messages would
    // be missed.
    TestSupport::ThreadSpy spy(history.get(), &XM_RIG_History::excelMessage);
    XM_RIG_History* raw = history.get();
    call(raw, [&] { report(raw); });
    QStringList texts;
    // The blocking call returned after every message was posted.
    QCoreApplication::processEvents();
    for (const auto& args : spy)
        texts << args.at(0).toString();
    return texts;
}

// A day without any data still gives a complete workbook: 16 sheets with only their headings.
void tst_XM_RIG_Reports::dayWithoutFiles()
{
    const QStringList said = messages([](XM_RIG_History* h) { h->saveWithExcelDay(QStringLiteral("day.xlsx"), day); });
    // One progress line for each of the 16 × 16 channels, then three closing lines.
    QCOMPARE(said.size(), 256 + 3);
    QCOMPARE(said.at(0), QStringLiteral("正在导出1区1路"));
    QCOMPARE(said.at(255), QStringLiteral("正在导出16区16路"));
    // The last line names the file written, where the user will look for it.
    QCOMPARE(said.mid(256), (QStringList{QStringLiteral("保存中..."), QStringLiteral("保存成功"),
                                         QStringLiteral("报表已写入 day.xlsx")}));
    const QJsonObject book = readBack(QStringLiteral("day.xlsx"));
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray().size(), 16);
    QCOMPARE(book.value(QStringLiteral("active")).toInt(), 0);
    for (int a = 0; a < 16; ++a) {
        QCOMPARE(sheet(book, a).value(QStringLiteral("name")).toString(), QStringLiteral("第%1区").arg(a + 1));
        const QJsonObject all = cells(book, a);
        // Without samples only the heading row exists.
        QCOMPARE(lastRow(all), 1);
        // Each channel takes four columns: three under a common heading frame and an empty one as
        // a gap. Channel c, counted from 0, starts at column c * 4 + 1, so the last one has
        // columns 61 to 63 and its gap is 64.
        for (int c = 0; c < 16; ++c) {
            QCOMPARE(text(all, ref(1, c * 4 + 2)), QStringLiteral("第%1路").arg(c + 1));
            QCOMPARE(borders(all, ref(1, c * 4 + 1)), QStringLiteral("LT"));
            QCOMPARE(borders(all, ref(1, c * 4 + 2)), QStringLiteral("T"));
            QCOMPARE(borders(all, ref(1, c * 4 + 3)), QStringLiteral("RT"));
            // The gap column has no cell at all, not even an empty one with a border.
            QVERIFY(!all.contains(ref(1, c * 4 + 4)));
        }
    }
    // One sheet and its last channel stand for the others here.
    const QJsonObject widths = sheet(book, 5).value(QStringLiteral("widths")).toObject();
    // Stored as Excel stores a width given in characters (plus its padding).
    QCOMPARE(int(widths.value(QStringLiteral("61")).toDouble()), 12);
    // int() cuts off the fraction that the padding adds, so a stored 18.7 still counts as the 18
    // characters asked for.
    QCOMPARE(int(widths.value(QStringLiteral("62")).toDouble()), 18);
    QCOMPARE(int(widths.value(QStringLiteral("63")).toDouble()), 8);
    QCOMPARE(int(widths.value(QStringLiteral("64")).toDouble()), 5);
}

// Follows a single channel to its place in the workbook: channel index 4 starts at column 4 * 4 +
// 1 = 17, which is Q.
void tst_XM_RIG_Reports::dayWithOneChannel()
{
    // Area 2, channel 4: folder 3区, file 5路.dat. Every present current
    // gives a row, repeats too; other flags give none.
    writeDayFile(2, 4, {{at10, 0, 1500}, {at10 + 1000, 15, 1}, {at10 + 1000, 0, 1500}, {at10 + 2005, 0, -3}});
    messages([](XM_RIG_History* h) { h->saveWithExcelDay(QStringLiteral("day.xlsx"), day); });
    const QJsonObject book = readBack(QStringLiteral("day.xlsx"));
    const QJsonObject area3 = cells(book, 2);
    // The heading row and three samples with flag 0. The sample with flag 15 gives no row and
    // leaves no gap.
    QCOMPARE(rowsOf(area3, 64).size(), 4);
    // The texts of columns A to P are blank and are skipped, which leaves the three cells Q2 to
    // S2.
    QCOMPARE(rowsOf(area3, 64).at(1).mid(16),
             (QStringList{QStringLiteral("10:00:00.000"), QStringLiteral("电流当前值"), QStringLiteral("1500μA")}));
    // The third current is 2005 ms after ten o'clock and stands in row 4, directly after the
    // repeated value.
    QCOMPARE(text(area3, QStringLiteral("Q4")), QStringLiteral("10:00:02.005"));
    QCOMPARE(text(area3, QStringLiteral("S4")), QStringLiteral("-3μA"));
    QCOMPARE(borders(area3, QStringLiteral("Q3")), QStringLiteral("LB"));
    QCOMPARE(borders(area3, QStringLiteral("R3")), QStringLiteral("B"));
    QCOMPARE(borders(area3, QStringLiteral("S3")), QStringLiteral("RB"));
    // Only columns 17 to 19 of that sheet have rows below the headers.
    for (const QString& key : area3.keys()) {
        // A heading key is at most two letters and the digit 1, as in BK1. Every other key belongs
        // to a sample and has to lie in columns Q to S. With four rows in the sheet, no key such
        // as A11 can pass for a heading.
        if (!key.endsWith(QLatin1Char('1')) || key.size() > 3)
            QVERIFY2(key.startsWith(QLatin1Char('Q')) || key.startsWith(QLatin1Char('R'))
                         || key.startsWith(QLatin1Char('S')),
                     qPrintable(key));
    }
    for (int a = 0; a < 16; ++a) {
        if (a != 2)
            QCOMPARE(lastRow(cells(book, a)), 1);
    }
}

// The failure has to be the last message: neither the success line nor the line naming the file
// may follow it.
void tst_XM_RIG_Reports::dayReportsAFailedSave()
{
    const QStringList said =
        messages([](XM_RIG_History* h) { h->saveWithExcelDay(QStringLiteral("no-such-folder/day.xlsx"), day); });
    QCOMPARE(said.last(), QStringLiteral("保存失败"));
    // The report does not create the missing folder on the user's behalf.
    QVERIFY(!QFile::exists(QStringLiteral("no-such-folder")));
}

void tst_XM_RIG_Reports::failedSaveKeepsAnOlderReport()
{
    // Permissions do not hold root back, so the save would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QDir().mkdir(QStringLiteral("locked"));
    QFile old(QStringLiteral("locked/day.xlsx"));
    old.open(QIODevice::WriteOnly);
    old.write("old");
    old.close();
    // The folder loses its write permission but the old file keeps its own. A report that opened
    // the old file in place could therefore still overwrite it, while one that needs a new file
    // beside it fails and leaves the old one alone.
    QFile::setPermissions(QStringLiteral("locked"), QFile::ReadOwner | QFile::ExeOwner);
    const QStringList again =
        messages([](XM_RIG_History* h) { h->saveWithExcelDay(QStringLiteral("locked/day.xlsx"), day); });
    // Given back before the checks, because a failing QCOMPARE leaves the function at once and the
    // temporary folder could then not be cleared.
    QFile::setPermissions(QStringLiteral("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(again.last(), QStringLiteral("保存失败"));
    QFile kept(QStringLiteral("locked/day.xlsx"));
    kept.open(QIODevice::ReadOnly);
    QCOMPARE(kept.readAll(), QByteArray("old"));
}

// The report of one channel puts only the present current into words. Other flags and their values
// stay plain numbers, in the order of the file.
void tst_XM_RIG_Reports::channelReport()
{
    writeDayFile(0, 0, {{at10, 0, 1200}, {at10 + 5, 14, 2}, {at10 + 10, 9, 86400000}});
    messages([](XM_RIG_History* h) { h->saveWithExcel(QStringLiteral("channel.xlsx"), day, 0, 0); });
    const QJsonObject book = readBack(QStringLiteral("channel.xlsx"));
    const QJsonObject all = cells(book, 0);
    QCOMPARE(rowsOf(all, 3).at(0),
             (QStringList{QStringLiteral("时间"), QStringLiteral("数据标志"), QStringLiteral("数值")}));
    // The present current carries its value too.
    QCOMPARE(rowsOf(all, 3).at(1),
             (QStringList{QStringLiteral("10:00:00.000"), QStringLiteral("电流当前值"), QStringLiteral("1200μA")}));
    // Read as numbers: flag 14 with value 2 is not translated here, whereas the area report turns
    // the same pair into a work mode text.
    QCOMPARE(all.value(QStringLiteral("B3")).toObject().value(QStringLiteral("n")).toDouble(), 14.0);
    QCOMPARE(all.value(QStringLiteral("C3")).toObject().value(QStringLiteral("n")).toDouble(), 2.0);
    QCOMPARE(all.value(QStringLiteral("C4")).toObject().value(QStringLiteral("n")).toDouble(), 86400000.0);
    QCOMPARE(text(all, QStringLiteral("A4")), QStringLiteral("10:00:00.010"));
}

void tst_XM_RIG_Reports::channelReportOfAnAreaNotLoaded()
{
    // Another area of the day is loaded; the report reads what it needs.
    writeDayFile(0, 0, {{at10, 15, 1}});
    writeDayFile(5, 2, {{at10, 16, 31}});
    History history(new XM_RIG_History(nullptr, {}, 60000));
    XM_RIG_History* raw = history.get();
    // All four calls go to the same object, one after the other, so area 0 is what it has loaded
    // when the reports on area 5 begin.
    call(raw, [&] {
        raw->readFile(day, 0, 0, false);
        raw->saveWithExcel(QStringLiteral("channel.xlsx"), day, 5, 2);
        raw->saveWithExcelArea(QStringLiteral("area.xlsx"), day, 5);
        raw->saveWithExcel(QStringLiteral("none.xlsx"), day, 5, 3);
    });
    // The head row and the one sample.
    QCOMPARE(rowsOf(cells(readBack(QStringLiteral("channel.xlsx")), 0), 3).size(), 2);
    // Channel index 2 is the third sheet. Flag 16 gives only its time in an area report, so one
    // text is left of the row.
    QCOMPARE(rowsOf(cells(readBack(QStringLiteral("area.xlsx")), 2), 3),
             (QList<QStringList>{{QStringLiteral("10:00:00.000")}}));
    // A channel without a file gives no report at all.
    QVERIFY(!QFile::exists(QStringLiteral("none.xlsx")));
}

void tst_XM_RIG_Reports::channelReportTooLongSaysSo()
{
    const QString path = XM_RIG_History::filePath(day, 1, 1);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The same head as in writeDayFile. Each repeated group after it is one 12-byte sample: time
    // 1, flag 15, value 1.
    QByteArray bytes = QByteArray::fromHex("a0b0c0d0000000c8");
    // 1,048,576 samples and the head row do not fit a sheet.
    bytes.append(QByteArray::fromHex("000000010000000f00000001").repeated(XM_RIG_History::maxSheetRows));
    file.write(bytes);
    file.close();
    const QStringList said =
        messages([](XM_RIG_History* h) { h->saveWithExcel(QStringLiteral("long.xlsx"), day, 1, 1); });
    // The whole list is compared, so this message is the only one: no progress line comes before
    // it and no failure line after it.
    QCOMPARE(said, QStringList{QStringLiteral("数据超过1048576行,无法导出")});
    QVERIFY(!QFile::exists(QStringLiteral("long.xlsx")));
    // The unfinished file must not stay behind either.
    QVERIFY(!QFile::exists(QStringLiteral("long.xlsx.part")));
}

// One row for each kind of sample, with the exact texts expected in the area report. An empty list
// means that the sample leaves no trace in the sheet.
void tst_XM_RIG_Reports::areaTexts_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("row");
    // Every expected row begins with the same time, because areaTexts writes its first sample at
    // at10.
    auto row = [](const char* name, const char* text) {
        return QStringList{QStringLiteral("10:00:00.000"), QString::fromUtf8(name), QString::fromUtf8(text)};
    };
    // Currents are stored in μA and shown in mA with six significant digits: 1234567 / 1000 =
    // 1234.567 becomes 1234.57. Zeros at the end are dropped, so 1500 becomes 1.5.
    QTest::newRow("present current") << 0 << 1234567 << row("电流当前值", "1234.57mA");
    QTest::newRow("maximum current") << 1 << 1500 << row("电流最大值", "1.5mA");
    QTest::newRow("static alarm") << 4 << 20 << row("静态电流报警值", "0.02mA");
    QTest::newRow("filter time") << 5 << 300 << row("静态电流报警过滤时间", "300ms");
    QTest::newRow("dynamic limit") << 6 << 2000 << row("动态/离合器电流报警上限", "2mA");
    QTest::newRow("clutch cycles set") << 7 << 12 << row("离合器设置循环次数", "12次");
    // 3723004 ms is 1 h (3600000), 2 min (120000), 3 s (3000) and 4 ms.
    QTest::newRow("run time") << 10 << 3723004 << row("已经运行时间", "01:02:03.004ms");
    // 86400000 ms is a full day, one past the last valid time of day. The time text is empty then
    // and only the unit is left.
    QTest::newRow("run time past a day") << 10 << 86400000 << row("已经运行时间", "ms");
    QTest::newRow("clutch cycles done") << 13 << 3 << row("离合器当前循环次数", "3次");
    QTest::newRow("mode clutch") << 14 << 2 << row("工作模式", "离合器");
    QTest::newRow("mode unknown") << 14 << 5 << row("工作模式", "未知");
    QTest::newRow("status no product") << 15 << 5 << row("当前状态", "无产品");
    // A status without a name drops the sample entirely, unlike an unknown work mode, which is
    // shown as 未知.
    QTest::newRow("status beyond 7") << 15 << 9 << QStringList();
    QTest::newRow("temperature: only the time") << 16 << 45 << QStringList{QStringLiteral("10:00:00.000")};
    QTest::newRow("limit off") << 21 << 0 << row("离合器限位功能", "未激活");
    // Not only 1 means on: 7 is shown as active too.
    QTest::newRow("limit on") << 21 << 7 << row("离合器限位功能", "激活");
    QTest::newRow("over-voltage") << 22 << 2400 << row("过压设置", "2400V");
    // Zero has a wording of its own here instead of 0ms.
    QTest::newRow("no limit switch") << 23 << 0 << row("限位开关超时时间", "无限位");
    QTest::newRow("limit switch time-out") << 23 << 800 << row("限位开关超时时间", "800ms");
    QTest::newRow("no flag") << 24 << 1 << QStringList();
}

void tst_XM_RIG_Reports::areaTexts()
{
    QFETCH(int, flag);
    QFETCH(int, value);
    QFETCH(QStringList, row);
    // The same value three times gives one row.
    writeDayFile(4, 9, {{at10, flag, value}, {at10 + 1, flag, value}, {at10 + 2, flag, value}});
    messages([](XM_RIG_History* h) { h->saveWithExcelArea(QStringLiteral("area.xlsx"), day, 4); });
    const QJsonObject book = readBack(QStringLiteral("area.xlsx"));
    QCOMPARE(book.value(QStringLiteral("sheets")).toArray().size(), 16);
    QCOMPARE(sheet(book, 9).value(QStringLiteral("name")).toString(), QStringLiteral("第10路"));
    // Area sheets have no heading, so the first sample stands in row 1.
    const QList<QStringList> rows = rowsOf(cells(book, 9), 3);
    QCOMPARE(rows, row.isEmpty() ? QList<QStringList>() : QList<QStringList>{row});
}

void tst_XM_RIG_Reports::areaStatusRows()
{
    // The values are compared with the one just before, not with all earlier ones: the second
    // status 1 is dropped, but the 10 that returns after the 20 gets a row again.
    writeDayFile(0, 0, {{at10, 15, 1}, {at10 + 1, 15, 1}, {at10 + 2, 15, 2}, {at10 + 3, 4, 10},
                        {at10 + 4, 4, 20}, {at10 + 5, 4, 10}});
    messages([](XM_RIG_History* h) { h->saveWithExcelArea(QStringLiteral("area.xlsx"), day, 0); });
    const QList<QStringList> rows = rowsOf(cells(readBack(QStringLiteral("area.xlsx")), 0), 3);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows.at(0).value(2), QStringLiteral("运行"));
    QCOMPARE(rows.at(1).value(2), QStringLiteral("暂停"));
    QVERIFY(rows.at(2).isEmpty()); // the run ended: one empty row
    QCOMPARE(rows.at(3).value(2), QStringLiteral("0.01mA"));
    QCOMPARE(rows.at(4).value(2), QStringLiteral("0.02mA"));
    QCOMPARE(rows.at(5).value(2), QStringLiteral("0.01mA"));
}

// Both cases read the same samples from analysisBlocks and differ only in the work mode, which
// selects the columns. Each block is a head row and one result row, with no blank row between
// blocks.
void tst_XM_RIG_Reports::analysisBlocks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QStringList>>("rows");
    const QStringList statics{QStringLiteral("时间"), QStringLiteral("电流最大值"), QStringLiteral("静态电流报警值")};
    // The status goes 3, 1, 2, 1, 0. A block closes when the status leaves 1, so the leading 3
    // gives none, the change to 2 at 10:00:00.002 gives the first and the change to 0 at
    // 10:00:00.005 the second.
    QTest::newRow("static: two runs of 3, 1, 2, 1, 0")
        << 0
        << QList<QStringList>{statics,
                              {QStringLiteral("10:00:00.002"), QStringLiteral("1500μA"), QStringLiteral("300μA")},
                              statics,
                              {QStringLiteral("10:00:00.005"), QStringLiteral("2500μA"), QStringLiteral("300μA")}};
    const QStringList clutch{QStringLiteral("时间"), QStringLiteral("电流最大值"), QStringLiteral("离合器电流报警值"),
                             QStringLiteral("离合器次数")};
    // The alarm value now comes from flag 6 and not from flag 4, and the count from flag 13 is
    // added. The currents stay in μA here, and six significant digits turn 1234567 into
    // 1.23457e+06.
    QTest::newRow("clutch: four columns")
        << 2
        << QList<QStringList>{clutch,
                              {QStringLiteral("10:00:00.002"), QStringLiteral("1500μA"), QStringLiteral("1.23457e+06μA"),
                               QStringLiteral("7次")},
                              clutch,
                              {QStringLiteral("10:00:00.005"), QStringLiteral("2500μA"), QStringLiteral("1.23457e+06μA"),
                               QStringLiteral("7次")}};
}

void tst_XM_RIG_Reports::analysisBlocks()
{
    QFETCH(int, mode);
    QFETCH(QList<QStringList>, rows);
    // Limits and counts are recorded once, before the first run, and have to hold for both blocks.
    // The maximum changes from 1500 to 2500 during the second run, so each block must take the
    // value current at its own end.
    writeDayFile(1, 3, {{at10 - 9, 14, mode}, {at10 - 8, 4, 300}, {at10 - 7, 6, 1234567}, {at10 - 6, 13, 7},
                        {at10, 15, 3}, {at10, 1, 1500}, {at10 + 1, 15, 1}, {at10 + 2, 15, 2},
                        {at10 + 3, 15, 1}, {at10 + 4, 1, 2500}, {at10 + 5, 15, 0}});
    messages([](XM_RIG_History* h) { h->saveWithExcelAnalysisArea(QStringLiteral("analysis.xlsx"), day, 1); });
    const QJsonObject book = readBack(QStringLiteral("analysis.xlsx"));
    QCOMPARE(rowsOf(cells(book, 3), 4), rows);
    // A channel without data leaves its sheet without any cell, not even a head row.
    QCOMPARE(lastRow(cells(book, 0)), 0);
    // Widths fitted to the texts: the time column holds 12 characters.
    const QJsonObject widths = sheet(book, 3).value(QStringLiteral("widths")).toObject();
    QVERIFY(widths.value(QStringLiteral("1")).toDouble() >= 12);
}

void tst_XM_RIG_Reports::analysisDayWritesNothing()
{
    // The day does have data, so the missing file below cannot be put down to an empty day.
    writeDayFile(0, 0, {{at10, 15, 1}});
    messages([](XM_RIG_History* h) { h->saveWithExcelAnalysisDay(QStringLiteral("nothing.xlsx"), day); });
    QVERIFY(!QFile::exists(QStringLiteral("nothing.xlsx")));
}

// No window is needed, but the application object is: messages() depends on its event processing
// to receive the posted signals.
QTEST_GUILESS_MAIN(tst_XM_RIG_Reports)
#include "tst_xm_rig_reports.moc"
