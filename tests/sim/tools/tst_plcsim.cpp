// The controller simulator itself, through a real pseudo-terminal: the frames
// it recognises, its status answers and the faults tests lean on.

#include "PlcSim.h"
#include "PtyPair.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <functional>
#include <termios.h>
#include <unistd.h>

namespace {

QByteArray withCheck(const QByteArray& bytes)
{
    return bytes + PlcSim::plcCheck(bytes);
}

QByteArray withCrc(const QByteArray& bytes)
{
    return bytes + PlcSim::crc16(bytes);
}

// Overwrites the twelve bytes at `at`. The check or CRC has to be added afterwards, since it
// covers these bytes.
QByteArray withPassword(QByteArray frame, int at, const QByteArray& area)
{
    frame.replace(at, 12, area);
    return frame;
}

} // namespace

// Each test gets a new simulator on end B of a new pseudo-terminal pair, while the test reads and
// writes end A through a bare descriptor. Both run in one thread, so the simulator handles a
// request only while a helper such as readFor() or waitFor() processes events.
class tst_PlcSim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void faults();
    void registerBlocks();

private:
    void send(const QByteArray& bytes);
    QByteArray readFor(int size, int timeoutMs = 2000);
    QByteArray answerTo(const QByteArray& frame);
    bool waitFor(const std::function<bool()>& done);

    PtyPair* pair = nullptr;
    PlcSim* sim = nullptr;
    int fd = -1;
    // Bytes read from the terminal but not yet handed out by readFor().
    QByteArray got;
    // Bytes the simulator has reported through its output signal, the measure for how much
    // answerTo() reads.
    QByteArray said;
};

void tst_PlcSim::init()
{
    pair = new PtyPair;
    QVERIFY2(pair->isOpen(), qPrintable(pair->errorString()));
    pair->setSpeedCheck(false);
    sim = new PlcSim;
    QVERIFY2(sim->openSerial(pair->pathB()), qPrintable(sim->errorString()));
    // Non-blocking, because a read that waited here would also stop the simulator that has to
    // write the bytes.
    fd = ::open(pair->pathA().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    QVERIFY(fd >= 0);
    termios t{};
    ::tcgetattr(fd, &t);
    // Raw mode keeps the terminal from echoing, translating CR and LF or holding bytes back until
    // a line is complete; the frames are binary and the information text contains CR LF.
    cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    got.clear();
    said.clear();
    connect(sim, &PlcSim::output, this, [this](const QByteArray& bytes) { said += bytes; });
}

// Also runs when init() failed half-way, hence the check of `fd` and the reset pointers. The
// simulator goes before the pair whose end it has open.
void tst_PlcSim::cleanup()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    delete sim;
    sim = nullptr;
    delete pair;
    pair = nullptr;
}

void tst_PlcSim::send(const QByteArray& bytes)
{
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
}

// Returns at most `size` bytes and keeps any surplus in `got` for the next call. A time-out gives
// a shorter result rather than a failure, so callers compare size or content. A size of 0 returns
// at once.
QByteArray tst_PlcSim::readFor(int size, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (got.size() < size && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        char chunk[8192];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0)
            got.append(chunk, int(n));
    }
    const QByteArray out = got.left(size);
    got.remove(0, out.size());
    return out;
}

bool tst_PlcSim::waitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// What the simulator put on the line for one whole frame: it writes its
// reply while it handles the frame, so once the frame is logged the reply,
// or its silence, is known and only its bytes are read.
QByteArray tst_PlcSim::answerTo(const QByteArray& frame)
{
    const int before = sim->frames().size();
    said.clear();
    send(frame);
    // The text stands in for a reply so that a frame that was never recognised cannot pass for
    // silence, which is an empty result.
    if (!waitFor([&] { return sim->frames().size() > before; }))
        return QByteArray("frame never taken");
    // For a silent simulator `said` is empty, so this returns without waiting for a time-out.
    return readFor(said.size());
}

void tst_PlcSim::answers_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    const QByteArray zeros(12, '\0');
    const QByteArray pw = PlcSim::passwordArea(QStringLiteral("123456"), QStringLiteral("654321"));
    const QByteArray format = withCheck(QByteArray("\xF8\x88", 2) + zeros);
    const QByteArray restart = withCheck(QByteArray("\xF9\xA0", 2) + zeros);
    const QByteArray lcdOff = withCrc(QByteArray("\xFA\x06\x00\x33", 4) + zeros);
    const QByteArray upload = withCheck(QByteArray("\xEF\xA3", 2) + zeros);
    QByteArray badFormat = format;
    // Two code bytes and twelve zeros put the check at index 14 onwards, so flipping a bit of byte
    // 15 spoils the check and leaves the rest of the frame intact.
    badFormat[15] = char(badFormat.at(15) ^ 1);

    QTest::newRow("format") << QByteArray() << format << QByteArray("\xF8\x88\x00\xF8", 4);
    QTest::newRow("format, wrong check code") << QByteArray() << badFormat << QByteArray("\xF8\x88\x01\xF8", 4);
    QTest::newRow("format, no password given") << pw << format << QByteArray("\xF8\x88\x02\xF8", 4);
    QTest::newRow("format, password given")
            << pw << withCheck(QByteArray("\xF8\x88", 2) + pw) << QByteArray("\xF8\x88\x00\xF8", 4);
    QTest::newRow("restart") << QByteArray() << restart << QByteArray("\xF9\xA0\x00\xF9", 4);
    QTest::newRow("LCD off") << QByteArray() << lcdOff << QByteArray("\xFA\x06\x00\x33\xFA", 5);
    // This frame has four bytes ahead of the password field where the format frame has two, hence
    // the offset of 4.
    QTest::newRow("LCD off, password at 4")
            << pw << withCrc(withPassword(QByteArray("\xFA\x06\x00\x33", 4) + zeros, 4, pw))
            << QByteArray("\xFA\x06\x00\x33\xFA", 5);
    QTest::newRow("upload refused") << pw << upload << QByteArray("\xEF\xE3\x00\x02", 4);
    QTest::newRow("debug run") << QByteArray() << withCheck(QByteArray("\xEF\xC3", 2) + zeros)
                               << QByteArray("\xEF\xC3\x00\x03", 4);
    QTest::newRow("debug stop")
            << QByteArray() << withCheck(QByteArray("\xEF\xA5", 2) + zeros + "\xFF\x04")
            << QByteArray("\xEF\xA5\xFF\x04", 4);
    QTest::newRow("running time, task 0 (none yet)")
            << QByteArray() << QByteArray::fromHex("FA03A00000087387")
            << withCrc(QByteArray("\xFA\x03\xA0\x00\x00\x00\x00\x00", 8));
    // 0x0064 is register 100 and 0x0002 the count. The reply carries four data bytes, all zero
    // because no test value was stored there.
    QTest::newRow("Modbus read of 2 registers at 100")
            << QByteArray() << withCrc(QByteArray::fromHex("010300640002"))
            << withCrc(QByteArray::fromHex("01030400000000"));
}

void tst_PlcSim::answers()
{
    QFETCH(QByteArray, password);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    sim->setPassword(password);
    send(request);
    QCOMPARE(readFor(reply.size()).toHex(' '), reply.toHex(' '));
    // One logged frame with exactly the request's bytes shows that it was neither split nor
    // shortened, check included.
    QCOMPARE(sim->frames().size(), 1);
    QCOMPARE(sim->frames().first().bytes, request);
}

void tst_PlcSim::faults()
{
    // Information text: four lines, over 50 bytes, the identifier before the
    // final CR LF; noise and a split do not change what arrives.
    sim->setIdentifier(QByteArray::fromHex("0102030405060708090A0B0C"));
    sim->setNoise(QByteArray("\x12\x34", 2), 1);
    sim->setSplit({7, 9}, 20, 1);
    send("get information");
    const QByteArray text = sim->informationText();
    QVERIFY(text.size() >= 50);
    QCOMPARE(text.count("\r\n"), 4);
    // The two noise bytes come ahead of the text, hence the size plus 2.
    QCOMPARE(readFor(text.size() + 2), QByteArray("\x12\x34", 2) + text);

    // Silence for one request, then a short reply, then a flipped check.
    const QByteArray monitor = QByteArray::fromHex("FA03C7380014ECF7");
    sim->setSilent(1);
    QCOMPARE(answerTo(monitor), QByteArray());
    sim->setShortReply(10, 1);
    QCOMPARE(answerTo(monitor).size(), 10);
    // Task row 3 is looked up at byte 4 + 3 of the reply, and the running flag of task 64 at 4 +
    // 65 + 64 = 133, the last byte before the CRC. That is why the CRC below is taken over the
    // first 134 bytes.
    sim->setTaskRow(3, 7);
    sim->setTaskRunning(64, true);
    sim->setBadCheck(1);
    send(monitor);
    const QByteArray bad = readFor(PlcSim::monitorSize);
    QCOMPARE(bad.size(), PlcSim::monitorSize);
    QCOMPARE(int(bad.at(4 + 3)), 7);
    QCOMPARE(int(bad.at(4 + 65 + 64)), 1);
    QVERIFY(PlcSim::crc16(bad.left(134)) != bad.right(2));

    // Frames arrive in pieces and between noise; each is logged with its time.
    const qint64 before = sim->elapsedMs();
    said.clear();
    send(QByteArray("\x00\x99", 2) + monitor.left(3));
    // Three pending bytes mean that the noise was dropped and the start of the frame kept.
    QVERIFY(waitFor([&] { return sim->pendingBytes() == 3; }));
    QCOMPARE(said, QByteArray());
    QCOMPARE(answerTo(monitor.mid(3)).size(), PlcSim::monitorSize);
    // The silent, short, spoilt and split requests make four, so a request is logged even when it
    // gets no reply. The information request is the fifth frame.
    QCOMPARE(sim->frameCount(PlcSim::Kind::Monitor), 4);
    QCOMPARE(sim->frames().size(), 5);
    QVERIFY(sim->frames().last().atMs >= before);

    // A reset half-way sends half the reply and forgets the rest.
    sim->setResetMidReply(1);
    QCOMPARE(answerTo(monitor).size(), PlcSim::monitorSize / 2);

    // Force run: "OK" by default, silence when set so.
    send("MCOM_RUN");
    QCOMPARE(readFor(2), QByteArray("OK"));
    sim->setForceRunReply(QByteArray());
    // The frame is still logged, so an empty result here is real silence and not the "frame never
    // taken" text.
    QCOMPARE(answerTo("MCOM_RUN"), QByteArray());
    QCOMPARE(sim->frameCount(PlcSim::Kind::ForceRun), 2);
}

void tst_PlcSim::registerBlocks()
{
    // A block served by the test wins over the plain store; writes reach it.
    QList<quint16> written;
    PlcSim::RegisterBlock block;
    block.first = 200;
    block.count = 2;
    block.read = [](int address) { return quint16(address * 2); };
    block.write = [&written](int, quint16 value) { written.append(value); };
    sim->addRegisterBlock(block);
    sim->setHoldingRegister(199, 0x1234);

    // 0x00C7 is 199, so three registers straddle the border: 199 gives 0x1234 from the plain
    // store, 200 and 201 give 400 (0x0190) and 402 (0x0192) from the block. The reply is 3 + 6 + 2
    // = 11 bytes.
    send(withCrc(QByteArray::fromHex("010300C70003")));
    QCOMPARE(readFor(11).toHex(), withCrc(QByteArray::fromHex("010306123401900192")).toHex());
    // Writes 5 to register 199 and 6 to 200, so one request reaches both the store and the block;
    // `written` must hold the 6 alone.
    send(withCrc(QByteArray::fromHex("011000C700020400050006")));
    QCOMPARE(readFor(8).toHex(), withCrc(QByteArray::fromHex("011000C70002")).toHex());
    QCOMPARE(sim->holdingRegister(199), quint16(5));
    QCOMPARE(written, QList<quint16>{6});
    // Another unit's request and a bad CRC go unanswered: the second is
    // logged once the first has been passed over.
    const int before = sim->frames().size();
    said.clear();
    send(withCrc(QByteArray::fromHex("020300000001")));
    // The two trailing zeros take the place of the CRC.
    send(QByteArray::fromHex("0103000000010000"));
    QVERIFY(waitFor([&] { return sim->frames().size() > before && sim->pendingBytes() == 0; }));
    QCOMPARE(said, QByteArray());
}

QTEST_GUILESS_MAIN(tst_PlcSim)
#include "tst_plcsim.moc"
