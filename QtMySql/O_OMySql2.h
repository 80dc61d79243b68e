#pragma once

#include "O_OKeyValueModel.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QFileInfo;
class QSqlDatabase;

// The settings store: the SQLite file "QtKorvane.db" in the user data folder
// with its KeyValue table, published to QML as "SQL". GUI thread only.
class O_OMySql2 : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_OKeyValueModel* keyValue MEMBER keyValue WRITE set_keyValue NOTIFY keyValueChanged)

public:
    explicit O_OMySql2(QObject* parent = nullptr);
    // Deletes the model made by init and closes the connection that
    // createSql opened, so that another store can open the file again.
    ~O_OMySql2() override;

    static O_OMySql2* instance();

    void init();
    bool createSql();
    // The store's file, and why it was not opened (empty when it was).
    QString filePath;
    QString lastProblem;
    // What the user is told when the store could not be opened: the file,
    // the reason, and that it is kept.
    QString problemText() const;
    // Whether createSql found the file empty (0 bytes) and made the store in
    // it, and what the user is told of it.
    bool madeInEmptyFile = false;
    QString emptyStoreText() const;

    static bool saveTableKeyValue(const QString& key, const QString& value);
    // condition is empty or " where Key like '<pattern>'" / " where Key = '<key>'"
    // (a quote inside the quoted text doubled); the text is bound, never pasted.
    // Any other condition gives an empty map and a message.
    static QMap<QString, QString> getTableKeyValue(const QString& condition);

    void test();

    O_OKeyValueModel* keyValue = nullptr;

signals:
    void message(QString message);
    void keyValueChanged();

public slots:
    void set_keyValue(O_OKeyValueModel* value);

private:
    static QString damage(QSqlDatabase& db, const QFileInfo& file);
    static QString tableDamage(QSqlDatabase& db);
    void dropConnection(QSqlDatabase& db);

    std::unique_ptr<O_OKeyValueModel> ownKeyValue;
    bool ownsConnection = false;
};
