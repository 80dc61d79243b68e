/*
 * Adds devices to the table by two routes, one for 4G modules and one for devices of any link
 * kind. Both look for duplicates through the second model, check, then fill a new row in the main
 * model and submit it, emitting a message if that fails. Afterwards check is selected again, so
 * the next search sees the new row.
 */
#include "O_ODeviceModel.h"

#include "O_OGlobal.h"
#include "O_OKorvane4GModel.h"

#include <QSqlError>

const QString O_ODeviceModel::tableName = QStringLiteral("Device");
const QString O_ODeviceModel::PLC = QStringLiteral("PLC");
const QString O_ODeviceModel::_4G = QStringLiteral("4G");
const QString O_ODeviceModel::SerialPort = QStringLiteral("SerialPort");
const QString O_ODeviceModel::WifiDirect = QStringLiteral("WifiDirect");

O_ODeviceModel::O_ODeviceModel()
{
    for (O_OSqlTableModelBase2* model : {static_cast<O_OSqlTableModelBase2*>(this), &check}) {
        model->setTable(tableName);
        // Cell edits stay pending until submitAll, so a row is written whole.
        model->setEditStrategy(QSqlTableModel::OnManualSubmit);
        model->select();
    }
}

void O_ODeviceModel::insertRow4G(QString imei, QString password, QString postscript)
{
    // An imei of another length is dropped without a message.
    if (imei.size() != 15)
        return;
    check.setFilter(combine(QStringLiteral("ComName"), imei));
    const bool known = check.rowCount() > 0;
    check.setFilter(QString());
    if (known)
        return;
    const int n = rowCount();
    insertRow(n);
    setData(index(n, Text1), PLC);
    setData(index(n, Text2), PLC);
    setData(index(n, ComWay), _4G);
    setData(index(n, ComName), imei);
    setData(index(n, Postscript), postscript);
    if (!submitAll())
        emit message(lastError().text());
    check.setFilter(QString());
    check.select();
    // The module is reached with this password later; kept enciphered.
    O_OKorvane4GModel passwords;
    connect(&passwords, &O_OSqlTableModelBase2::message, this, &O_OSqlTableModelBase2::message);
    passwords.insertRow(imei, password);
}

void O_ODeviceModel::insertRowDevice(const QString& text1, const QString& text2, const QString& text3,
                                     const QString& id, const QString& address, const QString& comWay,
                                     const QString& comName, const QString& postscript, int row)
{
    // Only serial devices with an address are checked, and all four fields must match: the same id
    // on another port is a new device.
    if (comWay == SerialPort && !address.isEmpty()) {
        check.setFilter(combine(QStringLiteral("Id"), id) + QLatin1String(" and ")
                        + combine(QStringLiteral("Address"), address) + QLatin1String(" and ")
                        + combine(QStringLiteral("ComWay"), comWay) + QLatin1String(" and ")
                        + combine(QStringLiteral("ComName"), comName));
        const bool known = check.rowCount() > 0;
        check.setFilter(QString());
        if (known)
            return;
    }
    // -1 appends; any other value is the position to insert at.
    if (row == -1)
        row = rowCount();
    insertRow(row);
    // The order must match the Column enum, as the list position is the column number.
    const QStringList texts{text1, text2, text3, id, address, comWay, comName, postscript};
    for (int column = 0; column < texts.size(); ++column)
        setData(index(row, column), texts.at(column));
    if (!submitAll())
        emit message(lastError().text());
    check.select();
    emit inserted(id);
}
