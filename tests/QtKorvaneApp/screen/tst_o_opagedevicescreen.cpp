/*
 * Fills a device model with three rows, hands it to a data admin and shows the page over that
 * admin, then saves one picture of the list and one of the open dialog. The order matters: the
 * table is created before the rows go in, and each grab waits for the state it is meant to show.
 * The checks cover the row count, the dialog's opened state and the saving of both files, not what
 * the pictures look like.
 */
#include <QTest>

#include <QSqlQuery>
#include <QtQuickTemplates2/private/qquickdialog_p.h>

#include "../OlderDevicePage.h"
#include "KTry.h"
#include "O_ODeviceModel.h"
#include "TempDocuments.h"

namespace {

// Returns false for a null grab or a failed write. The result of mkpath is not looked at, since a
// folder that could not be made shows up as a failed save.
bool saveScreen(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREEN_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREEN_DIR)).filePath(name));
}

} // namespace

// The older device-centre page with three devices, one online, and its add
// dialog, on a real X server, grabbed for a person to look at.
class tst_O_OPageDeviceScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void pageWithDevicesAndAddDialog();
};

void tst_O_OPageDeviceScreen::pageWithDevicesAndAddDialog()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("needs a display (run under xvfb-run)");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    OlderDevicePage::prepare();
    // Given no connection, the query runs on the default one, which therefore has to be open by
    // this point.
    QSqlQuery create;
    QVERIFY(create.exec(QStringLiteral("CREATE TABLE Device (Text1 TEXT, Text2 TEXT, Text3 TEXT, Id TEXT, "
                                       "Address TEXT, ComWay TEXT, ComName TEXT, Postscript TEXT)")));
    O_ODeviceModel model;
    model.insertRow4G(QStringLiteral("860000000000001"), QString(), QStringLiteral("Pump house"));
    model.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                          O_ODeviceModel::WifiDirect, QStringLiteral("WifiDirect"), QStringLiteral("Bench"), -1);
    model.insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QStringLiteral("5.7"),
                          QStringLiteral("0123456789ABCDEF01234567"), QStringLiteral("01"), O_ODeviceModel::SerialPort,
                          QStringLiteral("COM3"), QStringLiteral("Mixer"), -1);
    O_ODataAdmin admin;
    admin.set_deviceModel(&model);
    admin.wifiDirectOnline = true;
    OlderDevicePage shown;
    QString error;
    QVERIFY2(shown.show(&admin, QSize(1280, 720), &error), qPrintable(error));
    QQuickItem* page = shown.page;
    QQuickWindow* window = &shown.window;
    QObject* list = page->findChild<QObject*>(QStringLiteral("deviceList"));
    QVERIFY(list);
    // One row for each of the three inserts above, so the grab does not catch a list still
    // filling.
    KTRY_COMPARE(list->property("count").toInt(), 3);
    QVERIFY(saveScreen(window, QStringLiteral("o_opagedevice.png")));

    auto* dialog = page->findChild<QQuickDialog*>(QStringLiteral("addDialog"));
    dialog->open();
    // open() only starts the opening; isOpened() turns true once any enter transition has ended,
    // so the picture shows no half-faded dialog.
    KTRY_VERIFY(dialog->isOpened());
    QVERIFY(saveScreen(window, QStringLiteral("o_opagedevice_add.png")));
    shown.made.reset();
}

QTEST_MAIN(tst_O_OPageDeviceScreen)
#include "tst_o_opagedevicescreen.moc"
