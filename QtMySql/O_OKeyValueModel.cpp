#include "O_OKeyValueModel.h"

#include "O_OEndDeadline.h"
#include "O_OGlobal.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString keyValueTable = QStringLiteral("KeyValue");

// Qt binds a null QString as SQL NULL, which the Not NULL key refuses; the
// pages mean the empty text.
QString asText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
}

O_OKeyValueModel::O_OKeyValueModel()
{
    setTable(keyValueTable);
    setEditStrategy(QSqlTableModel::OnManualSubmit);
    select();
}

bool O_OKeyValueModel::prepare(QSqlQuery& query, const QString& statement)
{
    const QSqlDriver* driver = query.driver();
    return driver && driver->isOpen() && !driver->isOpenError() && query.prepare(statement);
}

// Writes go through bound statements, then the model is selected again so that
// views show the whole table with the change.
bool O_OKeyValueModel::write(const QString& statement, const QStringList& values,
                             const QString& failureText, Kept kept)
{
    QSqlQuery query(database());
    // At the end a store in a folder that stalls holds this write for good,
    // and the end goes without it: until it is written the entry is owed.
    const bool atTheEnd = O_OEndDeadline::began() && kept == Kept::Value;
    if (atTheEnd)
        entries.failedEntry(database().databaseName(), values.value(0),
                            QStringLiteral("the store did not answer before the end"),
                            asText(values.value(1)).toUtf8());
    bool ok = prepare(query, statement);
    if (ok) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, asText(values.at(i)));
        ok = query.exec();
    }
    m_lastWriteError.clear();
    if (!ok) {
        m_lastWriteError = query.lastError().text();
        O_ODEBUG << "KeyValue write failed:" << m_lastWriteError;
        emit message(failureText + m_lastWriteError);
    }
    // The end of the program says every entry a page could not store; a
    // later write of the same key settles it. A store that could not be
    // opened at all was said at start, every setting at its default and the
    // file left as it is: what the user types into it meanwhile is owed all
    // the same, or a note typed then would be gone at the end unsaid.
    const QString key = values.value(0);
    if (ok)
        entries.writtenEntry(database().databaseName(), key);
    else if (kept == Kept::Value)
        entries.failedEntry(database().databaseName(), key, m_lastWriteError, asText(values.value(1)).toUtf8());
    query.finish();
    select();
    return ok;
}

bool O_OKeyValueModel::updateText(const QString& key, const QString& value)
{
    return write(QStringLiteral("Insert Into KeyValue (Key, Value) Values (?, ?) "
                                "On Conflict (Key) Do Update Set Value = excluded.Value"),
                 {key, value}, QStringLiteral("数据保存失败! ") + key + QStringLiteral(": "), Kept::Value);
}

bool O_OKeyValueModel::insertOneText(const QString& key, const QString& value)
{
    return write(QStringLiteral("Insert Into KeyValue (Key, Value) Values (?, ?)"),
                 {key, value}, QStringLiteral("数据保存失败! ") + key + QStringLiteral(": "), Kept::Value);
}

bool O_OKeyValueModel::deleteText(const QString& key)
{
    return write(QStringLiteral("Delete From KeyValue Where Key = ?"), {key},
                 QStringLiteral("数据删除失败! ") + key + QStringLiteral(": "), Kept::Nothing);
}

// A failed read must not pass for a missing key.
void O_OKeyValueModel::readFailed(const QString& error)
{
    O_ODEBUG << "KeyValue read failed:" << error;
    emit message(QStringLiteral("数据读取失败!"));
}

bool O_OKeyValueModel::contains(const QString& key)
{
    QSqlQuery query(database());
    if (!prepare(query, QStringLiteral("Select 1 From KeyValue Where Key = ?"))) {
        readFailed(query.lastError().text());
        return false;
    }
    query.bindValue(0, asText(key));
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return false;
    }
    return query.next();
}

QString O_OKeyValueModel::getText(const QString& key)
{
    QSqlQuery query(database());
    if (!prepare(query, QStringLiteral("Select Value From KeyValue Where Key = ?"))) {
        readFailed(query.lastError().text());
        return QString();
    }
    query.bindValue(0, asText(key));
    if (!query.exec()) {
        readFailed(query.lastError().text());
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}
