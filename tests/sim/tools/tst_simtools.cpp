// The simulators started by hand: each program is started as a developer
// would start it, says where it can be reached, and answers there once to an
// independent client (libmodbus for the Modbus slave, the program's MQTT
// client for the 4G module); SIGTERM ends it in order. The Modbus slave's
// client mode, which only the tests use, is driven as a class.

#include "EventWait.h"
#include "KTry.h"
#include "ModbusSim.h"
#include "MosquittoBroker.h"
#include "QMqttClient.h"
#include "ReferenceCrc.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTest>

#include <modbus/modbus.h>

#include <cerrno>
#include <memory>

namespace {

constexpr int startLimitMs = 5000;

// A simulator program as a child process, with the lines it has printed.
class SimProcess
{
public:
    ~SimProcess() { stop(); }

    void start(const QString& program, const QStringList& arguments)
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
    }

    // The rest of the printed line that starts with `key`, empty while there is none.
    QString line(const QString& key)
    {
        output += QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const QString& text : output.split(QLatin1Char('\n'))) {
            if (text.startsWith(key))
                return text.mid(key.size()).trimmed();
        }
        return QString();
    }

    // Ends it with SIGTERM, as Ctrl-C would; its exit code, -1 if it had to be killed.
    int stop()
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        process.terminate();
        if (!process.waitForFinished(startLimitMs)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QProcess process;
    QString output;
};

struct ModbusContext {
    modbus_t* ctx = nullptr;
    ~ModbusContext()
    {
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
    }
};

} // namespace

class tst_SimTools : public QObject
{
    Q_OBJECT

private slots:
    void modbusSimAnswersWhereItSays_data();
    void modbusSimAnswersWhereItSays();
    void mqtt4gModuleSimAnswersOnItsTopics_data();
    void mqtt4gModuleSimAnswersOnItsTopics();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
    void modbusSimDialsAndAnswersRtu();
};

void tst_SimTools::modbusSimAnswersWhereItSays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("expectedErrno"); // 0: the registers are read

    const QStringList slave{"--unit", "7", "--register", "100=0x1234,22136"};
    QTest::newRow("RTU on the printed pseudo-terminal") << slave << 0;
    QTest::newRow("TCP on the printed address") << QStringList{"--tcp"} + slave << 0;
    QTest::newRow("RTU refusing with exception 02")
        << QStringList{"--unit", "7", "--exception", "2"} << int(EMBXILADD);
    QTest::newRow("TCP that never answers") << QStringList{"--tcp", "--unit", "7", "--silent"} << int(ETIMEDOUT);
}

void tst_SimTools::modbusSimAnswersWhereItSays()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, expectedErrno);
    const bool tcp = arguments.contains(QStringLiteral("--tcp"));

    SimProcess sim;
    sim.start(QStringLiteral(MODBUS_SIM_PROGRAM), arguments);
    const QString key = tcp ? QStringLiteral("address:") : QStringLiteral("serial port:");
    KTRY_VERIFY2_WITH_TIMEOUT(!sim.line(key).isEmpty(), qPrintable(sim.output), startLimitMs);
    const QString place = sim.line(key);

    ModbusContext modbus;
    if (tcp) {
        const int colon = place.lastIndexOf(QLatin1Char(':'));
        QCOMPARE(place.left(colon), QStringLiteral("127.0.0.1"));
        modbus.ctx = modbus_new_tcp("127.0.0.1", place.mid(colon + 1).toInt());
    } else {
        QVERIFY2(place.startsWith(QLatin1String("/dev/pts/")), qPrintable(place));
        modbus.ctx = modbus_new_rtu(place.toLocal8Bit().constData(), 115200, 'N', 8, 1);
    }
    QVERIFY(modbus.ctx);
    modbus_set_slave(modbus.ctx, 7);
    // The silent peer's row waits the time-out out: a short one shows the same.
    modbus_set_response_timeout(modbus.ctx, 0, expectedErrno == ETIMEDOUT ? 50000 : 300000);
    QCOMPARE(modbus_connect(modbus.ctx), 0);

    uint16_t registers[2] = {0, 0};
    const int read = modbus_read_registers(modbus.ctx, 100, 2, registers);
    if (expectedErrno == 0) {
        QCOMPARE(read, 2);
        QCOMPARE(registers[0], uint16_t(0x1234));
        QCOMPARE(registers[1], uint16_t(22136));
    } else {
        QCOMPARE(read, -1);
        QCOMPARE(errno, expectedErrno);
    }
    WAIT_VERIFY_WITHIN(!sim.line(QStringLiteral("request")).isEmpty(), startLimitMs);
    QCOMPARE(sim.line(QStringLiteral("request")), QStringLiteral("07 03 00 64 00 02"));
    QCOMPARE(sim.stop(), 0);
}

void tst_SimTools::mqtt4gModuleSimAnswersOnItsTopics_data()
{
    QTest::addColumn<bool>("ownBroker");

    QTest::newRow("at the test's broker") << false;
    QTest::newRow("at a broker of its own") << true;
}

void tst_SimTools::mqtt4gModuleSimAnswersOnItsTopics()
{
    QFETCH(bool, ownBroker);
    if (TestSupport::MosquittoBroker::program().isEmpty())
        QSKIP("mosquitto is not installed");

    TestSupport::MosquittoBroker broker;
    QStringList arguments{"--imei", "861234567890123", "--register", "5=42"};
    if (ownBroker) {
        arguments << QStringLiteral("--start-broker");
    } else {
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        arguments << QStringLiteral("--port") << QString::number(broker.port());
    }
    SimProcess sim;
    sim.start(QStringLiteral(MQTT4G_MODULE_SIM_PROGRAM), arguments);
    KTRY_VERIFY2_WITH_TIMEOUT(!sim.line(QStringLiteral("replies:")).isEmpty(), qPrintable(sim.output),
                              startLimitMs);
    const QString place = sim.line(QStringLiteral("broker:"));
    QCOMPARE(sim.line(QStringLiteral("requests:")), QStringLiteral("$861234567890123/Receive"));
    QCOMPARE(sim.line(QStringLiteral("replies:")), QStringLiteral("$861234567890123/Send"));
    if (!ownBroker)
        QCOMPARE(place, QStringLiteral("127.0.0.1:%1").arg(broker.port()));

    const int colon = place.lastIndexOf(QLatin1Char(':'));
    QMqttClient client;
    client.setHostname(place.left(colon));
    client.setPort(quint16(place.mid(colon + 1).toUInt()));
    client.connectToHost();
    WAIT_COMPARE_WITHIN(client.state(), QMqttClient::Connected, startLimitMs);
    QSignalSpy replies(&client, &QMqttClient::messageReceived);
    QVERIFY(client.subscribe(QMqttTopicFilter(sim.line(QStringLiteral("replies:")))));
    // The subscription goes first on the same connection, so the broker has it
    // before the module can answer.
    QVERIFY(client.publish(QMqttTopicName(sim.line(QStringLiteral("requests:"))),
                           TestSupport::withReferenceCrc(QByteArray::fromHex("010300050001")))
            >= 0);
    WAIT_COMPARE_WITHIN(replies.count(), 1, startLimitMs);
    QCOMPARE(replies.at(0).at(0).toByteArray().toHex(),
             TestSupport::withReferenceCrc(QByteArray::fromHex("010302002a")).toHex());
    client.disconnectFromHost();
    QCOMPARE(sim.stop(), 0);
}

void tst_SimTools::badOptionsAreRefused_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("slave address out of range") << QStringLiteral(MODBUS_SIM_PROGRAM) << QStringList{"--unit", "300"};
    QTest::newRow("register preset without a value")
        << QStringLiteral(MODBUS_SIM_PROGRAM) << QStringList{"--register", "100"};
    QTest::newRow("unknown answer kind")
        << QStringLiteral(MQTT4G_MODULE_SIM_PROGRAM) << QStringList{"--answer", "loud"};
}

void tst_SimTools::badOptionsAreRefused()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    QProcess process;
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(startLimitMs));
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(!process.readAllStandardError().isEmpty());
    QVERIFY(process.readAllStandardOutput().isEmpty());
}

// As a WiFi module in direct mode: it dials the listener and answers bare RTU
// frames for its own address on that connection, nothing for another.
void tst_SimTools::modbusSimDialsAndAnswersRtu()
{
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost, 0));
    ModbusSim sim;
    sim.setUnitId(2);
    sim.setHoldingRegister(0, 0x1234);
    QSignalSpy dialled(&sim, &ModbusSim::clientConnected);
    sim.connectTcp(QStringLiteral("127.0.0.1"), listener.serverPort());
    KTRY_VERIFY(listener.hasPendingConnections());
    QTcpSocket* line = listener.nextPendingConnection();
    KTRY_COMPARE(dialled.count(), 1);
    QVERIFY(sim.isClientConnected());

    line->write(TestSupport::withReferenceCrc(QByteArray::fromHex("010300000001")));
    line->write(TestSupport::withReferenceCrc(QByteArray::fromHex("020300000001")));
    KTRY_COMPARE(line->bytesAvailable(), qint64(7));
    QCOMPARE(line->readAll(), TestSupport::withReferenceCrc(QByteArray::fromHex("0203021234")));
    QCOMPARE(sim.requestCount(), 1);

    QSignalSpy dropped(&sim, &ModbusSim::clientDisconnected);
    line->disconnectFromHost();
    KTRY_COMPARE(dropped.count(), 1);
    QVERIFY(!sim.isClientConnected());
}

QTEST_GUILESS_MAIN(tst_SimTools)
#include "tst_simtools.moc"
