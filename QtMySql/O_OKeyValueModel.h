#pragma once

#include "O_OSqlTableModelBase2.h"
#include "O_OUnsavedEdits.h"

class QSqlQuery;

// The KeyValue table: per-user settings and notes of the pages, one text value
// per text key. Every change is in the database file when the call returns.
class O_OKeyValueModel : public O_OSqlTableModelBase2
{
    Q_OBJECT

public:
    O_OKeyValueModel();

    // The writes return false and emit message when nothing was stored, and
    // the unstored value is owed at the end of the program (the store's
    // entries answer for their edits, O_OUnsavedEdits); a failed read emits
    // message too.
    Q_INVOKABLE bool updateText(const QString& key, const QString& value);
    Q_INVOKABLE bool insertOneText(const QString& key, const QString& value);
    Q_INVOKABLE bool deleteText(const QString& key);
    Q_INVOKABLE bool contains(const QString& key);
    Q_INVOKABLE QString getText(const QString& key);
    // Why the last write failed, as the database said it.
    QString lastWriteError() const { return m_lastWriteError; }

    // query.prepare(statement) on a connection that is open. On one that is
    // not (a store that could not be made, said once at start) Qt's prepare
    // warns "database not open" on standard error at every call, and the
    // pages read a setting hundreds of times: false here without a word.
    static bool prepare(QSqlQuery& query, const QString& statement);

private:
    // What a failed write leaves to the end of the program: the value, for
    // a recovery copy, or nothing (a delete has no text to keep).
    enum class Kept { Value, Nothing };
    bool write(const QString& statement, const QStringList& values, const QString& failureText, Kept kept);
    // The entries a write could not store.
    O_OUnsavedEdits::Texts entries{this};
    void readFailed(const QString& error);

    QString m_lastWriteError;
};
