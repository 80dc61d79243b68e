// Nothing typed is lost in any window: each root is started through its
// real `--app` row (the Lua script and the PLC program in the main window),
// edited, and closed at once, well within its save delay; started again, the
// edit is there. All first starts run side by side, then all second ones.
// How the edit run ends is the column KORVANE_KEEP_END names, its roots
// dealt out over two CTest entries each: "close" (the default), "SIGTERM"
// (a logout, a shutdown) or "SIGINT twice" (a terminal's Ctrl+C, pressed
// again while the program quits).

#include "TestSupport.h"
#include "ChildRuns.h"

#include <QFile>
#include <QTest>
#include <QProcess>

#include <csignal>

namespace {

struct Root
{
    QString name;
    QStringList arguments;
    QString row; // the probe's row; empty: the main window's PLC walk
};

struct Case
{
    QString name;
    QStringList arguments;
    QString row;
    QString end; // how the edit run ends: "close" or a signal (ProbeEnd.h)
    ChildRun edit;
    ChildRun check;
};

const char plcProgram[] = "alpha";
const QByteArray plcNote("note typed just before closing");

// The status of an edit run that ended as asked: 0 after a close, 128 plus
// the signal's number after a signal, its saves written.
QString endColumn()
{
    const QString end = qEnvironmentVariable("KORVANE_KEEP_END");
    return end.isEmpty() ? QStringLiteral("close") : end;
}

int expectedStatus(const QString& end)
{
    if (end.startsWith(QLatin1String("SIGTERM")))
        return 128 + SIGTERM;
    if (end.startsWith(QLatin1String("SIGINT")))
        return 128 + SIGINT;
    return 0;
}

QString whyNotEndedAsAsked(const ChildRun& run, const QString& end)
{
    const int status = expectedStatus(end);
    if (status == 0)
        return run.whyNotClean();
    if (!run.error.isEmpty() || run.status != QProcess::NormalExit || run.exitCode != status)
        return QStringLiteral("%1: expected to end with status %2, %3 with %4\n%5")
            .arg(end)
            .arg(status)
            .arg(run.status == QProcess::NormalExit ? QStringLiteral("ended") : QStringLiteral("crashed"))
            .arg(run.exitCode)
            .arg(run.error + run.probeLines());
    return QString();
}

} // namespace

class tst_KeepEdits : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    QList<Case> cases;

private slots:
    void initTestCase();
    void closedAtOnceTheEditIsKept_data();
    void closedAtOnceTheEditIsKept();
};

void tst_KeepEdits::initTestCase()
{
    // Children inherit an ignored signal, which the program then leaves
    // ignored (as under nohup): these runs must receive them.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    const QString lightingListen = QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
    const QList<Root> roots = {
        {QStringLiteral("current PLC program (main window)"), {}, QString()},
        {QStringLiteral("Lua script (main window)"), {}, QStringLiteral("lua")},
        {QStringLiteral("legacy"), {QStringLiteral("--app"), QStringLiteral("legacy")}, QStringLiteral("legacy")},
        {QStringLiteral("legacyplc"), {QStringLiteral("--app"), QStringLiteral("legacyplc")},
            QStringLiteral("legacyplc")},
        {QStringLiteral("page designer"), {QStringLiteral("--app"), QStringLiteral("pagedesigner")},
            QStringLiteral("pagedesigner")},
        {QStringLiteral("rig model editor"), {QStringLiteral("--app"), QStringLiteral("rig")}, QStringLiteral("rig")},
        {QStringLiteral("font tool"), {QStringLiteral("--app"), QStringLiteral("font")}, QStringLiteral("font")},
        {QStringLiteral("lighting groups"),
            {QStringLiteral("--lighting-listen"), lightingListen, QStringLiteral("--app"), QStringLiteral("lighting")},
            QStringLiteral("lighting")},
    };
    const QString end = endColumn();
    for (const Root& root : roots)
        cases << Case{root.name + QStringLiteral(" / ") + end, root.arguments, root.row, end, {}, {}};
    keepThisPart(cases);
    std::vector<ChildRun*> first;
    for (Case& c : cases) {
        c.edit.home = runs.newHome();
        c.edit.arguments = c.arguments;
        if (c.row.isEmpty()) {
            // The start-up probe's walk: open the program, add a line with a
            // note to task 0, close at once.
            c.edit.program = QStringLiteral(KORVANE_STARTUP_PROBE);
            QDir folder(runs.documents(c.edit.home));
            QVERIFY(folder.mkpath(QStringLiteral(".")));
            QFile file(folder.filePath(QLatin1String(plcProgram) + QStringLiteral(".txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Task67");
            c.edit.settings = {{QStringLiteral("KORVANE_PROBE_WALK"), QLatin1String(plcProgram)},
                {QStringLiteral("KORVANE_PROBE_EDIT_MS"), QStringLiteral("0")}};
        } else {
            c.edit.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
            c.edit.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), c.row},
                {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("edit")}};
        }
        if (c.end != QLatin1String("close"))
            c.edit.settings[QStringLiteral("KORVANE_PROBE_END")] = c.end;
        first.push_back(&c.edit);
    }
    runs.runAll(first);
    std::vector<ChildRun*> second;
    for (Case& c : cases) {
        if (c.row.isEmpty())
            continue;
        c.check = c.edit;
        c.check.err.clear();
        c.check.settings[QStringLiteral("KORVANE_KEEP_STEP")] = QStringLiteral("check");
        c.check.settings.remove(QStringLiteral("KORVANE_PROBE_END"));
        second.push_back(&c.check);
    }
    runs.runAll(second);
}

void tst_KeepEdits::closedAtOnceTheEditIsKept_data()
{
    addCaseRows(cases);
}

void tst_KeepEdits::closedAtOnceTheEditIsKept()
{
    QFETCH(QString, name);
    const Case* c = caseNamed(cases, name);
    QVERIFY(c);
    QVERIFY2(whyNotEndedAsAsked(c->edit, c->end).isEmpty(), qPrintable(whyNotEndedAsAsked(c->edit, c->end)));
    if (c->row.isEmpty()) {
        // A walk that stopped on its way closes the window too, with status 0.
        QVERIFY2(c->edit.line(QStringLiteral("walk failed at ")).isNull()
                     && !c->edit.line(QStringLiteral("edited ")).isNull(),
                 qPrintable(c->edit.probeLines()));
        // The program file holds the line typed just before the close.
        QFile saved(QDir(runs.documents(c->edit.home)).filePath(QLatin1String(plcProgram) + QStringLiteral(".txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY2(text.contains(plcNote), text.left(400).constData());
        return;
    }
    const QString expected = c->edit.value(QStringLiteral("expect"));
    QVERIFY2(!expected.isEmpty() && expected != QStringLiteral("not opened"), qPrintable(c->edit.probeLines()));
    QVERIFY2(c->check.whyNotClean().isEmpty(), qPrintable(c->check.whyNotClean()));
    QCOMPARE(c->check.value(QStringLiteral("value")), expected);
}

QTEST_GUILESS_MAIN(tst_KeepEdits)
#include "tst_keepedits.moc"
