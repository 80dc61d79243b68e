// The three small tables of the older device list share their look-up,
// removal and append by key, so they share one source.

#include "O_OKorvane4GModel.h"
#include "O_OPlcPasswordModel.h"
#include "O_OSerialPortModel.h"

#include "O_O.h"

#include <QSqlError>

// Opens three tables through Qt table models and keeps passwords in two of them, enciphered on the
// way in and deciphered on the way out. A look-up by key narrows the model with a filter until one
// row is left, works on row 0 and then clears the filter, so the filter is state that the methods
// share. An insert removes the key's row first, then appends the new one and submits it.
const QString O_OPlcPasswordModel::tableName = QStringLiteral("PlcPassword");
const QString O_OKorvane4GModel::tableName = QStringLiteral("Korvane4G");
const QString O_OSerialPortModel::tableName = QStringLiteral("SerialPort");

namespace {

constexpr int passwordDigits = 6;

void openTable(O_OSqlTableModelBase2* model, const QString& table)
{
    // With manual submit, edits stay in the model until submitAll. The first select matters too:
    // Qt's setFilter selects again only on a model that is already populated.
    model->setTable(table);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->select();
}

// The one row of key = value, under a filter the caller clears again.
bool filterOne(O_OSqlTableModelBase2* model, const QString& column, const QString& value)
{
    model->setFilter(O_OSqlTableModelBase2::combine(column, value));
    return model->rowCount() == 1;
}

void submitOrSay(O_OSqlTableModelBase2* model)
{
    if (!model->submitAll())
        emit model->message(model->lastError().text());
}

void removeOne(O_OSqlTableModelBase2* model, const QString& column, const QString& value)
{
    // No match, or more than one, removes nothing.
    if (filterOne(model, column, value)) {
        model->removeRow(0);
        submitOrSay(model);
    }
    model->setFilter(QString());
}

// The position in columns is the table column, so callers list values in the order of their Column
// enum. The filter must be clear, which the deleteRow before each append sees to.
void appendRow(O_OSqlTableModelBase2* model, const QStringList& columns)
{
    const int n = model->rowCount();
    model->insertRow(n);
    for (int column = 0; column < columns.size(); ++column)
        model->setData(model->index(n, column), columns.at(column));
    submitOrSay(model);
}

}

O_OPlcPasswordModel::O_OPlcPasswordModel()
{
    openTable(this, tableName);
}

void O_OPlcPasswordModel::insertRow(const QString& id, const QString& first, const QString& second)
{
    deleteRow(id);
    appendRow(this, {id, O_O::encryption(first), O_O::encryption(second)});
}

// Updates the row when the id has one, otherwise inserts it; both passwords go out in one submit.
void O_OPlcPasswordModel::editRow(const QString& id, const QString& first, const QString& second)
{
    if (filterOne(this, QStringLiteral("Id"), id)) {
        setData(index(0, FirstPassword), O_O::encryption(first));
        setData(index(0, SecondPassword), O_O::encryption(second));
        submitOrSay(this);
        setFilter(QString());
        return;
    }
    // Reached only when the id did not match exactly one row.
    setFilter(QString());
    insertRow(id, first, second);
}

void O_OPlcPasswordModel::deleteRow(const QString& id)
{
    removeOne(this, QStringLiteral("Id"), id);
}

// Two passwords of six digits make twelve passes of the loop and 24 characters. If one has five
// digits the loop is skipped, and the empty result fails the length check at the end.
QString O_OPlcPasswordModel::getPassword(const QString& id)
{
    QString result;
    if (filterOne(this, QStringLiteral("Id"), id)) {
        const QString first = O_O::decryption(data(index(0, FirstPassword)).toString());
        const QString second = O_O::decryption(data(index(0, SecondPassword)).toString());
        const QString digits = first + second;
        // A non-digit would be sent as 0: a wrong password, not the stored one.
        bool allDigits = first.size() == passwordDigits && second.size() == passwordDigits;
        for (const QChar c : digits)
            allDigits = allDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (allDigits) {
            for (const QChar c : digits)
                result += O_O::doubleLimitToQString(99, 0, 2, 0, c.digitValue());
        }
    }
    setFilter(QString());
    return result.size() == 4 * passwordDigits ? result : QString();
}

void O_OPlcPasswordModel::qmlInputPasswordDialog(QObject*, const QString& title)
{
    emit qmlInputPassword(title);
}

O_OKorvane4GModel::O_OKorvane4GModel()
{
    openTable(this, tableName);
}

void O_OKorvane4GModel::insertRow(const QString& imei, const QString& password)
{
    deleteRow(imei);
    appendRow(this, {imei, O_O::encryption(password)});
}

void O_OKorvane4GModel::editRow(const QString& imei, const QString& password)
{
    if (filterOne(this, QStringLiteral("Imei"), imei)) {
        setData(index(0, Password), O_O::encryption(password));
        submitOrSay(this);
    }
    setFilter(QString());
}

void O_OKorvane4GModel::deleteRow(const QString& imei)
{
    removeOne(this, QStringLiteral("Imei"), imei);
}

QString O_OKorvane4GModel::getPassword(const QString& imei)
{
    // Read while the filter still stands, because row 0 is the module's row only until it is
    // cleared. An unknown IMEI gives an empty text.
    const QString password
            = filterOne(this, QStringLiteral("Imei"), imei) ? O_O::decryption(data(index(0, Password)).toString())
                                                            : QString();
    setFilter(QString());
    return password;
}

O_OSerialPortModel::O_OSerialPortModel()
{
    openTable(this, tableName);
}
