/*
 * Tests the translation between a task's text rows and the hex image of its slots, in both
 * directions. The helpers build the pieces: slot() pads hand-written words to a full slot,
 * upload() wraps slots in a header and check code, and a Record supplies the task number, firmware
 * and units that decide how the same words are read. slotWords encodes a row, compares the words,
 * decodes them and encodes the result again. faultyRows covers rows the encoder refuses,
 * decodeRenders feeds words straight to the decoder, and counterVersion checks which firmware
 * accepts which counter text. Each test reads its cases from the _data method of the same name.
 */
#include "O_O.h"
#include "O_OTaskImageCodec.h"
#include "O_OTaskTableModel.h"

#include <QTest>
#include <QVersionNumber>

namespace {

// The row that closes a task. It encodes to a free slot, and the decoder puts it back after the
// last used one, so the expected row lists compare this exact text, dashes included.
const QString End = QStringLiteral("END----------------");
// One unused slot: 17 words of four hex digits, 68 characters in all. The tests cut images into
// pieces of this length.
const QString Free = QStringLiteral("0000").repeated(17);

// Turns the space-separated words of a test row into one slot of 68 characters. Rows may leave off
// trailing zero words, so "0001 0000 001F" becomes those three words followed by fourteen of
// "0000".
QString slot(const QString& words)
{
    // Skipping empty parts means a doubled space in a test row does not add an empty word and
    // shift the words after it.
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Fills up but does not cut: a row with more than 17 words gives a longer string, which then
    // fails the comparison with the 68 characters taken from the image.
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

// Appends the check code that decode() verifies. The code is computed over the text as passed in,
// so any change of letter case has to happen before this call.
QString withCheck(const QString& image)
{
    return image + O_O::plcCheckCode(image);
}

// Builds a complete image the way the decoder receives it, without going through the encoder, so
// decodeRenders can use words that encode() might not produce. Each entry of slotList must already
// be 68 characters long, as slot() returns it.
QString upload(int task, const QStringList& slotList)
{
    // The header is 32 characters: 4 + 24 + 2, then the last two hex digits of the task, for
    // example "3c" for task 60. Slot 0 therefore starts at offset 32, the offset slotWords also
    // uses.
    QString image = QStringLiteral("e1da") + QString(24, QLatin1Char('0')) + QStringLiteral("00")
                    + O_O::LongtoHex(task).right(2).toLower();
    for (const QString& s : slotList)
        image += s.toLower();
    // An image holds 180 slots whatever the task uses. With one slot given, 179 free ones follow,
    // making 32 + 180 * 68 = 12272 characters before the check code.
    for (int i = slotList.size(); i < 180; ++i)
        image += Free;
    return withCheck(image);
}

// What the panel composes for 32 channels: the given entries, the rest "-".
QString pattern(const QString& prefix, const QMap<int, QString>& entries)
{
    QStringList list;
    // Channels without an entry become "-", and a key outside 0 to 31 is never looked up. There
    // are thus 32 entries even for firmware with 16 channels, where the encoder drops the upper
    // half.
    for (int j = 0; j < 32; ++j)
        list << entries.value(j, QStringLiteral("-"));
    return prefix + list.join(QLatin1Char('/'));
}

// A record: "task/numbering firmware [type] [older] [units XYZW]".
struct Record
{
    // The defaults describe an ordinary task on firmware 5.5 with the four axes in millimetres. A
    // test row names just what it changes, so altering a default changes the meaning of most rows.
    int task = 5;
    int numbering = 67;
    QString firmware = QStringLiteral("5.5");
    QString type;
    bool older = false;
    // One digit per pulse axis in the order X, Y, Z, W: 0 is millimetres, 1 is turns (CircleQ) and
    // 2 is pulses (Ps). "0020" thus puts axis Z in pulses.
    QString units = QStringLiteral("0000");

    // Translates the readable fields into the context that both encode() and decode() take. An
    // empty firmware string becomes a null version number, a case the tests use on purpose.
    O_OTaskImageContext context() const
    {
        O_OTaskImageContext c;
        c.task = task;
        c.numbering = numbering;
        c.firmware = QVersionNumber::fromString(firmware);
        c.typeText = type;
        c.olderBase = older;
        // Reads exactly four characters, so units must be at least that long. digitValue() gives
        // -1 for a character that is not a digit, which is none of the units used here.
        for (int axis = 0; axis < 4; ++axis)
            c.pulseUnits[axis] = units.at(axis).digitValue();
        return c;
    }
};

// Base of the other Record helpers. They all start from the defaults and change one more field, so
// a test row shows what matters to it.
Record at(int task, const QString& firmware = QStringLiteral("5.5"))
{
    Record r;
    r.task = task;
    r.firmware = firmware;
    return r;
}

// For numberings other than the default 67. The same task number plays another part under another
// numbering: task 18 of 23 gets the scan word 0001 for a condition, where task 5 of 67 gets 0012.
Record numbered(int task, int numbering, const QString& firmware = QStringLiteral("5.5"))
{
    Record r = at(task, firmware);
    r.numbering = numbering;
    return r;
}

// Selects the older base, whose slots differ for some rows and whose counter messages carry other
// numbers. The rows using it in slotWords are marked "-" and end after encoding.
Record older(int task, const QString& firmware = QStringLiteral("5.5"))
{
    Record r = at(task, firmware);
    r.older = true;
    return r;
}

// The type text can outweigh the firmware: "PLC-32x32" on 4.4 still gets the 32-channel pattern
// layout that 4.4 alone would not.
Record typed(int task, const QString& firmware, const QString& type)
{
    Record r = at(task, firmware);
    r.type = type;
    return r;
}

// Takes the unit digits in the order X, Y, Z, W and keeps firmware 5.5. The unit is not stored in
// the slot, so this setting decides how a distance is written and read back.
Record units(int task, const QString& axes)
{
    Record r = at(task);
    r.units = axes;
    return r;
}

} // namespace

// Lets a Record travel through QTest::addColumn and QFETCH, which store values in a QVariant. The
// macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace, and ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(Record)

// The condition, output, counter, transfer and pulse slots, both ways,
// against words worked out by hand from the layouts: a changed word here is
// a changed contract with the controllers.
class tst_O_OTaskImageSlots : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests and calls the one with the _data suffix first to
    // fill the table. The pairs are matched by name, so renaming one half silently separates a
    // test from its rows.
    void slotWords_data();
    void slotWords();
    void faultyRows_data();
    void faultyRows();
    void decodeRenders_data();
    void decodeRenders();
    void counterVersion_data();
    void counterVersion();
};

// Each row gives the text, the task it belongs to, the expected words and what decoding should
// give. Word 0 names the command and depends on the kind of task: a condition is 0012 for "If",
// 0005 for "Wait" and 0001 in a scan task.
void tst_O_OTaskImageSlots::slotWords_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<Record>("record");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("decoded");   // "=" the same text, "-" not decoded

    // Conditions: switch input, output, task state, register bit, end mark.
    QTest::newRow("if X seconds") << "IfX05 ON 0510" << at(5) << "0012 0000 0005 0000 0005 000A" << "=";
    // A time such as 0510 is stored as two numbers, 05 and 10, giving 0005 000A. For Cval the
    // first of them is 0064, which is 100 and so cannot be a two-digit number, and the index
    // follows.
    QTest::newRow("if X Cval") << "IfX05 ON Cval07" << at(5) << "0012 0000 0005 0000 0064 0007" << "=";
    QTest::newRow("wait X differs in word 0") << "WaitX05 ON 0510" << at(5) << "0005 0000 0005 0000 0005 000A"
                                              << "=";
    QTest::newRow("scan X falling") << "Scan  X07==   Falling" << at(60) << "0001 0000 0007 0003 0000 0000" << "=";
    // The state word is 0000 for ON, 0001 for OFF, 0002 for rising and 0003 for falling. ON at the
    // end of a row can therefore be left to the padding of slot(), as it is here after 001F,
    // channel 31.
    QTest::newRow("scan X ON, 18 of 23") << "Scan  X31==   ON" << numbered(18, 23) << "0001 0000 001F" << "=";
    QTest::newRow("if Y rising") << "If  Y05=====Rising" << at(5) << "0012 0003 0005 0002" << "=";
    QTest::newRow("scan Y OFF") << "Scan  Y05=====OFF" << at(61) << "0001 0003 0005 0001" << "=";
    QTest::newRow("scan task run") << "Scan  Task05  Run" << at(60) << "0001 0007 0005 0002" << "=";
    // Both spellings of the state encode to 0000, but the decoder writes "Pause". The second
    // encoding in slotWords then proves that the new spelling gives the same slot.
    QTest::newRow("scan task Paus") << "Scan  Task59  Paus" << at(62) << "0001 0007 003B 0000"
                                    << "Scan  Task59  Pause";
    QTest::newRow("scan task hold") << "Scan  Task00  Hold" << at(60) << "0001 0007 0000 0003" << "=";
    QTest::newRow("if register bit") << "IfR05:03=== ON" << at(5) << "0012 0008 0005 0003 0000" << "=";
    // Scan tasks use kind 7 for the task state, so the kinds that start at 7 in ordinary tasks sit
    // one higher there: temperature 7 becomes 8, register bit 8 becomes 9, angle 9 becomes 000A,
    // length 000B becomes 000C and unit distance 000C becomes 000D.
    QTest::newRow("scan register bit is 9") << "ScanR05:03=== OFF" << at(60) << "0001 0009 0005 0003 0001" << "=";
    QTest::newRow("if end mark") << "If------------END" << at(5) << "0012 000D" << "=";
    QTest::newRow("wait end mark") << "Wait------------END" << at(5) << "0005 000D" << "=";

    // Value conditions.
    QTest::newRow("analog saved value") << "IfAi1>M-Ai0" << at(5) << "0012 0001 0001 0000 0004" << "=";
    // Comparison signs are numbered > 0, < 1, = 2, >= 3 and <= 4. Then comes the source, where 1
    // is a constant followed by its digits one per word: 12.50 gives 0001 0002 0005 0000.
    QTest::newRow("analog constant") << "IfAi0<12.50" << at(5) << "0012 0001 0000 0001 0001 0002 0005 0000" << "=";
    QTest::newRow("analog Aval") << "IfAi0=Aval07" << at(5) << "0012 0001 0000 0002 0003 0007" << "=";
    QTest::newRow("analog counter") << "IfAi0>=C05" << at(5) << "0012 0001 0000 0003 0006 0005" << "=";
    QTest::newRow("analog M-Ai1 <=") << "WaitAi0<=M-Ai1" << at(5) << "0005 0001 0000 0004 0005" << "=";
    // The older base writes the Aval index twice, in words 5 and 8. For a counter it leaves the
    // source word at 0000 and writes the number in word 8, so these slots need their own expected
    // words.
    QTest::newRow("analog Aval, older base") << "IfAi0=Aval07" << older(5)
                                             << "0012 0001 0000 0002 0003 0007 0000 0000 0007" << "-";
    QTest::newRow("analog counter, older base") << "IfAi0>=C05" << older(5)
                                                << "0012 0001 0000 0003 0000 0000 0000 0005" << "-";
    // Each limit of a range takes four words: either the four digits of a constant, or 0003, the
    // index and two zeros. Aval07~12.50 is therefore 0003 0007 0000 0000 followed by 0001 0002
    // 0005 0000.
    QTest::newRow("range Aval to constant") << "IfAi0=Aval07~12.50" << at(5)
                                            << "0012 0002 0000 0003 0007 0000 0000 0001 0002 0005 0000" << "=";
    QTest::newRow("range constants") << "IfAi1=01.00~20.00" << at(5)
                                     << "0012 0002 0001 0000 0001 0000 0000 0002 0000 0000 0000" << "=";
    QTest::newRow("range constant to Aval") << "IfAi1=01.00~Aval49" << at(5)
                                            << "0012 0002 0001 0000 0001 0000 0000 0003 0031" << "=";
    QTest::newRow("range Avals") << "ScanAi0=Aval01~Aval02" << at(60) << "0001 0002 0000 0003 0001 0000 0000 0003 0002"
                                 << "=";
    // Where a digit from 0 to 9 would start a constant, 000A announces a Cval and 000B a counter.
    // One word is enough to tell the three apart, because a single decimal digit never reaches
    // 000A.
    QTest::newRow("register Cval, 4.5") << "If:R05=Cval05" << at(5, "4.5") << "0012 0004 0000 0005 0002 000A 0005"
                                        << "=";
    QTest::newRow("register constant, 4.4")
            << "If:R05>0000001234" << at(5, "4.4")
            << "0012 0004 0000 0005 0000 0000 0000 0000 0000 0000 0000 0001 0002 0003 0004" << "=";
    QTest::newRow("counter constant") << "If C05>00000010" << at(5)
                                      << "0012 0005 0005 0000 0000 0000 0000 0000 0000 0000 0001 0000" << "=";
    // "Ls" is stored as counter 99, hex 0063, so the slot cannot tell the two spellings apart and
    // the decoder writes C99.
    QTest::newRow("counter Ls") << "If CLs=CLs" << at(5) << "0012 0005 0063 0002 000B 0063" << "If C99=C99";
    QTest::newRow("counter 99") << "If C99=C99" << at(5) << "0012 0005 0063 0002 000B 0063" << "=";
    QTest::newRow("counter Cval") << "Wait C12<=Cval05" << at(5) << "0005 0005 000C 0004 000A 0005" << "=";
    // The four two-digit parts are stored as one word each, not digit by digit as for the counter
    // constant above. The text ends in a space, and that space has to come back for the row to
    // match.
    QTest::newRow("timer M") << "If M05>01 02 03 04 " << at(5) << "0012 0006 0005 0000 0001 0002 0003 0004" << "=";
    // The sign has a word of its own ahead of the digits, 0001 for minus, so -05.5 becomes 0001
    // 0000 0005 0005. It stays in place as 0000 before an Aval.
    QTest::newRow("temperature negative") << "IfNTC1<-05.5" << at(5) << "0012 0007 0001 0001 0001 0000 0005 0005"
                                          << "=";
    QTest::newRow("temperature Aval, 4.5") << "IfNTC0>=Aval07" << at(5, "4.5")
                                           << "0012 0007 0000 0003 0000 000A 0007" << "=";
    QTest::newRow("scan temperature is 8") << "ScanNTC0>12.3" << at(60) << "0001 0008 0000 0000 0000 0001 0002 0003"
                                           << "=";
    QTest::newRow("angle >=") << "IfDeg0  >=  090\u00b0" << at(5) << "0012 0009 0000 0003 0000 0009 0000" << "=";
    QTest::newRow("angle range") << "IfDeg1  =  010\u00b0-350\u00b0" << at(5)
                                 << "0012 0009 0001 0002 0000 0001 0000 0003 0005 0000" << "=";
    // Equal limits must stay a range. Shortening 180-180 to a single angle would change both the
    // words and the text that comes back.
    QTest::newRow("angle same twice") << "ScanDeg0  =  180\u00b0-180\u00b0" << at(60)
                                      << "0001 000A 0000 0002 0001 0008 0000 0001 0008 0000" << "=";
    QTest::newRow("speed <") << "IfRev Speed1  <  01500r" << at(5) << "0012 000A 0001 0001 0000 0001 0005 0000 0000"
                             << "=";
    // "RevolveSpeed" is accepted as another spelling of "Rev Speed" and gives the same words, so
    // the decoder returns the latter.
    QTest::newRow("revolve speed") << "IfRevolveSpeed0  >  00100r" << at(5)
                                   << "0012 000A 0000 0000 0000 0000 0001 0000 0000" << "IfRev Speed0  >  00100r";
    QTest::newRow("speed range") << "WaitRev Speed0  =  00100r-02000r" << at(5)
                                 << "0005 000A 0000 0002 0000 0000 0001 0000 0000 0000 0002 0000 0000 0000" << "=";
    QTest::newRow("length constant")
            << "IfLength0  >  -0000012345.67mm" << at(5)
            << "0012 000B 0000 0000 0001 0000 0000 0000 0000 0000 0001 0002 0003 0004 0005 0006 0007" << "=";
    // "Cval05" also begins with a C, so the source must be recognised by the longer name first:
    // 000A is expected here, not the counter mark 000B.
    QTest::newRow("length Cval is no counter") << "IfLength1  <=  Cval05" << at(5)
                                               << "0012 000B 0001 0004 0000 000A 0005" << "=";
    QTest::newRow("scan length is 12") << "ScanLength0  =  -Cval49" << at(60) << "0001 000C 0000 0002 0001 000A 0031"
                                       << "=";
    // Twelve digits follow, ten before the point and two after it, so 0000000100.50 ends in 0001
    // 0000 0000 0005 0000. Word 3 is 0000 for this "=", unlike the 0002 other conditions use.
    QTest::newRow("unit distance")
            << "IfUnit Dis0  =  0000000100.50mm" << at(5)
            << "0012 000C 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001 0000 0000 0005 0000" << "=";
    QTest::newRow("scan unit distance is 13")
            << "ScanUnit Dis1  =  9999999999.99mm" << at(60)
            << "0001 000D 0001 0000 0009 0009 0009 0009 0009 0009 0009 0009 0009 0009 0009 0009" << "=";

    // Outputs.
    QTest::newRow("relay on") << "Output  Y05====ON" << at(5) << "0003 0000 0005 0000" << "=";
    // Outputs are command 0003 in ordinary tasks and 0002 in scan tasks, while the rest of the
    // slot stays the same. The last word is 0000 for ON, 0001 for OFF and 0002 for Overturn.
    QTest::newRow("relay on, scan") << "Output  Y05====ON" << at(60) << "0002 0000 0005 0000" << "=";
    QTest::newRow("relay overturn") << "Output  Y31====Overturn" << at(5) << "0003 0000 001F 0002" << "=";
    QTest::newRow("relay, system-time task") << "Output  Y01====OFF" << at(63) << "0003 0000 0001 0001" << "-";
    QTest::newRow("constant, empty firmware") << "Output  Ao1 = 12.34" << at(5, "")
                                              << "0003 0001 0001 0000 0001 0002 0003 0004" << "=";
    QTest::newRow("constant, 4.4") << "Output  Ao1 = 12.34" << at(5, "4.4") << "0003 0001 0001 0000 0001 0002 0003 0004"
                                   << "=";
    QTest::newRow("constant, 5.5") << "Output  Ao1 = 12.34" << at(5) << "0003 0001 0001 0000 0001 0002 0003 0004" << "=";
    // Word 3 selects the form: 0 sets a value, 1 follows an input and 2 adds an increment. In a
    // set value, 0003 where the first digit would stand means that an Aval index follows.
    QTest::newRow("from Aval") << "Output  Ao0 = Aval05" << at(5) << "0003 0001 0000 0000 0003 0005" << "=";
    QTest::newRow("follows input, 5.4") << "Output  Ao0==Ai1*1.23" << at(5, "5.4")
                                        << "0003 0001 0000 0001 0001 0001 0002 0003" << "=";
    // The encoder takes the single "=" even for 5.4, but the decoder picks the spelling by
    // firmware and writes "==" below 5.5. Both texts give the same slot.
    QTest::newRow("new follows text, 5.4") << "Output  Ao0=Ai0*1.23" << at(5, "5.4")
                                           << "0003 0001 0000 0001 0000 0001 0002 0003" << "Output  Ao0==Ai0*1.23";
    QTest::newRow("follows input, 5.5") << "Output  Ao0=Ai0*1.23" << at(5) << "0003 0001 0000 0001 0000 0001 0002 0003"
                                        << "=";
    // The source word numbers the plain inputs Ai0 and Ai1 as 0 and 1, their inverse ratios as 2
    // and 3, and limited amplitude as 4. The inverse of Ai1 is therefore 0003, followed by the
    // ratio digits 1, 2, 3.
    QTest::newRow("inverse ratio, 5.5") << "Output  Ao0=\u2195Ai1*1.23" << at(5)
                                        << "0003 0001 0000 0001 0003 0001 0002 0003" << "=";
    QTest::newRow("inverse ratio Ai0, 5.7") << "Output  Ao1=\u2195Ai0*9.99" << at(5, "5.7")
                                            << "0003 0001 0001 0001 0002 0009 0009 0009" << "=";
    QTest::newRow("limited amplitude") << "Output  Ao1=Ai0LimitAmplitude" << at(5) << "0003 0001 0001 0001 0004" << "=";
    QTest::newRow("increment, 5.4") << "Output  Ao0 + 12.34" << at(5, "5.4")
                                    << "0003 0001 0000 0002 0000 0001 0002 0003 0004" << "=";
    // The sign comes first, 0000 for plus and 0001 for minus. Then follow four digits, or 0003
    // with a Cval index, or 0004 with a counter number.
    QTest::newRow("increment, 5.5") << "Output  Ao0= - 29.99" << at(5) << "0003 0001 0000 0002 0001 0002 0009 0009 0009"
                                    << "=";
    QTest::newRow("increment counter") << "Output  Ao0= - C07" << at(5) << "0003 0001 0000 0002 0001 0004 0007" << "=";
    QTest::newRow("increment Cval") << "Output  Ao1= + Cval05" << at(5) << "0003 0001 0001 0002 0000 0003 0005" << "=";
    QTest::newRow("increment counter, older base") << "Output  Ao0= - C07" << older(5)
                                                   << "0003 0001 0000 0002 0001 0000 0007 0000 0000" << "-";
    QTest::newRow("memory target") << "Output \u8bb0\u5fc6\u76ee\u6807 M-Ai1" << at(5) << "0003 0002 0001" << "=";

    // Input and output patterns.
    const QString and32 = pattern("A ", {{0, "0"}, {1, "x"}, {31, "31"}});
    QTest::newRow("and, 32 channels") << and32 << at(5)
                                      << "000B 0102 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001"
                                      << "=";
    // With 16 channels each one fills a word of its own, while with 32 two of them share a word,
    // the lower channel in the high byte. "0" on and "x" off are 0001 0002 here but the single
    // word 0102 above, and entry 31 is dropped.
    QTest::newRow("and, 16 channels below 4.5") << and32 << at(5, "4.4") << "000B 0001 0002"
                                                << pattern("A ", {{0, "0"}, {1, "x"}});
    // An empty firmware counts as below 4.5 for this choice, so it gets the 16-channel layout.
    QTest::newRow("and, 16 channels, empty firmware") << and32 << at(5, "") << "000B 0001 0002"
                                                      << pattern("A ", {{0, "0"}, {1, "x"}});
    QTest::newRow("and, 32x32 type below 4.5") << and32 << typed(5, "4.4", "PLC-32x32")
                                               << "000B 0102 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001"
                                               << "=";
    // The "^" state exists for outputs alone, where it is stored as 3. In an input pattern it
    // counts as on, so channel 2 becomes 01 in the high byte of word 2 and is read back as "2".
    QTest::newRow("and with ^ is on") << pattern("A ", {{2, "^"}}) << at(5) << "000B 0000 0100"
                                      << pattern("A ", {{2, "2"}});
    QTest::newRow("or, scan") << pattern("H ", {{15, "x"}, {16, "16"}}) << at(60)
                              << "0008 0000 0000 0000 0000 0000 0000 0000 0002 0100" << "=";
    QTest::newRow("combined Y, dater") << pattern("Y ", {{0, "0"}, {1, "x"}, {2, "^"}}) << at(64)
                                       << "0006 0102 0300" << "=";
    // Channel 0 is in word 1 and channel 15 in word 16, so the sixteen channels use up the slot.
    // Word 0 also differs from the row above: 0004 for task 17 of 23, 0006 for task 64 of 67.
    QTest::newRow("combined Y, 16 channels") << pattern("Y ", {{0, "^"}, {15, "15"}}) << numbered(17, 23, "4.4")
                                             << "0004 0003 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001"
                                             << "=";
    // The compact spelling gives one character per channel without slashes, and "1" means on. The
    // decoder always answers in the spelling with slashes that pattern() builds.
    QTest::newRow("compact or, 16 channels") << "H x-1-------------" << at(5, "4.4") << "000C 0002 0000 0001"
                                             << pattern("H ", {{0, "x"}, {2, "2"}});
    // A compact row may be shorter than the channel count, and the rest stays unused. A row with
    // slashes may not: faultyRows expects 31 entries to be refused.
    QTest::newRow("compact and, 32 channels") << "A 1x" << at(5) << "000B 0102" << pattern("A ", {{0, "0"}, {1, "x"}});

    // Counters.
    QTest::newRow("old form, 4.8") << "C05 + 00000010" << at(5, "4.8")
                                   << "0008 0005 0000 0000 0000 0000 0000 0000 0000 0001 0000" << "=";
    // In the old form word 2 is the operator, with + as 0, - as 1 and = as 2, followed by eight
    // digits or a marked source. Firmware 5.0 still takes this form; 5.1 does not.
    QTest::newRow("old form, 5.0") << "C05 - 00000010" << at(5, "5.0")
                                   << "0008 0005 0001 0000 0000 0000 0000 0000 0000 0001 0000" << "=";
    QTest::newRow("old form, empty firmware") << "C05 = Cval07" << at(5, "") << "0008 0005 0002 000A 0007" << "=";
    QTest::newRow("old form Ls") << "CLs = C07" << at(5, "4.4") << "0008 0063 0002 000B 0007" << "C99 = C07";
    QTest::newRow("old form counter Ls, scan") << "C01 + CLs" << at(60, "4.8") << "0004 0001 0000 000B 0063"
                                               << "C01 + C99";
    // In the new form word 2 names the kind of source: counter 0, register 1, code 2, pulse 3,
    // speed 5, analog 6 and NTC 7. Its number and the operator follow, then six digits, so
    // +0001.50 is 0000 and then 0 0 0 1 5 0.
    QTest::newRow("new counter source") << "C05=C07+0001.50" << at(5, "5.1")
                                        << "0008 0005 0000 0007 0000 0000 0000 0000 0001 0005 0000" << "=";
    QTest::newRow("new code source") << "C05=Code1*Cval03" << at(5, "5.1") << "0008 0005 0002 0001 0002 000A 0003"
                                     << "=";
    // Operators of the new form are + 0, - 1, * 2 and / 3. Code 2 thus means multiply here but set
    // in the old form, so the two layouts cannot share one table.
    QTest::newRow("new speed source, 5.3") << "C05=Rev Speed1/0002.00" << at(5, "5.3")
                                           << "0008 0005 0005 0001 0003 0000 0000 0000 0002 0000 0000" << "=";
    QTest::newRow("new revolve source") << "C05=RevolveSpeed0-C12" << at(5, "5.7") << "0008 0005 0005 0000 0001 000B 000C"
                                        << "C05=Rev Speed0-C12";
    QTest::newRow("new register source") << "C05=R12+0001.50" << at(5, "5.1")
                                         << "0008 0005 0001 000C 0000 0000 0000 0000 0001 0005 0000" << "=";
    QTest::newRow("new pulse source") << "C05=PulseW-0001.00" << at(5, "5.1")
                                      << "0008 0005 0003 0003 0001 0000 0000 0000 0001 0000 0000" << "=";
    QTest::newRow("new analog source") << "C05=Ai1+C99" << at(5, "5.3") << "0008 0005 0006 0001 0000 000B 0063" << "=";
    QTest::newRow("new NTC source, scan") << "C05=NTC0*0010.00" << at(60, "5.3")
                                          << "0004 0005 0007 0000 0002 0000 0000 0001 0000 0000 0000" << "=";
    // Direct setting is kind 4 of the new form. It has neither source number nor operator, so the
    // eight digits or the marked source start right at word 3.
    QTest::newRow("direct set constant") << "C12======00000100" << at(5, "5.1")
                                         << "0008 000C 0004 0000 0000 0000 0000 0000 0001 0000 0000" << "=";
    QTest::newRow("direct set Cval, scan") << "C12======Cval05" << at(60, "5.1") << "0004 000C 0004 000A 0005" << "=";
    QTest::newRow("direct set Ls") << "CLs======CLs" << at(5, "5.1") << "0008 0063 0004 000B 0063" << "C99======C99";

    // Transfers.
    QTest::newRow("TX constant") << "TX=05R00123V00045 485-1" << at(5)
                                 << "000A 0005 0000 0000 0001 0002 0003 0000 0000 0000 0004 0005 0000" << "=";
    // Word 7 holds either the first of five digits or a mark from 000A upwards naming what to
    // send. The port comes last, 0000 for 485-1 and 0001 for 485-2. "X.All" is stored as channel
    // 0020, one past the highest channel, 31.
    QTest::newRow("TX inputs, port 2") << "TX=05R00123VX.All 485-2" << at(5)
                                       << "000A 0005 0000 0000 0001 0002 0003 000D 0020 0001" << "=";
    QTest::newRow("TX output, scan") << "TX=99R65535VY07 485-1" << at(60)
                                     << "0006 0063 0006 0005 0005 0003 0005 000E 0007 0000" << "=";
    QTest::newRow("TX Cval, 4.5") << "TX=05R00123VCval05 485-1" << at(5, "4.5")
                                  << "000A 0005 0000 0000 0001 0002 0003 000A 0005 0000" << "=";
    QTest::newRow("TX R register") << "TX=05R00123VR05 485-2" << at(5)
                                   << "000A 0005 0000 0000 0001 0002 0003 000B 0005 0001" << "=";
    QTest::newRow("TX counter") << "TX=05R00123VC75 485-1" << at(5) << "000A 0005 0000 0000 0001 0002 0003 000C 004B 0000"
                                << "=";
    QTest::newRow("TX analog") << "TX=05R00123VAi1 485-1" << at(5) << "000A 0005 0000 0000 0001 0002 0003 000F 0001 0000"
                               << "=";
    QTest::newRow("TX NTC") << "TX=05R00123VNTC0 485-2" << at(5) << "000A 0005 0000 0000 0001 0002 0003 0010 0000 0001"
                            << "=";
    // Values sent as a whole group have no index, so the port moves up to the word right after the
    // mark. The decoder has to know for each mark whether an index follows.
    QTest::newRow("TX timers") << "TX=05R00123VT0-T24 485-1" << at(5) << "000A 0005 0000 0000 0001 0002 0003 0011 0000"
                               << "=";
    QTest::newRow("TX run/stop") << "TX=05R00123VRunStop 485-2" << at(5)
                                 << "000A 0005 0000 0000 0001 0002 0003 0012 0001" << "=";
    QTest::newRow("TX all Aval") << "TX=05R00123VAval(All) 485-1" << at(5)
                                 << "000A 0005 0000 0000 0001 0002 0003 0013 0000" << "=";
    QTest::newRow("TX all Cval") << "TX=05R00123VCval(All) 485-1" << at(5, "4.4")
                                 << "000A 0005 0000 0000 0001 0002 0003 0014 0000" << "=";
    QTest::newRow("TX all Sval") << "TX=05R00123VSval(All) 485-1" << at(5)
                                 << "000A 0005 0000 0000 0001 0002 0003 0015 0000" << "=";
    QTest::newRow("TX all Lval") << "TX=05R00123VLval(All) 485-1" << at(5)
                                 << "000A 0005 0000 0000 0001 0002 0003 0016 0000" << "=";
    QTest::newRow("TX all counters") << "TX=05R00123VC0-C99 485-2" << at(5)
                                     << "000A 0005 0000 0000 0001 0002 0003 0017 0001" << "=";
    QTest::newRow("TX all R") << "TX=05R00123VR0-R49 485-1" << at(5) << "000A 0005 0000 0000 0001 0002 0003 0018 0000"
                              << "=";
    // The older base has no port in its text. The words match the 485-1 row above, whose port word
    // is 0000.
    QTest::newRow("TX constant, older base") << "TX=05R00123V00045" << older(5)
                                             << "000A 0005 0000 0000 0001 0002 0003 0000 0000 0000 0004 0005 0000" << "-";
    QTest::newRow("TW off, port 2") << "TW=12    CH003 OFF 485-2" << at(5) << "0010 0001 0002 0000 0000 0003 0001 0001"
                                    << "=";
    // The two digits after "TW=" and the three after "CH" get a word each, followed by the state
    // and the port. The command word is 000B in scan tasks and 0010 in ordinary ones.
    QTest::newRow("TW on, scan") << "TW=99    CH999 ON 485-1" << at(60) << "000B 0009 0009 0009 0009 0009 0000 0000"
                                 << "=";
    QTest::newRow("TW, older base") << "TW=12    CH003 OFF" << older(5) << "0010 0001 0002 0000 0000 0003 0001" << "-";

    // Pulse output.
    QTest::newRow("speed") << "P-X Speed100.00KHz" << at(5) << "000E 0000 0000 0001 0000 0000 0000 0000" << "=";
    QTest::newRow("speed, scan") << "P-X Speed100.00KHz" << at(60) << "000A 0000 0000 0001 0000 0000 0000 0000" << "=";
    // Words 1 and 2 are the axis and the operation, and speed is operation 0. A constant speed is
    // five digits, 100.00 giving 1 0 0 0 0, while 0002 in place of the first digit marks an Sval
    // index.
    QTest::newRow("speed Sval") << "P-Y Speed=Sval07" << at(5) << "000E 0001 0000 0002 0007" << "=";
    QTest::newRow("FWD mm") << "P-Z FWD 0012.50 mm" << at(5) << "000E 0002 0001 0000 0000 0001 0002 0005 0000" << "=";
    // The text says mm, but axis Z is set to turns. The words equal those of the row above, and
    // the decoder takes the unit from the context, so CircleQ comes back.
    QTest::newRow("FWD mm, Z in turns") << "P-Z FWD 0012.50 mm" << units(5, "0010")
                                        << "000E 0002 0001 0000 0000 0001 0002 0005 0000" << "P-Z FWD 0012.50 CircleQ";
    QTest::newRow("REV counter in turns") << "P-W REV C05 CircleQ" << units(5, "0001") << "000E 0003 0002 000C 0005"
                                          << "=";
    // The marks depend on the unit: a counter is 000C for an axis in turns but 000B for one in
    // pulses. The same 000B means Lval for an axis in millimetres, so words and unit must be read
    // together.
    QTest::newRow("REV counter in pulses") << "P-W REV C05Ps" << units(5, "0002") << "000E 0003 0002 000B 0005" << "=";
    QTest::newRow("REV number in turns") << "P-W REV 0012.50 CircleQ" << units(5, "0001")
                                         << "000E 0003 0002 0000 0000 0001 0002 0005 0000" << "=";
    QTest::newRow("REV turns read as []") << "P-W REV 0012.50 []" << units(5, "0001")
                                          << "000E 0003 0002 0000 0000 0001 0002 0005 0000" << "P-W REV 0012.50 CircleQ";
    QTest::newRow("FWD Lval") << "P-Y FWD =Lval05 mm" << at(5) << "000E 0001 0001 000B 0005" << "=";
    QTest::newRow("FWD limitless mm") << "P-Y FWD Limitless mm" << at(5) << "000E 0001 0001 000A" << "=";
    QTest::newRow("FWD limitless pulses") << "P-X FWD LimitlessPs" << units(5, "2000") << "000E 0000 0001 000A" << "=";
    // Distances in pulses have nine digits, against six for millimetres or turns, which store
    // 0012.50 as 0 0 1 2 5 0.
    QTest::newRow("REV pulses") << "P-Z REV 000003200Ps" << units(5, "0020")
                                << "000E 0002 0002 0000 0000 0000 0000 0000 0003 0002 0000 0000" << "=";
    QTest::newRow("braking") << "P-X   Braking   " << at(5) << "000E 0000 0003" << "=";
    QTest::newRow("waiting") << "P-Y   Waiting   " << at(5) << "000E 0001 0004" << "=";
    QTest::newRow("set soft zero") << "P-X  SetSoftZero  " << at(5) << "000E 0000 0005" << "=";
    // Scan tasks have no waiting operation, which is 4 in ordinary tasks, so the later operations
    // move down by one: soft zero 5 becomes 4, duty 7 becomes 6, acceleration 9 becomes 8 and
    // location 000C becomes 000B.
    QTest::newRow("set soft zero, scan") << "P-X  SetSoftZero  " << at(60) << "000A 0000 0004" << "=";
    QTest::newRow("back soft zero, scan") << "P-Z  BACKSoftZero  " << at(60) << "000A 0002 0005" << "=";
    // Duty is stored in tens of percent, so 50% is 0005. Acceleration time below is in hundreds of
    // milliseconds, so 0500ms is also 0005 and 2000ms is 0014, hex for 20.
    QTest::newRow("duty") << "P-XDuty50%" << at(5) << "000E 0000 0007 0005" << "=";
    QTest::newRow("duty, scan") << "P-WDuty90%" << at(60) << "000A 0003 0006 0009" << "=";
    QTest::newRow("slow down") << "P-X  SlowDown  " << at(5) << "000E 0000 0008" << "=";
    QTest::newRow("acceleration") << "P-XAccelerationTime0500ms" << at(5) << "000E 0000 0009 0005" << "=";
    QTest::newRow("acceleration, scan") << "P-YAccelerationTime2000ms" << at(60) << "000A 0001 0008 0014" << "=";
    QTest::newRow("position memory") << "P-X   PositionMemory   " << at(5) << "000E 0000 000A" << "=";
    QTest::newRow("position memory, scan") << "P-X   PositionMemory   " << at(60) << "000A 0000 0009" << "=";
    QTest::newRow("breakpoint, scan") << "P-Y   Breakpoint Continuation   " << at(60) << "000A 0001 000A" << "=";
    // A location has a sign word before its value, 0001 for minus, which FWD and REV do without
    // because the operation already gives the direction. The value -0100.00 follows as 0 1 0 0 0
    // 0.
    QTest::newRow("location negative") << "P-X Location -0100.00 mm" << at(5)
                                       << "000E 0000 000C 0001 0000 0001 0000 0000 0000 0000" << "=";
    QTest::newRow("location positive, scan") << "P-X Location  0100.00 mm" << at(60)
                                             << "000A 0000 000B 0000 0000 0001 0000 0000 0000 0000" << "=";
    QTest::newRow("location Lval") << "P-Y Location  =Lval03 mm" << at(5) << "000E 0001 000C 0000 000A 0003" << "=";
    QTest::newRow("location counter, turns") << "P-Y Location -C07 CircleQ" << units(5, "0100")
                                             << "000E 0001 000C 0001 000B 0007" << "=";
    // With the unit in pulses the counter mark is 000A, which means Lval for the other units, as
    // in the millimetre row for Lval03. In turns the counter is 000B.
    QTest::newRow("location counter, pulses") << "P-Y Location -C07Ps" << units(5, "0200")
                                              << "000E 0001 000C 0001 000A 0007" << "=";
    QTest::newRow("location pulses") << "P-Y Location  000001000Ps" << units(5, "0200")
                                     << "000E 0001 000C 0000 0000 0000 0000 0000 0000 0001 0000 0000 0000" << "=";
    QTest::newRow("REV counter pulses, older base") << "P-Z REV C05Ps" << older(5)
                                                    << "000E 0002 0002 0000 0000 0005" << "-";
}

// Encodes one row, compares the image piece by piece, then decodes it and encodes the result. The
// last step also holds for rows whose text comes back in another spelling, because both spellings
// must give the same slot.
void tst_O_OTaskImageSlots::slotWords()
{
    QFETCH(QString, detail);
    QFETCH(Record, record);
    QFETCH(QString, words);
    QFETCH(QString, decoded);

    const O_OTaskImageContext c = record.context();
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({detail, End}, c, false);
    // Checked ahead of the image so that a refused row fails with the encoder's own messages, not
    // with a bare difference in size.
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(encoded.messages.join('\n')));
    // 32 header characters plus 180 slots of 68. The encoder's image has no check code yet, so
    // withCheck() has to add it before decoding.
    QCOMPARE(encoded.image.size(), 12272);
    // Offset 32 is where slot 0 starts. The encoder's letter case is levelled here, since the
    // expected words are written in capitals.
    QCOMPARE(encoded.image.mid(32, 68).toUpper(), slot(words));
    // Slot 1 starts at 32 + 68 = 100 and belongs to the closing row, which leaves it zero like the
    // 178 after it.
    QCOMPARE(encoded.image.mid(100), Free.repeated(179));

    if (decoded == QLatin1String("-"))
        return;
    // Lower case is applied first, so that the check code is computed over the very text the
    // decoder gets.
    const O_OTaskImageCodec::Decoded back = O_OTaskImageCodec::decode(withCheck(encoded.image.toLower()), c);
    QVERIFY(back.checkCodeOk);
    const QString text = decoded == QLatin1String("=") ? detail : decoded;
    QCOMPARE(back.rows, (QStringList{text, End}));
    // What the decoder wrote goes back as the same slot.
    QCOMPARE(O_OTaskImageCodec::encode(back.rows, c, false).image, encoded.image);
}

// Each row lists several details, the indexes of those refused and one message for each, in row
// order. Firmware is chosen so that the intended check is the one that refuses the row.
void tst_O_OTaskImageSlots::faultyRows_data()
{
    QTest::addColumn<QStringList>("details");
    QTest::addColumn<Record>("record");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("messages");

    const QString ok = QStringLiteral("Output  Y05====ON");
    // The detail is filled in last. Chained arg() calls replace the lowest marker left, so a
    // marker inside an earlier value could be mistaken for one of the template's own.
    auto incomplete = [](int task, const QString& detail) {
        return QStringLiteral("Task%1 Incomplete command<%2>").arg(task, 2, 10, QLatin1Char('0')).arg(detail);
    };
    auto tooOld = [](const QString& detail) {
        return QStringLiteral("Task05 PLC Version Lower thanV4.5,cannot add <%1>").arg(detail);
    };

    // A slot short of a word, one per layout: the frame marks and reports it.
    // detail, firmware
    const QList<QPair<QString, QString>> shortOnes{
            {"IfX05 0510", "5.5"},                      // no edge word
            {"If  Y05=====", "5.5"},                    // no edge word
            {"IfR05:03=== ", "5.5"},                    // no ON/OFF
            {"IfAi0?12.50", "5.5"},                     // no comparison sign
            {"IfAi=12.50", "5.5"},                      // no channel
            {"IfNTC>12.5", "5.5"},                      // no probe
            {"IfDeg0  =>  090\u00b0", "5.5"},           // no sign the angle takes
            {"If:R05 0000001234", "5.5"},               // no comparison sign
            {"If C05 00000010", "5.5"},                 // no comparison sign
            {"If M05 01 02 03 04 ", "5.5"},             // no comparison sign
            {"IfLength0    0000012345.67mm", "5.5"},    // no comparison sign
            {"If nothing to test", "5.5"},              // no mark at all
            {"Output  Ao1", "5.5"},                     // no analog form
            {"Output?", "5.5"},                         // no output form at all
            {"TW=12    CH003  485-2", "5.5"},           // no TW state
            {"P-Q Speed100.00KHz", "5.5"},              // no pulse axis
            {"P-X Nothing", "5.5"},                     // no pulse operation
            {"C05 x 00000010", "4.8"},                  // old counter form without a sign
            {"C05=Pulse+0001.00", "5.1"},               // pulse source without an axis
            {pattern("A ", {}).section('/', 0, 30), "5.5"},   // 31 entries
    };
    // A valid row follows each short one, so the expected index list of just 0 also shows that the
    // fault does not spread to its neighbour. The counter rows use 4.8 and 5.1, as another version
    // would be refused for its form first.
    for (const auto& shortOne : shortOnes) {
        const QString& detail = shortOne.first;
        QTest::addRow("short: %s", qPrintable(detail)) << QStringList{detail, ok, End} << at(5, shortOne.second)
                                                       << QList<int>{0} << QStringList{incomplete(5, detail)};
    }
    // The task state exists as a condition in scan tasks alone. In an ordinary task kind 7 is the
    // temperature, so this text has no slot and is reported as incomplete.
    QTest::newRow("scan task state in if") << QStringList{"If  Task05  Run", End} << at(5) << QList<int>{0}
                                           << QStringList{incomplete(5, "If  Task05  Run")};
    QTest::newRow("scan end mark") << QStringList{"Scan------------END", End} << at(60) << QList<int>{0}
                                   << QStringList{incomplete(60, "Scan------------END")};
    QTest::newRow("combined Y in system-time task") << QStringList{pattern("Y ", {}), End} << at(63) << QList<int>{0}
                                                    << QStringList{incomplete(63, pattern("Y ", {}))};
    // Rows 0 and 2 fail while the valid row between them does not. Encoding goes on after a fault,
    // so all faulty rows are reported in one pass.
    QTest::newRow("short pattern, later rows go on")
            << QStringList{pattern("A ", {}).section('/', 0, 30), ok, "If  Y05=====", End} << at(5) << QList<int>{0, 2}
            << QStringList{incomplete(5, pattern("A ", {}).section('/', 0, 30)), incomplete(5, "If  Y05=====")};

    // References older controllers would read as something else.
    QTest::newRow("register Cval below 4.5") << QStringList{"If:R05=Cval05", End} << at(5, "4.4") << QList<int>{0}
                                             << QStringList{tooOld("If:R05=Cval05")};
    // An empty firmware is refused like one below 4.5. It is not taken as unknown and let through.
    QTest::newRow("temperature Aval below 4.5") << QStringList{"IfNTC0>=Aval07", End} << at(5, "") << QList<int>{0}
                                                << QStringList{tooOld("IfNTC0>=Aval07")};
    QTest::newRow("TX Cval below 4.5") << QStringList{"TX=05R00123VCval05 485-1", End} << at(5, "4.4")
                                       << QList<int>{0} << QStringList{tooOld("TX=05R00123VCval05 485-1")};
    QTest::newRow("TX Cval, older base below 4.5") << QStringList{"TX=05R00123VCval05", End} << older(5, "4.4")
                                                   << QList<int>{0} << QStringList{tooOld("TX=05R00123VCval05")};

    // Pulse rows a scan task cannot run.
    const QString onlyOrdinary = QStringLiteral("Task60 This pulse command runs in ordinary tasks only<%1>");
    QTest::newRow("waiting in a scan task") << QStringList{"P-X   Waiting   ", End} << at(60) << QList<int>{0}
                                            << QStringList{onlyOrdinary.arg("P-X   Waiting   ")};
    // The same text encodes in a scan task on the other base, where it is operation 8, so this
    // refusal belongs to the older base.
    QTest::newRow("older acceleration in a scan task")
            << QStringList{"P-XAccelerationTime0500ms", End} << older(60) << QList<int>{0}
            << QStringList{onlyOrdinary.arg("P-XAccelerationTime0500ms")};
    QTest::newRow("older location") << QStringList{"P-X Location -0100.00 mm", End} << older(5) << QList<int>{0}
                                    << QStringList{incomplete(5, "P-X Location -0100.00 mm")};

    // Counter lines: refused forms and the diagnostics, each row on its own.
    QTest::newRow("old form on 5.1") << QStringList{ok, "", "C05 + 00000010", End} << at(5, "5.1") << QList<int>{2}
                                     << QStringList{"Task05 Line Number:2 Incorrect command version<C05 + 00000010>"};
    QTest::newRow("new form on 4.8") << QStringList{"C05=C07+0001.50", End} << at(5, "4.8") << QList<int>{0}
                                     << QStringList{"Task05 Line Number:0 Incorrect command version<C05=C07+0001.50>"};
    QTest::newRow("new form, empty firmware") << QStringList{"C05=C07+0001.50", End} << at(5, "") << QList<int>{0}
                                              << QStringList{"Task05 Line Number:0 Incorrect command version<C05=C07+0001.50>"};
    QTest::newRow("speed source on 5.1") << QStringList{"C05=Rev Speed1/0002.00", End} << at(5, "5.1") << QList<int>{0}
                                         << QStringList{"Task05 Line Number:0 Incorrect command version<C05=Rev Speed1/0002.00>"};
    const QString noSign = QStringLiteral("CounterTo\u4e0b\u4f4d\u673a, \u4e0d\u5b58\u5728 + - * / \u5b57\u7b26!");
    // The operator check stops the one row, not the task, so both counter rows are reported and
    // the valid row between them is not.
    QTest::newRow("no operator, later rows go on")
            << QStringList{"C05=C07", ok, "C06=C07", End} << at(5, "5.1") << QList<int>{0, 2}
            << QStringList{"Task05 BUG! 1608" + noSign + "<C05=C07>", "Task05 BUG! 1608" + noSign + "<C06=C07>"};
    // The number in the message depends on the base, 1608 here and 4481 on the older one, with the
    // same wording. The short operand has such a pair too, 1656 and 4529.
    QTest::newRow("no operator, older base") << QStringList{"C05=C07", End} << older(5, "5.1") << QList<int>{0}
                                             << QStringList{"Task05 BUG! 4481" + noSign + "<C05=C07>"};
    QTest::newRow("two operators") << QStringList{"C05=C07+1+2", End} << at(5, "5.1") << QList<int>{0}
                                   << QStringList{"Task05 BUG! 1663CounterTo\u4e0b\u4f4d\u673a2, \u4e0d\u5b58\u5728 + - * / \u5b57\u7b26!<C05=C07+1+2>"};
    // The operand must be six characters without its point: 0001.50 passes and 001.50 has five.
    // Direct setting below needs eight.
    QTest::newRow("short operand") << QStringList{"C05=C07+001.50", End} << at(5, "5.1") << QList<int>{0}
                                   << QStringList{"Task05 BUG! 1656CounterTo\u4e0b\u4f4d\u673a, sections[1].size() != 6<C05=C07+001.50>"};
    QTest::newRow("short operand, older base") << QStringList{"C05=C07+001.50", End} << older(5, "5.1") << QList<int>{0}
                                               << QStringList{"Task05 BUG! 4529CounterTo\u4e0b\u4f4d\u673a, sections[1].size() != 6<C05=C07+001.50>"};
    QTest::newRow("short direct set") << QStringList{"C05======123", End} << at(5, "5.1") << QList<int>{0}
                                      << QStringList{"Task05 BUG! 1620CounterTo\u4e0b\u4f4d\u673a, sections[1].size() != 8<C05======123>"};
}

// A single refused row empties the whole image, so a partly encoded task is never returned.
// Indexes and messages are compared as full lists, which also pins their order and catches extra
// reports.
void tst_O_OTaskImageSlots::faultyRows()
{
    QFETCH(QStringList, details);
    QFETCH(Record, record);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, messages);
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(details, record.context(), true);
    QVERIFY(encoded.image.isEmpty());
    QCOMPARE(encoded.faultyRows, rows);
    QCOMPARE(encoded.messages, messages);
}

// Words that text alone may never produce, such as codes outside a list or slots read under
// another task or firmware. They fix what the decoder writes then: usually it leaves the unknown
// part out or falls back to a default.
void tst_O_OTaskImageSlots::decodeRenders_data()
{
    QTest::addColumn<Record>("record");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("text");

    QTest::newRow("scan kind 7 is task state") << at(60) << "0001 0007 0003 0001" << "Scan  Task03  Stop";
    QTest::newRow("if kind 7 is temperature") << at(5) << "0012 0007 0001 0001 0000 0001 0002 0003"
                                              << "IfNTC1<12.3";
    QTest::newRow("scan kind 13 is unit distance")
            << at(60) << "0001 000d 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001 0000 0000"
            << "ScanUnit Dis0  =  0000000001.00mm";
    QTest::newRow("if kind 13 is the end mark") << at(5) << "0012 000d" << "If------------END";
    QTest::newRow("if kind 14") << at(5) << "0012 000e 0001" << "If";
    QTest::newRow("wait renders as if") << at(5) << "0005 0008 0001 0002 0001" << "WaitR01:02=== OFF";
    QTest::newRow("edge word outside the list") << at(5) << "0012 0003 0001 0009" << "If  Y01=====";
    QTest::newRow("task state outside the list") << at(60) << "0001 0007 0001 0009" << "Scan  Task01  ";
    QTest::newRow("output word 1 other") << at(5) << "0003 0007" << "Output";
    // Source 3 would be the inverse ratio of Ai1 on 5.5. On 5.4 it is taken as a plain input
    // number, which gives Ai3.
    QTest::newRow("follows input on 5.4 stays old") << at(5, "5.4") << "0003 0001 0000 0001 0003 0001 0002 0003"
                                                     << "Output  Ao0==Ai3*1.23";
    // Word 0901 puts state 9 on channel 0 and state 1 on channel 1. The unknown state is shown as
    // unused, and the known one beside it still comes through.
    QTest::newRow("pattern state 9") << at(5) << "000b 0901" << pattern("A ", {{1, "1"}});
    // Words of the new form for C05=C07 read by the old layout: word 2 is the operator +, and the
    // eight digits begin with 7. The same slot changes meaning between 5.0 and 5.1.
    QTest::newRow("counter new form on 5.0 renders old") << at(5, "5.0") << "0008 0005 0000 0007 0000"
                                                         << "C05 + 70000000";
    QTest::newRow("counter source unknown") << at(5, "5.1") << "0008 0005 0009 0001 0009" << "C05=0000.00";
    // Hex 0063 is 99, which is beyond the channels, and the decoder limits it to 49.
    QTest::newRow("TX X bounded") << at(5) << "000a 0005 0000 0000 0000 0000 0000 000d 0063 0000"
                                  << "TX=05R00000VX49 485-1";
    // A state other than ON is shown as OFF, and an unknown port falls back to 485-1, so state 5
    // and port 7 still give a complete row.
    QTest::newRow("TW other state and port") << at(5) << "0010 0001 0002 0000 0000 0003 0005 0007"
                                             << "TW=12    CH003 OFF 485-1";
    QTest::newRow("pulse in mm") << units(5, "0000") << "000e 0002 0001 0000 0000 0001 0002 0005 0000"
                                 << "P-Z FWD 0012.50 mm";
    QTest::newRow("pulse in turns") << units(5, "0010") << "000e 0002 0001 0000 0000 0001 0002 0005 0000"
                                    << "P-Z FWD 0012.50 CircleQ";
    // Same start as the two rows above, but in pulses nine digits are read: 0 0 1 2 5 0 1 2, with
    // the ninth a zero from the padding. That gives 001250120 without a decimal point.
    QTest::newRow("pulse in pulses") << units(5, "0020") << "000e 0002 0001 0000 0000 0001 0002 0005 0000 0001 0002"
                                     << "P-Z FWD 001250120Ps";
    QTest::newRow("pulse location in turns") << units(5, "1000") << "000e 0000 000c 0001 000a 0005"
                                             << "P-X Location -=Lval05 CircleQ";
    QTest::newRow("scan waiting reads as speed") << at(60) << "000a 0000 0000" << "P-X Speed000.00KHz";
    // Axis 4 has neither a name nor a unit setting. The prefix is left out, and the unit falls
    // back to mm although the four real axes are in pulses.
    QTest::newRow("pulse axis above W") << units(5, "2222") << "000e 0004 0001 0000 0000 0001 0002 0005 0000"
                                        << " FWD 0012.50 mm";
    QTest::newRow("pulse operation unknown") << at(5) << "000e 0001 000d" << "P-Y";
}

// Puts the words in slot 0 of an otherwise free image and compares the full row list, so the
// closing row must follow directly, even after a slot that could not be read completely.
void tst_O_OTaskImageSlots::decodeRenders()
{
    QFETCH(Record, record);
    QFETCH(QString, words);
    QFETCH(QString, text);
    const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(upload(record.task, {slot(words)}),
                                                                         record.context());
    QCOMPARE(decoded.rows, (QStringList{text, End}));
}

// Gives for each text the lowest version it needs and the firmware that accepts it. The old form
// has an upper limit as well: 4.8 is the version named, yet 4.4 and an empty firmware accept it,
// and 5.1 does not.
void tst_O_OTaskImageSlots::counterVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("required");
    QTest::addColumn<QStringList>("accepted");   // of "", 4.4, 4.8, 5.0, 5.1, 5.3, 5.7

    // A text that is no counter has no required version. With an empty accepted list, both forms
    // of judgeVersion must then refuse it on each firmware tried.
    QTest::newRow("not a counter") << "Delay==M05" << "" << QStringList{};
    QTest::newRow("old form") << "C05 + 00000010" << "4.8" << QStringList{"", "4.4", "4.8", "5.0"};
    QTest::newRow("short text") << "C0" << "4.8" << QStringList{"", "4.4", "4.8", "5.0"};
    QTest::newRow("new form") << "C05=C07+0001.50" << "5.1" << QStringList{"5.1", "5.3", "5.7"};
    // Speed, analog and NTC sources need 5.3, above the 5.1 of the new form itself, so the source
    // has to be examined and not just the form.
    QTest::newRow("speed source") << "C05=Rev Speed1/0002.00" << "5.3" << QStringList{"5.3", "5.7"};
    QTest::newRow("revolve source") << "C05=RevolveSpeed1/0002.00" << "5.3" << QStringList{"5.3", "5.7"};
    QTest::newRow("analog source") << "C05=Ai1+C99" << "5.3" << QStringList{"5.3", "5.7"};
    QTest::newRow("NTC source") << "C05=NTC0*0010.00" << "5.3" << QStringList{"5.3", "5.7"};
}

void tst_O_OTaskImageSlots::counterVersion()
{
    QFETCH(QString, text);
    QFETCH(QString, required);
    QFETCH(QStringList, accepted);
    QCOMPARE(O_OTaskImageCodec::commandVersion(text), QVersionNumber::fromString(required));
    // The firmware strings lie on both sides of each limit, 5.0 and 5.1 for the new form, 5.1 and
    // 5.3 for the later sources. The empty one stands for a version that is not known.
    for (const QString& firmware : QStringList{"", "4.4", "4.8", "5.0", "5.1", "5.3", "5.7"}) {
        const QVersionNumber version = QVersionNumber::fromString(firmware);
        // Equality is tested, not just acceptance, so a version missing from the list must be
        // refused.
        QVERIFY2(O_OTaskTableModel::judgeVersion(version, text) == accepted.contains(firmware),
                 qPrintable(QStringLiteral("%1 on firmware '%2'").arg(text, firmware)));
        // The second form takes the required version and the kind of command in place of the text.
        // It must agree with the first on each firmware, otherwise the two ways of asking would
        // give different answers.
        QCOMPARE(O_OTaskTableModel::judgeVersion(version, QVersionNumber::fromString(required),
                                                 O_OCommandTableModel::Counter),
                 accepted.contains(firmware));
    }
    // Other kinds pass whenever a version is named at all.
    QVERIFY(O_OTaskTableModel::judgeVersion(QVersionNumber(), QVersionNumber(4, 8), O_OCommandTableModel::Delay));
    // For a delay the firmware does not decide: the call above passes with no firmware version at
    // all, while this one fails on 5.7 because the required version is null.
    QVERIFY(!O_OTaskTableModel::judgeVersion(QVersionNumber(5, 7), QVersionNumber(), O_OCommandTableModel::Delay));
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source file, so the moc output included next is what supplies its meta-object.
QTEST_GUILESS_MAIN(tst_O_OTaskImageSlots)
#include "tst_O_OTaskImageSlots.moc"
