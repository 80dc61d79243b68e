// A download from "模式编辑" to zones in a burn-in, through the rig's --app
// row, with libmodbus servers as the zone controllers: when the download
// would change the status or work mode of channels that run, the rig asks
// first, naming how many channels and which zones, and does what the
// answer says: nothing, everything, or everything but the status and work
// mode of those channels. At the end it says how many channels were
// written and which zones were not reached.

#include "../XM_RIG/RigTestSupport.h"
#include "EventWait.h"
#include "ModbusRig.h"
#include "RigRootStart.h"
#include "TempDocuments.h"

#include "O_ODialogWindow.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "XM_RIG_ModelEditDeviceTable.h"

#include <QDir>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int waitMs = 15000;
// A zone controller on the LAN answers in a couple of milliseconds. The rig
// polls each channel back to back and records every answer in the history:
// at loopback speed the history falls behind and its backlog is what the
// end of the run waits for.
constexpr int zoneReplyDelayUs = 2000;
constexpr int zoneRegisters = 16 * 256 + 90;
constexpr quint16 untouched = 0xEEEE;
constexpr quint16 running = 1;
constexpr quint16 paused = 2;
constexpr quint16 noProduct = 5;
constexpr quint16 dynamicMode = 1;
// Zones 1-3 answer (indexes 0-2); zone 4 is selected but has no server.
constexpr int servedZones = 3;
constexpr int offlineZone = 3;
const QList<int> selectedChannels{1, 2, 3, 4, 5, 6};

int block(int channelNumber) { return 256 * channelNumber; }
int modeRegister(int channelNumber) { return block(channelNumber) + 80; }
int statusRegister(int channelNumber) { return block(channelNumber) + 81; }
int alarmRegisterLow(int channelNumber) { return block(channelNumber) + 9; }

// The burn-in the rig finds: zone 1 runs channels 1-4 (channel 2 in the
// dynamic mode), zone 2 has channel 2 paused, the rest have no product.
quint16 statusAt(int zone, int channelNumber)
{
    if (zone == 0 && channelNumber <= 4)
        return running;
    if (zone == 1 && channelNumber == 2)
        return paused;
    return noProduct;
}
quint16 modeAt(int zone, int channelNumber) { return zone == 0 && channelNumber == 2 ? dynamicMode : 0; }
bool inBurnIn(int zone, int channelNumber) { return statusAt(zone, channelNumber) != noProduct; }

// The offscreen platform draws no window: the pictures come from a run
// under Xvfb (xvfb-run -a -s "-screen 0 1280x800x24").
void savePicture(QQuickWindow* window, const QString& name)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(window->grabWindow().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QQuickAbstractButton* answerButton(O_ODialogWindow* dialog, const QString& text)
{
    for (auto button : dialog->buttonBar->findChildren<QQuickAbstractButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

class tst_RigRootDownload : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<RigTest::WorkingFolder> folder;
    std::vector<std::unique_ptr<LibmodbusSlave>> zones;
    QQuickWindow* window = nullptr;
    XM_RIG_AgingEquipment* rig = nullptr;
    XM_RIG_ModelEditDeviceTable* editor = nullptr;

    quint16 reg(int zone, int address)
    {
        auto guard = zones.at(zone)->lock();
        return zones.at(zone)->map->tab_registers[address];
    }
    // Every register the untouched mark, but the status and work mode the
    // burn-in shows.
    void prepareZones()
    {
        for (int z = 0; z < servedZones; ++z) {
            auto guard = zones.at(z)->lock();
            for (int a = 0; a < zoneRegisters; ++a)
                zones.at(z)->map->tab_registers[a] = untouched;
            for (int c = 1; c <= 16; ++c) {
                zones.at(z)->map->tab_registers[statusRegister(c)] = statusAt(z, c);
                zones.at(z)->map->tab_registers[modeRegister(c)] = modeAt(z, c);
            }
        }
    }
    // Until the rig's records show the burn-in of every served zone.
    bool burnInSeen()
    {
        return TestSupport::waitFor(
            [this] {
                for (int z = 0; z < servedZones; ++z) {
                    for (int c = 1; c <= 16; ++c) {
                        const XM_RIG_Device::AllSender* record = rig->records.at(z).at(c - 1);
                        if (record->uint16Values.at(1) != statusAt(z, c) || record->uint16Values.at(0) != modeAt(z, c))
                            return false;
                    }
                }
                return true;
            },
            waitMs);
    }
    void pressConfirm()
    {
        emit qobject_cast<QQuickAbstractButton*>(editor->okButton->background)->clicked();
    }
    // The channels' statuses as the zones hold them: a download written
    // in full leaves the model's status, a kept run its own.
    void checkRunState(bool kept, quint16 modelStatus, quint16 modelMode)
    {
        for (int z = 0; z < servedZones; ++z) {
            for (int c : selectedChannels) {
                const bool keep = kept && inBurnIn(z, c);
                QCOMPARE(reg(z, statusRegister(c)), keep ? statusAt(z, c) : modelStatus);
                QCOMPARE(reg(z, modeRegister(c)), keep ? modeAt(z, c) : modelMode);
            }
            QCOMPARE(reg(z, statusRegister(7)), statusAt(z, 7));
        }
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void questionNamesTheRunningChannels();
    void answers_data();
    void answers();
    void noQuestionWithoutABurnIn();
};

void tst_RigRootDownload::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    // A download writes the zone's globals once per channel, each after
    // this rest: the same frames at a test's pace.
    XM_RIG_Device::zoneWriteDelayMs = 1;
    QList<quint16> ports;
    for (int z = 0; z < servedZones; ++z) {
        zones.emplace_back(new LibmodbusSlave(zoneRegisters));
        zones.back()->replyDelayUs = zoneReplyDelayUs;
        QVERIFY(zones.back()->startTcp());
        ports << zones.back()->port();
    }
    while (ports.size() < 16)
        ports << RigRoot::closedPort();
    prepareZones();
    window = RigRoot::start(ports);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    rig = window->contentItem()->findChild<XM_RIG_AgingEquipment*>();
    QVERIFY(rig);
    editor = rig->modelEditTable;
    QVERIFY(editor);
    for (int z = 0; z < servedZones; ++z)
        WAIT_VERIFY_WITHIN(rig->online.at(z), waitMs);
    // The editor as "模式编辑" opens it, maximised on the 1280-wide screen.
    rig->modelEditWindow->resize(1280, 800);
    rig->modelEditWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig->modelEditWindow));
}

void tst_RigRootDownload::cleanupTestCase()
{
    delete window;
    O_OThread::quitAll();
    zones.clear();
}

void tst_RigRootDownload::init()
{
    for (int z = 0; z < 16; ++z) {
        for (int c = 1; c <= 16; ++c)
            editor->selection[z][c] = (z < servedZones || z == offlineZone) && selectedChannels.contains(c);
    }
    prepareZones();
    // The run state's block has a loop of 30 s: the read-back that ends the
    // previous case's download may have gone before the registers were set
    // again. Every channel is read once more, as after a link comes up.
    for (int z = 0; z < servedZones; ++z) {
        XM_RIG_Device* device = rig->devices.at(z);
        QMetaObject::invokeMethod(device, [device] { device->getAllData(-1); }, Qt::QueuedConnection);
    }
    QVERIFY(burnInSeen());
}

void tst_RigRootDownload::questionNamesTheRunningChannels()
{
    pressConfirm();
    QVERIFY(rig->downloadQuestion);
    WAIT_VERIFY(rig->downloadQuestion->isVisible());
    // Zone 1's four running channels and zone 2's paused one.
    const QString question = rig->downloadQuestionText->text();
    QVERIFY2(question.startsWith(QStringLiteral("5个正在老化的通道(1区、2区)")), qPrintable(question));
    for (const QString& answer : {XM_RIG_AgingEquipment::downloadCancel, XM_RIG_AgingEquipment::downloadKeepRunning,
                                  XM_RIG_AgingEquipment::downloadAll})
        QVERIFY2(answerButton(rig->downloadQuestion, answer), qPrintable(answer));
    QVERIFY(QTest::qWaitForWindowExposed(rig->downloadQuestion));
    // The text keeps clear of its frame, and the frame of the window's edges.
    const auto text = [this] {
        return rig->downloadQuestionText->mapRectToScene(rig->downloadQuestionText->boundingRect());
    };
    const qreal clear = 2 * XM_RIG_AgingEquipment::questionMargin - 0.5;
    WAIT_VERIFY2(text().width() > 0 && text().left() >= clear && text().top() >= clear
            && text().right() <= rig->downloadQuestion->width() - clear,
        qPrintable(QStringLiteral("%1,%2 to %3 in %4")
                       .arg(text().left())
                       .arg(text().top())
                       .arg(text().right())
                       .arg(rig->downloadQuestion->width())));
    savePicture(rig->downloadQuestion, QStringLiteral("rig_download_question"));
    // Closed without an answer: nothing is written.
    rig->downloadQuestion->close();
    WAIT_COMPARE(editor->failureText->text(), QStringLiteral("参数下发已取消,未写入任何通道"));
    QCOMPARE(reg(0, alarmRegisterLow(1)), untouched);
}

void tst_RigRootDownload::answers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("kept");
    QTest::newRow("cancel writes nothing") << XM_RIG_AgingEquipment::downloadCancel << false << false;
    QTest::newRow("keep running writes all but their run state")
        << XM_RIG_AgingEquipment::downloadKeepRunning << true << true;
    QTest::newRow("all writes their run state too") << XM_RIG_AgingEquipment::downloadAll << true << false;
}

void tst_RigRootDownload::answers()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    QFETCH(bool, kept);
    pressConfirm();
    WAIT_VERIFY(rig->downloadQuestion && rig->downloadQuestion->isVisible());
    QQuickAbstractButton* button = answerButton(rig->downloadQuestion, answer);
    QVERIFY(button);
    emit button->clicked();
    QVERIFY(!rig->downloadQuestion->isVisible());

    const XM_RIG_ModelEditDeviceTable::Request request = editor->request();
    const quint16 modelStatus = quint16(request.writeData.value(XM_RIG_ModelEditDeviceTable::statusIndex));
    const quint16 modelMode = quint16(request.writeData.value(XM_RIG_ModelEditDeviceTable::workModeIndex));
    // The model stops its channels: otherwise no run would change.
    QVERIFY(modelStatus != running && modelStatus != paused);
    if (!written) {
        WAIT_COMPARE(editor->failureText->text(), QStringLiteral("参数下发已取消,未写入任何通道"));
        QVERIFY(rig->messageLine->text().endsWith(editor->failureText->text()));
        for (int z = 0; z < servedZones; ++z) {
            for (int c : selectedChannels) {
                QCOMPARE(reg(z, alarmRegisterLow(c)), untouched);
                QCOMPARE(reg(z, statusRegister(c)), statusAt(z, c));
                QCOMPARE(reg(z, modeRegister(c)), modeAt(z, c));
            }
        }
        return;
    }
    // 3 zones × 6 channels written; zone 4 has no link.
    const QString summary = QStringLiteral("参数下发结束: 已写入18个通道; 4区未连接,参数未下发");
    WAIT_COMPARE_WITHIN(editor->failureText->text(), summary, waitMs);
    QVERIFY(rig->messageLine->text().endsWith(summary));
    const quint16 alarmLow = quint16(request.writeData.value(4));
    for (int z = 0; z < servedZones; ++z) {
        for (int c : selectedChannels)
            QCOMPARE(reg(z, alarmRegisterLow(c)), alarmLow);
        QCOMPARE(reg(z, alarmRegisterLow(7)), untouched);
    }
    checkRunState(kept, modelStatus, modelMode);
    if (kept)
        savePicture(rig->modelEditWindow, QStringLiteral("rig_download_result"));
}

void tst_RigRootDownload::noQuestionWithoutABurnIn()
{
    for (int z = 0; z < 16; ++z) {
        for (int c = 1; c <= 16; ++c)
            editor->selection[z][c] = z == 2 && c <= 3;
    }
    pressConfirm();
    WAIT_COMPARE_WITHIN(editor->failureText->text(), QStringLiteral("参数下发结束: 已写入3个通道"), waitMs);
    // Every channel written: a success, in the line's plain colour.
    QVERIFY(rig->messageLine->text().endsWith(QStringLiteral("参数下发结束: 已写入3个通道")));
    QCOMPARE(rig->messageLine->color(), QColor(0x40, 0x40, 0x40));
    QVERIFY(!rig->downloadQuestion || !rig->downloadQuestion->isVisible());
    QCOMPARE(reg(2, statusRegister(1)), quint16(editor->request().writeData.value(15)));
}

QTEST_MAIN(tst_RigRootDownload)
#include "tst_rigrootdownload.moc"
