/*
 * Composes detail texts from scripted panel edits, encodes each into a task image, decodes it and
 * parses the result again, comparing rows rather than spelling. The data function writes the texts
 * once; the test body then tries each at seven firmware versions, leaving out those that
 * formExists rules out. The panel's own Counter and Output versions are set through useVersions
 * before a line is taken, and are separate from the firmware handed to the codec. The second test
 * takes both its table and its checks from PanelEditCases.
 */
#include "AttributePanelRig.h"
#include "PanelEditCases.h"

#include "O_O.h"
#include "O_OTaskImageCodec.h"

#include <QTest>
#include <QVersionNumber>

// The panel and the task image codec speak one grammar: every text the
// composers write, over the forms and limits of the nested kinds, encodes
// without a marked row at each firmware version where its form exists, and
// decodes to a text that the parser reads into the same rows.
class tst_O_OAttributeCodecAgreement : public QObject
{
    Q_OBJECT

private slots:
    void composedTextsTravelThroughTheImage_data();
    void composedTextsTravelThroughTheImage();
    void everyKindsEditEncodes_data();
    void everyKindsEditEncodes();
};

namespace {

using K = O_OCommandTableModel;

// Second row of each two-row task that is encoded here, after the line under test.
const QString End = QStringLiteral("END----------------");

// A line to compose: the task table, the kind, the user's edits.
struct Line {
    // Table index under numbering 67, the numbering that the codec context also gets; the Scan
    // lines use task 60.
    int task;
    int kind;
    const char* versions;   // the panel's Counter/Output entries
    // Applied in order: "2#1" picks entry 1 of the list in row 2, "1=3" types 3 into row 1. A pick
    // can rebuild the rows below it, so it comes before the edits that address the new rows.
    QStringList edits;
};

QList<Line> lines()
{
    const int w = K::Wait, s = K::Scan, i = K::If, c = K::Counter, o = K::Output, p = K::Pulse;
    // Each entry starts from a fresh line, so rows it does not edit keep their defaults. The
    // version pair varies on Counter lines and on two Output lines; the other kinds stay at
    // 5.4/5.5.
    return {
        {0, w, "5.4/5.5", {"1=3", "2#2", "4=1", "5=50"}},
        {0, w, "5.4/5.5", {"1=40", "2#3", "4=99", "5=99"}},
        {0, w, "5.4/5.5", {"1=3", "3#1", "4=60"}},
        {60, s, "5.4/5.5", {"1=5", "2#1"}},
        {0, i, "5.4/5.5", {"0#1", "1#1", "2#3", "4=30"}},
        {0, w, "5.4/5.5", {"0#1", "2#5", "4=4~25"}},
        {0, w, "5.4/5.5", {"0#1", "2#5", "3#1", "4=60", "5=20"}},
        {0, w, "5.4/5.5", {"0#1", "2#5", "3#3", "4=3", "5=4"}},
        {0, w, "5.4/5.5", {"0#1", "2#4", "3#1", "4#1"}},
        {0, w, "5.4/5.5", {"0#1", "3#3", "4=99"}},
        {0, w, "5.4/5.5", {"0#2", "1=31", "2#3"}},
        {0, w, "5.4/5.5", {"0#3", "1=99", "2#4", "4=99999999999"}},
        {0, w, "5.4/5.5", {"0#3", "1=12", "2#3", "3#1", "4=7"}},
        {0, w, "5.4/5.5", {"0#4", "1=Ls", "2#2", "3#2", "4=7"}},
        {0, w, "5.4/5.5", {"0#4", "1=5", "2#1", "4=123456789"}},
        {0, w, "5.4/5.5", {"0#4", "1=5", "2#0", "3#1", "4=49"}},
        {0, w, "5.4/5.5", {"0#5", "1=3", "3=99", "4=59", "5=59", "6=99"}},
        {0, w, "5.4/5.5", {"0#6", "2#1", "4=-99.9"}},
        {0, w, "5.4/5.5", {"0#6", "1#1", "2#3", "3#1", "4=-3"}},
        {0, w, "5.4/5.5", {"0#7", "1=99", "2=31", "3#1"}},
        {0, w, "5.4/5.5", {"0#8", "1#1", "2#2", "3=10", "4=359"}},
        {0, w, "5.4/5.5", {"0#8", "2#4", "3=45"}},
        {0, w, "5.4/5.5", {"0#9", "3=99999"}},
        {0, w, "5.4/5.5", {"0#9", "1#1", "2#2", "3=100", "4=200"}},
        {0, w, "5.4/5.5", {"0#10", "4=-12.5"}},
        {0, w, "5.4/5.5", {"0#10", "1#1", "2#1", "3#1", "4=-5"}},
        {0, w, "5.4/5.5", {"0#11", "1#1", "2=9999999999.99"}},
        {60, s, "5.4/5.5", {"0#6", "1=59", "2#3"}},
        {60, s, "5.4/5.5", {"0#7", "4=25"}},
        {0, i, "5.4/5.5", {"0#12"}},
        {0, c, "4.8/5.5", {"0=5", "3=99999999"}},
        {0, c, "4.8/5.5", {"0=5", "1#2", "2#1", "3=12"}},
        {0, c, "4.8/5.5", {"0=7", "1#1", "2#2", "3=8"}},
        {0, c, "5.1/5.5", {"0=5", "2=7", "5=9999.99"}},
        {0, c, "5.1/5.5", {"0=5", "1#1", "2=12", "3#1", "4#1", "5=3"}},
        {0, c, "5.1/5.5", {"0=120", "1#3", "2#2", "3#3", "4#2", "5=Ls"}},
        {0, c, "5.1/5.5", {"0=5", "1#2", "2#1", "3#2", "5=2"}},
        {0, c, "5.1/5.5", {"0=5", "1#4", "3=1234"}},
        {0, c, "5.1/5.5", {"0=5", "1#4", "2#1", "3=49"}},
        {0, c, "5.4/5.5", {"0=5", "1#5", "2#1", "3#2", "5=2"}},
        {0, c, "5.4/5.5", {"0=5", "1#6", "4#1", "5=9"}},
        {0, c, "5.4/5.5", {"0=5", "1#7", "4#2", "5=7"}},
        {0, o, "5.4/5.5", {"1=31", "2#2"}},
        {0, o, "5.4/5.5", {"0#1", "1#1", "4=20"}},
        {0, o, "5.4/5.5", {"0#1", "3#1", "4=49"}},
        {0, o, "5.4/5.5", {"0#1", "2#1", "3#1", "4#1", "5=0.5"}},
        {0, o, "5.4/5.5", {"0#1", "2#1", "4#2"}},
        {0, o, "5.4/5.5", {"0#1", "2#2", "3#1", "4#1", "5=7"}},
        {0, o, "5.4/5.5", {"0#1", "2#2", "4#2", "5=12"}},
        {0, o, "5.4/4.8", {"0#1", "2#1", "3#1", "4=9.99"}},
        {0, o, "5.4/4.8", {"0#1", "2#2", "3#1", "4=2.5"}},
        {0, o, "5.4/5.5", {"0#2", "1#1"}},
        {0, K::CombinedOutputY, "5.4/5.5", {"0#1", "2#2", "3#3", "31#1"}},
        {0, K::And, "5.4/5.5", {"1#1", "10#2"}},
        {0, K::Huo, "5.4/5.5", {"0#1", "31#2"}},
        {0, p, "5.4/5.5", {"3=150"}},
        {0, p, "5.4/5.5", {"0#1", "2#1", "3=24"}},
        {0, p, "5.4/5.5", {"1#1", "4=9999.99"}},
        {0, p, "5.4/5.5", {"0#2", "1#2", "2#1", "3#1", "4=3"}},
        {0, p, "5.4/5.5", {"0#3", "1#1", "2#2", "4=999999999"}},
        {0, p, "5.4/5.5", {"1#1", "2#2", "3#1"}},
        {0, p, "5.4/5.5", {"1#2", "3#3", "4=12"}},
        {0, p, "5.4/5.5", {"1#3"}},
        {0, p, "5.4/5.5", {"1#7", "2=90"}},
        {0, p, "5.4/5.5", {"1#9", "2=2000"}},
        {0, p, "5.4/5.5", {"1#10"}},
        {0, p, "5.4/5.5", {"1#12", "2#1", "5=12.5"}},
        {0, p, "5.4/5.5", {"0#1", "1#12", "3#2", "4#1", "5=7"}},
        {0, p, "5.4/5.5", {"0#2", "1#12", "3#1", "4#1", "5=5"}},
    };
}

// The panel keeps these versions from line to line, so a shared rig needs this call before each
// take. "4.8/5.5" sets Counter to 4.8 and Output to 5.5.
void useVersions(O_OAttributeTableModel& panel, const QString& versions)
{
    const QStringList both = versions.split(QLatin1Char('/'));
    panel.setVersion(int(K::Counter), QVersionNumber::fromString(both.value(0)));
    panel.setVersion(int(K::Output), QVersionNumber::fromString(both.value(1)));
}

// The firmware versions at which the text's form exists.
bool formExists(const QString& text, const QVersionNumber& firmware)
{
    if (K::analysisCommandAttributeType(text) == K::Counter) {
        const QVersionNumber needed = O_OAttributeTableModel::judgeVersion(text);
        // A counter form judged 4.8 ends where 5.1 begins, so it is tried at 4.8 and 5.0. A form
        // judged 5.4 is tried at 5.4, 5.5 and 5.7.
        if (needed == QVersionNumber(4, 8))
            return firmware < QVersionNumber(5, 1);
        return firmware >= needed;
    }
    // An Ao text with a spaced " = " in it skips this split and counts as present at every
    // version.
    if (K::analysisCommandAttributeType(text) == K::Output && text.contains(QLatin1String("Ao"))
        && !text.contains(QLatin1String(" = "))) {
        const bool newForm = text.contains(QLatin1String("=Ai")) || text.contains(QString::fromUtf8("=\u2195Ai"))
                || text.contains(QLatin1String("= "));
        // "==Ai" also contains "=Ai" and so sets newForm too; the double sign has to be asked for
        // separately to keep such a text on the older side.
        const bool older = text.contains(QLatin1String("==Ai")) || !newForm;
        // The two forms never overlap: the older is tried up to 5.4, the newer at 5.5 and 5.7.
        return older ? firmware < QVersionNumber(5, 5) : firmware >= QVersionNumber(5, 5);
    }
    return true;
}

// The pulse unit that an axis must be set to for the text's distance.
std::array<int, 4> pulseUnitsFor(const QString& text)
{
    // The text is not searched for its axis, so all four get the same unit. A text with none of
    // the three marks gets 0, the same as " mm".
    std::array<int, 4> units{};
    const int unit = text.contains(QLatin1String(" mm")) ? 0 : text.contains(QLatin1String("CircleQ")) ? 1
                   : text.contains(QLatin1String("Ps"))  ? 2
                                                         : 0;
    units.fill(unit);
    return units;
}

// The rows a text reads into, with the counter named Ls read as its number.
QStringList rowsOf(AttributePanelRig& rig, int task, const QString& text, const QString& versions)
{
    useVersions(rig.panel, versions);
    rig.take(task, text);
    // Both sides of the comparison pass through here, so a row showing Ls and one showing 99
    // compare equal.
    QStringList values = rig.rows();
    for (QString& row : values)
        row.replace(QLatin1String("|Ls"), QLatin1String("|99"));
    return values;
}

} // namespace

void tst_O_OAttributeCodecAgreement::composedTextsTravelThroughTheImage_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<QString>("versions");
    QTest::addColumn<QString>("text");

    // One rig composes all lines; setting the versions and taking a bare command name clears what
    // the line before left.
    AttributePanelRig rig;
    int n = 0;
    for (const Line& line : lines()) {
        useVersions(rig.panel, QString::fromLatin1(line.versions));
        rig.take(line.task, AttributePanelRig::nameOf(line.kind));
        rig.apply(line.edits);
        const QString text = rig.compose(line.task);
        // The running number keeps row names distinct even if two lines compose the same text. The
        // text is filled in last, so a percent sign in it cannot be taken for a place marker.
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(++n).arg(text)))
                << line.task << QString::fromLatin1(line.versions) << text;
    }
}

void tst_O_OAttributeCodecAgreement::composedTextsTravelThroughTheImage()
{
    QFETCH(int, task);
    QFETCH(QString, versions);
    QFETCH(QString, text);

    AttributePanelRig rig;
    // The expected rows come from parsing the composed text, not from the panel that wrote it, so
    // both sides of the comparison went through the parser.
    const QStringList rows = rowsOf(rig, task, text, versions);
    // A panel of its own reads each firmware's decoded line; a take puts a
    // whole line in, so one serves every firmware.
    AttributePanelRig back;
    // Counts the versions not skipped; without it a text that formExists refuses everywhere would
    // pass unchecked.
    int versionsTried = 0;
    // The list has a version on either side of each change: 5.0 and 5.1 for the old counter form,
    // 5.3 and 5.4 for the later one, 5.4 and 5.5 for Output.
    for (const char* firmware : {"4.8", "5.0", "5.1", "5.3", "5.4", "5.5", "5.7"}) {
        // Encoding and decoding share this one context, so numbering, task, firmware and pulse
        // units agree in both directions.
        O_OTaskImageContext context;
        context.numbering = 67;
        context.task = task;
        context.firmware = QVersionNumber::fromString(QString::fromLatin1(firmware));
        context.pulseUnits = pulseUnitsFor(text);
        if (!formExists(text, context.firmware))
            continue;
        ++versionsTried;
        const O_OTaskImageCodec::Encoded encoded = O_OTaskImageCodec::encode({text, End}, context, false);
        // A failed check leaves the function, so the firmware goes into the message to show how
        // far the loop came.
        QVERIFY2(encoded.faultyRows.isEmpty(), qPrintable(firmware + (": " + encoded.messages.join(" | "))));
        QVERIFY(!encoded.image.isEmpty());
        // The decoder gets the image with its check code appended, and checkCodeOk below confirms
        // that the two match.
        const O_OTaskImageCodec::Decoded decoded =
                O_OTaskImageCodec::decode(encoded.image + O_O::plcCheckCode(encoded.image), context);
        QVERIFY(decoded.checkCodeOk);
        // first() needs a non-empty list.
        QVERIFY(!decoded.rows.isEmpty());
        // The panel versions stay those the text was composed with, whatever firmware the loop has
        // reached.
        QCOMPARE(rowsOf(back, task, decoded.rows.first(), versions), rows);
    }
    QVERIFY2(versionsTried > 0, "no firmware has this form");
}

void tst_O_OAttributeCodecAgreement::everyKindsEditEncodes_data()
{
    // The shared table has to supply the columns task, kind, edits and slot, which the test
    // fetches by name.
    PanelEditCases::addRows();
}

// The English half of the table that tst_O_OAttributeChoicesInChinese runs
// in Chinese: both UIs write lines of one image.
void tst_O_OAttributeCodecAgreement::everyKindsEditEncodes()
{
    QFETCH(int, task);
    QFETCH(int, kind);
    QFETCH(QStringList, edits);
    QFETCH(QString, slot);
    PanelEditCases::editEncodesAndReadsBack(task, kind, edits, slot);
}

// Supplies main(), so this file builds into a test program of its own. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_O_OAttributeCodecAgreement)
#include "tst_O_OAttributeCodecAgreement.moc"
