/*
 * Puts rows into O_ODeviceModel through insertRow4G and insertRowDevice and reads back row counts,
 * cell texts and the inserted signal. The Device table is made once over the default connection,
 * which the store must have opened by then. It is emptied before each data row, so the expected
 * counts start from zero.
 */
#include <QTest>
#include <QSignalSpy>

#include <QSqlQuery>

#include "O_ODeviceModel.h"
#include "O_OMySql2.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

// The older device list on the store's database file.
class tst_O_ODeviceModel : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void fourGRowsNeedFifteenCharactersOnce_data();
    void fourGRowsNeedFifteenCharactersOnce();
    void serialRowsAreCheckedForDuplicates_data();
    void serialRowsAreCheckedForDuplicates();
};

void tst_O_ODeviceModel::initTestCase()
{
    // The temporary home has to exist before QtMyFile works out its folder, and that folder before
    // the store opens; the QSqlQuery without arguments then runs on the default connection.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QSqlQuery create;
    QVERIFY(create.exec(QStringLiteral("CREATE TABLE Device (Text1 TEXT, Text2 TEXT, Text3 TEXT, Id TEXT, "
                                       "Address TEXT, ComWay TEXT, ComName TEXT, Postscript TEXT)")));
}

void tst_O_ODeviceModel::init()
{
    QSqlQuery clear;
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM Device")));
}

void tst_O_ODeviceModel::fourGRowsNeedFifteenCharactersOnce_data()
{
    QTest::addColumn<QStringList>("imeis");
    QTest::addColumn<int>("rows");
    QTest::newRow("15 characters") << QStringList{"860000000000001"} << 1;
    QTest::newRow("14 characters") << QStringList{"86000000000000"} << 0;
    QTest::newRow("16 characters") << QStringList{"8600000000000012"} << 0;
    QTest::newRow("same IMEI twice") << QStringList{"860000000000001", "860000000000001"} << 1;
    // Eleven digits, the quote and three digits make 15 characters, so the length rule passes; the
    // second insert must still find the first row despite the quote.
    QTest::newRow("quote in the IMEI") << QStringList{"86000000000'001", "86000000000'001"} << 1;
}

void tst_O_ODeviceModel::fourGRowsNeedFifteenCharactersOnce()
{
    QFETCH(QStringList, imeis);
    QFETCH(int, rows);
    O_ODeviceModel model;
    QSignalSpy inserted(&model, &O_ODeviceModel::inserted);
    for (const QString& imei : imeis)
        model.insertRow4G(imei, QStringLiteral("123456"), QStringLiteral("pump"));
    QCOMPARE(model.rowCount(), rows);
    // insertRow4G stays silent even when it adds a row, unlike insertRowDevice below.
    QCOMPARE(inserted.size(), 0);
    if (rows == 0)
        return;
    // In table column order: the IMEI lands in ComName, column 6, and Text1 and Text2 both get
    // PLC.
    const QStringList expected{"PLC", "PLC", "", "", "", "4G", imeis.first(), "pump"};
    for (int column = 0; column < expected.size(); ++column)
        QCOMPARE(model.data(model.index(0, column)).toString(), expected.at(column));
    // The password is not kept; a second model reads the same file.
    O_ODeviceModel again;
    QCOMPARE(again.rowCount(), rows);
}

void tst_O_ODeviceModel::serialRowsAreCheckedForDuplicates_data()
{
    QTest::addColumn<QString>("comWay");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("rows");
    QTest::newRow("serial with address: once") << "SerialPort" << "01" << 1;
    // Of these cases, two identical inserts give one row just where the way is SerialPort and an
    // address is given.
    QTest::newRow("serial without address: every time") << "SerialPort" << "" << 2;
    QTest::newRow("4G: every time") << "4G" << "01" << 2;
}

void tst_O_ODeviceModel::serialRowsAreCheckedForDuplicates()
{
    QFETCH(QString, comWay);
    QFETCH(QString, address);
    QFETCH(int, rows);
    O_ODeviceModel model;
    QSignalSpy inserted(&model, &O_ODeviceModel::inserted);
    for (int i = 0; i < 2; ++i)
        model.insertRowDevice(QStringLiteral("PLC-Plus"), QStringLiteral("PLC"), QStringLiteral("5.7"),
                              QStringLiteral("ID1"), address, comWay, QStringLiteral("COM3"),
                              QStringLiteral("note"), -1);
    QCOMPARE(model.rowCount(), rows);
    // One signal for each stored row: a refused duplicate emits nothing, so 1 row means 1 signal.
    QCOMPARE(inserted.size(), rows);
    QCOMPARE(inserted.at(0).at(0).toString(), QStringLiteral("ID1"));
    QCOMPARE(model.data(model.index(0, O_ODeviceModel::ComName)).toString(), QStringLiteral("COM3"));
}

QTEST_MAIN(tst_O_ODeviceModel)
#include "tst_o_odevicemodel.moc"
