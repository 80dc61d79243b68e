#pragma once

#include "O_OSqlTableModelBase2.h"

// The older device list: the table "Device" of the settings store, one row
// per registered device (three description texts, id, address, link kind,
// link name, postscript). The older device-centre page lists it.
class O_ODeviceModel : public O_OSqlTableModelBase2
{
    Q_OBJECT
public:
    enum Column { Text1, Text2, Text3, Id, Address, ComWay, ComName, Postscript };

    static const QString tableName;
    static const QString PLC;
    static const QString _4G;
    static const QString SerialPort;
    static const QString WifiDirect;

    O_ODeviceModel();

    Q_INVOKABLE void insertRow4G(QString imei, QString password, QString postscript);
    Q_INVOKABLE void insertRowWifiDirect() {}
    Q_INVOKABLE void deleteDevice(int) {}
    Q_INVOKABLE void editDevice(int, QString) {}
    Q_INVOKABLE void editDevice(int, QString, QString, QString) {}
    Q_INVOKABLE void changePassword(int, QString) {}

    void insertRowDevice(const QString& text1, const QString& text2, const QString& text3, const QString& id,
                         const QString& address, const QString& comWay, const QString& comName,
                         const QString& postscript, int row);

signals:
    void inserted(QString id);

private:
    // Answers the duplicate checks, so that filtering never disturbs the
    // rows the page shows.
    O_OSqlTableModelBase2 check;
};
