// The pseudo-terminal line that the serial tests run over.
#include "PtyPair.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>

// Each test builds its own PtyPair and opens a QSerialPort on either end, so no speed, format or
// byte count carries over from one test to the next.
class tst_PtyPair : public QObject
{
    Q_OBJECT
private slots:
    void carriesBytesBothWays_data();
    void carriesBytesBothWays();
    void garblesWhileSpeedsDiffer();
    void garblesWhileFormatsDiffer_data();
    void garblesWhileFormatsDiffer();
    void pacesAtTheLineSpeed_data();
    void pacesAtTheLineSpeed();
};

namespace {

// The speed is set after opening, so the result also tells whether the open device took it; on a
// closed port setBaudRate would only store the value.
bool openPort(QSerialPort& port, const QString& path, qint32 baud)
{
    port.setPortName(path);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    return port.setBaudRate(baud);
}

// Gives back what has arrived once size bytes are there or about 2 seconds are over. The result
// may be shorter on a timeout, or longer because readAll takes all that is buffered, so callers
// compare the whole array.
QByteArray readUntil(QSerialPort& port, int size)
{
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    while (got.size() < size && clock.elapsed() < 2000) {
        // Waits only with an empty buffer, since waitForReadyRead waits for new data and would sit
        // out its time over bytes already read in. The 50 ms slices let the loop look at the clock
        // again.
        if (port.bytesAvailable() == 0)
            port.waitForReadyRead(50);
        got += port.readAll();
    }
    return got;
}

} // namespace

void tst_PtyPair::carriesBytesBothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("short frame") << QByteArray::fromHex("010300000002c40b");
    QTest::newRow("every byte value") << [] {
        QByteArray all;
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        return all;
    }();
    // Even at the pace of 115200 baud, 10000 characters of 10 bits take about 868 ms, inside the 2
    // seconds readUntil allows.
    QTest::newRow("larger than one pipe read") << QByteArray(10000, '\x55');
}

void tst_PtyPair::carriesBytesBothWays()
{
    QFETCH(QByteArray, bytes);
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    QVERIFY(pty.pathA().startsWith("/dev/pts/"));
    QVERIFY(pty.pathB() != pty.pathA());
    QSerialPort a, b;
    QVERIFY(openPort(a, pty.pathA(), 115200));
    QVERIFY(openPort(b, pty.pathB(), 115200));
    // Index 0 is the end at pathA and index 1 the end at pathB.
    QCOMPARE(pty.baudRate(0), 115200);

    a.write(bytes);
    // write only fills the port's buffer; no event loop runs here, so this wait is what moves the
    // bytes out.
    QVERIFY(a.waitForBytesWritten(1000));
    QCOMPARE(readUntil(b, bytes.size()), bytes);
    b.write(bytes);
    QVERIFY(b.waitForBytesWritten(1000));
    QCOMPARE(readUntil(a, bytes.size()), bytes);
    // Both directions carried the same number of bytes, so a counter that mixed them would show
    // twice the size.
    QCOMPARE(pty.bytesAtoB(), qint64(bytes.size()));
}

void tst_PtyPair::garblesWhileSpeedsDiffer()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    QSerialPort a, b;
    QVERIFY(openPort(a, pty.pathA(), 9600));
    QVERIFY(openPort(b, pty.pathB(), 19200));
    QCOMPARE(pty.baudRate(1), 19200);
    const QByteArray frame = QByteArray::fromHex("010300000002c40b");
    a.write(frame);
    QVERIFY(a.waitForBytesWritten(1000));
    const QByteArray got = readUntil(b, frame.size());
    // Garbling changes the bytes but keeps their number.
    QCOMPARE(got.size(), frame.size());
    QVERIFY(got != frame);

    // With b brought to a's speed, the same open pair must carry the frame unchanged: garbling
    // follows the present settings and does not stick.
    QVERIFY(b.setBaudRate(9600));
    a.write(frame);
    QVERIFY(a.waitForBytesWritten(1000));
    QCOMPARE(readUntil(b, frame.size()), frame);
}

void tst_PtyPair::garblesWhileFormatsDiffer_data()
{
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    // Length of one character on the line: 1 start bit, 8 data bits, no parity bit and 2 stop bits
    // make 11.
    QTest::addColumn<int>("bits");

    // A Linux pty keeps 8 data bits and no parity whatever it is asked, so
    // the stop bits are the part of the format a pair can tell apart.
    QTest::newRow("two stop bits") << int(QSerialPort::Data8) << int(QSerialPort::NoParity)
                                   << int(QSerialPort::TwoStop) << 11;
}

void tst_PtyPair::garblesWhileFormatsDiffer()
{
    QFETCH(int, dataBits);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    QFETCH(int, bits);

    PtyPair pty;
    QVERIFY(pty.isOpen());
    QSerialPort a, b;
    QVERIFY(openPort(a, pty.pathA(), 115200));
    QVERIFY(openPort(b, pty.pathB(), 115200));
    QCOMPARE(pty.bitsPerCharacter(0), 10);
    // Only b changes its format here, so the ends disagree until a gets the same settings further
    // down.
    QVERIFY(b.setDataBits(QSerialPort::DataBits(dataBits)));
    QVERIFY(b.setParity(QSerialPort::Parity(parity)));
    QVERIFY(b.setStopBits(QSerialPort::StopBits(stopBits)));
    QCOMPARE(pty.bitsPerCharacter(1), bits);
    const QByteArray frame = QByteArray::fromHex("0103000000021234");
    a.write(frame);
    QVERIFY(a.waitForBytesWritten(1000));
    QVERIFY(readUntil(b, frame.size()) != frame);

    QVERIFY(a.setDataBits(QSerialPort::DataBits(dataBits)));
    QVERIFY(a.setParity(QSerialPort::Parity(parity)));
    QVERIFY(a.setStopBits(QSerialPort::StopBits(stopBits)));
    a.write(frame);
    QVERIFY(a.waitForBytesWritten(1000));
    QCOMPARE(readUntil(b, frame.size()), frame);
}

void tst_PtyPair::pacesAtTheLineSpeed_data()
{
    QTest::addColumn<bool>("paced");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");

    // 2304 bytes at 115200 baud 8N1, 10 bits each: 200 ms on the wire; a
    // pause of a millisecond a byte would take 2.3 s.
    QTest::newRow("paced") << true << 115200 << 190 << 1000;
    // At 9600 baud the wire would take 2.4 s: far above the bound, so that
    // a busy machine's slowness does not count as pacing.
    QTest::newRow("unpaced") << false << 9600 << 0 << 1200;
}

void tst_PtyPair::pacesAtTheLineSpeed()
{
    QFETCH(bool, paced);
    QFETCH(int, baud);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);

    PtyPair pty;
    QVERIFY(pty.isOpen());
    pty.setPacing(paced);
    QSerialPort a, b;
    QVERIFY(openPort(a, pty.pathA(), baud));
    QVERIFY(openPort(b, pty.pathB(), baud));
    const QByteArray bytes(2304, '\x5A');
    // Started before the write, so that time spent in waitForBytesWritten counts as well as the
    // reading.
    QElapsedTimer clock;
    clock.start();
    a.write(bytes);
    QVERIFY(a.waitForBytesWritten(1000));
    QCOMPARE(readUntil(b, bytes.size()), bytes);
    const qint64 took = clock.elapsed();
    QVERIFY2(took >= minMs && took <= maxMs, qPrintable(QString::number(took)));
}

QTEST_GUILESS_MAIN(tst_PtyPair)
#include "tst_ptypair.moc"
