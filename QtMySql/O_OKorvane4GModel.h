#pragma once

#include "O_OSqlTableModelBase2.h"

// The password of each 4G module by IMEI, table "Korvane4G" of the settings
// store, kept enciphered.
class O_OKorvane4GModel : public O_OSqlTableModelBase2
{
    Q_OBJECT
public:
    enum Column { Imei, Password };
    static const QString tableName;

    O_OKorvane4GModel();

    void insertRow(const QString& imei, const QString& password);
    // Changes an existing row only.
    void editRow(const QString& imei, const QString& password);
    void deleteRow(const QString& imei);
    QString getPassword(const QString& imei);
};
