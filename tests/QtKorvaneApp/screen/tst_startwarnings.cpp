// Every root of the program, and the main window, starts without a warning:
// each is started as a user starts it (the start-up probe, offscreen, in a
// home of its own) and ended once its first screen has drawn and stands
// still. A binding loop, a delegate of no size, a property that is not
// there: whatever Qt prints as a warning until then fails the root, with the
// lines. In English and in Chinese, one CTest entry per language; the roots
// of a language start side by side.
#include "ChildEnd.h"
#include "ChildRuns.h"
#include "TestSupport.h"

#include <QDebug>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

namespace {

// The roots that need more than their name to start: a description to
// simulate, a port that is no serial line.
QStringList argumentsOf(const QString& root)
{
    if (root == QLatin1String("lvglsim"))
        return {QStringLiteral(KORVANE_SOURCE_DIR
                               "/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/fixtures/twoPages.json")};
    if (root == QLatin1String("speedtest"))
        return {QStringLiteral("/dev/null")};
    return {};
}

bool isWarning(const QString& line)
{
    return line.startsWith(QLatin1String("Warning:")) || line.startsWith(QLatin1String("Critical:"))
           || line.startsWith(QLatin1String("Fatal:"));
}

} // namespace

class tst_StartWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstScreenWithoutWarnings_data();
    void firstScreenWithoutWarnings();

private:
    // Every address a root dials: a loopback port that accepts and never
    // answers, so no request leaves the machine.
    QTcpServer silent;
    QStringList roots;
};

void tst_StartWarnings::initTestCase()
{
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QProcess list;
    list.start(QStringLiteral(KORVANE_STARTUP_PROBE), {QStringLiteral("--app"), QStringLiteral("list")});
    QVERIFY(list.waitForFinished(10000));
    const TestSupport::ChildEnd end = TestSupport::ChildEnd::of(list);
    QVERIFY2(end.clean(), qPrintable(TestSupport::childReport(end, list.readAllStandardError())));
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char(' '), 0, 0).trimmed();
        if (!name.isEmpty())
            roots << name;
    }
    QVERIFY2(roots.size() > 10, qPrintable(roots.join(QLatin1Char(' '))));
}

void tst_StartWarnings::firstScreenWithoutWarnings_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Chinese") << "zh";
}

void tst_StartWarnings::firstScreenWithoutWarnings()
{
    QFETCH(QString, language);
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    const QStringList endpoints{QStringLiteral("--broker"), at, QStringLiteral("--hc25"), at,
                                QStringLiteral("--dtu-broker"), at};
    const QStringList names = QStringList{QString()} + roots; // the main window first
    ChildRuns children;
    std::vector<ChildRun> runs(names.size());
    std::vector<ChildRun*> all;
    for (int i = 0; i < names.size(); ++i) {
        ChildRun& run = runs[i];
        run.program = QStringLiteral(KORVANE_STARTUP_PROBE);
        run.arguments = endpoints;
        run.arguments << QStringLiteral("--lighting-listen")
                      << QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
        if (!names.at(i).isEmpty())
            run.arguments << QStringLiteral("--app") << names.at(i) << argumentsOf(names.at(i));
        run.settings.insert(QStringLiteral("KORVANE_PROBE_FIRST_SCREEN"), QStringLiteral("1"));
        run.settings.insert(QStringLiteral("KORVANE_PROBE_LANG"), language);
        all.push_back(&run);
    }
    children.runAll(all);

    // Every root is judged before the test fails, so one run names them all.
    QStringList faults;
    for (int i = 0; i < names.size(); ++i) {
        const ChildRun& run = runs[i];
        const QString name = names.at(i).isEmpty() ? QStringLiteral("main window") : names.at(i);
        QStringList warnings;
        for (const QString& line : run.err.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("PROBE first screen")))
                break;
            if (isWarning(line))
                warnings << line;
        }
        if (!run.whyNotClean().isEmpty())
            faults << name + QStringLiteral(": ") + run.whyNotClean();
        else if (run.line(QStringLiteral("first screen ")).isNull())
            faults << name + QStringLiteral(": the first screen did not come\n")
                          + TestSupport::childReport({QString(), QProcess::NormalExit, 0}, run.err.toUtf8());
        else if (!warnings.isEmpty())
            faults << name + QStringLiteral(": %1 warnings at start:\n  ").arg(warnings.size())
                          + warnings.join(QStringLiteral("\n  "));
    }
    // A failure message is cut short; each root's lines are printed whole.
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 roots did not start cleanly").arg(faults.size())));
}

// The probes draw; this process only starts them and reads their lines.
QTEST_GUILESS_MAIN(tst_StartWarnings)
#include "tst_startwarnings.moc"
