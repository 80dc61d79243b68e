/*
 * Checks the attribute panel's rich command kinds in both directions: rows edited by hand must
 * compose to an exact command text, and a command text must parse into the right rows. Each test
 * builds a fresh AttributePanelRig, loads a command line or a bare command name with take(),
 * changes rows through apply() or layerChanged(), and then compares names, values or the composed
 * text. The other tests cover how one choice rebuilds the rows below it, how firmware versions
 * change the Counter and Output forms, and how the 32-point patterns read older or overlong text.
 * Versions are set on the rig's own panel, so cases do not depend on the order they run in.
 */
#include "AttributePanelRig.h"

#include <QRandomGenerator>
#include <QTest>
#include <QSignalSpy>
#include <QVersionNumber>

// The command kinds with nested rows: Wait, Scan and If conditions, counters
// in their firmware forms, outputs and the 32-point patterns, pulses.
class tst_O_OAttributeRichCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs slots by name: it calls X_data() first and then runs X() once for each row
    // added there. Renaming one of a pair without the other leaves the test with no data to fetch.
    void composeFromRows_data();
    void composeFromRows();
    void parseAndComposeAgain_data();
    void parseAndComposeAgain();
    void parserPrecedence_data();
    void parserPrecedence();
    void nestedRebuilds_data();
    void nestedRebuilds();
    void counterFormFollowsTheVersion();
    void scanTaskTakesNoWaiting();
    void scanTaskKeepsRowOne();
    void everyChoiceRebuildsOnlyRowsBelow_data();
    void everyChoiceRebuildsOnlyRowsBelow();
    void patternsOlderFormAndLimits();
};

namespace {

using K = O_OCommandTableModel;

// These are the task numbers handed to take() and compose(). The Scan command cases and the
// refusal of Waiting use 60; the remaining cases use 0.
constexpr int Ordinary = 0;
constexpr int ScanTask = 60;

// Versions a case asks of the map: the Counter and the Output entries.
const QString latest = QStringLiteral("5.4/5.5");

// Splits a pair such as "5.4/4.8" at the slash and gives the first part to Counter and the second
// to Output. The order is fixed: that pair means Counter 5.4 and Output 4.8. A missing part would
// become a null version, because value() returns an empty string past the end.
void useVersions(O_OAttributeTableModel& panel, const QString& versions)
{
    const QStringList both = versions.split(QLatin1Char('/'));
    panel.setVersion(int(K::Counter), QVersionNumber::fromString(both.value(0)));
    panel.setVersion(int(K::Output), QVersionNumber::fromString(both.value(1)));
}

// A command text that must survive parsing and composing unchanged, so the same string is both the
// input and the expected result.
struct Example {
    int task;
    const char* versions;
    // Held as UTF-8 bytes and decoded with fromUtf8(), since some texts contain a degree sign, an
    // arrow or Chinese characters.
    const char* text;
};

const Example examples[] = {
    {Ordinary, "5.4/5.5", "WaitX03 Rising 0150"},
    {Ordinary, "5.4/5.5", "WaitX03 ON Cval12"},
    {ScanTask, "5.4/5.5", "Scan  X05==   OFF"},
    {Ordinary, "5.4/5.5", "IfAi1>=12.50"},
    {Ordinary, "5.4/5.5", "WaitAi0=04.00~20.00"},
    {Ordinary, "5.4/5.5", "WaitAi0=Aval03~12.50"},
    {Ordinary, "5.4/5.5", "WaitAi0=12.50~Aval03"},
    {Ordinary, "5.4/5.5", "WaitAi1=Aval03~Aval04"},
    {Ordinary, "5.4/5.5", "WaitAi0>Aval05"},
    {Ordinary, "5.4/5.5", "WaitAi0<M-Ai1"},
    {Ordinary, "5.4/5.5", "WaitAi0<=C12"},
    {Ordinary, "5.4/5.5", "Wait  Y07=====Falling"},
    {Ordinary, "5.4/5.5", "Wait:R12>=Cval07"},
    {Ordinary, "5.4/5.5", "Wait:R12<0000001234"},
    {Ordinary, "5.4/5.5", "Wait CLs=C07"},
    {Ordinary, "5.4/5.5", "Wait C05>00001234"},
    {Ordinary, "5.4/5.5", "Wait C05<=Cval03"},
    {Ordinary, "5.4/5.5", "Wait M03>01 30 00 00 "},
    {Ordinary, "5.4/5.5", "WaitNTC0<-05.5"},
    {Ordinary, "5.4/5.5", "WaitNTC1>=-Aval03"},
    {Ordinary, "5.4/5.5", "WaitR05:03=== ON"},
    {Ordinary, "5.4/5.5", "WaitDeg1  =  010\u00b0-020\u00b0"},
    {Ordinary, "5.4/5.5", "WaitDeg0  >  045\u00b0"},
    {Ordinary, "5.4/5.5", "WaitRev Speed0  >  00100r"},
    {Ordinary, "5.4/5.5", "WaitRev Speed1  =  00100r-00200r"},
    {Ordinary, "5.4/5.5", "WaitLength0  >  0000000012.50mm"},
    {Ordinary, "5.4/5.5", "WaitLength1  <  -Cval05"},
    {Ordinary, "5.4/5.5", "WaitUnit Dis1  =  0000000012.50mm"},
    {ScanTask, "5.4/5.5", "Scan  Task03  Run"},
    {ScanTask, "5.4/5.5", "ScanNTC1>=25.0"},
    {Ordinary, "5.4/5.5", "If------------END"},
    {Ordinary, "4.8/5.5", "C05 + 00001234"},
    {Ordinary, "4.8/5.5", "C05 = Cval12"},
    {Ordinary, "4.8/5.5", "CLs - C07"},
    {Ordinary, "5.1/5.5", "C05=C07+0001.50"},
    {Ordinary, "5.1/5.5", "C05=R12-Cval03"},
    {Ordinary, "5.1/5.5", "CLs=PulseZ/CLs"},
    {Ordinary, "5.1/5.5", "C05======00001234"},
    {Ordinary, "5.1/5.5", "C05======CLs"},
    {Ordinary, "5.4/5.5", "C05=Rev Speed1*0002.00"},
    {Ordinary, "5.4/5.5", "C05=NTC0+C07"},
    {Ordinary, "5.4/5.5", "C05=Code1*CLs"},
    {Ordinary, "5.4/5.5", "C05=Ai1-Cval09"},
    {Ordinary, "5.4/5.5", "Output  Y05====OFF"},
    {Ordinary, "5.4/5.5", "Output  Ao1 = 03.45"},
    {Ordinary, "5.4/5.5", "Output  Ao0 = Aval07"},
    {Ordinary, "5.4/5.5", "Output  Ao0=\u2195Ai1*0.50"},
    {Ordinary, "5.4/5.5", "Output  Ao0=Ai0*1.00"},
    {Ordinary, "5.4/5.5", "Output  Ao0=Ai0LimitAmplitude"},
    {Ordinary, "5.4/5.5", "Output  Ao0= - Cval07"},
    {Ordinary, "5.4/5.5", "Output  Ao1= + C12"},
    {Ordinary, "5.4/5.5", "Output  Ao1= + 12.50"},
    {Ordinary, "5.4/4.8", "Output  Ao0==Ai1*1.00"},
    {Ordinary, "5.4/4.8", "Output  Ao0 + 02.50"},
    {Ordinary, "5.4/5.5", "Output \u8bb0\u5fc6\u76ee\u6807 M-Ai1"},
    {Ordinary, "5.4/5.5", "Y 0/-/x/^/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/31"},
    {Ordinary, "5.4/5.5", "A -/1/-/-/-/-/-/-/-/-/x/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-"},
    {Ordinary, "5.4/5.5", "H 0/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/x"},
    {Ordinary, "5.4/5.5", "P-X Speed010.00KHz"},
    {Ordinary, "5.4/5.5", "P-Y Speed=Sval05"},
    {Ordinary, "5.4/5.5", "P-X FWD 0100.00 mm"},
    {Ordinary, "5.4/5.5", "P-X FWD 0100.00 CircleQ"},
    {Ordinary, "5.4/5.5", "P-Z REV =Lval03 CircleQ"},
    {Ordinary, "5.4/5.5", "P-W FWD 000012000Ps"},
    {Ordinary, "5.4/5.5", "P-X FWD LimitlessPs"},
    {Ordinary, "5.4/5.5", "P-X REV C12 mm"},
    {Ordinary, "5.4/5.5", "P-X    Braking   "},
    {Ordinary, "5.4/5.5", "P-X    Waiting   "},
    {Ordinary, "5.4/5.5", "P-X   SetSoftZero  "},
    {Ordinary, "5.4/5.5", "P-X   BACKSoftZero  "},
    {Ordinary, "5.4/5.5", "P-X Duty40%"},
    {Ordinary, "5.4/5.5", "P-X   SlowDown  "},
    {Ordinary, "5.4/5.5", "P-X AccelerationTime1200ms"},
    {Ordinary, "5.4/5.5", "P-X    PositionMemory   "},
    {Ordinary, "5.4/5.5", "P-X    Breakpoint Continuation   "},
    {Ordinary, "5.4/5.5", "P-X Location -0012.50 mm"},
    {Ordinary, "5.4/5.5", "P-X Location  0012.50 mm"},
    {Ordinary, "5.4/5.5", "P-Y Location  C07Ps"},
    {Ordinary, "5.4/5.5", "P-Y Location  000001000Ps"},
    {Ordinary, "5.4/5.5", "P-Z Location -=Lval05 CircleQ"},
};

} // namespace

// An edit is written row=text to type into a cell, or row#item to pick an item of a combo cell,
// both counted from 0. Edits run from left to right and a choice can replace the rows below it, so
// a choice has to come before the edits of the rows it creates. In "0#1", "2#5", "4=4~20" the
// first picks the analog input, the second the range mode, and only then does row 4 hold a range.
void tst_O_OAttributeRichCommands::composeFromRows_data()
{
    // The values streamed into each row must match these columns in order and in type, or Qt Test
    // stops with an assertion. A plain literal such as "4.8/5.5" is still accepted for a QString
    // column, because Qt Test converts const char* itself.
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("expected");

    // The kind column is declared int and streamed types are checked exactly, hence this int copy
    // and the int(...) casts on the kinds used directly.
    const int wait = K::Wait;
    // Conditions.
    QTest::newRow("wait input value") << Ordinary << latest << wait << QStringList{"1=3", "2#2", "4=1", "5=50"}
                                      << "WaitX03 Rising 0150";
    // In the case above, rows 4 and 5 are seconds and ten-millisecond units, so 1 and 50 join into
    // 0150. Item 1 in row 3 swaps both for a single Cval row, so the number goes into row 4.
    QTest::newRow("wait input cval") << Ordinary << latest << wait << QStringList{"1=3", "3#1", "4=12"}
                                     << "WaitX03 ON Cval12";
    // Inputs run from 0 to 31, so 40 is pulled back to 31. The untouched rows show the defaults:
    // ON and a debounce of 0000.
    QTest::newRow("wait input clamped") << Ordinary << latest << wait << QStringList{"1=40"} << "WaitX31 ON 0000";
    QTest::newRow("scan input") << ScanTask << latest << int(K::Scan) << QStringList{"1=5", "2#1"}
                                << "Scan  X05==   OFF";
    QTest::newRow("if analog") << Ordinary << latest << int(K::If) << QStringList{"0#1", "1#1", "2#3", "4=12.5"}
                               << "IfAi1>=12.50";
    QTest::newRow("analog range") << Ordinary << latest << wait << QStringList{"0#1", "2#5", "4=4~20"}
                                  << "WaitAi0=04.00~20.00";
    // A range needs the "~" between its two ends. A lone 7 is not taken as either end; both fall
    // back to 00.00.
    QTest::newRow("analog range without ~") << Ordinary << latest << wait << QStringList{"0#1", "2#5", "4=7"}
                                            << "WaitAi0=00.00~00.00";
    // What an item in row 3 means depends on the mode in row 2. With a plain comparison item 2 is
    // Aval, while in the range mode the list offers the combinations of values and Avals.
    QTest::newRow("analog aval") << Ordinary << latest << wait << QStringList{"0#1", "3#2", "4=5"} << "WaitAi0>Aval05";
    // Surplus decimals are cut: 12.499 becomes 12.49, where rounding would give 12.50.
    QTest::newRow("analog cut not rounded") << Ordinary << latest << wait << QStringList{"0#1", "4=12.499"}
                                            << "WaitAi0>12.49";
    QTest::newRow("register cval") << Ordinary << latest << wait << QStringList{"0#3", "1=12", "2#3", "3#1", "4=7"}
                                   << "Wait:R12>=Cval07";
    // A counter cell takes the word Ls as well as a number, and it is written without padding,
    // giving CLs. The next case does the same on the operand side.
    QTest::newRow("counter Ls") << Ordinary << latest << wait << QStringList{"0#4", "1=Ls", "2#2", "3#2", "4=7"}
                                << "Wait CLs=C07";
    QTest::newRow("counter operand Ls") << Ordinary << latest << wait << QStringList{"0#4", "1=5", "3#2", "4=Ls"}
                                        << "Wait C05>CLs";
    // Row 2 is left alone and keeps ">". Rows 3 to 6 are hour, minute, second and ten-millisecond
    // units, each written as two digits followed by a blank, so the text ends in a blank.
    QTest::newRow("timer") << Ordinary << latest << wait << QStringList{"0#5", "1=3", "3=1", "4=30", "5=0", "6=0"}
                           << "Wait M03>01 30 00 00 ";
    // The sign stands ahead of the padding: -5.5 becomes -05.5, with two digits before the point.
    QTest::newRow("ntc temperature") << Ordinary << latest << wait << QStringList{"0#6", "2#1", "4=-5.5"}
                                     << "WaitNTC0<-05.5";
    // The temperature stops at 99.9, the largest value that fits the two-digit, one-decimal form.
    QTest::newRow("ntc clamped") << Ordinary << latest << wait << QStringList{"0#6", "4=150"} << "WaitNTC0>99.9";
    // A negative variable number is a sign plus an index, so -3 is written as -Aval03 with the
    // minus ahead of the word.
    QTest::newRow("ntc aval") << Ordinary << latest << wait << QStringList{"0#6", "1#1", "2#3", "3#1", "4=-3"}
                              << "WaitNTC1>=-Aval03";
    QTest::newRow("register bit") << Ordinary << latest << wait << QStringList{"0#7", "1=5", "2=3"}
                                  << "WaitR05:03=== ON";
    // The "=" mode compares against a range, so it has two angle rows, 3 and 4. The other modes
    // have a single angle row.
    QTest::newRow("angle range") << Ordinary << latest << wait << QStringList{"0#8", "1#1", "2#2", "3=10", "4=20"}
                                 << QString::fromUtf8("WaitDeg1  =  010\u00b0-020\u00b0");
    QTest::newRow("rotation speed") << Ordinary << latest << wait << QStringList{"0#9", "3=100"}
                                    << "WaitRev Speed0  >  00100r";
    QTest::newRow("length") << Ordinary << latest << wait << QStringList{"0#10", "4=12.5"}
                            << "WaitLength0  >  0000000012.50mm";
    // As with the temperature, the minus of -5 moves in front of the variable's name.
    QTest::newRow("length cval") << Ordinary << latest << wait << QStringList{"0#10", "1#1", "2#1", "3#1", "4=-5"}
                                 << "WaitLength1  <  -Cval05";
    QTest::newRow("unit distance") << Ordinary << latest << wait << QStringList{"0#11", "1#1", "2=12.5"}
                                   << "WaitUnit Dis1  =  0000000012.50mm";
    // Item 6 is the task state in a Scan list but the temperature in a Wait list. This extra entry
    // moves the Scan items after it up by one.
    QTest::newRow("scan task") << ScanTask << latest << int(K::Scan) << QStringList{"0#6", "1=3", "2#2"}
                               << "Scan  Task03  Run";
    // Task numbers stop at 59, so 75 becomes 59. The mode row is untouched and shows its default,
    // Pause.
    QTest::newRow("scan task clamped") << ScanTask << latest << int(K::Scan) << QStringList{"0#6", "1=75"}
                                       << "Scan  Task59  Pause";
    // The angle is item 8 for Wait and item 9 here. An index copied from a Wait case would pick a
    // different condition.
    QTest::newRow("scan angle is item 9") << ScanTask << latest << int(K::Scan) << QStringList{"0#9"}
                                          << QString::fromUtf8("ScanDeg0  >  000\u00b0");
    // The block end takes no operands, so the choice leaves only the mode row and the annotation.
    QTest::newRow("if block end") << Ordinary << latest << int(K::If) << QStringList{"0#12"} << "If------------END";

    // Counters.
    const int counter = K::Counter;
    // In the 4.8 form the rows are counter, operator, value type and value, so the number is typed
    // into row 3. There is no reference object, and the operator defaults to plus.
    QTest::newRow("counter 4.8 plus") << Ordinary << "4.8/5.5" << counter << QStringList{"0=5", "3=1234"}
                                      << "C05 + 00001234";
    QTest::newRow("counter 4.8 cval") << Ordinary << "4.8/5.5" << counter << QStringList{"0=5", "1#2", "2#1", "3=12"}
                                      << "C05 = Cval12";
    QTest::newRow("counter 4.8 Ls") << Ordinary << "4.8/5.5" << counter << QStringList{"0=Ls", "1#1", "2#2", "3=7"}
                                    << "CLs - C07";
    // Version 5.0 still uses the four-row form; the longer form starts at 5.1. This case and the
    // next pin both sides of that boundary.
    QTest::newRow("counter 5.0 is the 4.8 form") << Ordinary << "5.0/5.5" << counter << QStringList{"0=5", "3=1"}
                                                 << "C05 + 00000001";
    // From 5.1 on, the rows are counter, reference object, its number, calculation, value type and
    // value. The operand moves to row 5 and is written with two decimals: 1.5 becomes 0001.50.
    QTest::newRow("counter 5.1 counter") << Ordinary << "5.1/5.5" << counter << QStringList{"0=5", "2=7", "5=1.5"}
                                         << "C05=C07+0001.50";
    QTest::newRow("counter 5.1 register")
            << Ordinary << "5.1/5.5" << counter << QStringList{"0=5", "1#1", "2=12", "3#1", "4#1", "5=3"}
            << "C05=R12-Cval03";
    // A counter number that is too high is not clamped like an input or an output but turns into
    // Ls: 120 gives CLs. Typing Ls directly, as in row 5, has the same result.
    QTest::newRow("counter 5.1 pulse, numbers past 98 are Ls")
            << Ordinary << "5.1/5.5" << counter << QStringList{"0=120", "1#3", "2#2", "3#3", "4#2", "5=Ls"}
            << "CLs=PulseZ/CLs";
    // The equals object has no number and no calculation, so the value type moves up to row 2 and
    // the value to row 3. The value is also written as eight digits without decimals.
    QTest::newRow("counter 5.1 equals") << Ordinary << "5.1/5.5" << counter << QStringList{"0=5", "1#4", "3=1234"}
                                        << "C05======00001234";
    QTest::newRow("counter 5.1 equals Ls") << Ordinary << "5.1/5.5" << counter
                                           << QStringList{"0=5", "1#4", "2#2", "3=Ls"} << "C05======CLs";
    // Reference items from 5 upwards exist only in the 5.4 form; the 5.1 list ends at item 4.
    QTest::newRow("counter 5.4 rotation speed")
            << Ordinary << "5.4/5.5" << counter << QStringList{"0=5", "1#5", "2#1", "3#2", "5=2"}
            << "C05=Rev Speed1*0002.00";
    QTest::newRow("counter 5.4 ntc") << Ordinary << "5.4/5.5" << counter << QStringList{"0=5", "1#7", "4#2", "5=7"}
                                     << "C05=NTC0+C07";
    // The value is held to four digits before the point, so 12345 becomes 9999.99.
    QTest::newRow("counter 5.4 value clamped") << Ordinary << "5.4/5.5" << counter << QStringList{"0=5", "5=12345"}
                                               << "C05=C00+9999.99";

    // Outputs and patterns.
    const int output = K::Output;
    // With no edits, this pins what a newly chosen Output holds: point 0, switched on.
    QTest::newRow("output fresh") << Ordinary << latest << output << QStringList{} << "Output  Y00====ON";
    QTest::newRow("output Y clamped") << Ordinary << latest << output << QStringList{"1=45"} << "Output  Y31====ON";
    QTest::newRow("output Y off") << Ordinary << latest << output << QStringList{"1=5", "2#1"}
                                  << "Output  Y05====OFF";
    // Analog output values are cut like the inputs: 3.456 is written as 03.45.
    QTest::newRow("output analog value") << Ordinary << latest << output << QStringList{"0#1", "1#1", "4=3.456"}
                                         << "Output  Ao1 = 03.45";
    QTest::newRow("output analog aval") << Ordinary << latest << output << QStringList{"0#1", "3#1", "4=7"}
                                        << "Output  Ao0 = Aval07";
    // In the 5.5 form a follow mode sits in row 4, between the followed input and the coefficient,
    // so the coefficient is typed into row 5. Item 1 of that row writes the arrow before the
    // input.
    QTest::newRow("output 5.5 inverse follow")
            << Ordinary << latest << output << QStringList{"0#1", "2#1", "3#1", "4#1", "5=0.5"}
            << QString::fromUtf8("Output  Ao0=\u2195Ai1*0.50");
    // Limiting the amplitude uses no coefficient, so row 5 is replaced by the annotation and the
    // text ends without a factor.
    QTest::newRow("output 5.5 limit amplitude") << Ordinary << latest << output << QStringList{"0#1", "2#1", "4#2"}
                                                << "Output  Ao0=Ai0LimitAmplitude";
    // Row 3 picks the sign, row 4 the kind of operand and row 5 holds its number.
    QTest::newRow("output 5.5 minus cval")
            << Ordinary << latest << output << QStringList{"0#1", "2#2", "3#1", "4#1", "5=7"}
            << "Output  Ao0= - Cval07";
    // The 4.8 form has no follow mode, so the coefficient is in row 4 instead of row 5. Its text
    // also differs, with "==" where 5.5 writes "=".
    QTest::newRow("output 4.8 follow") << Ordinary << "5.4/4.8" << output << QStringList{"0#1", "2#1", "3#1", "4=1"}
                                       << "Output  Ao0==Ai1*1.00";
    // Here too the 4.8 form is shorter: the value follows the mode and a type row directly, with
    // no separate sign row.
    QTest::newRow("output 4.8 plus") << Ordinary << "5.4/4.8" << output << QStringList{"0#1", "2#2", "4=2.5"}
                                     << "Output  Ao0 + 02.50";
    QTest::newRow("output memory target") << Ordinary << latest << output << QStringList{"0#2", "1#1"}
                                          << QString::fromUtf8("Output \u8bb0\u5fc6\u76ee\u6807 M-Ai1");
    // A pattern has one combo row per point. Items 0 to 3 are written as "-", the point's own
    // number, "x" and "^", so item 1 in row 0 gives 0 and item 3 in row 3 gives "^".
    QTest::newRow("combined outputs") << Ordinary << latest << int(K::CombinedOutputY) << QStringList{"0#1", "2#2", "3#3"}
                                      << "Y 0/-/x/^/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-";
    QTest::newRow("and inputs") << Ordinary << latest << int(K::And) << QStringList{"1#1", "10#2"}
                                << "A -/1/-/-/-/-/-/-/-/-/x/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-";
    // An active point is written as its number and not as a 1, which the last point shows: row 31
    // gives 31.
    QTest::newRow("or inputs") << Ordinary << latest << int(K::Huo) << QStringList{"31#1"}
                               << "H -/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/31";

    // Pulses.
    const int pulse = K::Pulse;
    QTest::newRow("pulse fresh") << Ordinary << latest << pulse << QStringList{} << "P-X Speed000.00KHz";
    QTest::newRow("pulse speed") << Ordinary << latest << pulse << QStringList{"3=10"} << "P-X Speed010.00KHz";
    // The speed source in row 2 decides what row 3 means: a frequency in KHz, or the index of an
    // Sval.
    QTest::newRow("pulse sval") << Ordinary << latest << pulse << QStringList{"0#1", "2#1", "3=5"} << "P-Y Speed=Sval05";
    QTest::newRow("pulse forward mm") << Ordinary << latest << pulse << QStringList{"1#1", "4=100"}
                                      << "P-X FWD 0100.00 mm";
    // Turns can come from an Lval, chosen in row 3 once row 2 has set the unit. The unit has to be
    // picked first, because it decides what row 3 offers.
    QTest::newRow("pulse reverse turns lval") << Ordinary << latest << pulse
                                              << QStringList{"0#2", "1#2", "2#1", "3#1", "4=3"}
                                              << "P-Z REV =Lval03 CircleQ";
    // A pulse count is nine digits without decimals, unlike millimetres and turns, which use four
    // digits and two decimals.
    QTest::newRow("pulse forward pulses") << Ordinary << latest << pulse << QStringList{"0#3", "1#1", "2#2", "4=12000"}
                                          << "P-W FWD 000012000Ps";
    // A limitless move has no count, so the number row disappears and only the type row remains
    // below the unit.
    QTest::newRow("pulse limitless") << Ordinary << latest << pulse << QStringList{"1#1", "2#2", "3#1"}
                                     << "P-X FWD LimitlessPs";
    QTest::newRow("pulse braking") << Ordinary << latest << pulse << QStringList{"1#3"} << "P-X    Braking   ";
    // Waiting is accepted here because the task is an ordinary one; scanTaskTakesNoWaiting()
    // covers the refusal.
    QTest::newRow("pulse waiting, ordinary task") << Ordinary << latest << pulse << QStringList{"1#4"}
                                                  << "P-X    Waiting   ";
    // Duty is kept in whole tens and cut downwards: 45 gives 40, 99 gives 90 and 5 gives 00.
    QTest::newRow("pulse duty") << Ordinary << latest << pulse << QStringList{"1#7", "2=45"} << "P-X Duty40%";
    QTest::newRow("pulse duty 99") << Ordinary << latest << pulse << QStringList{"1#7", "2=99"} << "P-X Duty90%";
    QTest::newRow("pulse duty 5") << Ordinary << latest << pulse << QStringList{"1#7", "2=5"} << "P-X Duty00%";
    // Acceleration time is cut to whole hundreds: 1234 gives 1200, and 50 gives 0000. The upper
    // limit is 2000, so 2500 becomes 2000.
    QTest::newRow("pulse acceleration") << Ordinary << latest << pulse << QStringList{"1#9", "2=1234"}
                                        << "P-X AccelerationTime1200ms";
    QTest::newRow("pulse acceleration 50") << Ordinary << latest << pulse << QStringList{"1#9", "2=50"}
                                           << "P-X AccelerationTime0000ms";
    QTest::newRow("pulse acceleration clamped") << Ordinary << latest << pulse << QStringList{"1#9", "2=2500"}
                                                << "P-X AccelerationTime2000ms";
    // A location has a sign row of its own in row 2, which pushes the unit to row 3, the source to
    // row 4 and the number to row 5.
    QTest::newRow("pulse location negative") << Ordinary << latest << pulse << QStringList{"1#12", "2#1", "5=12.5"}
                                             << "P-X Location -0012.50 mm";
    // A positive location leaves a blank where the minus would stand, hence the two blanks before
    // C07.
    QTest::newRow("pulse location counter") << Ordinary << latest << pulse
                                            << QStringList{"0#1", "1#12", "3#2", "4#1", "5=7"} << "P-Y Location  C07Ps";
}

// Starts from a bare command name, so the rows hold their defaults until the edits are applied and
// a case has to list only what differs from them.
void tst_O_OAttributeRichCommands::composeFromRows()
{
    QFETCH(int, task);
    QFETCH(QString, versions);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QString, expected);

    AttributePanelRig rig;
    // Done before take(), so that the first rows are already built in the form the case asks for
    // and the edit indices fit them.
    useVersions(rig.panel, versions);
    rig.take(task, AttributePanelRig::nameOf(kind));
    // Checked before the edits: if the name were taken for another kind, the edits would land in
    // unrelated rows and the text mismatch would hide the cause.
    QCOMPARE(rig.panel.attributeType, kind);
    rig.apply(edits);
    QCOMPARE(rig.compose(task), expected);
}

void tst_O_OAttributeRichCommands::parseAndComposeAgain_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("text");
    for (const Example& e : examples) {
        const QString text = QString::fromUtf8(e.text);
        // The tag carries the text and the versions, so a failure names its example. Both places
        // are filled by one arg() call, so a percent sign in the text, as in "P-X Duty40%", is
        // never read as a place marker. newRow() copies the tag, which lets the temporary string
        // go.
        QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(text, QString::fromLatin1(e.versions))))
                << e.task << QString::fromLatin1(e.versions) << text;
    }
}

// Parses an example, composes it from the resulting rows and expects the same text back, which
// catches a parser and a composer that disagree on a detail such as padding.
void tst_O_OAttributeRichCommands::parseAndComposeAgain()
{
    QFETCH(int, task);
    QFETCH(QString, versions);
    QFETCH(QString, text);

    AttributePanelRig rig;
    useVersions(rig.panel, versions);
    rig.take(task, text, QStringLiteral("note"));
    // Even the shortest example, the If block end, has a mode row and an annotation. This also
    // guards constLast() below, which must not be called on an empty list.
    QVERIFY(rig.panel.rowCount() >= 2);
    QCOMPARE(rig.values().constLast(), QStringLiteral("note"));
    // The parse ends in the rows the builder makes for its final choices.
    const QStringList parsedNames = rig.names();
    QCOMPARE(rig.compose(task), text);
    // The names are taken before compose() and compared after it. A parse that left rows which
    // composing then had to replace would pass the text check but fail here.
    QCOMPARE(rig.names(), parsedNames);
}

// Texts in which a short marker could be mistaken for another one, so the order of the parser's
// checks matters. Expected rows are written as name|value. No versions are set, so counter texts
// are read in the panel's starting form, the one with eight reference objects.
void tst_O_OAttributeRichCommands::parserPrecedence_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    // Counting from 0, the character at position 4 of "C05=Code1*CLs" is a C, just as in
    // "C05=C07+0001.50". The longer word has to win, or the reference would be read as a counter.
    // The later CLs is still a counter operand.
    QTest::newRow("Code owns the C at position 4")
            << Ordinary << "C05=Code1*CLs"
            << QStringList{"C Counter:|05", "Reference Object:|Code", "Code:|1", "Calculation:|* Multiply",
                           "ValueType:|C Counter", "C Counter:|Ls", "User Annotation:|n"};
    // The same clash for R: position 4 is an R here and also in "C05=R12-Cval03", where it does
    // mean a register.
    QTest::newRow("Rev Speed owns the R at position 4")
            << Ordinary << "C05=Rev Speed0+0001.00"
            << QStringList{"C Counter:|05", "Reference Object:|Rev Speed", "Rev Speed:|0", "Calculation:|+ Plus",
                           "ValueType:|Value", "Value:|0001.00", "User Annotation:|n"};
    // The unit contains a capital C, but the value must stay 0100.00 in turns and not become a
    // counter reference.
    QTest::newRow("CircleQ is no counter")
            << Ordinary << "P-X FWD 0100.00 CircleQ"
            << QStringList{"Pulse X or Y:|P-X", "Pulse Mode:|Forward", "Pulse Unit:|Circle Number",
                           "Turns Mode:|Value", "Value:|0100.00", "User Annotation:|n"};
    // Two counters appear in this text. The one before the sign fills the counter row, and the one
    // after it selects Cxx as the operand type.
    QTest::newRow("a blank before C is a counter")
            << Ordinary << "Wait CLs=C07"
            << QStringList{"Wait Mode:|CounterC", "CounterC:|Ls", "CounterCMode:|=", "Using variables?|Cxx",
                           "Value:|07", "User Annotation:|n"};
    // This text holds a register number and a bit number around the colon, so both must come out
    // as rows; ":R" in the next case has the colon before the register instead.
    QTest::newRow("=== makes a register bit")
            << Ordinary << "WaitR05:03=== ON"
            << QStringList{"Wait Mode:|External RegisterR Bit", "External RegisterR:|05", "Position:|03",
                           "External RegisterRMode:|ON", "User Annotation:|n"};
    QTest::newRow(":R is an external register")
            << Ordinary << "Wait:R12>=Cval07"
            << QStringList{"Wait Mode:|External RegisterR", "External RegisterR:|12", "External RegisterMode:|>=",
                           "Value Type:|Cval", "Value:|07", "User Annotation:|n"};
    // The text starts with "WaitR", as a register bit does, so the whole word has to be recognised
    // before the single letter.
    QTest::newRow("rotation speed text")
            << Ordinary << "WaitRev Speed0  >  00100r"
            << QStringList{"Wait Mode:|Rev Speed", "Rotate speed Number:|0", "Rotate speed Mode:|>",
                           "Rev Speed:|00100", "User Annotation:|n"};
    QTest::newRow("angle text says Deg")
            << Ordinary << QString::fromUtf8("WaitDeg0  >  045\u00b0")
            << QStringList{"Wait Mode:|Angle", "Angle Number:|0", "Angle Mode:|>", "Angle:|045", "User Annotation:|n"};
    // With two plain values, one row holds both ends, joined by "~". Once an Aval takes part, as
    // in the next cases, each end gets its own row in the order of the text.
    QTest::newRow("analog range, value form")
            << Ordinary << "WaitAi0=04.00~20.00"
            << QStringList{"Wait Mode:|Analog InputAi", "Analog InputAi:|Ai0", "Analog InputMode:|= Range of values",
                           "Call the variable?:|NO", "Range of values:|04.00~20.00", "User Annotation:|n"};
    QTest::newRow("analog range, Aval first")
            << Ordinary << "WaitAi0=Aval03~12.50"
            << QStringList{"Wait Mode:|Analog InputAi", "Analog InputAi:|Ai0", "Analog InputMode:|= Range of values",
                           "Call the variable?:|Aval~00.00", "Aval:|03", "Value:|12.50", "User Annotation:|n"};
    QTest::newRow("analog range, Aval last")
            << Ordinary << "WaitAi0=12.50~Aval03"
            << QStringList{"Wait Mode:|Analog InputAi", "Analog InputAi:|Ai0", "Analog InputMode:|= Range of values",
                           "Call the variable?:|00.00~Aval", "Value:|12.50", "Aval:|03", "User Annotation:|n"};
    // Only with two Avals are the rows numbered, Aval0 and Aval1, which keeps the two names apart.
    QTest::newRow("analog range, two Avals")
            << Ordinary << "WaitAi1=Aval03~Aval04"
            << QStringList{"Wait Mode:|Analog InputAi", "Analog InputAi:|Ai1", "Analog InputMode:|= Range of values",
                           "Call the variable?:|Aval1~Aval2", "Aval0:|03", "Aval1:|04", "User Annotation:|n"};
    QTest::newRow("output analog aval")
            << Ordinary << "Output  Ao1 = Aval07"
            << QStringList{"Output Mode:|\u6a21\u62df\u91cf\u8f93\u51faAo", "AnalogAo:|Ao1",
                           "AoOutput Mode:|Output Value =", "Use Aval's Value:|Aval", "Aval:|07", "User Annotation:|n"};
    // Reading a Scan text must pick the item from the Scan list, where the task entry shifts the
    // positions. Using the Wait position would show a neighbouring condition in row 0.
    QTest::newRow("scan task keeps the Scan item shift")
            << ScanTask << "ScanNTC1>=25.0"
            << QStringList{"Scan Mode:|NTCTemperature detection", "NTC:|NTC1", "NTCMode:|>=",
                           "Using variables?|Temperature", "Centigrade:|25.0", "User Annotation:|n"};
}

void tst_O_OAttributeRichCommands::parserPrecedence()
{
    QFETCH(int, task);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);

    AttributePanelRig rig;
    rig.take(task, text, QStringLiteral("n"));
    QCOMPARE(rig.rows(), rows);
}

// Lists the row names expected after a series of choices. They are compared exactly, so a label
// without a colon, such as "Minute", has to be written that way here.
void tst_O_OAttributeRichCommands::nestedRebuilds_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("names");

    const int wait = K::Wait;
    QTest::newRow("wait fresh: input with debounce value")
            << Ordinary << latest << wait << QStringList{}
            << QStringList{"Wait Mode:", "Switch InputX:", "Switch InputMode:", "DebounceTime:", "Duration seconds:",
                           "Duration ten milliseconds:", "User Annotation:"};
    QTest::newRow("wait debounce cval: 6 rows")
            << Ordinary << latest << wait << QStringList{"3#1"}
            << QStringList{"Wait Mode:", "Switch InputX:", "Switch InputMode:", "DebounceTime:", "Cval:",
                           "User Annotation:"};
    // Seven rows, with two Aval rows at the bottom. The next case starts from this state to show
    // that both are cleared away.
    QTest::newRow("analog range Aval1~Aval2: deepest")
            << Ordinary << latest << wait << QStringList{"0#1", "2#5", "3#3"}
            << QStringList{"Wait Mode:", "Analog InputAi:", "Analog InputMode:", "Call the variable?:", "Aval0:",
                           "Aval1:", "User Annotation:"};
    // Leaving the range mode must drop both Aval rows and offer the plain list again, in which
    // item 1 is M-Ai. Rows left over from the earlier mode would show up as extra names.
    QTest::newRow("analog back from range to M-Ai")
            << Ordinary << latest << wait << QStringList{"0#1", "2#5", "3#3", "2#1", "3#1"}
            << QStringList{"Wait Mode:", "Analog InputAi:", "Analog InputMode:", "Call the variable?:", "M-Ai:",
                           "User Annotation:"};
    QTest::newRow("switch output") << Ordinary << latest << wait << QStringList{"0#2"}
                                   << QStringList{"Wait Mode:", "Switch OuputY:", "Switch OuputMode:",
                                                  "User Annotation:"};
    // The longest condition: four time rows instead of a single value row, eight rows in total.
    QTest::newRow("timer")
            << Ordinary << latest << wait << QStringList{"0#5"}
            << QStringList{"Wait Mode:", "TimerM:", "TimerMMode:", "Hour:", "Minute", "Second", "Ten milliseconds",
                           "User Annotation:"};
    QTest::newRow("scan angle =")
            << ScanTask << latest << int(K::Scan) << QStringList{"0#9", "2#2"}
            << QStringList{"Scan Mode:", "Angle Number:", "Angle Mode:", "Angle0:", "Angle1:", "User Annotation:"};
    QTest::newRow("scan rotation speed")
            << ScanTask << latest << int(K::Scan) << QStringList{"0#10"}
            << QStringList{"Scan Mode:", "Rotate speed Number:", "Rotate speed Mode:", "Rev Speed:",
                           "User Annotation:"};
    QTest::newRow("if block end") << Ordinary << latest << int(K::If) << QStringList{"0#12"}
                                  << QStringList{"If Mode:", "User Annotation:"};
    QTest::newRow("counter 5.4 equals")
            << Ordinary << latest << int(K::Counter) << QStringList{"1#4", "2#1"}
            << QStringList{"C Counter:", "Reference Object:", QString::fromUtf8("=====\u7b49\u4e8e"), "Cval:",
                           "User Annotation:"};
    // The label "C Counter:" appears twice, for the target and for the operand. Names therefore do
    // not identify a row, which is why the edits use indices.
    QTest::newRow("counter 5.4 pulse")
            << Ordinary << latest << int(K::Counter) << QStringList{"1#3", "4#2"}
            << QStringList{"C Counter:", "Reference Object:", "Pulse:", "Calculation:", "ValueType:", "C Counter:",
                           "User Annotation:"};
    QTest::newRow("output 5.5 limit amplitude: 6 rows")
            << Ordinary << latest << int(K::Output) << QStringList{"0#1", "2#1", "4#2"}
            << QStringList{"Output Mode:", "AnalogAo:", "AoOutput Mode:", "FollowAi:", "FollowMode:",
                           "User Annotation:"};
    QTest::newRow("output 4.8 follow")
            << Ordinary << "5.4/4.8" << int(K::Output) << QStringList{"0#1", "2#1"}
            << QStringList{"Output Mode:", "AnalogAo:", "AoOutput Mode:", "FollowAi:", "coefficient:",
                           "User Annotation:"};
    QTest::newRow("pulse reverse pulses limitless: 5 rows")
            << Ordinary << latest << int(K::Pulse) << QStringList{"1#2", "2#2", "3#1"}
            << QStringList{"Pulse X or Y:", "Pulse Mode:", "Pulse Unit:", "Pulse NumberType:", "User Annotation:"};
    // Three choices are nested here: the sign row is there because of the mode, the turns mode
    // because of the unit, and the Lval row because of the turns mode.
    QTest::newRow("pulse location turns lval")
            << Ordinary << latest << int(K::Pulse) << QStringList{"1#12", "3#1", "4#1"}
            << QStringList{"Pulse X or Y:", "Pulse Mode:", "PlusMinus:", "Pulse Unit:", "Turns Mode:", "Lval:",
                           "User Annotation:"};
}

// Checks the shape of the rows alone, and that the user's annotation survives every rebuild made
// by the edits.
void tst_O_OAttributeRichCommands::nestedRebuilds()
{
    QFETCH(int, task);
    QFETCH(QString, versions);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, names);

    AttributePanelRig rig;
    useVersions(rig.panel, versions);
    rig.take(task, AttributePanelRig::nameOf(kind));
    // The annotation is the last row in every form, so it is addressed from the end; its index
    // changes as rows come and go.
    rig.panel.setItemText(rig.panel.rowCount() - 1, 1, QStringLiteral("kept"));
    rig.apply(edits);
    QCOMPARE(rig.names(), names);
    QCOMPARE(rig.values().constLast(), QStringLiteral("kept"));
}

// Changes the version while a counter line is on the panel and expects the rows to be rebuilt at
// once, without another take().
void tst_O_OAttributeRichCommands::counterFormFollowsTheVersion()
{
    AttributePanelRig rig;
    rig.take(Ordinary, QStringLiteral("C05=C07+0001.50"));
    QCOMPARE(rig.panel.rowCount(), 7);
    // Both newer forms have seven rows, so the row count cannot tell them apart. The length of the
    // reference list does: eight entries for 5.4, five for 5.1.
    QCOMPARE(rig.panel.data(1, 1, O_OTableBaseModel::ComboBox).toStringList().size(), 8);
    // This overload takes a range label and no command kind; with a counter line on the panel, it
    // is the counter form that changes. Four rows and the annotation remain.
    rig.panel.setVersion(QStringLiteral("<=(V5.0)"));
    QCOMPARE(rig.panel.rowCount(), 5);
    QCOMPARE(rig.panel.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Attribute(CounterC)V5.0"));
    rig.panel.setVersion(QStringLiteral("V5.1~V5.3"));
    QCOMPARE(rig.panel.rowCount(), 7);
    QCOMPARE(rig.panel.data(1, 1, O_OTableBaseModel::ComboBox).toStringList().size(), 5);
    rig.panel.setVersion(QStringLiteral(">=(V5.3)"));
    QCOMPARE(rig.panel.rowCount(), 7);
    QCOMPARE(rig.panel.data(1, 1, O_OTableBaseModel::ComboBox).toStringList().size(), 8);
    // A 4.8 text parses in the 4.8 form.
    rig.panel.setVersion(int(K::Counter), QVersionNumber(4, 8));
    // The blanks around "=" belong to the 4.8 form, where "=" is an operator and not the start of
    // a reference object. The version therefore has to be set before this text is parsed.
    rig.take(Ordinary, QStringLiteral("C05 = C07"));
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas. The last value is empty, since take() was given no note.
    QCOMPARE(rig.values(), (QStringList{"05", "=", "Cxx", "07", ""}));
}

// The controller image has no waiting slot in a scan task: the choice is
// refused with one message and the panel shows the line's own mode again.
void tst_O_OAttributeRichCommands::scanTaskTakesNoWaiting()
{
    AttributePanelRig rig;
    // Both spies are created before the choice, because a QSignalSpy records only what is emitted
    // after it is connected.
    QSignalSpy said(&rig.panel, &O_OAttributeTableModel::message);
    QSignalSpy bottom(&rig.program.host, &O_OTaskTableHost::modeMessage);
    rig.take(ScanTask, QStringLiteral("P-X Speed010.00KHz"), QStringLiteral("n"));
    rig.waitGuard();
    // Row 1 is the pulse mode and item 4 is Waiting, the same choice as "1#4" in the compose
    // cases.
    rig.panel.layerChanged(1, 4);
    // The program line must be untouched: the refusal has to come before anything is written, not
    // be undone afterwards.
    QCOMPARE(rig.text(ScanTask), QStringLiteral("P-X Speed010.00KHz"));
    QCOMPARE(said.count(), 1);
    // The panel's own signal carries it to the message window (connected
    // at start-up); the tables' host does not say it a second time.
    QCOMPARE(bottom.count(), 0);
    // The panel has gone back to Speed with its value and note intact. Stopping at the refusal
    // would leave it showing a mode the program line does not have.
    QCOMPARE(rig.rows(), (QStringList{"Pulse X or Y:|P-X", "Pulse Mode:|Speed", "Use Sval's Value?|Speed Value KHz:",
                                      "Value:|010.00", "User Annotation:|n"}));
    // The same choice in an ordinary task is written.
    rig.take(Ordinary, QStringLiteral("P-X Speed010.00KHz"));
    rig.waitGuard();
    rig.panel.layerChanged(1, 4);
    QCOMPARE(rig.text(Ordinary), QStringLiteral("P-X    Waiting   "));
    // The spy counts from its creation, so a total of still one means that the accepted choice
    // gave no message.
    QCOMPARE(said.count(), 1);
}

// Switching a Scan line from an input to a task carries the number in row 1 over: X05 becomes
// Task05. The OFF in row 2 is not carried over; the mode shows Pause, as it does for a newly
// chosen task.
void tst_O_OAttributeRichCommands::scanTaskKeepsRowOne()
{
    AttributePanelRig rig;
    rig.take(ScanTask, QStringLiteral("Scan  X05==   OFF"), QStringLiteral("n"));
    rig.panel.layerChanged(0, 6);
    QCOMPARE(rig.rows(), (QStringList{"Scan Mode:|Task", "Task Number:|05", "Task Mode:|Pause", "User Annotation:|n"}));
    QCOMPARE(rig.compose(ScanTask), QStringLiteral("Scan  Task05  Pause"));
}

// Each case is a kind in one of its forms, so the counter is walked in three versions and the
// output in two.
void tst_O_OAttributeRichCommands::everyChoiceRebuildsOnlyRowsBelow_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<int>("kind");

    QTest::newRow("wait") << Ordinary << latest << int(K::Wait);
    QTest::newRow("scan") << ScanTask << latest << int(K::Scan);
    QTest::newRow("if") << Ordinary << latest << int(K::If);
    QTest::newRow("counter 4.8") << Ordinary << "4.8/5.5" << int(K::Counter);
    QTest::newRow("counter 5.1") << Ordinary << "5.1/5.5" << int(K::Counter);
    QTest::newRow("counter 5.4") << Ordinary << latest << int(K::Counter);
    QTest::newRow("output 4.8") << Ordinary << "5.4/4.8" << int(K::Output);
    QTest::newRow("output 5.5") << Ordinary << latest << int(K::Output);
    // This walk must stay in an ordinary task. In a scan task the Waiting choice is refused and
    // reverted, and the check that a choice stays made would fail.
    QTest::newRow("pulse") << Ordinary << latest << int(K::Pulse);
    QTest::newRow("combined outputs") << Ordinary << latest << int(K::CombinedOutputY);
}

// A seeded walk over the combo cells: each choice leaves every row above
// its own exactly as it was, and the choice itself stays made.
void tst_O_OAttributeRichCommands::everyChoiceRebuildsOnlyRowsBelow()
{
    QFETCH(int, task);
    QFETCH(QString, versions);
    QFETCH(int, kind);

    AttributePanelRig rig;
    useVersions(rig.panel, versions);
    rig.take(task, AttributePanelRig::nameOf(kind));
    // A fixed seed gives the same sequence of choices on each run, so a failing step can be
    // reproduced.
    QRandomGenerator random(7);
    // Names and choices; typed values are left out, since the compose that
    // follows a choice writes them back normalised.
    const auto snapshot = [&rig](int below) {
        QStringList rows;
        for (int r = 0; r < below; ++r) {
            // The item list is recorded along with the current index, because a rebuild could keep
            // the index while changing what the items mean.
            rows << rig.names().at(r) + "|" + rig.panel.data(r, 1, O_OTableBaseModel::ComboBox).toStringList().join(",")
                            + "|" + QString::number(rig.panel.getItemComboBoxCurrentIndex(r));
        }
        return rows;
    };
    for (int step = 0; step < 300; ++step) {
        QList<int> combos;
        // Stops before the last row, which is the annotation and not a choice.
        for (int r = 0; r < rig.panel.rowCount() - 1; ++r) {
            if (rig.panel.data(r, 1, O_OTableBaseModel::QuickType).toInt() == O_OTableBaseModel::ComboBox)
                combos << r;
        }
        // Checked before the draw: with no combo cells there would be no valid index for at().
        QVERIFY(!combos.isEmpty());
        const int row = combos.at(int(random.bounded(quint32(combos.size()))));
        const int items = rig.panel.data(row, 1, O_OTableBaseModel::ComboBox).toStringList().size();
        const int item = int(random.bounded(quint32(items)));
        // Taken before the choice and covering only the rows above it; the chosen row itself is
        // expected to change.
        const QStringList above = snapshot(row);
        // The note differs in each step, so a rebuild that brought back an older note would be
        // noticed.
        rig.panel.setItemText(rig.panel.rowCount() - 1, 1, QStringLiteral("note %1").arg(step));
        rig.panel.layerChanged(row, item);
        QCOMPARE(snapshot(row), above);
        // A rebuild that reset the chosen row to its first item would pass the check above, since
        // that row is not part of the snapshot.
        QCOMPARE(rig.panel.getItemComboBoxCurrentIndex(row), item);
        QCOMPARE(rig.values().constLast(), QStringLiteral("note %1").arg(step));
        QCOMPARE(rig.names().constLast(), QStringLiteral("User Annotation:"));
    }
}

// Covers pattern texts that compose() would not write: the older form with one character per point
// and no slashes, lists that are too short, and lists that are too long.
void tst_O_OAttributeRichCommands::patternsOlderFormAndLimits()
{
    AttributePanelRig rig;
    rig.take(Ordinary, QStringLiteral("A -1x-------------"));
    // Thirty-two points and the annotation. The text describes fewer points than that, and the
    // remaining ones must read as "- None".
    QCOMPARE(rig.panel.rowCount(), 33);
    QStringList expected;
    for (int point = 0; point < 32; ++point)
        expected << QStringLiteral("- None");
    // In the older form the place of a character gives its point: "1" at place 1 and "x" at place
    // 2, counted from 0.
    expected[1] = QStringLiteral("1 ON");
    expected[2] = QStringLiteral("x OFF");
    // The annotation row, empty because no note was passed.
    expected << QString();
    QCOMPARE(rig.values(), expected);
    // "^" is REVERSE for outputs and ON for inputs.
    rig.take(Ordinary, QStringLiteral("H ^/^"));
    // The point's own number is shown in front of ON, so the same "^" reads "0 ON" in one row and
    // "1 ON" in the next.
    QCOMPARE(rig.values().mid(0, 2), (QStringList{"0 ON", "1 ON"}));
    rig.take(Ordinary, QStringLiteral("Y ^/^"));
    QCOMPARE(rig.values().mid(0, 2), (QStringList{"^ REVERSE", "^ REVERSE"}));
    // More than 32 parts, a short older form: only the rows there are.
    QStringList many;
    for (int part = 0; part < 40; ++part)
        many << QStringLiteral("x");
    // Forty parts for 32 points. The surplus must be dropped, and above all must not be written
    // into the annotation row that follows point 31.
    rig.take(Ordinary, "Y " + many.join(QLatin1Char('/')));
    QCOMPARE(rig.panel.rowCount(), 33);
    QCOMPARE(rig.values().at(31), QStringLiteral("x OFF"));
    // A single character without a slash is read as the older form: it sets point 0 and leaves the
    // others at none.
    rig.take(Ordinary, QStringLiteral("A x"));
    QCOMPARE(rig.values().at(0), QStringLiteral("x OFF"));
    QCOMPARE(rig.values().at(1), QStringLiteral("- None"));
    // A choice in one row rebuilds nothing.
    QSignalSpy removed(&rig.panel, &QAbstractItemModel::rowsRemoved);
    // Points do not depend on one another, so this choice must not remove rows. Rebuilding here
    // would replace up to 26 unchanged rows for one edit.
    rig.panel.layerChanged(5, 1);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(rig.values().at(0), QStringLiteral("x OFF"));
}

// Supplies main() with the application object. The .moc include after it is needed because the
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(tst_O_OAttributeRichCommands)
#include "tst_O_OAttributeRichCommands.moc"
