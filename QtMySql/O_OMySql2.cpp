#include "O_OMySql2.h"

#include "O_OGlobal.h"
#include "QtMyFile.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
const QString driverName = QStringLiteral("QSQLITE");
const QString databaseBaseName = QStringLiteral("QtKorvane");
const QString databaseSuffix = QStringLiteral(".db");
const QString tableName = QStringLiteral("KeyValue");
const QString createTableStatement = QStringLiteral(
    "Create Table KeyValue (Key nvarchar(300) Primary Key Not NULL, Value nvarchar(300))");
const QString upsertStatement = QStringLiteral(
    "Insert Into KeyValue (Key, Value) Values (?, ?) "
    "On Conflict (Key) Do Update Set Value = excluded.Value");
const QString openFailedText = QStringLiteral("数据文件创建失败!");
const QString saveFailedText = QStringLiteral("数据保存失败! ");
const QString readFailedText = QStringLiteral("数据读取失败!");

struct Condition
{
    bool valid = false;
    QString statement;
    QString text;
};

// The callers' conditions are a key pattern or a key in a quoted SQL text.
// They are taken apart and the text is bound, so nothing of the caller's text
// reaches the statement.
Condition parseCondition(const QString& condition)
{
    Condition result;
    if (condition.isEmpty()) {
        result.valid = true;
        result.statement = QStringLiteral("Select Key, Value From KeyValue");
        return result;
    }
    static const QRegularExpression form(
        QStringLiteral("^\\s*where\\s+Key(\\s*=|\\s+like)\\s*'((?:[^']|'')*)'\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(condition);
    if (!match.hasMatch())
        return result;
    const bool like = !match.captured(1).contains(QLatin1Char('='));
    result.valid = true;
    result.statement = like ? QStringLiteral("Select Key, Value From KeyValue Where Key Like ?")
                            : QStringLiteral("Select Key, Value From KeyValue Where Key = ?");
    result.text = match.captured(2).replace(QLatin1String("''"), QLatin1String("'"));
    return result;
}

QString asText(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
}

O_OMySql2::O_OMySql2(QObject* parent)
    : QObject(parent)
{
}

O_OMySql2::~O_OMySql2()
{
    ownKeyValue.reset();
    if (ownsConnection) {
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).close();
        QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    }
}

O_OMySql2* O_OMySql2::instance()
{
    static O_OMySql2* const store = new O_OMySql2;
    return store;
}

void O_OMySql2::init()
{
    if (keyValue)
        return;
    if (!createSql()) {
        O_ODEBUG << "数据文件创建失败!====" << "";
        // Start-up opens the store before the message window exists; the
        // message goes out once the event loop runs and the window listens.
        QMetaObject::invokeMethod(
            this, [this] { emit message(openFailedText); }, Qt::QueuedConnection);
    }
    ownKeyValue = std::make_unique<O_OKeyValueModel>();
    keyValue = ownKeyValue.get();
    connect(keyValue, &O_OSqlTableModelBase2::message, this, &O_OMySql2::message);
}

bool O_OMySql2::createSql()
{
    const QString folder = QtMyFile::instance()->genericSaveDir;
    // Without a user data folder the path would begin at "/": refuse instead.
    if (folder.isEmpty()) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << "no user data folder";
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName);
    ownsConnection = true;
    db.setDatabaseName(folder + QLatin1Char('/') + databaseBaseName + databaseSuffix);
    if (!db.open()) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << db.lastError().text();
        return false;
    }
    // Fails harmlessly on every start after the first: the table is there.
    QSqlQuery(db).exec(createTableStatement);
    // SQLite opens any file lazily; a file that is not a database, or a folder
    // in its place, shows only when the table is looked for.
    if (!db.tables().contains(tableName)) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << db.lastError().text();
        db.close();
        return false;
    }
    return true;
}

void O_OMySql2::set_keyValue(O_OKeyValueModel* value)
{
    if (keyValue == value)
        return;
    keyValue = value;
    emit keyValueChanged();
}

bool O_OMySql2::saveTableKeyValue(const QString& key, const QString& value)
{
    O_ODEBUG << "O_OMySql2::saveTableKeyValue =====" << key;
    QSqlQuery query;
    bool ok = query.prepare(upsertStatement);
    if (ok) {
        query.bindValue(0, asText(key));
        query.bindValue(1, asText(value));
        ok = query.exec();
    }
    query.finish();
    if (!ok) {
        O_ODEBUG << "KeyValue write failed:" << query.lastError().text();
        emit instance()->message(saveFailedText + key);
        return false;
    }
    if (O_OKeyValueModel* model = instance()->keyValue)
        model->select();
    return true;
}

QMap<QString, QString> O_OMySql2::getTableKeyValue(const QString& condition)
{
    QMap<QString, QString> map;
    const Condition parsed = parseCondition(condition);
    if (!parsed.valid) {
        O_ODEBUG << "unsupported KeyValue condition:" << condition;
        emit instance()->message(readFailedText + condition);
        return map;
    }
    QSqlQuery query;
    query.setForwardOnly(true);
    bool ok = query.prepare(parsed.statement);
    if (ok) {
        if (!condition.isEmpty())
            query.bindValue(0, parsed.text);
        ok = query.exec();
    }
    if (!ok) {
        O_ODEBUG << "KeyValue read failed:" << query.lastError().text();
        emit instance()->message(readFailedText);
        return map;
    }
    while (query.next())
        map[query.value(0).toString()] = query.value(1).toString();
    return map;
}

void O_OMySql2::test()
{
    if (!keyValue)
        return;
    for (int i = 0; i < 100; ++i) {
        keyValue->updateText(QStringLiteral("哈哈哈") + QString::number(i),
                             QStringLiteral("呵呵呵呵") + QString::number(i));
    }
}
