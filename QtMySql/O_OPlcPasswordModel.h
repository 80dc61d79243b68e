#pragma once

#include "O_OSqlTableModelBase2.h"

// The two six-digit passwords of each controller by serial number, table
// "PlcPassword" of the settings store, both kept enciphered.
class O_OPlcPasswordModel : public O_OSqlTableModelBase2
{
    Q_OBJECT
public:
    enum Column { Id, FirstPassword, SecondPassword };
    static const QString tableName;

    O_OPlcPasswordModel();

    Q_INVOKABLE void changePassword(QString, QString) {}

    void insertRow(const QString& id, const QString& first, const QString& second);
    void editRow(const QString& id, const QString& first, const QString& second);
    void deleteRow(const QString& id);
    // Both passwords as the hex text of twelve bytes, one per digit; empty
    // unless both are six digits.
    QString getPassword(const QString& id);
    bool compareLength(const QString&, const QString&) const { return true; }
    void qmlInputPasswordDialog(QObject* sender, const QString& title);

signals:
    void qmlInputPassword(QString title);
};
