// Every root of the program legible, as the main window's screens are: each
// root named by --app starts in the real program (the start-up probe), which
// walks the root's main screens (its first, the pages and dialogs a user
// opens from it) and reads each with the legibility check once it stands
// still, in English and in Chinese where the root follows the language. A
// window nobody asked for is a finding as well. The PNGs are kept in the
// build's screens folder.
#include "ChildEnd.h"
#include "../probe/LegibleDone.h"
#include "MosquittoBroker.h"
#include "TempDocuments.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <QProcessEnvironment>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool onXServer()
{
    return qEnvironmentVariableIsSet("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The CTest entry that draws the walk with OpenGL (Mesa under Xvfb).
bool wantsOpenGl()
{
    return qEnvironmentVariable("KORVANE_PROBE_RENDERER") == QLatin1String("opengl");
}

} // namespace

class tst_RootScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyRootLegible_data();
    void everyRootLegible();

private:
    // Every address a root dials is a port on loopback that accepts and
    // never answers, so no request leaves the machine.
    QTcpServer silent;
};

void tst_RootScreens::initTestCase()
{
    if (!onXServer())
        QSKIP("needs a real X server: run under xvfb-run (its CTest entry does)");
    QVERIFY(silent.listen(QHostAddress::LocalHost));
}

void tst_RootScreens::everyRootLegible_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("languages");
    // The walk's variant (RootWalk.h), empty for the root's own walk.
    QTest::addColumn<QString>("variant");
    const QString twoPages = QStringLiteral(KORVANE_SOURCE_DIR "/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/fixtures/twoPages.json");
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // The roots' own addresses: the rig's zones are on loopback by default.
    const QList<QPair<QString, QStringList>> roots{
        {QStringLiteral("hc25at"), {}},
        {QStringLiteral("lighting"), {}},
        {QStringLiteral("lighting2"), {}},
        {QStringLiteral("lvglsim"), {twoPages}},
        {QStringLiteral("dtu485"), {}},
        {QStringLiteral("dtu1in1out"), {}},
        {QStringLiteral("dtuupdate"), {}},
        {QStringLiteral("qmldesigner"), {}},
        {QStringLiteral("lvgl"), {}},
        {QStringLiteral("speedtest"), {QStringLiteral("/dev/null")}},
        {QStringLiteral("font"), {}},
        {QStringLiteral("image"), {}},
        {QStringLiteral("pagedesigner"), {}},
        {QStringLiteral("rig"), {}},
        {QStringLiteral("inkjet"), {at}},
        {QStringLiteral("legacy"), {}},
        {QStringLiteral("legacyplc"), {}},
    };
    // The rig's texts are its own Chinese ones and the simulator shows the
    // description's: their screens are the same in either language.
    const QStringList oneLanguage{QStringLiteral("rig"), QStringLiteral("lvglsim")};
    for (const auto& root : roots) {
        QTest::newRow(qPrintable(root.first))
            << root.first << root.second
            << (oneLanguage.contains(root.first) ? QStringList{QStringLiteral("en")}
                                                 : QStringList{QStringLiteral("en"), QStringLiteral("zh")})
            << QString();
    }
    // Started with the port it listens on held by the test.
    const QStringList both{QStringLiteral("en"), QStringLiteral("zh")};
    QTest::newRow("lighting2-held") << QStringLiteral("lighting2") << QStringList() << both << QStringLiteral("held");
    QTest::newRow("legacy-held") << QStringLiteral("legacy") << QStringList() << both << QStringLiteral("held");
    // The rig with no zone that answers.
    QTest::newRow("rig-unreached") << QStringLiteral("rig") << QStringList() << QStringList{QStringLiteral("en")}
                                   << QStringLiteral("unreached");
    // Held by the probe itself at the start and let go during the walk.
    for (const char* freed : {"lighting", "lighting2", "legacy"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1-freed").arg(QLatin1String(freed))))
            << QString::fromLatin1(freed) << QStringList() << both << QStringLiteral("freed");
    }
}

// One run of the probe on a root in one language, in a home of its own.
struct RootRun
{
    QString language;
    std::unique_ptr<TempDocuments> home;
    // The DTU pages' broker, one per run: a DTU page always logs in under
    // the same client id, and two on one broker would push each other out.
    // No DTU answers there, so a press with an IMEI shows the test running;
    // on the one-in one-out page the walk's own DTU answers the Ao sends.
    std::unique_ptr<TestSupport::MosquittoBroker> dtuBroker;
    std::unique_ptr<QProcess> probe;
    QByteArray err;
    bool ended = false;
    TestSupport::ChildEnd end;
};

void tst_RootScreens::everyRootLegible()
{
    QFETCH(QString, root);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, languages);
    QFETCH(QString, variant);
    const QString at = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // Another program's listener on the port the root is to listen on: one
    // for the two languages, neither of which can take it.
    QTcpServer held;
    if (variant == QLatin1String("held"))
        QVERIFY(held.listen(QHostAddress::LocalHost));

    // The languages side by side, each in its own process and home: a root's
    // walk is mostly waiting for its windows, so two share the time.
    std::vector<RootRun> runs(languages.size());
    for (int i = 0; i < languages.size(); ++i) {
        RootRun& run = runs[i];
        run.language = languages.at(i);
        // Each home sets the environment that its process starts with.
        run.home = std::make_unique<TempDocuments>();
        QVERIFY2(run.home->isValid(), qPrintable(run.home->errorString()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("KORVANE_PROBE_ROOT"), QStringLiteral(KORVANE_SCREEN_DIR));
        env.insert(QStringLiteral("KORVANE_PROBE_LANG"), run.language);
        // The languages' windows lie over each other on the one display: a
        // drag of the walk finds its drop among its own program's windows,
        // not through the display, where the other's window may be on top.
        env.insert(QStringLiteral("QT_XCB_USE_SIMPLE_DRAG"), QStringLiteral("1"));
        if (!variant.isEmpty())
            env.insert(QStringLiteral("KORVANE_PROBE_WALK"), variant);
        // A port for each language's probe to hold and let go by itself.
        const quint16 freedPort = variant == QLatin1String("freed") ? TestSupport::freeLoopbackPort() : 0;
        if (held.isListening())
            env.insert(QStringLiteral("KORVANE_PROBE_HELD_PORT"), QString::number(held.serverPort()));
        else if (freedPort)
            env.insert(QStringLiteral("KORVANE_PROBE_HELD_PORT"), QString::number(freedPort));
        const quint16 lightingPort = held.isListening() ? held.serverPort()
                                     : freedPort           ? freedPort
                                                           : TestSupport::freeLoopbackPort();
        QString dtuAt = at;
        if (root.startsWith(QLatin1String("dtu"))) {
            run.dtuBroker = std::make_unique<TestSupport::MosquittoBroker>();
            QVERIFY2(run.dtuBroker->start(), qPrintable(run.dtuBroker->errorString()));
            dtuAt = QStringLiteral("%1:%2").arg(run.dtuBroker->host()).arg(run.dtuBroker->port());
        }
        run.probe = std::make_unique<QProcess>();
        run.probe->setProcessEnvironment(env);
        run.probe->setWorkingDirectory(run.home->documents());
        run.probe->start(QStringLiteral(KORVANE_STARTUP_PROBE),
                         QStringList{QStringLiteral("--broker"), at, QStringLiteral("--hc25"), at,
                                     QStringLiteral("--dtu-broker"), dtuAt, QStringLiteral("--lighting-listen"),
                                     QStringLiteral("127.0.0.1:%1").arg(lightingPort),
                                     QStringLiteral("--app"), root}
                             + arguments);
        QVERIFY2(run.probe->waitForStarted(10000), qPrintable(run.probe->errorString()));
    }
    // Each step done and each screen read is a line: a walk that says
    // nothing for this long is stuck, however long the whole has taken on a
    // loaded machine. Longer than the probe waits for any one step, so that
    // the probe names the step itself.
    constexpr int silenceMs = 90000;
    QElapsedTimer quiet;
    quiet.start();
    auto running = [&runs] {
        return std::any_of(runs.begin(), runs.end(), [](const RootRun& run) { return !run.ended; });
    };
    while (running() && quiet.elapsed() < silenceMs) {
        for (RootRun& run : runs) {
            if (run.ended)
                continue;
            run.ended = run.probe->waitForFinished(100);
            const QByteArray more = run.probe->readAllStandardError();
            if (!more.isEmpty())
                quiet.restart();
            run.err += more;
        }
    }
    for (RootRun& run : runs) {
        run.end = run.ended ? TestSupport::ChildEnd::of(*run.probe)
                            : TestSupport::ChildEnd::stop(*run.probe,
                                                          QStringLiteral("silent for %1 s").arg(silenceMs / 1000));
        run.err += run.probe->readAllStandardError();
    }

    // The entry meant for OpenGL, on a display without it: Qt Quick drew in
    // software, which the entry of that renderer reads already.
    for (const RootRun& run : runs) {
        if (wantsOpenGl() && run.err.contains("PROBE legible renderer software"))
            QSKIP("no OpenGL on this display: the walk was drawn by the software renderer");
    }

    int findings = 0;
    QStringList problems;
    for (const RootRun& run : runs) {
        const QString err = QString::fromUtf8(run.err);
        QString done;
        QString failed;
        QStringList seen;
        for (const QString& line : err.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("PROBE legible screen "))) {
                seen.clear();
            } else if (line.startsWith(QLatin1String("PROBE legible window "))
                       || line.startsWith(QLatin1String("PROBE legible text "))) {
                seen << line.mid(14);
            } else if (line.startsWith(QLatin1String("PROBE legible finding "))) {
                ++findings;
                qInfo().noquote() << run.language << line.mid(22);
            } else if (line.startsWith(QLatin1String("PROBE legible done "))) {
                done = line.mid(19);
                qInfo().noquote() << run.language << LegibleDone::parse(done).said();
            } else if (line.startsWith(QLatin1String("PROBE legible failed at "))) {
                failed = line.mid(24);
            }
        }
        const TestSupport::ChildEnd& end = run.end;
        const QString ended = QLatin1Char('\n') + TestSupport::childReport(end, run.err);
        if (!run.ended)
            problems << run.language + QStringLiteral(": the root did not end after its check") + ended;
        else if (!failed.isEmpty())
            problems << run.language + QStringLiteral(": the walk found no way to ") + failed
                            + QStringLiteral("; shown then:\n  ") + seen.mid(0, 60).join(QStringLiteral("\n  ")) + ended;
        else if (done.isEmpty())
            problems << run.language + QStringLiteral(": the check did not finish") + ended;
        else if (!end.clean())
            problems << run.language + QStringLiteral(": the probe did not end cleanly") + ended;
        else if (const QString unseen = LegibleDone::parse(done).problem(); !unseen.isEmpty())
            problems << run.language + QStringLiteral(": ") + unseen;
    }
    // A failure message is cut short: each run's problem is printed whole.
    for (const QString& problem : qAsConst(problems))
        qWarning().noquote() << problem;
    QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 of the walks failed (printed above)").arg(problems.size())));
    QVERIFY2(findings == 0, qPrintable(QString::number(findings) + QStringLiteral(" findings (listed above)")));
}

// The probes draw; this process only starts them and reads their lines.
QTEST_GUILESS_MAIN(tst_RootScreens)
#include "tst_rootscreens.moc"
