/*
 * Drives the register tables end to end over one link, which initTestCase() opens and
 * cleanupTestCase() closes. An edit travels from a table model through the handler's queue into
 * the simulated controller's holding registers; a polled value travels the other way, from preset
 * registers to the model's displayed text. The data rows share that link and the data object, so
 * cleanup() must quiet both between rows. Results arrive asynchronously, so the tests wait on a
 * condition instead of checking at once.
 */
#include <QSignalSpy>
#include <QTest>

#include "LegacyMonitorRig.h"
#include "LegacyWifiController.h"
#include "RegisterTables.h"

#include <memory>

namespace {

using Kind = O_OComAdminBase::NameType;
using Registers = QVector<quint16>;

} // namespace

// The register tables of the older control monitor against the controller
// simulator over the Wi-Fi direct link on loopback: an edit reaches the
// controller's registers, a shown tab polls only its kind, and the table
// follows what the controller holds.
class tst_LegacyMonitorWifi : public QObject
{
    Q_OBJECT
    LegacyMonitorRig rig;
    // Declared after rig, so it is destroyed first, while the rig it was started with still
    // exists.
    LegacyWifiController wifi;

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void tableEditReachesTheControllerRegisters_data();
    void tableEditReachesTheControllerRegisters();
    void shownTabPollsOnlyItsKind();
    void tableFollowsTheController_data();
    void tableFollowsTheController();
};

void tst_LegacyMonitorWifi::initTestCase()
{
    QString error;
    QVERIFY2(wifi.start(rig, &error), qPrintable(error));
}

// Kind -1 stops the polling, senderClear() then empties the handler's queue, and processEvents()
// delivers calls already posted, so that no read of one data row runs into the next.
void tst_LegacyMonitorWifi::cleanup()
{
    rig.admin->qmlSwitchSender(0, -1);
    rig.admin->senderClear();
    QCoreApplication::processEvents();
}

void tst_LegacyMonitorWifi::cleanupTestCase()
{
    wifi.disconnect(rig);
}

void tst_LegacyMonitorWifi::tableEditReachesTheControllerRegisters_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstRegister");
    QTest::addColumn<Registers>("values");

    QTest::newRow("Aval 3") << "Aval" << 3 << "12.34" << 303 << Registers{1234};
    QTest::newRow("Sval 0") << "Sval" << 0 << "1.50" << 400 << Registers{150};
    QTest::newRow("analog output 1") << "AnalogOutput" << 1 << "20.00" << 5 << Registers{20000};
    QTest::newRow("auxiliary coil B5") << "AuxiliaryCoil" << 15 << "00007" << 495 << Registers{7};
    // An Lval takes two registers from 425 on, so row 1 starts at 425 + 2 * 1 = 427. In hundredths
    // 1000.01 is 100001, or 0x186A1, and the low half 0x86A1 goes first.
    QTest::newRow("Lval 1 low word first") << "Lval" << 1 << "1000.01" << 427 << Registers{0x86A1, 0x0001};
    // Row 2 starts at 10000 + 2 * 2 = 10004; 70000 is 0x11170, split into 0x0001 and 0x1170.
    QTest::newRow("counter 2 high word first") << "Counter" << 2 << "70000" << 10004 << Registers{0x0001, 0x1170};
    QTest::newRow("Cval 4 on a 16-bit controller") << "Cval" << 4 << "00321" << 354 << Registers{321};
    QTest::newRow("T timer 1") << "TimerT" << 1 << "01:02:03.45" << 204 << Registers{1, 2, 3, 45};
}

void tst_LegacyMonitorWifi::tableEditReachesTheControllerRegisters()
{
    QFETCH(QString, table);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(int, firstRegister);
    QFETCH(Registers, values);

    // Zeroed first, so that values left by an earlier row cannot satisfy the wait below before the
    // edit has arrived.
    wifi.controller->setHoldingRegisters(firstRegister, Registers(values.size(), 0));
    QSignalSpy unanswered(wifi.device->handler, &QtComAdministrator::timeoutOccurred);
    std::unique_ptr<O_OTableBaseModel> model = RegisterTables::make(table);
    model->setItemText(row, 1, text);
    model->textChanged(row, 1);
    const bool written = wifi.waitWhileTalking(
        [&] { return wifi.controller->holdingRegisters(firstRegister, values.size()) == values; });
    QVERIFY2(written, qPrintable(table + QLatin1String(" edit not in the controller's registers")));
    // Each write ends at the controller's echo, not at the reply time-out
    // that would hold the queue and report an answered write as unanswered.
    const auto writesPending = [this] {
        // The queue may contain null entries, and reads may be waiting too; just the kinds from
        // SetTimerTRegister to SetAnalogOutput count as writes.
        for (const Sender* sender : qAsConst(wifi.device->handler->sendersList)) {
            if (sender && sender->name >= Kind::SetTimerTRegister && sender->name <= Kind::SetAnalogOutput)
                return true;
        }
        return false;
    };
    QVERIFY(QTest::qWaitFor([&] { return !writesPending(); }, 15000));
    QCOMPARE(unanswered.size(), 0);
}

void tst_LegacyMonitorWifi::shownTabPollsOnlyItsKind()
{
    O_OAvalRegisterModel model;
    // Frames logged by earlier tests lie below this index and are not judged.
    const int before = wifi.controller->frames().size();
    rig.admin->qmlSwitchSender(0, Kind::GetAvalRegister);
    QVERIFY(wifi.waitWhileTalking([&] { return wifi.modbusFrames() >= 3; }));
    // Unit 1, function 3, 0x0032 = 50 registers from 0x012C = 300. Only the start of each frame is
    // compared, which leaves out any bytes after the count.
    const QByteArray avalRead = QByteArray::fromHex("0103012c0032");
    for (int i = before; i < wifi.controller->frames().size(); ++i) {
        const PlcSim::Frame& frame = wifi.controller->frames().at(i);
        if (frame.kind == PlcSim::Kind::Modbus)
            QVERIFY2(frame.bytes.startsWith(avalRead), frame.bytes.toHex().constData());
    }
}

void tst_LegacyMonitorWifi::tableFollowsTheController_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("firstRegister");
    QTest::addColumn<Registers>("values");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Aval 49") << "Aval" << int(Kind::GetAvalRegister) << 349 << Registers{2345} << 49 << "23.45";
    // Row 49 sits at 10000 + 2 * 49 = 10098, inside the read that starts at 10050. The halves form
    // 0x000186A0 = 100000, shown padded to eight digits.
    QTest::newRow("counter 49 in the second read")
        << "Counter" << int(Kind::GetCounterRegister) << 10098 << Registers{0x0001, 0x86A0} << 49 << "00100000";
    QTest::newRow("T timer 24 in the second read")
        << "TimerT" << int(Kind::GetTimerTRegister) << 296 << Registers{12, 34, 56, 78} << 24 << "12:34:56.78";
    QTest::newRow("Lval 0 low word first") << "Lval" << int(Kind::GetLvalRegister) << 425
                                           << Registers{0x86A1, 0x0001} << 0 << "1000.01";
}

void tst_LegacyMonitorWifi::tableFollowsTheController()
{
    QFETCH(QString, table);
    QFETCH(int, kind);
    QFETCH(int, firstRegister);
    QFETCH(Registers, values);
    QFETCH(int, row);
    QFETCH(QString, shown);

    // The registers hold their values before polling begins, so the first reply can already bring
    // the expected text.
    wifi.controller->setHoldingRegisters(firstRegister, values);
    std::unique_ptr<O_OTableBaseModel> model = RegisterTables::make(table);
    rig.admin->qmlSwitchSender(0, kind);
    const bool followed =
        wifi.waitWhileTalking([&] { return model->data(row, 1, Qt::DisplayRole).toString() == shown; });
    QVERIFY2(followed, qPrintable(model->data(row, 1, Qt::DisplayRole).toString()));
}

QTEST_MAIN(tst_LegacyMonitorWifi)
#include "tst_legacymonitorwifi.moc"
