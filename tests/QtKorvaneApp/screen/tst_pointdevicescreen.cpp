/*
 * Two views are built in C++, each in a window of its own, and filled with data the test makes up:
 * device records set in Kv, and program files written to the save folder. Each test waits until
 * its list holds the expected number of entries and only then saves a picture. The set-up runs
 * once before both and initialises the singletons they share.
 */
#include <QTest>

#include <QFile>
#include <QJsonObject>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>

#include "Folder.h"
#include "KTry.h"
#include "Kv.h"
#include "O_OLineEdit.h"
#include "O_OPLC.h"
#include "PagePointDevice.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "ScreenGrab.h"
#include "TempDocuments.h"
#include "Ui.h"
#include "WindowRest.h"

namespace {

bool saveScreen(QQuickWindow* window, const QString& name)
{
    return TestSupport::saveScreenImage(window->grabWindow(), QStringLiteral(KORVANE_SCREEN_DIR), name);
}

} // namespace

// The device-selection page with devices, and the program file list, on a
// real X server, grabbed for a person to look at.
class tst_PointDeviceScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void selectionPageWithDevices();
    void programFileList();
};

void tst_PointDeviceScreen::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OPLC::instance()->init();
}

void tst_PointDeviceScreen::selectionPageWithDevices()
{
    QQuickWindow window;
    window.resize(1280, 500);
    auto* page = new PagePointDevice(window.contentItem());
    page->setSize(QSizeF(1280, 500));
    // The property name must stay spelled this way: setProperty with an undeclared name raises no
    // error, it just adds a dynamic property.
    page->listView->setProperty("deviceTpye", 1);
    QJsonObject records;
    records.insert("0", QJsonObject{{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890123"}, {"postscript", "Pump station"}});
    records.insert("1", QJsonObject{{"uiPath", ":/PLC_WiFi.qml"}, {"postscript", "Conveyor"}});
    records.insert("2", QJsonObject{{"uiPath", ":/PLC_WiFiRouter.qml"}, {"IMEI", "A0B1C2D3E4F50617"},
                                    {"postscript", "Cold store"}});
    // The fourth record is there to be left out: the list must settle at three entries, not four.
    records.insert("3", QJsonObject{{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", "1"}, {"postscript", "not listed"}});
    Kv::instance()->deviceInfos = records;
    // The records are assigned straight to the member, so the change signal is emitted by hand.
    emit Kv::instance()->deviceInfosChanged();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* list = qobject_cast<QQuickListView*>(page->listView);
    KTRY_COMPARE(list->count(), 3);
    // The count can be right before the delegates exist, and itemAtIndex gives null until then;
    // the click below needs a real item.
    KTRY_VERIFY(list->itemAtIndex(2));
    QMetaObject::invokeMethod(list->itemAtIndex(0)->childItems().value(0), "clicked");
    page->addressInput->setText(QStringLiteral("2"));
    QVERIFY(TestSupport::waitForFrame(&window));
    QVERIFY(saveScreen(&window, QStringLiteral("pointdevice-page.png")));
}

void tst_PointDeviceScreen::programFileList()
{
    // Five names, matching the five entries awaited below; they mix upper and lower case, a space
    // and a doubled suffix. Each file is closed at the end of its turn, so its text is on disk
    // before the list is created.
    for (const char* name : {"Boiler.txt", "Conveyor.txt", "Packing line.txt", "pump.txt", "a.txt.txt"}) {
        QFile file(QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + QString::fromUtf8(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Task67\n");
    }
    QQuickWindow window;
    window.resize(400, 600);
    auto* flickable = qobject_cast<QQuickFlickable*>(Ui::instance()->create(QUrl(QStringLiteral("qrc:/FolderQml.qml"))));
    QVERIFY(flickable);
    flickable->setParentItem(window.contentItem());
    flickable->setSize(QSizeF(400, 600));
    auto* folder = qvariant_cast<Folder*>(flickable->property("t_t"));
    QVERIFY(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_COMPARE_WITH_TIMEOUT(folder->sections.value(0).fileItems.size(), 5, 3000);
    // Five entries are not enough to grab on: the wait outlasts Folder's second fill delay by 100
    // ms.
    QTest::qWait(Folder::secondFillDelayMs + 100);
    QVERIFY(saveScreen(&window, QStringLiteral("folder-list.png")));
}

QTEST_MAIN(tst_PointDeviceScreen)
#include "tst_pointdevicescreen.moc"
