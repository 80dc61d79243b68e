// Every root of the program, and the main window, starts without a warning
// and closes without a QML fault: each is started as a user starts it (the
// start-up probe, offscreen, in a home of its own) and, once its first screen
// has drawn and stands still, its window is closed as a user closes it. A
// binding loop, a delegate of no size, a property that is not there: whatever
// Qt prints as a warning until the first screen fails the root, with the
// lines; so does a TypeError, ReferenceError or binding loop printed from the
// close to the program's end. In English and in Chinese; the roots of a
// language are dealt out over a few CTest entries (KORVANE_PART), and those of
// an entry start side by side, once for both checks.
#include "ChildEnd.h"
#include "ChildRuns.h"
#include "QmlWarnings.h"
#include "TestSupport.h"

#include <QDebug>
#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <map>
#include <vector>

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

// The probe's runs of one language: the main window first, then each root.
struct LanguageRuns
{
    QStringList names;
    std::vector<ChildRun> runs;

    QString nameAt(int i) const { return names.at(i).isEmpty() ? QStringLiteral("main window") : names.at(i); }
};

} // namespace

class tst_StartWarnings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firstScreenWithoutWarnings_data();
    void firstScreenWithoutWarnings();
    void closeWithoutQmlFaults_data();
    void closeWithoutQmlFaults();

private:
    // The runs of a language, made by the first check that asks for them.
    const LanguageRuns& runsIn(const QString& language);
    static void languageRows();
    static void report(const QStringList& faults, const char* what);

    // Every address a root dials: a loopback port that accepts and never
    // answers, so no request leaves the machine.
    QTcpServer silent;
    QStringList roots;
    std::map<QString, LanguageRuns> ran;
};

void tst_StartWarnings::initTestCase()
{
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QProcess list;
    list.start(QStringLiteral(KORVANE_STARTUP_PROBE), {QStringLiteral("--app"), QStringLiteral("list")});
    QVERIFY(list.waitForFinished(10000));
    const TestSupport::ChildEnd end = TestSupport::ChildEnd::of(list);
    KORVANE_VERIFY_REPORT(end.clean(), TestSupport::childReport(end, list.readAllStandardError()));
    for (const QString& line : QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString name = line.section(QLatin1Char(' '), 0, 0).trimmed();
        if (!name.isEmpty())
            roots << name;
    }
    QVERIFY2(roots.size() > 10, qPrintable(roots.join(QLatin1Char(' '))));
}

void tst_StartWarnings::languageRows()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("Chinese") << "zh";
}

const LanguageRuns& tst_StartWarnings::runsIn(const QString& language)
{
    const auto done = ran.find(language);
    if (done != ran.end())
        return done->second;
    LanguageRuns& made = ran[language];
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    const QStringList endpoints{QStringLiteral("--broker"), at, QStringLiteral("--hc25"), at,
                                QStringLiteral("--dtu-broker"), at};
    made.names = QStringList{QString()} + roots;
    keepThisPart(made.names);
    made.runs.resize(made.names.size());
    ChildRuns children;
    std::vector<ChildRun*> all;
    for (int i = 0; i < made.names.size(); ++i) {
        ChildRun& run = made.runs[i];
        run.program = QStringLiteral(KORVANE_STARTUP_PROBE);
        run.arguments = endpoints;
        run.arguments << QStringLiteral("--lighting-listen")
                      << QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
        if (!made.names.at(i).isEmpty())
            run.arguments << QStringLiteral("--app") << made.names.at(i) << argumentsOf(made.names.at(i));
        run.settings.insert(QStringLiteral("KORVANE_PROBE_FIRST_SCREEN"), QStringLiteral("close"));
        run.settings.insert(QStringLiteral("KORVANE_PROBE_LANG"), language);
        all.push_back(&run);
    }
    children.runAll(all);
    return made;
}

// Every root is judged before a check fails, so one run names them all; a
// failure message is cut short, so each root's lines are printed whole.
void tst_StartWarnings::report(const QStringList& faults, const char* what)
{
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 roots %2").arg(faults.size()).arg(QLatin1String(what))));
}

void tst_StartWarnings::firstScreenWithoutWarnings_data()
{
    languageRows();
}

void tst_StartWarnings::firstScreenWithoutWarnings()
{
    QFETCH(QString, language);
    const LanguageRuns& all = runsIn(language);
    QStringList faults;
    for (size_t i = 0; i < all.runs.size(); ++i) {
        const ChildRun& run = all.runs[i];
        const QString name = all.nameAt(int(i));
        QStringList warnings;
        for (const QString& line : run.err.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("PROBE first screen")))
                break;
            if (isWarning(line))
                warnings << line;
        }
        // What went wrong after the first screen is the close's to tell.
        if (run.line(QStringLiteral("first screen ")).isNull())
            faults << name + QStringLiteral(": the first screen did not come\n")
                          + (run.whyNotClean().isEmpty()
                                 ? TestSupport::childReport({QString(), QProcess::NormalExit, 0}, run.err.toUtf8())
                                 : run.whyNotClean());
        else if (!warnings.isEmpty())
            faults << name + QStringLiteral(": %1 warnings at start:\n  ").arg(warnings.size())
                          + warnings.join(QStringLiteral("\n  "));
    }
    report(faults, "did not start cleanly");
}

void tst_StartWarnings::closeWithoutQmlFaults_data()
{
    languageRows();
}

// A QML binding that outlives what it reads (an item taken apart before the
// controls in it) prints its fault only once the window is closed.
void tst_StartWarnings::closeWithoutQmlFaults()
{
    QFETCH(QString, language);
    const LanguageRuns& all = runsIn(language);
    QStringList faults;
    for (size_t i = 0; i < all.runs.size(); ++i) {
        const ChildRun& run = all.runs[i];
        const QString name = all.nameAt(int(i));
        const int closing = run.err.indexOf(QStringLiteral("PROBE closing"));
        const QStringList qml = TestSupport::qmlScriptWarnings(closing < 0 ? QString() : run.err.mid(closing));
        if (closing < 0)
            faults << name + QStringLiteral(": not closed, its first screen did not come");
        else if (!run.whyNotClean().isEmpty())
            faults << name + QStringLiteral(": did not end cleanly once closed: ") + run.whyNotClean();
        else if (!qml.isEmpty())
            faults << name + QStringLiteral(": %1 QML faults from the close on:\n  ").arg(qml.size())
                          + qml.join(QStringLiteral("\n  "));
    }
    report(faults, "did not close cleanly");
}

// The probes draw; this process only starts them and reads their lines.
QTEST_GUILESS_MAIN(tst_StartWarnings)
#include "tst_startwarnings.moc"
