// The task image codec against its own output and against hostile input,
// built alone with AddressSanitizer and UBSan. Random tables of every task
// class go through the image and back; valid images are cut (at every
// length through the head and the last slots, at random between), mutated
// (with the check code made right again, so the slot renderers see
// arbitrary words) and replaced by noise; row texts of every kind are cut
// and mutated before encoding. The seed is printed and can be
// set with KORVANE_SEED, so a failure repeats.

#include "O_O.h"
#include "O_OTaskImageCodec.h"

#include <QRandomGenerator>
#include <QTest>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

// Closes the tables built below. It takes a slot of its own, so at most 179 other rows fit beside
// it in the 180 slots.
const QString End = QStringLiteral("END----------------");

// Falls back to the fixed number when the variable is unset, not decimal, negative or too large
// for 32 bits. Each test function starts its own generator from this value, so running one
// function alone draws the same sequence as running them all.
quint32 seed()
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("KORVANE_SEED").toUInt(&ok);
    return ok ? value : 20261212u;
}

// Composes random row texts in the spelling the decoder is expected to write back, blanks
// included, since roundTrip() compares them exactly. The public methods each give one row or one
// piece of a row, and the context passed in picks the forms that suit the firmware, the type text
// and the axis units. It draws from the caller's generator, so adding or moving a draw changes all
// the rows that follow for a given seed.
class Rows
{
public:
    explicit Rows(QRandomGenerator& random) : m_random(random) {}

    // bounded() leaves out its upper limit, hence the + 1: nn(99) covers 00 to 99.
    QString nn(int max) { return two(int(m_random.bounded(max + 1))); }
    // Built digit by digit, so leading zeros stay and the count may exceed what an int can hold,
    // as with digits(10).
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::number(m_random.bounded(10));
        return text;
    }
    // The list must not be empty. Callers pass temporary lists, so the returned reference is good
    // only until the end of the full expression; they copy the string within it. Building such a
    // list also runs the draws of the entries that are not picked.
    template <typename T>
    const T& pick(const QList<T>& list) { return list.at(int(m_random.bounded(list.size()))); }

    // A date value as the panel composes it: a number or a letter code.
    QString dateValue(int max)
    {
        // One value in four is a letter code from A0 to E9, whatever max is; the others are 00 to
        // max.
        if (m_random.bounded(4) == 0)
            return QString(QLatin1Char(char('A' + m_random.bounded(5)))) + QString::number(m_random.bounded(10));
        return nn(max);
    }

    QString time() { return nn(99) + ":" + nn(59) + ":" + nn(59) + "." + nn(99); }

    QString ordinary(const O_OTaskImageContext& c, bool history)
    {
        // The history row is the last number, 23, and can only come up when history is true. Kinds
        // with two case labels are drawn twice as often.
        switch (m_random.bounded(history ? 24 : 23)) {
        case 0: return "Delay  " + time();
        case 1: return "Delay==M" + nn(99);
        // Targets run from 000 to 179, the row numbers of a full table.
        case 2: return "Jump  Hn ====" + two(int(m_random.bounded(180)), 3);
        case 3: return "Jump  Hn ====C" + nn(99);
        case 4: return "Loop  " + two(int(m_random.bounded(180)), 3) + "Hn" + digits(4) + "Ts";
        case 5: return "Loop  " + two(int(m_random.bounded(180)), 3) + "HnCval" + nn(49);
        case 6: return "Loop  " + two(int(m_random.bounded(180)), 3) + "HnC" + nn(99);
        case 7: return "T" + nn(24) + "  00:00:00.00";
        case 8: return timerM();
        case 9: return coder();
        case 10:
            return "Task" + nn(64) + "     " + pick(QStringList{"Pause", "Stop", "Run", "Hold", "Rst", "Wait and Stop"});
        case 11:
            return "Read Add Hw" + nn(99) + "-->RegAdd" + hexDigits(4) + "H  Length" + QString::number(1 + m_random.bounded(3))
                   + "  ValSaveAs:R" + nn(99) + "~R:" + nn(99);
        case 12: case 13: return condition(m_random.bounded(2) ? "Wait" : "If", c);
        case 14: case 15: return output(c);
        case 16: return pattern(pick(QStringList{"A ", "H ", "Y "}), c);
        case 17: case 18: return counter(c);
        case 19: return tx(c);
        case 20: return tw();
        case 21: case 22: return pulse(c, true);
        default: return historyRow();
        }
    }

    QString scan(const O_OTaskImageContext& c, bool history)
    {
        // As in ordinary(), the extra number lets the default branch be reached only with history
        // rows allowed. The rows here differ in part: more task words, the Scan command, and no
        // waiting row for the pulse axes.
        switch (m_random.bounded(history ? 12 : 11)) {
        case 0: return timerM();
        case 1: return coder();
        case 2:
            return "Task" + nn(64) + "     "
                   + pick(QStringList{"Pause", "Stop", "Run", "Hold", "Rst", "Wait and Stop", "Run/Paus", "Run/Stop",
                                      "Run/Hold"});
        case 3: case 4: return condition("Scan", c);
        case 5: return output(c);
        case 6: return pattern(pick(QStringList{"A ", "H ", "Y "}), c);
        case 7: return counter(c);
        case 8: return tx(c);
        case 9: return tw();
        case 10: return pulse(c, false);
        default: return historyRow();
        }
    }

    // Conditions as the decoder writes them back ("99" for "Ls").
    QString condition(const QString& command, const O_OTaskImageContext& c)
    {
        const bool scanCommand = command == QLatin1String("Scan");
        // Gates the Cval operand of the R comparison and the Aval operand of the NTC comparison.
        // An unset version sorts below 4.5 and so gets plain digits.
        const bool references = c.firmware >= QVersionNumber(4, 5);
        const QString edge = pick(QStringList{"ON", "OFF", "Rising", "Falling"});
        switch (m_random.bounded(scanCommand ? 13 : 13)) {
        case 0:
            // The Scan form ends after the edge; Wait and If go on with a Cval reference or two
            // two-digit numbers, as in "IfX05 ON 0510".
            if (scanCommand)
                return command + "  X" + nn(31) + "==   " + edge;
            return command + "X" + nn(31) + " " + edge + " " + (m_random.bounded(2) ? "Cval" + nn(49) : nn(99) + nn(99));
        case 1: {
            QString reference = pick(QStringList{analog(29), "M-Ai" + bit(), "Aval" + nn(49), "C" + nn(99)});
            return command + "Ai" + bit() + sign() + reference;
        }
        case 2: {
            // Each call draws afresh, so the two bounds are independent and the first may be the
            // larger one.
            auto bound = [this] { return m_random.bounded(2) ? "Aval" + nn(49) : analog(20); };
            return command + "Ai" + bit() + "=" + bound() + "~" + bound();
        }
        case 3: return command + "  Y" + nn(31) + "=====" + edge;
        case 4:
            return command + ":R" + nn(99) + sign() + (references && m_random.bounded(2) ? "Cval" + nn(49) : digits(10));
        case 5: {
            const QString reference = pick(QStringList{digits(8), "Cval" + nn(49), "C" + nn(99)});
            return command + " C" + nn(99) + sign() + reference;
        }
        // The blank at the end belongs to the row text; without it the decoded row would not
        // compare equal.
        case 6: return command + " M" + nn(99) + sign() + nn(99) + " " + nn(59) + " " + nn(59) + " " + nn(99) + " ";
        case 7:
            if (scanCommand)
                return command + "  Task" + nn(59) + "  " + pick(QStringList{"Pause", "Stop", "Run", "Hold"});
            return command + "------------END";
        case 8: {
            // The decimal comes from bit(), so plain values end in .0 or .1. The minus sign is
            // drawn separately and can also stand before Aval.
            const QString value = references && m_random.bounded(2) ? "Aval" + nn(49) : digits(2) + "." + bit();
            return command + "NTC" + bit() + sign() + (m_random.bounded(2) ? "-" : "") + value;
        }
        case 9: return command + "R" + nn(99) + ":" + nn(31) + "=== " + pick(QStringList{"ON", "OFF"});
        case 10:
        case 11: {
            const bool angle = m_random.bounded(2);
            const QString word = angle ? QStringLiteral("Deg") : QStringLiteral("Rev Speed");
            const QString unit = angle ? QStringLiteral("\u00b0") : QStringLiteral("r");
            const int width = angle ? 3 : 5;
            // The range form goes with the equals sign alone, for example "IfDeg0  =  045°-090°";
            // the other four signs take a single value.
            if (m_random.bounded(2))
                return command + word + bit() + "  =  " + digits(width) + unit + "-" + digits(width) + unit;
            return command + word + bit() + "  " + pick(QStringList{">", "<", ">=", "<="}) + "  " + digits(width) + unit;
        }
        default:
            // "Unit Dis" is written with an equals sign and plain digits, while "Length" takes any
            // of the five signs, an optional minus and possibly a Cval reference.
            if (m_random.bounded(2))
                return command + "Unit Dis" + bit() + "  =  " + digits(10) + "." + digits(2) + "mm";
            return command + "Length" + bit() + "  " + sign() + "  " + (m_random.bounded(2) ? "-" : "")
                   + (m_random.bounded(2) ? "Cval" + nn(49) : digits(10) + "." + digits(2) + "mm");
        }
    }

    QString output(const O_OTaskImageContext& c)
    {
        // From 5.5 on, the scaled and offset analog outputs are spelled differently and gain
        // operands. The rows must follow this, because roundTrip() expects the encoder to accept
        // them without a message.
        const bool fresh = c.firmware >= QVersionNumber(5, 5);
        const QString ao = "Output  Ao" + bit();
        switch (m_random.bounded(7)) {
        case 0: return "Output  Y" + nn(31) + "====" + pick(QStringList{"ON", "OFF", "Overturn"});
        case 1: return ao + " = " + analog(20);
        case 2: return ao + " = Aval" + nn(49);
        case 3:
            // The older spelling has two equals signs, "Output  Ao0==Ai1*1.25"; the newer has one
            // and may carry the arrow after it.
            if (!fresh)
                return ao + "==Ai" + bit() + "*" + bit() + "." + digits(2);
            if (m_random.bounded(3) == 0)
                return ao + "=Ai" + bit() + "LimitAmplitude";
            return ao + "=" + (m_random.bounded(2) ? "\u2195" : "") + "Ai" + bit() + "*" + bit() + "." + digits(2);
        case 4:
        case 5: {
            const QString direction = m_random.bounded(2) ? " + " : " - ";
            // Older firmware gets "Output  Ao0 + 12.34" with a constant up to 20.00. Newer
            // firmware gets "Output  Ao0= + 12.34", with constants up to 29.00 or a Cval or C
            // reference.
            if (!fresh)
                return ao + direction + analog(20);
            return ao + "=" + direction + pick(QStringList{analog(29), "Cval" + nn(49), "C" + nn(99)});
        }
        default: return QStringLiteral("Output \u8bb0\u5fc6\u76ee\u6807 M-Ai") + bit();
        }
    }

    QString pattern(const QString& prefix, const O_OTaskImageContext& c)
    {
        // Decides whether entries 16 to 31 may be set. Either the version or the type text is
        // enough; otherwise those entries are written as "-" without a draw.
        const bool wide = c.firmware >= QVersionNumber(4, 5) || c.typeText.contains("32x32");
        const bool outputs = prefix == QLatin1String("Y ");
        QStringList entries;
        for (int j = 0; j < 32; ++j) {
            // The fourth state, "^", is left to the "Y " prefix. State 1 writes the entry's own
            // number, so entry 5 appears as "5".
            const int state = j >= 16 && !wide ? 0 : int(m_random.bounded(outputs ? 4 : 3));
            entries << (state == 0 ? QStringLiteral("-") : state == 1 ? QString::number(j)
                                                   : state == 2 ? QStringLiteral("x") : QStringLiteral("^"));
        }
        return prefix + entries.join('/');
    }

    QString counter(const O_OTaskImageContext& c)
    {
        const QString head = "C" + nn(99);
        const QString reference = pick(QStringList{"Cval" + nn(49), "C" + nn(99)});
        // Three spellings by version: below 5.1 "C05 + 00000010", from 5.1 on "C05======00000010"
        // or a source with an operator and operand such as "C05=Code1*Cval03", and from 5.3 on
        // three more kinds of source.
        if (c.firmware < QVersionNumber(5, 1))
            return head + " " + pick(QStringList{"+", "-", "="}) + " " + (m_random.bounded(2) ? digits(8) : reference);
        if (m_random.bounded(4) == 0)
            return head + "======" + (m_random.bounded(2) ? digits(8) : reference);
        QStringList sources{"C" + nn(99), "R" + nn(99), "Code" + digits(1), "Pulse" + pick(QStringList{"X", "Y", "Z", "W"})};
        if (c.firmware >= QVersionNumber(5, 3))
            sources << "Rev Speed" + digits(1) << "Ai" + digits(1) << "NTC" + digits(1);
        const QString operand = m_random.bounded(2) ? digits(4) + "." + digits(2) : reference;
        return head + "=" + pick(sources) + pick(QStringList{"+", "-", "*", "/"}) + operand;
    }

    QString tx(const O_OTaskImageContext& c)
    {
        // X and Y numbers stop at 30 here, although the conditions and outputs above go up to 31.
        QStringList values{digits(5), "R" + nn(99), "C" + nn(99), "X" + nn(30), "X.All", "Y" + nn(30), "Y.All",
                           "Ai" + digits(1), "NTC" + digits(1), "T0-T24", "RunStop", "Aval(All)", "Cval(All)",
                           "Sval(All)", "Lval(All)", "C0-C99", "R0-R49"};
        if (c.firmware >= QVersionNumber(4, 5))
            values << "Cval" + nn(49);
        return "TX=" + nn(99) + "R" + digits(5) + "V" + pick(values) + pick(QStringList{" 485-1", " 485-2"});
    }

    QString tw()
    {
        return "TW=" + nn(99) + "    CH" + digits(3) + " " + pick(QStringList{"ON", "OFF"})
               + pick(QStringList{" 485-1", " 485-2"});
    }

    QString pulse(const O_OTaskImageContext& c, bool ordinary)
    {
        // The axis number selects both the letter and the entry of pulseUnits, so the two have to
        // keep the order X, Y, Z, W.
        const int axis = int(m_random.bounded(4));
        const QString word = QStringLiteral("P-") + QLatin1Char("XYZW"[axis]);
        const int unit = c.pulseUnits[axis];
        // Used for units 0 and 1 only; from 2 on, the moves and locations below return early with
        // "Ps" and whole numbers.
        const QString unitWord = unit == 0 ? QStringLiteral(" mm") : QStringLiteral(" CircleQ");
        switch (m_random.bounded(ordinary ? 14 : 13)) {
        // The first digit is 0 or 1, which gives 000.00 to 199.99.
        case 0: return word + " Speed" + QString::number(m_random.bounded(2)) + digits(2) + "." + digits(2) + "KHz";
        case 1: return word + " Speed=Sval" + nn(24);
        case 2:
        case 3: {
            const QString direction = m_random.bounded(2) ? " FWD " : " REV ";
            if (unit >= 2)
                return word + direction + pick(QStringList{digits(9), "Limitless", "C" + nn(99)}) + "Ps";
            return word + direction + pick(QStringList{digits(4) + "." + digits(2), "=Lval" + nn(24), "Limitless", "C" + nn(99)})
                   + unitWord;
        }
        case 4: return word + "   Braking   ";
        case 5: return word + "  SetSoftZero  ";
        case 6: return word + "  BACKSoftZero  ";
        case 7: return word + "Duty" + digits(1) + "0%";
        case 8: return word + "  SlowDown  ";
        // Draws 0 to 20 and appends "00ms", so times run from 0000ms to 2000ms in steps of 100.
        case 9: return word + "AccelerationTime" + two(int(m_random.bounded(21)), 2) + "00ms";
        case 10: return word + "   " + pick(QStringList{"PositionMemory", "Breakpoint Continuation"}) + "   ";
        case 11:
        case 12: {
            // The sign place is filled with a blank when there is no minus, so the text keeps its
            // width. The local name hides the method sign().
            const QString sign = m_random.bounded(2) ? "-" : " ";
            if (unit >= 2)
                return word + " Location " + sign + pick(QStringList{digits(9), "C" + nn(99)}) + "Ps";
            return word + " Location " + sign + pick(QStringList{digits(4) + "." + digits(2), "=Lval" + nn(24), "C" + nn(99)})
                   + unitWord;
        }
        default: return word + "   Waiting   ";
        }
    }

    QString dater(const O_OTaskImageContext& c)
    {
        if (m_random.bounded(7) == 0)
            return pattern(QStringLiteral("Y "), c);
        QString week;
        // A chosen day shows its number and the others a dash, so the text is seven characters
        // long, for example "0-2--5-".
        for (int d = 0; d < 7; ++d)
            week += m_random.bounded(2) ? QString::number(d) : QStringLiteral("-");
        // All six texts are composed before one is picked, so this uses up the draws of every
        // entry.
        return pick(QStringList{
                "DYear 20" + dateValue(99) + "-20" + dateValue(99),
                "DMonth   " + dateValue(12) + "   -   " + dateValue(12),
                "DDay   " + dateValue(31) + "   -   " + dateValue(31),
                "DWeek    " + week,
                "DTime" + dateValue(23) + ":" + dateValue(59) + ":" + dateValue(59) + " " + dateValue(23) + ":"
                        + dateValue(59) + ":" + dateValue(59),
                "Task" + nn(64) + "     " + pick(QStringList{"Pause", "Stop", "Run", "Wait and Stop"}),
        });
    }

    QString shortcut()
    {
        return pick(QStringList{
                "T" + nn(24) + "  " + time(),
                "Aval" + nn(49) + "  " + digits(2) + "." + digits(2) + " V/mA",
                "Cval" + nn(49) + "  " + digits(8) + "Ts",
                "Sval" + nn(24) + "  " + digits(3) + "." + digits(2) + " KHz",
                "Lval" + nn(24) + "  " + digits(4) + "." + digits(2) + " mm/[]",
                "M-Ai0" + QString::number(m_random.bounded(2)) + "  00.00 V/mA ",
        });
    }

private:
    // Pads on the left and does not cut: two(7, 3) gives "007", and a number wider than the width
    // stays whole.
    static QString two(int value, int width = 2) { return QString::number(value).rightJustified(width, '0'); }
    QString timerM() { return "M" + nn(99) + "     " + pick(QStringList{"Set0", "Run", "Pause"}); }
    QString coder() { return "Coder" + QString::number(m_random.bounded(2)) + "          Set0"; }
    QString historyRow()
    {
        return "History" + pick(QStringList{"X", "Y"}) + nn(31) + "    -" + pick(QStringList{"Open", "Close", "Malfunction"});
    }
    QString bit() { return QString::number(m_random.bounded(2)); }
    QString sign() { return pick(QStringList{">", "<", "=", ">=", "<="}); }
    // An analog constant dd.dd whose first digit stays below the markers.
    QString analog(int max)
    {
        // Works in hundredths with max itself included: 1234 gives "12.34", and analog(20) ends at
        // "20.00".
        const int value = int(m_random.bounded(max * 100 + 1));
        return two(value / 100, 2) + "." + two(value % 100, 2);
    }
    QString hexDigits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("0123456789ABCDEF").at(int(m_random.bounded(16)));
        return text;
    }

    QRandomGenerator& m_random;
};

// The pair of numbers from which O_OTaskImageCodec::taskClass() derives the class of a table.
struct Case
{
    int numbering;
    int task;
};

const QList<Case> taskOfEveryClass{{67, 0},  {67, 59}, {67, 60}, {67, 62}, {67, 63}, {67, 64}, {67, 65},
                                   {23, 0},  {23, 17}, {23, 18}, {23, 19}, {23, 20}, {23, 21}};

// Computes the code over the text exactly as given, so changes of case, cuts and damage must be
// made before this call.
QString withCheck(const QString& image)
{
    return image + O_O::plcCheckCode(image);
}

// A word as the image holds it (four upper-case hex digits) written in
// place: a string per word cost more than the decoding it feeds.
void putWord(QChar* at, quint32 word)
{
    static const char hex[] = "0123456789ABCDEF";
    // Runs from the last place to the first, taking the lowest four bits each time: 0x1A2B puts B
    // in at[3] and 1 in at[0]. Four characters must be available at the pointer; bits above the
    // lowest 16 are dropped.
    for (int i = 3; i >= 0; --i, word >>= 4)
        at[i] = QLatin1Char(hex[word & 0xF]);
}

} // namespace

class tst_O_OTaskImageCodec_robustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip();
    void decoderSurvivesTruncation();
    void decoderSurvivesMutationAndNoise();
    void encoderSurvivesDamagedTexts();
};

void tst_O_OTaskImageCodec_robustness::initTestCase()
{
    qInfo("seed %u (set KORVANE_SEED to repeat another)", seed());
}

// Encodes a random table, decodes the image, compares the rows and encodes the decoded rows again.
// The second encoding catches a decoder that gives equal texts for a table but an encoder that
// does not settle on one image for them.
void tst_O_OTaskImageCodec_robustness::roundTrip()
{
    QRandomGenerator random(seed());
    Rows rows(random);
    // Both sides of every gate, and a version not yet known.
    const QList<QVersionNumber> firmwares{{},     {3, 2}, {4, 4}, {4, 5}, {4, 8}, {5, 0},
                                          {5, 1}, {5, 3}, {5, 4}, {5, 5}, {5, 7}};
    const QStringList types{QStringLiteral("PLC-Plus"), QStringLiteral("PLC-32x32")};
    for (int round = 0; round < 300; ++round) {
        // The 13 pairs take turns, so 300 rounds give each of them at least 23 tables.
        const Case& c = taskOfEveryClass.at(round % taskOfEveryClass.size());
        O_OTaskImageContext record;
        record.numbering = c.numbering;
        record.task = c.task;
        record.firmware = firmwares.at(int(random.bounded(firmwares.size())));
        record.typeText = types.at(int(random.bounded(types.size())));
        for (int& unit : record.pulseUnits)
            unit = int(random.bounded(3));
        record.runStopDefault = int(random.bounded(3));
        // History rows are mixed in only for numbering 67 from firmware 5.5 on; other contexts are
        // not expected to take them without a message.
        const bool history = c.numbering == 67 && record.firmware >= QVersionNumber(5, 5);
        const O_OTaskImageCodec::TaskClass taskClass = O_OTaskImageCodec::taskClass(c.numbering, c.task);

        QStringList table;
        // One table in eight is filled to the limit, 179 rows plus the end row for 180 slots. The
        // rest have up to 39 rows, and system time tables hold the end row alone.
        const int count = taskClass == O_OTaskImageCodec::SystemTime ? 0
                          : random.bounded(8) == 0                   ? 179
                                                                     : int(random.bounded(40));
        for (int i = 0; i < count; ++i) {
            switch (taskClass) {
            case O_OTaskImageCodec::Ordinary:
                table << rows.ordinary(record, history);
                break;
            case O_OTaskImageCodec::ScanTask:
                table << rows.scan(record, history);
                break;
            case O_OTaskImageCodec::DaterTask:
                table << rows.dater(record);
                break;
            case O_OTaskImageCodec::ShortcutTask:
                table << rows.shortcut();
                break;
            default:
                break;
            }
        }
        table << End;

        const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(table, record, false);
        const QString where = QStringLiteral("seed %1 round %2 numbering %3 task %4 firmware '%5' type %6")
                                      .arg(seed()).arg(round).arg(c.numbering).arg(c.task)
                                      .arg(record.firmware.toString(), record.typeText);
        QVERIFY2(encoded.messages.isEmpty(), qPrintable(where + ": " + encoded.messages.join('\n')));
        QVERIFY2(encoded.image.size() == O_OTaskImageCodec::ImageDigits, qPrintable(where));

        // Lower-casing comes before the check code, so the code matches what is decoded, and the
        // decoder is shown to read hex digits in lower case too.
        const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(encoded.image.toLower()), record);
        QVERIFY2(decoded.checkCodeOk, qPrintable(where));
        // Rows are compared before the sizes, so a failure names the first row that differs. A
        // missing row reads as an empty string, and surplus rows are caught by the size check
        // after the loop.
        for (int i = 0; i < table.size(); ++i) {
            QVERIFY2(decoded.rows.value(i) == table.at(i),
                     qPrintable(where + QStringLiteral(" row %1: %2 came back as %3").arg(i).arg(table.at(i), decoded.rows.value(i))));
        }
        QCOMPARE(decoded.rows.size(), table.size());

        // And the image once more from what the decoder wrote.
        QVERIFY2(O_OTaskImageCodec::encode(decoded.rows, record, false).image == encoded.image, qPrintable(where));
    }
}

void tst_O_OTaskImageCodec_robustness::decoderSurvivesTruncation()
{
    QRandomGenerator random(seed());
    Rows rows(random);
    QStringList table;
    // The rows are made for a default context and encoded with one that differs only in its task,
    // so their spelling suits the unset firmware.
    for (int i = 0; i < 179; ++i)
        table << rows.ordinary(O_OTaskImageContext{}, false);
    table << End;
    O_OTaskImageContext record;
    record.task = 5;
    const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode(table, record, false);
    QVERIFY2(encoded.messages.isEmpty(), qPrintable(encoded.messages.join('\n')));
    const QString image = withCheck(encoded.image);
    // 32 digits of head, 180 slots of 68 digits and 4 digits of check code: 32 + 12240 + 4.
    QCOMPARE(image.size(), 12276);
    // Every cut through the head, the first slots and the last slot with the
    // check code; between them the slots repeat one layout, so cuts at
    // random offsets of random slots stand for the rest.
    const int slotDigits = 68;
    const int denseHead = 32 + 4 * slotDigits;
    const int denseTail = image.size() - 2 * slotDigits;
    // Steps by one digit below 304 and from 12140 on, and by 1 to 136 digits between. The length
    // stays below the full size, so the image is truly cut each time.
    for (int length = 0; length < image.size();
         length += length < denseHead || length >= denseTail ? 1 : 1 + int(random.bounded(2 * slotDigits))) {
        const QString cut = image.left(length);
        // With the check code made right the cut image reaches the slots.
        O_OTaskImageCodec::decode(cut, record);
        // The cut image was decoded once as it stood, where the check code may stop it early; this
        // second call gives it a code that fits.
        const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(cut), record);
        // An accepted check code must come with at least one row, even if the cut left no complete
        // slot.
        QVERIFY(!decoded.rows.isEmpty() || !decoded.checkCodeOk);
        QVERIFY(decoded.rows.size() <= 180);
    }
}

void tst_O_OTaskImageCodec_robustness::decoderSurvivesMutationAndNoise()
{
    QRandomGenerator random(seed());
    Rows rows(random);
    const QString alphabet = QStringLiteral("0123456789abcdefABCDEF+- xyzG\u00e9\u4e2d");
    for (const Case& c : taskOfEveryClass) {
        O_OTaskImageContext record;
        record.numbering = c.numbering;
        record.task = c.task;
        // Renderers that depend on the controller and the axes' units.
        record.firmware = QVersionNumber(4 + int(random.bounded(2)), int(random.bounded(10)));
        record.typeText = random.bounded(2) ? QStringLiteral("PLC-32x32") : QString();
        for (int& unit : record.pulseUnits)
            unit = int(random.bounded(4));
        // A table with the end row alone still yields an image of full length, which gives the
        // loops below room for all 180 slots.
        QStringList table{End};
        const QString image = O_OTaskImageCodec::encode(table, record, false).image;
        for (int round = 0; round < 150; ++round) {
            QString mutated = image;
            // Fill slots with arbitrary words, code words among the known ones.
            QChar* digits = mutated.data();
            // With 180 slots the last begins at 32 + 68 * 179 = 12204 and ends at 12272, the end
            // of the image without its check code.
            const int slotCount = 1 + int(random.bounded(180));
            for (int s = 0; s < slotCount; ++s) {
                const int at = 32 + 68 * s;
                // The first word of a slot selects the kind of row, so it is kept between 0 and
                // 0x15 to reach the renderers; the other 16 words may be anything.
                putWord(digits + at, random.bounded(0x16));
                for (int w = 1; w < 17; ++w)
                    putWord(digits + at + 4 * w, random.bounded(0x10000));
            }
            // Up to three characters are replaced anywhere, the 32 digits of the head included,
            // and some of the replacements are not hex digits.
            for (int k = int(random.bounded(4)); k > 0; --k)
                mutated[int(random.bounded(mutated.size()))] = alphabet.at(int(random.bounded(alphabet.size())));
            const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(mutated), record);
            QVERIFY(decoded.rows.size() <= 180);
            // Holds in both directions: a refused check code gives no rows, and an accepted one
            // gives at least one, however odd the slots are.
            QCOMPARE(decoded.rows.isEmpty(), !decoded.checkCodeOk);
        }
        // Noise of up to 12999 characters, decoded without and with a fitting check code. Nothing
        // is compared; the calls merely have to return.
        for (int round = 0; round < 40; ++round) {
            QString noise;
            for (int k = int(random.bounded(13000)); k > 0; --k)
                noise += alphabet.at(int(random.bounded(alphabet.size())));
            O_OTaskImageCodec::decode(noise, record);
            O_OTaskImageCodec::decode(withCheck(noise), record);
        }
    }
}

void tst_O_OTaskImageCodec_robustness::encoderSurvivesDamagedTexts()
{
    QRandomGenerator random(seed());
    Rows rows(random);
    const QString alphabet = QStringLiteral("0123456789:.- -->HnCTXYR/=~<>*+^x\u4e2d\u2195");
    const QList<QVersionNumber> firmwares{{}, {4, 4}, {5, 7}};
    const QRegularExpression hexOnly(QStringLiteral("^[0-9A-Fa-f]*$"));
    // Six blocks of 13 variants pair each task with three firmwares, first without and then with
    // olderBase. Variant 40, for example, is the second pair with unset firmware and olderBase
    // set.
    for (int variant = 0; variant < taskOfEveryClass.size() * 6; ++variant) {
        const Case& c = taskOfEveryClass.at(variant % taskOfEveryClass.size());
        O_OTaskImageContext record;
        record.numbering = c.numbering;
        record.task = c.task;
        record.firmware = firmwares.at(variant / taskOfEveryClass.size() % 3);
        record.olderBase = variant >= taskOfEveryClass.size() * 3;
        for (int& unit : record.pulseUnits)
            unit = int(random.bounded(3));
        QStringList samples;
        // All four kinds of row go to every task class, with history rows allowed throughout, so
        // the encoder also meets texts that belong to another class.
        for (int i = 0; i < 4; ++i)
            samples << rows.ordinary(record, true) << rows.scan(record, true) << rows.dater(record) << rows.shortcut();
        for (const QString& sample : samples) {
            // Starts with the empty text and ends with the whole sample, so every prefix is
            // encoded.
            for (int length = 0; length <= sample.size(); ++length) {
                const O_OTaskImageCodec::Encoded encoded =
                        O_OTaskImageCodec::encode({sample.left(length), End}, record, false);
                // Exactly one of the two is empty: either there is an image, or the faulty rows
                // are named.
                QVERIFY(encoded.image.isEmpty() != encoded.faultyRows.isEmpty());
            }
            QString mutated = sample;
            // The three places are drawn independently, so fewer than three characters may change
            // in the end. The sample must not be empty, which holds for all the row makers.
            for (int k = 0; k < 3; ++k)
                mutated[int(random.bounded(mutated.size()))] = alphabet.at(int(random.bounded(alphabet.size())));
            const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({mutated, End}, record, false);
            // Whatever went in, what comes out is hex text of the contract's length.
            if (!encoded.image.isEmpty()) {
                // The size is compared first because the pattern would also accept an empty or
                // short text.
                QCOMPARE(encoded.image.size(), O_OTaskImageCodec::ImageDigits);
                QVERIFY(hexOnly.match(encoded.image).hasMatch());
            }
        }
    }
}

// Creates no application object; nothing in these tests installs a translator or needs an event
// loop.
QTEST_APPLESS_MAIN(tst_O_OTaskImageCodec_robustness)
#include "tst_O_OTaskImageCodec_robustness.moc"
