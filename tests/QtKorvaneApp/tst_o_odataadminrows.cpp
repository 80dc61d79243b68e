#include <QTest>

#include "ItemFind.h"
#include "KTry.h"
#include "O_OComAdmin.h"
#include "O_ODeviceModel.h"
#include "O_ODeviceStatusInterface.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OSerialPortDevice.h"
#include "OlderDevicePage.h"
#include "TempDocuments.h"

namespace {

// The status object of list entry n.
O_ODeviceStatusInterface* statusOf(QQuickItem* page, int n)
{
    QObject* entry = TestSupport::findNamed(page, QStringLiteral("entry%1").arg(n));
    return entry ? entry->findChild<O_ODeviceStatusInterface*>(QStringLiteral("status")) : nullptr;
}

} // namespace

// The older device-centre page's rows take their places on the links of the
// data object: a serial row on its serial link, the Wi-Fi direct row on the
// Wi-Fi direct link, whose online state it then shows.
class tst_O_ODataAdminRows : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void rowsBindToTheirLinks();
};

void tst_O_ODataAdminRows::rowsBindToTheirLinks()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    OlderDevicePage::prepare();
    QVERIFY(O_ODataAdmin::createTables());
    O_ODeviceModel model;
    model.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QStringLiteral("5.7"),
                          QStringLiteral("0123456789ABCDEF01234567"), QStringLiteral("01"), O_ODeviceModel::SerialPort,
                          QStringLiteral("COM3"), QStringLiteral("Mixer"), -1);
    model.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                          O_ODeviceModel::WifiDirect, QStringLiteral("WifiDirect"), QStringLiteral("Bench"), -1);
    QCOMPARE(model.rowCount(), 2);

    O_ODataAdmin admin;
    admin.wifiDirectListenAddress = QHostAddress::LocalHost;
    admin.wifiDirectListenPort = 0;
    admin.set_deviceModel(&model);
    admin.addToSqlData();
    QVERIFY(admin.wifiDirectDevice);
    O_OSerialPortDevice serial;
    admin.serialPortDevices.insert(QStringLiteral("COM3"), &serial);

    OlderDevicePage shown;
    QString error;
    QVERIFY2(shown.show(&admin, QSize(800, 640), &error), qPrintable(error));
    QQuickItem* page = shown.page;

    O_ODeviceStatusInterface* serialRow = nullptr;
    KTRY_VERIFY((serialRow = statusOf(page, 0)));
    O_ODeviceStatusInterface* wifiRow = statusOf(page, 1);
    QVERIFY(wifiRow);
    QCOMPARE(serial.statusInterface.data(), serialRow);
    QCOMPARE(admin.wifiDirectDevice->statusInterface.data(), wifiRow);
    QCOMPARE(wifiRow->online, 0);
    admin.setWifiDirectOnline(true);
    emit admin.wifiDirectOnlineChanged(true);
    QCOMPARE(wifiRow->online, 1);
    QCOMPARE(serialRow->online, 0); // a serial row shows no state of its own here

    // The monitor opened from an entry polls that entry's link: the Wi-Fi
    // direct row's handler; the serial row's port is not open, and a row
    // that is not there has no link either, which the user is told.
    QStringList said;
    connect(&admin, &O_OData::popUpMessage, this, [&said](const QString& line) { said << line; });
    QVERIFY(admin.monitorDeviceRow(1));
    QCOMPARE(admin.currentAdministrator.data(), static_cast<QtComAdministrator*>(admin.wifiDirectDevice->handler));
    QVERIFY(said.isEmpty());
    QVERIFY(!admin.monitorDeviceRow(0));
    QVERIFY(!admin.currentAdministrator);
    QVERIFY(!admin.monitorDeviceRow(7));
    QCOMPARE(said.size(), 2);
}

QTEST_MAIN(tst_O_ODataAdminRows)
#include "tst_o_odataadminrows.moc"
