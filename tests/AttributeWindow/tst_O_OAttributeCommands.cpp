/*
 * Checks the attribute panel in both directions between its rows and the detail text. Compose
 * tests take a bare command name, apply scripted edits in order and compare the text, the
 * written-back cells or the row names. The examples array feeds the round trip and both truncation
 * tests: the first takes cut lines the way a user's line arrives, the second calls each kind's
 * parse and compose entries directly on freshly built rows. Each test function makes its own rig,
 * so data rows share no state; inside the truncation tests one rig is reused throughout.
 */
#include "AttributePanelRig.h"

#include <QTest>

// The command kinds of the attribute panel against real task tables: rows
// set by the user compose the detail text, a detail text parses into rows
// that compose it again, and every parser survives every truncation.
class tst_O_OAttributeCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs each function with the one of the same name plus "_data", which fills its
    // table first; renaming one means renaming both.
    void composeFromRows_data();
    void composeFromRows();
    void parseAndComposeAgain_data();
    void parseAndComposeAgain();
    void normalisedCellsWrittenBack_data();
    void normalisedCellsWrittenBack();
    void taskControlItemsPerTaskClass_data();
    void taskControlItemsPerTaskClass();
    void rebuildsOfTheFamilies_data();
    void rebuildsOfTheFamilies();
    void truncatedTextsNeverReadPastTheText();
    void everyParserOverEveryTruncation();
};

namespace {

using K = O_OCommandTableModel;

// Task tables by class under numbering 67.
constexpr int Ordinary = 0;
// First of the scan tasks; the item test below also finds 62 in this class. Its task control list
// adds the three Run/ entries.
constexpr int ScanTask = 60;
// Task control offers the three basic items here: Pause, Stop and Run.
constexpr int SystemTime = 63;
// Wait and Stop is item 3 in this class but item 5 in an ordinary task, so an item number means
// nothing without its task.
constexpr int DaterTask = 64;
// Here a text starting with T is a shortcut variable: "T05  01:30:00.50" gives a "Timer Txx" row
// first, while "T07  00:00:00.00" in an ordinary task gives just the number and the annotation.
constexpr int ShortcutTask = 65;

// A text is paired with its task because the task decides which kind it is read as and which items
// its lists offer.
struct Example {
    int task;
    const char* text;
};

// Every worked example of the twelve kinds, as program files carry them.
const Example examples[] = {
    {Ordinary, "Delay  01:02:03.04"},
    {Ordinary, "Delay==M05"},
    {Ordinary, "Delay  23:59:59.99"},
    {Ordinary, "T07  00:00:00.00"},
    {Ordinary, "M03     Pause"},
    {Ordinary, "M05     Run"},
    {Ordinary, "M12     Set0"},
    {Ordinary, "Coder1          Set0"},
    {Ordinary, "Coder0          Set0"},
    {Ordinary, "Jump  Hn ====012"},
    {Ordinary, "Jump  Hn ====C05"},
    {Ordinary, "Loop  010Hn0005Ts"},
    {Ordinary, "Loop  010HnCval05"},
    {Ordinary, "Loop  003HnC12"},
    {Ordinary, "Task05     Run"},
    {Ordinary, "Task12     Rst"},
    {Ordinary, "Task05     Wait and Stop"},
    {DaterTask, "Task05     Wait and Stop"},
    {ScanTask, "Task05     Run/Stop"},
    {ScanTask, "Task61     Run/Paus"},
    {ScanTask, "Task03     Run/Hold"},
    {Ordinary, "HistoryX05    -Open"},
    {Ordinary, "HistoryY12    -Close"},
    {Ordinary, "HistoryY12    -Malfunction"},
    {Ordinary, "Read Add Hw05-->RegAdd00A0H  Length2  ValSaveAs:R10~R:11"},
    {ShortcutTask, "T05  01:30:00.50"},
    {ShortcutTask, "Aval03  12.50 V/mA"},
    {ShortcutTask, "Cval03  00001234Ts"},
    {ShortcutTask, "Current Time"},
    {ShortcutTask, "Sval05  010.50 KHz"},
    {ShortcutTask, "Lval05  0012.50 mm/[]"},
    {ShortcutTask, "M-Ai01  00.00 V/mA "},
    {ShortcutTask, "M-Ai00  00.00 V/mA "},
    {DaterTask, "DYear 2023-2025"},
    {DaterTask, "DMonth   03   -   B1"},
    {DaterTask, "DDay   01   -   15"},
    {DaterTask, "DWeek    -1-3-5-"},
    {DaterTask, "DWeek    0-----6"},
    {DaterTask, "DTime08:00:00 17:30:00"},
    {Ordinary, "TX=01R00100V00050 485-1"},
    {Ordinary, "TX=01R00100VCval07 485-2"},
    {Ordinary, "TX=02R00010VY03 485-1"},
    {Ordinary, "TX=02R00010VX.All 485-1"},
    {Ordinary, "TX=01R00001VRunStop 485-1"},
    {Ordinary, "TX=01R00001VAval(All) 485-1"},
    {Ordinary, "TX=01R00100VC0-C99 485-2"},
    {Ordinary, "TX=01R00100VC05 485-1"},
    {Ordinary, "TX=01R00100VR05 485-1"},
    {Ordinary, "TX=01R00100VAi1 485-1"},
    {Ordinary, "TX=01R00100VNTC0 485-1"},
    {Ordinary, "TX=01R00100VR0-R49 485-1"},
    {Ordinary, "TW=01    CH005 ON 485-1"},
    {Ordinary, "TW=12    CH300 OFF 485-2"},
};

} // namespace

// Each row starts from a fresh line and names the exact text expected, spaces included. The rows
// called clamped type a value beyond the limit and expect the limit, not an error or an unchanged
// cell.
void tst_O_OAttributeCommands::composeFromRows_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("kind");
    // "1=5" types 5 into row 1 and "0#1" picks entry 1 of the list in row 0. Edits run in order,
    // since a pick may replace the rows that later edits address.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("expected");

    // Delay, timers and coder.
    QTest::newRow("delay normal") << Ordinary << int(K::Delay) << QStringList{"1=1", "2=2", "3=3", "4=4"}
                                  << "Delay  01:02:03.04";
    // 75 minutes becomes 59 with no carry into the hours; the untouched rows compose as zeros.
    QTest::newRow("delay minute clamped") << Ordinary << int(K::Delay) << QStringList{"2=75"} << "Delay  00:59:00.00";
    // The pick in row 0 swaps the time rows for a single timer number, so row 1 now means the
    // timer and no longer the hour.
    QTest::newRow("delay M timer") << Ordinary << int(K::Delay) << QStringList{"0#1", "1=5"} << "Delay==M05";
    QTest::newRow("delay fresh") << Ordinary << int(K::Delay) << QStringList{} << "Delay  00:00:00.00";
    QTest::newRow("timer T") << Ordinary << int(K::Timer_T) << QStringList{"0=5"} << "T05  00:00:00.00";
    // The highest timer number is 24, so 30 becomes T24.
    QTest::newRow("timer T clamped") << Ordinary << int(K::Timer_T) << QStringList{"0=30"} << "T24  00:00:00.00";
    QTest::newRow("timer M run") << Ordinary << int(K::Timer_M) << QStringList{"0=5", "1#1"} << "M05     Run";
    // No pick in row 1 leaves entry 0, Set0; entries 1 and 2 are Run and Pause.
    QTest::newRow("timer M set0") << Ordinary << int(K::Timer_M) << QStringList{"0=12"} << "M12     Set0";
    QTest::newRow("timer M pause") << Ordinary << int(K::Timer_M) << QStringList{"0=3", "1#2"} << "M03     Pause";
    // The coder number is a choice, not a typed value, hence "0#1" rather than "0=1".
    QTest::newRow("coder 1") << Ordinary << int(K::Coder) << QStringList{"0#1"} << "Coder1          Set0";
    QTest::newRow("coder fresh") << Ordinary << int(K::Coder) << QStringList{} << "Coder0          Set0";

    // Jump and loop.
    QTest::newRow("jump line") << Ordinary << int(K::Jump) << QStringList{"1=12"} << "Jump  Hn ====012";
    // The same row 1 is a three-digit line number or a two-digit counter number, depending on the
    // pick in row 0.
    QTest::newRow("jump counter") << Ordinary << int(K::Jump) << QStringList{"0#1", "1=5"} << "Jump  Hn ====C05";
    // Line numbers stop at 179, for Jump here and for Loop in the written-back cells.
    QTest::newRow("jump line clamped") << Ordinary << int(K::Jump) << QStringList{"1=200"} << "Jump  Hn ====179";
    // Row 0 is the target line, row 1 selects what holds the count and row 2 is the count or its
    // number: a fixed count takes four digits and a Ts ending.
    QTest::newRow("loop times") << Ordinary << int(K::Loop) << QStringList{"0=10", "2=5"} << "Loop  010Hn0005Ts";
    QTest::newRow("loop cval") << Ordinary << int(K::Loop) << QStringList{"0=10", "1#1", "2=5"} << "Loop  010HnCval05";
    QTest::newRow("loop counter") << Ordinary << int(K::Loop) << QStringList{"0=3", "1#2", "2=12"} << "Loop  003HnC12";
    // The limit of row 2 follows the pick in row 1: a fixed count stops at 9999, a Cval number at
    // 49.
    QTest::newRow("loop times clamped") << Ordinary << int(K::Loop) << QStringList{"2=12000"} << "Loop  000Hn9999Ts";
    QTest::newRow("loop cval clamped") << Ordinary << int(K::Loop) << QStringList{"1#1", "2=60"} << "Loop  000HnCval49";

    // Task control and history.
    QTest::newRow("task run") << Ordinary << int(K::TaskControl) << QStringList{"0=5", "1#2"} << "Task05     Run";
    // The list says "Reset" while the text says "Rst", so the two spellings have to be mapped in
    // both directions.
    QTest::newRow("task reset") << Ordinary << int(K::TaskControl) << QStringList{"0=12", "1#4"} << "Task12     Rst";
    // Entry 6 exists in scan tasks alone. The text cuts "Run/Pause" to "Run/Paus".
    QTest::newRow("task scan run/pause") << ScanTask << int(K::TaskControl) << QStringList{"0=61", "1#6"}
                                         << "Task61     Run/Paus";
    // Together with the next row this shows the same pick "1#3" giving two texts, chosen by the
    // task's class.
    QTest::newRow("task dater item 3") << DaterTask << int(K::TaskControl) << QStringList{"0=2", "1#3"}
                                       << "Task02     Wait and Stop";
    QTest::newRow("task ordinary item 3") << Ordinary << int(K::TaskControl) << QStringList{"0=2", "1#3"}
                                          << "Task02     Hold";
    // Task numbers stop at 64. Row 1 is untouched and so gives its first entry, Pause.
    QTest::newRow("task number clamped") << Ordinary << int(K::TaskControl) << QStringList{"0=70"}
                                         << "Task64     Pause";
    QTest::newRow("history input") << Ordinary << int(K::History) << QStringList{"1=5"} << "HistoryX05    -Open";
    // Row 0 switches from X to Y and entry 2 of the last list is Malfunction; entry 0, Open, is
    // what an untouched list gives.
    QTest::newRow("history output") << Ordinary << int(K::History) << QStringList{"0#1", "1=12", "2#2"}
                                    << "HistoryY12    -Malfunction";
    // Point numbers stop at 31, so 40 becomes X31.
    QTest::newRow("history clamped") << Ordinary << int(K::History) << QStringList{"1=40"} << "HistoryX31    -Open";

    // External hardware and shortcut variables.
    QTest::newRow("hardware read") << Ordinary << int(K::ReadExternalHardware)
                                   << QStringList{"0=5", "1=A0", "2#1", "3=10", "4=11"}
                                   << "Read Add Hw05-->RegAdd00A0H  Length2  ValSaveAs:R10~R:11";
    // An untouched length list gives Length1, so its entry 0 stands for 1 and entry 1 for 2.
    QTest::newRow("hardware fresh") << Ordinary << int(K::ReadExternalHardware) << QStringList{}
                                    << "Read Add Hw00-->RegAdd0000H  Length1  ValSaveAs:R00~R:00";
    // An untouched row 0 means the timer; rows 1 to 5 are then number, hour, minute, second and
    // hundredths.
    QTest::newRow("shortcut timer") << ShortcutTask << int(K::ShortcutVariable)
                                    << QStringList{"1=5", "2=1", "3=30", "4=0", "5=50"} << "T05  01:30:00.50";
    // Each cell is limited on its own: 30 becomes 24, 75 becomes 59 and 60 becomes 59, with
    // nothing carried over.
    QTest::newRow("shortcut timer clamped") << ShortcutTask << int(K::ShortcutVariable)
                                            << QStringList{"1=30", "3=75", "4=60"} << "T24  00:59:59.00";
    // The value is padded to two digits on both sides of the point, 12.5 becoming 12.50.
    QTest::newRow("shortcut aval") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#1", "1=3", "2=12.5"}
                                   << "Aval03  12.50 V/mA";
    // The count is padded to eight digits, 1234 becoming 00001234.
    QTest::newRow("shortcut cval") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#2", "1=3", "2=1234"}
                                   << "Cval03  00001234Ts";
    QTest::newRow("shortcut cval number clamped") << ShortcutTask << int(K::ShortcutVariable)
                                                  << QStringList{"0#2", "1=60"} << "Cval49  00000000Ts";
    // This choice leaves no row but the annotation, and its text is fixed.
    QTest::newRow("shortcut current time") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#3"}
                                           << "Current Time";
    // Entry 4 of row 0 brings in a type row, which moves number and value down to rows 2 and 3.
    QTest::newRow("shortcut sval") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#4", "2=5", "3=10.5"}
                                   << "Sval05  010.50 KHz";
    // The speed number stops at 24 and the speed at 150.00, so 30 and 200 both end at their
    // limits.
    QTest::newRow("shortcut sval clamped") << ShortcutTask << int(K::ShortcutVariable)
                                           << QStringList{"0#4", "2=30", "3=200"} << "Sval24  150.00 KHz";
    // "1#1" has to follow "0#4", as row 1 is the speed or length choice only once the pulse rows
    // exist. A length has four digits before the point where a speed has three.
    QTest::newRow("shortcut lval") << ShortcutTask << int(K::ShortcutVariable)
                                   << QStringList{"0#4", "1#1", "2=5", "3=12.5"} << "Lval05  0012.50 mm/[]";
    // The trailing space belongs to the text; a trimmed result would not match.
    QTest::newRow("shortcut memory target") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#5", "1#1"}
                                            << "M-Ai01  00.00 V/mA ";

    // Date.
    QTest::newRow("date year") << DaterTask << int(K::Date) << QStringList{"1=23", "2=25"} << "DYear 2023-2025";
    QTest::newRow("date fresh") << DaterTask << int(K::Date) << QStringList{} << "DYear 2000-2000";
    // Cells hold two digits and the text adds the century: 2023 is reduced to 23 and composed as
    // 2023 again.
    QTest::newRow("date year typed in full") << DaterTask << int(K::Date) << QStringList{"1=2023", "2=2025"}
                                             << "DYear 2023-2025";
    // A year past 2099 is limited, not cut to its last two digits: 2150 gives 99 and not 50.
    QTest::newRow("date year beyond the century") << DaterTask << int(K::Date) << QStringList{"2=2150"}
                                                  << "DYear 2000-2099";
    // A date cell may name a register instead of a number; the text carries its letter in upper
    // case.
    QTest::newRow("date month register") << DaterTask << int(K::Date) << QStringList{"0#1", "1=3", "2=b1"}
                                         << "DMonth   03   -   B1";
    // 13 becomes 12, while the untouched end month stays 00 and is not raised to 1.
    QTest::newRow("date month clamped") << DaterTask << int(K::Date) << QStringList{"0#1", "1=13"}
                                        << "DMonth   12   -   00";
    QTest::newRow("date day") << DaterTask << int(K::Date) << QStringList{"0#2", "1=1", "2=15"} << "DDay   01   -   15";
    // 40 becomes 31 and the untouched first day stays 00.
    QTest::newRow("date day clamped") << DaterTask << int(K::Date) << QStringList{"0#2", "2=40"}
                                      << "DDay   00   -   31";
    // Rows 1 to 7 are Sunday to Saturday and the digits count from 0, so rows 2, 4 and 6 give 1, 3
    // and 5 for Monday, Wednesday and Friday.
    QTest::newRow("date week") << DaterTask << int(K::Date) << QStringList{"0#3", "2#1", "4#1", "6#1"}
                               << "DWeek    -1-3-5-";
    // An unpicked day keeps its place as a dash, so the seven positions stay fixed.
    QTest::newRow("date week none") << DaterTask << int(K::Date) << QStringList{"0#3"} << "DWeek    -------";
    QTest::newRow("date time") << DaterTask << int(K::Date) << QStringList{"0#4", "1=08:00:00", "2=17:30:00"}
                               << "DTime08:00:00 17:30:00";
    // Hour 25 becomes 23 and minute 61 becomes 59, but A1 in the seconds place is a register and
    // passes unchanged.
    QTest::newRow("date time clamped, register kept") << DaterTask << int(K::Date) << QStringList{"0#4", "1=25:61:A1"}
                                                      << "DTime23:59:A1 00:00:00";
    QTest::newRow("date time fresh") << DaterTask << int(K::Date) << QStringList{"0#4"} << "DTime00:00:00 00:00:00";
    // Missing parts are filled from the right with zeros: "7" is read as an hour and "12:3" as
    // hour and minute.
    QTest::newRow("date time without colons") << DaterTask << int(K::Date) << QStringList{"0#4", "1=7", "2=12:3"}
                                              << "DTime07:00:00 12:03:00";

    // TX and TW.
    QTest::newRow("tx register value") << Ordinary << int(K::TX) << QStringList{"0=1", "1=100", "3=50"}
                                       << "TX=01R00100V00050 485-1";
    // Rows are station, register, value source, number and port. Entry 1 of row 4 selects 485-2.
    QTest::newRow("tx cval 485-2") << Ordinary << int(K::TX) << QStringList{"0=1", "1=100", "2#1", "3=7", "4#1"}
                                   << "TX=01R00100VCval07 485-2";
    QTest::newRow("tx output") << Ordinary << int(K::TX) << QStringList{"0=2", "1=10", "2#5", "3=3"}
                               << "TX=02R00010VY03 485-1";
    // With the number row untouched, an input source means all inputs, written ".All".
    QTest::newRow("tx input all") << Ordinary << int(K::TX) << QStringList{"0=2", "1=10", "2#4"}
                                  << "TX=02R00010VX.All 485-1";
    // 31 is not taken as an input number but as all inputs. The next three rows fix the edges of
    // that rule: 0 and 00 name input 0, and text that is no number means all again.
    QTest::newRow("tx input 31") << Ordinary << int(K::TX) << QStringList{"2#4", "3=31"} << "TX=00R00000VX.All 485-1";
    QTest::newRow("tx input 0") << Ordinary << int(K::TX) << QStringList{"2#4", "3=0"} << "TX=00R00000VX00 485-1";
    QTest::newRow("tx input 00") << Ordinary << int(K::TX) << QStringList{"2#4", "3=00"} << "TX=00R00000VX00 485-1";
    QTest::newRow("tx input text") << Ordinary << int(K::TX) << QStringList{"2#4", "3=abc"}
                                   << "TX=00R00000VX.All 485-1";
    // The RunStop and Aval(All) sources are complete in themselves, so no number follows them.
    QTest::newRow("tx run/stop") << Ordinary << int(K::TX) << QStringList{"0=1", "1=1", "2#9"}
                                 << "TX=01R00001VRunStop 485-1";
    QTest::newRow("tx aval all") << Ordinary << int(K::TX) << QStringList{"0=1", "1=1", "2#10"}
                                 << "TX=01R00001VAval(All) 485-1";
    // Analog inputs stop at 1, so 5 becomes Ai1 with a single digit.
    QTest::newRow("tx analog input") << Ordinary << int(K::TX) << QStringList{"2#6", "3=5"} << "TX=00R00000VAi1 485-1";
    QTest::newRow("tx fresh") << Ordinary << int(K::TX) << QStringList{} << "TX=00R00000V00000 485-1";
    // The register number stops at 65535, the largest 16-bit value.
    QTest::newRow("tx register clamped") << Ordinary << int(K::TX) << QStringList{"1=70000"}
                                         << "TX=00R65535V00000 485-1";
    QTest::newRow("tw on") << Ordinary << int(K::TW) << QStringList{"0=1", "1=5"} << "TW=01    CH005 ON 485-1";
    QTest::newRow("tw off 485-2") << Ordinary << int(K::TW) << QStringList{"0=12", "1=300", "2#1", "3#1"}
                                  << "TW=12    CH300 OFF 485-2";
    QTest::newRow("tw fresh") << Ordinary << int(K::TW) << QStringList{} << "TW=00    CH000 ON 485-1";
    // Channels stop at 999, which keeps the field at three digits.
    QTest::newRow("tw channel clamped") << Ordinary << int(K::TW) << QStringList{"1=1500"} << "TW=00    CH999 ON 485-1";
}

void tst_O_OAttributeCommands::composeFromRows()
{
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QString, expected);

    AttributePanelRig rig;
    rig.take(task, AttributePanelRig::nameOf(kind));
    QCOMPARE(rig.panel.attributeType, kind);
    // A bare command name holds nothing to parse, so the flag stays false; the round trip test
    // expects true for a complete text.
    QVERIFY(!rig.panel.isAttributeInit);
    rig.apply(edits);
    // The annotation is always the last row. Its index is taken after the edits because a rebuild
    // changes the row count.
    rig.panel.setItemText(rig.panel.rowCount() - 1, 1, QStringLiteral("my note"));
    QCOMPARE(rig.compose(task), expected);
    // The note goes to a column of its own and never into the detail text.
    QCOMPARE(rig.text(task, 0, Annotation), QStringLiteral("my note"));
}

void tst_O_OAttributeCommands::parseAndComposeAgain_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");

    // Rows read from the text (the annotation row last); empty: only the
    // text composed again is checked.
    const QHash<QString, QStringList> rowsOf = {
            {"Delay  01:02:03.04", {"Normal Delay", "01", "02", "03", "04", "note"}},
            {"Delay==M05", {"Use M TimerCounter", "05", "note"}},
            {"T07  00:00:00.00", {"07", "note"}},
            {"M03     Pause", {"03", "Pause", "note"}},
            {"Coder1          Set0", {"1", "note"}},
            {"Coder0          Set0", {"0", "note"}},
            {"Jump  Hn ====012", {"NO", "012", "note"}},
            {"Jump  Hn ====C05", {"C Counter", "05", "note"}},
            {"Loop  010Hn0005Ts", {"010", "NO", "0005", "note"}},
            {"Loop  010HnCval05", {"010", "Cval", "05", "note"}},
            {"Loop  003HnC12", {"003", "C Counter", "12", "note"}},
            {"Task12     Rst", {"12", "Reset", "note"}},
            {"Task05     Run/Stop", {"05", "Run/Stop", "note"}},
            {"HistoryY12    -Close", {"Switch OutputY", "12", "Close", "note"}},
            {"Read Add Hw05-->RegAdd00A0H  Length2  ValSaveAs:R10~R:11", {"05", "00A0", "2", "10", "11", "note"}},
            {"T05  01:30:00.50", {"Timer Txx", "05", "01", "30", "00", "50", "note"}},
            {"Aval03  12.50 V/mA", {"Analog Value", "03", "12.50", "note"}},
            {"Cval03  00001234Ts", {"Counter Value", "03", "00001234", "note"}},
            {"Current Time", {"Current Time", "note"}},
            {"Sval05  010.50 KHz", {"Pulse Output", "Speed Value", "05", "010.50", "note"}},
            {"Lval05  0012.50 mm/[]", {"Pulse Output", "Length Value", "05", "0012.50", "note"}},
            {"M-Ai01  00.00 V/mA ", {"Analog Value M-Ai", "M-Ai1", "note"}},
            {"DYear 2023-2025", {"DYear", "23", "25", "note"}},
            {"DMonth   03   -   B1", {"DMonth", "03", "B1", "note"}},
            {"DWeek    0-----6", {"DWeek", "0", "-", "-", "-", "-", "-", "6", "note"}},
            {"DTime08:00:00 17:30:00", {"DTime", "08:00:00", "17:30:00", "note"}},
            {"TX=01R00100VC0-C99 485-2", {"01", "00100", "C0-C99", "", "485-2", "note"}},
            {"TX=01R00100VC05 485-1", {"01", "00100", "C Counter", "05", "485-1", "note"}},
            {"TX=01R00100VR05 485-1", {"01", "00100", "External RegisterR", "05", "485-1", "note"}},
            {"TX=02R00010VX.All 485-1", {"02", "00010", "Switch InputX", ".All", "485-1", "note"}},
            {"TW=12    CH300 OFF 485-2", {"12", "300", "OFF", "485-2", "note"}},
    };
    // A text without an entry in the table above gets an empty list, which the test takes as a
    // sign to compare the composed text alone.
    for (const Example& e : examples) {
        const QString text = QString::fromUtf8(e.text);
        // The task is part of the name because "Task05     Wait and Stop" stands in the examples
        // twice, once for each of two classes.
        QTest::newRow(qPrintable(QStringLiteral("%1 in task %2").arg(text).arg(e.task)))
                << e.task << text << rowsOf.value(text);
    }
    // The Wait and Stop trap: item 5 in an ordinary task, item 3 in the dater task.
    QTest::newRow("wait and stop, ordinary") << Ordinary << "Task05     Wait and Stop"
                                             << QStringList{"05", "Wait and Stop", "note"};
}

void tst_O_OAttributeCommands::parseAndComposeAgain()
{
    QFETCH(int, task);
    QFETCH(QString, text);
    QFETCH(QStringList, values);

    AttributePanelRig rig;
    rig.take(task, text, QStringLiteral("note"));
    // Set once the text was parsed into rows, in contrast to a line that is just a command name.
    QVERIFY(rig.panel.isAttributeInit);
    // Joined into one string, a mismatch prints all cells at once instead of the first that
    // differs.
    if (!values.isEmpty())
        QCOMPARE(rig.values().join(QLatin1Char('|')), values.join(QLatin1Char('|')));
    // Nothing was edited, so the composer has to give back the same text character by character.
    QCOMPARE(rig.compose(task), text);
    QCOMPARE(rig.text(task, 0, Annotation), QStringLiteral("note"));
}

// Composing also changes the cells the user typed into. These rows hold the cells after composing,
// with the empty annotation last.
void tst_O_OAttributeCommands::normalisedCellsWrittenBack_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("values");

    // -3 and "x" both end as 00, 75 as the limit 59, and 7 is padded to 07.
    QTest::newRow("delay") << Ordinary << int(K::Delay) << QStringList{"1=-3", "2=75", "3=x", "4=7"}
                           << QStringList{"Normal Delay", "00", "59", "00", "07", ""};
    QTest::newRow("loop") << Ordinary << int(K::Loop) << QStringList{"0=500", "2=12000"}
                          << QStringList{"179", "NO", "9999", ""};
    // A register name stays in its cell exactly as typed, spaces included, while the number beside
    // it is padded to 05.
    QTest::newRow("date register kept as typed") << DaterTask << int(K::Date) << QStringList{"0#1", "1= b7 ", "2=5"}
                                                 << QStringList{"DMonth", " b7 ", "05", ""};
    // 2025 is shown as 25, and 2150 as the limit 99.
    QTest::newRow("date year in full") << DaterTask << int(K::Date) << QStringList{"1=2025", "2=2150"}
                                       << QStringList{"DYear", "25", "99", ""};
    // Unlike the number cells, a time cell keeps its raw entry; the limits show in the composed
    // text, which reads 23:59:A1.
    QTest::newRow("date time cell kept") << DaterTask << int(K::Date) << QStringList{"0#4", "1=25:61:A1"}
                                         << QStringList{"DTime", "25:61:A1", "00:00:00", ""};
    // Limits of 99, 65535 and 1 apply to station, register and analog input; the picked lists stay
    // as they were.
    QTest::newRow("tx") << Ordinary << int(K::TX) << QStringList{"0=150", "1=70000", "2#6", "3=5"}
                        << QStringList{"99", "65535", "Analog InputAi", "1", "485-1", ""};
    // 123.456 ends at the limit 99.99, and number 60 at 49.
    QTest::newRow("shortcut aval") << ShortcutTask << int(K::ShortcutVariable)
                                   << QStringList{"0#1", "1=60", "2=123.456"}
                                   << QStringList{"Analog Value", "49", "99.99", ""};
}

void tst_O_OAttributeCommands::normalisedCellsWrittenBack()
{
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, values);

    AttributePanelRig rig;
    rig.take(task, AttributePanelRig::nameOf(kind));
    rig.apply(edits);
    // Called for its effect on the cells; the text it returns is not looked at here.
    rig.compose(task);
    QCOMPARE(rig.values(), values);
}

void tst_O_OAttributeCommands::taskControlItemsPerTaskClass_data()
{
    QTest::addColumn<int>("taskType");
    QTest::addColumn<int>("task");
    QTest::addColumn<QStringList>("items");

    // The lists grow from this shared start, so Pause, Stop and Run are items 0 to 2 in every
    // class and the test can expect item 2 for "Run" everywhere.
    const QStringList other = {"Pause", "Stop", "Run"};
    const QStringList dater = other + QStringList{"Wait and Stop"};
    // Hold and Reset come before Wait and Stop, which moves it from item 3 to item 5. The scan
    // list appends to this one and so keeps these positions.
    const QStringList ordinary = other + QStringList{"Hold", "Reset", "Wait and Stop"};
    const QStringList scan = ordinary + QStringList{"Run/Pause", "Run/Stop", "Run/Hold"};
    QTest::newRow("67 ordinary 0") << 67 << 0 << ordinary;
    // 59 is the last ordinary task under numbering 67, right below the first scan task 60.
    QTest::newRow("67 ordinary 59") << 67 << 59 << ordinary;
    QTest::newRow("67 scan 60") << 67 << 60 << scan;
    QTest::newRow("67 scan 62") << 67 << 62 << scan;
    QTest::newRow("67 system time") << 67 << SystemTime << other;
    QTest::newRow("67 dater") << 67 << DaterTask << dater;
    // Under numbering 23 the classes sit lower: 17 is still ordinary, 18 scan, 19 system time and
    // 20 dater.
    QTest::newRow("23 ordinary 17") << 23 << 17 << ordinary;
    QTest::newRow("23 scan 18") << 23 << 18 << scan;
    QTest::newRow("23 system time 19") << 23 << 19 << other;
    QTest::newRow("23 dater 20") << 23 << 20 << dater;
    // A number outside this numbering's classes falls back to the three basic items.
    QTest::newRow("23 task 30 is no task of its own") << 23 << 30 << other;
}

void tst_O_OAttributeCommands::taskControlItemsPerTaskClass()
{
    QFETCH(int, taskType);
    QFETCH(int, task);
    QFETCH(QStringList, items);

    // The numbering is fixed when the rig is made, so each data row needs its own rig.
    AttributePanelRig rig(taskType);
    rig.take(task, QStringLiteral("Task05     Run"));
    QCOMPARE(rig.panel.attributeType, int(K::TaskControl));
    // Row 1, column 1 holds the action list; row 0 is the task number.
    QCOMPARE(rig.panel.data(1, 1, O_OTableBaseModel::ComboBox).toStringList(), items);
    QCOMPARE(rig.panel.getItemComboBoxCurrentIndex(1), 2);
}

void tst_O_OAttributeCommands::rebuildsOfTheFamilies_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("delay M timer") << Ordinary << int(K::Delay) << QStringList{"0#1"}
                                   << QStringList{"Delay Mode:", "M TimerCounter:", "User Annotation:"};
    // Going there and back has to restore the full set of time rows, with nothing left over from
    // the M timer form.
    QTest::newRow("delay back to normal")
            << Ordinary << int(K::Delay) << QStringList{"0#1", "0#0"}
            << QStringList{"Delay Mode:", "Hour:", "Minute:", "Second:", "Ten milliseconds:", "User Annotation:"};
    // The row count stays at three here; what changes is the meaning and name of row 1.
    QTest::newRow("jump counter") << Ordinary << int(K::Jump) << QStringList{"0#1"}
                                  << QStringList{"UseVariable", "C Counter:", "User Annotation:"};
    QTest::newRow("loop cval") << Ordinary << int(K::Loop) << QStringList{"1#1"}
                               << QStringList{"Line Number:", "UseVariable", "Cval:", "User Annotation:"};
    QTest::newRow("loop counter") << Ordinary << int(K::Loop) << QStringList{"1#2"}
                                  << QStringList{"Line Number:", "UseVariable", "C:", "User Annotation:"};
    // Two rebuilds in a row: the first pick creates the type row, which the second then switches
    // from speed to length.
    QTest::newRow("shortcut pulse length")
            << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#4", "1#1"}
            << QStringList{"Shortcut Variable:", "type", "Lval Number:", "Lval Location Value mm/[]:",
                           "User Annotation:"};
    QTest::newRow("shortcut current time") << ShortcutTask << int(K::ShortcutVariable) << QStringList{"0#3"}
                                           << QStringList{"Shortcut Variable:", "User Annotation:"};
    // Seven day rows between the mode and the annotation, the largest set among these cases.
    QTest::newRow("date week")
            << DaterTask << int(K::Date) << QStringList{"0#3"}
            << QStringList{"Date Mode:", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                           "Saturday", "User Annotation:"};
    // Not every list rebuilds: a pick in the length row has to leave all the rows in place.
    QTest::newRow("hardware length choice builds nothing")
            << Ordinary << int(K::ReadExternalHardware) << QStringList{"0=7", "2#2"}
            << QStringList{"Hardware address:", "Register address H:", "Length:", "Value Save As R:", "~R:",
                           "User Annotation:"};
}

void tst_O_OAttributeCommands::rebuildsOfTheFamilies()
{
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, names);

    AttributePanelRig rig;
    rig.take(task, AttributePanelRig::nameOf(kind));
    // Set before the edits, unlike in composeFromRows, so that each rebuild has to carry it along
    // to the new last row.
    rig.panel.setItemText(rig.panel.rowCount() - 1, 1, QStringLiteral("kept"));
    rig.apply(edits);
    QCOMPARE(rig.names(), names);
    // The annotation travels with the line through every rebuild.
    QCOMPARE(rig.values().constLast(), QStringLiteral("kept"));
}

// Every example cut at every length and fed to the panel in every class of
// task: no parser may read past the text, and the rows stay those of a kind.
void tst_O_OAttributeCommands::truncatedTextsNeverReadPastTheText()
{
    AttributePanelRig rig;
    // Cuts are tried in each class because the same start of a text can belong to another kind
    // there.
    const int tasks[] = {Ordinary, ScanTask, SystemTime, DaterTask, ShortcutTask};
    int taken = 0;
    for (const Example& e : examples) {
        const QString text = QString::fromUtf8(e.text);
        // The full text is included as the last length; a length of 0 is left to the next test.
        for (int length = 1; length <= text.size(); ++length) {
            for (int task : tasks) {
                const QString cut = text.left(length);
                rig.take(task, cut, QStringLiteral("n"));
                // Either the cut gives no rows at all, or at least one row of a kind plus the
                // annotation.
                QVERIFY2(rig.panel.rowCount() == 0 || rig.panel.rowCount() >= 2, qPrintable(cut));
                // A cut that is just a command name is a new line: no annotation shown.
                if (rig.panel.rowCount() > 0 && K::stringToAttributeTypeEnum(cut) == K::Undefined)
                    QCOMPARE(rig.values().constLast(), QStringLiteral("n"));
                // The composer reads the rows the parser left, whatever they hold.
                const auto* entry = O_OAttributeTableModel::kindEntry(rig.panel.attributeType);
                // A cut that names no kind may have no entry, and an entry may have no composer,
                // so both are checked before the call.
                if (entry && entry->compose && rig.panel.rowCount() > 0)
                    entry->compose(&rig.panel);
                ++taken;
            }
        }
    }
    // Guards against loops that run empty: "Delay  01:02:03.04" alone gives 18 lengths in 5 tasks,
    // 90 takes.
    QVERIFY(taken > 1000);
}

// Each parser fed the truncations of every example, also those of other
// kinds, in every class of task: rows stay those its builder makes.
void tst_O_OAttributeCommands::everyParserOverEveryTruncation()
{
    AttributePanelRig rig;
    const int tasks[] = {Ordinary, ScanTask, DaterTask, ShortcutTask};
    int parsed = 0;
    // The kinds of this file; the nested kinds have a test of their own.
    const int kinds[] = {K::Delay,   K::Jump,        K::Loop,    K::Date,        K::Timer_T,
                         K::Timer_M, K::Coder,       K::TX,      K::TW,          K::TaskControl,
                         K::ReadExternalHardware,    K::ShortcutVariable,        K::History};
    for (int kind : kinds) {
        const auto* entry = O_OAttributeTableModel::kindEntry(kind);
        // Every kind listed above has to be registered with a parser, or the loops below would
        // call through a null pointer.
        QVERIFY(entry && entry->parse);
        for (int task : tasks) {
            // The line gives the panel its task table; its text does not matter here.
            rig.take(task, QStringLiteral("Current Time"));
            for (const Example& e : examples) {
                const QString text = QString::fromUtf8(e.text);
                // Starts at 0, as the parser is called directly here and has to cope with an empty
                // text too.
                for (int length = 0; length <= text.size(); ++length) {
                    // No line is taken for the cut, so the kind is set and its rows are built by
                    // hand. Both have to come before the parse, which fills existing rows, and
                    // doing so anew each time removes what the cut before left.
                    rig.panel.attributeType = kind;
                    rig.panel.createInitAttributeType(K::AttributeType(kind));
                    // Counted before parsing, to be compared with the count afterwards.
                    const int rows = rig.panel.rowCount();
                    // A new copy for each call, so whatever a parser does to its text cannot reach
                    // the next cut.
                    QString cut = text.left(length);
                    entry->parse(&rig.panel, cut);
                    QVERIFY2(rig.panel.rowCount() >= 2, qPrintable(cut));
                    // Shortcut variable, date and delay have modes with differing row counts, so a
                    // parse may rebuild them. Jump and Loop change modes as well, but their row
                    // count stays the same and is held to here.
                    QVERIFY2(kind == K::ShortcutVariable || kind == K::Date || kind == K::Delay
                                     || rig.panel.rowCount() == rows,
                             qPrintable(cut));
                    // The result is dropped; what counts is that the composer copes with rows left
                    // by a foreign or broken text.
                    entry->compose(&rig.panel);
                    ++parsed;
                }
            }
        }
    }
    // As in the test before, a floor that shows the nested loops really ran.
    QVERIFY(parsed > 10000);
}

// Gives this file its own main(), so the two test files cannot be linked into one program.
QTEST_MAIN(tst_O_OAttributeCommands)
#include "tst_O_OAttributeCommands.moc"
