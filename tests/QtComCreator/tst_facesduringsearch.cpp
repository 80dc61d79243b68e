// The GUI thread asks the serial and TCP faces while worker thread 0 is busy:
// an answer must not wait for that thread, which may be searching serial
// ports for longer than a frame.

#include "KTry.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OSerialPortCreator.h"
#include "O_OSerialPortCreatorQml.h"
#include "O_OTcpCreator.h"
#include "O_OTcpServerQml.h"
#include "O_OThread.h"
#include "PtyPair.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include "ThreadCall.h"
#include "WaitLimit.h"

#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int portCount = 10;
constexpr qint64 frameNs = 16 * 1000 * 1000;
// Enough rounds of queries that the allowed rare wait is one in a hundred.
constexpr int leastRounds = 1000;

// Nobody answers on the far ends: every candidate times out and the next
// one is tried, so the worker keeps opening, setting and closing ports.
class ProbeDevice : public O_ODeviceModbusPlus
{
public:
    ProbeDevice()
    {
        connect(this, &O_ODevice::connected, this, [this](bool isConnected) {
            if (isConnected)
                writeSender(get03(UShort, QStringLiteral("probe"), 0, 1, 30, 0, O_OSender::Recycle));
        });
    }
    void dealWithModbus03() override { set_isOnline(true); }
};

using TestSupport::inWorker0;

long voluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// Times calls made in the GUI thread: the longest, those longer than a frame,
// and those during which the thread went to sleep of its own accord (waited
// for another thread), as opposed to being preempted on a loaded machine.
struct CallTimes
{
    qint64 longestNs = 0;
    int calls = 0;
    int overAFrame = 0;
    int slept = 0;
    void time(const std::function<void()>& call)
    {
        const long switches = voluntarySwitches();
        QElapsedTimer clock;
        clock.start();
        call();
        const qint64 ns = clock.nsecsElapsed();
        longestNs = qMax(longestNs, ns);
        overAFrame += ns > frameNs ? 1 : 0;
        slept += voluntarySwitches() != switches ? 1 : 0;
        ++calls;
    }
    QString text() const
    {
        return QStringLiteral("longest %1 ms, %2 of %3 calls over a frame, %4 waited")
            .arg(longestNs / 1e6, 0, 'f', 2)
            .arg(overAFrame)
            .arg(calls)
            .arg(slept);
    }
};

} // namespace

class tst_FacesDuringSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void queriesDoNotWaitForABusyWorker();
    void queriesDuringASearchOfTenPorts();

private:
    // Holds worker thread 0 for at most `ms`, or until released.
    void holdWorker(int ms);

    std::vector<std::unique_ptr<PtyPair>> pairs;
    QList<O_OSerialPortCreator::PortEntry> ports;
    O_OSerialPortCreator* creator = nullptr;
    std::unique_ptr<O_OSerialPortCreatorQml> face;
    std::unique_ptr<QObject> page;
    O_OTcpServerQml* server = nullptr;
    std::vector<ProbeDevice*> probes;
    int messages = 0;
    std::shared_ptr<QSemaphore> release;
};

// As in the program: the creator, the TCP server and the probes in worker
// thread 0, the faces in the GUI thread.
void tst_FacesDuringSearch::init()
{
    for (int n = 0; n < portCount; ++n) {
        pairs.push_back(std::make_unique<PtyPair>());
        QVERIFY2(pairs.back()->isOpen(), qPrintable(pairs.back()->errorString()));
        ports.append({pairs.back()->pathA(), QStringLiteral("pseudo-terminal")});
    }
    creator = new O_OSerialPortCreator;
    creator->moveToThread(O_OThread::i(0));
    inWorker0([this] {
        const QList<O_OSerialPortCreator::PortEntry> offered = ports;
        creator->setPortLister([offered] { return offered; });
        creator->setScanInterval(40);
        creator->init();
    });
    face = std::make_unique<O_OSerialPortCreatorQml>(creator);
    messages = 0;
    // Counted in this thread, where the application object hears them.
    connect(creator, &O_OComCreatorBase::message, face.get(), [this] { ++messages; });
    page = std::make_unique<QObject>();
    server = qobject_cast<O_OTcpServerQml*>(O_OTcpCreator::instance()->createTcpServer(page.get()));
    server->listen(QStringLiteral("127.0.0.1"));
    KTRY_VERIFY_WITH_TIMEOUT(server->isListening(), 5000);
}

void tst_FacesDuringSearch::cleanup()
{
    if (release)
        release->release();
    release.reset();
    page.reset();
    face.reset();
    inWorker0([this] {
        delete creator;
        for (ProbeDevice* probe : probes)
            delete probe;
    });
    probes.clear();
    pairs.clear();
    ports.clear();
}

void tst_FacesDuringSearch::holdWorker(int ms)
{
    release = std::make_shared<QSemaphore>();
    auto held = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> until = release;
    QMetaObject::invokeMethod(O_OThread::thread(0), [until, held, ms] {
        held->release();
        until->tryAcquire(1, ms);
    });
    QVERIFY(held->tryAcquire(1, 5000));
}

// Deterministic: whatever worker thread 0 is doing, a query of state that no
// change of this face is still altering answers at once.
void tst_FacesDuringSearch::queriesDoNotWaitForABusyWorker()
{
    const QString com = ports[0].name;
    face->setSerialPortB("F", "9600", "8", "N", "1");
    face->switchSerialPortFlag(com, "F");
    QCOMPARE(face->getSerialPortFlag(com), QStringLiteral("F")); // waits: the change is this face's own
    const quint16 port = server->serverPort();
    QVERIFY(port != 0);

    holdWorker(3000);
    CallTimes calls;
    calls.time([&] { QCOMPARE(face->getSerialPortFlag(com), QStringLiteral("F")); });
    calls.time([&] { QVERIFY(face->compareSerialPortFlag(com, "F")); });
    calls.time([&] { QVERIFY(!face->compareSerialPortFlag(ports[1].name, "")); });
    calls.time([&] { QVERIFY(server->isListening()); });
    calls.time([&] { QCOMPARE(server->serverPort(), port); });
    calls.time([&] { QCOMPARE(server->serverAddress(), QStringLiteral("127.0.0.1")); });
    calls.time([&] { QCOMPARE(server->maxPendingConnections(), 30); });
    calls.time([&] { QVERIFY(server->errorString().isEmpty()); });
    // Changes are posted; they do not wait either.
    calls.time([&] { server->setMaxPendingConnections(7); });
    calls.time([&] { server->pauseAccepting(); });
    calls.time([&] { face->switchSerialPortFlag(com, "F", 2); });
    QVERIFY2(calls.longestNs < 1000 * 1000 * 1000, qPrintable(calls.text()));
    release->release();
    // A query behind this face's own change reflects it.
    QCOMPARE(server->maxPendingConnections(), 7);
}

// The measurement: ten ports searched at once, nobody answering, while the
// GUI thread keeps asking. Printed for the record; a query that waits for
// the worker fails it.
void tst_FacesDuringSearch::queriesDuringASearchOfTenPorts()
{
    for (int n = 0; n < portCount; ++n) {
        auto* probe = new ProbeDevice;
        probe->moveToThread(O_OThread::i(0));
        probes.push_back(probe);
        const QString flag = QStringLiteral("S%1").arg(n);
        for (const char* baud : {"9600", "19200", "115200"})
            face->addSerialPortSearchB(flag, baud, "8", "N", "1");
        face->setSerialPortSearchDvB(flag, probe);
        face->switchSerialPortFlag(ports[n].name, flag, -1);
    }
    face->startSearch();
    // The search is under way on every port before the clock runs.
    KTRY_VERIFY_WITH_TIMEOUT(messages >= 2 * portCount, 5000);
    QCOMPARE(face->getSerialPortFlag(ports[0].name), QStringLiteral("S0"));

    CallTimes serial;
    CallTimes tcp;
    QElapsedTimer window;
    window.start();
    int n = 0;
    const int before = messages;
    // The window lasts until the worker has searched on as many steps as
    // there are ports, however long that takes: the queries are measured
    // against the search, not against a stretch of time.
    while ((messages - before < portCount || n < leastRounds) && window.elapsed() < TestSupport::hangLimitMs) {
        const QString com = ports[n % portCount].name;
        const QString flag = QStringLiteral("S%1").arg(n % portCount);
        serial.time([&] { QCOMPARE(face->getSerialPortFlag(com), flag); });
        serial.time([&] { QVERIFY(face->compareSerialPortFlag(com, flag)); });
        tcp.time([&] { QVERIFY(server->isListening()); });
        tcp.time([&] { QVERIFY(server->serverPort() != 0); });
        tcp.time([&] { (void)server->maxPendingConnections(); });
        ++n;
        // As between frames: the GUI thread handles its events.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    qInfo().noquote() << "serial face:" << serial.text();
    qInfo().noquote() << "TCP server face:" << tcp.text();
    qInfo().noquote() << "search messages meanwhile:" << messages - before;
    QVERIFY2(messages - before >= portCount, "the worker was not searching");
    // A rare wait on a lock of the event queue is allowed, not a wait per call.
    QVERIFY2(serial.slept * 100 <= serial.calls, qPrintable("serial face: " + serial.text()));
    QVERIFY2(tcp.slept * 100 <= tcp.calls, qPrintable("TCP server face: " + tcp.text()));
}

QTEST_MAIN(tst_FacesDuringSearch)
#include "tst_facesduringsearch.moc"
