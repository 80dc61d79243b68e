#pragma once
// The burn-in rig's root item: it creates the history recorder, the 16 zone
// devices with their links, the model editor window, and the rig's screen:
// tool bar, zone selector, information row, the overview of all zones and
// the zone page of 16 channel cells; and it wires the devices to them.
//
// The devices live in worker thread 0. What they report reaches this item
// as copies (XM_RIG_Device::ChannelValues), kept per zone and channel in
// records of the GUI thread, which the tables, images and charts read.

#include "XM_RIG_Device.h"
#include "XM_RIG_ZoneCommands.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QQuickItem>

#include <functional>
#include <memory>

class O_ODialogWindow;
class O_OButtonCenterTextImage;
class O_OButtonTextImage;
class O_OGroupBox;
class O_OItemDelegateTextFrame;
class O_OLayout;
class O_OStackLayoutView;
class O_OTextCenterAuto;
class O_OTextLeftAuto;
class QColor;
class QQuickRectangle;
class QQuickWindow;
class QTimer;
class XM_RIG_CenterTextImage;
class XM_RIG_CustomPlot;
class XM_RIG_CustomPlotTop;
class XM_RIG_History;
class XM_RIG_ModelEditDeviceTable;
class XM_RIG_Table;
class XM_RIG_TableInfo;
class XM_RIG_UserWindow;
class XM_RIG_NotificationLog;
class XM_RIG_NotificationWindow;
class XM_RIG_HistoryWindow;
class XM_RIG_ReportRelay;

class XM_RIG_AgingEquipment : public QQuickItem
{
    Q_OBJECT
public:
    static constexpr int zoneCount = 16;
    static constexpr quint16 zonePort = 8080;
    // The strip at the foot of the window where the rig's failures are said.
    static constexpr int messageRowHeight = 26;

    // Where zone z's controller listens, and the delays of the start-up;
    // an installation sets the base address, tests everything.
    struct Options {
        QString zoneBase = QStringLiteral("127.0.0.1");
        std::function<QPair<QString, quint16>(int zone)> endpoint; // empty: base + z, port 8080
        int linkDelayMs = 4000;
        int reconnectMs = 4000;
        int refreshMs = 100;
    };
    static Options& options();
    // The base address plus z (an IPv4 base), port 8080.
    static QPair<QString, quint16> zoneEndpoint(int zone);

    explicit XM_RIG_AgingEquipment(QQuickItem* parent = nullptr);
    ~XM_RIG_AgingEquipment() override;

    void differentRegion(int index, bool is32, int reg);
    void differentRegionDevice(XM_RIG_Device* device, int index, bool is32, int reg);
    void receiveOldVoltage(int v);
    void createEditTable();

    // The run command of the tool bar: 0 stop, 1 start, 2 pause.
    void sendRunning(int running);
    void selectZone(int k);
    // 0 super user: everything; 1 normal user: no model editor, history
    // window or zone buttons, and the overview shown.
    void applyUserLevel(int user);
    void showUserWindow();
    void showNotificationWindow();
    void showHistoryWindow();
    // Puts a failure in the message strip, newest shown, with its time.
    void showMessage(const QString& text);
    // A step of work under way, in the line's plain colour: not a failure.
    void showProgress(const QString& text);
    // "数据文件夹: " and the absolute working folder, where the rig's
    // files (models, notifications, history, reports) are; the strip's
    // first line.
    static QString dataFolderText();

    XM_RIG_TableInfo* tableInfo = nullptr;
    O_OStackLayoutView* mainStack = nullptr;
    O_OStackLayoutView* channelStack = nullptr;
    O_OTextCenterAuto* voltageLabel = nullptr;
    O_OLayout* channelRangeRow = nullptr;
    O_OItemDelegateTextFrame* switchViewButton = nullptr;
    QList<XM_RIG_Device*> devices;
    QList<XM_RIG_Table*> tables;
    QList<XM_RIG_CustomPlot*> charts;
    QList<QQuickItem*> restrictedItems;
    QList<O_OButtonCenterTextImage*> zoneButtons;
    int currentIndex = 0;
    QQuickWindow* modelEditWindow = nullptr;
    XM_RIG_ModelEditDeviceTable* modelEditTable = nullptr;
    XM_RIG_History* history = nullptr;
    XM_RIG_UserWindow* userWindow = nullptr;
    // Records from the start; the window, built on first use, only shows.
    XM_RIG_NotificationLog* notifications = nullptr;
    XM_RIG_NotificationWindow* notificationWindow = nullptr;
    XM_RIG_HistoryWindow* historyWindow = nullptr;

    // The GUI thread's copies of the zones' records, their link state, the
    // zone boxes and their images.
    QList<QList<XM_RIG_Device::AllSender*>> records;
    QList<bool> online;
    QList<O_OGroupBox*> zoneBoxes;
    QList<QList<XM_RIG_CenterTextImage*>> zoneImages;
    QList<QQuickItem*> sparePages;
    QList<O_OButtonTextImage*> toolButtons;
    QList<O_OItemDelegateTextFrame*> rangeButtons;
    QList<O_OButtonCenterTextImage*> maximiseButtons;
    XM_RIG_CustomPlotTop* plotTop = nullptr;
    QTimer* refreshTimer = nullptr;
    XM_RIG_DownloadProgress progress;
    // The last run command pressed, until every zone it reached answered.
    XM_RIG_RunCommandProgress runCommand;
    // The rig has no bottom message window: its failures are said here.
    O_OTextLeftAuto* messageLine = nullptr;
    // The lines said, newest last; a burn-in runs for days, so only the
    // last messageLogLimit are kept.
    static constexpr int messageLogLimit = 1000;
    QStringList messageLog;
    // Asked before a download changes the status or work mode of channels
    // in a burn-in; its answers:
    O_ODialogWindow* downloadQuestion = nullptr;
    O_OTextCenterAuto* downloadQuestionText = nullptr;
    // Around the question's frame, and between the frame and its text.
    static constexpr int questionMargin = 10;
    static const QString downloadAll;         // everything, the runs stop or change
    static const QString downloadKeepRunning; // all but their status and work mode
    static const QString downloadCancel;      // nothing
    // The zones' reports on their way to the history thread and to this
    // item: what waits stays bounded however long either is busy.
    std::shared_ptr<XM_RIG_ReportRelay> historyReports;
    std::shared_ptr<XM_RIG_ReportRelay> pageReports;

signals:
    void currentIndexChanged();
    // A failure the user must know, in the system's words.
    void message(const QString& text);

private:
    void showLine(const QString& text, const QColor& colour);
    void startZone(int zone);
    void takeValues(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values);
    void setOnline(int zone, bool isOnline);
    void zoneSwitch();
    void refreshTick();
    void editChannel(int channelNumber, int tableIndex, int data);
    void maximise(int channelNumber);
    void restore(int channelNumber);
    void showRange(int page);
    void switchView();
    void sendParams();
    void askBeforeDownload(const XM_RIG_ZoneCommands::Request& request,
                           const XM_RIG_ZoneCommands::RunningChannels& running);
    void startDownload(const XM_RIG_ZoneCommands::Request& request);
    void showDownloadResult();
    // The run command's zones as sent; its end said once every zone it
    // reached has answered.
    void startRunCommand(const XM_RIG_ZoneCommands::Request& request, const QList<int>& unreached);
    void endRunCommandIfOver();
    QQuickItem* buildToolBar();
    QQuickItem* buildZoneSelector();
    QQuickItem* buildInformationRow();
    QQuickItem* buildMessageRow();
    QQuickItem* buildOverview();
    QQuickItem* buildZonePage();
    QQuickItem* buildZoneBox(int zone);
    QQuickItem* buildChannelCell(int channelNumber);

    QList<QQuickItem*> cellHolders;
    QList<O_OGroupBox*> cellBoxes;
    QList<O_OStackLayoutView*> cellStacks;
    QList<bool> maximised;
    XM_RIG_ZoneCommands::Request pendingRequest;
    XM_RIG_ZoneCommands::RunningChannels pendingRunning;
    // The counts of the download under way have arrived; its result is
    // said once, when its last zone is over.
    bool downloadCounted = false;
    QList<QMetaObject::Connection> relayConnections;
};
