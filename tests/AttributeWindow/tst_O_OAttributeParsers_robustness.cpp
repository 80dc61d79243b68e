// Every parser of the attribute panel against hostile detail texts, built
// with AddressSanitizer and UBSan: the worked texts of every kind cut at
// every length, mutated and replaced by noise, under each firmware form and
// in each class of task.
// No parser may read past its text or a piece a split did not give, and
// each leaves at least the rows of its kind. The seed is printed and can be
// set with KORVANE_SEED, so a failure repeats.

#include "O_OAttributeTableModel.h"
#include "O_OTaskTableHost.h"
#include "TestParts.h"

#include <QMetaEnum>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QVersionNumber>

namespace {

using K = O_OCommandTableModel;

quint32 seed()
{
    bool ok = false;
    const quint32 value = qEnvironmentVariable("KORVANE_SEED").toUInt(&ok);
    return ok ? value : 20261212u;
}

const char* const corpus[] = {
    "Delay  01:02:03.04", "Delay==M05", "T07  00:00:00.00", "M03     Pause", "Coder1          Set0",
    "Jump  Hn ====C05", "Jump  Hn ====012", "Loop  010Hn0005Ts", "Loop  010HnCval05", "Loop  003HnC12",
    "Task05     Run/Stop", "Task05     Wait and Stop", "HistoryY12    -Close",
    "Read Add Hw05-->RegAdd00A0H  Length2  ValSaveAs:R10~R:11", "T05  01:30:00.50", "Aval03  12.50 V/mA",
    "Cval03  00001234Ts", "Sval05  010.50 KHz", "Lval05  0012.50 mm/[]", "M-Ai01  00.00 V/mA ",
    "DYear 2023-2025", "DMonth   03   -   B1", "DDay   01   -   15", "DWeek    0-----6", "DTime08:00:00 17:30:00",
    "TX=01R00100VC0-C99 485-2", "TX=02R00010VX.All 485-1", "TX=01R00100VCval07 485-2", "TW=12    CH300 OFF 485-2",
    "WaitX03 Rising 0150", "WaitX03 ON Cval12", "Scan  X05==   OFF", "IfAi1>=12.50", "WaitAi0=04.00~20.00",
    "WaitAi0=Aval03~12.50", "WaitAi0=12.50~Aval03", "WaitAi1=Aval03~Aval04", "WaitAi0<M-Ai1", "Wait  Y07=====Falling",
    "Wait:R12>=Cval07", "Wait CLs=C07", "Wait M03>01 30 00 00 ", "WaitNTC1>=-Aval03", "WaitR05:03=== ON",
    "WaitDeg1  =  010\u00b0-020\u00b0", "WaitRev Speed1  =  00100r-00200r", "WaitLength1  <  -Cval05",
    "WaitUnit Dis1  =  0000000012.50mm", "Scan  Task03  Run", "If------------END", "C05 + 00001234",
    "CLs - C07", "C05=C07+0001.50", "CLs=PulseZ/CLs", "C05======CLs", "C05=Code1*CLs", "C05=Rev Speed0+0001.00",
    "Output  Y05====OFF", "Output  Ao1 = 03.45", "Output  Ao0=\u2195Ai1*0.50", "Output  Ao0=Ai0LimitAmplitude",
    "Output  Ao0= - Cval07", "Output  Ao0==Ai1*1.00", "Output \u8bb0\u5fc6\u76ee\u6807 M-Ai1",
    "Y 0/-/x/^/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/31", "A -1x-------------",
    "P-X FWD 0100.00 CircleQ", "P-Z REV =Lval03 CircleQ", "P-W FWD 000012000Ps", "P-X Duty40%",
    "P-X AccelerationTime1200ms", "P-X Location -0012.50 mm", "P-Y Location  C07Ps", "P-Z Location -=Lval05 CircleQ",
};

// The other operators, operands and forms of the same kinds. Their heads
// are those of the texts above: they are cut from the end only, and
// mutated fewer times.
const char* const variants[] = {
    "WaitAi0>Aval05", "WaitAi0<=C12", "Wait:R12<0000001234", "Wait C05>00001234", "Wait C05<=Cval03",
    "WaitNTC0<-05.5", "WaitDeg0  >  045\u00b0", "WaitRev Speed0  >  00100r", "WaitLength0  >  0000000012.50mm",
    "ScanNTC1>=25.0", "C05 = Cval12", "C05=R12-Cval03", "C05======00001234", "C05=Rev Speed1*0002.00",
    "C05=NTC0+C07", "C05=Ai1-Cval09", "Output  Ao0 = Aval07", "Output  Ao0=Ai0*1.00", "Output  Ao1= + C12",
    "Output  Ao1= + 12.50", "Output  Ao0 + 02.50",
    "A -/1/-/-/-/-/-/-/-/-/x/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-",
    "H 0/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/x", "P-X Speed010.00KHz", "P-Y Speed=Sval05",
    "P-X FWD 0100.00 mm", "P-X FWD LimitlessPs", "P-X REV C12 mm", "P-X    Braking   ", "P-X    Waiting   ",
    "P-X   SetSoftZero  ", "P-X   BACKSoftZero  ", "P-X   SlowDown  ", "P-X    PositionMemory   ",
    "P-X    Breakpoint Continuation   ", "P-X Location  0012.50 mm", "P-Y Location  000001000Ps",
};

// The classes of task a line may stand in (numbering 67): ordinary, scan,
// dater and the one between them; the flow and pulse kinds read it.
const int tasks[] = {0, 60, 63, 64};

} // namespace

class tst_O_OAttributeParsers_robustness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyParserOverHostileTexts_data();
    void everyParserOverHostileTexts();

private:
    QStringList texts;
};

// The same texts for every kind, whichever entry runs it (TestParts.h).
void tst_O_OAttributeParsers_robustness::initTestCase()
{
    const quint32 s = seed();
    qInfo("seed %u", s);
    QRandomGenerator random(s);
    const QString alphabet = QString::fromUtf8("XYRCMTADNPSWL0123456789:=~-+*/ .^xsval%\u00b0\u2195");
    for (const char* c : corpus) {
        const QString text = QString::fromUtf8(c);
        for (int length = 0; length <= text.size(); ++length)
            texts << text.left(length) << text.mid(length);
        for (int m = 0; m < 6; ++m) {
            QString mutated = text;
            for (int k = 0; k < 3; ++k) {
                const int at = int(random.bounded(quint32(mutated.size() + 1)));
                if (random.bounded(2u) && !mutated.isEmpty())
                    mutated.remove(qMin(at, mutated.size() - 1), 1);
                else
                    mutated.insert(at, alphabet.at(int(random.bounded(quint32(alphabet.size())))));
            }
            texts << mutated;
        }
    }
    // Their shorter cuts are mostly cuts of the texts above: each is met
    // once.
    QSet<QString> held(texts.cbegin(), texts.cend());
    for (const char* c : variants) {
        const QString text = QString::fromUtf8(c);
        for (int length = 0; length <= text.size(); ++length) {
            const QString cut = text.left(length);
            if (!held.contains(cut)) {
                held.insert(cut);
                texts << cut;
            }
        }
        for (int m = 0; m < 4; ++m) {
            QString mutated = text;
            const int at = int(random.bounded(quint32(mutated.size() + 1)));
            mutated.insert(at, alphabet.at(int(random.bounded(quint32(alphabet.size())))));
            mutated.remove(int(random.bounded(quint32(mutated.size()))), 1);
            texts << mutated;
        }
    }
    for (int r = 0; r < 100; ++r) {
        QString noise;
        const int length = int(random.bounded(48u));
        for (int i = 0; i < length; ++i)
            noise += alphabet.at(int(random.bounded(quint32(alphabet.size()))));
        texts << noise;
    }
    QVERIFY(texts.size() * (K::History - K::Delay + 1) > 50000);
}

// One row per parser kind; the kinds are dealt out over several entries.
void tst_O_OAttributeParsers_robustness::everyParserOverHostileTexts_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = K::Delay; kind <= K::History; ++kind) {
        if (TestSupport::inThisPart(kind - K::Delay))
            QTest::newRow(QMetaEnum::fromType<K::AttributeType>().valueToKey(kind)) << kind;
    }
}

// Each text meets the parser under one of the firmware forms and in one
// class of task, in turn: the rows' rebuild before each parse, not the
// parse, is what costs, so every pair still meets each parser over more
// than three hundred texts.
void tst_O_OAttributeParsers_robustness::everyParserOverHostileTexts()
{
    QFETCH(int, kind);
    const QVersionNumber versions[] = {QVersionNumber(4, 8), QVersionNumber(5, 1), QVersionNumber(5, 5)};
    O_OTaskTableHost host;
    host.setTaskType(67);
    O_OAttributeTableModel panel;
    panel.setHost(&host);
    const auto* entry = O_OAttributeTableModel::kindEntry(kind);
    QVERIFY2(entry && entry->build && entry->parse && entry->compose, qPrintable(QString::number(kind)));
    for (int t = 0; t < texts.size(); ++t) {
        const QString& text = texts.at(t);
        const QVersionNumber& version = versions[(t + kind) % 3];
        // Every pair of form and task class, in turn.
        const int task = tasks[(t / 3 + kind) % 4];
        panel.setVersion(version);
        host.setShownTask(task);
        panel.attributeType = kind;
        panel.createInitAttributeType(K::AttributeType(kind));
        QString copy = text;
        entry->parse(&panel, copy);
        QVERIFY2(panel.rowCount() >= 2,
                 qPrintable(QStringLiteral("%1 task %2 %3").arg(version.toString()).arg(task).arg(text)));
        // The composer reads whatever the parser left; without a
        // line it writes nowhere.
        entry->compose(&panel);
    }
}

QTEST_APPLESS_MAIN(tst_O_OAttributeParsers_robustness)
#include "tst_O_OAttributeParsers_robustness.moc"
