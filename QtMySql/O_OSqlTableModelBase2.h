#pragma once

#include <QSqlTableModel>

// Base of the store's table models: they all work on the default connection.
class O_OSqlTableModelBase2 : public QSqlTableModel
{
    Q_OBJECT

public:
    O_OSqlTableModelBase2();

    // A filter text "column = 'value'" with the value quoted as an SQL text
    // literal, so that any character, the single quote included, is compared
    // as itself. column is a fixed column name of the code, never user text.
    static QString combine(const QString& column, const QString& value);

    // Fetches every row: a select left half-read keeps a read lock on the
    // file, and any other writer of the file finds it locked.
    bool select() override;

signals:
    // A user-facing failure text; the store passes it on to its own message.
    void message(QString message);
};
