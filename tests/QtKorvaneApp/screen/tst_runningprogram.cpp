// The real program in a child process, as a user meets it: the start-up probe
// (the program re-linked with a hook after its first frame) walks through the
// main window; the file it leaves behind is read after the process ended.
// Under Xvfb when the test runs there, else offscreen; the grabs of the PLC
// tab and of the hc25at root go to the build's screens folder.
#include "ChildEnd.h"
#include "QmlWarnings.h"
#include "TempDocuments.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QProcessEnvironment>
#include <QRegularExpressionMatch>

namespace {

const QByteArray editNote("note typed just before closing");
const QString program = QStringLiteral("alpha");

struct Run
{
    TestSupport::ChildEnd end;
    QString err;

    // How it ended and the end of its standard error, when not cleanly.
    QString why() const { return TestSupport::childReport(end, err.toUtf8()); }

    // The text of the first "PROBE <prefix>" line after the prefix; a null
    // string when there is none.
    QString line(const QString& prefix) const
    {
        const QRegularExpression pattern(QStringLiteral("^PROBE ") + QRegularExpression::escape(prefix)
                                             + QStringLiteral("(.*)$"),
                                         QRegularExpression::MultilineOption);
        const QRegularExpressionMatch match = pattern.match(err);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The probe's own lines, for failure messages.
    QString probeLines() const
    {
        QStringList lines;
        for (const QString& l : err.split(QLatin1Char('\n'))) {
            if (l.startsWith(QStringLiteral("PROBE")))
                lines << l;
        }
        return lines.join(QLatin1Char('\n'));
    }
};

Run runProbe(const QStringList& arguments, const QMap<QString, QString>& settings)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty value takes the variable out.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    Run run;
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(KORVANE_STARTUP_PROBE), arguments);
    if (!probe.waitForStarted(10000) || !probe.waitForFinished(90000))
        run.end = TestSupport::ChildEnd::stop(probe, probe.errorString());
    else
        run.end = TestSupport::ChildEnd::of(probe);
    run.err = QString::fromUtf8(probe.readAllStandardError());
    return run;
}

QString screensDir()
{
    return QStringLiteral(KORVANE_SCREEN_DIR);
}

// The grabs are taken on an X server only (Xvfb): offscreen windows give none.
bool onXServer()
{
    return qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

} // namespace

class tst_RunningProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void userWalk_data();
    void userWalk();
    void hc25atRoot();

private:
    // Where the WiFi tab's module page is looked for: a port of this test
    // that accepts and never answers, so the tab's first request stays here.
    QTcpServer moduleStandIn;
};

void tst_RunningProgram::initTestCase()
{
    QVERIFY(moduleStandIn.listen(QHostAddress::LocalHost));
    qInfo() << "platform of the child:" << (onXServer() ? "X server, screens grabbed" : "offscreen, no screens");
}

void tst_RunningProgram::userWalk_data()
{
    QTest::addColumn<int>("editMs");
    QTest::addColumn<int>("busyMs");
    QTest::addColumn<bool>("grab");
    // The autosave comes 15 s after an edit: only the close can have saved.
    QTest::newRow("edit 300 ms before closing") << 300 << 0 << true;
    // The edit's notice waits behind a busy worker when the window closes.
    QTest::newRow("edit right before closing, worker busy") << 0 << 400 << false;
}

void tst_RunningProgram::userWalk()
{
    QFETCH(int, editMs);
    QFETCH(int, busyMs);
    QFETCH(bool, grab);
    grab = grab && onXServer();

    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    const QDir folder(home.documents() + QStringLiteral("/QtKorvane"));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    for (const QString& name : {program, QStringLiteral("beta")}) {
        QFile file(folder.filePath(name + QStringLiteral(".txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Task67");
    }
    QMap<QString, QString> settings{{QStringLiteral("KORVANE_PROBE_WALK"), program},
                                    {QStringLiteral("KORVANE_PROBE_EDIT_MS"), QString::number(editMs)},
                                    {QStringLiteral("KORVANE_PROBE_BUSY_MS"), QString::number(busyMs)}};
    if (grab)
        settings.insert(QStringLiteral("KORVANE_PROBE_SCREENS"), screensDir());
    const QString moduleAddress = QStringLiteral("127.0.0.1:%1").arg(moduleStandIn.serverPort());
    const Run run = runProbe({QStringLiteral("--hc25"), moduleAddress}, settings);
    KORVANE_VERIFY_REPORT(
        run.line(QStringLiteral("walk failed")).isNull(), run.probeLines() + QLatin1Char('\n') + run.why());
    KORVANE_VERIFY_REPORT(run.end.clean(), run.why());
    // Each tab's controls are made on the way, the editors of the Lua tab
    // among them, and all are taken apart at the close: no QML fault at any
    // step.
    const QStringList qmlFaults = TestSupport::qmlScriptWarnings(run.err);
    QVERIFY2(qmlFaults.isEmpty(), qPrintable(qmlFaults.join(QLatin1Char('\n'))));

    // The window opens on the PLC tab, its file list shown with the folder's programs.
    QCOMPARE(run.line(QStringLiteral("start ")),
             QStringLiteral("tab=1 text=PLCProgram tabs=4 page=1 dv=0 plc=1 lua=0 wifi=0 content=0"));
    QCOMPARE(run.line(QStringLiteral("active focus in the PLC page=")), QStringLiteral("1"));
    QStringList listed = run.line(QStringLiteral("files=")).split(QLatin1Char(','));
    listed.sort();
    QCOMPARE(listed, QStringList({program, QStringLiteral("beta")}));

    // Each tab shows its page and moves the registry's flags; the PLC flag
    // changes once on leaving and once on coming back.
    const struct {
        const char* tab;
        const char* state;
    } tabs[] = {
        {"0", "page=0 dv=1 plc=0 lua=0 wifi=0 plc-changes=1"},
        {"2", "page=2 dv=0 plc=0 lua=1 wifi=0 plc-changes=1"},
        {"3", "page=3 dv=0 plc=0 lua=0 wifi=1 plc-changes=1"},
        {"1", "page=1 dv=0 plc=1 lua=0 wifi=0 plc-changes=2"},
    };
    for (const auto& tab : tabs)
        QCOMPARE(run.line(QStringLiteral("after tab %1: ").arg(QLatin1String(tab.tab))), QLatin1String(tab.state));

    // A double click in the list opens the program on the work row.
    const QString opened = run.line(QStringLiteral("opened title="));
    QVERIFY2(opened.contains(folder.filePath(program + QStringLiteral(".txt"))), qPrintable(opened));
    QVERIFY2(opened.endsWith(QStringLiteral(" content=1")), qPrintable(opened));

    // The edit was not in the file while the window was open, and is after
    // the process ended: the close composed it and worker thread 0 wrote it.
    QCOMPARE(run.line(QStringLiteral("edited rows=")), QStringLiteral("2"));
    QCOMPARE(run.line(QStringLiteral("file before close has the note=")), QStringLiteral("0"));
    QFile saved(folder.filePath(program + QStringLiteral(".txt")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    QVERIFY2(text.startsWith("Simple PLC All-in-one Machine Programming\n"), text.left(200).constData());
    QVERIFY2(text.contains(editNote), text.left(400).constData());
    QVERIFY2(text.contains("\tDelay\t"), text.left(400).constData());
    // The other program is left as it was.
    QFile other(folder.filePath(QStringLiteral("beta.txt")));
    QVERIFY(other.open(QIODevice::ReadOnly));
    QCOMPARE(other.readAll(), QByteArray("Task67"));

    if (grab) {
        const QString png = run.line(QStringLiteral("screen "));
        KORVANE_VERIFY_REPORT(png.endsWith(QStringLiteral("plc_tab_program.png saved")), run.probeLines());
    }
}

// The AT-command set-up page runs as a root of its own; its window is
// grabbed once it has drawn and closed, which ends the process.
void tst_RunningProgram::hc25atRoot()
{
    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QMap<QString, QString> settings;
    if (onXServer()) {
        settings.insert(QStringLiteral("KORVANE_PROBE_SCREENS"), screensDir());
        // Drawn with OpenGL (Mesa), as on a machine that has it: the software
        // renderer leaves the combo box's ripple unclipped, a large grey disc
        // over the page that the program does not show.
        settings.insert(QStringLiteral("QT_QUICK_BACKEND"), QString());
    }
    const Run run = runProbe({QStringLiteral("--app"), QStringLiteral("hc25at")}, settings);
    KORVANE_VERIFY_REPORT(run.end.clean(), run.why());
    QCOMPARE(run.line(QStringLiteral("root title=")), QStringLiteral("HC25 AT at-pages=1 page-size=800x480"));
    if (onXServer()) {
        KORVANE_VERIFY_REPORT(
            run.line(QStringLiteral("screen ")).endsWith(QStringLiteral("hc25at_root.png saved")), run.probeLines());
    }
    // No main window in this root.
    QVERIFY(run.line(QStringLiteral("first-frame")).isNull());
    QCOMPARE(run.line(QStringLiteral("qMain returned ")), QStringLiteral("0"));
}

QTEST_MAIN(tst_RunningProgram)
#include "tst_runningprogram.moc"
