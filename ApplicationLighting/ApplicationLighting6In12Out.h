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

class ElectricBox;
class MultipleSceneWindow;
class O_ODeviceModbusPlus;
class O_OLayout;
class O_OLayoutMargin;
class O_OTcpServer;
class O_OTcpSocket;
class O_OZoomItem;
class O_OZoomObject;
class Path;
class QQuickItem;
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
    };
    using DeviceTable = QHash<int, QHash<int, QHash<QString, DeviceElectricBox*>>>;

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
    MultipleSceneWindow* multipleSceneWindow = nullptr;
    // row -> column -> box name -> device
    DeviceTable devices;

signals:
    void visionChanged();

private:
    void showGroupSettings();
    void updatePath();
    QQuickItem* buildBand(int row, int first, int last, const QList<double>& widths);
    void peerConnected(O_OTcpSocket* socket);
    void wireDevice(DeviceElectricBox* device);
    void wireBox(DeviceElectricBox* device, int k);
    void routeBits(DeviceElectricBox* device, const QString& note, ushort reg, const QList<bool>& values);
    void routeWords(DeviceElectricBox* device, const QString& note, ushort reg, const QList<ushort>& values);
    void routeBytes(DeviceElectricBox* device, const QString& note, ushort reg, const QList<uchar>& values);
};
