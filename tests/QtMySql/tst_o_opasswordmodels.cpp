/*
 * Writes rows through the table models and checks them against plain SQL on the same database, so
 * a value that was really stored can be told from one a model only holds in memory. initTestCase
 * prepares the store and creates the tables once; init empties four of them before each case, so
 * the cases share the tables but no rows. A typical case inserts, edits or deletes through a
 * model, counts or reads the rows with rawCount and rawRow, then asks the model again and checks
 * that the lookup left no filter behind.
 */
#include <QTest>
#include <QSignalSpy>

#include <QSqlQuery>
#include <QSqlRecord>

#include "O_O.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OKorvane4GModel.h"
#include "O_OMySql2.h"
#include "O_OPlcPasswordModel.h"
#include "O_OSerialPortModel.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

namespace {

// What the file itself holds, past every model.
QStringList rawRow(const QString& table, const QString& key, const QString& value)
{
    QSqlQuery query;
    // Table and column names cannot be bound as parameters, so they are put into the text; only
    // the value is bound.
    query.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, key));
    query.addBindValue(value);
    QStringList row;
    // Only the first match is read. No match and a failed query both give an empty list, so a
    // caller must check the size before using at().
    if (query.exec() && query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            row << query.value(i).toString();
    }
    return row;
}

int rawCount(const QString& table)
{
    QSqlQuery query(QStringLiteral("SELECT count(*) FROM ") + table);
    // A failed query gives -1, which keeps it apart from an empty table's 0.
    return query.next() ? query.value(0).toInt() : -1;
}

}

// The password and serial-port tables of the older device list on the
// store's database file, with the tables as their owner creates them.
class tst_O_OPasswordModels : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void tablesHaveTheirColumns();
    void constructionWritesNothing();
    void plcPasswordsReplaceAndEdit();
    void plcPasswordLookUp_data();
    void plcPasswordLookUp();
    void modulePasswords();
    void fourGDeviceKeepsItsPassword();
};

void tst_O_OPasswordModels::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_ODataAdmin::createTables());
    QVERIFY(O_ODataAdmin::createTables()); // again: nothing lost, nothing failed
}

void tst_O_OPasswordModels::init()
{
    // Only rows are deleted, so the tables made in initTestCase stay usable for the next case.
    for (const char* table : {"Device", "PlcPassword", "Korvane4G", "SerialPort"}) {
        QSqlQuery clear;
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM ") + table));
    }
}

void tst_O_OPasswordModels::tablesHaveTheirColumns()
{
    O_ODeviceModel devices;
    QCOMPARE(devices.columnCount(), 8);
    // The empty strings are padding that make indexOf return the wanted column: Id is 3 and
    // ComName is 6.
    for (const char* name : {"Id", "Address", "ComWay", "ComName"})
        QCOMPARE(devices.fieldIndex(QLatin1String(name)),
                 QStringList({"", "", "", "Id", "Address", "ComWay", "ComName"}).indexOf(QLatin1String(name)));
    O_OPlcPasswordModel plc;
    QCOMPARE(plc.fieldIndex(QStringLiteral("Id")), 0);
    QCOMPARE(plc.columnCount(), 3);
    O_OKorvane4GModel modules;
    QCOMPARE(modules.fieldIndex(QStringLiteral("Imei")), 0);
    QCOMPARE(modules.columnCount(), 2);
    O_OSerialPortModel ports;
    ports.insertRowSerialPort(QStringLiteral("ttyUSB0"), 115200, 8, 0, 1);
    // The inserted port must not reach the database, so the count read by SQL stays 0.
    QCOMPARE(rawCount(QStringLiteral("SerialPort")), 0);
}

// No sample row written, no real row of any number removed, nothing later.
void tst_O_OPasswordModels::constructionWritesNothing()
{
    {
        // The first model is destroyed before the second is built, so the single row the second
        // one shows can only come from the database.
        O_OPlcPasswordModel first;
        first.insertRow(QStringLiteral("123456789012345"), QStringLiteral("111111"), QStringLiteral("222222"));
    }
    O_OPlcPasswordModel model;
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(rawCount(QStringLiteral("PlcPassword")), 1);
}

void tst_O_OPasswordModels::plcPasswordsReplaceAndEdit()
{
    O_OPlcPasswordModel model;
    const QString id = QStringLiteral("100000000000001");
    model.insertRow(id, QStringLiteral("111111"), QStringLiteral("222222"));
    // A second insert under the same Id replaces the row: one row is left, holding 333333 and
    // 444444.
    model.insertRow(id, QStringLiteral("333333"), QStringLiteral("444444"));
    QCOMPARE(rawCount(QStringLiteral("PlcPassword")), 1);
    // Enciphered in the file.
    const QStringList row = rawRow(QStringLiteral("PlcPassword"), QStringLiteral("Id"), id);
    QCOMPARE(row.size(), 3);
    QVERIFY(!row.at(1).contains(QStringLiteral("333333")));
    QCOMPARE(O_O::decryption(row.at(1)), QStringLiteral("333333"));
    QCOMPARE(O_O::decryption(row.at(2)), QStringLiteral("444444"));

    model.editRow(id, QStringLiteral("555555"), QStringLiteral("666666"));
    // Editing an Id that has no row adds one, so the count goes from 1 to 2. The 4G model's
    // editRow differs: there an unknown key adds nothing.
    model.editRow(QStringLiteral("100000000000002"), QStringLiteral("777777"), QStringLiteral("888888"));
    QCOMPARE(rawCount(QStringLiteral("PlcPassword")), 2);
    QCOMPARE(model.getPassword(id), QStringLiteral("050505050505060606060606"));
    // The lookup must not leave the model narrowed to one Id: the filter is empty again and both
    // rows show.
    QCOMPARE(model.filter(), QString());
    QCOMPARE(model.rowCount(), 2);
    model.deleteRow(id);
    QCOMPARE(rawCount(QStringLiteral("PlcPassword")), 1);
    QCOMPARE(model.getPassword(id), QString());
    QCOMPARE(model.rowCount(), 1);

    QSignalSpy asked(&model, &O_OPlcPasswordModel::qmlInputPassword);
    model.qmlInputPasswordDialog(nullptr, QStringLiteral("wrong password"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().at(0).toString(), QStringLiteral("wrong password"));
}

void tst_O_OPasswordModels::plcPasswordLookUp_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    // Each digit becomes two characters and the second password follows the first: 870392 gives
    // 080700030902 and 290817 gives 020900080107.
    QTest::newRow("two six-digit passwords") << "870392" << "290817" << "080700030902020900080107";
    // The second password is valid in each of the failing rows, so one bad password is enough to
    // empty the whole answer.
    QTest::newRow("five digits") << "87039" << "290817" << "";
    QTest::newRow("a letter is no digit") << "87039a" << "290817" << "";
    QTest::newRow("seven digits") << "8703921" << "290817" << "";
}

void tst_O_OPasswordModels::plcPasswordLookUp()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    O_OPlcPasswordModel model;
    const QString id = QStringLiteral("200000000000001");
    model.insertRow(id, first, second);
    // A second controller shows that the lookup goes by Id. The row count of 2 below also shows
    // that insertRow stores a malformed password; it is getPassword that turns it down.
    model.insertRow(QStringLiteral("200000000000002"), QStringLiteral("000000"), QStringLiteral("000000"));
    QCOMPARE(model.getPassword(id), expected);
    QCOMPARE(model.getPassword(QStringLiteral("no such controller")), QString());
    QCOMPARE(model.filter(), QString());
    QCOMPARE(model.rowCount(), 2);
}

void tst_O_OPasswordModels::modulePasswords()
{
    O_OKorvane4GModel model;
    const QString imei = QStringLiteral("860000000000001");
    model.insertRow(imei, QStringLiteral("abc123"));
    model.insertRow(imei, QStringLiteral("xyz789"));
    QCOMPARE(rawCount(QStringLiteral("Korvane4G")), 1);
    const QStringList row = rawRow(QStringLiteral("Korvane4G"), QStringLiteral("Imei"), imei);
    QVERIFY(!row.value(1).contains(QStringLiteral("xyz789")));
    QCOMPARE(model.getPassword(imei), QStringLiteral("xyz789"));
    model.editRow(imei, QStringLiteral("new456"));
    QCOMPARE(model.getPassword(imei), QStringLiteral("new456"));
    model.editRow(QStringLiteral("860000000000002"), QStringLiteral("nope"));
    QCOMPARE(rawCount(QStringLiteral("Korvane4G")), 1);
    QCOMPARE(model.getPassword(QStringLiteral("860000000000002")), QString());
    QCOMPARE(model.filter(), QString());
    model.deleteRow(imei);
    QCOMPARE(rawCount(QStringLiteral("Korvane4G")), 0);
}

void tst_O_OPasswordModels::fourGDeviceKeepsItsPassword()
{
    O_ODeviceModel devices;
    const QString imei = QStringLiteral("860000000000003");
    devices.insertRow4G(imei, QStringLiteral("123456"), QStringLiteral("pump"));
    // The second insert brings another password for the same module, yet 123456 must survive in
    // Korvane4G, whereas O_OKorvane4GModel's own insertRow replaces it.
    devices.insertRow4G(imei, QStringLiteral("999999"), QStringLiteral("pump"));
    QCOMPARE(rawCount(QStringLiteral("Device")), 1);
    O_OKorvane4GModel modules;
    QCOMPARE(modules.getPassword(imei), QStringLiteral("123456"));
    QVERIFY(!rawRow(QStringLiteral("Korvane4G"), QStringLiteral("Imei"), imei).value(1).contains(
            QStringLiteral("123456")));
}

QTEST_MAIN(tst_O_OPasswordModels)
#include "tst_o_opasswordmodels.moc"
