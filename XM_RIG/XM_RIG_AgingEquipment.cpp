/*
 * Runs the main screen of a rig whose zones each hold a set of channels behind a network link. The
 * devices live in a worker thread; their reports pass through two relays, one to the history and
 * one to this screen, where takeValues copies them into records kept for the GUI thread. A timer
 * draws the overview and the counts from those records, while the selected zone's page is updated
 * as reports arrive. Commands go the other way as queued calls with copied requests, and progress
 * and runCommand gather the zones' answers into one result.
 */
#include "XM_RIG_AgingEquipment.h"

#include "La.h"
#include "O_O.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OButtonTextImage.h"
#include "O_OColor.h"
#include "O_ODeviceCreator.h"
#include "O_ODialogWindow.h"
#include "O_OFrame.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTcpClient.h"
#include "O_OTcpCreator.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "O_OUi.h"
#include "Ui.h"
#include "XM_RIG_CenterTextImage.h"
#include "XM_RIG_CustomPlot.h"
#include "XM_RIG_CustomPlotTop.h"
#include "XM_RIG_History.h"
#include "XM_RIG_ModelEditDeviceTable.h"
#include "XM_RIG_ReportRelay.h"
#include "XM_RIG_Table.h"
#include "XM_RIG_TableInfo.h"
#include "XM_RIG_UserWindow.h"
#include "XM_RIG_NotificationWindow.h"
#include "XM_RIG_HistoryWindow.h"

#include <QDir>
#include <QHostAddress>
#include <QTime>

#include <algorithm>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>
#include <qcustomplot.h>

namespace {

constexpr int cellCount = XM_RIG_Device::channelCount;
// Status value of a channel without product: refreshTick leaves such channels out of its count,
// and a zone that goes offline has its pictures set to it.
constexpr int zoneNoProduct = 5;
constexpr int toolSpacing = 6;
const QString zonePlainImage = QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/18.png");
const QString zoneChosenImage = QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/18blue.png");
// Formats for QCustomPlot's time ticker: hours and minutes in a small cell, down to milliseconds
// in a maximised one.
const QString shortTime = QStringLiteral("%h:%m");
const QString longTime = QStringLiteral("%h:%m:%s.%z");

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QQuickAbstractButton* zoneClickable(QObject* background)
{
    return qobject_cast<QQuickAbstractButton*>(background);
}

void fillBehind(QQuickItem* item, const QColor& colour)
{
    auto rectangle = new QQuickRectangle(item);
    rectangle->setColor(colour);
    rectangle->setZ(-1);
    O_OUi::anchorsFill(rectangle, item);
}

// Hides by opacity, which leaves the item's visible flag and size alone. It has to be disabled as
// well, because an item with opacity 0 still takes clicks.
void setShown(QQuickItem* item, bool shown)
{
    item->setEnabled(shown);
    item->setOpacity(shown ? 1 : 0);
}

// Copies a device's report into the GUI thread's record of the channel.
void copyInto(XM_RIG_Device::AllSender* record, const XM_RIG_Device::ChannelValues& values)
{
    // A list of another length is ignored, so a record keeps the sizes newAllSender gave it and
    // the register positions read elsewhere stay the same.
    if (values.uint32Values.size() == record->uint32Values.size())
        record->uint32Values = values.uint32Values;
    if (values.uint16Values.size() == record->uint16Values.size())
        record->uint16Values = values.uint16Values;
}

} // namespace

// These captions are also the answers: the dialog's clicked signal carries a text that
// askBeforeDownload compares with these constants.
const QString XM_RIG_AgingEquipment::downloadAll = QStringLiteral("全部下发");
const QString XM_RIG_AgingEquipment::downloadKeepRunning = QStringLiteral("保留运行");
const QString XM_RIG_AgingEquipment::downloadCancel = QStringLiteral("取消");

// One set of options for the process, made at first use. The refresh time and the link settings
// are read while the screen is built, so a later change does not reach a screen that already
// exists.
XM_RIG_AgingEquipment::Options& XM_RIG_AgingEquipment::options()
{
    static Options shared;
    return shared;
}

// A function set in the options decides first. Otherwise an IPv4 base is counted up as a 32-bit
// number: zone 0 gets the base itself, zone 3 the address three higher, with a carry into the next
// byte.
QPair<QString, quint16> XM_RIG_AgingEquipment::zoneEndpoint(int zone)
{
    const Options& o = options();
    if (o.endpoint)
        return o.endpoint(zone);
    QHostAddress base(o.zoneBase);
    if (base.protocol() == QAbstractSocket::IPv4Protocol)
        return {QHostAddress(base.toIPv4Address() + quint32(zone)).toString(), zonePort};
    // A base that is not an IPv4 address, such as a host name, cannot be counted up and is the
    // same for each zone.
    return {o.zoneBase, zonePort};
}

// The order matters. History, relays and notification log come first because startZone connects
// each device to them; the devices exist before buildInformationRow connects them to tableInfo;
// and applyUserLevel comes last because it needs the finished list of restricted items and the
// main stack.
XM_RIG_AgingEquipment::XM_RIG_AgingEquipment(QQuickItem* parent)
    : QQuickItem(parent)
{
    initXM_RIGResources();
    qRegisterMetaType<XM_RIG_Device::ChannelValues>();
    history = new XM_RIG_History(nullptr);
    // What the zone devices say (a download left unfinished, a zone without
    // a link) comes through the device creator, in the devices' thread.
    connect(this, &XM_RIG_AgingEquipment::message, this, &XM_RIG_AgingEquipment::showMessage);
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::message, this, &XM_RIG_AgingEquipment::message);
    connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::note, this, &XM_RIG_AgingEquipment::showProgress);
    connect(history, &XM_RIG_History::message, this, &XM_RIG_AgingEquipment::message);
    // A report is written in the history's thread: its steps are said in
    // the message line as they come, its failure as a failure.
    connect(history, &XM_RIG_History::excelMessage, this, [this](const QString& text) {
        if (XM_RIG_History::isReportFailure(text))
            showMessage(text);
        else
            showProgress(text);
    });
    XM_RIG_History* recorder = history;
    historyReports = XM_RIG_ReportRelay::create(
        history, [recorder](int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values) {
            recorder->differentRegion(index, is32, reg, values);
        });
    pageReports = XM_RIG_ReportRelay::create(
        this, [this](int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values) {
            takeValues(index, is32, reg, values);
        });
    notifications = new XM_RIG_NotificationLog(this);
    connect(notifications, &XM_RIG_NotificationLog::message, this, &XM_RIG_AgingEquipment::message);
    if (!notifications->fileProblem.isEmpty()) {
        const QString problem = notifications->fileProblem;
        // Queued, so that it is said after the constructor: by then the message line exists and
        // the screen's creator can have connected to message.
        QMetaObject::invokeMethod(this, [this, problem] { emit message(problem); }, Qt::QueuedConnection);
    }
    for (int z = 0; z < zoneCount; ++z) {
        // The lists grow in step, so one zone number indexes records, online and devices alike.
        QList<XM_RIG_Device::AllSender*> zoneRecords;
        for (int c = 0; c < cellCount; ++c)
            zoneRecords.append(XM_RIG_Device::newAllSender());
        records.append(zoneRecords);
        online.append(false);
        startZone(z);
    }
    createEditTable();

    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->push_back(buildToolBar(), La(La::Fill), La(La::HeightPart, 10));
    column->push_back(buildZoneSelector(), La(La::Fill), La(La::HeightPart, 20));
    column->push_back(buildInformationRow(), La(La::Fill), La(La::HeightPart, 15));
    mainStack = new O_OStackLayoutView(nullptr);
    column->push_back(mainStack, La(La::Fill), La(La::Fill));
    column->push_back(buildMessageRow(), La(La::Fill), La(La::Fixed, messageRowHeight));
    // Page 0 is the overview and page 1 the one zone page that all zones share; selectZone and
    // refreshTick rely on these numbers.
    mainStack->anchorsFill(buildOverview(), true);
    mainStack->anchorsFill(buildZonePage());
    mainStack->setCurrentIndex(0);
    O_OUi::setParentAnchorsFill(column, this);

    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(options().refreshMs);
    connect(refreshTimer, &QTimer::timeout, this, &XM_RIG_AgingEquipment::refreshTick);
    refreshTimer->start();
    connect(this, &XM_RIG_AgingEquipment::currentIndexChanged, this, &XM_RIG_AgingEquipment::zoneSwitch);
    // With a password stored the rig starts as the normal user, whether or
    // not anyone opens the user window.
    if (!XM_RIG_UserWindow::readPassword().isEmpty())
        applyUserLevel(1);
}

// The devices outlive the screen, and the relay connections have the device as their context, so
// they do not end with this object and are cut by hand first. The page relay is detached before
// the records it fills are deleted. The windows go before the history and the notification log
// they were given.
XM_RIG_AgingEquipment::~XM_RIG_AgingEquipment()
{
    // The devices and their links live in worker thread 0 for the life of
    // the process; the records are ours.
    for (const QMetaObject::Connection& relayed : qAsConst(relayConnections))
        disconnect(relayed);
    pageReports->detach();
    for (const QList<XM_RIG_Device::AllSender*>& zone : qAsConst(records))
        qDeleteAll(zone);
    delete downloadQuestion;
    delete modelEditWindow;
    delete userWindow;
    delete notificationWindow;
    delete historyWindow;
    // The reports still waiting reach the history before its last write.
    // A history thread stuck in a job keeps its object: the end has named it.
    const bool stopped = history->stopThread();
    historyReports->detach();
    if (stopped)
        delete history;
}

// Creates the device on the GUI thread, moves it to the worker and connects it before its link is
// requested, so no report is missed. Handlers with this as context run on the GUI thread and hold
// the zone by value.
void XM_RIG_AgingEquipment::startZone(int zone)
{
    auto device = new XM_RIG_Device(nullptr);
    device->area = zone;
    // A write refused for want of a link says which zone refused it.
    device->note = QStringLiteral("%1区").arg(zone + 1);
    device->moveToThread(O_OSerialPortCreator::i()->thread());
    // In the device's thread: the relays hand the reports over.
    const std::shared_ptr<XM_RIG_ReportRelay> toHistory = historyReports;
    const std::shared_ptr<XM_RIG_ReportRelay> toPage = pageReports;
    // The device is the context and the connection direct, so put runs in the thread that emits.
    // The lambda holds the relays by shared pointer: they stay alive while a device can still call
    // it, even after the screen has let go of them.
    relayConnections.append(connect(device, &XM_RIG_Device::receive, device,
                                    [toHistory, toPage](int index, bool is32, int reg,
                                                        const XM_RIG_Device::ChannelValues& values) {
                                        toHistory->put(index, is32, reg, values);
                                        toPage->put(index, is32, reg, values);
                                    }, Qt::DirectConnection));
    connect(device, &XM_RIG_Device::addNotification, notifications, &XM_RIG_NotificationLog::addNotification);
    connect(device, &O_ODevice::connected, this, [this, zone](bool isOnline) { setOnline(zone, isOnline); });
    connect(device, &XM_RIG_Device::receiveOldVoltage, this, [this, zone](int v) {
        // A report of the zone shown before the last switch is dropped.
        if (currentIndex == zone + 1)
            receiveOldVoltage(v);
    });
    connect(device, &XM_RIG_Device::runCommandAnswered, this, [this, zone](bool taken) {
        if (runCommand.answer(zone, taken))
            endRunCommandIfOver();
    });
    connect(device, &XM_RIG_Device::countChanged, this, [this, zone](double ratio) {
        progress.report(zone, ratio);
        if (modelEditTable && modelEditTable->progressBar)
            modelEditTable->progressBar->setProperty("value", progress.ratio());
    });
    // Writes the zone gave up on are named in the editor, beside the bar
    // they keep short.
    connect(device, &XM_RIG_Device::countFinished, this, [this, zone](int failed) {
        progress.finish(zone, failed);
        if (modelEditTable)
            modelEditTable->showFailures(progress.failures());
        // Before the counts are in, a finish cannot conclude the download: it may belong to an
        // earlier one, and the number of writes to wait for is not known.
        if (downloadCounted && progress.over())
            showDownloadResult();
    });
    // The position in this list is the zone number, which differentRegionDevice gets back with
    // indexOf.
    devices.append(device);
    const QPair<QString, quint16> endpoint = zoneEndpoint(zone);
    const int delay = options().linkDelayMs;
    const int reconnect = options().reconnectMs;
    QMetaObject::invokeMethod(O_OThread::thread(0), [device, endpoint, delay, reconnect] {
        // The TCP client is made inside the worker because a socket belongs to the thread that
        // creates it. With the device as the timer's context, the start is dropped if the device
        // is gone. The device is added to the client before connecting, so that it is on the list
        // when the link comes up.
        QTimer::singleShot(delay, Qt::CoarseTimer, device, [device, endpoint, reconnect] {
            auto client = qobject_cast<O_OTcpClient*>(O_OTcpCreator::instance()->createTcpClient());
            if (!client)
                return;
            client->reconnectTimer->setInterval(reconnect);
            client->addDevice(device);
            client->connectToHost(endpoint.first, endpoint.second);
        });
    }, Qt::QueuedConnection);
}

// Makes the editor once. The table is owned by the window's content item, so deleting
// modelEditWindow in the destructor deletes the table with it.
void XM_RIG_AgingEquipment::createEditTable()
{
    if (modelEditTable)
        return;
    modelEditTable = new XM_RIG_ModelEditDeviceTable(nullptr);
    modelEditWindow = new QQuickWindow;
    modelEditWindow->resize(850, 850);
    modelEditWindow->setTitle(QStringLiteral("模式编辑"));
    modelEditTable->setParent(modelEditWindow->contentItem());
    O_OUi::setParentAnchorsFill(modelEditTable, modelEditWindow->contentItem());
    connect(modelEditTable, &XM_RIG_ModelEditDeviceTable::closing, modelEditWindow, &QWindow::close);
    connect(modelEditTable, &XM_RIG_ModelEditDeviceTable::message, this, &XM_RIG_AgingEquipment::message);
    // The handlers act in the devices' thread on a copy of the editor's
    // state taken here, never on the editor's members.
    connect(modelEditTable, &XM_RIG_ModelEditDeviceTable::sendStart, this, [this] {
        const XM_RIG_ZoneCommands::Request request = modelEditTable->request();
        const QList<XM_RIG_Device*> zones = devices;
        QPointer<XM_RIG_AgingEquipment> self(this);
        QMetaObject::invokeMethod(O_OThread::thread(0), [zones, request, self] {
            const QList<int> unreached = XM_RIG_ZoneCommands::sendStart(zones, request);
            // Posted before any answer to the writes can be handled here.
            QMetaObject::invokeMethod(self.data(), [self, request, unreached] {
                if (self)
                    self->startRunCommand(request, unreached);
            }, Qt::QueuedConnection);
        }, Qt::QueuedConnection);
    });
    connect(modelEditTable, &XM_RIG_ModelEditDeviceTable::sendParams, this, &XM_RIG_AgingEquipment::sendParams);
}

// Whether channels are running is judged from the GUI thread's own records and online list, so the
// check needs no trip to the devices.
void XM_RIG_AgingEquipment::sendParams()
{
    const XM_RIG_ZoneCommands::Request request = modelEditTable->request();
    const XM_RIG_ZoneCommands::RunningChannels running =
        XM_RIG_ZoneCommands::runningChannels(request, online, records);
    if (running.count == 0)
        startDownload(request);
    else
        askBeforeDownload(request, running);
}

// A download writes the table's status and work mode too: to a channel in
// a burn-in that stops or changes the run, which nobody does by changing
// an alarm value.
void XM_RIG_AgingEquipment::askBeforeDownload(const XM_RIG_ZoneCommands::Request& request,
                                              const XM_RIG_ZoneCommands::RunningChannels& running)
{
    // The request is kept as it was when the download was pressed. The window is shown without
    // blocking, and its handler, connected once, reads these members for whichever question is
    // current.
    pendingRequest = request;
    pendingRunning = running;
    if (!downloadQuestion) {
        downloadQuestion = new O_ODialogWindow(modelEditWindow);
        downloadQuestion->resize(560, 240);
        downloadQuestion->setTitle(QStringLiteral("参数下发"));
        // The question in a frame of its own, its text clear of the frame and
        // the frame clear of the window's edges.
        auto* area = new QQuickItem;
        auto* frame = new QQuickRectangle;
        frame->setColor(QColorConstants::Svg::white);
        frame->border()->setColor(QColor(0xA0, 0xA0, 0xA0));
        frame->border()->setWidth(1);
        O_OUi::setParentAnchorsMargins(frame, area, questionMargin);
        downloadQuestionText = new O_OTextCenterAuto(nullptr);
        downloadQuestionText->setWrapMode(QQuickText::WrapAnywhere);
        O_OUi::setParentAnchorsMargins(downloadQuestionText, frame, questionMargin);
        downloadQuestion->setCenterItem(area);
        downloadQuestion->setButton({downloadCancel, downloadKeepRunning, downloadAll});
        connect(downloadQuestion, &O_ODialogWindow::clicked, this, [this](const QString& answer) {
            XM_RIG_ZoneCommands::Request chosen = pendingRequest;
            // Only the channels found running when the question was asked are listed.
            // startDownload gets a changed copy, and the pending request is left as it was.
            if (answer == downloadKeepRunning)
                chosen.keepRunning = pendingRunning.channels;
            if (answer == downloadAll || answer == downloadKeepRunning) {
                startDownload(chosen);
                return;
            }
            const QString text = QStringLiteral("参数下发已取消,未写入任何通道");
            modelEditTable->showFailures({text});
            emit message(text);
        });
    }
    downloadQuestionText->setText(
        QStringLiteral("%1个正在老化的通道(%2)的当前状态或工作模式将被改写,老化会停止或改变。\n"
                       "保留运行: 写入其余参数,不改它们的状态和工作模式。")
            .arg(running.count)
            .arg(running.zoneNames()));
    downloadQuestion->show();
}

// Works in two stages. The GUI side clears the progress, notes the channels chosen and resets the
// bar; the worker then issues the writes and returns the counts, with which progress starts again.
// Until that second start downloadCounted is false and no result is shown.
void XM_RIG_AgingEquipment::startDownload(const XM_RIG_ZoneCommands::Request& request)
{
    const QList<XM_RIG_Device*> zones = devices;
    QPointer<XM_RIG_AgingEquipment> self(this);
    progress.start({});
    progress.plan(XM_RIG_ZoneCommands::selectedChannels(request));
    downloadCounted = false;
    modelEditTable->showFailures({});
    if (modelEditTable->progressBar)
        modelEditTable->progressBar->setProperty("value", 0.0);
    QMetaObject::invokeMethod(O_OThread::thread(0), [zones, request, self] {
        const QMap<int, int> counted = XM_RIG_ZoneCommands::sendParams(zones, request);
        // Posted before any acknowledgement can be handled here, so the
        // counts reach the GUI thread before the first progress report.
        QMetaObject::invokeMethod(self.data(), [self, counted] {
            if (!self)
                return;
            self->progress.start(counted);
            self->downloadCounted = true;
            // With no write left to wait for, no zone would report a finish, so the result is
            // shown from here.
            if (self->progress.over())
                self->showDownloadResult();
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

// Clearing the flag first means one result per download, even if another finish arrives later.
void XM_RIG_AgingEquipment::showDownloadResult()
{
    downloadCounted = false;
    const QString text = progress.summary();
    modelEditTable->showFailures({text});
    // A download that wrote every channel is a success, not a failure.
    if (progress.complete())
        showProgress(text);
    else
        emit message(text);
}

// Splits the enabled zones into those the command went to and those it did not: with zones 0, 2
// and 5 enabled and 2 unreached, answers are awaited from 0 and 5. If none was reached no answer
// will come, so the end is tested at once.
void XM_RIG_AgingEquipment::startRunCommand(const XM_RIG_ZoneCommands::Request& request,
                                            const QList<int>& unreached)
{
    QList<int> reached;
    for (int zone : XM_RIG_ZoneCommands::enabledZones(request)) {
        if (!unreached.contains(zone))
            reached << zone;
    }
    runCommand.start(XM_RIG_ZoneCommands::commandName(request.running), reached, unreached);
    endRunCommandIfOver();
}

// Called after the start and after each answer that counts; the summary is shown as progress when
// the command was complete and as a failure otherwise.
void XM_RIG_AgingEquipment::endRunCommandIfOver()
{
    if (!runCommand.over())
        return;
    runCommand.end();
    if (runCommand.complete())
        showProgress(runCommand.summary());
    else
        showMessage(runCommand.summary());
}

// The toolbar passes 0 for stop, 1 for start and 2 for pause. The value is stored in the editor
// first, because the sendStart handler takes its request from there; emitting the editor's own
// signal sends the toolbar's command down the same path as the editor's.
void XM_RIG_AgingEquipment::sendRunning(int running)
{
    modelEditTable->running = running;
    // The zones answer one by one: until the last has, the line says what
    // the press does; then what came of it.
    const XM_RIG_ZoneCommands::Request request = modelEditTable->request();
    const int zones = XM_RIG_ZoneCommands::enabledZones(request).size();
    showProgress(QStringLiteral("%1: 正在发往%2个区…").arg(XM_RIG_ZoneCommands::commandName(running)).arg(zones));
    emit modelEditTable->sendStart();
}

// ------------------------------------------------------------- screen tree

QQuickItem* XM_RIG_AgingEquipment::buildToolBar()
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = toolSpacing;
    fillBehind(row, QColor(0x52, 0xE9, 0x5E));
    const QString numbered = QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/%1.png");
    struct Tool {
        QString label;
        QString image;
        bool restricted;
        std::function<void()> action;
    };
    // Each entry becomes a button, except that an empty label makes a stretching gap, which pushes
    // the three run buttons to the right. Restricted ones are also listed in restrictedItems,
    // which applyUserLevel hides.
    const QList<Tool> tools{
        {QStringLiteral("切换用户"), numbered.arg(1), false, [this] { showUserWindow(); }},
        {QStringLiteral("模式编辑"), numbered.arg(3), true,
         [this] {
             // Showing a window that is already open does not bring it forward; hiding it first
             // makes it appear anew.
             modelEditWindow->hide();
             modelEditWindow->showMaximized();
         }},
        {QStringLiteral("通知详情"), QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/LingDang.png"), false,
         [this] { showNotificationWindow(); }},
        {QStringLiteral("数据保存"), numbered.arg(7), true, [this] { showHistoryWindow(); }},
        {QString(), QString(), false, {}},
        {QStringLiteral("全部停止"), QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/ButtonRed.png"), false,
         [this] { sendRunning(0); }},
        {QStringLiteral("全部启动"), QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/ButtonGreen.png"), false,
         [this] { sendRunning(1); }},
        {QStringLiteral("全部暂停"), QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/ButtonGray.png"), false,
         [this] { sendRunning(2); }},
    };
    for (const Tool& tool : tools) {
        if (tool.label.isEmpty()) {
            row->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));
            continue;
        }
        auto button = new O_OButtonTextImage(5, nullptr);
        button->text->setText(tool.label);
        button->image->setSource(QUrl(tool.image));
        row->push_back(button, La(La::WidthPart, 15), La(La::Fill));
        toolButtons.append(button);
        if (tool.restricted)
            restrictedItems.append(button);
        if (tool.action) {
            if (QQuickAbstractButton* b = zoneClickable(button->background))
                connect(b, &QQuickAbstractButton::clicked, this, tool.action);
        }
    }
    return row;
}

// Button 0 stands for the overview and button k for zone k - 1, so zoneButtons has one entry more
// than devices. Button 0 is not restricted, which leaves a normal user the way back to the
// overview.
QQuickItem* XM_RIG_AgingEquipment::buildZoneSelector()
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = toolSpacing;
    fillBehind(row, QColor(0xAE, 0xF6, 0xB4));
    for (int k = 0; k <= zoneCount; ++k) {
        auto button = new O_OButtonCenterTextImage(nullptr);
        button->text->setText(k == 0 ? QStringLiteral("全部") : QString::number(k) + QStringLiteral("区"));
        button->image->setFillMode(QQuickImage::PreserveAspectCrop);
        button->image->setSource(QUrl(k == 0 ? zoneChosenImage : zonePlainImage));
        row->push_back(button, La(La::Fill), La(La::Fill));
        zoneButtons.append(button);
        if (k > 0)
            restrictedItems.append(button);
        if (QQuickAbstractButton* b = zoneClickable(button->background)) {
            connect(b, &QQuickAbstractButton::clicked, this, [this, row, button, k] {
                button->image->setSource(QUrl(zoneChosenImage));
                emit row->exclusive(button, -1);
                selectZone(k);
            });
        }
    }
    connect(row, &O_OLayout::exclusive, this, [this](QObject* chosen, int) {
        for (O_OButtonCenterTextImage* button : qAsConst(zoneButtons)) {
            if (button != chosen && button->image->source() != QUrl(zonePlainImage))
                button->image->setSource(QUrl(zonePlainImage));
        }
    });
    return row;
}

// Needs the devices, which are connected to tableInfo at the end. The voltage, view switch and
// channel range belong to the zone page, so they start hidden and selectZone shows them.
QQuickItem* XM_RIG_AgingEquipment::buildInformationRow()
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = toolSpacing;
    auto legend = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    legend->spacing = toolSpacing;
    for (int s : XM_RIG_CenterTextImage::status) {
        auto item = new O_OButtonTextImage(4, nullptr);
        item->image->setSource(XM_RIG_CenterTextImage::imageUrl(s));
        item->text->setText(XM_RIG_CenterTextImage::getString(s));
        item->setEnabled(false);
        legend->push_back(item, La(La::Fill), La(La::Fill));
    }
    row->push_back(legend, La(La::WidthPart, 3), La(La::Fill));
    voltageLabel = new O_OTextCenterAuto(nullptr);
    voltageLabel->setText(QStringLiteral("电压:"));
    row->push_back(voltageLabel, La(La::WidthPart, 8), La(La::Fill));
    row->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));

    switchViewButton = new O_OItemDelegateTextFrame(nullptr);
    switchViewButton->text->setText(QString());
    auto words = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    for (const QString& word : {QStringLiteral("切换"), QStringLiteral("视图")}) {
        auto text = new O_OTextCenterAuto(nullptr);
        text->setText(word);
        words->push_back(text, La(La::Fill), La(La::Fill));
    }
    O_OUi::setParentAnchorsFill(words, switchViewButton);
    row->push_back(switchViewButton, La(La::ItemHeightPart, 1, row), La(La::Fill));
    if (QQuickAbstractButton* b = zoneClickable(switchViewButton->background))
        connect(b, &QQuickAbstractButton::clicked, this, &XM_RIG_AgingEquipment::switchView);

    channelRangeRow = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    channelRangeRow->spacing = 3;
    for (int page = 0; page < 2; ++page) {
        auto range = new O_OItemDelegateTextFrame(nullptr);
        range->text->setText(page == 0 ? QStringLiteral("01~08路") : QStringLiteral("09~16路"));
        range->frame->setColor(page == 0 ? QColor(0xAD, 0xD8, 0xE6) : QColor(Qt::transparent));
        channelRangeRow->push_back(range, La(La::Fill), La(La::Fill));
        rangeButtons.append(range);
        if (QQuickAbstractButton* b = zoneClickable(range->background))
            connect(b, &QQuickAbstractButton::clicked, this, [this, page] { showRange(page); });
    }
    row->push_back(channelRangeRow, La(La::WidthPart, 7), La(La::Fill));
    for (QQuickItem* item : {static_cast<QQuickItem*>(voltageLabel), static_cast<QQuickItem*>(switchViewButton),
                             static_cast<QQuickItem*>(channelRangeRow)})
        setShown(item, false);

    tableInfo = new XM_RIG_TableInfo(nullptr);
    row->push_back(tableInfo, La(La::WidthPart, 5), La(La::Fill));
    for (XM_RIG_Device* device : qAsConst(devices))
        connect(device, &XM_RIG_Device::deviceStatusChanged, tableInfo, &XM_RIG_TableInfo::someoneChanged);
    return row;
}

QQuickItem* XM_RIG_AgingEquipment::buildMessageRow()
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    fillBehind(row, QColor(0xF4, 0xF4, 0xF4));
    messageLine = new O_OTextLeftAuto(nullptr);
    // The rig's files have relative names: a start from another folder
    // finds other models, notifications and history. The strip says which
    // folder this start uses until the first failure takes its place.
    const QString folder = dataFolderText();
    messageLog.append(folder);
    messageLine->setColor(QColor(0x40, 0x40, 0x40));
    messageLine->setText(folder);
    row->push_back(messageLine, La(La::Fill), La(La::Fill));
    return row;
}

QString XM_RIG_AgingEquipment::dataFolderText()
{
    return QStringLiteral("数据文件夹: %1").arg(QDir::currentPath());
}

void XM_RIG_AgingEquipment::showMessage(const QString& text)
{
    showLine(text, QColor(0xB0, 0x00, 0x00));
}

void XM_RIG_AgingEquipment::showProgress(const QString& text)
{
    showLine(text, QColor(0x40, 0x40, 0x40));
}

// Text goes into the log even while messageLine does not exist yet. The log is cut from the front:
// one line above messageLogLimit removes the single oldest line.
void XM_RIG_AgingEquipment::showLine(const QString& text, const QColor& colour)
{
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + text;
    messageLog.append(line);
    if (messageLog.size() > messageLogLimit)
        messageLog.erase(messageLog.begin(), messageLog.end() - messageLogLimit);
    if (messageLine) {
        messageLine->setColor(colour);
        messageLine->setText(line);
    }
}

// Places two zones in a row: r = 1 gives zones 2 and 3, titled 3 and 4. The halving drops a
// remainder, so zoneCount has to be even for each zone to get a box.
QQuickItem* XM_RIG_AgingEquipment::buildOverview()
{
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    for (int r = 0; r < zoneCount / 2; ++r) {
        auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = toolSpacing;
        row->push_back(buildZoneBox(2 * r), La(La::Fill), La(La::Fill));
        row->push_back(buildZoneBox(2 * r + 1), La(La::Fill), La(La::Fill));
        column->push_back(row, La(La::Fill), La(La::Fill));
    }
    return column;
}

// Must be called in rising zone order, because zoneImages and zoneBoxes are filled by appending
// and read by zone number.
QQuickItem* XM_RIG_AgingEquipment::buildZoneBox(int zone)
{
    auto box = new O_OGroupBox(O_O::randomColor(), 2, La(La::Fill));
    box->title->setText(QString::number(zone + 1) + QStringLiteral("区"));
    auto background = new QQuickRectangle(box);
    background->setZ(-1);
    background->setObjectName(QStringLiteral("zoneBackground"));
    O_OUi::anchorsFill(background, box);
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = toolSpacing;
    O_OUi::setParentAnchorsFill(row, box->content);
    QList<XM_RIG_CenterTextImage*> images;
    for (int c = 0; c < cellCount; ++c) {
        auto image = new XM_RIG_CenterTextImage(nullptr);
        image->text->setText(twoDigits(c + 1));
        row->push_back(image, La(La::Fill), La(La::Fill));
        images.append(image);
    }
    zoneImages.append(images);
    zoneBoxes.append(box);
    // An item laid over the whole box catches the click. While the zone is offline the box is
    // disabled, and its child with it, so a click does nothing.
    if (auto cover = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::ItemDelegate))) {
        cover->setParent(box);
        O_OUi::setParentAnchorsFill(cover, box);
        if (QQuickAbstractButton* b = zoneClickable(cover)) {
            // A click on the box selects the zone as its button would, for
            // the normal user too.
            connect(b, &QQuickAbstractButton::clicked, this, [this, zone] {
                // The signal is emitted directly, which works even on a button that is disabled or
                // hidden; it runs the selector button's handler, with its highlighting.
                if (QQuickAbstractButton* button = zoneClickable(zoneButtons.at(zone + 1)->background))
                    emit button->clicked();
            });
        }
    }
    // This has to follow the append, as setOnline looks the box up in zoneBoxes. A zone starts
    // grey until its device reports a link.
    setOnline(zone, false);
    return box;
}

// Two pages of eight channels come first in channelStack, then one empty page per channel. Channel
// n therefore has its own page at index n + 1: channel 3 at 4, after the two range pages and the
// spares of 1 and 2.
QQuickItem* XM_RIG_AgingEquipment::buildZonePage()
{
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    plotTop = new XM_RIG_CustomPlotTop(nullptr);
    plotTop->setVisible(false);
    column->push_back(plotTop, La(La::Fill), La(La::HeightPart, 15));
    channelStack = new O_OStackLayoutView(nullptr);
    column->push_back(channelStack, La(La::Fill), La(La::Fill));
    // The per-channel lists get their full length first, because buildChannelCell assigns by
    // position and does not append.
    for (int n = 1; n <= cellCount; ++n) {
        cellHolders.append(nullptr);
        cellBoxes.append(nullptr);
        cellStacks.append(nullptr);
        maximised.append(false);
        tables.append(nullptr);
        charts.append(nullptr);
        maximiseButtons.append(nullptr);
    }
    for (int p = 0; p < 2; ++p) {
        auto page = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        for (int r = 0; r < 2; ++r) {
            auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
            row->spacing = toolSpacing;
            // c + 4 * r + 8 * p numbers the cells from 1 to 16: c = 2 in row 1 of page 1 is 2 + 4
            // + 8 = 14. The lists filled above must therefore hold at least 16 channels.
            for (int c = 1; c <= 4; ++c)
                row->push_back(buildChannelCell(c + 4 * r + 8 * p), La(La::Fill), La(La::Fill));
            page->push_back(row, La(La::Fill), La(La::Fill));
        }
        channelStack->anchorsFill(page, p == 0);
    }
    for (int n = 1; n <= cellCount; ++n) {
        auto spare = new QQuickItem(nullptr);
        channelStack->anchorsFill(spare);
        sparePages.append(spare);
    }
    channelStack->setCurrentIndex(0);
    // Coming back to a range page puts maximised boxes back into their cells. Only pages 0 and 1
    // hold cells, so a move to a spare page is passed over.
    connect(channelStack, &O_OStackLayoutView::currentIndexChanged, this, [this] {
        if (channelStack->currentIndex > 1)
            return;
        for (int n = 1; n <= cellCount; ++n)
            restore(n);
    });
    return column;
}

// Page 0 of the inner stack is the table and page 1 the chart; switchView depends on there being
// just these two. The channel number n counts from 1, the lists from 0.
QQuickItem* XM_RIG_AgingEquipment::buildChannelCell(int n)
{
    auto holder = new QQuickItem(nullptr);
    auto box = new O_OGroupBox(O_OColor::randomColor(), 1, La(La::Fill));
    box->title->setText(twoDigits(n) + QStringLiteral("路"));
    O_OUi::setParentAnchorsFill(box, holder);
    box->setParent(holder);
    auto stack = new O_OStackLayoutView(nullptr);
    O_OUi::setParentAnchorsMargins(stack, box->content, 3);
    auto table = new XM_RIG_Table(0, nullptr);
    auto chart = new XM_RIG_CustomPlot(nullptr);
    stack->anchorsFill(table, true);
    stack->anchorsFill(chart);
    stack->setCurrentIndex(0);
    auto button = new O_OButtonCenterTextImage(chart);
    button->image->setSource(QUrl(QStringLiteral("qrc:/imagesDesigner/mac/adjustsize.png")));
    button->setSize(QSizeF(40, 40));
    // Keeps the 40-pixel button in the chart's top right corner: at a width of 300 its x is 260. A
    // chart not laid out yet has width 0 and is left alone.
    auto place = [chart, button] {
        if (chart->width() > 0)
            button->setPosition(QPointF(chart->width() - 40, 0));
    };
    connect(chart, &QQuickItem::widthChanged, button, place);
    connect(chart, &QQuickItem::heightChanged, button, place);
    connect(table, &XM_RIG_Table::textEdit, this,
            [this, n](int tableIndex, int data) { editChannel(n, tableIndex, data); });
    if (QQuickAbstractButton* b = zoneClickable(button->background))
        connect(b, &QQuickAbstractButton::clicked, this, [this, n] { maximise(n); });
    cellHolders[n - 1] = holder;
    cellBoxes[n - 1] = box;
    cellStacks[n - 1] = stack;
    tables[n - 1] = table;
    charts[n - 1] = chart;
    maximiseButtons[n - 1] = button;
    return holder;
}

// ----------------------------------------------------------------- handlers

void XM_RIG_AgingEquipment::selectZone(int k)
{
    mainStack->setCurrentIndex(k == 0 ? 0 : 1);
    for (QQuickItem* item : {static_cast<QQuickItem*>(voltageLabel), static_cast<QQuickItem*>(switchViewButton),
                             static_cast<QQuickItem*>(channelRangeRow)})
        setShown(item, k != 0);
    // Pressing the current zone again shows its page but emits nothing, so the tables are not
    // refilled.
    if (k != currentIndex) {
        currentIndex = k;
        emit currentIndexChanged();
    }
}

void XM_RIG_AgingEquipment::showUserWindow()
{
    if (!userWindow) {
        userWindow = new XM_RIG_UserWindow(nullptr);
        connect(userWindow, &XM_RIG_UserWindow::currentUserChanged, this,
                [this] { applyUserLevel(userWindow->currentUser); });
    }
    userWindow->hide();
    userWindow->show();
}

void XM_RIG_AgingEquipment::showNotificationWindow()
{
    if (!notificationWindow)
        notificationWindow = new XM_RIG_NotificationWindow(notifications, nullptr);
    notificationWindow->hide();
    notificationWindow->show();
}

void XM_RIG_AgingEquipment::showHistoryWindow()
{
    if (!historyWindow)
        historyWindow = new XM_RIG_HistoryWindow(history, nullptr);
    historyWindow->hide();
    historyWindow->showMaximized();
}

// User 0 sees everything; other values hide and disable the restricted items and go back to the
// overview, because the zone page may be open at that moment.
void XM_RIG_AgingEquipment::applyUserLevel(int user)
{
    for (QQuickItem* item : qAsConst(restrictedItems))
        setShown(item, user == 0);
    if (user != 0)
        mainStack->setCurrentIndex(0);
}

// The tables and charts are shared by all zones, so a switch to an online zone refills them from
// its records. The voltage is blanked until that zone reports one.
void XM_RIG_AgingEquipment::zoneSwitch()
{
    if (currentIndex == 0)
        return;
    const int zone = currentIndex - 1;
    voltageLabel->setText(QStringLiteral("电压:"));
    if (online.at(zone)) {
        for (int j = 0; j < cellCount; ++j) {
            // Both register widths are passed for each channel, with -1 in place of one register's
            // number.
            differentRegionDevice(devices.at(zone), j, true, -1);
            differentRegionDevice(devices.at(zone), j, false, -1);
        }
    } else {
        for (XM_RIG_Table* table : qAsConst(tables))
            table->setDefault();
    }
}

// Every report is kept; only the current zone's reach the zone page. A
// report queued before a zone switch names its zone and is not shown in
// the new zone's page.
void XM_RIG_AgingEquipment::takeValues(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values)
{
    if (values.area < 0 || values.area >= zoneCount || index < 0 || index >= cellCount)
        return;
    // The copy comes first because the display reads the record and not values.
    copyInto(records[values.area][index], values);
    if (currentIndex == values.area + 1)
        differentRegion(index, is32, reg);
}

void XM_RIG_AgingEquipment::differentRegion(int index, bool is32, int reg)
{
    if (currentIndex == 0)
        return;
    differentRegionDevice(devices.at(currentIndex - 1), index, is32, reg);
}

void XM_RIG_AgingEquipment::differentRegionDevice(XM_RIG_Device* device, int index, bool is32, int reg)
{
    if (currentIndex == 0 || index < 0 || index >= cellCount)
        return;
    const int zone = devices.indexOf(device);
    if (zone < 0)
        return;
    XM_RIG_Device::AllSender* record = records.at(zone).at(index);
    tables.at(index)->setData(record, is32, reg);
    XM_RIG_CustomPlot* chart = charts.at(index);
    // Values of the 32-bit kind go only to a chart whose opacity is above 0; the 16-bit kind is
    // passed on whether the chart shows or not.
    if (chart->opacity() > 0 || !is32)
        chart->setData(record, is32, reg);
}

// v is in hundredths of a volt: 2213 is shown as 22.1V.
void XM_RIG_AgingEquipment::receiveOldVoltage(int v)
{
    voltageLabel->setText(QStringLiteral("电压:%1V").arg(v / 100.0, 0, 'f', 1));
}

void XM_RIG_AgingEquipment::setOnline(int zone, bool isOnline)
{
    online[zone] = isOnline;
    // value() gives null for a zone whose box is not built, and then only the flag is set.
    O_OGroupBox* box = zoneBoxes.value(zone);
    if (!box)
        return;
    box->setEnabled(isOnline);
    if (auto background = box->findChild<QQuickRectangle*>(QStringLiteral("zoneBackground")))
        background->setColor(isOnline ? QColor(Qt::transparent) : QColor(Qt::darkGray));
    if (!isOnline) {
        // refreshTick skips offline zones, so without this their pictures would keep the last
        // status.
        for (XM_RIG_CenterTextImage* image : zoneImages.value(zone))
            image->setStatus(zoneNoProduct);
    }
}

// The pictures are drawn only while the overview is on show, but the counts are taken at each
// tick, as tableInfo sits outside the main stack and is seen with both pages. The signals go out
// only on a change.
void XM_RIG_AgingEquipment::refreshTick()
{
    if (mainStack->currentIndex == 0) {
        for (int z = 0; z < zoneCount; ++z) {
            if (!online.at(z))
                continue;
            for (int c = 0; c < cellCount; ++c)
                zoneImages.at(z).at(c)->setData(records.at(z).at(c));
        }
    }
    int channels = 0;
    int withProduct = 0;
    for (int z = 0; z < zoneCount; ++z) {
        if (!online.at(z))
            continue;
        channels += cellCount;
        for (const XM_RIG_Device::AllSender* record : records.at(z)) {
            // value(1) gives 0 when the list is too short, and such a channel counts as one with
            // product.
            if (record->uint16Values.value(1) != zoneNoProduct)
                ++withProduct;
        }
    }
    if (channels != tableInfo->channel) {
        tableInfo->channel = channels;
        emit tableInfo->channelChanged();
    }
    if (withProduct != tableInfo->online) {
        tableInfo->online = withProduct;
        emit tableInfo->onlineChanged();
    }
}

void XM_RIG_AgingEquipment::editChannel(int n, int tableIndex, int data)
{
    if (currentIndex == 0)
        return;
    XM_RIG_Device* device = devices.at(currentIndex - 1);
    // A negative tableIndex calls getAllData and ignores data; otherwise it is a write. getAllData
    // takes the channel from 0 and writeIndex from 1, so n = 3 goes out as 2 in the one and 3 in
    // the other.
    QMetaObject::invokeMethod(device, [device, n, tableIndex, data] {
        if (tableIndex < 0)
            device->getAllData(n - 1);
        else
            device->writeIndex(tableIndex, n, data);
    }, Qt::QueuedConnection);
}

// The box itself moves, with its table and chart, to the channel's spare page, so there is no
// second set to keep up to date. The same button undoes it.
void XM_RIG_AgingEquipment::maximise(int n)
{
    const int i = n - 1;
    if (!maximised.at(i)) {
        maximised[i] = true;
        channelStack->setCurrentIndex(n + 1);
        cellBoxes.at(i)->setParent(sparePages.at(i));
        O_OUi::setParentAnchorsFill(cellBoxes.at(i), sparePages.at(i));
        charts.at(i)->timeTicker->setTimeFormat(longTime);
    } else {
        channelStack->pop();
        restore(n);
    }
}

// A box already in its cell is left alone, which lets the page handler call this for each channel
// and maximise call it again after pop.
void XM_RIG_AgingEquipment::restore(int n)
{
    const int i = n - 1;
    if (cellBoxes.at(i)->parentItem() == cellHolders.at(i))
        return;
    maximised[i] = false;
    cellBoxes.at(i)->setParent(cellHolders.at(i));
    O_OUi::setParentAnchorsFill(cellBoxes.at(i), cellHolders.at(i));
    charts.at(i)->timeTicker->setTimeFormat(shortTime);
}

// Changing the page also returns maximised boxes, through the handler in buildZonePage. With two
// pages, 1 - page is the other button.
void XM_RIG_AgingEquipment::showRange(int page)
{
    channelStack->setCurrentIndex(page);
    rangeButtons.at(page)->frame->setColor(QColor(0xAD, 0xD8, 0xE6));
    rangeButtons.at(1 - page)->frame->setColor(Qt::transparent);
}

// plotTop starts hidden and each stack on its table, and a press flips them together, so plotTop
// is visible while the charts are. 1 - currentIndex turns 0 into 1 and back.
void XM_RIG_AgingEquipment::switchView()
{
    plotTop->setVisible(!plotTop->isVisible());
    for (O_OStackLayoutView* stack : qAsConst(cellStacks))
        stack->setCurrentIndex(1 - stack->currentIndex);
}
