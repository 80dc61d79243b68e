#include <QtTest>

#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickdialog_p.h>

#include "Application.h"
#include "Kv.h"
#include "PageDevice.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"

namespace {

bool saveGrab(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREENS_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREENS_DIR)).filePath(name));
}

void add(const QList<QPair<QString, QString>>& fields)
{
    for (const auto& field : fields)
        Kv::instance()->addProperty(field.first, field.second);
    Kv::instance()->refreshDeviceInfo();
}

} // namespace

// The device centre on a real X server, grabbed for a person to look at:
// four cards, one of them online, and the add dialog over them.
class tst_DeviceCentreScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void fourCardsAndTheAddDialog();
};

void tst_DeviceCentreScreen::fourCardsAndTheAddDialog()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    {
        QFile list(Kv::filePath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{}\n");
    }
    QSignalSpy loaded(Kv::instance(), &Kv::deviceInfosChanged);
    new Application(nullptr);
    QVERIFY(app && app->pageDevice);
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
    QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, Application::deviceListDelayMs + 2000);

    const QString page = QStringLiteral(":/KvTestDevice.qml");
    add({{"uiPath", page}, {"COM", "1"}, {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
         {"stopBit", "1"}, {"postscript", "Boiler room"}});
    add({{"uiPath", page}, {"IMEI", "861234567890123"}, {"postscript", "Pump station"}});
    add({{"uiPath", page}, {"postscript", "Conveyor (WiFi direct)"}});
    add({{"uiPath", page}, {"COM", "/dev/ttyUSB0"}, {"baudRate", "9600"}, {"dataBit", "8"}, {"parityBit", "E"},
         {"stopBit", "1"}, {"postscript", "Packing line"}});
    QCOMPARE(Kv::instance()->deviceInfos.size(), 4);
    Kv::instance()->setDeviceOnline(QStringLiteral("0"), true);
    Kv::instance()->setDeviceText(QStringLiteral("1"), QStringLiteral("-71"));
    QTest::qWait(PageDevice::colourDelayMs + 200);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-cards.png")));

    QTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, 2000);
    app->pageDevice->dialog->open();
    QTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog->isOpened(), 2000);
    QVERIFY(saveGrab(app->mainWindow, QStringLiteral("devicecentre-adddialog.png")));
}

QTEST_MAIN(tst_DeviceCentreScreen)
#include "tst_devicecentrescreen.moc"
