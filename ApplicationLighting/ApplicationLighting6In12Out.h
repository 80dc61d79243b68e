#pragma once
// The lighting application: the site as a zoomable map of workshops, floors
// and distribution boxes, and the link to the boxes' gateways, which dial in
// over TCP and carry Modbus RTU frames to the boxes' output modules.

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>


class ElectricBox;
class MultipleSceneWindow;
class O_ODeviceModbusPlus;
class O_OLayout;
class O_OLayoutMargin;
class LightingGatewayServer;
class O_OTcpServer;
class O_OTextLeftAuto;
class O_OTcpSocket;
class O_OZoomItem;
class O_OZoomObject;
class Path;
class QQuickItem;
class QQuickText;
class QQuickWindow;

class ApplicationLighting6In12Out : public QObject
{
    Q_OBJECT
public:
    using FloorList = QList<QPair<QString, QMap<int, int>>>;

    // One gateway: its Modbus master and the box items it serves.
    class DeviceElectricBox
    {
    public:
        explicit DeviceElectricBox(const QList<ElectricBox*>& boxes);

        O_ODeviceModbusPlus* master = nullptr;
        QList<ElectricBox*> boxes;
        O_OTcpSocket* socket = nullptr;

        // Worker thread 0 only: the box indexes that keep each output poll
        // alive. Two boxes may poll one module under one note.
        QHash<QString, QSet<int>> outputUsers;
        // GUI thread only: when a clock write was last posted per module.
        QHash<int, qint64> clockWrittenAt;
        // Worker thread 0 only: per box name, the scene-group sends on their
        // way, oldest first: writes still unanswered and whether one failed.
        struct GroupSend
        {
            int remaining = 0;
            bool failed = false;
        };
        QHash<QString, QList<GroupSend>> groupSends;
    };
    using DeviceTable = QHash<int, QHash<int, QHash<QString, DeviceElectricBox*>>>;

    // What a scene group writes into each of its boxes, taken from the
    // panel on the GUI thread.
    struct SceneGroupSend
    {
        // Member masks as hex words: scene 2 rows 01 and 02, scene 3 rows 01 and 02.
        QString m21, m22, m31, m32;
        // Time rows 1 to 3 as 8 hex digits (activation, close); row 4 is never sent.
        QStringList timings;
        // 1 to 6 by the lit button, -1 for none.
        int scene = -1;
    };
    // Worker thread 0: queues the group's writes to every module of one box;
    // the box is reported to the group window once its last write is
    // answered or has failed.
    // How long a scene-group write waits for its answer (resent once);
    // tests shorten it.
    static int groupWriteTimeoutMs;
    // The pace of the link to the modules. Tests shorten it before the
    // application is made; the worker reads it as it binds.
    struct LinkPeriods
    {
        int timeoutMs = 2000;
        int pollGapMs = 35;
        int outputGapMs = 10;
        // The output polls' loop by the modules of a box: up to 2, up to 5,
        // up to 9, more.
        int outputLoopMs[4] = {250, 200, 150, 100};
        int clockLoopMs = 5000;
        int openedClockLoopMs = 1000;
        int sceneDataLoopMs = 3000;
        int sceneStateLoopMs = 300;
        // One clock write per module while the last one is on its way.
        qint64 clockWriteHoldMs = 3000;
    };
    static LinkPeriods linkPeriods;
    static void sendSceneGroup(DeviceElectricBox* device, const QString& name, const QList<int>& modules,
                               const SceneGroupSend& data);

    explicit ApplicationLighting6In12Out(QObject* parent = nullptr);
    ~ApplicationLighting6In12Out() override;

    // The one application object; null before it is made.
    static ApplicationLighting6In12Out* instance();

    void createUi();
    void createDevice();
    void connectSignal();
    O_OLayoutMargin* create(int row, int column, O_OZoomObject* node);
    QQuickItem* createLayer(O_OZoomObject* node, const FloorList& floor, QList<ElectricBox*>& boxes, bool spacer);
    QQuickItem* createLayer(O_OZoomObject* node, const FloorList& floor, DeviceElectricBox* device, bool spacer);
    static FloorList getWorkshopInfos(int row, int column, int floor);
    static QList<QQuickItem*> columnLayoutItems(O_OLayoutMargin* margin, int n);
    void saveWorkshopInfos(int row, int column, DeviceElectricBox* device, const FloorList& boxes);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QQuickWindow* mainWindow = nullptr;
    QQuickItem* contentItem = nullptr;
    O_OLayout* mainLayout = nullptr;
    O_OZoomItem* zoomItem = nullptr;
    Path* path = nullptr;
    // row -> column -> device name -> device
    DeviceTable deviceNames;
    int reserved = 0;
    O_OTcpServer* tcpServer = nullptr;
    // The gateways' rule on that server, in its thread.
    LightingGatewayServer* gatewayServer = nullptr;
    // What the link says in the top bar: why the gateways cannot connect;
    // empty while the server listens.
    O_OTextLeftAuto* linkStatus = nullptr;
    // The site map's workshop names, drawn at one size.
    QList<QQuickText*> siteTitles;
    // A workshop's name shrinks to this size before a word of it is cut.
    static constexpr int siteTitleFloor = 9;
    MultipleSceneWindow* multipleSceneWindow = nullptr;
    // row -> column -> box name -> device
    DeviceTable devices;

    // The top bar's "分组设置": makes the group window on first use.
    void showGroupSettings();

signals:
    void visionChanged();

private:
    void updatePath();
    QQuickItem* buildBand(int row, int first, int last, const QList<double>& widths);
    void sayLinkStatus(const QString& text);
    void sayListening(const QString& text);
    void wireDevice(DeviceElectricBox* device);
    void wireBox(DeviceElectricBox* device, int k);
    void routeBits(DeviceElectricBox* device, const QString& note, ushort reg, const QList<bool>& values);
    void routeWords(DeviceElectricBox* device, const QString& note, ushort reg, const QList<ushort>& values);
    void groupSendReply(DeviceElectricBox* device, const QString& note, bool ok);
    void routeBytes(DeviceElectricBox* device, const QString& note, ushort reg, const QList<uchar>& values);
};
