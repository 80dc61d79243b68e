// The recovery copies an end left, said at the next start of the root the
// user starts, in its window: the main window after a real end that could
// not write a Lua script (its folders read-only), and roots that say their
// start in other places. Opening a copy hands the system the file that
// holds the edit; an opened or dismissed copy is not said at the next
// start, and stays on disk as it was.

#include "TestSupport.h"
#include "ChildRuns.h"
#include "O_ORecoveryCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A run of the probe's recovery row: what the root's window says at start,
// then the act on the first copy it lists.
void lookAt(ChildRun* run, const QString& home, const QStringList& arguments, const QString& act)
{
    run->home = home;
    run->program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
    run->arguments = arguments;
    run->settings = {{QStringLiteral("KORVANE_KEEP_ROW"), QStringLiteral("recovery")},
                     {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("look")},
                     {QStringLiteral("KORVANE_RECOVERY_ACT"), act},
                     // The machine's temporary folder is shared with other tests.
                     {QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp")}};
}

struct RootCase
{
    QString name;
    QStringList arguments;
    bool chinese = false; // a root that speaks Chinese throughout (the rig)
    ChildRun run;
    QString copy;
    QString original;
};

const QString reason = QStringLiteral("No space left on device");

} // namespace

class tst_RecoveryCopies : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    // The main window: the end that leaves the copy, then three starts.
    QString home;
    ChildRun end;
    ChildRun open;
    ChildRun dismiss;
    ChildRun after;
    QString older; // a copy with no record, older than the end's
    QList<RootCase> roots;

private slots:
    void initTestCase();
    void endLeftACopy();
    void saidAtTheNextStartAndOpenedWithTheEdit();
    void openedCopyNotSaidAgainDismissedOneSaidUntilDismissed();
    void seenToCopiesNotSaidAndKept();
    void saidInEveryKindOfRoot_data();
    void saidInEveryKindOfRoot();

private:
    QString endCopy() const;
};

QString tst_RecoveryCopies::endCopy() const
{
    const QRegularExpression said(QStringLiteral("the unsaved text is kept in (.+)$"),
                                  QRegularExpression::MultilineOption);
    return said.match(end.err).captured(1);
}

void tst_RecoveryCopies::initTestCase()
{
    // A Lua script edited and the window closed with its folders read-only:
    // the end keeps the edit in a recovery copy.
    home = runs.newHome();
    QVERIFY(QDir().mkpath(home + QStringLiteral("/tmp")));
    end.home = home;
    end.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
    end.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), QStringLiteral("lua")},
                    {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("edit")},
                    {QStringLiteral("KORVANE_PROBE_LOCK"), QStringLiteral("1")},
                    {QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp")}};
    runWithoutModeOverride(&end);
    std::vector<ChildRun*> first{&end};

    // Other roots, each with a copy left as the end leaves one: the copy,
    // then its record.
    const auto addRoot = [this](const QString& name, const QStringList& arguments, bool chinese = false) {
        RootCase c;
        c.name = name;
        c.arguments = arguments;
        c.chinese = chinese;
        roots.append(c);
    };
    addRoot(QStringLiteral("rig (its own strip)"), {QStringLiteral("--app"), QStringLiteral("rig")}, true);
    addRoot(QStringLiteral("legacy (its own message list)"), {QStringLiteral("--app"), QStringLiteral("legacy")});
    addRoot(QStringLiteral("pagedesigner (the bottom window)"), {QStringLiteral("--app"), QStringLiteral("pagedesigner")});
    addRoot(QStringLiteral("hc25at (the line at its foot)"), {QStringLiteral("--app"), QStringLiteral("hc25at")});
    for (RootCase& c : roots) {
        const QString rootHome = runs.newHome();
        const QString documents = runs.documents(rootHome);
        QVERIFY(QDir().mkpath(documents) && QDir().mkpath(rootHome + QStringLiteral("/tmp")));
        c.original = documents + QStringLiteral("/Ui/page one.qml");
        c.copy = documents + QStringLiteral("/page one.qml.recovered-20261217-093000-123");
        QVERIFY(putFile(c.copy, "Rectangle {}\n"));
        O_ORecoveryCopies::setFolder(documents);
        O_ORecoveryCopies::remember(c.copy, c.original, reason);
        lookAt(&c.run, rootHome, c.arguments, QString());
        first.push_back(&c.run);
    }
    O_ORecoveryCopies::setFolder(QString());
    runs.runAll(first);

    // Then, beside the end's copy, an older one whose record was never
    // written, in the home folder: the main window started three times.
    older = home + QStringLiteral("/prog.txt.recovered-20261101-080000-000");
    QVERIFY(putFile(older, "older edit\n"));
    lookAt(&open, home, {}, QStringLiteral("open"));
    lookAt(&dismiss, home, {}, QStringLiteral("dismiss"));
    lookAt(&after, home, {}, QString());
    open.then = &dismiss;
    dismiss.then = &after;
    runs.runAll({&open});
}

void tst_RecoveryCopies::endLeftACopy()
{
    KORVANE_VERIFY_REPORT(end.status == QProcess::NormalExit && end.exitCode == 4,
                          QStringLiteral("status %1\n").arg(end.exitCode) + end.probeLines() + end.err.right(2000));
    const QString copy = endCopy();
    QVERIFY2(QFileInfo(copy).isFile(), qPrintable(end.err.right(2000)));
    QVERIFY2(readAll(copy).startsWith("b = 2\n"), readAll(copy).constData());
}

void tst_RecoveryCopies::saidAtTheNextStartAndOpenedWithTheEdit()
{
    KORVANE_VERIFY_REPORT(open.whyNotClean().isEmpty(), open.whyNotClean());
    const QString copy = endCopy();
    QVERIFY(!copy.isEmpty());
    // The file it belongs to, the copy and why, for both copies.
    const QString said = open.value(QStringLiteral("said"));
    QVERIFY2(said.contains(QStringLiteral("keep.h: its edit is kept in ") + copy), qPrintable(said));
    const QRegularExpression why(QStringLiteral("could not be saved at the end \\((.+)\\); the unsaved text"));
    const QString endReason = why.match(end.err).captured(1);
    QVERIFY2(!endReason.isEmpty() && said.contains(endReason), qPrintable(said + QLatin1Char('\n') + endReason));
    QVERIFY2(said.contains(QStringLiteral("prog.txt: its edit is kept in ") + older), qPrintable(said));
    // The newest first: the click opened the end's copy, which holds the edit.
    const QString opened = open.value(QStringLiteral("expect"));
    QCOMPARE(opened.section(QLatin1Char('\n'), 0, 0), copy);
    QVERIFY2(opened.section(QLatin1Char('\n'), 1).startsWith(QStringLiteral("b = 2\na = 1")), qPrintable(opened));
}

void tst_RecoveryCopies::openedCopyNotSaidAgainDismissedOneSaidUntilDismissed()
{
    KORVANE_VERIFY_REPORT(dismiss.whyNotClean().isEmpty(), dismiss.whyNotClean());
    const QString said = dismiss.value(QStringLiteral("said"));
    QVERIFY2(!said.contains(endCopy()), qPrintable(said));
    QVERIFY2(said.contains(older), qPrintable(said));
    QCOMPARE(dismiss.value(QStringLiteral("expect")), QStringLiteral("dismissed"));
}

void tst_RecoveryCopies::seenToCopiesNotSaidAndKept()
{
    KORVANE_VERIFY_REPORT(after.whyNotClean().isEmpty(), after.whyNotClean());
    QCOMPARE(after.value(QStringLiteral("said")), QString());
    QVERIFY2(readAll(endCopy()).startsWith("b = 2\n"), "the opened copy is not as the end left it");
    QCOMPARE(readAll(older), QByteArray("older edit\n"));
}

void tst_RecoveryCopies::saidInEveryKindOfRoot_data()
{
    addCaseRows(roots);
}

void tst_RecoveryCopies::saidInEveryKindOfRoot()
{
    QFETCH(QString, name);
    const RootCase* c = caseNamed(roots, name);
    QVERIFY(c);
    KORVANE_VERIFY_REPORT(c->run.whyNotClean().isEmpty(), c->run.whyNotClean());
    const QString said = c->run.value(QStringLiteral("said"));
    // The rig's words are Chinese, the strip's too.
    const QString row = c->chinese ? QStringLiteral("%1 的修改保存在恢复副本 %2（%3）").arg(c->original, c->copy, reason)
                                   : QStringLiteral("%1: its edit is kept in %2 (%3)").arg(c->original, c->copy, reason);
    QVERIFY2(said.contains(row), qPrintable(said));
}

QTEST_GUILESS_MAIN(tst_RecoveryCopies)
#include "tst_recoverycopies.moc"
