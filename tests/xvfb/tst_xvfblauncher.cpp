// The screen tests' X server launcher: the command runs on a display of its
// own, its exit status is the test's result (a lost failure would turn every
// screen test green), and the server is gone when the launcher returns.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

class tst_XvfbLauncher : public QObject
{
    Q_OBJECT

private slots:
    void exitStatusPassedOn_data();
    void exitStatusPassedOn();
    void displayOfItsOwn();
    void launchersSideBySide();
    void serverKeptBetweenClients();
};

namespace {

constexpr int runMs = 60000;

struct Launch
{
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

Launch launch(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KORVANE_XVFB), arguments);
    Launch run;
    if (!process.waitForFinished(runMs)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not end";
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QStringList onServer(const QString& script)
{
    return {QStringLiteral("--no-glx"), QStringLiteral("-s"), QStringLiteral("-screen 0 320x200x24"),
            QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script};
}

// The processes whose command line holds `text`.
QStringList processesWith(const QByteArray& text)
{
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile line(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (pid.at(0).isDigit() && line.open(QIODevice::ReadOnly) && line.readAll().contains(text))
            found << pid;
    }
    return found;
}

} // namespace

void tst_XvfbLauncher::exitStatusPassedOn_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("failure") << onServer(QStringLiteral("exit 3")) << 3;
    QTest::newRow("killed") << onServer(QStringLiteral("kill -KILL $$")) << 128 + SIGKILL;
    QTest::newRow("no such command")
        << QStringList{QStringLiteral("--"), QStringLiteral("/nonexistent/korvane-command")} << 127;
    QTest::newRow("no command") << QStringList{QStringLiteral("--no-glx")} << 2;
}

void tst_XvfbLauncher::exitStatusPassedOn()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    const Launch run = launch(arguments);
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == exitCode, qPrintable(QString::number(run.exitCode) + QLatin1Char(' ') + run.err));
}

// The command finds the display's socket and a cookie; once the launcher
// has returned, the server has ended and its authority file is gone.
void tst_XvfbLauncher::displayOfItsOwn()
{
    const Launch run = launch(onServer(QStringLiteral(
        "test -S /tmp/.X11-unix/X${DISPLAY#:} && test -s \"$XAUTHORITY\" && echo \"$XAUTHORITY\"")));
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QByteArray authority = run.out.trimmed();
    QVERIFY2(authority.endsWith("/Xauthority"), authority.constData());
    QVERIFY2(!QFile::exists(QString::fromLocal8Bit(authority)), authority.constData());
    // The server was started with that file: no process of it is left.
    QCOMPARE(processesWith(authority), QStringList());
}

// Started at the same moment, as ctest starts its tests, two launchers get
// two displays.
void tst_XvfbLauncher::launchersSideBySide()
{
    QProcess first;
    QProcess second;
    const QStringList arguments = onServer(QStringLiteral("echo $DISPLAY; read line"));
    first.start(QStringLiteral(KORVANE_XVFB), arguments);
    second.start(QStringLiteral(KORVANE_XVFB), arguments);
    QVERIFY(first.waitForStarted() && second.waitForStarted());
    QVERIFY(first.waitForReadyRead(runMs) && first.canReadLine());
    QVERIFY(second.waitForReadyRead(runMs) && second.canReadLine());
    const QByteArray one = first.readLine().trimmed();
    const QByteArray two = second.readLine().trimmed();
    first.write("\n");
    second.write("\n");
    QVERIFY(first.waitForFinished(runMs) && second.waitForFinished(runMs));
    QVERIFY2(one.startsWith(':') && two.startsWith(':') && one != two, (one + " " + two).constData());
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
}

// The server lives as long as its command and never resets between clients:
// a reset drops a client that connects while it runs, as one probe starts
// when another has just ended. A reset wipes the root window's properties.
void tst_XvfbLauncher::serverKeptBetweenClients()
{
    const Launch run = launch(onServer(QStringLiteral(
        "xprop -root -f KORVANE_MARK 8s -set KORVANE_MARK kept && xprop -root KORVANE_MARK")));
    QCOMPARE(run.status, QProcess::NormalExit);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QVERIFY2(run.out.contains("\"kept\""), (run.out + run.err).constData());
}

QTEST_GUILESS_MAIN(tst_XvfbLauncher)
#include "tst_xvfblauncher.moc"
