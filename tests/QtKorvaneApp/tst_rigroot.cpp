// The burn-in rig root through its --app row, against sixteen zone
// simulators on loopback (two of them missing): zones online and offline in
// the overview, zone selection, the voltage, a report queued before a zone
// switch kept out of the new zone's page, table edits reaching the right
// zone, the run commands to every online zone, a download to every selected
// channel with the bar reaching 1 (and staying short, the zone named, when a
// zone leaves a write unanswered), enlarging and restoring a channel, and the
// window's message strip, where a damaged model file found at start is said.
// The link, reconnect and refresh delays are shortened.

#include "../XM_RIG/RigTestSupport.h"
#include "EventWait.h"
#include "O_OBlockingCall.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OButtonTextImage.h"
#include "O_ODelayedSave.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OKeyValueModel.h"
#include "O_OLayout.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OListViewOld.h"
#include "O_OMySql2.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "QtMyFile.h"
#include "RigRootStart.h"
#include "RigZoneSim.h"
#include "StartArguments.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "XM_RIG_AgingEquipment.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_CustomPlot.h"
#include "XM_RIG_Device.h"
#include "XM_RIG_History.h"
#include "XM_RIG_ModelEditDeviceTable.h"
#include "XM_RIG_NotificationWindow.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableGlobal.h"
#include "XM_RIG_TableInfo.h"
#include "XM_RIG_UserWindow.h"
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

#include <QQuickWindow>
#include <QTcpServer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>
#include <QTest>
#include <qcustomplot.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int waitMs = 15000;
const QList<int> missingZones{14, 15};

void click(QObject* background)
{
    emit qobject_cast<QQuickAbstractButton*>(background)->clicked();
}

using RigRoot::closedPort;

// Until `count()` is `target`, for as long as it keeps moving: on a crowded
// machine the 14 zones come in one after the other, seconds apart, while a
// zone that never comes ends the wait `waitMs` after the last change.
template<typename Count>
bool settlesAt(Count count, int target)
{
    int last = count();
    while (last != target) {
        if (!TestSupport::waitFor([&] { return count() != last; }, waitMs))
            return false;
        last = count();
    }
    return true;
}

} // namespace

class tst_RigRoot : public QObject
{
    Q_OBJECT
    TempDocuments home;
    std::unique_ptr<RigTest::WorkingFolder> folder;
    std::vector<std::unique_ptr<RigZoneSim>> sims;
    QList<quint16> ports;
    QQuickWindow* window = nullptr;
    XM_RIG_AgingEquipment* rig = nullptr;

    bool zoneBlocksIn() const;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rigBaseOption_data();
    void rigBaseOption();
    void overviewShowsOnlineAndOfflineZones();
    void selectingAZone();
    void queuedReportOfThePreviousZoneIsDropped();
    void tableEditReachesTheSelectedZone();
    void runCommandsReachEveryOnlineZone_data();
    void runCommandsReachEveryOnlineZone();
    void downloadToEverySelectedChannel();
    void downloadWithAnUnansweredWriteNamesTheZone();
    void damagedModelFileFoundAtStartIsShown();
    void enlargingAndRestoringAChannel();
    void normalUserKeepsTheOverviewAndTheRunCommands();
    void storedPasswordStartsTheNormalUser();
    void notificationsAreRecordedFromTheStart();
    void zoneGoingOffline();
    void messageLogKeepsTheNewestLines();
    void reportStepsAreSaidInTheMessageLine();
};

void tst_RigRoot::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    // A model file whose first name runs past its end: the editor, built
    // with the root, finds it before anyone could listen.
    QFile models(QStringLiteral("editDatas.dat"));
    QVERIFY(models.open(QIODevice::WriteOnly));
    models.write(QByteArray::fromHex("A0B0C0D0000001A17FFFFFF0"));
    models.close();

    // Each zone reads its 16 channel blocks one behind the other as it
    // connects: a shorter rest between them brings the 14 zones in sooner.
    XM_RIG_Device::blockReadGapMs = 5;
    // A download writes the zone's globals once per channel, each after
    // this rest: the same frames at a test's pace.
    XM_RIG_Device::zoneWriteDelayMs = 1;
    for (int z = 0; z < 16; ++z) {
        if (missingZones.contains(z)) {
            sims.emplace_back();
            ports << closedPort();
            continue;
        }
        sims.emplace_back(new RigZoneSim);
        QVERIFY(sims.back()->listen());
        ports << sims.back()->port();
        sims.back()->setValue32(1, 4, 1000 + z);  // channel 1's static alarm value
        sims.back()->setZoneRegister(2, quint16(2200 + z));
        for (int c = 1; c <= 16; ++c)
            sims.back()->setStatus(c, c <= 4 ? 1 : 5);
    }
    window = RigRoot::start(ports);
    QVERIFY(window);
    QCOMPARE(window->size(), QSize(1280, 720));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    rig = window->contentItem()->findChild<XM_RIG_AgingEquipment*>();
    QVERIFY(rig);
    QCOMPARE(rig->size(), QSizeF(1280, 720));
}

void tst_RigRoot::cleanupTestCase()
{
    delete window;
    O_OThread::quitAll();
}

void tst_RigRoot::rigBaseOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("problems");
    QTest::addColumn<QString>("zone4");
    QTest::newRow("a base of its own") << QStringList{"--rig-base", "10.0.0.1"} << 0 << "10.0.0.5";
    QTest::newRow("the last byte carries over") << QStringList{"--rig-base=192.168.1.253"} << 0 << "192.168.2.1";
    QTest::newRow("not an address") << QStringList{"--rig-base", "rig"} << 1 << "127.0.0.5";
}

void tst_RigRoot::rigBaseOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, problems);
    QFETCH(QString, zone4);
    XM_RIG_AgingEquipment::Options saved = XM_RIG_AgingEquipment::options();
    XM_RIG_AgingEquipment::options() = XM_RIG_AgingEquipment::Options();
    const StartOptions options = parseArguments(arguments);
    QVERIFY(options.errors.isEmpty());
    QStringList errors;
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    QVERIFY(Endpoints::store(store, options, &errors));
    QCOMPARE(Endpoints::apply(store).size(), problems);
    const QPair<QString, quint16> endpoint = XM_RIG_AgingEquipment::zoneEndpoint(4);
    store->updateText(Endpoints::rigZoneBaseKey, QString());
    XM_RIG_AgingEquipment::options() = saved;
    QCOMPARE(endpoint.first, zone4);
    QCOMPARE(endpoint.second, quint16(8080));
}

void tst_RigRoot::overviewShowsOnlineAndOfflineZones()
{
    QCOMPARE(rig->mainStack->currentIndex, 0);
    settlesAt([this] { return rig->tableInfo->channel; }, 14 * 16);
    QCOMPARE(rig->tableInfo->channel, 14 * 16);
    settlesAt([this] { return rig->tableInfo->online; }, 14 * 4);
    QCOMPARE(rig->tableInfo->online, 14 * 4);
    for (int z = 0; z < 16; ++z) {
        const bool offline = missingZones.contains(z);
        QCOMPARE(rig->zoneBoxes.at(z)->isEnabled(), !offline);
        auto background = rig->zoneBoxes.at(z)->findChild<QQuickRectangle*>(QStringLiteral("zoneBackground"));
        QCOMPARE(background->color(), offline ? QColor(Qt::darkGray) : QColor(Qt::transparent));
        // Status 1 ("运行") on channels 1-4, 5 ("无产品") on the rest.
        WAIT_COMPARE_WITHIN(rig->zoneImages.at(z).at(0)->currentStatus, offline ? 5 : 1, waitMs);
        QCOMPARE(rig->zoneImages.at(z).at(10)->currentStatus, 5);
        QCOMPARE(rig->zoneImages.at(z).at(9)->text->text(), QStringLiteral("10"));
    }
}

// Every online zone's channel blocks, read at its connection, are in:
// channel 1 of zone z holds 1000 + z.
bool tst_RigRoot::zoneBlocksIn() const
{
    return settlesAt([this] {
        int in = 0;
        for (int z = 0; z < 16; ++z) {
            if (!missingZones.contains(z) && rig->records.at(z).at(0)->uint32Values.at(4) == uint(1000 + z))
                ++in;
        }
        return in;
    }, 16 - missingZones.size());
}

void tst_RigRoot::selectingAZone()
{
    QVERIFY(zoneBlocksIn());
    rig->selectZone(0);
    click(rig->zoneButtons.at(3)->background);
    QCOMPARE(rig->currentIndex, 3);
    QCOMPARE(rig->mainStack->currentIndex, 1);
    for (int k = 0; k <= 16; ++k)
        QCOMPARE(rig->zoneButtons.at(k)->image->source().toString().endsWith(QLatin1String(k == 3 ? "18blue.png" : "18.png")), true);
    QCOMPARE(rig->voltageLabel->opacity(), 1.0);
    std::unique_ptr<XM_RIG_Device::AllSender> shown(rig->tables.at(0)->getData());
    QCOMPARE(shown->uint32Values.at(4), 1002u);  // zone index 2
    WAIT_COMPARE_WITHIN(rig->voltageLabel->text(), QStringLiteral("电压:22.0V"), waitMs);
    sims[2]->setZoneRegister(2, 2216);
    WAIT_COMPARE_WITHIN(rig->voltageLabel->text(), QStringLiteral("电压:22.2V"), waitMs);

    // "全部" hides the zone's items; a click on a zone box selects it.
    click(rig->zoneButtons.at(0)->background);
    QCOMPARE(rig->currentIndex, 0);
    QCOMPARE(rig->mainStack->currentIndex, 0);
    QCOMPARE(rig->voltageLabel->opacity(), 0.0);
    QVERIFY(!rig->channelRangeRow->isEnabled());
    auto cover = rig->zoneBoxes.at(5)->findChild<QQuickAbstractButton*>();
    QVERIFY(cover);
    emit cover->clicked();
    QCOMPARE(rig->currentIndex, 6);
    shown.reset(rig->tables.at(0)->getData());
    QCOMPARE(shown->uint32Values.at(4), 1005u);
}

// A report of zone 3 already queued when the user switches to zone 5 must
// not land in zone 5's page.
void tst_RigRoot::queuedReportOfThePreviousZoneIsDropped()
{
    QVERIFY(zoneBlocksIn());
    rig->selectZone(3);
    XM_RIG_Device* previous = rig->devices.at(2);
    O_OBlockingCall::run(previous, [previous] {
        XM_RIG_Device::ChannelValues values = previous->valuesOf(0);
        values.uint32Values[4] = 77777;
        emit previous->receive(0, true, 4, values);
    });
    rig->selectZone(5);
    QCoreApplication::processEvents();
    std::unique_ptr<XM_RIG_Device::AllSender> shown(rig->tables.at(0)->getData());
    QCOMPARE(shown->uint32Values.at(4), 1004u);
    // The zone's own record took it, for the day it is shown again.
    QCOMPARE(rig->records.at(2).at(0)->uint32Values.at(4), 77777u);
}

void tst_RigRoot::tableEditReachesTheSelectedZone()
{
    rig->selectZone(5);
    emit rig->tables.at(6)->textEdit(XM_RIG_Table::DelayPower, 4321);
    WAIT_COMPARE_WITHIN(sims[4]->value32(7, XM_RIG_Table::DelayPower), 4321u, waitMs);
    QCOMPARE(sims[3]->value32(7, XM_RIG_Table::DelayPower), 0u);
    QCOMPARE(sims[5]->value32(7, XM_RIG_Table::DelayPower), 0u);
    // The overview has no zone to send to.
    rig->selectZone(0);
    const int writes = sims[4]->writeCount();
    emit rig->tables.at(6)->textEdit(XM_RIG_Table::DelayPower, 1);
    rig->selectZone(5);
    emit rig->tables.at(6)->textEdit(XM_RIG_Table::DelayPower, 4322);
    WAIT_COMPARE_WITHIN(sims[4]->value32(7, XM_RIG_Table::DelayPower), 4322u, waitMs);
    QCOMPARE(sims[4]->writeCount(), writes + 1);
}

void tst_RigRoot::runCommandsReachEveryOnlineZone_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("command");
    QTest::newRow("全部暂停") << 6 << 2;
    QTest::newRow("全部启动") << 5 << 1;
    QTest::newRow("全部停止") << 4 << 0;
}

void tst_RigRoot::runCommandsReachEveryOnlineZone()
{
    QFETCH(int, button);
    QFETCH(int, command);
    QCOMPARE(rig->toolButtons.at(button)->text->text().left(2), QStringLiteral("全部"));
    for (auto& sim : sims) {
        if (sim)
            sim->setZoneRegister(0, 9);
    }
    const int logged = rig->messageLog.size();
    click(rig->toolButtons.at(button)->background);
    // The press says at once what it does, in the line's plain colour.
    QVERIFY2(rig->messageLog.size() > logged, "the press said nothing");
    const QString said = rig->messageLog.at(logged);
    QVERIFY2(said.contains(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(": 正在发往16个区")),
             qPrintable(said));
    if (rig->messageLog.size() == logged + 1)
        QCOMPARE(rig->messageLine->color(), QColor(0x40, 0x40, 0x40));
    for (int z = 0; z < 16; ++z) {
        if (sims[z])
            WAIT_COMPARE_WITHIN(sims[z]->zoneRegister(0), quint16(command), waitMs);
    }
    // Once every zone with a link answered, the line says the end: how many
    // zones took the command, and the zones without a link by name, as a
    // failure; no zone is said apart, nor in another language.
    const QString end = QString::fromUtf8(QTest::currentDataTag())
                        + QStringLiteral("结束: 16个区中14个区已接收; 15区、16区未连接,未发送");
    WAIT_VERIFY2(rig->messageLine->text().endsWith(QStringLiteral("  ") + end),
                 qPrintable(rig->messageLog.mid(logged).join(QLatin1Char('\n'))));
    QCOMPARE(rig->messageLine->color(), QColor(0xB0, 0x00, 0x00));
    for (const QString& line : rig->messageLog.mid(logged))
        QVERIFY2(!line.contains(QStringLiteral("区)[")) && !line.contains(QStringLiteral("No link")), qPrintable(line));
}

void tst_RigRoot::downloadToEverySelectedChannel()
{
    XM_RIG_ModelEditDeviceTable* editor = rig->modelEditTable;
    QVERIFY(editor);
    QCOMPARE(rig->modelEditWindow->title(), QStringLiteral("模式编辑"));
    emit editor->tableGlobal->textEdit(1, 150);
    // Channels 5 and 6 have no product: nothing runs that the download stops.
    for (int z = 0; z < 16; ++z) {
        for (int c = 1; c <= 16; ++c)
            editor->selection[z][c] = c == 5 || c == 6;
    }
    std::vector<int> before;
    for (auto& sim : sims)
        before.push_back(sim ? sim->writeCount() : 0);
    auto bar = qobject_cast<QQuickProgressBar*>(editor->progressBar);
    QVERIFY(bar);
    QList<double> values;
    // Connected for this test only: `values` dies with it.
    QObject scope;
    connect(bar, &QQuickProgressBar::valueChanged, &scope, [&values, bar] { values << bar->value(); });
    click(editor->okButton->background);
    const int perZone = editor->request().writeData.size();
    WAIT_COMPARE_WITHIN(bar->value(), 1.0, 30000);
    QCOMPARE(rig->progress.counted(), 14 * 2 * (7 + 15));
    QCOMPARE(editor->percentText->text(), QStringLiteral("100%"));
    // The bar rose through the whole download and reached 1 only at its end.
    QVERIFY(values.size() > 2);
    for (int i = 1; i < values.size(); ++i)
        QVERIFY2(values.at(i) >= values.at(i - 1), qPrintable(QString::number(i)));
    QCOMPARE(values.count(1.0), 1);
    for (int z = 0; z < 16; ++z) {
        if (!sims[z])
            continue;
        QCOMPARE(sims[z]->writeCount() - before[size_t(z)], 2 * (7 + 15));
        QCOMPARE(sims[z]->zoneRegister(7), quint16(150));
    }
    QVERIFY(perZone >= 15);
    // The model stopped the written channels: they hold no product again.
    for (auto& sim : sims) {
        for (int c : {5, 6}) {
            if (sim)
                sim->setStatus(c, 5);
        }
    }
}

void tst_RigRoot::downloadWithAnUnansweredWriteNamesTheZone()
{
    settlesAt([this] { return rig->tableInfo->channel; }, 14 * 16);
    QCOMPARE(rig->tableInfo->channel, 14 * 16);
    XM_RIG_ModelEditDeviceTable* editor = rig->modelEditTable;
    for (int z = 0; z < 16; ++z) {
        for (int c = 1; c <= 16; ++c)
            editor->selection[z][c] = c == 7;
    }
    // The model edited before is saved now: the message of a save due in
    // the middle of this download would stand over its summary.
    O_ODelayedSave::flushAll();
    sims[3]->setWriteSilent(4);  // "4区" leaves one write, and its three resends, unanswered
    // Only that zone waits its write out, four times over: its time-out is
    // shortened; the other zones keep theirs, so that a late answer there
    // is not resent.
    XM_RIG_Device* silentZone = rig->devices.at(3);
    const auto setWriteTimeout = [silentZone](int ms) {
        O_OBlockingCall::run(silentZone, [silentZone, ms] { silentZone->writeTimeout = ms; });
    };
    const int writeTimeout = silentZone->writeTimeout;
    setWriteTimeout(400);
    auto bar = qobject_cast<QQuickProgressBar*>(editor->progressBar);
    const QString named = QStringLiteral("4区参数下发未完成: 1 个写入未成功");
    const QString unreached = QStringLiteral("15区、16区未连接,参数未下发");
    const QString summary = QStringLiteral("参数下发结束: 已写入13个通道; ") + named + QStringLiteral("; ") + unreached;
    click(editor->okButton->background);
    if (!TestSupport::waitFor([&] { return bool(editor->failureText->text() == summary); }, 30000))
        QVERIFY2(editor->failureText->text() == summary,
            qPrintable(QStringLiteral("'%1' %2/%3 log %4")
                           .arg(editor->failureText->text())
                           .arg(rig->progress.answered())
                           .arg(rig->progress.counted())
                           .arg(rig->messageLog.join(QLatin1Char('|')))));
    const int counted = 14 * (7 + 15);
    QCOMPARE(rig->progress.counted(), counted);
    QCOMPARE(rig->progress.answered(), counted - 1);
    QVERIFY2(bar->value() < 1.0, qPrintable(QString::number(bar->value())));
    QVERIFY(rig->messageLine->text().endsWith(QStringLiteral("  ") + summary));
    QVERIFY(std::any_of(rig->messageLog.cbegin(), rig->messageLog.cend(),
                        [&named](const QString& line) { return line.endsWith(QStringLiteral("  ") + named); }));
    QVERIFY(rig->messageLine->isVisible());
    QVERIFY(rig->messageLine->height() > 0);
    setWriteTimeout(writeTimeout);

    // The next download starts with a clean line and, answered, fills the bar.
    click(editor->okButton->background);
    QCOMPARE(editor->failureText->text(), QString());
    WAIT_COMPARE_WITHIN(bar->value(), 1.0, 30000);
    WAIT_COMPARE(editor->failureText->text(), QStringLiteral("参数下发结束: 已写入14个通道; ") + unreached);
    for (auto& sim : sims) {
        if (sim)
            sim->setStatus(7, 5);
    }
}

void tst_RigRoot::damagedModelFileFoundAtStartIsShown()
{
    const QString said = QStringLiteral("editDatas.dat已损坏(型号1),使用默认型号");
    WAIT_VERIFY(std::any_of(rig->messageLog.cbegin(), rig->messageLog.cend(),
        [&said](const QString& line) { return line.endsWith(said); }));
}

void tst_RigRoot::enlargingAndRestoringAChannel()
{
    rig->selectZone(2);
    click(rig->maximiseButtons.at(11)->background);
    QCOMPARE(rig->channelStack->currentIndex, 13);
    QCOMPARE(rig->charts.at(11)->timeTicker->timeFormat(), QStringLiteral("%h:%m:%s.%z"));
    QCOMPARE(rig->sparePages.at(11)->childItems().size(), 1);
    click(rig->rangeButtons.at(0)->background);
    QCOMPARE(rig->channelStack->currentIndex, 0);
    QCOMPARE(rig->charts.at(11)->timeTicker->timeFormat(), QStringLiteral("%h:%m"));
    QVERIFY(rig->sparePages.at(11)->childItems().isEmpty());
    click(rig->rangeButtons.at(1)->background);
    QCOMPARE(rig->channelStack->currentIndex, 1);
}

void tst_RigRoot::normalUserKeepsTheOverviewAndTheRunCommands()
{
    QVERIFY(!rig->userWindow);
    click(rig->toolButtons.at(0)->background);  // "切换用户"
    XM_RIG_UserWindow* users = rig->userWindow;
    QVERIFY(users);
    QVERIFY(users->isVisible());
    rig->selectZone(4);
    users->userBox->setCurrentIndex(1);
    users->confirm();
    QCOMPARE(rig->mainStack->currentIndex, 0);
    QCOMPARE(rig->restrictedItems.size(), 2 + 16);
    for (QQuickItem* item : qAsConst(rig->restrictedItems)) {
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->opacity(), 0.0);
    }
    for (int b : {0, 2, 4, 5, 6})
        QVERIFY(rig->toolButtons.at(b)->isEnabled());
    QVERIFY(rig->zoneButtons.at(0)->isEnabled());
    // A click on a zone box still selects the zone.
    emit rig->zoneBoxes.at(7)->findChild<QQuickAbstractButton*>()->clicked();
    QCOMPARE(rig->currentIndex, 8);
    QCOMPARE(rig->mainStack->currentIndex, 1);
    users->userBox->setCurrentIndex(0);
    users->confirm();
    for (QQuickItem* item : qAsConst(rig->restrictedItems))
        QCOMPARE(item->opacity(), 1.0);
}

void tst_RigRoot::storedPasswordStartsTheNormalUser()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    store->updateText(XM_RIG_UserWindow::passwordKey, QStringLiteral("P"));
    XM_RIG_AgingEquipment::Options saved = XM_RIG_AgingEquipment::options();
    const quint16 nowhere = closedPort();
    XM_RIG_AgingEquipment::options().endpoint = [nowhere](int) { return qMakePair(QStringLiteral("127.0.0.1"), nowhere); };
    QQuickWindow second;
    auto another = new XM_RIG_AgingEquipment(second.contentItem());
    XM_RIG_AgingEquipment::options() = saved;
    store->updateText(XM_RIG_UserWindow::passwordKey, QString());
    QVERIFY(!another->userWindow);
    for (QQuickItem* item : qAsConst(another->restrictedItems))
        QVERIFY(!item->isEnabled());
}

// No one has opened "通知详情" yet: a status change is recorded all the same,
// and the window shows it when it is opened.
void tst_RigRoot::notificationsAreRecordedFromTheStart()
{
    QVERIFY(!rig->notificationWindow);
    const int before = rig->notifications->list.size();
    sims[6]->setStatus(2, 4);  // still a product: the counts stay
    const auto recorded = [this, before] {
        const QList<XM_RIG_Notification>& list = rig->notifications->list;
        for (int i = before; i < list.size(); ++i) {
            if (list.at(i).zone == 6 && list.at(i).channel == 1 && list.at(i).kind == 4)
                return true;
        }
        return false;
    };
    WAIT_VERIFY_WITHIN(recorded(), 40000);
    click(rig->toolButtons.at(2)->background);  // "通知详情"
    QVERIFY(rig->notificationWindow);
    QVERIFY(rig->notificationWindow->isVisible());
    QCOMPARE(rig->notificationWindow->list->listView->property("count").toInt(), rig->notifications->list.size());
}

void tst_RigRoot::zoneGoingOffline()
{
    rig->selectZone(0);
    sims[0].reset();
    WAIT_VERIFY_WITHIN(!rig->zoneBoxes.at(0)->isEnabled(), waitMs);
    for (XM_RIG_CenterTextImage* image : rig->zoneImages.at(0))
        QCOMPARE(image->currentStatus, 5);
    settlesAt([this] { return rig->tableInfo->channel; }, 13 * 16);
    QCOMPARE(rig->tableInfo->channel, 13 * 16);
    settlesAt([this] { return rig->tableInfo->online; }, 13 * 4);
    QCOMPARE(rig->tableInfo->online, 13 * 4);
}

// Days of burn-in say a line now and then: the log keeps the newest lines
// and lets the oldest go, and the strip shows the last.
void tst_RigRoot::messageLogKeepsTheNewestLines()
{
    const int limit = XM_RIG_AgingEquipment::messageLogLimit;
    for (int i = 0; i < limit + 25; ++i)
        rig->showMessage(QStringLiteral("line %1").arg(i));
    QCOMPARE(rig->messageLog.size(), limit);
    QVERIFY(rig->messageLog.first().endsWith(QStringLiteral("  line 25")));
    QVERIFY(rig->messageLog.last().endsWith(QStringLiteral("  line %1").arg(limit + 24)));
    QCOMPARE(rig->messageLine->text(), rig->messageLog.last());
}

// A report's steps come from the history's thread as it writes; each is
// said in the line, a failure in the failure's colour.
void tst_RigRoot::reportStepsAreSaidInTheMessageLine()
{
    const QColor plain(0x40, 0x40, 0x40);
    const QColor failure(0xB0, 0x00, 0x00);
    const QString writing = XM_RIG_History::writingText(QStringLiteral("/reports/day.xlsx"));
    const QList<QPair<QString, QColor>> steps{
        {writing, plain},
        {QStringLiteral("正在导出1区1路"), plain},
        {QStringLiteral("保存失败"), failure},
        {QStringLiteral("数据超过1048576行,无法导出"), failure},
    };
    for (const auto& step : steps) {
        rig->history->postMessage(step.first);
        WAIT_VERIFY2(
            rig->messageLine->text().endsWith(QStringLiteral("  ") + step.first), qPrintable(rig->messageLine->text()));
        QCOMPARE(rig->messageLine->color(), step.second);
    }
}

QTEST_MAIN(tst_RigRoot)
#include "tst_rigroot.moc"
