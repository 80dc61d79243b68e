// What a failed probe-driven test says of its child: the status it exited
// with or the signal that ended it, and the last lines of its standard error.
#include "ChildEnd.h"
#include "KTry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class tst_ChildEnd : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void lastLines_data();
    void lastLines();
    void stoppedAtItsLimit_data();
    void stoppedAtItsLimit();
    void longReportPrintedWhole();
    // Fails on purpose, run by longReportPrintedWhole in a child of its own.
    void failingWithLongReport();
};

namespace {
// A report well past Qt Test's 1,024 bytes of message, first and last line marked.
QString longReport()
{
    QStringList lines{QStringLiteral("FIRST LINE of the report")};
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("probe line %1: the walk goes on, step after step").arg(i);
    lines << QStringLiteral("LAST LINE: the probe ended with status 3");
    return lines.join(QLatin1Char('\n'));
}
} // namespace

void tst_ChildEnd::report_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QString>("said");
    QTest::newRow("exit 0") << "echo fine >&2" << true << "exited with status 0";
    QTest::newRow("exit 3") << "echo leaving early >&2; exit 3" << false << "exited with status 3";
    QTest::newRow("segmentation fault") << "echo before the crash >&2; kill -SEGV $$" << false
                                        << "ended by signal 11 (SIGSEGV: Segmentation fault)";
    QTest::newRow("abort") << "kill -ABRT $$" << false << "ended by signal 6 (SIGABRT: Aborted)";
}

void tst_ChildEnd::report()
{
    QFETCH(QString, script);
    QFETCH(bool, clean);
    QFETCH(QString, said);
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(child.waitForFinished(10000));
    const QByteArray err = child.readAllStandardError();
    const TestSupport::ChildEnd end = TestSupport::ChildEnd::of(child);
    QCOMPARE(end.clean(), clean);
    QCOMPARE(end.said(), said);
    const QString report = TestSupport::childReport(end, err);
    QVERIFY2(report.startsWith(said), qPrintable(report));
    if (!err.isEmpty())
        QVERIFY2(report.endsWith(QString::fromUtf8(err.trimmed())), qPrintable(report));
}

void tst_ChildEnd::lastLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("last");
    QByteArray fifty;
    for (int i = 1; i <= 50; ++i)
        fifty += "line " + QByteArray::number(i) + '\n';
    QByteArray fromEleven;
    for (int i = 11; i <= 50; ++i)
        fromEleven += (i > 11 ? "\n" : "") + QByteArray("line ") + QByteArray::number(i);
    QTest::newRow("fifty lines: the last forty") << fifty << QString::fromUtf8(fromEleven);
    QTest::newRow("no final newline") << QByteArray("a\nb") << "a\nb";
    QTest::newRow("fewer than forty") << QByteArray("a\n\nb\n\n") << "a\n\nb";
    QTest::newRow("empty") << QByteArray() << "";
}

void tst_ChildEnd::lastLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, last);
    QCOMPARE(TestSupport::lastLines(text), last);
}

// A child held past its limit: the report tells a starved or waiting child
// (little time on a processor) from a busy one (all of it).
void tst_ChildEnd::stoppedAtItsLimit_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("busy");
    QTest::newRow("waiting") << "exec sleep 60" << false;
    QTest::newRow("busy in a loop") << "while :; do :; done" << true;
}

void tst_ChildEnd::stoppedAtItsLimit()
{
    QFETCH(QString, script);
    QFETCH(bool, busy);
    constexpr double busyCpu = 0.3;
    QProcess child;
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(child.waitForStarted(10000));
    TestSupport::ChildTimes times;
    // Held until it has run as long as the busy one needs to show its time.
    KTRY_VERIFY(TestSupport::childTimes(child.processId(), &times) && times.alive >= busyCpu
                && (!busy || times.cpu >= busyCpu));
    const TestSupport::ChildEnd end = TestSupport::ChildEnd::stop(child, QStringLiteral("past its limit"));
    QCOMPARE(child.state(), QProcess::NotRunning);
    QVERIFY(!end.clean());
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("^past its limit after ([0-9.]+) s, of which it had ([0-9.]+) s on a "
                                            "processor \\(state [RS]\\): killed; ended by signal 9 "))
              .match(end.said());
    QVERIFY2(match.hasMatch(), qPrintable(end.said()));
    QVERIFY2(match.captured(1).toDouble() >= busyCpu - 0.05, qPrintable(end.said()));
    QVERIFY2(busy ? match.captured(2).toDouble() >= busyCpu - 0.05 : match.captured(2).toDouble() < busyCpu,
             qPrintable(end.said()));
}

// A failure's report is printed whole, first line to last, where a
// QVERIFY2 message stops at 1,024 bytes; the failure still fails.
void tst_ChildEnd::longReportPrintedWhole()
{
    QProcess self;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVANE_CHILDEND_FAIL"), QStringLiteral("1"));
    self.setProcessEnvironment(env);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start(QCoreApplication::applicationFilePath(), {QStringLiteral("failingWithLongReport")});
    QVERIFY(self.waitForFinished(30000));
    const QString out = QString::fromUtf8(self.readAll());
    QCOMPARE(self.exitStatus(), QProcess::NormalExit);
    QVERIFY2(self.exitCode() != 0, qPrintable(out.right(800)));
    QVERIFY2(out.contains(longReport()), qPrintable(out.right(800)));
    // Printed before the failure, which still ends with the report's last words.
    const int failed = out.indexOf(QStringLiteral("FAIL!  : tst_ChildEnd::failingWithLongReport()"));
    QVERIFY2(failed > out.indexOf(longReport()), qPrintable(out.right(800)));
    const QString failure = out.mid(failed, out.indexOf(QStringLiteral("Loc: ["), failed) - failed);
    QVERIFY2(failure.contains(QStringLiteral("LAST LINE: the probe ended with status 3")), qPrintable(failure));
    QVERIFY2(failure.toUtf8().size() < 1024, qPrintable(failure));
}

void tst_ChildEnd::failingWithLongReport()
{
    if (!qEnvironmentVariableIsSet("KORVANE_CHILDEND_FAIL"))
        QSKIP("fails on purpose; run in a child by longReportPrintedWhole");
    KORVANE_VERIFY_REPORT(false, longReport());
}

QTEST_GUILESS_MAIN(tst_ChildEnd)
#include "tst_childend.moc"
