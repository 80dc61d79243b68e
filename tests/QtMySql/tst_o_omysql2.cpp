/*
 * Checks the key-value store on a real SQLite file: what is written through the store's model is
 * compared with what a second, independent connection finds in the file. Each data row starts
 * without a database file, opens a store with init() and watches its message signal, since
 * failures are told there as well as by return values. Other cases damage the file, drop its
 * table, fill the disk or take the folder away, and then check that the file is kept and that
 * refused values end up in recovery copies. The default connection, the data folder and the list
 * of unsaved edits are shared by the whole process, so tests that change them put them back or
 * empty them first.
 */
#include "KTry.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_ODelayedSave.h"
#include "O_OSqlTableModelBase2.h"
#include "FullFileSystem.h"
#include "O_OUnsavedEdits.h"
#include "QtMyFile.h"
#include "TempDocuments.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <memory>

namespace {
// The schema test compares this text with the file's own schema, so its spelling and spacing
// count, not just its meaning.
const QString createStatement = QStringLiteral(
    "Create Table KeyValue (Key nvarchar(300) Primary Key Not NULL, Value nvarchar(300))");
// Start of the message for a store that could not be opened; the tests compare it with startsWith,
// as more text follows.
const QString openFailed = QStringLiteral("数据文件创建失败!");
// Name of the second connection. It differs from the default one, so opening or closing it leaves
// the store's connection alone.
const QString checkConnection = QStringLiteral("check");

// Every statement that SQLite finished on one connection, with the number of
// full-table-scan steps it took.
struct StatementLog
{
    struct Entry
    {
        QString sql;
        // Zero means that SQLite reached its rows without walking through a table.
        int fullScanSteps;
    };
    QList<Entry> entries;

    // Callback for sqlite3_trace_v2, static because the C interface takes a plain function
    // pointer; the log comes back in as context. For a profile event the third argument is the
    // finished statement. sqlite3_sql gives its text with the question marks still in place, which
    // the plan check later counts. The final 0 reads the counter without resetting it.
    static int profile(unsigned type, void* context, void* statement, void*)
    {
        if (type == SQLITE_TRACE_PROFILE) {
            auto* stmt = static_cast<sqlite3_stmt*>(statement);
            static_cast<StatementLog*>(context)->entries.append(
                {QString::fromUtf8(sqlite3_sql(stmt)),
                 sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0)});
        }
        return 0;
    }
};

// Gets the raw SQLite handle behind a Qt connection. The QVariant holds a sqlite3*, so data()
// points at that pointer and has to be read through once more. The type name is checked before the
// cast; a closed connection or another driver gives nullptr, which the caller must test.
sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}
}

class tst_O_OMySql2 : public QObject
{
    Q_OBJECT

    // One throw-away home for the whole run: the user data folder is chosen
    // once per process.
    TempDocuments m_home;
    // Set once in initTestCase, after QtMyFile has chosen its folder; the helpers and tests build
    // on it.
    QString m_dbPath;

    std::unique_ptr<O_OMySql2> openStore();
    // The file as another program sees it, through a connection of its own.
    QSqlDatabase checkDb();
    // Number of rows with this key in the file, or -1 when the query fails.
    int storedRows(const QString& key);
    void removeDatabaseFile();

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshFolderCreatesFileAndTable();
    void valuesSurviveReopen_data();
    void valuesSurviveReopen();
    void updateInsertDeleteSemantics();
    void largeTableLeavesFileUnlocked();
    void modelShowsWholeTableForQml();
    void combineQuotesValue_data();
    void combineQuotesValue();
    void lookupsUseThePrimaryKeyIndex();
    void saveTableKeyValue_data();
    void saveTableKeyValue();
    void getTableKeyValue_data();
    void getTableKeyValue();
    void unusableDatabaseIsReported_data();
    void unusableDatabaseIsReported();
    void writeToMissingTableIsReported();
    void failedWriteIsOwedAtTheEnd();
    void noteTypedJustBeforeTheEndIsKept();
    void noUserDataFolderRefusesToOpen();
    void fullDiskSaysOnceAndLeavesNoStore_data();
    void fullDiskSaysOnceAndLeavesNoStore();
    void initTwiceAndKeyValueProperty();
    void metaObjectOrder();
};

// The caller owns the store, and letting the pointer go ends it, which the reopen tests rely on.
// Whether the file could be opened is not checked here; tests of a broken file build the store
// themselves, so that they can attach a spy before init().
std::unique_ptr<O_OMySql2> tst_O_OMySql2::openStore()
{
    auto store = std::make_unique<O_OMySql2>();
    store->init();
    return store;
}

// Reuses the connection when it exists, because adding the same name again would replace it with a
// warning. Passing false keeps database() from opening it before the options and the file name are
// set, which take effect on open. If the open fails, it shows in the caller's query.
QSqlDatabase tst_O_OMySql2::checkDb()
{
    QSqlDatabase db = QSqlDatabase::contains(checkConnection)
        ? QSqlDatabase::database(checkConnection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), checkConnection);
    // Fail at once rather than wait five seconds on a lock.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
    db.setDatabaseName(m_dbPath);
    db.open();
    return db;
}

// The key is bound, so keys with quotes are counted correctly. A failed query gives -1, which no
// expected count equals, so "no such row" and "could not look" stay apart.
int tst_O_OMySql2::storedRows(const QString& key)
{
    QSqlQuery query(checkDb());
    query.prepare(QStringLiteral("Select Count(*) From KeyValue Where Key = ?"));
    query.bindValue(0, key);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

// One test puts a folder where the file belongs, so both kinds are handled. The journal goes too:
// SQLite could otherwise take a leftover one for unfinished work on the next file of the same
// name.
void tst_O_OMySql2::removeDatabaseFile()
{
    const QFileInfo info(m_dbPath);
    if (info.isDir())
        QDir(m_dbPath).removeRecursively();
    else
        QFile::remove(m_dbPath);
    QFile::remove(m_dbPath + QStringLiteral("-journal"));
}

void tst_O_OMySql2::initTestCase()
{
    // The home must be in place before QtMyFile::init reads the user's folders. The comparison
    // below then proves that the tests work inside the temporary home and not on the user's real
    // settings.
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    QCOMPARE(QtMyFile::instance()->genericSaveDir, m_home.documents() + QStringLiteral("/QtKorvane"));
    m_dbPath = QtMyFile::instance()->genericSaveDir + QStringLiteral("/QtKorvane.db");
}

// Runs before each data row, so a store opened in a test has to create its file unless the test
// put one there.
void tst_O_OMySql2::init()
{
    removeDatabaseFile();
}

// The check connection is closed and removed before the file is deleted, so no open handle points
// at a file that is gone. Neither call minds when a test made no such connection.
void tst_O_OMySql2::cleanup()
{
    QSqlDatabase::database(checkConnection, false).close();
    QSqlDatabase::removeDatabase(checkConnection);
    removeDatabaseFile();
}

void tst_O_OMySql2::freshFolderCreatesFileAndTable()
{
    auto store = openStore();
    // The spy is attached after init(), so a message sent during init() itself would not be
    // counted; one that was queued is, once the posted events are delivered at the end.
    QSignalSpy messages(store.get(), &O_OMySql2::message);
    QVERIFY(store->keyValue);
    QVERIFY(QFileInfo(m_dbPath).isFile());

    QSqlQuery schema(checkDb());
    QVERIFY(schema.exec(QStringLiteral("Select sql From sqlite_master Where type = 'table'")));
    QVERIFY(schema.next());
    // SQLite keeps the statement as written, but for its first two words.
    QCOMPARE(schema.value(0).toString(), QStringLiteral("CREATE TABLE") + createStatement.mid(12));
    QVERIFY2(!schema.next(), "the store made a table besides KeyValue");

    // Reading a missing key gives an empty text and must not create the entry.
    QCOMPARE(store->keyValue->getText(QStringLiteral("Wifi名称")), QString());
    QVERIFY(!store->keyValue->contains(QStringLiteral("Wifi名称")));
    // Delivers queued calls first, so that a message put off until after init() would show up in
    // the count.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(messages.count(), 0);
}

void tst_O_OMySql2::valuesSurviveReopen_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << "Wifi名称" << "Korvane-Office";
    QTest::newRow("quote in value") << "Wifi密码" << "it's 'secret'";
    QTest::newRow("quote in key") << "PLC_operator's note" << "check D100";
    QTest::newRow("quotes only") << "'" << "''";
    // These two would end the quoted text early and run a second statement if the texts were
    // pasted into SQL. They must come back unchanged, and the bystander row must survive.
    QTest::newRow("statement in key") << "x'); Drop Table KeyValue; --" << "kept";
    QTest::newRow("statement in value") << "note" << "'); Delete From KeyValue; --";
    // Percent and underscore are wildcards to LIKE; a lookup by key has to take them literally.
    QTest::newRow("like wildcards") << "程序%_停止" << "100%_";
    QTest::newRow("empty value") << "empty" << "";
    QTest::newRow("line breaks and backslash") << "multi\nline" << "a\\b\r\nc";
}

void tst_O_OMySql2::valuesSurviveReopen()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString bystander = QStringLiteral("bystander");
    {
        // The inner scope ends this store before the next one opens, so the values read below come
        // from the file and not from a model still in memory.
        auto store = openStore();
        QSignalSpy messages(store.get(), &O_OMySql2::message);
        QVERIFY(store->keyValue->updateText(bystander, QStringLiteral("untouched")));
        QVERIFY(store->keyValue->updateText(key, value));
        QCOMPARE(messages.count(), 0);
    }
    auto store = openStore();
    QVERIFY(store->keyValue->contains(key));
    QCOMPARE(store->keyValue->getText(key), value);
    QCOMPARE(store->keyValue->getText(bystander), QStringLiteral("untouched"));
    // Exactly the bystander and the tested key. A dropped table, an emptied table or a key split
    // in two would all change this count.
    QCOMPARE(store->keyValue->rowCount(), 2);
    QCOMPARE(storedRows(key), 1);
}

void tst_O_OMySql2::updateInsertDeleteSemantics()
{
    auto store = openStore();
    O_OKeyValueModel* kv = store->keyValue;
    QSignalSpy messages(store.get(), &O_OMySql2::message);

    // update replaces, never adds a second row
    QVERIFY(kv->updateText(QStringLiteral("ABC"), QStringLiteral("1")));
    QVERIFY(kv->updateText(QStringLiteral("ABC"), QStringLiteral("2")));
    // Counted in the file, since the model alone could hide a second row.
    QCOMPARE(storedRows(QStringLiteral("ABC")), 1);
    QCOMPARE(kv->getText(QStringLiteral("ABC")), QStringLiteral("2"));

    // keys are case-sensitive
    QVERIFY(!kv->contains(QStringLiteral("abc")));
    QCOMPARE(kv->getText(QStringLiteral("abc")), QString());

    // an empty value is a stored value
    QVERIFY(kv->updateText(QStringLiteral("blank"), QString()));
    QVERIFY(kv->contains(QStringLiteral("blank")));
    QCOMPARE(kv->getText(QStringLiteral("blank")), QString());

    // insert of a new key adds it
    QVERIFY(kv->insertOneText(QStringLiteral("new"), QStringLiteral("n")));
    QCOMPARE(kv->getText(QStringLiteral("new")), QStringLiteral("n"));
    QCOMPARE(messages.count(), 0);

    // insert of a stored key keeps the stored value and says it stored nothing
    QVERIFY(!kv->insertOneText(QStringLiteral("ABC"), QStringLiteral("3")));
    // This is what separates the two writes: updateText turned 1 into 2 above, while insertOneText
    // with 3 is refused and 2 stays.
    QCOMPARE(kv->getText(QStringLiteral("ABC")), QStringLiteral("2"));
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.at(0).at(0).toString().contains(QStringLiteral("ABC")),
             qPrintable(messages.at(0).at(0).toString()));
    QVERIFY2(!messages.at(0).at(0).toString().contains(QStringLiteral("3")),
             "a failure message must not show the value");
    messages.clear();

    // deleting a key that is not stored changes nothing and is no failure
    const int rows = kv->rowCount();
    // ABC, blank and new are stored by now, so rows is 3; it stays 3 after the missing key and
    // becomes 2 once ABC is deleted.
    QVERIFY(kv->deleteText(QStringLiteral("missing")));
    QCOMPARE(kv->rowCount(), rows);

    QVERIFY(kv->deleteText(QStringLiteral("ABC")));
    QVERIFY(!kv->contains(QStringLiteral("ABC")));
    QCOMPARE(storedRows(QStringLiteral("ABC")), 0);
    QCOMPARE(kv->rowCount(), rows - 1);
    QCOMPARE(messages.count(), 0);
}

// A select left half-read (more rows than one fetch) keeps a read lock on the
// file: every other writer of the file would find it locked.
void tst_O_OMySql2::largeTableLeavesFileUnlocked()
{
    auto store = openStore();
    O_OKeyValueModel* kv = store->keyValue;
    // Fills the table on the store's own connection but past the model, which therefore has to
    // select() before it knows the rows.
    QSqlQuery fill(QSqlDatabase::database());
    // One transaction around all inserts; otherwise each of the 600 would be a commit of its own
    // and wait for the disk.
    QVERIFY(fill.exec(QStringLiteral("Begin")));
    fill.prepare(QStringLiteral("Insert Into KeyValue Values (?, ?)"));
    // QSqlQueryModel fetches 255 rows at a time, so 600 rows take more than one fetch and a
    // half-read select would be left open.
    for (int i = 0; i < 600; ++i) {
        fill.bindValue(0, QStringLiteral("row%1").arg(i));
        fill.bindValue(1, QStringLiteral("v%1").arg(i));
        QVERIFY(fill.exec());
    }
    QVERIFY(fill.exec(QStringLiteral("Commit")));
    // Lets go of the statement, so that a lock seen later can be blamed on the model and not on
    // this query.
    fill.finish();
    QVERIFY(kv->select());
    // The full count shows that the model has read to the end of the table instead of stopping
    // after its first fetch.
    QCOMPARE(kv->rowCount(), 600);

    QVERIFY(kv->updateText(QStringLiteral("row599"), QStringLiteral("changed")));
    QVERIFY(kv->updateText(QStringLiteral("added"), QStringLiteral("a")));
    QVERIFY(kv->deleteText(QStringLiteral("row0")));
    // Still 600: one row changed, one added and one deleted.
    QCOMPARE(kv->rowCount(), 600);

    // This connection waits 100 ms at most, so a read lock kept by the model makes the update
    // below fail.
    QSqlQuery other(checkDb());
    QVERIFY2(other.exec(QStringLiteral("Update KeyValue Set Value = 'other' Where Key = 'row1'")),
             qPrintable(other.lastError().text()));
    QVERIFY(other.exec(QStringLiteral("Select Value From KeyValue Where Key = 'row599'")));
    QVERIFY(other.next());
    QCOMPARE(other.value(0).toString(), QStringLiteral("changed"));
    other.finish();
    QCOMPARE(storedRows(QStringLiteral("added")), 1);
    QCOMPARE(storedRows(QStringLiteral("row0")), 0);
    // The other connection wrote this value after the model's last write, so getText has to ask
    // the file and not the rows already loaded.
    QCOMPARE(kv->getText(QStringLiteral("row1")), QStringLiteral("other"));
}

void tst_O_OMySql2::modelShowsWholeTableForQml()
{
    auto store = openStore();
    O_OKeyValueModel* kv = store->keyValue;
    QSignalSpy resets(kv, &QAbstractItemModel::modelReset);

    QCOMPARE(kv->tableName(), QStringLiteral("KeyValue"));
    // With manual submit, an edit made in a view is not written to the file by itself.
    QCOMPARE(kv->editStrategy(), QSqlTableModel::OnManualSubmit);
    QCOMPARE(kv->record().fieldName(0), QStringLiteral("Key"));
    QCOMPARE(kv->record().fieldName(1), QStringLiteral("Value"));
    // The role names are Qt's defaults, so QML delegates reach the cell text as "display".
    QCOMPARE(kv->roleNames(), QSqlTableModel().roleNames());
    QCOMPARE(kv->roleNames().value(Qt::DisplayRole), QByteArray("display"));

    kv->updateText(QStringLiteral("a'1"), QStringLiteral("x'"));
    kv->updateText(QStringLiteral("b"), QStringLiteral("y"));
    kv->insertOneText(QStringLiteral("c"), QStringLiteral("z"));
    kv->deleteText(QStringLiteral("b"));
    // Four writes, so at least one reset for each; a view bound to the model learns of changes
    // through them.
    QVERIFY(resets.count() >= 4);
    // A filter left behind by a write would hide the other rows from the pages.
    QCOMPARE(kv->filter(), QString());
    // Of the three keys written, b was deleted again, which leaves a'1 and c.
    QCOMPARE(kv->rowCount(), 2);
    QCOMPARE(kv->data(kv->index(0, 0)).toString(), QStringLiteral("a'1"));
    QCOMPARE(kv->data(kv->index(0, 1)).toString(), QStringLiteral("x'"));
    QCOMPARE(kv->data(kv->index(1, 0)).toString(), QStringLiteral("c"));

    // reads leave the view alone
    resets.clear();
    kv->getText(QStringLiteral("a'1"));
    kv->contains(QStringLiteral("c"));
    // getText and contains must not select or filter on the model itself, or a list on screen
    // would jump with each lookup.
    QCOMPARE(resets.count(), 0);
    QCOMPARE(kv->rowCount(), 2);
}

void tst_O_OMySql2::combineQuotesValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("filter");

    QTest::newRow("plain") << "Wifi名称" << "Key = 'Wifi名称'";
    QTest::newRow("quote") << "it's" << "Key = 'it''s'";
    // The value holds four quotes. Doubled they are eight, inside the outer pair, so SQLite reads
    // one long text and no "or" condition.
    QTest::newRow("closing the text early") << "x' or '1'='1" << "Key = 'x'' or ''1''=''1'";
}

void tst_O_OMySql2::combineQuotesValue()
{
    QFETCH(QString, value);
    QFETCH(QString, filter);
    QCOMPARE(O_OSqlTableModelBase2::combine(QStringLiteral("Key"), value), filter);

    // the filter finds exactly the row of the value, whatever it holds
    auto store = openStore();
    O_OKeyValueModel* kv = store->keyValue;
    QVERIFY(kv->updateText(value, QStringLiteral("hit")));
    // The row that must not match: a filter that let the value escape its quotes would bring this
    // one in as well.
    QVERIFY(kv->updateText(QStringLiteral("other"), QStringLiteral("miss")));
    kv->setFilter(filter);
    QCOMPARE(kv->rowCount(), 1);
    QCOMPARE(kv->data(kv->index(0, 1)).toString(), QStringLiteral("hit"));
    // Clearing the filter brings both rows back.
    kv->setFilter(QString());
    QCOMPARE(kv->rowCount(), 2);
}

void tst_O_OMySql2::lookupsUseThePrimaryKeyIndex()
{
    auto store = openStore();
    O_OKeyValueModel* kv = store->keyValue;
    // Keys run from key0 to key49, so key42 and key7 are hits and key77 below is a miss. A miss
    // has to use the index too.
    for (int i = 0; i < 50; ++i)
        QVERIFY(kv->updateText(QStringLiteral("key%1").arg(i), QStringLiteral("v%1").arg(i)));

    sqlite3* handle = handleOf(QSqlDatabase::database());
    QVERIFY(handle);
    StatementLog log;
    // Tracing starts after the inserts, so the log holds the statements of the three lookups and
    // not those of the writes.
    sqlite3_trace_v2(handle, SQLITE_TRACE_PROFILE, &StatementLog::profile, &log);
    QCOMPARE(kv->getText(QStringLiteral("key42")), QStringLiteral("v42"));
    QVERIFY(kv->contains(QStringLiteral("key7")));
    QVERIFY(!kv->contains(QStringLiteral("key77")));
    // An empty mask turns tracing off. This must happen before log goes out of scope, because
    // SQLite keeps a bare pointer to it.
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);

    QVERIFY(!log.entries.isEmpty());
    for (const StatementLog::Entry& entry : qAsConst(log.entries)) {
        QVERIFY2(entry.fullScanSteps == 0, qPrintable(entry.sql));
        // The plan is asked for on the second connection, which reads the same schema from the
        // file and is not being traced.
        QSqlQuery plan(checkDb());
        QVERIFY(plan.prepare(QStringLiteral("Explain Query Plan ") + entry.sql));
        // Every placeholder needs a value or Qt refuses to run the statement. Which key is bound
        // does not matter here, as the plan is shown and the lookup itself is not run.
        for (int i = entry.sql.count(QLatin1Char('?')); i > 0; --i)
            plan.addBindValue(QStringLiteral("key1"));
        QVERIFY2(plan.exec(), qPrintable(plan.lastError().text()));
        QStringList details;
        // Column 3 of a query plan row is the readable detail; the earlier ones are numbers.
        while (plan.next())
            details << plan.value(3).toString();
        const QString text = details.join(QLatin1Char('|'));
        // sqlite_autoindex_KeyValue_1 is the name SQLite gives the index behind the primary key.
        // The two parts are looked for separately because the word COVERING may stand between
        // USING and INDEX.
        QVERIFY2(text.contains(QStringLiteral("SEARCH KeyValue USING"))
                     && text.contains(QStringLiteral("INDEX sqlite_autoindex_KeyValue_1 (Key=?)")),
                 qPrintable(entry.sql + QStringLiteral(" -> ") + text));
        QVERIFY2(!text.contains(QStringLiteral("SCAN")), qPrintable(entry.sql + QStringLiteral(" -> ") + text));
    }
}

void tst_O_OMySql2::saveTableKeyValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("storedBefore");

    QTest::newRow("new key inserts") << "程序1停止" << "1" << false;
    QTest::newRow("stored key replaces") << "程序1停止" << "2" << true;
    QTest::newRow("quotes in key and value") << "it's" << "'); Drop Table KeyValue; --" << true;
}

void tst_O_OMySql2::saveTableKeyValue()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, storedBefore);

    auto store = openStore();
    // The static functions report through instance() and not through the local store, so the spy
    // sits there. Nothing here calls init() on instance(), which is why openStore() comes first.
    QSignalSpy messages(O_OMySql2::instance(), &O_OMySql2::message);
    if (storedBefore)
        QVERIFY(store->keyValue->updateText(key, QStringLiteral("old")));
    QVERIFY(O_OMySql2::saveTableKeyValue(key, value));
    // One row in both cases: a stored key is replaced, a new one inserted.
    QCOMPARE(storedRows(key), 1);
    QCOMPARE(store->keyValue->getText(key), value);
    QCOMPARE(messages.count(), 0);
}

// Conditions that are accepted compare Key with one quoted text, by LIKE or by an equals sign. The
// refused column is needed because a refusal and a search without hits both give an empty map; the
// message tells them apart.
void tst_O_OMySql2::getTableKeyValue_data()
{
    using Map = QMap<QString, QString>;
    QTest::addColumn<QString>("condition");
    QTest::addColumn<Map>("expected");
    QTest::addColumn<bool>("refused");

    const Map all{{"程序1停止", "a"}, {"程序22停止", "b"}, {"程序3运行", "c"}, {"it's", "q"}};
    QTest::newRow("empty gives every entry") << QString() << all << false;
    QTest::newRow("like pattern") << " where Key like '程序%停止'"
                                  << Map{{"程序1停止", "a"}, {"程序22停止", "b"}} << false;
    QTest::newRow("keywords in any case") << " WHERE key LIKE '程序3%'" << Map{{"程序3运行", "c"}} << false;
    QTest::newRow("equal key with doubled quote") << " where Key = 'it''s'" << Map{{"it's", "q"}} << false;
    // The doubled quotes keep all of this inside one text, so it is a valid pattern that matches
    // nothing. The widened condition further down closes its text after x and is refused.
    QTest::newRow("quoted text stays a pattern") << " where Key like 'x'' or ''1''=''1'" << Map{} << false;
    QTest::newRow("appended statement refused") << " where Key like '程序%'; Drop Table KeyValue" << Map{} << true;
    QTest::newRow("widened condition refused") << " where Key = 'x' or 1=1" << Map{} << true;
    QTest::newRow("glued keyword refused") << " where Keylike '程序%'" << Map{} << true;
    QTest::newRow("equal without blanks") << " where Key='程序3运行'" << Map{{"程序3运行", "c"}} << false;
    QTest::newRow("other column refused") << " where Value = 'a'" << Map{} << true;
}

void tst_O_OMySql2::getTableKeyValue()
{
    using Map = QMap<QString, QString>;
    QFETCH(QString, condition);
    QFETCH(Map, expected);
    QFETCH(bool, refused);

    auto store = openStore();
    const Map all{{"程序1停止", "a"}, {"程序22停止", "b"}, {"程序3运行", "c"}, {"it's", "q"}};
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        QVERIFY(store->keyValue->updateText(it.key(), it.value()));

    QSignalSpy messages(O_OMySql2::instance(), &O_OMySql2::message);
    QCOMPARE(O_OMySql2::getTableKeyValue(condition), expected);
    QCOMPARE(messages.count(), refused ? 1 : 0);
    // Reads everything once more, which shows that the refused conditions, the one with Drop Table
    // among them, left the table whole.
    QCOMPARE(O_OMySql2::getTableKeyValue(QString()), all);
}

void tst_O_OMySql2::unusableDatabaseIsReported_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // said in the message, when given
    QTest::newRow("folder in place of the file") << "folder" << QString();
    QTest::newRow("file that is not SQLite") << "garbage" << QString();
    QTest::newRow("random bytes") << "random" << QString();
    QTest::newRow("truncated: the last pages cut off") << "truncated" << QString();
    QTest::newRow("truncated inside a page") << "cut" << QString();
    // A valid database whose table lost its primary key: which value holds
    // cannot be known.
    QTest::newRow("a key given twice") << "repeated" << QStringLiteral("键“Wifi名称”出现了不止一次");
    // There is one row and no repeated key here: the missing constraint alone is enough for the
    // store to refuse the file.
    QTest::newRow("a table without its primary key") << "unkeyed" << QStringLiteral("设置表的键没有主键约束");
    // A valid head and 3 GiB of zeros behind it (sparse: no disk).
    QTest::newRow("a zero tail of 3 GiB") << "tail" << QStringLiteral("文件比数据库长(3221225472字节");
}

void tst_O_OMySql2::unusableDatabaseIsReported()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // The bytes that go into the file for every kind but the folder. The branches below replace
    // this text with something closer to a real database.
    QByteArray garbage = QByteArray("QtKorvane settings, but not a database\n").repeated(200);
    qint64 sparseSize = 0;
    if (kind == QLatin1String("random")) {
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator random(70);
        garbage.resize(8192);
        for (char& byte : garbage)
            byte = char(random.bounded(256));
    } else if (kind == QLatin1String("truncated") || kind == QLatin1String("cut")) {
        // A real store with enough rows for several pages, then cut.
        {
            auto store = openStore();
            // 200 values of 100 bytes make 20000 bytes before the keys are counted, which takes
            // the file past the 4 * 4096 = 16384 bytes required below.
            for (int i = 0; i < 200; ++i)
                QVERIFY(store->keyValue->updateText(QStringLiteral("key%1").arg(i), QString(100, QLatin1Char('v'))));
        }
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray whole = file.readAll();
        QVERIFY(whole.size() > 4 * 4096);
        // Cutting 100 bytes off the end stops inside the last page, while 2 * 4096 leaves whole
        // pages and loses the rest. The two kinds of damage need not be noticed by the same check.
        garbage = kind == QLatin1String("cut") ? whole.left(whole.size() - 100) : whole.left(2 * 4096);
    } else if (kind == QLatin1String("tail")) {
        {
            auto store = openStore();
            QVERIFY(store->keyValue->updateText(QStringLiteral("Wifi名称"), QStringLiteral("office")));
        }
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        garbage = file.readAll();
        // 3 * 1024 * 1024 * 1024 is 3221225472, the byte count that the message has to name.
        sparseSize = qint64(3) * 1024 * 1024 * 1024;
    } else if (kind == QLatin1String("repeated") || kind == QLatin1String("unkeyed")) {
        {
            // Made by hand over the second connection: the store would create the table with its
            // primary key, and that would refuse the second row of the same key.
            QSqlDatabase db = checkDb();
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("Create Table KeyValue (Key nvarchar(300) Not NULL, Value nvarchar(300))")));
            QVERIFY(query.exec(QStringLiteral("Insert Into KeyValue Values ('Wifi名称', 'office')")));
            if (kind == QLatin1String("repeated"))
                QVERIFY(query.exec(QStringLiteral("Insert Into KeyValue Values ('Wifi名称', 'lab')")));
            // Closed before the bytes are read, so the file is complete and free for the rewrite
            // below.
            db.close();
        }
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        garbage = file.readAll();
        // Proves that the file is a real database, so that the refusal comes from its table and
        // not from an unreadable head.
        QVERIFY(garbage.startsWith("SQLite format 3"));
    }
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(m_dbPath));
    } else {
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(garbage), qint64(garbage.size()));
    }
    // Growing the file after the write adds zeros behind the valid head without writing them.
    if (sparseSize)
        QVERIFY(QFile::resize(m_dbPath, sparseSize));

    // createSql() on a store of its own has to fail by return value, before init() and its message
    // are tried.
    QVERIFY(!O_OMySql2().createSql());

    auto store = std::make_unique<O_OMySql2>();
    // Both spies are in place before init(), so no early message is missed.
    QSignalSpy initMessages(store.get(), &O_OMySql2::message);
    QSignalSpy staticMessages(O_OMySql2::instance(), &O_OMySql2::message);
    store->init();
    QVERIFY2(store->keyValue, "the pages need the model even without a file");
    // Waits instead of comparing at once, because the message need not have arrived when init()
    // returns.
    KTRY_COMPARE_WITH_TIMEOUT(initMessages.count(), 1, TestSupport::hangLimitMs);
    // Said with the file's name, and that it is kept.
    const QString said = initMessages.at(0).at(0).toString();
    QVERIFY2(said.startsWith(openFailed) && said.contains(m_dbPath) && said.contains(QStringLiteral("文件保持原样")),
             qPrintable(said));
    QVERIFY2(said.contains(reason), qPrintable(said));
    initMessages.clear();
    // A folder for this test alone, so that the copies counted below can come from nowhere else.
    QTemporaryDir recovery;
    O_OUnsavedEdits::setRecoveryFolder(recovery.path());
    // What earlier cases left is said first, out of the way.
    O_OUnsavedEdits::settleAll(1000);
    O_OUnsavedEdits::report();

    QVERIFY(!store->keyValue->updateText(QStringLiteral("Wifi密码"), QStringLiteral("pw")));
    QVERIFY(!store->keyValue->insertOneText(QStringLiteral("Wifi名称"), QStringLiteral("name")));
    QVERIFY(!store->keyValue->deleteText(QStringLiteral("Wifi名称")));
    // One message for each refused write; the opening message was cleared before.
    QCOMPARE(initMessages.count(), 3);
    // Typed while the store could not be opened, the values are still owed
    // at the end, each kept in a recovery copy; the delete owes nothing.
    O_OUnsavedEdits::settleAll(1000);
    // The update and the insert each carried a text, which makes two; the delete had none to lose.
    QCOMPARE(O_OUnsavedEdits::count(), 2);
    QCOMPARE(O_OUnsavedEdits::report(), 2);
    // The recovery folder is shared by the process and this one is deleted with the test, so later
    // tests must not be left pointing at it.
    O_OUnsavedEdits::setRecoveryFolder(QString());
    QCOMPARE(QDir(recovery.path()).entryList(QDir::Files).size(), 2);
    // Every read fails for the reason said at the start: not said each time.
    QCOMPARE(store->keyValue->getText(QStringLiteral("Wifi密码")), QString());
    QVERIFY(!store->keyValue->contains(QStringLiteral("Wifi密码")));
    QCOMPARE(initMessages.count(), 3);

    QVERIFY(!O_OMySql2::saveTableKeyValue(QStringLiteral("k"), QStringLiteral("v")));
    // The static write is told through instance(), which keeps it out of the count of the local
    // store.
    QCOMPARE(staticMessages.count(), 1);

    // the file is kept as it was
    if (kind == QLatin1String("folder")) {
        QVERIFY(QFileInfo(m_dbPath).isDir());
    } else {
        QFile file(m_dbPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The size is compared first, then the leading bytes alone: for the 3 GiB file this avoids
        // reading the zeros into memory.
        QCOMPARE(file.size(), sparseSize ? sparseSize : qint64(garbage.size()));
        QCOMPARE(file.read(garbage.size()), garbage);
    }
}

void tst_O_OMySql2::writeToMissingTableIsReported()
{
    auto store = openStore();
    QSignalSpy messages(store.get(), &O_OMySql2::message);
    QVERIFY(store->keyValue->updateText(QStringLiteral("a"), QStringLiteral("1")));
    // The table goes away behind the store's back, while the store still has the file open and
    // believes in its table.
    QVERIFY(QSqlQuery(checkDb()).exec(QStringLiteral("Drop Table KeyValue")));

    QVERIFY(!store->keyValue->updateText(QStringLiteral("a"), QStringLiteral("2")));
    QCOMPARE(messages.count(), 1);
    QVERIFY(!store->keyValue->contains(QStringLiteral("a")));
    // Here the failed read is told as well. It is a new failure in a store that did open, unlike
    // the reads of a store that was refused at the start.
    QCOMPARE(messages.count(), 2);
}

// A page's note that the store could not take is named at the end and kept
// in a recovery copy, as a file's edit is; a later write of it settles it,
// and a failed delete owes no text.
void tst_O_OMySql2::failedWriteIsOwedAtTheEnd()
{
    auto store = openStore();
    QTemporaryDir recovery;
    // Two folders: debts of earlier tests are copied into this one, so that recovery holds nothing
    // but what this test causes.
    QTemporaryDir earlier;
    // What earlier cases left owed is said first, out of the way.
    O_OUnsavedEdits::setRecoveryFolder(earlier.path());
    O_OUnsavedEdits::settleAll(1000);
    O_OUnsavedEdits::report();
    O_OUnsavedEdits::setRecoveryFolder(recovery.path());
    QVERIFY(QSqlQuery(checkDb()).exec(QStringLiteral("Drop Table KeyValue")));

    // A failed delete owes no text; a failed write owes its value until a
    // later write of the same key lands.
    QVERIFY(!store->keyValue->deleteText(QStringLiteral("gone")));
    QVERIFY(!store->keyValue->updateText(QStringLiteral("PLC/note 1"), QStringLiteral("pump 2")));
    // With a table back in place the next write of the same key can succeed, and that is what
    // settles the value owed for it.
    QVERIFY(QSqlQuery(checkDb()).exec(
        QStringLiteral("Create Table KeyValue (Key Text Primary Key Not Null, Value Text)")));
    QVERIFY(store->keyValue->updateText(QStringLiteral("PLC/note 1"), QStringLiteral("pump 3")));

    QVERIFY(QSqlQuery(checkDb()).exec(QStringLiteral("Drop Table KeyValue")));
    QVERIFY(!store->keyValue->insertOneText(QStringLiteral("PLC/note 2"), QStringLiteral("valve")));
    O_OUnsavedEdits::settleAll(1000);
    // Only note 2 is left: the delete owed nothing, and note 1 was settled when "pump 3" was
    // stored.
    QCOMPARE(O_OUnsavedEdits::count(), 1);
    QCOMPARE(O_OUnsavedEdits::report(), 1);
    O_OUnsavedEdits::setRecoveryFolder(QString());
    const QStringList copies = QDir(recovery.path()).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    // The copy is named after the database file and the key. The slash and the blank become
    // underscores, so "PLC/note 2" gives PLC_note_2 and cannot point into a subfolder.
    QVERIFY2(copies.first().startsWith(QStringLiteral("QtKorvane.db-PLC_note_2.recovered-")), qPrintable(copies.first()));
    QFile copy(recovery.filePath(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // The copy holds the bare value, ready to be pasted back, with no key or heading around it.
    QCOMPARE(copy.readAll(), QByteArray("valve"));
}

// A register note typed just before the close, its delayed save still
// pending, with the store unwritable: the end's steps in their order (the
// documents settled, the store's among them; then the delayed saves). The
// note's save fails after the store's document has settled: the failure is
// the end's all the same, said and copied, and the end's status follows.
void tst_O_OMySql2::noteTypedJustBeforeTheEndIsKept()
{
    auto store = openStore();
    QTemporaryDir recovery;
    QTemporaryDir earlier;
    // What earlier cases left owed is said first, out of the way.
    O_OUnsavedEdits::setRecoveryFolder(earlier.path());
    O_OUnsavedEdits::settleAll(1000);
    O_OUnsavedEdits::report();
    O_OUnsavedEdits::setRecoveryFolder(recovery.path());
    QVERIFY(QSqlQuery(checkDb()).exec(QStringLiteral("Drop Table KeyValue")));

    // As the register panel's note saves: 2 s after the last key.
    O_ODelayedSave note([&store] { store->keyValue->updateText(QStringLiteral("PLC/note 7"), QStringLiteral("pump")); },
                        2000);
    // The save is now pending and will not run by itself, as the test finishes without waiting for
    // its 2 seconds. Its function refers to store, which is declared earlier and so outlives it.
    note.start();
    // One deadline for both steps: time used up by the first is missing from the second.
    const QDeadlineTimer deadline(2000);
    O_OUnsavedEdits::settleAll(deadline);
    // Nothing is owed yet, because the note has not tried to reach the store.
    QCOMPARE(O_OUnsavedEdits::count(), 0);
    // Runs the pending save now. Its updateText meets the dropped table and fails, which raises
    // the count from 0 to 1 although settleAll has already run.
    O_ODelayedSave::flushAll(deadline);
    QCOMPARE(O_OUnsavedEdits::count(), 1);
    const int said = O_OUnsavedEdits::report();
    O_OUnsavedEdits::setRecoveryFolder(QString());
    // Something was reported, so the exit status is the one for unsaved edits, which is pinned to
    // 4 here.
    QCOMPARE(said > 0 ? O_OUnsavedEdits::exitStatus : 0, 4);
    const QStringList copies = QDir(recovery.path()).entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(copies.first().startsWith(QStringLiteral("QtKorvane.db-PLC_note_7.recovered-")), qPrintable(copies.first()));
    QFile copy(recovery.filePath(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), QByteArray("pump"));
    QVERIFY(QSqlQuery(checkDb()).exec(
        QStringLiteral("Create Table KeyValue (Key Text Primary Key Not Null, Value Text)")));
}

void tst_O_OMySql2::noUserDataFolderRefusesToOpen()
{
    // With an empty folder the path would shrink to /QtKorvane.db. A file that was already there
    // is not this test's doing, so its presence is noted first.
    const bool rootFileBefore = QFile::exists(QStringLiteral("/QtKorvane.db"));
    QtMyFile* files = QtMyFile::instance();
    const QString folder = files->genericSaveDir;
    files->genericSaveDir.clear();
    auto store = std::make_unique<O_OMySql2>();
    QSignalSpy messages(store.get(), &O_OMySql2::message);
    store->init();
    // Put back right after init() and before the first check, because a failing check returns at
    // once and would leave later tests without a folder.
    files->genericSaveDir = folder;

    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, TestSupport::hangLimitMs);
    QVERIFY(messages.at(0).at(0).toString().startsWith(openFailed));
    QVERIFY(!store->keyValue->updateText(QStringLiteral("k"), QStringLiteral("v")));
    if (!rootFileBefore)
        QVERIFY2(!QFile::exists(QStringLiteral("/QtKorvane.db")), "the store wrote to /");
}

namespace {
// Qt's own warnings of a query on a connection that is not open.
QAtomicInt notOpenWarnings;
// The handler that was installed before; countNotOpen passes every message on to it, so nothing
// disappears from the test output.
QtMessageHandler earlierHandler = nullptr;
// Counts the warnings by a part of Qt's text. The counter is atomic because messages may come from
// any thread.
void countNotOpen(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("database not open")))
        notOpenWarnings.ref();
    earlierHandler(type, context, text);
}
} // namespace

// Runs the same test twice: with the space used up, and with no room for a new file entry either.
void tst_O_OMySql2::fullDiskSaysOnceAndLeavesNoStore_data()
{
    QTest::addColumn<bool>("noInodeEither");
    QTest::newRow("no block left") << false;
    QTest::newRow("no inode left either") << true;
}

// The first start on a full disk: the store that cannot be made is said
// once; SQLite's empty file is not left for the next start to take for a
// store; the settings the pages read and write say nothing more on standard
// error.
void tst_O_OMySql2::fullDiskSaysOnceAndLeavesNoStore()
{
    QFETCH(bool, noInodeEither);
    FullFileSystem disk(QtMyFile::instance()->genericSaveDir, 64 * 1024, noInodeEither ? 64 : 0);
    // Where such a file system cannot be mounted, the test is skipped and not failed; the reason
    // is given in the output.
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system of our own: ") + disk.reason()));
    QVERIFY2(disk.fill(noInodeEither), qPrintable(disk.reason()));

    // The counter is shared by both data rows, so it starts again from zero.
    notOpenWarnings.storeRelaxed(0);
    earlierHandler = qInstallMessageHandler(countNotOpen);
    // A failing check leaves the function early; the guard puts the earlier handler back on that
    // way out too.
    auto restore = qScopeGuard([] { qInstallMessageHandler(earlierHandler); });
    auto store = std::make_unique<O_OMySql2>();
    QSignalSpy messages(store.get(), &O_OMySql2::message);
    QSignalSpy staticMessages(O_OMySql2::instance(), &O_OMySql2::message);
    store->init();
    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, TestSupport::hangLimitMs);
    QVERIFY2(messages.at(0).at(0).toString().startsWith(openFailed), qPrintable(messages.at(0).at(0).toString()));
    QVERIFY2(!QFileInfo::exists(m_dbPath), "an empty store file was left on the full disk");

    // 100 rounds of two reads each: if a read said anything, the message count of 1 or the warning
    // count of 0 below would be exceeded.
    for (int i = 0; i < 100; ++i) {
        const QString key = QStringLiteral("setting%1").arg(i);
        QCOMPARE(store->keyValue->getText(key), QString());
        QVERIFY(!store->keyValue->contains(key));
    }
    // A condition of the accepted form, so the empty result comes from the missing store and not
    // from a refusal.
    QVERIFY(O_OMySql2::getTableKeyValue(QStringLiteral(" where Key like 'setting%'")).isEmpty());
    QVERIFY(!O_OMySql2::saveTableKeyValue(QStringLiteral("k"), QStringLiteral("v")));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(messages.count(), 1);
    // A write the user asked for is still said, once per write.
    QCOMPARE(staticMessages.count(), 1);
    // The reads and writes must notice for themselves that the connection is closed; a query sent
    // anyway would make Qt warn.
    QCOMPARE(notOpenWarnings.loadRelaxed(), 0);
}

void tst_O_OMySql2::initTwiceAndKeyValueProperty()
{
    auto store = openStore();
    QSignalSpy changed(store.get(), &O_OMySql2::keyValueChanged);
    O_OKeyValueModel* first = store->keyValue;
    // A second init() must keep the model, as pages may already hold a pointer to it, and so there
    // is no change to announce.
    store->init();
    QCOMPARE(store->keyValue, first);
    QCOMPARE(store->property("keyValue").value<O_OKeyValueModel*>(), first);
    QCOMPARE(changed.count(), 0);

    // Setting the value it already has emits nothing, which keeps bindings from running for no
    // reason.
    store->set_keyValue(first);
    QCOMPARE(changed.count(), 0);
    O_OKeyValueModel other;
    QVERIFY(store->setProperty("keyValue", QVariant::fromValue(&other)));
    QCOMPARE(store->keyValue, &other);
    QCOMPARE(changed.count(), 1);
    // other is destroyed before store, so the first model is put back and the store is not left
    // with a pointer to a dead object.
    store->set_keyValue(first);
}

void tst_O_OMySql2::metaObjectOrder()
{
    const QMetaObject& store = O_OMySql2::staticMetaObject;
    // Indexes are counted from the class's own first method, so changes in the base class do not
    // move them.
    const int s = store.methodOffset();
    QCOMPARE(store.method(s + 0).methodSignature(), QByteArray("message(QString)"));
    QCOMPARE(store.method(s + 1).methodSignature(), QByteArray("keyValueChanged()"));
    QCOMPARE(store.method(s + 2).methodSignature(), QByteArray("set_keyValue(O_OKeyValueModel*)"));

    const QMetaObject& model = O_OKeyValueModel::staticMetaObject;
    const int m = model.methodOffset();
    const QList<QByteArray> invokables{"updateText(QString,QString)", "insertOneText(QString,QString)",
                                       "deleteText(QString)", "contains(QString)", "getText(QString)"};
    // For the model the number of methods is pinned as well: adding one fails here, even at the
    // end of the list. For the store just the first three are compared.
    QCOMPARE(model.methodCount() - m, invokables.size());
    for (int i = 0; i < invokables.size(); ++i)
        QCOMPARE(model.method(m + i).methodSignature(), invokables.at(i));
}

// Starts a QCoreApplication without a GUI, so the tests run without a display; the SQL models and
// the waiting for messages need no more than that.
QTEST_GUILESS_MAIN(tst_O_OMySql2)
#include "tst_o_omysql2.moc"
