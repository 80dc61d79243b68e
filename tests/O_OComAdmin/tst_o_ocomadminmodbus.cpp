/*
 * Feeds Modbus replies to the handler and checks what they leave in the register tables and on the
 * switch and task panels. One data object serves the whole run; tables and panels join its lists
 * when constructed, and the handler reaches them there. Most cases queue a request and hand over a
 * hand-built reply within one call, while one case goes through a simulated controller and the
 * event loop. The handler is new for each data row and the panels are switched off again, but
 * table texts stay from one row to the next.
 */
#include <QTest>
#include <QSignalSpy>

#include "KTry.h"
#include "LegacyDataRig.h"
#include "O_O.h"
#include "O_OAnalogOutputRegisterModel.h"
#include "O_OAuxiliaryCoilRegisterModel.h"
#include "O_OAvalRegisterModel.h"
#include "O_OComAdmin.h"
#include "O_OCounterRegisterModel.h"
#include "O_OCvalRegisterModel.h"
#include "O_OLvalRegisterModel.h"
#include "O_OMappingRegisterModel.h"
#include "O_OSvalRegisterModel.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OSwitchInputQmlInterface.h"
#include "O_OTaskControlQmlInterface.h"
#include "O_OTimerMRegisterModel.h"
#include "O_OTimerTRegisterModel.h"
#include "PlcSim.h"

namespace {

using N = O_OComAdminBase::NameType;

// The value cells of a register table, from `first` on.
QStringList values(const QAbstractItemModel* model, int first, int count)
{
    QStringList texts;
    for (int row = first; row < first + count; ++row)
        texts << model->index(row, 1).data().toString();
    return texts;
}

// Gives one character per panel in list order, so the position in the text is the panel's index
// and a failed comparison shows which switch differs.
template <typename Interface>
QString states(const QVector<Interface*>& panels)
{
    QString text;
    for (const Interface* panel : panels)
        text += panel->status ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

} // namespace

// The register replies of the older control monitor, decoded into the
// register tables and the panel states the monitor shows.
class tst_O_OComAdminModbus : public QObject
{
    Q_OBJECT
    LegacyDataRig legacy;
    // Borrowed from `legacy`, which keeps ownership. It is set in initTestCase, so nothing may use
    // it earlier.
    O_ODataAdmin* data = nullptr;
    // Tables and panels are made without a parent; this list is what deletes them in
    // cleanupTestCase.
    QList<QObject*> owned;
    // Keyed by the request kind whose replies fill the table, so a data row names only the kind. A
    // kind without an entry would hand values() a null model.
    QHash<int, QAbstractItemModel*> tables;
    // Replaced by init() before each data row, so its queues hold only what the current row put
    // there.
    std::unique_ptr<O_OComAdmin> handler;

    // Hands one request to the handler and the reply (address, function,
    // data; the CRC is added) back as its link would.
    void exchange(int kind, const QString& request, int attached, const QByteArray& pdu)
    {
        // A negative `attached` sends no extra value, which differs from 0: that names the first
        // part of a table or panel block. The last of the three ones selects the Modbus CRC for
        // the outgoing frame. The request has to be queued before the reply is handed over,
        // because the reply is decoded by the kind and attached value of its request.
        handler->writeSender(new Sender(kind, request, 1, 1, 1, attached >= 0 ? new QVariant(attached) : nullptr));
        handler->slot_dealWithData(pdu + PlcSim::crc16(pdu));
    }
    // A read of as many registers as `words` holds, from `start`, and its
    // reply: a reply is taken only with the byte count its request asked for.
    void exchangeRead(int kind, int attached, const QByteArray& words, quint16 start = 0)
    {
        // Start and count are four hex digits each, padded with zeros. For the words 03e807d0 the
        // request is 010300000002 and the reply begins 01 03 04, where 04 counts the data bytes.
        // That count is one byte, so `words` must stay below 256 bytes and have an even length.
        const QString request = QStringLiteral("0103%1%2")
                                    .arg(start, 4, 16, QLatin1Char('0'))
                                    .arg(words.size() / 2, 4, 16, QLatin1Char('0'));
        exchange(kind, request, attached, QByteArray::fromHex("0103") + char(words.size()) + words);
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void registerTexts_data();
    void registerTexts();
    void switchBits_data();
    void switchBits();
    void taskControlSkipsRegister19();
    void writeConfirmationsTakeTheEcho_data();
    void writeConfirmationsTakeTheEcho();
    void analogSamples_data();
    void analogSamples();
    void readFromTheController();
    void refusalEndsTheRequest();
};

void tst_O_OComAdminModbus::initTestCase()
{
    // Has to come first: the constructors further down join lists of the data object, which exists
    // only once the rig has started.
    QVERIFY2(legacy.start(), qPrintable(legacy.home.errorString()));
    data = legacy.data.get();
    // Each table joins its list of the data object as it is made.
    tables = {
        {N::GetTimerTRegister, new O_OTimerTRegisterModel},
        {N::GetAvalRegister, new O_OAvalRegisterModel},
        {N::GetCvalRegister, new O_OCvalRegisterModel},
        {N::GetSvalRegister, new O_OSvalRegisterModel},
        {N::GetLvalRegister, new O_OLvalRegisterModel},
        {N::GetAuxiliaryCoilRegister, new O_OAuxiliaryCoilRegisterModel},
        {N::GetMappingRegister, new O_OMappingRegisterModel},
        {N::GetCounterRegister, new O_OCounterRegisterModel},
        {N::GetTimerMRegister, new O_OTimerMRegisterModel},
        {N::GetAnalogOutput, new O_OAnalogOutputRegisterModel},
    };
    for (QAbstractItemModel* model : tables)
        owned << model;
    // So does each panel interface.
    for (int i = 0; i < 32; ++i)
        owned << new O_OSwitchControlQmlInterface << new O_OSwitchInputQmlInterface;
    for (int i = 0; i < 21; ++i)
        owned << new O_OTaskControlQmlInterface;
    // Shows that the constructors registered once each. The state texts compared later rely on
    // these sizes, 32 characters for switches and 21 for tasks.
    QCOMPARE(data->switchOutputInterfaces.size(), 32);
    QCOMPARE(data->taskControlInterfaces.size(), 21);
}

// QtTest calls this before each data row, not just once per test function. The panels outlive a
// row, so they go back to off here; a row can then count a change from off to on. Table texts are
// not reset.
void tst_O_OComAdminModbus::init()
{
    handler = std::make_unique<O_OComAdmin>();
    handler->init();
    handler->initPLC();
    for (auto* panel : data->switchOutputInterfaces)
        panel->status = false;
    for (auto* panel : data->switchInputInterfaces)
        panel->status = false;
    for (auto* panel : data->taskControlInterfaces)
        panel->status = false;
}

void tst_O_OComAdminModbus::cleanupTestCase()
{
    // The handler goes before the tables and panels it writes to, so it cannot reach a deleted
    // one.
    handler.reset();
    qDeleteAll(owned);
}

// `registers` is the reply's data in hex, four digits per register; `attached` is the part the
// request names, -1 for none. The first row carries 25, 61, 7 and 99: hours are held at 23 and
// minutes at 59, the other two pass unchanged, which gives 23:59:07.99. The two T rows must keep
// their order, as the second expects the text left by the first.
void tst_O_OComAdminModbus::registerTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("attached");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QStringList>("texts");

    // The T table places a reply by its size: one timer is the second poll's.
    QTest::newRow("T timer: a group of four") << int(N::GetTimerTRegister) << -1 << "0019003d00070063" << 13
                                              << QStringList{"23:59:07.99"};
    // Row 13 keeps the text of the row before.
    QTest::newRow("T timer: three values are no timer") << int(N::GetTimerTRegister) << -1 << "000100020003" << 13
                                                        << QStringList{"23:59:07.99"};
    // 0x0064 is 100 hundredths, shown as 01.00; 0x0bb8 is 3000, which would be 30.00 and is cut to
    // the upper limit.
    QTest::newRow("Aval: hundredths, held at 29.99") << int(N::GetAvalRegister) << -1 << "00640bb8" << 0
                                                     << QStringList{"01.00", "29.99"};
    // With no part attached each register is a value of its own, padded to five digits, so two
    // registers fill rows 0 and 1.
    QTest::newRow("Cval 16-bit without a part") << int(N::GetCvalRegister) << -1 << "ffff0007" << 0
                                                << QStringList{"65535", "00007"};
    // With part 1 attached two registers form one value, high word first: 0x000186a0 is 100000.
    // The second part starts at row 25.
    QTest::newRow("Cval 32-bit, second part") << int(N::GetCvalRegister) << 1 << "000186a0" << 25
                                              << QStringList{"00100000"};
    QTest::newRow("Sval: hundredths up to 150") << int(N::GetSvalRegister) << -1 << "3a98" << 0
                                                << QStringList{"150.00"};
    // The low word 0x03e8 comes first, so the value is 1000 hundredths. Read the other way round
    // it would be 0x03e80000.
    QTest::newRow("Lval: low word first") << int(N::GetLvalRegister) << -1 << "03e80000" << 0
                                          << QStringList{"0010.00"};
    QTest::newRow("auxiliary coils") << int(N::GetAuxiliaryCoilRegister) << -1 << "0005" << 0
                                     << QStringList{"00005"};
    // 0x0001 counts as 65536 and 0x0002 is added to it, giving 65538 padded to ten digits.
    QTest::newRow("mapping: high word first") << int(N::GetMappingRegister) << -1 << "00010002" << 0
                                              << QStringList{"0000065538"};
    QTest::newRow("counter, first part") << int(N::GetCounterRegister) << 0 << "00000064" << 0
                                         << QStringList{"00000100"};
    // Low word first, unlike the counter above: 0x1770 is 6000 steps of 10 ms, which is 60
    // seconds.
    QTest::newRow("M timer: one minute in 10 ms") << int(N::GetTimerMRegister) << 0 << "17700000" << 0
                                                  << QStringList{"00:01:00.00"};
    QTest::newRow("analog output: thousandths") << int(N::GetAnalogOutput) << -1 << "2710" << 0
                                                << QStringList{"10.00"};
}

void tst_O_OComAdminModbus::registerTexts()
{
    QFETCH(int, kind);
    QFETCH(int, attached);
    QFETCH(QString, registers);
    QFETCH(int, firstRow);
    QFETCH(QStringList, texts);
    const QByteArray values16 = QByteArray::fromHex(registers.toLatin1());
    exchangeRead(kind, attached, values16);
    // The number of expected texts sets how many rows are compared; rows beyond them are not
    // looked at.
    QCOMPARE(values(tables.value(kind), firstRow, texts.size()), texts);
    // A read polls on: it waits in the loop for its next turn.
    QVERIFY(handler->sendersList.isEmpty());
    QCOMPARE(handler->loopSendersList.size(), 1);
}

// The expected texts have one character per panel. Part 1 begins at panel 16, so 0005, with bits 0
// and 2 set, switches on 16 and 18. The last row sends 32 bits from panel 16 on: the first sixteen
// fill panels 16 to 31 and the other sixteen have no panel.
void tst_O_OComAdminModbus::switchBits_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("attached");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QString>("outputs");
    QTest::addColumn<QString>("inputs");

    const QString off(32, QLatin1Char('0'));
    QTest::newRow("outputs 0 and 2") << int(N::GetSwitchOutput) << 0 << "0005"
                                     << "1010000000000000" + QString(16, QLatin1Char('0')) << off;
    QTest::newRow("second half: 16 and 18") << int(N::GetSwitchOutput) << 1 << "0005"
                                            << QString(16, QLatin1Char('0')) + "1010000000000000" << off;
    // 0001 has bit 0 set and switches on input 0. The second word continues at input 16, so bit 15
    // of 8000 is input 31.
    QTest::newRow("inputs: two words, bit 0 first") << int(N::GetSwitchInput) << 0 << "00018000" << off
                                                    << "1000000000000000" + QString("0000000000000001");
    // More bits than panels: the ones past the last panel are ignored.
    QTest::newRow("bits past the panels") << int(N::GetSwitchOutput) << 1 << "ffffffff" << QString(16, '0')
                                                                                              + QString(16, '1')
                                          << off;
}

void tst_O_OComAdminModbus::switchBits()
{
    QFETCH(int, kind);
    QFETCH(int, attached);
    QFETCH(QString, registers);
    QFETCH(QString, outputs);
    QFETCH(QString, inputs);
    // Watches a panel that the output rows switch on: 2 for the first half, 18 for the second. It
    // starts off, so exactly one signal is due there, and none when the reply is for inputs.
    QSignalSpy changed(data->switchOutputInterfaces.at(attached ? 18 : 2), &O_OPointQmlInterface::statusChanged);
    const QByteArray words = QByteArray::fromHex(registers.toLatin1());
    exchangeRead(kind, attached, words);
    // Both lists are compared in each row, so bits that land on the wrong kind of panel are
    // noticed too.
    QCOMPARE(states(data->switchOutputInterfaces), outputs);
    QCOMPARE(states(data->switchInputInterfaces), inputs);
    QCOMPARE(changed.size(), kind == N::GetSwitchOutput ? 1 : 0);
}

// Register 19 of the task block is no task; register 20 is task switch 19.
void tst_O_OComAdminModbus::taskControlSkipsRegister19()
{
    // Registers travel high byte first, so the low byte of register n is at 2 * n + 1. Register 19
    // is set while 20 is clear: if 19 were taken for a task, the text would show a 1 at position
    // 19.
    QByteArray words(2 * 21, '\0');
    words[2 * 19 + 1] = 1;
    words[2 * 20 + 1] = 0;
    words[2 * 3 + 1] = 1;
    exchangeRead(N::GetTaskControl, -1, words);
    QCOMPARE(states(data->taskControlInterfaces), QStringLiteral("000100000000000000000"));
    words[2 * 20 + 1] = 1;
    // The new start makes this request text, 010300640015, differ from the first one,
    // 010300000015, which is still repeating. Task switches are counted from the first word of the
    // reply, so word 3 is still switch 3.
    exchangeRead(N::GetTaskControl, -1, words, 0x64);
    QCOMPARE(states(data->taskControlInterfaces), QStringLiteral("000100000000000000010"));
}

// `reply` holds address, function, register and echoed value, without the CRC. `attached` is the
// number the request was made for, and `index` the panel that is looked at afterwards.
void tst_O_OComAdminModbus::writeConfirmationsTakeTheEcho_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("attached");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("panel"); // 0 outputs, 1 tasks
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("on");

    QTest::newRow("05 FF00: on") << int(N::SetSwitchOutput) << 3 << "01050003ff00" << 0 << 3 << true;
    QTest::newRow("05 0000: off") << int(N::SetSwitchOutput) << 3 << "010500030000" << 0 << 3 << false;
    QTest::newRow("06 0001: on") << int(N::SetSwitchOutput) << 4 << "010600040001" << 0 << 4 << true;
    // 0x14 is 20. Because register 19 is no task, numbers above it move down by one, so 20 lands
    // on switch 19.
    QTest::newRow("06 task 20 is switch 19") << int(N::SetTaskControl) << 20 << "010600140001" << 1 << 19 << true;
    // 0x28 is 40 and there are only 32 panels. The last one, 31, is watched to see that the number
    // is not cut down to fit.
    QTest::newRow("index past the panels") << int(N::SetSwitchOutput) << 40 << "01050028ff00" << 0 << 31 << false;
}

// The echoed value, not a flip: a repeated confirmation leaves the state.
void tst_O_OComAdminModbus::writeConfirmationsTakeTheEcho()
{
    QFETCH(int, kind);
    QFETCH(int, attached);
    QFETCH(QString, reply);
    QFETCH(int, panel);
    QFETCH(int, index);
    QFETCH(bool, on);
    O_OPointQmlInterface* target = panel == 0 ? static_cast<O_OPointQmlInterface*>(data->switchOutputInterfaces.at(index))
                                              : data->taskControlInterfaces.at(index);
    for (int repeat = 0; repeat < 2; ++repeat) {
        // The first eight digits are address, function and register; the request then carries 0000
        // whatever the reply says. A panel that goes on can therefore only have taken its state
        // from the echo.
        exchange(kind, reply.left(8) + QStringLiteral("0000"), attached, QByteArray::fromHex(reply.toLatin1()));
        KTRY_COMPARE(target->status, on);
        // Lets queued work run before the second look, so a change that arrives late and turns the
        // state back is caught.
        QCoreApplication::processEvents();
        QCOMPARE(target->status, on);
        // A confirmed write leaves the queue instead of repeating, which lets the second pass send
        // the same text again.
        QVERIFY(handler->sendersList.isEmpty());
    }
}

// Samples are in thousandths: 0x03e8 becomes 1.0 and 0x07d0 becomes 2.0. What is signalled depends
// on the size of the reply and on whether the request names an input.
void tst_O_OComAdminModbus::analogSamples_data()
{
    QTest::addColumn<int>("attached");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("ones");

    QTest::newRow("two registers: one pair") << -1 << "03e807d0" << 1 << 0;
    QTest::newRow("one register, no input named: nothing") << -1 << "03e8" << 0 << 0;
    QTest::newRow("input 1") << 1 << "07d0" << 0 << 1;
}

void tst_O_OComAdminModbus::analogSamples()
{
    QFETCH(int, attached);
    QFETCH(QString, registers);
    QFETCH(int, pairs);
    QFETCH(int, ones);
    QSignalSpy pair(data, &O_ODataAdmin::chartViewAppendData);
    QSignalSpy one(data, &O_ODataAdmin::chartViewAppendDataOne);
    const QByteArray words = QByteArray::fromHex(registers.toLatin1());
    exchangeRead(N::GetAnalog, attached, words);
    QCOMPARE(pair.size(), pairs);
    QCOMPARE(one.size(), ones);
    if (pairs) {
        QCOMPARE(pair.first().at(0).toDouble(), 1.0);
        QCOMPARE(pair.first().at(1).toDouble(), 2.0);
    }
    if (ones) {
        QCOMPARE(one.first().at(0).toInt(), 1);
        QCOMPARE(one.first().at(1).toDouble(), 2.0);
    }
    // The read keeps polling in each row, even where the reply gave no sample.
    QCOMPARE(handler->loopSendersList.size(), 1);
}

// Lval 0 and 1 from the controller's registers 425 to 428, low word first.
void tst_O_OComAdminModbus::readFromTheController()
{
    PlcSim sim;
    // 425 is 0x01A9, the start in the request below. The first pair is 1000 hundredths; the second
    // is 0x000186A0, or 100000 hundredths, shown as 1000.00.
    sim.setHoldingRegisters(425, {0x03E8, 0x0000, 0x86A0, 0x0001});
    connect(handler.get(), &QtComAdministrator::write, &sim, &PlcSim::feed);
    // Queued, so that a reply is handled after the handler's own write has returned and not in the
    // middle of it.
    connect(&sim, &PlcSim::output, handler.get(), &QtComAdministrator::slot_dealWithData, Qt::QueuedConnection);
    handler->writeSender(new Sender(N::GetLvalRegister, QStringLiteral("010301A90004"), 1, 1, 1));
    KTRY_COMPARE(values(tables.value(N::GetLvalRegister), 0, 2), (QStringList{"0010.00", "1000.00"}));
}

void tst_O_OComAdminModbus::refusalEndsTheRequest()
{
    QSignalSpy said(handler.get(), &O_OComAdminBase::message);
    // 0x85 is function 05 with the top bit set, the Modbus mark of a refusal, followed by the
    // exception code. The refusal must be said once and must free the queue for the next request.
    exchange(N::SetSwitchOutput, QStringLiteral("01050003ff00"), 3, QByteArray::fromHex("018502"));
    QCOMPARE(said.size(), 1);
    QVERIFY(handler->sendersList.isEmpty());
}

QTEST_MAIN(tst_O_OComAdminModbus)
#include "tst_o_ocomadminmodbus.moc"
