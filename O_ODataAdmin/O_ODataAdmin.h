#pragma once

#include "O_OData.h"

#include <QList>

struct Sender;

// The central object of the older screens, published to their documents as
// "dataAdmin". Only what the older device-centre page reads is here: the
// device list, the WiFi-direct flags and the list's click.
class O_ODataAdmin : public O_OData
{
    Q_OBJECT
    // Written as plain stores: only the code that changes them says so.
    Q_PROPERTY(int isWifiDirectShow READ getIsWifiDirectShow WRITE setIsWifiDirectShow NOTIFY isWifiDirectShowChanged)
    Q_PROPERTY(bool wifiDirectOnline READ getWifiDirectOnline WRITE setWifiDirectOnline NOTIFY wifiDirectOnlineChanged)
    Q_PROPERTY(QString wifiDirectIMEI READ getWifiDirectIMEI CONSTANT)
    // The numbering of the program the older pages work on (67 or 23); a
    // new task file says which it uses.
    Q_PROPERTY(int taskType MEMBER taskType NOTIFY taskTypeChanged)
public:
    // The one data object; its constructor sets it, nothing clears it.
    static O_ODataAdmin* dataAdmin;

    explicit O_ODataAdmin(QObject* parent = nullptr);

    // The older screens import their types as modules named after them; the
    // standard start-up loads none of them and registers nothing of this.
    static void registerQmlTypes();
    // The tables of the older device list in the settings store ("Device",
    // "PlcPassword", "Korvane4G", "SerialPort"), where missing; the column
    // positions are those the models use.
    static bool createTables();

    int taskType = 67;

    int isWifiDirectShow = 0;
    bool wifiDirectOnline = false;
    QString wifiDirectIMEI = QStringLiteral("1.连接PLC的Wifi 2.点击此处");
    QString getWifiDirectIMEI() const { return wifiDirectIMEI; }
    int getIsWifiDirectShow() const { return isWifiDirectShow; }
    void setIsWifiDirectShow(int value) { isWifiDirectShow = value; }
    bool getWifiDirectOnline() const { return wifiDirectOnline; }
    void setWifiDirectOnline(bool value) { wifiDirectOnline = value; }

    Q_INVOKABLE void listViewItemOnClicked(int) {}

signals:
    void isWifiDirectShowChanged(int isWifiDirectShow);
    void wifiDirectOnlineChanged(bool wifiDirectOnline);
    void taskTypeChanged();

    // Monitor polling: the Modbus reads each monitor page's kind needs, and
    // the rebuilding of the current link's polling when a page changes
    // (senderClear stops a kind).
public:
    // New requests the caller owns until it hands them to a handler.
    QList<Sender*> switchSender(int kind);
    void awakeAllMonitor();
    Q_INVOKABLE void qmlSwitchSender(int page, int nameType);
    // Cval is a 32-bit pair from register 600 on firmware above 4.4, else one
    // register from 350: the version the current link identified decides.
    bool cvalIs32Bit() const;
};
