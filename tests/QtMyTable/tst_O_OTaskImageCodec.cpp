/*
 * Checks the codec that turns a task's command rows into a hex image and an uploaded image back
 * into rows. An image is a 32-character header and 180 slots of 17 four-digit words, followed on
 * the decoding side by a check code. Helpers build expected slots, contexts and uploads, so the
 * tables can list only the leading words of a slot. The meaning of a slot's first word depends on
 * the class of the task, which follows from numbering and task number, so most tests pass a
 * context with both. The encoding tests also cover the messages for rows that cannot be sent.
 */
#include "O_O.h"
#include "O_OCommandTableModel.h"
#include "O_OTaskImageCodec.h"

#include <QTest>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

const QString End = QStringLiteral("END----------------");
// One free slot, 17 words or 68 characters. Its first word 0000 is no command code, so decoding
// ends there.
const QString Free = QStringLiteral("0000").repeated(17);

// Expected slot from its leading words, the rest 0000.
QString slot(const QString& words)
{
    // "0002 0001 0005" becomes those 12 digits followed by 14 words of 0000. Letter case is kept,
    // so comparisons with the encoder's output are case-sensitive, and a list of more than 17
    // words would not be cut.
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

// The defaults, numbering 67 and firmware 5.5, are enough for History commands; the faulty rows
// show that 5.4 or numbering 23 is not. Tests that need olderBase or runStopDefault set them on
// the returned context.
O_OTaskImageContext context(int task, int numbering = 67, QVersionNumber firmware = QVersionNumber(5, 5))
{
    O_OTaskImageContext c;
    c.task = task;
    c.numbering = numbering;
    c.firmware = firmware;
    return c;
}

QString withCheck(const QString& image)
{
    // The code is computed over header and slots together and appended last, so changing a
    // character of the image afterwards makes it stale.
    return image + O_O::plcCheckCode(image);
}

// An uploaded image of the given slotList (the rest free), check code appended.
QString upload(int task, const QStringList& slotList, int runStop = 0)
{
    // The header is a 4-character marker, 24 zeros, the run/stop byte and the task byte. right(2)
    // keeps the low byte of each number, so task 5 with runStop 1 ends in 0105.
    QString image = QStringLiteral("E1DA") + QString(24, QLatin1Char('0')) + O_O::LongtoHex(runStop).right(2)
                    + O_O::LongtoHex(task).right(2);
    for (const QString& s : slotList)
        image += s;
    for (int i = slotList.size(); i < 180; ++i)
        image += Free;
    return withCheck(image.toLower());
}

} // namespace

// Lets the context be a test data column in faultyRows_data. The macro has to stand at global
// scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(O_OTaskImageContext)

// The task image, both ways, against words computed by hand from the layout
// tables: a changed word here is a changed contract with the controllers.
class tst_O_OTaskImageCodec : public QObject
{
    Q_OBJECT

private slots:
    void slotWords_data();
    void slotWords();
    void header_data();
    void header();
    void endOnlyTable();
    void emptyLinesTakeNoSlot();
    void faultyRows_data();
    void faultyRows();
    void checkCode();
    void decodeEndsAtUnknownCode_data();
    void decodeEndsAtUnknownCode();
    void fullImageKeepsEndLast();
    void decodeRenders_data();
    void decodeRenders();
    void currentTimeRow();
    void taskClasses_data();
    void taskClasses();
    void letterCodes();
};

void tst_O_OTaskImageCodec::slotWords_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("numbering");
    QTest::addColumn<bool>("olderBase");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("decoded");   // "=" the same text, "-" not decoded

    // Times and counts are stored one decimal digit per word. The second word gives the form: 0000
    // is followed by the eight digits 0 1 0 2 0 3 4 5 of the time, while 0001 in the next row is
    // followed by the number of an M timer.
    QTest::newRow("delay time") << "Delay  01:02:03.45" << 5 << 67 << false
                                << "0002 0000 0000 0001 0000 0002 0000 0003 0004 0005" << "=";
    QTest::newRow("delay M") << "Delay==M05" << 5 << 67 << false << "0002 0001 0005" << "=";
    QTest::newRow("jump row") << "Jump  Hn ====123" << 5 << 67 << false << "0006 0001 0002 0003" << "=";
    QTest::newRow("jump counter") << "Jump  Hn ====C07" << 5 << 67 << false << "0006 0002 0007" << "=";
    // Without the older base a jump has form 0001 for a row and 0002 for a counter. With it, C07
    // goes out as form 0000 and the number in the third digit place.
    QTest::newRow("jump counter, older base") << "Jump  Hn ====C07" << 5 << 67 << true << "0006 0000 0000 0007" << "-";
    QTest::newRow("loop count") << "Loop  012Hn0010Ts" << 5 << 67 << false
                                << "0007 0000 0001 0002 0000 0000 0001 0000" << "=";
    // The count of a loop starts at the fifth word. 0010 is written there as four digits; a marker
    // word replaces them for a reference, 000A for Cval and 000B for C, followed by the number.
    // The older base keeps 000A but has no 000B: C05 lands in the digit places as 0 0 5 0.
    QTest::newRow("loop Cval") << "Loop  012HnCval05" << 5 << 67 << false << "0007 0000 0001 0002 000A 0005" << "=";
    QTest::newRow("loop counter") << "Loop  012HnC05" << 5 << 67 << false << "0007 0000 0001 0002 000B 0005" << "=";
    QTest::newRow("loop counter, older base") << "Loop  012HnC05" << 5 << 67 << true
                                              << "0007 0000 0001 0002 0000 0000 0005 0000" << "-";
    QTest::newRow("loop Cval, older base") << "Loop  012HnCval05" << 5 << 67 << true
                                           << "0007 0000 0001 0002 000A 0005" << "-";
    // In an ordinary task only the timer's number is sent, so the time 12:30 is lost and comes
    // back as zeros. The time itself travels in the shortcut task, as the timer definition row
    // below shows.
    QTest::newRow("timer T") << "T05  12:30:00.00" << 5 << 67 << false << "0001 0005" << "T05  00:00:00.00";
    QTest::newRow("timer M pause") << "M03     Pause" << 5 << 67 << false << "0009 0003 0002" << "=";
    QTest::newRow("timer M Paus") << "M03     Paus" << 5 << 67 << false << "0009 0003 0002" << "M03     Pause";
    QTest::newRow("timer M run") << "M99     Run" << 59 << 67 << false << "0009 0063 0001" << "=";
    // The code of the same command depends on the task class: an M timer is 0009 in an ordinary
    // task and 0005 in a scan task. Task 18 is a scan task under numbering 23, so it uses 0005
    // too. The action word is the same in both classes: Set0 is 0, Run is 1, Pause is 2.
    QTest::newRow("timer M set0, scan 60") << "M03     Set0" << 60 << 67 << false << "0005 0003 0000" << "=";
    QTest::newRow("timer M, scan 18") << "M03     Pause" << 18 << 23 << false << "0005 0003 0002" << "=";
    QTest::newRow("timer M, task 17 of 23") << "M03     Pause" << 17 << 23 << false << "0009 0003 0002" << "=";
    QTest::newRow("coder 1") << "Coder1          Set0" << 5 << 67 << false << "0011 0001" << "=";
    QTest::newRow("coder 0, scan 61") << "Coder0          Set0" << 61 << 67 << false << "000C 0000" << "=";
    // Only the last two digits of a year are sent, as a number and not digit by digit: 2024 gives
    // 24, which is 0018.
    QTest::newRow("DYear") << "DYear 2024-2025" << 64 << 67 << false << "0001 0018 0019" << "=";
    // A letter and a digit stand for 0 to 49, A0 to E9, added to a base just above the field's
    // normal values. The base for years is 100, so B3 is 100 + 13 = 113 = 0071. Months use 13, so
    // A0 is 000D and E9 is 13 + 49 = 62 = 003E.
    QTest::newRow("DYear letter") << "DYear 20B3-2025" << 64 << 67 << false << "0001 0071 0019" << "=";
    QTest::newRow("DYear lower letter") << "DYear 20b3-2025" << 64 << 67 << false << "0001 0071 0019"
                                        << "DYear 20B3-2025";
    QTest::newRow("DMonth letters") << "DMonth   A0   -   E9" << 20 << 23 << false << "0002 000D 003E" << "=";
    QTest::newRow("DDay") << "DDay   01   -   31" << 64 << 67 << false << "0003 0001 001F" << "=";
    // Seven words follow the code, one for each day from 0 to 6, and 0001 marks a chosen day.
    // 0-2-4-6 therefore gives 1 0 1 0 1 0 1.
    QTest::newRow("DWeek") << "DWeek    0-2-4-6" << 64 << 67 << false
                           << "0004 0001 0000 0001 0000 0001 0000 0001" << "=";
    QTest::newRow("DTime") << "DTime08:00:00 17:30:00" << 64 << 67 << false
                           << "0005 0008 0000 0000 0011 001E 0000" << "=";
    // Hours have the letter base 24 and minutes 60: E9 as an hour is 24 + 49 = 73 = 0049, and A0
    // as a minute is 003C.
    QTest::newRow("DTime letters") << "DTime08:A0:00 E9:30:00" << 64 << 67 << false
                                   << "0005 0008 003C 0000 0049 001E 0000" << "=";
    QTest::newRow("task control run") << "Task05     Run" << 5 << 67 << false << "000D 0005 0002" << "=";
    QTest::newRow("task control run, scan 60") << "Task05     Run" << 60 << 67 << false << "0009 0005 0002" << "=";
    QTest::newRow("wait and stop, ordinary") << "Task07     Wait and Stop" << 5 << 67 << false
                                             << "000D 0007 0005" << "=";
    // Action numbers of task control also depend on the class, not just the code. "Wait and Stop"
    // is 5 in an ordinary task, 8 in a scan task and 3 in a dater task, while 5 in a scan task
    // means Run/Paus. Changing one class's numbers must leave the others alone.
    QTest::newRow("wait and stop, scan") << "Task07     Wait and Stop" << 62 << 67 << false << "0009 0007 0008" << "=";
    QTest::newRow("wait and stop, dater") << "Task07     Wait and Stop" << 64 << 67 << false
                                          << "0007 0007 0003" << "=";
    QTest::newRow("run/stop, scan") << "Task07     Run/Stop" << 60 << 67 << false << "0009 0007 0006" << "=";
    QTest::newRow("run/paus, scan") << "Task07     Run/Paus" << 18 << 23 << false << "0009 0007 0005" << "=";
    QTest::newRow("run/hold, scan") << "Task64     Run/Hold" << 60 << 67 << false << "0009 0040 0007" << "=";
    QTest::newRow("hold, ordinary") << "Task07     Hold" << 5 << 67 << false << "000D 0007 0003" << "=";
    QTest::newRow("rst, ordinary") << "Task07     Rst" << 5 << 67 << false << "000D 0007 0004" << "=";
    QTest::newRow("pause, dater") << "Task00     Pause" << 20 << 23 << false << "0007 0000 0000" << "=";
    QTest::newRow("stop, dater") << "Task00     Stop" << 64 << 67 << false << "0007 0000 0001" << "=";
    // X and Y share one number range, with Y starting at 32: Y05 is 37 = 0025 and X31 is 001F. The
    // third word is the state, Open 0, Close 1, Malfunction 2.
    QTest::newRow("history Y") << "HistoryY05    -Close" << 3 << 67 << false << "0013 0025 0001" << "=";
    QTest::newRow("history X") << "HistoryX31    -Malfunction" << 3 << 67 << false << "0013 001F 0002" << "=";
    QTest::newRow("history open, scan") << "HistoryX00    -Open" << 61 << 67 << false << "000D 0000 0000" << "=";
    QTest::newRow("history, older base") << "HistoryY05    -Close" << 3 << 67 << true << "0013 0025 0001" << "-";
    // Hardware number, register address and both R numbers are split into single digits, the
    // address into hex digits; only the length is one word. Hw01 gives 0 1, 00A0 gives 0 0 A 0 and
    // length 2 gives 0002.
    QTest::newRow("read hardware") << "Read Add Hw01-->RegAdd00A0H  Length2  ValSaveAs:R05~R:06" << 5 << 67 << false
                                   << "000F 0000 0001 0000 0000 000A 0000 0002 0000 0005 0000 0006" << "=";
    // Hex letters go out in the case they were typed in, so the expected words are lower case
    // here, but decoding writes them as capitals.
    QTest::newRow("read hardware, lower hex") << "Read Add Hw99-->RegAdd0fa1H  Length3  ValSaveAs:R10~R:12" << 5
                                              << 67 << false
                                              << "000F 0009 0009 0000 000f 000a 0001 0003 0001 0000 0001 0002"
                                              << "Read Add Hw99-->RegAdd0FA1H  Length3  ValSaveAs:R10~R:12";
    // In the shortcut task the same T text is a definition and carries its time: number 3, then
    // the digits 0 0 0 1 3 0 5 0. The code 0001 means a date command in a dater task, so it can
    // only be read together with the class.
    QTest::newRow("timer definition") << "T03  00:01:30.50" << 65 << 67 << false
                                      << "0001 0003 0000 0000 0000 0001 0003 0000 0005 0000" << "=";
    QTest::newRow("Aval definition") << "Aval12  04.75 V/mA" << 65 << 67 << false << "0002 000C 0000 0004 0007 0005"
                                     << "=";
    QTest::newRow("Cval definition") << "Cval00  00000100Ts" << 21 << 23 << false
                                     << "0003 0000 0000 0000 0000 0000 0000 0001 0000 0000" << "=";
    QTest::newRow("Sval definition") << "Sval05  012.50 KHz" << 65 << 67 << false
                                     << "0005 0005 0000 0001 0002 0005 0000" << "=";
    QTest::newRow("Lval definition") << "Lval24  0100.00 mm/[]" << 65 << 67 << false
                                     << "0006 0018 0000 0001 0000 0000 0000 0000" << "=";
    QTest::newRow("M-Ai01") << "M-Ai01  00.00 V/mA " << 65 << 67 << false << "0007 0001" << "=";
    QTest::newRow("M-Ai00") << "M-Ai00  00.00 V/mA " << 65 << 67 << false << "0007 0000" << "=";
    // Decoding this row yields a date and time instead of a fixed text, so it is left to
    // currentTimeRow.
    QTest::newRow("current time") << "Current Time" << 65 << 67 << false << "0004" << "-";
}

void tst_O_OTaskImageCodec::slotWords()
{
    QFETCH(QString, detail);
    QFETCH(int, task);
    QFETCH(int, numbering);
    QFETCH(bool, olderBase);
    QFETCH(QString, words);
    QFETCH(QString, decoded);

    O_OTaskImageContext c = context(task, numbering);
    c.olderBase = olderBase;
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({detail, End}, c, false);
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(encoded.messages.join('\n')));
    // 32 header characters plus 180 slots of 68 make 12272; the encoder adds no check code, which
    // is why withCheck is applied before decoding.
    QCOMPARE(encoded.image.size(), 12272);
    QCOMPARE(encoded.image.mid(32, 68), slot(words));
    // Slot 1 begins at 32 + 68 = 100. The End row writes nothing but zeros, so the other 179 slots
    // must all be free.
    QCOMPARE(encoded.image.mid(100), Free.repeated(179));

    if (decoded == QLatin1String("-"))
        return;
    // The encoded image goes back through the decoder in lower case and with its own header
    // marker, which differs from the one upload uses.
    const O_OTaskImageCodec::Decoded back = O_OTaskImageCodec::decode(withCheck(encoded.image.toLower()), c);
    QVERIFY(back.checkCodeOk);
    QCOMPARE(back.rows, (QStringList{decoded == QLatin1String("=") ? detail : decoded, End}));
}

void tst_O_OTaskImageCodec::header_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("runStop");
    QTest::addColumn<QString>("header");

    QTest::newRow("task 5, run") << 5 << 1 << "EDDA0000000000000000000000000105";
    // Only the low byte of the run/stop value reaches the header: 0x0102 gives 02, next to task 59
    // as 3B.
    QTest::newRow("low byte of the default") << 59 << 0x0102 << "EDDA000000000000000000000000023B";
    QTest::newRow("task 65 without entry") << 65 << 0 << "EDDA0000000000000000000000000041";
}

void tst_O_OTaskImageCodec::header()
{
    QFETCH(int, task);
    QFETCH(int, runStop);
    QFETCH(QString, header);
    O_OTaskImageContext c = context(task);
    c.runStopDefault = runStop;
    const QString image = O_OTaskImageCodec::encode({End}, c, false).image;
    QCOMPARE(image, header + Free.repeated(180));
}

void tst_O_OTaskImageCodec::endOnlyTable()
{
    // The last argument of encode decides what a table holding only End means: with true nothing
    // is sent and no message is given, with false a full image of free slots is made. The header
    // test needs false for this reason.
    const O_OTaskImageCodec::Encoded skipped = O_OTaskImageCodec::encode({End}, context(5), true);
    QVERIFY(skipped.image.isEmpty());
    QVERIFY(skipped.messages.isEmpty());
    QCOMPARE(O_OTaskImageCodec::encode({End}, context(5), false).image.size(), 12272);
}

void tst_O_OTaskImageCodec::emptyLinesTakeNoSlot()
{
    // 179 commands, 3 empty lines and End: exactly 180 slotList, slot i at 32 + 68 i.
    QStringList details;
    // Empty rows go in after commands 3, 90 and 178, so from then on row index and slot index
    // differ. Slot 91 holds M91 although that command is in row 93.
    for (int i = 0; i < 179; ++i) {
        details << QStringLiteral("Delay==M%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        if (i == 3 || i == 90 || i == 178)
            details << QString();
    }
    details << End;
    const QString image = O_OTaskImageCodec::encode(details, context(5), true).image;
    QCOMPARE(image.size(), 12272);
    // The slots checked are the first one and the first after each of the first two empty rows,
    // then the last command, whose number is 178 % 100 = 78.
    for (int i : {0, 4, 91, 178})
        QCOMPARE(image.mid(32 + 68 * i, 68), slot(QStringLiteral("0002 0001 ") + O_O::LongtoHex(i % 100)));
    // The last slot belongs to End and stays free. mid without a length also proves that nothing
    // follows it.
    QCOMPARE(image.mid(32 + 68 * 179), Free);
}

void tst_O_OTaskImageCodec::faultyRows_data()
{
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<O_OTaskImageContext>("record");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("messages");

    const QString ok = QStringLiteral("Delay==M05");
    QTest::newRow("uninitialised") << QStringList{ok, "Delay", End} << context(5) << QList<int>{1}
                                   << QStringList{"Task05 Uninitialized command<Delay>"};
    // The last row is not taken for End unread: a bare command word there is reported like one in
    // another row.
    QTest::newRow("uninitialised last row") << QStringList{ok, "Jump"} << context(5) << QList<int>{1}
                                            << QStringList{"Task05 Uninitialized command<Jump>"};
    QTest::newRow("unrecognised") << QStringList{"nonsense", ok, End} << context(12) << QList<int>{0}
                                  << QStringList{"Task12 Unrecognized  command<nonsense>"};
    // End's text is valid only in the last row. Row 0 is faulty, while the same text in row 2 is
    // accepted.
    QTest::newRow("End text above the last row") << QStringList{End, ok, End} << context(5) << QList<int>{0}
                                                 << QStringList{"Task05 Incomplete command<" + End + ">"};
    QTest::newRow("timer M without action") << QStringList{"M03     ", End} << context(5) << QList<int>{0}
                                            << QStringList{"Task05 Incomplete command<M03     >"};
    QTest::newRow("coder 2") << QStringList{"Coder2          Set0", End} << context(5) << QList<int>{0}
                             << QStringList{"Task05 Incomplete command<Coder2          Set0>"};
    QTest::newRow("date without its word") << QStringList{"Dater", End} << context(64) << QList<int>{0}
                                           << QStringList{"Task64 Uninitialized command<Dater>"};
    QTest::newRow("task control in system-time task") << QStringList{"Task05     Run", End} << context(63)
                                                      << QList<int>{0}
                                                      << QStringList{"Task63 Incomplete command<Task05     Run>"};
    QTest::newRow("task control without action") << QStringList{"Task05     ", End} << context(5) << QList<int>{0}
                                                 << QStringList{"Task05 Incomplete command<Task05     >"};
    // Hold is valid in an ordinary task but has no action number in a dater task, so the row
    // counts as incomplete.
    QTest::newRow("hold in dater task") << QStringList{"Task05     Hold", End} << context(64) << QList<int>{0}
                                        << QStringList{"Task64 Incomplete command<Task05     Hold>"};
    QTest::newRow("read hardware, length 4")
            << QStringList{"Read Add Hw01-->RegAdd00A0H  Length4  ValSaveAs:R05~R:06", End} << context(5)
            << QList<int>{0}
            << QStringList{"Task05 Incomplete command<Read Add Hw01-->RegAdd00A0H  Length4  ValSaveAs:R05~R:06>"};
    // Faults do not stop the pass: both History rows are reported, in table order, and the valid
    // row between them is left out of the list.
    QTest::newRow("history under numbering 23") << QStringList{"HistoryY05    -Close", ok, "HistoryX01    -Open", End}
                                                << context(5, 23) << QList<int>{0, 2}
                                                << QStringList{"Task05 Task 21 cannot contain a [History] command <HistoryY05    -Close>",
                                                               "Task05 Task 21 cannot contain a [History] command <HistoryX01    -Open>"};
    QTest::newRow("history below 5.5") << QStringList{"HistoryY05    -Close", End}
                                       << context(5, 67, QVersionNumber(5, 4)) << QList<int>{0}
                                       << QStringList{"Task05 PLC Version Lower thanV5.5,cannot add <HistoryY05    -Close>"};
    // A command its task cannot hold would go out under a code the
    // controller reads as another command.
    const QString notAllowed = QStringLiteral(" Command not allowed in this task<");
    // The Output row of this table is accepted in the scan task. The Delay would be sent as 0002,
    // which a scan task reads as an output; decodeEndsAtUnknownCode_data shows that reading.
    QTest::newRow("delay in scan task") << QStringList{ok, "Output  Y05====ON", End} << context(62) << QList<int>{0}
                                        << QStringList{"Task62" + notAllowed + ok + ">"};
    QTest::newRow("jump in dater task") << QStringList{"DDay   01   -   31", "Jump  Hn ====123", End} << context(64)
                                        << QList<int>{1} << QStringList{"Task64" + notAllowed + "Jump  Hn ====123>"};
    QTest::newRow("scan and date in ordinary task")
            << QStringList{"Scan  X07==   Falling", ok, "DDay   01   -   31", End} << context(5) << QList<int>{0, 2}
            << QStringList{"Task05" + notAllowed + "Scan  X07==   Falling>", "Task05" + notAllowed + "DDay   01   -   31>"};
    // Task 18 is a scan task only under numbering 23; under 67 it is an ordinary one, so the
    // numbering has to be passed to show the fault.
    QTest::newRow("wait in scan task of numbering 23") << QStringList{"Wait  X31==   ON", End} << context(18, 23)
                                                       << QList<int>{0}
                                                       << QStringList{"Task18" + notAllowed + "Wait  X31==   ON>"};
    QTest::newRow("shortcut row without definition") << QStringList{"whatever", End} << context(65) << QList<int>{0}
                                                     << QStringList{"Task65 Incomplete command<whatever>"};
}

void tst_O_OTaskImageCodec::faultyRows()
{
    QFETCH(QStringList, details);
    QFETCH(O_OTaskImageContext, record);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, messages);
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(details, record, true);
    // A single faulty row suppresses the whole image, so a partly encoded table is never returned.
    // Messages are compared in full, including the double blank in "Unrecognized  command".
    QVERIFY(encoded.image.isEmpty());
    QCOMPARE(encoded.faultyRows, rows);
    QCOMPARE(encoded.messages, messages);
}

void tst_O_OTaskImageCodec::checkCode()
{
    const QString good = upload(5, {slot("0002 0001 0005")});
    O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(good, context(5));
    QVERIFY(decoded.checkCodeOk);
    QCOMPARE(decoded.messages, QStringList{"Successful get the Task:05"});
    QCOMPARE(decoded.rows, (QStringList{"Delay==M05", End}));

    // Either case names the same bytes.
    QCOMPARE(O_OTaskImageCodec::decode(good.toUpper(), context(5)).rows, decoded.rows);

    QString bad = good;
    // Offset 40 is the first digit of the third word in slot 0, which turns 0005 into 7005. The
    // header is untouched, so the message can still name task 5, but the appended check code no
    // longer fits and no rows are returned.
    bad[40] = QLatin1Char('7');
    decoded = O_OTaskImageCodec::decode(bad, context(5));
    QVERIFY(!decoded.checkCodeOk);
    QVERIFY(decoded.rows.isEmpty());
    QCOMPARE(decoded.messages, QStringList{"Task:05 Check CodeError"});
    // An empty upload fails the check like a damaged one and is reported as task 00.
    QCOMPARE(O_OTaskImageCodec::decode(QString(), context(5)).messages, QStringList{"Task:00 Check CodeError"});

    // A task that runs at power-up carries 01 in the byte before its number:
    // the messages still name the task, not 0x0105 bounded to 65.
    const QString running = upload(5, {slot("0002 0001 0005")}, 1);
    QCOMPARE(O_OTaskImageCodec::decode(running, context(5)).messages, QStringList{"Successful get the Task:05"});
    bad = running;
    bad[40] = QLatin1Char('7');
    QCOMPARE(O_OTaskImageCodec::decode(bad, context(5)).messages, QStringList{"Task:05 Check CodeError"});
}

void tst_O_OTaskImageCodec::decodeEndsAtUnknownCode_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("numbering");
    QTest::addColumn<QStringList>("slotList");
    QTest::addColumn<QStringList>("rows");

    const QString delay = slot("0002 0001 0005");
    QTest::newRow("free first slot") << 5 << 67 << QStringList{} << QStringList{End};
    // Decoding stops at the first code unknown to the task class and does not skip it: the valid
    // delay in slot 1 is dropped and only End remains.
    QTest::newRow("unknown first code") << 5 << 67 << QStringList{slot("0014"), delay} << QStringList{End};
    QTest::newRow("system-time task") << 63 << 67 << QStringList{delay} << QStringList{End};
    QTest::newRow("system-time task 19") << 19 << 23 << QStringList{delay} << QStringList{End};
    // The words of Delay==M05 are valid in a scan task too, but 0002 is an output there and the 5
    // becomes the number of Ao5. No error is raised, so decoding with the wrong task gives
    // plausible but wrong rows.
    QTest::newRow("delay code in scan task is output") << 60 << 67 << QStringList{delay}
                                                       << QStringList{"Output  Ao5 = 00.00", End};
    QTest::newRow("read hardware code in scan task") << 60 << 67 << QStringList{slot("000f")} << QStringList{End};
    QStringList seven;
    QStringList sevenRows;
    for (int i = 0; i < 7; ++i) {
        seven << delay;
        sevenRows << "Delay==M05";
    }
    // A free slot in the middle ends the table as well: the seven rows before it are kept and the
    // two delays after it are lost.
    QTest::newRow("slot 7 unknown") << 5 << 67 << (QStringList(seven) << slot("0000") << delay << delay)
                                    << (sevenRows << End);
    // 0001 is timer T in an ordinary task. Its number is 0018 = 24, and the third word, which
    // would be a year in a dater task, is ignored.
    QTest::newRow("date code in ordinary task is timer T") << 5 << 67 << QStringList{slot("0001 0018 0019")}
                                                           << QStringList{"T24  00:00:00.00", End};
    QTest::newRow("shortcut task, free slot") << 65 << 67 << QStringList{} << QStringList{End};
}

void tst_O_OTaskImageCodec::decodeEndsAtUnknownCode()
{
    QFETCH(int, task);
    QFETCH(int, numbering);
    QFETCH(QStringList, slotList);
    QFETCH(QStringList, rows);
    QCOMPARE(O_OTaskImageCodec::decode(upload(task, slotList), context(task, numbering)).rows, rows);
}

void tst_O_OTaskImageCodec::fullImageKeepsEndLast()
{
    QStringList slotList;
    // All 180 slots hold a command, which leaves no free slot for End.
    for (int i = 0; i < 180; ++i)
        slotList << slot(QStringLiteral("0002 0001 ") + O_O::LongtoHex(i % 100));
    const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(upload(5, slotList), context(5));
    QCOMPARE(decoded.rows.size(), 180);
    QCOMPARE(decoded.rows.at(178), QStringLiteral("Delay==M78"));
    QCOMPARE(decoded.rows.last(), End);
    // The table is limited to 180 rows and End must be the last of them, so the command in slot
    // 179, M79, gives way and is named in a message instead of vanishing silently.
    QCOMPARE(decoded.messages,
             (QStringList{"Successful get the Task:05", "Task05 The table cannot hold this command<Delay==M79>"}));
}

void tst_O_OTaskImageCodec::decodeRenders_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("text");

    // The same action number 3 reads as "Wait and Stop" in a dater task and as "Hold" in an
    // ordinary one, the counterpart of the class-dependent numbers in slotWords_data.
    QTest::newRow("dater action 3") << 64 << "0007 0007 0003" << "Task07     Wait and Stop";
    QTest::newRow("ordinary action 3") << 5 << "000d 0007 0003" << "Task07     Hold";
    QTest::newRow("ordinary action 8") << 5 << "000d 0007 0008" << "Task07     Run/Hold";
    QTest::newRow("scan action 8") << 60 << "0009 0007 0008" << "Task07     Wait and Stop";
    // An action without a name leaves the text after the task number blank. Sent again, such a row
    // is rejected as incomplete, as faultyRows_data shows.
    QTest::newRow("unknown action") << 5 << "000d 0007 0009" << "Task07     ";
    // 003F is 63, or 50 above the month base 13, one past E9. int2ABCDE returns an empty string
    // for 50, so the first month is blank.
    QTest::newRow("month 50 above base") << 64 << "0002 003f 0005" << "DMonth      -   05";
    // Only the value 1 marks a day: the second flag is 2 and day 1 is missing from the text.
    QTest::newRow("week, other value") << 64 << "0004 0001 0002 0000 0001 0000 0000 0000" << "DWeek    0-3---";
    // A form that is not known leaves the bare command word, which the encoder would report as
    // uninitialised.
    QTest::newRow("delay other form") << 5 << "0002 0005" << "Delay";
    QTest::newRow("timer M other action") << 5 << "0009 0001 0007" << "M01     ";
    QTest::newRow("coder other") << 5 << "0011 0005" << "Coder1          Set0";
    // Numbers past the range are held at the last one: 0040 is 64 and 63 is the highest, so it
    // shows as Y31. The state 9 likewise becomes Malfunction, the last of the three.
    QTest::newRow("history other state") << 5 << "0013 0040 0009" << "HistoryY31    -Malfunction";
    QTest::newRow("history bounded") << 5 << "0013 ffff 0000" << "HistoryY31    -Open";
    QTest::newRow("shortcut M-Ai") << 65 << "0007 0001" << "M-Ai01  00.00 V/mA ";
}

void tst_O_OTaskImageCodec::decodeRenders()
{
    QFETCH(int, task);
    QFETCH(QString, words);
    QFETCH(QString, text);
    QCOMPARE(O_OTaskImageCodec::decode(upload(task, {slot(words)}), context(task)).rows, (QStringList{text, End}));
}

void tst_O_OTaskImageCodec::currentTimeRow()
{
    const QStringList rows = O_OTaskImageCodec::decode(upload(65, {slot("0004")}), context(65)).rows;
    QCOMPARE(rows.size(), 2);
    // The rendered row changes with the clock, so only its shape is checked: date, time and one
    // more word without blanks.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\S+$").match(rows.at(0)).hasMatch(),
             qPrintable(rows.at(0)));
    // Sent again, the rendered time is the current-time row once more.
    QCOMPARE(O_OTaskImageCodec::encode(rows, context(65), true).image.mid(32, 68), slot("0004"));
}

void tst_O_OTaskImageCodec::taskClasses_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("taskClass");
    using C = O_OTaskImageCodec;
    // The rows sit on the class borders. Under 67 the scan tasks run from 60 to 62, whereas under
    // 23 there is only task 18; after them come one system-time, one dater, one shortcut and one
    // menu task, 63 to 66 or 19 to 22.
    const QList<QList<int>> table{{67, 0, C::Ordinary},      {67, 59, C::Ordinary},    {67, 60, C::ScanTask},
                                  {67, 62, C::ScanTask},     {67, 63, C::SystemTime},  {67, 64, C::DaterTask},
                                  {67, 65, C::ShortcutTask}, {67, 66, C::MenuTask},    {23, 17, C::Ordinary},
                                  {23, 18, C::ScanTask},     {23, 19, C::SystemTime},  {23, 20, C::DaterTask},
                                  {23, 21, C::ShortcutTask}, {23, 22, C::MenuTask}};
    for (const QList<int>& r : table)
        QTest::addRow("%d/%d", r[0], r[1]) << r[0] << r[1] << r[2];
}

void tst_O_OTaskImageCodec::taskClasses()
{
    QFETCH(int, numbering);
    QFETCH(int, task);
    QFETCH(int, taskClass);
    QCOMPARE(int(O_OTaskImageCodec::taskClass(numbering, task)), taskClass);
}

void tst_O_OTaskImageCodec::letterCodes()
{
    // A letter from A to E in either case and exactly one digit are required; a blank between them
    // is tolerated.
    QVERIFY(O_OTaskImageCodec::isABCDE("B 3"));
    QVERIFY(O_OTaskImageCodec::isABCDE("e9"));
    QVERIFY(!O_OTaskImageCodec::isABCDE("F3"));
    QVERIFY(!O_OTaskImageCodec::isABCDE("B"));
    QVERIFY(!O_OTaskImageCodec::isABCDE("B33"));
    // The second argument is the base the letter code is added to: B3 is 13, so with base 100 it
    // is 113 = 0071.
    QCOMPARE(O_OTaskImageCodec::ABCDE2stm32("B3", 100), QStringLiteral("0071"));
    QCOMPARE(O_OTaskImageCodec::ABCDE2stm32("e9", 13), QStringLiteral("003E"));
    QCOMPARE(O_OTaskImageCodec::int2ABCDE(0), QStringLiteral("A0"));
    QCOMPARE(O_OTaskImageCodec::int2ABCDE(49), QStringLiteral("E9"));
    // Only 0 to 49 have a letter code. Values outside give an empty string, which is how a decoded
    // field turns blank.
    QCOMPARE(O_OTaskImageCodec::int2ABCDE(50), QString());
    QCOMPARE(O_OTaskImageCodec::int2ABCDE(-1), QString());
}

// The codec tests need no window, so they run on a QCoreApplication.
QTEST_GUILESS_MAIN(tst_O_OTaskImageCodec)
#include "tst_O_OTaskImageCodec.moc"
