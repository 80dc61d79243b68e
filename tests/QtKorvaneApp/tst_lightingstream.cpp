// Strangers that stream garbage at the real program's lighting server. Each
// lighting root is started through its `--app` row as a child process (the
// program with its start-up probe, which sets the gateways' poll and probe
// periods from the environment), listening on loopback; a gateway simulator
// dials in from the address the root knows it by and is polled; then
// strangers stream random bytes, from plan addresses whose gateways are away
// (or the gateway's own address) and from addresses in no plan. The gateway
// must go on being polled during the stream and after it, the program's peak
// memory must not grow with what was streamed, and SIGTERM must end it with
// 143 (a worker stuck in a scan of the garbage would make it 5, or hang it).

#include "ChildEnd.h"
#include "GarbageStreamers.h"
#include "LightingGatewaySim.h"
#include "ProgressWait.h"
#include "SimThread.h"
#include "TempDocuments.h"
#include "TestParts.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

constexpr int waitMs = 10000;
// A start on a loaded machine may take long: this bound only ends a hang.
constexpr int startLimitMs = 60000;
// Only a hang reaches this: the end of the run is bounded at a few seconds.
constexpr int endLimitMs = 20000;
// Bytes streamed before the gateway's polls during the stream are judged:
// enough that newcomers on lighting2's gateway address, kept unbounded and
// scanned over and over, stopped its polls.
constexpr qint64 streamed = 16 << 20;
// Polls the gateway must get during the stream, and after it. Garbage that
// stops the polls stops them from its first bytes.
constexpr int pollsDuring = 3;
constexpr int pollsAfter = 2;
// The gateway's poll loop in the child (a tenth of the relay root's own
// second), and its newcomers' probe period, a few polls' time-out as the
// program's own is: the counts above come sooner, and the stream still
// overlaps many polls.
constexpr int pollMs = 100;
constexpr int probeMs = 500;
// Peak memory the stream may add: far below what is streamed.
constexpr qint64 growthKiB = 64 * 1024;

// VmHWM (peak resident memory) of a process, in KiB; -1 when unread.
qint64 peakKiB(qint64 pid)
{
    return TestSupport::memoryKiB("VmHWM", pid);
}

QList<QHostAddress> addresses(const QStringList& texts)
{
    QList<QHostAddress> list;
    for (const QString& text : texts)
        list.append(QHostAddress(text));
    return list;
}

int requests(LightingGatewaySim& sim)
{
    return sim.gateway()->requestCount();
}

} // namespace

class tst_LightingStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gatewayPolledThroughTheStreamAndSigtermEnds_data();
    void gatewayPolledThroughTheStreamAndSigtermEnds();
};

void tst_LightingStream::initTestCase()
{
    // Children inherit an ignored signal, which the program then leaves
    // ignored: these runs must receive it.
    std::signal(SIGTERM, SIG_DFL);
}

void tst_LightingStream::gatewayPolledThroughTheStreamAndSigtermEnds_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("gateway");
    QTest::addColumn<QList<int>>("modules");
    QTest::addColumn<QStringList>("streamers");
    const QStringList strangers{"127.0.3.1", "127.0.3.2", "127.0.3.3", "127.0.3.4", "127.0.3.5"};
    // 2AL-2 of the first workshop is 127.0.0.204 in the test plan; the
    // streamers' plan addresses are gateways of that workshop left away.
    // The simulator answers a range that holds every module the root polls
    // there (from 11 up, past 16): a module left unanswered held each round
    // of polls for a reply's time-out.
    QList<int> modules;
    for (int m = 1; m <= 32; ++m)
        modules << m;
    // Each row starts the program and streams its 16 MiB: the rows are dealt
    // out over entries of their own.
    if (TestSupport::inThisPart(0))
        QTest::newRow("lighting") << "lighting"
                              << "127.0.0.204" << modules
                              << QStringList{"127.0.0.201", "127.0.0.202", "127.0.0.203", "127.0.0.205", "127.0.0.206"}
            + strangers;
    // lighting2 knows one gateway, on 127.0.0.1: strangers on that address
    // are newcomers to be probed beside the one that holds it; four of them.
    if (TestSupport::inThisPart(1))
        QTest::newRow("lighting2") << "lighting2"
                               << "127.0.0.1" << QList<int>{1, 2, 3, 4}
                               << QStringList{"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"} + strangers;
}

void tst_LightingStream::gatewayPolledThroughTheStreamAndSigtermEnds()
{
    QFETCH(QString, root);
    QFETCH(QString, gateway);
    QFETCH(QList<int>, modules);
    QFETCH(QStringList, streamers);

    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    const quint16 port = TestSupport::freeLoopbackPort();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    env.insert(QStringLiteral("KORVANE_PROBE_LIGHTING_POLL_MS"), QString::number(pollMs));
    env.insert(QStringLiteral("KORVANE_PROBE_LIGHTING_PROBE_MS"), QString::number(probeMs));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(home.home());
    program.start(QStringLiteral(KORVANE_STARTUP_PROBE),
        {QStringLiteral("--app"), root, QStringLiteral("--lighting-listen"), QStringLiteral("127.0.0.1:%1").arg(port)});
    QVERIFY2(program.waitForStarted(waitMs), qPrintable(program.errorString()));
    // A failed row's report: the program is stopped, so that its standard
    // error can be read whole.
    auto report = [&program](const QString& what) {
        const TestSupport::ChildEnd end = program.state() == QProcess::NotRunning
            ? TestSupport::ChildEnd::of(program)
            : TestSupport::ChildEnd::stop(program, QStringLiteral("stopped by the failed row"));
        return what + QLatin1Char('\n') + TestSupport::childReport(end, program.readAllStandardError());
    };
    const auto killAtEnd = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning)
            TestSupport::ChildEnd::stop(program, QStringLiteral("left running by a failed row"));
    });

    // The program listens once its root is up; a dial from an address in
    // no plan tells when (the program closes it).
    QTcpSocket knock;
    bool answered = false;
    connect(&knock, &QTcpSocket::connected, this, [&answered] { answered = true; });
    const bool listening = QTest::qWaitFor(
        [&] {
            if (program.state() == QProcess::NotRunning)
                return true;
            if (!answered && knock.state() == QAbstractSocket::UnconnectedState) {
                if (!knock.bind(QHostAddress(QStringLiteral("127.0.3.9"))))
                    return false;
                knock.connectToHost(QHostAddress::LocalHost, port);
            }
            return answered;
        },
        startLimitMs);
    KORVANE_VERIFY_REPORT(listening && program.state() == QProcess::Running,
        report(QStringLiteral("the program did not listen on port %1").arg(port)));
    knock.abort();

    LightingGatewaySim sim(modules);
    sim.connectTo(QHostAddress(gateway), port);
    const bool polled
        = QTest::qWaitFor([&] { return requests(sim) >= 2 || program.state() == QProcess::NotRunning; }, waitMs);
    KORVANE_VERIFY_REPORT(polled && requests(sim) >= 2, report(QStringLiteral("the gateway was never polled")));
    const qint64 peakBefore = peakKiB(program.processId());
    QVERIFY(peakBefore > 0);

    SimThread<GarbageStreamers> garbage;
    const QList<QHostAddress> sources = addresses(streamers);
    garbage.call([port, sources](GarbageStreamers& s) {
        s.start(port, sources);
        return true;
    });
    const auto sent = [&garbage] { return garbage.call([](GarbageStreamers& s) { return s.bytesSent(); }); };
    const int before = requests(sim);
    // Bounded by progress: two busy cores may take long for either.
    const bool during
        = TestSupport::waitProgressing([&] { return sent() >= streamed && requests(sim) >= before + pollsDuring; },
            [&] { return requests(sim); }, waitMs);
    const qint64 sentInAll = sent();
    const int dials = garbage.call([](GarbageStreamers& s) { return s.dials(); });
    garbage.call([](GarbageStreamers& s) {
        s.stop();
        return true;
    });
    KORVANE_VERIFY_REPORT(during,
        report(QStringLiteral("while strangers streamed %1 bytes over %2 connections the "
                              "gateway was polled %3 times")
                   .arg(sentInAll)
                   .arg(dials)
                   .arg(requests(sim) - before)));

    const int after = requests(sim);
    const bool polledAfter = TestSupport::waitProgressing(
        [&] { return requests(sim) >= after + pollsAfter; }, [&] { return requests(sim); }, waitMs);
    KORVANE_VERIFY_REPORT(
        polledAfter, report(QStringLiteral("the gateway is not polled once the strangers have gone")));

    const qint64 peakAfter = peakKiB(program.processId());
    QVERIFY2(peakAfter - peakBefore < growthKiB,
        qPrintable(QStringLiteral("peak memory %1 KiB -> %2 KiB while %3 bytes were streamed")
                       .arg(peakBefore)
                       .arg(peakAfter)
                       .arg(sentInAll)));

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    program.terminate();
    const bool ended = program.waitForFinished(endLimitMs);
    const qint64 endMs = sinceSignal.elapsed();
    const QByteArray err = program.readAllStandardError();
    const TestSupport::ChildEnd end = ended
        ? TestSupport::ChildEnd::of(program)
        : TestSupport::ChildEnd::stop(
            program, QStringLiteral("still running %1 s after SIGTERM").arg(endLimitMs / 1000));
    KORVANE_VERIFY_REPORT(ended && end.status == QProcess::NormalExit && end.code == 128 + SIGTERM,
        QStringLiteral("expected status 143 after SIGTERM, ended after %1 ms:\n").arg(endMs)
            + TestSupport::childReport(end, err));
    sim.disconnectFromServer();
}

QTEST_MAIN(tst_LightingStream)
#include "tst_lightingstream.moc"
