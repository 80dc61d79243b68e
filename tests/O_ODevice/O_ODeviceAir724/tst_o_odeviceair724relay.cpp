// The Air724 driver over a pseudo-terminal to the module simulator, when the
// module also relays a controller: that controller's late reply comes in
// front of the module's answer. A Modbus reply of the value 123 holds 7B,
// "{", which is no start of the answer; the answer behind it is taken when
// it arrives, with no resend.

#include "Air724Sim.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_OSender.h"
#include "PtyPair.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// Long enough that an answer taken only after a time-out and a resend
// misses every wait of the test.
constexpr int queryTimeoutMs = 60000;

} // namespace

class tst_O_ODeviceAir724Relay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answerBehindARelayedReply_data();
    void answerBehindARelayedReply();

private:
    std::unique_ptr<PtyPair> pty;
};

void tst_O_ODeviceAir724Relay::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty())
        QSKIP("lua5.3 is needed by the module simulator");
    pty = std::make_unique<PtyPair>();
    QVERIFY2(pty->isOpen(), qPrintable(pty->errorString()));
}

void tst_O_ODeviceAir724Relay::answerBehindARelayedReply_data()
{
    QTest::addColumn<QByteArray>("relayed");
    QTest::addColumn<int>("split");
    const QByteArray value123 = QByteArray::fromHex("010304007B0001CBCD");
    QTest::newRow("reply of 123, whole answer") << value123 << 0;
    QTest::newRow("reply of 123, answer in pieces of 7") << value123 << 7;
    QTest::newRow("reply of 123, answer a byte at a time") << value123 << 1;
    QTest::newRow("reply of 100 (no bracket)") << QByteArray::fromHex("01030400640001BA0E") << 0;
    // A relayed reply whose bytes read as the start of a key: 7B 22 ("{\"").
    QTest::newRow("reply of 31522, a key's start") << QByteArray::fromHex("010304 7B22 0001 0000") << 0;
}

void tst_O_ODeviceAir724Relay::answerBehindARelayedReply()
{
    QFETCH(QByteArray, relayed);
    QFETCH(int, split);
    Air724Sim module;
    QVERIFY(module.openSerial(pty->pathB()));
    module.setSplit(split);
    module.sendFirst(relayed);

    QSerialPort port(pty->pathA());
    QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
    // The module's line: 115200 8N1.
    QVERIFY(port.setBaudRate(QSerialPort::Baud115200));
    O_OComAdminPlus link;
    link.name = pty->pathA();
    connect(&link, &O_OComAdminPlus::write, &port, [&port](const QByteArray& bytes) { port.write(bytes); });
    connect(&port, &QSerialPort::readyRead, &link, [&port, &link] { link.receive(port.readAll()); });
    QSignalSpy timeouts(&link, &O_OComAdminPlus::overtimeOccurred);

    O_ODeviceAir724 driver;
    driver.queryTimeout = queryTimeoutMs;
    // The AT probe the driver sends once bound stays out of the count.
    driver.probeDelay = queryTimeoutMs;
    driver.setComAdminPlus(&link);
    QSignalSpy messages(&driver, &O_ODeviceAir724::message);
    QVERIFY(driver.doing(O_ODevice::GetInformation));

    QTRY_VERIFY2_WITH_TIMEOUT(driver.isOnline, "the answer behind the relayed reply was not taken", 10000);
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.first().first().toString().contains(module.imei()), qPrintable(messages.first().first().toString()));
    QCOMPARE(timeouts.count(), 0);
    QCOMPARE(module.requestCount(), 1);
    QVERIFY(link.queue().isEmpty());
    driver.setComAdminPlus(nullptr);
}

QTEST_GUILESS_MAIN(tst_O_ODeviceAir724Relay)
#include "tst_o_odeviceair724relay.moc"
