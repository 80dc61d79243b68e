// The task image codec against its own output and against hostile input,
// built alone with AddressSanitizer and UBSan. Random tables of every task
// class go through the image and back; valid images are cut at every
// length, mutated (with the check code made right again, so the slot
// renderers see arbitrary words) and replaced by noise; row texts of every
// kind are cut and mutated before encoding. The seed is printed and can be
// set with KORVANE_SEED, so a failure repeats.

#include "O_O.h"
#include "O_OTaskImageCodec.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

const QString End = QStringLiteral("END----------------");

quint32 seed()
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("KORVANE_SEED").toUInt(&ok);
    return ok ? value : 20261212u;
}

class Rows
{
public:
    explicit Rows(QRandomGenerator& random) : m_random(random) {}

    QString nn(int max) { return two(int(m_random.bounded(max + 1))); }
    QString digits(int count)
    {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::number(m_random.bounded(10));
        return text;
    }
    template <typename T>
    const T& pick(const QList<T>& list) { return list.at(int(m_random.bounded(list.size()))); }

    // A date value as the panel composes it: a number or a letter code.
    QString dateValue(int max)
    {
        if (m_random.bounded(4) == 0)
            return QString(QLatin1Char(char('A' + m_random.bounded(5)))) + QString::number(m_random.bounded(10));
        return nn(max);
    }

    QString time() { return nn(99) + ":" + nn(59) + ":" + nn(59) + "." + nn(99); }

    QString ordinary(const O_OTaskImageContext& c, bool history)
    {
        QStringList choices{
                "Delay  " + time(),
                "Delay==M" + nn(99),
                "Jump  Hn ====" + two(int(m_random.bounded(180)), 3),
                "Jump  Hn ====C" + nn(99),
                "Loop  " + two(int(m_random.bounded(180)), 3) + "Hn" + digits(4) + "Ts",
                "Loop  " + two(int(m_random.bounded(180)), 3) + "HnCval" + nn(49),
                "Loop  " + two(int(m_random.bounded(180)), 3) + "HnC" + nn(99),
                "T" + nn(24) + "  00:00:00.00",
                timerM(),
                coder(),
                "Task" + nn(64) + "     " + pick(QStringList{"Pause", "Stop", "Run", "Hold", "Rst", "Wait and Stop"}),
                "Read Add Hw" + nn(99) + "-->RegAdd" + hexDigits(4) + "H  Length" + QString::number(1 + m_random.bounded(3))
                        + "  ValSaveAs:R" + nn(99) + "~R:" + nn(99),
        };
        if (history)
            choices << historyRow();
        Q_UNUSED(c)
        return pick(choices);
    }

    QString scan(bool history)
    {
        QStringList choices{timerM(), coder(),
                            "Task" + nn(64) + "     "
                                    + pick(QStringList{"Pause", "Stop", "Run", "Hold", "Rst", "Wait and Stop",
                                                       "Run/Paus", "Run/Stop", "Run/Hold"})};
        if (history)
            choices << historyRow();
        return pick(choices);
    }

    QString dater()
    {
        QString week;
        for (int d = 0; d < 7; ++d)
            week += m_random.bounded(2) ? QString::number(d) : QStringLiteral("-");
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
    static QString two(int value, int width = 2) { return QString::number(value).rightJustified(width, '0'); }
    QString timerM() { return "M" + nn(99) + "     " + pick(QStringList{"Set0", "Run", "Pause"}); }
    QString coder() { return "Coder" + QString::number(m_random.bounded(2)) + "          Set0"; }
    QString historyRow()
    {
        return "History" + pick(QStringList{"X", "Y"}) + nn(31) + "    -" + pick(QStringList{"Open", "Close", "Malfunction"});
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

struct Case
{
    int numbering;
    int task;
};

const QList<Case> taskOfEveryClass{{67, 0},  {67, 59}, {67, 60}, {67, 62}, {67, 63}, {67, 64}, {67, 65},
                                   {23, 0},  {23, 17}, {23, 18}, {23, 19}, {23, 20}, {23, 21}};

QString withCheck(const QString& image)
{
    return image + O_O::plcCheckCode(image);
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

void tst_O_OTaskImageCodec_robustness::roundTrip()
{
    QRandomGenerator random(seed());
    Rows rows(random);
    const QList<QVersionNumber> firmwares{{3, 2}, {5, 4}, {5, 5}, {5, 7}};
    for (int round = 0; round < 400; ++round) {
        const Case& c = taskOfEveryClass.at(round % taskOfEveryClass.size());
        O_OTaskImageContext record;
        record.numbering = c.numbering;
        record.task = c.task;
        record.firmware = firmwares.at(int(random.bounded(firmwares.size())));
        record.runStopDefault = int(random.bounded(3));
        const bool history = c.numbering == 67 && record.firmware >= QVersionNumber(5, 5);
        const O_OTaskImageCodec::TaskClass taskClass = O_OTaskImageCodec::taskClass(c.numbering, c.task);

        QStringList table;
        const int count = taskClass == O_OTaskImageCodec::SystemTime ? 0
                          : random.bounded(8) == 0                   ? 179
                                                                     : int(random.bounded(40));
        for (int i = 0; i < count; ++i) {
            switch (taskClass) {
            case O_OTaskImageCodec::Ordinary:
                table << rows.ordinary(record, history);
                break;
            case O_OTaskImageCodec::ScanTask:
                table << rows.scan(history);
                break;
            case O_OTaskImageCodec::DaterTask:
                table << rows.dater();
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
        const QString where = QStringLiteral("seed %1 round %2 numbering %3 task %4")
                                      .arg(seed()).arg(round).arg(c.numbering).arg(c.task);
        QVERIFY2(encoded.messages.isEmpty(), qPrintable(where + ": " + encoded.messages.join('\n')));
        QVERIFY2(encoded.image.size() == O_OTaskImageCodec::ImageDigits, qPrintable(where));

        const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(encoded.image.toLower()), record);
        QVERIFY2(decoded.checkCodeOk, qPrintable(where));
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
    for (int i = 0; i < 179; ++i)
        table << rows.ordinary(O_OTaskImageContext{}, false);
    table << End;
    O_OTaskImageContext record;
    record.task = 5;
    const QString image = withCheck(O_OTaskImageCodec::encode(table, record, false).image);
    QCOMPARE(image.size(), 12276);
    for (int length = 0; length < image.size(); length += 1 + int(random.bounded(3))) {
        const QString cut = image.left(length);
        // With the check code made right the cut image reaches the slots.
        O_OTaskImageCodec::decode(cut, record);
        const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(cut), record);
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
        QStringList table{End};
        const QString image = O_OTaskImageCodec::encode(table, record, false).image;
        for (int round = 0; round < 300; ++round) {
            QString mutated = image;
            // Fill slots with arbitrary words, code words among the known ones.
            const int slotCount = 1 + int(random.bounded(180));
            for (int s = 0; s < slotCount; ++s) {
                const int at = 32 + 68 * s;
                mutated.replace(at, 4, O_O::LongtoHex(random.bounded(0x16)));
                for (int w = 1; w < 17; ++w)
                    mutated.replace(at + 4 * w, 4, O_O::LongtoHex(random.bounded(0x10000)));
            }
            for (int k = int(random.bounded(4)); k > 0; --k)
                mutated[int(random.bounded(mutated.size()))] = alphabet.at(int(random.bounded(alphabet.size())));
            const O_OTaskImageCodec::Decoded decoded = O_OTaskImageCodec::decode(withCheck(mutated), record);
            QVERIFY(decoded.rows.size() <= 180);
            QCOMPARE(decoded.rows.isEmpty(), !decoded.checkCodeOk);
        }
        for (int round = 0; round < 100; ++round) {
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
    const QString alphabet = QStringLiteral("0123456789:.- -->HnCTXYR/\u4e2d");
    for (const Case& c : taskOfEveryClass) {
        O_OTaskImageContext record;
        record.numbering = c.numbering;
        record.task = c.task;
        record.firmware = QVersionNumber(5, 7);
        QStringList samples;
        for (int i = 0; i < 30; ++i)
            samples << rows.ordinary(record, true) << rows.scan(true) << rows.dater() << rows.shortcut();
        for (const QString& sample : samples) {
            for (int length = 0; length <= sample.size(); ++length) {
                const O_OTaskImageCodec::Encoded encoded =
                        O_OTaskImageCodec::encode({sample.left(length), End}, record, false);
                QVERIFY(encoded.image.isEmpty() != encoded.faultyRows.isEmpty());
            }
            QString mutated = sample;
            for (int k = 0; k < 3; ++k)
                mutated[int(random.bounded(mutated.size()))] = alphabet.at(int(random.bounded(alphabet.size())));
            const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({mutated, End}, record, false);
            // Whatever went in, what comes out is hex text of the contract's length.
            if (!encoded.image.isEmpty()) {
                QCOMPARE(encoded.image.size(), O_OTaskImageCodec::ImageDigits);
                QVERIFY(QRegularExpression("^[0-9A-Fa-f]*$").match(encoded.image).hasMatch());
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_O_OTaskImageCodec_robustness)
#include "tst_O_OTaskImageCodec_robustness.moc"
