// A worker stuck in a job that never returns (a blocked read) must not hang
// the end of the program. Each root is started through its real `--app` row,
// edited, given a stuck worker thread 0, and ended at once, by its window's
// close or by SIGTERM: the end writes the pending edit, names the stuck
// worker on standard error, and ends with its own status within the
// (shortened) bound; started again, the edit is there.

#include "ChildRuns.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

namespace {

// The status of a program that ended without a worker that did not stop.
constexpr int stuckStatus = 5;
// The end's wait for the workers, shortened from its few seconds: the stuck
// worker holds the end for all of it. The healthy workers are idle at the
// end and only have their quit to run.
constexpr int boundMs = 500;

struct Case
{
    QString name;
    QStringList arguments;
    QString row;
    QString end; // "close" or a signal (ProbeEnd.h)
    ChildRun edit;
    ChildRun check;
};

} // namespace

class tst_StuckWorker : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    QList<Case> cases;
    // The main window's PLC tab with a program open and nothing edited.
    ChildRun plcLooked;

private slots:
    void initTestCase();
    void endWritesTheEditAndNamesTheWorker_data();
    void endWritesTheEditAndNamesTheWorker();
    void plcTabWithoutAnEditOwesNothing();
};

void tst_StuckWorker::initTestCase()
{
    // Children inherit an ignored signal, which the program then leaves
    // ignored: these runs must receive it.
    std::signal(SIGTERM, SIG_DFL);
    cases = {
        {QStringLiteral("font tool, closed"), {QStringLiteral("--app"), QStringLiteral("font")},
            QStringLiteral("font"), QStringLiteral("close"), {}, {}},
        {QStringLiteral("page designer, SIGTERM"), {QStringLiteral("--app"), QStringLiteral("pagedesigner")},
            QStringLiteral("pagedesigner"), QStringLiteral("SIGTERM"), {}, {}},
    };
    std::vector<ChildRun*> first;
    for (Case& c : cases) {
        c.edit.home = runs.newHome();
        c.edit.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
        c.edit.arguments = c.arguments;
        c.edit.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), c.row},
            {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("edit")},
            {QStringLiteral("KORVANE_PROBE_STUCK"), QString::number(boundMs)}};
        if (c.end != QLatin1String("close"))
            c.edit.settings[QStringLiteral("KORVANE_PROBE_END")] = c.end;
        c.check = c.edit;
        c.check.settings[QStringLiteral("KORVANE_KEEP_STEP")] = QStringLiteral("check");
        c.check.settings.remove(QStringLiteral("KORVANE_PROBE_END"));
        c.check.settings.remove(QStringLiteral("KORVANE_PROBE_STUCK"));
        c.edit.then = &c.check;
        first.push_back(&c.edit);
    }
    plcLooked.home = runs.newHome();
    plcLooked.program = QStringLiteral(KORVANE_STARTUP_PROBE);
    QDir folder(runs.documents(plcLooked.home));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QFile program(folder.filePath(QStringLiteral("alpha.txt")));
    QVERIFY(program.open(QIODevice::WriteOnly) && program.write("Task67") == 6);
    program.close();
    plcLooked.settings = {{QStringLiteral("KORVANE_PROBE_WALK"), QStringLiteral("alpha")},
                          {QStringLiteral("KORVANE_PROBE_EDIT_MS"), QStringLiteral("0")},
                          {QStringLiteral("KORVANE_PROBE_NO_EDIT"), QStringLiteral("1")},
                          {QStringLiteral("KORVANE_PROBE_STUCK"), QString::number(boundMs)}};
    first.push_back(&plcLooked);
    runs.runAll(first);
}

void tst_StuckWorker::endWritesTheEditAndNamesTheWorker_data()
{
    addCaseRows(cases);
}

void tst_StuckWorker::endWritesTheEditAndNamesTheWorker()
{
    QFETCH(QString, name);
    const Case* c = caseNamed(cases, name);
    QVERIFY(c);
    const ChildRun& edit = c->edit;
    const QString report = edit.probeLines() + QLatin1Char('\n')
                           + TestSupport::childReport({edit.error, edit.status, edit.exitCode}, edit.err.toUtf8());
    QVERIFY2(edit.line(QStringLiteral("stuck worker=")) == QLatin1String("1"), qPrintable(report));
    QVERIFY2(edit.error.isEmpty() && edit.status == QProcess::NormalExit && edit.exitCode == stuckStatus,
             qPrintable(QStringLiteral("expected to end with status %1:\n%2").arg(stuckStatus).arg(report)));
    const QRegularExpression named(QStringLiteral("^QtKorvane: worker thread 0 did not end within %1 ms")
                                       .arg(boundMs),
                                   QRegularExpression::MultilineOption);
    QVERIFY2(named.match(edit.err).hasMatch(), qPrintable(QStringLiteral("the stuck worker is not named:\n")
                                                          + edit.err.right(3000)));

    const QString expected = edit.value(QStringLiteral("expect"));
    QVERIFY2(!expected.isEmpty() && expected != QStringLiteral("not opened"), qPrintable(report));
    QVERIFY2(c->check.whyNotClean().isEmpty(), qPrintable(c->check.whyNotClean()));
    QCOMPARE(c->check.value(QStringLiteral("value")), expected);
}

// A stuck worker and nothing edited: the end names the worker and ends with
// its status, and owes nothing: no line of an unsaved file, no recovery
// copy, the program file as it was.
void tst_StuckWorker::plcTabWithoutAnEditOwesNothing()
{
    const ChildRun& run = plcLooked;
    const QString report = run.probeLines() + QLatin1Char('\n')
                           + TestSupport::childReport({run.error, run.status, run.exitCode}, run.err.toUtf8());
    QVERIFY2(run.line(QStringLiteral("stuck worker=")) == QLatin1String("1"), qPrintable(report));
    QVERIFY2(run.error.isEmpty() && run.status == QProcess::NormalExit && run.exitCode == stuckStatus,
             qPrintable(QStringLiteral("expected to end with status %1:\n%2").arg(stuckStatus).arg(report)));
    QVERIFY2(!run.err.contains(QLatin1String("could not be saved at the end")), qPrintable(report));
    QDirIterator copies(run.home, {QStringLiteral("*.recovered-*")}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!copies.hasNext(), qPrintable(copies.hasNext() ? copies.next() : QString()));
    QFile program(QDir(runs.documents(run.home)).filePath(QStringLiteral("alpha.txt")));
    QVERIFY(program.open(QIODevice::ReadOnly));
    QCOMPARE(program.readAll(), QByteArray("Task67"));
}

QTEST_GUILESS_MAIN(tst_StuckWorker)
#include "tst_stuckworker.moc"
