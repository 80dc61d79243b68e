// What a failed probe-driven test says of its child: the status it exited
// with or the signal that ended it, and the last lines of its standard error.
#include "ChildEnd.h"

#include <QProcess>
#include <QTest>

class tst_ChildEnd : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
    void lastLines_data();
    void lastLines();
};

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

QTEST_GUILESS_MAIN(tst_ChildEnd)
#include "tst_childend.moc"
