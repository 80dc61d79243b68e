#include "O_OMySql2.h"

#include "O_OBoundedFile.h"
#include "O_OGlobal.h"
#include "QtMyFile.h"

#include <QFile>
#include <QFileInfo>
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
// The store that last opened the default connection, when it could not:
// the reads through that connection fail for the reason it said.
const O_OMySql2* unopenedStore = nullptr;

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
    if (unopenedStore == this)
        unopenedStore = nullptr;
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
    const bool opened = createSql();
    if (!opened) {
        O_ODEBUG << "数据文件创建失败!====" << lastProblem;
        // Start-up opens the store before the message window exists; the
        // message goes out once the event loop runs and the window listens.
        const QString text = problemText();
        QMetaObject::invokeMethod(
            this, [this, text] { emit message(text); }, Qt::QueuedConnection);
    }
    if (opened && madeInEmptyFile) {
        const QString text = emptyStoreText();
        QMetaObject::invokeMethod(
            this, [this, text] { emit message(text); }, Qt::QueuedConnection);
    }
    ownKeyValue = std::make_unique<O_OKeyValueModel>();
    keyValue = ownKeyValue.get();
    // Each store opens the default connection anew: the last one tells.
    unopenedStore = opened ? nullptr : this;
    // A store that could not be opened has said why, once: each of its reads
    // fails for that reason and is not said again.
    connect(keyValue, &O_OSqlTableModelBase2::message, this, [this, opened](const QString& text) {
        if (opened || text != readFailedText)
            emit message(text);
    });
}

QString O_OMySql2::problemText() const
{
    if (lastProblem.isEmpty())
        return openFailedText;
    return QStringLiteral("%1 %2: %3。所有设置使用默认值,文件保持原样")
        .arg(openFailedText, filePath.isEmpty() ? QStringLiteral("QtKorvane.db") : filePath, lastProblem);
}

QString O_OMySql2::emptyStoreText() const
{
    return QStringLiteral("%1 是空的(0字节):已在其中新建设置存储,所有设置使用默认值").arg(filePath);
}

QString O_OMySql2::damage(QSqlDatabase& db, const QFileInfo& file)
{
    // Only a file with content can be damaged: an empty one is a new store.
    if (!file.exists() || file.size() == 0)
        return QString();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA page_size")) || !query.next())
        return query.lastError().text();
    const qint64 pageSize = query.value(0).toLongLong();
    query.finish();
    // Cut short: the pages at the end are gone, whatever the rest says.
    if (pageSize <= 0 || file.size() % pageSize != 0)
        return QStringLiteral("文件不完整(%1字节)").arg(file.size());
    // Longer than its pages: SQLite reads only the pages its head counts and
    // would write on as though nothing lay behind them.
    if (!query.exec(QStringLiteral("PRAGMA page_count")) || !query.next())
        return query.lastError().text();
    const qint64 used = query.value(0).toLongLong() * pageSize;
    query.finish();
    if (file.size() > used)
        return QStringLiteral("文件比数据库长(%1字节,数据库只占%2字节)").arg(file.size()).arg(used);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        return query.lastError().text();
    const QString verdict = query.value(0).toString();
    query.finish();
    if (verdict != QLatin1String("ok"))
        return verdict;
    return tableDamage(db);
}

QString O_OMySql2::tableDamage(QSqlDatabase& db)
{
    // A new store gets its table later.
    if (!db.tables().contains(tableName))
        return QString();
    // A table that lost its primary key may hold a key twice, and which of
    // the values counts cannot be known; every write (an upsert on the key)
    // would fail besides.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("Select Key From KeyValue Group By Key Having Count(*) > 1 Limit 1")))
        return query.lastError().text();
    if (query.next())
        return QStringLiteral("键“%1”出现了不止一次").arg(query.value(0).toString());
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA table_info(KeyValue)")))
        return query.lastError().text();
    while (query.next()) {
        if (query.value(1).toString().compare(QLatin1String("Key"), Qt::CaseInsensitive) == 0)
            return query.value(5).toInt() > 0 ? QString() : QStringLiteral("设置表的键没有主键约束");
    }
    return QStringLiteral("设置表没有Key列");
}

void O_OMySql2::dropConnection(QSqlDatabase& db)
{
    // Removed, not only closed: a query on a closed default connection opens
    // it again, and SQLite writes into whatever is left of a damaged file.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
    ownsConnection = false;
}

bool O_OMySql2::createSql()
{
    lastProblem.clear();
    const QString folder = QtMyFile::instance()->genericSaveDir;
    // Without a user data folder the path would begin at "/": refuse instead.
    if (folder.isEmpty()) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << "no user data folder";
        lastProblem = QStringLiteral("没有用户数据文件夹");
        return false;
    }
    filePath = folder + QLatin1Char('/') + databaseBaseName + databaseSuffix;
    const QFileInfo file(filePath);
    if (file.isDir()) {
        lastProblem = QStringLiteral("这是一个文件夹");
        return false;
    }
    // SQLite opens a named pipe for reading and writing, and its first read
    // waits there for good: the start would never end.
    QString notAFile;
    if (O_OBoundedFile::notAFile(filePath, &notAFile)) {
        lastProblem = notAFile;
        return false;
    }
    // SQLite takes an empty file as a new store without a word; the user
    // who finds their settings gone is told why.
    madeInEmptyFile = file.exists() && file.size() == 0;
    // SQLite makes the file as it opens it; a store that then cannot be made
    // (a full disk) would leave it empty, and the next start would take the
    // empty file for a store of its own.
    const bool existed = file.exists();
    const auto giveUp = [this, existed](QSqlDatabase& db) {
        dropConnection(db);
        if (!existed && QFileInfo(filePath).size() == 0)
            QFile::remove(filePath);
    };
    QSqlDatabase db = QSqlDatabase::addDatabase(driverName);
    ownsConnection = true;
    db.setDatabaseName(filePath);
    if (!db.open()) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << db.lastError().text();
        lastProblem = db.lastError().text();
        giveUp(db);
        return false;
    }
    // Checked before anything is written: SQLite would add its table to
    // whatever is left of a damaged file.
    const QString damaged = damage(db, file);
    if (!damaged.isEmpty()) {
        O_ODEBUG << "\n     SQLITE数据库已损坏=====" << damaged;
        lastProblem = damaged;
        giveUp(db);
        return false;
    }
    // Fails harmlessly on every start after the first: the table is there.
    QSqlQuery(db).exec(createTableStatement);
    // SQLite opens any file lazily; a file that is not a database, or a folder
    // in its place, shows only when the table is looked for.
    if (!db.tables().contains(tableName)) {
        O_ODEBUG << "\n     SQLITE数据库创建失败=====" << db.lastError().text();
        lastProblem = db.lastError().text().isEmpty() ? QStringLiteral("不是设置文件") : db.lastError().text();
        madeInEmptyFile = false;
        giveUp(db);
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
    bool ok = O_OKeyValueModel::prepare(query, upsertStatement);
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
    bool ok = O_OKeyValueModel::prepare(query, parsed.statement);
    if (ok) {
        if (!condition.isEmpty())
            query.bindValue(0, parsed.text);
        ok = query.exec();
    }
    if (!ok) {
        O_ODEBUG << "KeyValue read failed:" << query.lastError().text();
        if (!unopenedStore)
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
