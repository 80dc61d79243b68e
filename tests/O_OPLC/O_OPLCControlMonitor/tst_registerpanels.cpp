// The register panels through the real Modbus master in worker thread 0 and
// the controller's register image in the simulator: what they poll, show and
// write, which replies and rows they take, how their bindings follow
// visibility and the device, and the faults of entry and writing mended.
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OPLCAnalogOutputRegister.h"
#include "O_OPLCAuxiliaryCoilRegister.h"
#include "O_OPLCAvalRegister.h"
#include "O_OPLCControlMonitorRegister.h"
#include "O_OPLCCounterRegister.h"
#include "O_OPLCCvalRegister.h"
#include "O_OPLCLvalRegister.h"
#include "O_OPLCMappingRegister.h"
#include "O_OPLCNTCRegister.h"
#include "O_OPLCRegisterKind.h"
#include "O_OPLCSvalRegister.h"
#include "O_OPLCTimerMRegister.h"
#include "O_OPLCTimerTRegister.h"
#include "O_OLineEdit.h"
#include "O_OTextCenterAuto.h"
#include "PanelRig.h"
#include "QtMyFile.h"
#include "QtMyUiTablesRegister.h"
#include "ReferenceCrc.h"
#include "TempDocuments.h"
#include "ThreadFlush.h"
#include "TypeBurst.h"
#include "Ui.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtGui/qtestsupport_gui.h>
#include <QTest>
#include <QPointer>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <modbus/modbus.h>
// libmodbus names these, and the master's signals have a parameter ON.
#undef ON
#undef OFF

namespace {

constexpr int testWriteDelay = 30;
// Forty polls to the controller's second: each case waits for its polls.
constexpr int testPollInterval = 25;
constexpr int pollWait = 5000;
constexpr int defaultWait = 5000;

O_OPLCRegisterPanel* makePanel(const QString& type, QQuickItem* parent)
{
    static const QHash<QString, std::function<O_OPLCRegisterPanel*(QQuickItem*)>> makers = {
        {"Aval", [](QQuickItem* p) { return new O_OPLCAvalRegister(p); }},
        {"Sval", [](QQuickItem* p) { return new O_OPLCSvalRegister(p); }},
        {"Ao", [](QQuickItem* p) { return new O_OPLCAnalogOutputRegister(p); }},
        {"Auxiliary", [](QQuickItem* p) { return new O_OPLCAuxiliaryCoilRegister(p); }},
        {"Lval", [](QQuickItem* p) { return new O_OPLCLvalRegister(p); }},
        {"Cval", [](QQuickItem* p) { return new O_OPLCCvalRegister(p); }},
        {"CounterC", [](QQuickItem* p) { return new O_OPLCCounterRegister(p); }},
        {"TimerT", [](QQuickItem* p) { return new O_OPLCTimerTRegister(p); }},
        {"M", [](QQuickItem* p) { return new O_OPLCTimerMRegister(p); }},
        {"NTC", [](QQuickItem* p) { return new O_OPLCNTCRegister(p); }},
        {"R", [](QQuickItem* p) { return new O_OPLCMappingRegister(p); }},
    };
    return makers.value(type)(parent);
}

QString frame(const char* hexPdu)
{
    const QByteArray pdu = QByteArray::fromHex(hexPdu);
    return QString::fromLatin1(TestSupport::withReferenceCrc(pdu).toHex(' ').toUpper());
}

// The frames of the log that are not polls, in order.
QStringList writesIn(const PlcMonitorSim& sim)
{
    QStringList writes;
    for (const QString& f : sim.modbusHex()) {
        if (!f.startsWith(QLatin1String("01 03")))
            writes << f;
    }
    return writes;
}

} // namespace

class tst_RegisterPanels : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void panelsPollShowAndWrite_data();
    void panelsPollShowAndWrite();
    void repliesOfAnotherShapeAreIgnored_data();
    void repliesOfAnotherShapeAreIgnored();
    void rowsFollowEachPanelsRule_data();
    void rowsFollowEachPanelsRule();
    void bindingFollowsVisibilityAndEnabled();
    void deviceSetHiddenTwiceNullAndReplaced();
    void notesReplaceRowNamesAndAreReadOnShowing();
    void pollsOfTheSecondGroupComeEverySecond();
    void mTimersFollowTheController();
    void replyOfAnotherLengthIsIgnored_data();
    void replyOfAnotherLengthIsIgnored();
    void controllerOnTheWifiDirectLink();
    void wordOrderAgainstLibmodbus_data();
    void wordOrderAgainstLibmodbus();

    void enteredTextIsScaledExactly_data();
    void enteredTextIsScaledExactly();
    void valueBeyondTheRegisterIsRefused();
    void entryFinishedByEnterIsWrittenAsTyped();
    void pooledCellWritesTheRowItWasTypedFor();
    void timedOutWriteIsReportedAndUndone();
    void destroyedPanelEndsItsBindingsAndEntry();
    void writesKeepTheirOrderAheadOfPolls();

private:
    O_OPLCRegisterPanel* show(const QString& type, bool withDevice = true, QSizeF size = QSizeF(400, 760));
    void typeInto(O_OPLCRegisterPanelItem* cell, const QString& keys);
    bool waitForPoll(const QByteArray& pdu, int polls = 1);

    std::unique_ptr<SimEnd> sim;
    std::unique_ptr<WorkerDevice> dev;
    std::unique_ptr<QQuickWindow> window;
    QPointer<O_OPLCRegisterPanel> panel;
};

void tst_RegisterPanels::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    registerQtMyUiTableTypes();
    registerControlMonitorTypes();
    // The program's first documents import QtQuick before any panel is made;
    // the table views' attached objects depend on it.
    delete Ui::instance()->create(QByteArray("import QtQuick 2.15\nItem {}"), QUrl());
    O_OPLCRegisterPanel::setWriteDelayMs(testWriteDelay);
    O_OPLCRegisterPanel::setPollIntervalMs(testPollInterval);
    sim = std::make_unique<SimEnd>();
    QVERIFY2(sim->open(), qPrintable(sim->pty.errorString() + sim->sim.errorString()));
    dev = std::make_unique<WorkerDevice>();
    QVERIFY(dev->openSerial(sim->pty.pathA()));
}

void tst_RegisterPanels::init()
{
    sim->sim.loadRegisterImage();
    sim->sim.clearFrames();
    // One window for every case: each case's panel goes with the case, the
    // window holds nothing else.
    if (!window) {
        window = std::make_unique<QQuickWindow>();
        window->resize(1280, 800);
        window->show();
    }
    window->contentItem()->setVisible(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_RegisterPanels::cleanup()
{
    delete panel;
    // Nothing of a test polls into the next one.
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), 2000);
    sim->sim.setSilent(0);
    // Nor is a poll of it still on the line when the next one clears the
    // log (a cleared binding leaves its request in flight): one read behind
    // it, and the controller has taken everything sent before.
    const QByteArray marker = QByteArray::fromHex("010300630001");
    const int markers = sim->sim.modbusFrames(marker).size();
    inThreadOf(dev->device, [this] {
        dev->device->bind03UShort(QStringLiteral("cleanup"), 99, 1, 1000000, 3000, 0);
        dev->link->writeSender(dev->device->bindDatas.value(QStringLiteral("cleanup")).sender);
    });
    WAIT_VERIFY_WITHIN(sim->sim.modbusFrames(marker).size() > markers, pollWait);
    inThreadOf(dev->device, [this] { dev->device->clearNote(QStringLiteral("cleanup")); });
}

void tst_RegisterPanels::cleanupTestCase()
{
    window.reset();
    dev.reset();
    O_OThread::quitAll();
}

O_OPLCRegisterPanel* tst_RegisterPanels::show(const QString& type, bool withDevice, QSizeF size)
{
    panel = makePanel(type, window->contentItem());
    panel->setSize(size);
    if (withDevice)
        panel->set_dv(dev->front);
    return panel;
}

void tst_RegisterPanels::typeInto(O_OPLCRegisterPanelItem* cell, const QString& keys)
{
    QVERIFY(TestSupport::typeBurst(window.get(), cell->valueField, cell->writeTimer, keys));
}

bool tst_RegisterPanels::waitForPoll(const QByteArray& pdu, int polls)
{
    return TestSupport::waitFor([&] { return sim->sim.modbusFrames(pdu).size() >= polls; }, pollWait);
}

// ---------------------------------------------------------------- one table over the panels

void tst_RegisterPanels::panelsPollShowAndWrite_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("polls");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("writes");

    QTest::newRow("Aval") << "Aval" << QStringList{"01 03 01 2C 00 32 04 2A"} << 3 << "12.37" << "1999"
                          << "19.99" << QStringList{frame("0106012F07CF")};
    QTest::newRow("Sval") << "Sval" << QStringList{frame("010301900019")} << 2 << "002.01" << "00029"
                          << "000.29" << QStringList{frame("01060192001D")};
    QTest::newRow("Ao") << "Ao" << QStringList{frame("010300040002")} << 0 << "12.34" << "0500" << "05.00"
                        << QStringList{frame("010600041388")};
    QTest::newRow("Auxiliary") << "Auxiliary" << QStringList{frame("010301E00032")} << 23 << "00069" << "00070"
                               << "00070" << QStringList{frame("010601F70046")};
    QTest::newRow("Lval") << "Lval" << QStringList{frame("010301AA0032")} << 3 << "0655.39" << "065536"
                          << "0655.36" << QStringList{"01 10 01 B0 00 02 04 00 01 00 00 A4 8B"};
    QTest::newRow("Cval") << "Cval" << QStringList{frame("010302580064")} << 4 << "00000127" << "99999999"
                          << "99999999" << QStringList{frame("0110026000020405F5E0FF")};
    QTest::newRow("CounterC") << "CounterC" << QStringList{frame("010327100064")} << 5 << "000000012" << "7"
                              << "7" << QStringList{frame("0110271A0002040000000" "7")};
    QTest::newRow("TimerT") << "TimerT" << QStringList{frame("010300C80064")} << 2 << "02:05:03.42" << "01020304"
                            << "01:02:03.04"
                            << QStringList{frame("010600D00001"), frame("010600D10002"), frame("010600D20003"),
                                           frame("010600D30004")};
    QTest::newRow("M, read only") << "M" << QStringList{frame("010327740064")} << 0 << "01:02:03.45" << "1"
                                  << "01:02:03.45" << QStringList();
    QTest::newRow("NTC, read only") << "NTC" << QStringList{frame("010300080002")} << 0 << "25.3" << "1"
                                    << "25.3" << QStringList();
    QTest::newRow("R, read only, R_1 before R_2")
        << "R" << QStringList{frame("01030FA00064"), frame("010310040064")} << 1 << "0000074566" << "1"
        << "0000074566" << QStringList();
}

void tst_RegisterPanels::panelsPollShowAndWrite()
{
    QFETCH(QString, type);
    QFETCH(QStringList, polls);
    QFETCH(int, row);
    QFETCH(QString, shown);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QStringList, writes);

    show(type);
    WAIT_VERIFY_WITHIN(sim->sim.modbusHex().size() >= polls.size(), pollWait);
    QCOMPARE(sim->sim.modbusHex().mid(0, polls.size()), polls);
    WAIT_COMPARE_WITHIN(modelText(panel, row), shown, pollWait);
    O_OPLCRegisterPanelItem* cell = cellAt(panel, row);
    QVERIFY(cell);
    QCOMPARE(cell->valueField->text(), shown);

    typeInto(cell, keys);
    QCOMPARE(cell->valueField->text(), typed);
    if (writes.isEmpty()) {
        QVERIFY(cell->valueField->isReadOnly());
        QVERIFY(!cell->writeTimer.isActive());
        QVERIFY(!cell->editing);
        return;
    }
    QVERIFY(cell->editing);
    WAIT_COMPARE_WITHIN(writesIn(sim->sim), writes, pollWait);
}

// ---------------------------------------------------------------- replies and rows

void tst_RegisterPanels::repliesOfAnotherShapeAreIgnored_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("countChange");
    QTest::addColumn<int>("startChange");
    const QStringList types{"Aval", "Sval", "Ao", "Auxiliary", "Lval", "Cval", "CounterC", "TimerT", "M", "NTC", "R"};
    for (const QString& type : types) {
        QTest::newRow(qPrintable(type + ", one value less")) << type << -1 << 0;
        QTest::newRow(qPrintable(type + ", one value more")) << type << 1 << 0;
        QTest::newRow(qPrintable(type + ", one register lower")) << type << 0 << -1;
        QTest::newRow(qPrintable(type + ", one register higher")) << type << 0 << 1;
    }
}

void tst_RegisterPanels::repliesOfAnotherShapeAreIgnored()
{
    QFETCH(QString, type);
    QFETCH(int, countChange);
    QFETCH(int, startChange);
    show(type, false, QSizeF(400, 300));
    // Only the replies sent here reach the panel: it has its device but no
    // binding.
    panel->setEnabled(false);
    panel->set_dv(dev->front);
    WAIT_VERIFY_WITHIN(panel->view && cellAt(panel, 0), defaultWait);
    QStringList shownInRow0;
    connect(panel->model, &QAbstractItemModel::dataChanged, panel, [&](const QModelIndex& from) {
        if (from.row() == 0 && from.column() == 1)
            shownInRow0 << modelText(panel, 0);
    });
    const O_OPLCRegisterKind& kind = panel->kind;
    const int values = kind.valuesPerReply();
    const auto send = [&](int count, ushort first, ushort value) {
        if (kind.wide)
            replyUInts(dev->device, first, QVector<uint>(count, value).toList());
        else
            replyUShorts(dev->device, first, QVector<ushort>(count, value).toList());
    };
    send(values + countChange, ushort(kind.firstRegister() + startChange), 34);
    // A reply of the right shape behind it shows that the wrong one was seen.
    send(values, kind.firstRegister(), 12);
    const QString twelve = kind.shown == O_OPLCRegisterKind::TimerT ? QStringLiteral("12:12:12.12") : kind.valueText(12);
    WAIT_COMPARE_WITHIN(shownInRow0, QStringList{twelve}, defaultWait);
}

void tst_RegisterPanels::rowsFollowEachPanelsRule_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("unloadedFollows");
    QTest::addColumn<bool>("editable");
    QTest::newRow("Aval: loaded rows only") << "Aval" << false << true;
    QTest::newRow("Sval: all but the edited") << "Sval" << true << true;
    QTest::newRow("Auxiliary: loaded rows only") << "Auxiliary" << false << true;
    QTest::newRow("Lval: loaded rows only") << "Lval" << false << true;
    QTest::newRow("Cval: loaded rows only") << "Cval" << false << true;
    QTest::newRow("CounterC: all but the edited") << "CounterC" << true << true;
    QTest::newRow("TimerT: loaded rows only") << "TimerT" << false << true;
    QTest::newRow("M: every row") << "M" << true << false;
    QTest::newRow("R: every row") << "R" << true << false;
}

void tst_RegisterPanels::rowsFollowEachPanelsRule()
{
    QFETCH(QString, type);
    QFETCH(bool, unloadedFollows);
    QFETCH(bool, editable);
    show(type, false, QSizeF(400, 200));
    panel->setEnabled(false);
    panel->set_dv(dev->front);
    WAIT_VERIFY_WITHIN(cellAt(panel, 1), defaultWait);
    const O_OPLCRegisterKind& kind = panel->kind;
    const int lastRow = kind.rows - 1;
    QVERIFY2(!cellAt(panel, lastRow), "the last row must lie outside the view");
    const QString lastBefore = modelText(panel, lastRow);
    const QString editedBefore = modelText(panel, 1);
    // The state a keystroke leaves (typing needs an enabled panel, which
    // would poll).
    if (editable)
        cellAt(panel, 1)->editing = true;
    const int values = kind.valuesPerReply();
    for (const O_OPLCRegisterKind::Binding& binding : kind.bindings) {
        if (kind.wide)
            replyUInts(dev->device, binding.firstRegister, QVector<uint>(values, 2).toList());
        else
            replyUShorts(dev->device, binding.firstRegister, QVector<ushort>(values, 2).toList());
    }
    // Row 0 is loaded and not edited: every rule updates it.
    WAIT_VERIFY_WITHIN(modelText(panel, 0) != kind.initialText, defaultWait);
    QCOMPARE(modelText(panel, lastRow) != lastBefore, unloadedFollows);
    if (editable) {
        QCOMPARE(modelText(panel, 1), editedBefore);
        QCOMPARE(cellAt(panel, 1)->valueField->text(), editedBefore);
    }
}

// ---------------------------------------------------------------- bindings

void tst_RegisterPanels::bindingFollowsVisibilityAndEnabled()
{
    show("Aval");
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);
    panel->setVisible(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    panel->setVisible(true);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);
    panel->setEnabled(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    panel->setEnabled(true);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);
    // An ancestor hidden hides the panel too.
    window->contentItem()->setVisible(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    window->contentItem()->setVisible(true);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);
    // The mapping panel's two bindings go and come together.
    delete panel;
    show("R");
    WAIT_COMPARE_WITHIN(dev->polledNotes(), (QStringList{"R_1", "R_2"}), defaultWait);
    panel->setVisible(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
}

void tst_RegisterPanels::deviceSetHiddenTwiceNullAndReplaced()
{
    show("Aval", false);
    panel->setVisible(false);
    panel->set_dv(dev->front);
    QCOMPARE(O_OPLCRegisterPanel::deviceOfView(panel->kind, panel->view), dev->device);
    QVERIFY(dev->polledNotes().isEmpty());
    panel->setVisible(true);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);

    QSignalSpy dvChanged(panel.data(), &O_OPLCRegisterPanel::dvChanged);
    panel->set_dv(dev->front);
    QCOMPARE(dvChanged.count(), 0);
    panel->set_dv(nullptr);
    QCOMPARE(dvChanged.count(), 1);
    // An unbinding would go through this thread's queue to the device's:
    // both are run before the look.
    QVERIFY(TestSupport::flushThread(dev->device->thread()));
    QCOMPARE(dev->polledNotes(), QStringList{"Aval"});
    QCOMPARE(O_OPLCRegisterPanel::deviceOfView(panel->kind, panel->view), dev->device);

    // Another front: the former device stops, and its replies are not taken.
    WorkerDevice other;
    panel->set_dv(other.front);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    QCOMPARE(O_OPLCRegisterPanel::deviceOfView(panel->kind, panel->view), other.device);
    const QString before = modelText(panel, 0);
    replyUShorts(dev->device, 300, QVector<ushort>(50, 4321).toList());
    replyUShorts(other.device, 300, QVector<ushort>(50, 1111).toList());
    WAIT_COMPARE_WITHIN(modelText(panel, 0), QStringLiteral("11.11"), defaultWait);
    QVERIFY(before != QLatin1String("43.21"));
    // Back to the first front: one connection again, and it polls.
    panel->set_dv(dev->front);
    WAIT_COMPARE_WITHIN(dev->polledNotes(), QStringList{"Aval"}, defaultWait);
}

void tst_RegisterPanels::notesReplaceRowNamesAndAreReadOnShowing()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    show("Cval", false);
    panel->set_serialNumber(QStringLiteral("123"));
    QVERIFY(store->updateText(QStringLiteral("123PLC_Cval03"), QStringLiteral("进水泵")));
    // Serial number but no device yet: the names stay.
    QCOMPARE(modelText(panel, 3, 0), QStringLiteral("Cval03"));
    panel->setVisible(false);
    panel->set_dv(dev->front);
    panel->setVisible(true);
    QCOMPARE(modelText(panel, 3, 0), QStringLiteral("进水泵"));
    WAIT_VERIFY_WITHIN(cellAt(panel, 3, 0) && cellAt(panel, 3, 0)->nameText, defaultWait);
    QCOMPARE(cellAt(panel, 3, 0)->nameText->text(), QStringLiteral("进水泵"));
    QVERIFY(store->updateText(QStringLiteral("123PLC_Cval03"), QString()));
    panel->refreshText();
    QCOMPARE(modelText(panel, 3, 0), QStringLiteral("Cval03"));

    // The auxiliary coils read their own keys; the analog outputs read none.
    delete panel;
    QVERIFY(store->updateText(QStringLiteral("123PLC_AC_C3"), QStringLiteral("Lamp")));
    QVERIFY(store->updateText(QStringLiteral("123PLC_Ao0"), QStringLiteral("never")));
    show("Auxiliary", false);
    panel->set_serialNumber(QStringLiteral("123"));
    panel->refreshText();
    QCOMPARE(modelText(panel, 23, 0), QStringLiteral("Lamp"));
    delete panel;
    show("Ao", false);
    panel->set_serialNumber(QStringLiteral("123"));
    panel->refreshText();
    QCOMPARE(modelText(panel, 0, 0), QStringLiteral("Ao0"));
}

void tst_RegisterPanels::pollsOfTheSecondGroupComeEverySecond()
{
    O_OPLCRegisterPanel::setPollIntervalMs(O_OPLCRegisterKind::loopTime);
    show("NTC");
    O_OPLCRegisterPanel::setPollIntervalMs(testPollInterval);
    // The cadence is read off the link's own timers: the binding sits alone
    // in the group whose timer repeats every second, and its polls reach the
    // controller. Timing the frames would measure the machine's load as much
    // as the panel.
    WAIT_COMPARE_WITHIN(dev->notesPolledEvery(O_OPLCRegisterKind::loopTime), QStringList{"NTC"}, pollWait);
    QVERIFY(dev->notesPolledEvery(testPollInterval).isEmpty());
    // The group's first read waits for its first tick, a whole second: the
    // pace is the timer read above, the reads are watched in the test's
    // quick group, where the panel goes when it binds again.
    panel->setVisible(false);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
    panel->setVisible(true);
    WAIT_COMPARE_WITHIN(dev->notesPolledEvery(testPollInterval), QStringList{"NTC"}, pollWait);
    QVERIFY(dev->notesPolledEvery(O_OPLCRegisterKind::loopTime).isEmpty());
    QVERIFY(waitForPoll(QByteArray::fromHex("010300080002")));
}

void tst_RegisterPanels::mTimersFollowTheController()
{
    sim->sim.startMTimers();
    show("M");
    WAIT_VERIFY_WITHIN(modelText(panel, 0) != QLatin1String("00:00:00.00"), pollWait);
    // Zero-padded times of one length compare as texts.
    const QString first = modelText(panel, 0);
    WAIT_VERIFY_WITHIN(modelText(panel, 0) > first, pollWait);
    sim->sim.stopMTimers();
    // A whole day or more shows nothing.
    replyUInts(dev->device, 10100, QVector<uint>(50, 8640000).toList());
    WAIT_COMPARE_WITHIN(modelText(panel, 49), QString(), defaultWait);
    replyUInts(dev->device, 10100, QVector<uint>(50, 8639999).toList());
    WAIT_COMPARE_WITHIN(modelText(panel, 49), QStringLiteral("23:59:59.99"), defaultWait);
}

void tst_RegisterPanels::replyOfAnotherLengthIsIgnored_data()
{
    QTest::addColumn<int>("delta");
    QTest::newRow("one register fewer") << -1;
    QTest::newRow("one register more") << 1;
}

// The controller answers a poll with another number of registers: the panel
// waits for the next right one.
void tst_RegisterPanels::replyOfAnotherLengthIsIgnored()
{
    QFETCH(int, delta);
    // The ignored reply leaves its poll to time out before the next one goes:
    // 300 ms here, not the kind's 3 s. A right reply still comes within it.
    O_OPLCRegisterPanel::setPollTimeoutMs(300);
    const auto usualPolls = qScopeGuard([] { O_OPLCRegisterPanel::setPollTimeoutMs(0); });
    show("Aval");
    WAIT_COMPARE_WITHIN(modelText(panel, 0), QStringLiteral("12.34"), pollWait);
    const QByteArray poll = QByteArray::fromHex("0103012C0032");
    const int before = sim->sim.modbusFrames(poll).size();
    sim->sim.setHoldingRegister(300, 1111);
    // Another poll group may read first on a busy machine: change this poll's reply.
    sim->sim.setReplyCountChange(delta, 1, 300);
    qint64 changedAt = -1;
    // Only the new value counts: an update of the old one still queued from
    // the worker on a busy machine says nothing about when the change showed.
    connect(panel->model, &QAbstractItemModel::dataChanged, panel, [&](const QModelIndex& from) {
        if (from.row() == 0 && from.column() == 1 && changedAt < 0
            && modelText(panel, 0) == QLatin1String("11.11"))
            changedAt = sim->sim.elapsedMs();
    });
    WAIT_VERIFY_WITHIN(changedAt >= 0, 2 * pollWait);
    QCOMPARE(modelText(panel, 0), QStringLiteral("11.11"));
    const QList<PlcSim::Frame> polls = sim->sim.modbusFrames(poll);
    QVERIFY(polls.size() >= before + 2);
    // Shown after the second poll from the change, not after the first. The
    // simulator answers in this thread, so the reply can show within the
    // millisecond the poll was logged in.
    QVERIFY2(changedAt >= polls.at(before + 1).atMs,
             qPrintable(QStringLiteral("shown at %1 ms, second poll at %2 ms")
                            .arg(changedAt).arg(polls.at(before + 1).atMs)));
}

void tst_RegisterPanels::controllerOnTheWifiDirectLink()
{
    WorkerDevice wifi;
    const quint16 port = wifi.listenForController();
    QVERIFY(port != 0);
    PlcMonitorSim controller;
    controller.loadRegisterImage();
    QVERIFY2(controller.connectTcp(port), qPrintable(controller.errorString()));
    WAIT_VERIFY_WITHIN(wifi.isLinked(), defaultWait);
    panel = makePanel(QStringLiteral("TimerT"), window->contentItem());
    panel->setSize(QSizeF(400, 760));
    panel->set_dv(wifi.front);
    WAIT_COMPARE_WITHIN(modelText(panel, 3), QStringLiteral("03:05:03.42"), pollWait);
    QCOMPARE(controller.modbusHex().value(0), frame("010300C80064"));
    typeInto(cellAt(panel, 3), QStringLiteral("23595999"));
    WAIT_COMPARE_WITHIN(controller.holdingRegisters(212, 4), (QVector<quint16>{23, 59, 59, 99}), pollWait);
    delete panel;
}

namespace {

// A libmodbus TCP server on 127.0.0.1 with holding registers 400 to 699,
// serving in a thread of its own: the independent peer of the word order.
class LibmodbusRegisters
{
public:
    LibmodbusRegisters() { map = modbus_mapping_new_start_address(0, 0, 0, 0, 400, 300, 0, 0); }
    ~LibmodbusRegisters()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (listenSocket >= 0)
            ::close(listenSocket);
        if (ctx) {
            modbus_close(ctx);
            modbus_free(ctx);
        }
        modbus_mapping_free(map);
    }
    bool start()
    {
        ctx = modbus_new_tcp("127.0.0.1", 0);
        listenSocket = ctx ? modbus_tcp_listen(ctx, 1) : -1;
        if (listenSocket < 0)
            return false;
        sockaddr_in address{};
        socklen_t size = sizeof address;
        ::getsockname(listenSocket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        modbus_set_indication_timeout(ctx, 0, 20000);
        thread = std::thread([this] {
            pollfd p{listenSocket, POLLIN, 0};
            while (!stopping && !(::poll(&p, 1, 20) > 0 && modbus_tcp_accept(ctx, &listenSocket) >= 0)) {
            }
            uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
            while (!stopping) {
                const int rc = modbus_receive(ctx, query);
                if (rc > 0) {
                    std::lock_guard<std::mutex> guard(mutex);
                    modbus_reply(ctx, query, rc, map);
                } else if (rc < 0 && (errno == ECONNRESET || errno == EBADF)) {
                    return;
                }
            }
        });
        return true;
    }
    quint16 reg(int address)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return map->tab_registers[address - 400];
    }
    void setReg(int address, quint16 value)
    {
        std::lock_guard<std::mutex> guard(mutex);
        map->tab_registers[address - 400] = value;
    }

    modbus_mapping_t* map = nullptr;
    quint16 port = 0;

private:
    modbus_t* ctx = nullptr;
    int listenSocket = -1;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
};

} // namespace

void tst_RegisterPanels::wordOrderAgainstLibmodbus_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("readAt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("writtenAt");
    QTest::addColumn<quint16>("high");
    QTest::addColumn<quint16>("low");
    QTest::newRow("Lval 655.36") << "Lval" << 426 << "0655.36" << 3 << "065536" << 432 << quint16(0x0001) << quint16(0);
    QTest::newRow("Cval 99999999") << "Cval" << 600 << "00065536" << 2 << "99999999" << 604 << quint16(0x05F5)
                                   << quint16(0xE0FF);
}

void tst_RegisterPanels::wordOrderAgainstLibmodbus()
{
    QFETCH(QString, type);
    QFETCH(int, readAt);
    QFETCH(QString, shown);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(int, writtenAt);
    QFETCH(quint16, high);
    QFETCH(quint16, low);
    LibmodbusRegisters peer;
    peer.setReg(readAt, 0x0001);
    peer.setReg(readAt + 1, 0x0000);
    QVERIFY(peer.start());
    WorkerDevice tcp;
    QVERIFY(tcp.openTcp(peer.port));
    panel = makePanel(type, window->contentItem());
    panel->setSize(QSizeF(400, 760));
    panel->set_dv(tcp.front);
    WAIT_COMPARE_WITHIN(modelText(panel, 0), shown, pollWait);
    typeInto(cellAt(panel, row), keys);
    WAIT_COMPARE_WITHIN(peer.reg(writtenAt), high, pollWait);
    WAIT_COMPARE_WITHIN(peer.reg(writtenAt + 1), low, pollWait);
    delete panel;
    tcp.close();
}

// ---------------------------------------------------------------- mended faults

void tst_RegisterPanels::enteredTextIsScaledExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("digits");
    QTest::addColumn<qulonglong>("value");
    QTest::newRow("00.29 at x100 is 29, not 28") << "00.29" << 2 << 29ULL;
    QTest::newRow("19.99 at x100 is 1999") << "19.99" << 2 << 1999ULL;
    QTest::newRow("655.36 at x100") << "655.36" << 2 << 65536ULL;
    QTest::newRow("digits beyond the factor are cut") << "0.295" << 2 << 29ULL;
    QTest::newRow("one decimal typed") << "12.3" << 2 << 1230ULL;
    QTest::newRow("no integer digits") << ".5" << 3 << 500ULL;
    QTest::newRow("x1000") << "05.00" << 3 << 5000ULL;
    QTest::newRow("whole number") << "00070" << 0 << 70ULL;
    QTest::newRow("lone point is 0") << "." << 2 << 0ULL;
    QTest::newRow("empty is 0") << "" << 2 << 0ULL;
    QTest::newRow("no number is 0") << "1-2" << 0 << 0ULL;
    QTest::newRow("beyond 16 bits kept whole") << "999.99" << 2 << 99999ULL;
}

void tst_RegisterPanels::enteredTextIsScaledExactly()
{
    QFETCH(QString, text);
    QFETCH(int, digits);
    QFETCH(qulonglong, value);
    QCOMPARE(qulonglong(O_OPLCRegisterValue::scaled(text, digits)), value);
}

void tst_RegisterPanels::valueBeyondTheRegisterIsRefused()
{
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    show("Sval");
    WAIT_COMPARE_WITHIN(modelText(panel, 1), QStringLiteral("001.01"), pollWait);
    O_OPLCRegisterPanelItem* cell = cellAt(panel, 1);
    typeInto(cell, QStringLiteral("99999"));
    QCOMPARE(cell->valueField->text(), QStringLiteral("999.99"));
    WAIT_COMPARE_WITHIN(messages.count(), 1, 2000);
    QVERIFY(messages.first().first().toString().contains(QLatin1String("999.99")));
    QVERIFY(!cell->writeTimer.isActive());
    QVERIFY(writesIn(sim->sim).isEmpty());
}

void tst_RegisterPanels::entryFinishedByEnterIsWrittenAsTyped()
{
    show("Aval");
    WAIT_COMPARE_WITHIN(modelText(panel, 3), QStringLiteral("12.37"), pollWait);
    O_OPLCRegisterPanelItem* cell = cellAt(panel, 3);
    // Ten polls fit in the delay: the controller's change shows before the write.
    O_OPLCRegisterPanel::setWriteDelayMs(10 * testPollInterval);
    typeInto(cell, QStringLiteral("1999"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QVERIFY(!cell->editing);
    // The controller's value changes before the write is due; the poll shows it.
    sim->sim.setHoldingRegister(303, 4444);
    WAIT_COMPARE_WITHIN(cell->valueField->text(), QStringLiteral("44.44"), pollWait);
    WAIT_COMPARE_WITHIN(writesIn(sim->sim), QStringList{frame("0106012F07CF")}, pollWait);
    O_OPLCRegisterPanel::setWriteDelayMs(testWriteDelay);
}

void tst_RegisterPanels::pooledCellWritesTheRowItWasTypedFor()
{
    show("Aval", true, QSizeF(400, 200));
    WAIT_VERIFY_WITHIN(cellAt(panel, 1) && modelText(panel, 1) == QLatin1String("12.35"), pollWait);
    O_OPLCRegisterPanelItem* cell = cellAt(panel, 1);
    O_OPLCRegisterPanel::setWriteDelayMs(600);
    typeInto(cell, QStringLiteral("0029"));
    // Scrolled away and back: the cell item comes back for another row.
    panel->view->setContentY(31 * 40);
    WAIT_VERIFY_WITHIN(cellAt(panel, 1) == nullptr, defaultWait);
    WAIT_COMPARE_WITHIN(writesIn(sim->sim), QStringList{frame("0106012D001D")}, pollWait);
    O_OPLCRegisterPanel::setWriteDelayMs(testWriteDelay);
}

void tst_RegisterPanels::timedOutWriteIsReportedAndUndone()
{
    QSignalSpy messages(O_ODeviceCreator::instance(), &O_ODeviceCreator::message);
    constexpr int silentTimeoutMs = 100;
    // The poll on the line when the controller falls silent is given up on
    // after 100 ms, not the kind's 3 s, before the write goes.
    O_OPLCRegisterPanel::setPollTimeoutMs(silentTimeoutMs);
    const auto usualPolls = qScopeGuard([] { O_OPLCRegisterPanel::setPollTimeoutMs(0); });
    show("Aval");
    WAIT_COMPARE_WITHIN(modelText(panel, 2), QStringLiteral("12.36"), pollWait);
    O_OPLCRegisterPanelItem* cell = cellAt(panel, 2);
    // The write and its resend wait 100 ms each here, not the program's 3 s:
    // the controller is silent, so nothing can answer within any wait.
    O_OPLCRegisterPanel::setWriteTimeoutsMs(silentTimeoutMs, silentTimeoutMs);
    const auto usual = qScopeGuard([] {
        O_OPLCRegisterPanel::setWriteTimeoutsMs(O_OPLCRegisterPanel::writeTimeout16,
                                                O_OPLCRegisterPanel::writeTimeout32);
    });
    // The controller stops answering: the write and its one resend too.
    sim->sim.setSilent(-1);
    typeInto(cell, QStringLiteral("0100"));
    QTest::keyClick(window.get(), Qt::Key_Return);
    QCOMPARE(cell->valueField->text(), QStringLiteral("01.00"));
    WAIT_COMPARE_WITHIN(messages.count(), 1, 8000);
    sim->sim.setSilent(0);
    QVERIFY(messages.first().first().toString().contains(QLatin1String("Aval2")));
    // The message is taken in the device's thread; the panel hears of the
    // time-out through its queued signal.
    WAIT_COMPARE_WITHIN(cell->valueField->text(), QStringLiteral("12.36"), defaultWait);
    QCOMPARE(sim->sim.modbusFrames(QByteArray::fromHex("0106012E")).size(), 2);
}

void tst_RegisterPanels::destroyedPanelEndsItsBindingsAndEntry()
{
    show("R");
    WAIT_COMPARE_WITHIN(dev->polledNotes(), (QStringList{"R_1", "R_2"}), defaultWait);
    const QObject* view = panel->view;
    QCOMPARE(O_OPLCRegisterPanel::deviceOfView(O_OPLCRegisterKind::mapping(), view), dev->device);
    delete panel;
    QCOMPARE(O_OPLCRegisterPanel::deviceOfView(O_OPLCRegisterKind::mapping(), view), nullptr);
    WAIT_VERIFY_WITHIN(dev->polledNotes().isEmpty(), defaultWait);
}

// Three writes made one after another while a poll is in flight reach the
// controller in that order, before the polls waiting behind them.
void tst_RegisterPanels::writesKeepTheirOrderAheadOfPolls()
{
    sim->sim.setReplyDelay(150, 1);
    inThreadOf(dev->device, [this] {
        dev->device->bind03UShort(QStringLiteral("a"), 0, 1, 1000000, 3000, 0);
        dev->device->bind03UShort(QStringLiteral("b"), 1, 1, 1000000, 3000, 0);
        O_OSender* poll = dev->device->bindDatas.value(QStringLiteral("a")).sender;
        O_OSender* next = dev->device->bindDatas.value(QStringLiteral("b")).sender;
        dev->link->writeSender(poll);
        dev->link->writeSender(next);
        for (ushort v = 1; v <= 3; ++v)
            dev->device->set06(QStringLiteral("w"), 100, v, 1000, 0);
    });
    WAIT_COMPARE_WITHIN(sim->sim.modbusHex().size(), 5, pollWait);
    QCOMPARE(sim->sim.modbusHex(), (QStringList{frame("010300000001"), frame("010600640001"), frame("010600640002"),
                                                frame("010600640003"), frame("010300010001")}));
    inThreadOf(dev->device, [this] {
        dev->device->clearNote(QStringLiteral("a"));
        dev->device->clearNote(QStringLiteral("b"));
    });
    sim->sim.setReplyDelay(0, 0);
}

QTEST_MAIN(tst_RegisterPanels)
#include "tst_registerpanels.moc"
