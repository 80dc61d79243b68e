#pragma once

#include "O_OUnsavedEdits.h"

#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class O_ODeviceUi;
class QQuickItem;

// The device registry of the device centre: the user's devices as records
// (flat JSON objects of texts) keyed by a unique key, kept in
// "deviceInfos.json" in the user data folder, and every device's own page,
// made from the document its record names. It also carries the
// page-visibility flags that the main item keeps up to date and that the
// device pages, the PLC page and the Air724 page watch to know when to poll.
// One instance, published to QML as "KV", never freed. GUI thread only; the
// cloud and socket calls are queued to the threads that own those objects.
class Kv : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dvCenterVisible MEMBER dvCenterVisible WRITE set_dvCenterVisible NOTIFY dvCenterVisibleChanged)
    Q_PROPERTY(bool userCenterVisible MEMBER userCenterVisible WRITE set_userCenterVisible NOTIFY userCenterVisibleChanged)
    Q_PROPERTY(bool plcUiVisible MEMBER plcUiVisible WRITE set_plcUiVisible NOTIFY plcUiVisibleChanged)
    Q_PROPERTY(bool luaUiVisible MEMBER luaUiVisible WRITE set_luaUiVisible NOTIFY luaUiVisibleChanged)
    Q_PROPERTY(bool wifiUiVisible MEMBER wifiUiVisible WRITE set_wifiUiVisible NOTIFY wifiUiVisibleChanged)
    Q_PROPERTY(QString wifiDirectAddress MEMBER wifiDirectAddress CONSTANT)
    Q_PROPERTY(int wifiDirectPort MEMBER wifiDirectPort CONSTANT)
    Q_PROPERTY(int presencePeriodMs MEMBER presencePeriodMs CONSTANT)

public:
    struct UiDevice {
        QPointer<QQuickItem> item;
        QPointer<QObject> dv;
    };

    static Kv* instance();

    // Record keys.
    static const QString uiPath;
    static const QString IMEI;
    static const QString COM;
    static const QString baudRate;
    static const QString dataBit;
    static const QString parityBit;
    static const QString stopBit;
    static const QString password;
    static const QString postscript;
    static const QString deviceTpye;
    // Device type texts.
    static const QString PLC_SerialPort;
    static const QString PLC_4G;
    static const QString PLC_WiFi;
    static const QString Modbus_4G;
    static const QString Modbus_COM;

    // The name of the list file in the user data folder.
    static const QString fileName;

    // Written through the setters only; read freely on the GUI thread.
    bool dvCenterVisible = false;
    bool userCenterVisible = false;
    bool plcUiVisible = false;
    bool luaUiVisible = false;
    bool wifiUiVisible = false;
    QJsonObject deviceInfos;
    QJsonObject newDeviceInfo;
    QMap<QString, UiDevice> uiDevices;
    QMap<QString, QPointer<QQuickItem>> uiItems;
    // Where a WiFi-direct page listens for its controller: every local
    // address, port 5000, which the module dials. Read when a page loads;
    // tests point it at loopback and a free port before that.
    QString wifiDirectAddress;
    int wifiDirectPort = 5000;
    // How often a serial or 4G device page reads its controller's presence
    // register. Read when a page starts the read; tests shorten it.
    int presencePeriodMs = 1000;
    // Who holds each WiFi-direct device's link, by key, as its card shows
    // it: the identity the controller answered with and its address.
    QMap<QString, QString> deviceLinks;
    // Why no controller can reach a device (a port its page cannot listen
    // on), by key, as its card says it; none while it listens.
    QMap<QString, QString> deviceFailures;
    // Why the WiFi-direct page cannot listen for its controller, as its card
    // says it; empty while it listens. The PLC tab names it when a
    // WiFi-direct controller is chosen and none has dialled in.
    QString wifiDirectListenError;

    Q_INVOKABLE bool isAndroid() const { return false; }
    Q_INVOKABLE bool isWindows() const { return true; }
    Q_INVOKABLE bool isWin() const { return true; }
    Q_INVOKABLE bool isWindowsUi() const { return true; }
    Q_INVOKABLE void refreshDeviceInfo();
    Q_INVOKABLE void addProperty(QString property, QString value);
    // A Modbus device of the older stack on a fixed serial port, owned by
    // `parent`; it links once the older port manager has opened the port.
    Q_INVOKABLE QObject* createModbusCOM(QString com, QString baudRate, QString dataBits, QString parity,
                                         QString stopBits, QObject* parent = nullptr);
    Q_INVOKABLE void setKvMqttDv(QObject* dv, QString SerialNumber, QString imei);
    Q_INVOKABLE void setKvMqttDvZombie(QObject* device);
    Q_INVOKABLE void clearKvMqttDevice(QObject* device);
    Q_INVOKABLE void stackLayoutViewAndroidPop();
    Q_INVOKABLE void setTcpSocket_PLCWiFi(QObject* tcpSocket);
    Q_INVOKABLE void setDeviceOnline(QString SerialNumber, bool ON);
    Q_INVOKABLE void setDeviceText(QString SerialNumber, QString text);
    // A WiFi-direct page's server (its face) hands out only a connection
    // that has answered as a controller; strangers wait in a bounded pool.
    // Given before the page listens.
    Q_INVOKABLE void admitDialIn(QObject* tcpServer);
    // The controller that holds a WiFi-direct device's link (both empty: none).
    Q_INVOKABLE void setDeviceLink(QString SerialNumber, QString identity, QString address);
    Q_INVOKABLE void setWifiDirectListenError(QString text) { wifiDirectListenError = text; }
    // The card's line says it in place of the connection (empty: none).
    Q_INVOKABLE void setDeviceFailure(QString SerialNumber, QString text);
    // The card says that the controller holding the link stopped answering
    // and was freed, until the next takes the link.
    Q_INVOKABLE void setDeviceLinkReleased(QString SerialNumber, QString text);
    Q_INVOKABLE void popUpMessage(QString text);
    // The port name the serial-port creator uses for a stored port text
    // ("1" and "com1" give "COM1", Linux names stay), so that a page adds its
    // devices under the name of the port it set up.
    Q_INVOKABLE QString comName(QString com) const;
    // Whether two texts name one port ("ttyS0" and "/dev/ttyS0").
    Q_INVOKABLE bool samePort(QString a, QString b) const;
    // The card's words for a port that would not open.
    Q_INVOKABLE QString portNotOpenText(QString why) const;

    // The path of the list file in the user data folder.
    static QString filePath();
    // The key that follows the greatest key of `keys` (sorted as QJsonObject
    // sorts them); "0" for none.
    static QString nextKey(const QStringList& keys);

    void openFile();
    void createDevice(const QString& key, const QJsonObject& record);
    QQuickItem* createItem(const QString& key, const QString& uiPath, const QJsonObject& record);
    void addProperty(const QString& key, const QString& property, const QString& value);
    void removeDevice(const QString& key);
    void removeDevice(int index);
    void showDevice(const QString& key);
    void showDevice(int index);
    // The card row of a device: its record's place in key order, -1 for none.
    int row(const QString& key) const;
    QQuickItem* runDevice(const QString& key);
    void init() {}
    void setUniquePostscript() {}
    void deleteDevice(const QString&) {}

public slots:
    void set_dvCenterVisible(bool value);
    void set_userCenterVisible(bool value);
    void set_plcUiVisible(bool value);
    void set_luaUiVisible(bool value);
    void set_wifiUiVisible(bool value);

signals:
    void dvCenterVisibleChanged();
    void userCenterVisibleChanged();
    void plcUiVisibleChanged();
    void luaUiVisibleChanged();
    void wifiUiVisibleChanged();
    void deviceInfosChanged();
    void accepted();
    void rejected();

private:
    Kv() = default;
    bool writeFile();
    void keepUnreadableCopy(const QString& path, const QString& why);
    void placeItem(QQuickItem* item);
    // The card whose page holds `object`; empty for none.
    QString cardKeyOf(QObject* object) const;
    // The older port manager's open and failed ports said on the cards of
    // the devices pointed at them.
    void watchPointPorts();

    using PointCard = QPair<QPointer<O_ODeviceUi>, QString>;
    QList<PointCard> pointCards;

    // The list file that could be neither read nor copied aside: held as it
    // is, every change refused. Empty while the list is the program's.
    QString heldList;
    // The list's edit that its file did not take, answered for at the end.
    O_OUnsavedEdits::Texts edits{this};
};
