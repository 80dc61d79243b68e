/*
 * Drives the device centre inside one real Application object and checks what its cards, device
 * pages, tool bar and add dialog show. Tests put a record together as properties on the Kv
 * singleton, refresh it into a device, and then read the result back from the list view, the page
 * items or the registry. The window, the page, its dialog and Kv are built once and shared by the
 * tests, so the registry is emptied before each one, and a test that changes a dialog field or a
 * static delay puts it back. Items that appear later than the call that causes them are awaited
 * with the KTRY macros before they are dereferenced.
 */
#include "KTry.h"
#include "WaitLimit.h"
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QtQuickTemplates2/private/qquickcontainer_p.h>

#include <algorithm>

#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuick/private/qquickimage_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>
#include <QtQuickTemplates2/private/qquickicon_p.h>
#include <QtQuickTemplates2/private/qquickpage_p.h>
#include <QtQuickTemplates2/private/qquickroundbutton_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktoolbar_p.h>

#include "Application.h"
#include "FastAnimations.h"
#include "Kv.h"
#include "MainItem.h"
#include "PageDevice.h"
#include "Tr.h"
#include "PageDeviceItem.h"
#include "PageHeader.h"
#include "O_OItemDelegateText.h"
#include "O_OLineBottom.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextField.h"
#include "O_OTextFit.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ShownTexts.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ToolBarDeviceCenter.h"
#include "Ui.h"

#include <QtQml/QQmlComponent>

namespace {

// Stands in as uiPath for the program's own device pages, so a test can have a record with a page
// whatever pages the build contains.
const QString testPage = QStringLiteral(":/KvTestDevice.qml");

QString bottomText()
{
    return app->bottomText ? app->bottomText->text() : QString();
}

// Callers use the result without a null check; that holds because initTestCase fails when the
// application has no pageDevice.
QQuickListView* deviceList()
{
    return app->pageDevice ? app->pageDevice->listView : nullptr;
}

// Null while the list has no delegate for the row, since itemAtIndex only returns items that exist
// at the moment. Tests therefore wait for card(n) after adding devices, and then for the card's
// own members, before reading them.
PageDeviceItem* card(int row)
{
    QQuickItem* item = deviceList()->itemAtIndex(row);
    return item ? item->findChild<PageDeviceItem*>() : nullptr;
}

// The form is the first child of the dialog's content item. The result is null both before the
// dialog exists and while its content is still empty, so one wait on this function covers both.
QQuickItem* dialogContent()
{
    QQuickDialog* dialog = app->pageDevice->dialog;
    return dialog && !dialog->contentItem()->childItems().isEmpty() ? dialog->contentItem()->childItems().first()
                                                                   : nullptr;
}

// A field of the add dialog by its row's name.
QObject* field(const char* name)
{
    // Searches the whole form, so dialogContent() must already be non-null. An unknown name gives
    // null, which dialogOkPerKind relies on to prove that a path is not an editable field.
    QObject* row = dialogContent()->findChild<QObject*>(QString::fromLatin1(name));
    return row;
}

// Completes the pending record in Kv and turns it into a device. Properties added to Kv beforehand
// become part of the same record, as cardShowsRecordTexts does with the serial settings. A null
// path leaves uiPath out altogether and so makes a device without a page, which is why the test is
// isNull() and not isEmpty().
void addDevice(const QString& path, const QString& note = QString())
{
    Kv* kv = Kv::instance();
    if (!path.isNull())
        kv->addProperty(Kv::uiPath, path);
    kv->addProperty(Kv::postscript, note);
    kv->refreshDeviceInfo();
}

// An invalid colour stands for a missing card or portrait. It equals none of the expected colours,
// so a waiting comparison goes on polling instead of dereferencing null.
QColor portrait(int row)
{
    PageDeviceItem* c = card(row);
    return c && c->headPortrait ? c->headPortrait->color() : QColor();
}

} // namespace

// The device centre as the application builds it: page, cards, tool bar and
// add dialog over the real registry. The device pages are the test's own.
class tst_PageDevice : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    // Qt Test runs initTestCase once, init before each test function and again before each data
    // row, and the tests in the order declared here. A slot ending in _data supplies the rows for
    // the test of the same name.
    void initTestCase();
    void init();
    void pageIsPlacedWithOneDialog();
    void noDeviceSelectsNothing();
    void rebuildSelectsAndShowsTheLastDevice();
    void cardsAreOneEighthHigh();
    void connectionText_data();
    void connectionText();
    void cardShowsRecordTexts();
    void clickShowsTheCardsOwnPage();
    void colourAfterTwoHundredMilliseconds();
    void signalTextGoesToTheRecordsCard();
    void contextMenuDeleteAndDisabledEdit();
    void dialogOkPerKind_data();
    void dialogOkPerKind();
    void dialogCancelAddsNothingAndFieldsAreKept();
    void qrTags_data();
    void qrTags();
    void toolBarTextsAndLogo();
    void addButtonOpensTheOneDialog();
    void dialogRowsKeepOneHeight_data();
    void dialogRowsKeepOneHeight();
    void pageHeaderGeometry_data();
    void pageHeaderGeometry();

private:
    // Kept out of the private slots, because Qt Test would otherwise run it as a test of its own.
    void clearRegistry();
};

void tst_PageDevice::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    // Type registration, translator and file location are set up before the Application is
    // constructed, since the documents it loads and the registry path depend on them.
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // An empty list on disk, so the registry's own load can be waited for
    // before the tests change the list.
    {
        // The inner scope ends the QFile's life, which closes and flushes the file before anything
        // can read it.
        QFile list(Kv::filePath());
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{}\n");
    }
    // Connected before the Application exists, so the signal from the first load cannot be missed.
    QSignalSpy loaded(Kv::instance(), &Kv::deviceInfosChanged);
    // The list at once: the delay keeps the program's first frame quick,
    // the tests wait for the load itself.
    Application::setDeviceListDelay(0);
    // The add-device dialog fades in and out: the cases wait for it to be
    // open or closed, not for the fade.
    TestSupport::speedUpAnimations();
    // The pointer is not kept here; everything below reaches the object through the global app,
    // and the next check makes sure that it was set.
    new Application(nullptr);
    QVERIFY(app && app->mainItem);
    // The window starts on the PLC tab: these tests look at the device centre.
    if (auto* bar = qobject_cast<QQuickContainer*>(app->mainItem->tabBar))
        bar->setCurrentIndex(0);
    if (!app->pageDevice) {
        // Loads the document a second time only to obtain the QML error text, so that the failure
        // says why there is no page.
        QQmlComponent probe(Ui::instance()->engine, QUrl("qrc:/PageDeviceQml.qml"));
        QFAIL(qPrintable("the device-centre document did not load: " + probe.errorString()));
    }
    QVERIFY(QTest::qWaitForWindowExposed(app->mainWindow));
    // Waiting for the load here keeps it from arriving in the middle of a test and replacing the
    // records that test has added.
    KTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, Application::deviceListDelayMs + 2000);
}

// Runs before every data row too, which is why the data-driven tests can expect their first device
// under the key "0".
void tst_PageDevice::init()
{
    clearRegistry();
}

void tst_PageDevice::clearRegistry()
{
    Kv* kv = Kv::instance();
    // Ends only because each removeDevice(0) shrinks the registry, and that has to hold for keys
    // with gaps as well: contextMenuDeleteAndDisabledEdit leaves "0" and "2" behind.
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
    // Drops properties of a record that was begun but never refreshed; they would otherwise slip
    // into the next test's first device.
    kv->newDeviceInfo = QJsonObject();
    // Deleted after the removals, so that whatever they write to disk goes with it.
    QFile::remove(Kv::filePath());
    app->bottomText->clear();
}

void tst_PageDevice::pageIsPlacedWithOneDialog()
{
    QQuickItem* page = app->deviceCentreItem;
    QVERIFY(page);
    // Both parents are checked because they mean different things: parentItem() decides where the
    // page is drawn and clipped, parent() which object deletes it.
    QCOMPARE(page->parentItem(), app->mainItem->deviceListHolder);
    QCOMPARE(page->parent(), app->mainItem->deviceListHolder);
    QCOMPARE(app->pageDevice->names, (QList<QString>{"DeviceCenter", "PLCProgram"}));
    // The dialog may come later than the page, on a retry tick, so its existence is awaited and
    // not assumed.
    KTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, TestSupport::hangLimitMs);
    QQuickDialog* dialog = app->pageDevice->dialog;
    QCOMPARE(dialog->parentItem(), page);
    QCOMPARE(dialog->title(), QStringLiteral("Add Device"));
    QVERIFY(dialogContent());
    // The size follows the page's next change of size.
    page->setHeight(page->height() + 16);
    page->setWidth(page->width() + 8);
    QCOMPARE(dialog->width(), page->width());
    // Half the page, or more where the fields need it to be read.
    const qreal needed = dialog->implicitHeight();
    QVERIFY(needed > 0);
    // With a page 600 high and fields needing 350, half the page is 300, so the dialog gets 350.
    // If the fields needed 700, the page less 20 would cap it at 580.
    QCOMPARE(dialog->height(), std::min(std::max(0.5 * page->height(), needed), page->height() - 20));
    QVERIFY(dialog->y() + dialog->height() <= page->height());
    // A later parent change makes no second dialog.
    QQuickItem* holder = page->parentItem();
    page->setParentItem(nullptr);
    page->setParentItem(holder);
    // A dialog is made at once or on a retry timer's tick: what the change
    // queued is run, and every retry still running is ticked here.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Invoking timeout by name runs the retry's handler immediately, so the test need not sit out
    // the timer's interval to know that no second dialog follows.
    for (QTimer* retry : app->pageDevice->findChildren<QTimer*>(QStringLiteral("dialogRetry")))
        QMetaObject::invokeMethod(retry, "timeout");
    QCoreApplication::processEvents();
    QCOMPARE(app->pageDevice->dialog, dialog);
    // Counting the page's descendants also catches a second dialog that was created without being
    // stored in pageDevice->dialog.
    QCOMPARE(page->findChildren<QQuickDialog*>().size(), 1);
}

void tst_PageDevice::noDeviceSelectsNothing()
{
    // Emitted by hand so that the view is rebuilt from the empty registry within this test,
    // whatever the earlier removals have announced.
    emit Kv::instance()->deviceInfosChanged();
    QCOMPARE(deviceList()->count(), 0);
    // A ListView uses -1 for no current item; 0 would point at a card that does not exist.
    QCOMPARE(deviceList()->currentIndex(), -1);
    // The empty column says what it is for and what "+" does; the first
    // card takes its place.
    auto* hint = app->deviceCentreItem->findChild<QQuickItem*>(QStringLiteral("emptyHint"));
    QVERIFY(hint);
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->property("text").toString(), Tr::instance()->noDeviceYet);
    QVERIFY(Tr::instance()->noDeviceYet.contains(QStringLiteral("\"+\"")));
    QVERIFY(hint->width() > 0 && hint->width() < app->deviceCentreItem->width());
    addDevice(testPage, "a");
    KTRY_VERIFY(!hint->isVisible());
    clearRegistry();
    emit Kv::instance()->deviceInfosChanged();
    KTRY_VERIFY(hint->isVisible());
}

// uiItems is keyed by the record's number as text, so the three devices are found under "0", "1"
// and "2". After each addition the newest page must be the visible one and the page shown before
// it hidden, otherwise two device pages would lie on top of each other.
void tst_PageDevice::rebuildSelectsAndShowsTheLastDevice()
{
    Kv* kv = Kv::instance();
    addDevice(testPage, "a");
    addDevice(testPage, "b");
    QCOMPARE(deviceList()->count(), 2);
    QCOMPARE(deviceList()->currentIndex(), 1);
    QVERIFY(kv->uiItems.value("1")->isVisible());
    QVERIFY(!kv->uiItems.value("0")->isVisible());
    addDevice(testPage, "c");
    QCOMPARE(deviceList()->currentIndex(), 2);
    QVERIFY(kv->uiItems.value("2")->isVisible());
    QVERIFY(!kv->uiItems.value("1")->isVisible());
}

void tst_PageDevice::cardsAreOneEighthHigh()
{
    addDevice(testPage, "a");
    addDevice(testPage, "b");
    KTRY_VERIFY_WITH_TIMEOUT(card(1) && card(1)->root, TestSupport::hangLimitMs);
    QQuickListView* list = deviceList();
    QVERIFY(list->height() > 0);
    for (int row = 0; row < 2; ++row) {
        // Measured against the list and not the page: a list 640 high gives cards of 80.
        QCOMPARE(card(row)->root->height(), list->height() / 8);
        QCOMPARE(card(row)->root->width(), list->width());
    }
    // Shrinking the page shows that the card height is bound to the list's height and not computed
    // once at creation. The new height is awaited, as the layout may need another pass.
    app->deviceCentreItem->setHeight(app->deviceCentreItem->height() - 40);
    KTRY_COMPARE_WITH_TIMEOUT(card(0)->root->height(), list->height() / 8, TestSupport::hangLimitMs);
}

// Each row pairs a registry record with the one line its card displays. The rows fix the order of
// precedence as well as the format: complete serial settings first, then an IMEI, then a text
// derived from uiPath, and an empty string when nothing matches.
void tst_PageDevice::connectionText_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("text");
    const QJsonObject serial{{"COM", "1"}, {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
                             {"stopBit", "1"}};
    // A bare number gets the prefix, so "1" becomes "COM1"; the other settings follow, separated
    // by spaces.
    QTest::newRow("number") << serial << "COM1 115200 8 N 1";
    QJsonObject com3 = serial;
    com3.insert("COM", "COM3");
    com3.insert("baudRate", "9600");
    QTest::newRow("COM3 keeps its prefix") << com3 << "COM3 9600 8 N 1";
    // The check for an existing prefix is case-sensitive, so "com3" is not recognised and becomes
    // "COMcom3".
    com3.insert("COM", "com3");
    QTest::newRow("lower case gets one") << com3 << "COMcom3 9600 8 N 1";
    QJsonObject linux = serial;
    linux.insert("COM", "/dev/pts/3");
    QTest::newRow("Linux path unchanged") << linux << "/dev/pts/3 115200 8 N 1";
    linux.insert("COM", "ttyUSB0");
    QTest::newRow("Linux name unchanged") << linux << "ttyUSB0 115200 8 N 1";
    QJsonObject imei = serial;
    // The other serial settings stay in the record; the missing stop bit alone is enough to pass
    // over the serial text and fall through to the IMEI.
    imei.remove("stopBit");
    imei.insert("IMEI", "861234567890123");
    QTest::newRow("no stop bit, IMEI") << imei << "861234567890123";
    QTest::newRow("router path reads as WiFi direct")
        << QJsonObject{{"uiPath", ":/PLC_WiFiRouter.qml"}} << "PLC_WiFiDirect";
    QTest::newRow("WiFi direct") << QJsonObject{{"uiPath", ":/PLC_WiFi.qml"}} << "PLC_WiFiDirect";
    QTest::newRow("nothing known") << QJsonObject{{"uiPath", ":/Other.qml"}} << "";
}

// connectionText is static and works on the record alone, so no device or card is needed here.
void tst_PageDevice::connectionText()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, text);
    QCOMPARE(PageDeviceItem::connectionText(record), text);
}

void tst_PageDevice::cardShowsRecordTexts()
{
    Kv* kv = Kv::instance();
    // These go in before addDevice, because its refresh closes the pending record; properties
    // added afterwards would belong to the next one.
    for (const auto& pair : QList<QPair<QString, QString>>{
             {"COM", "1"}, {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"}, {"stopBit", "1"}})
        kv->addProperty(pair.first, pair.second);
    addDevice(testPage, "boiler");
    KTRY_VERIFY_WITH_TIMEOUT(card(0) && card(0)->comName && card(0)->postscript, TestSupport::hangLimitMs);
    QCOMPARE(card(0)->comName->text(), QStringLiteral("COM1 115200 8 N 1"));
    QCOMPARE(card(0)->postscript->text(), QStringLiteral("boiler"));
    // "lightgray" #d3d3d3, not Qt::lightGray #c0c0c0 next to the offline #808080.
    QCOMPARE(card(0)->headPortrait->color(), QColor(QStringLiteral("lightgray")));
    QCOMPARE(card(0)->headPortrait->color(), QColor(0xd3, 0xd3, 0xd3));
    QCOMPARE(card(0)->headPortrait->radius(), 10.0);
}

// A record without a page before the others: the cards count records, so the
// click and the colour must reach the device of that card.
void tst_PageDevice::clickShowsTheCardsOwnPage()
{
    Kv* kv = Kv::instance();
    addDevice(testPage, "a");
    addDevice(QString(), "no page");
    addDevice(testPage, "c");
    KTRY_VERIFY_WITH_TIMEOUT(card(2) && card(0), TestSupport::hangLimitMs);
    // Puts page "0" in front first. Adding "c" has already shown page "2", so without this step
    // the checks after the click would pass even if the click did nothing.
    kv->showDevice(QStringLiteral("0"));
    // Emitting the signal runs the card's handler without needing a mouse position or a visible
    // row.
    emit card(2)->root->clicked();
    QCOMPARE(deviceList()->currentIndex(), 2);
    QVERIFY(kv->uiItems.value("2")->isVisible());
    QVERIFY(!kv->uiItems.value("0")->isVisible());
    // The page-less card only becomes current.
    emit card(1)->root->clicked();
    QCOMPARE(deviceList()->currentIndex(), 1);
    // Page "2" is still showing because the record at row 1 has no page to put in its place.
    QVERIFY(kv->uiItems.value("2")->isVisible());
}

void tst_PageDevice::colourAfterTwoHundredMilliseconds()
{
    // The program's delay is 200 ms; the pace is judged against a shorter
    // one set through the page's own seam, put back whatever happens.
    QCOMPARE(PageDevice::colourDelayMs, 200);
    // Long enough to observe the old colour before the change, short enough to keep the test
    // quick.
    constexpr int delayMs = 60;
    PageDevice::setColourDelayMs(delayMs);
    // A failing check returns from the test function early; the guard still runs then, so later
    // tests do not inherit the 60 ms.
    const auto restore = qScopeGuard([] { PageDevice::setColourDelayMs(PageDevice::colourDelayMs); });
    Kv* kv = Kv::instance();
    addDevice(testPage, "a");
    addDevice(QString(), "no page");
    addDevice(testPage, "c");
    KTRY_VERIFY_WITH_TIMEOUT(card(2) && card(2)->headPortrait, TestSupport::hangLimitMs);
    QElapsedTimer clock;
    // Started before the device goes online, so the measured time can only be longer than the real
    // delay, never shorter.
    clock.start();
    kv->setDeviceOnline(QStringLiteral("2"), true);
    // Read straight after the call: the card must still be light gray, which proves that the
    // colour is not applied at once.
    QCOMPARE(portrait(2), QColor(0xd3, 0xd3, 0xd3));
    KTRY_COMPARE_WITH_TIMEOUT(portrait(2), QColor(0, 192, 0), 5000);
    // The 10 ms of slack accepts a timer that fires slightly early, so anything from 50 ms on
    // passes. There is no tight upper limit, since a busy machine may be late.
    QVERIFY(clock.elapsed() >= delayMs - 10);
    // Row 1 has no page and row 0 was not touched; a colour counted by pages instead of records
    // would land on one of these cards.
    QCOMPARE(portrait(1), QColor(0xd3, 0xd3, 0xd3));
    QCOMPARE(portrait(0), QColor(0xd3, 0xd3, 0xd3));
    kv->setDeviceOnline(QStringLiteral("2"), false);
    KTRY_COMPARE_WITH_TIMEOUT(portrait(2), QColor(128, 128, 128), 5000);
    // Unknown keys and rows without a card do nothing. Colours come after
    // the same delay, in the order asked: once a card's colour asked after
    // them has come, what they would have done has come too.
    kv->setDeviceOnline(QStringLiteral("9"), true);
    // Only rows 0 to 2 exist, so row 3 is the first one past the end.
    app->pageDevice->setHeadPortraitColor(3, Qt::red);
    kv->setDeviceOnline(QStringLiteral("0"), true);
    KTRY_COMPARE_WITH_TIMEOUT(portrait(0), QColor(0, 192, 0), 5000);
    QCOMPARE(portrait(2), QColor(128, 128, 128));
    QCOMPARE(portrait(1), QColor(0xd3, 0xd3, 0xd3));
}

// The record without a page comes first on purpose. Key "1" then belongs to the second card but to
// the first page, so a lookup that counted pages would write to the wrong card. The text is
// compared without waiting, because it has no delay as the colours have.
void tst_PageDevice::signalTextGoesToTheRecordsCard()
{
    Kv* kv = Kv::instance();
    addDevice(QString(), "no page");
    addDevice(testPage, "b");
    KTRY_VERIFY_WITH_TIMEOUT(card(1) && card(1)->signalIntensity, TestSupport::hangLimitMs);
    kv->setDeviceText(QStringLiteral("1"), QStringLiteral("-67dBm"));
    QCOMPARE(card(1)->signalIntensity->text(), QStringLiteral("-67dBm"));
    QCOMPARE(card(0)->signalIntensity->text(), QString());
}

void tst_PageDevice::contextMenuDeleteAndDisabledEdit()
{
    Kv* kv = Kv::instance();
    addDevice(testPage, "a");
    addDevice(testPage, "b");
    addDevice(testPage, "c");
    KTRY_VERIFY_WITH_TIMEOUT(card(1) && card(1)->root, TestSupport::hangLimitMs);
    QQuickMenu* menu = nullptr;
    // The extra parentheses keep the assignment a single macro argument and mark it as intended;
    // the pointer is fetched again on each poll until the menu exists.
    KTRY_VERIFY_WITH_TIMEOUT((menu = card(1)->root->findChild<QQuickMenu*>()), TestSupport::hangLimitMs);
    QCOMPARE(menu->count(), 2);
    auto* edit = qobject_cast<QQuickMenuItem*>(menu->itemAt(0));
    auto* remove = qobject_cast<QQuickMenuItem*>(menu->itemAt(1));
    QVERIFY(edit && remove);
    QVERIFY(!edit->isEnabled());
    QVERIFY(remove->isEnabled());
    QCOMPARE(remove->findChild<QQuickText*>()->text(), QStringLiteral("Delete"));
    QCOMPARE(edit->findChild<QQuickText*>()->text(), QStringLiteral("Edit"));
    emit remove->clicked();
    // Deleting the middle device does not renumber the others: "2" keeps its key, so pages and
    // cards that refer to records by key stay valid.
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "2"}));
}

// kind is the index in the type box, pathField the form property holding that kind's page, and
// record the whole object expected in the registry. Because whole objects are compared, an
// additional or missing key fails as well. Key spellings such as "deviceTpye" are the registry's
// own and must match exactly. Apart from the path and the 4G IMEI, the values are those the form
// holds without any typing.
void tst_PageDevice::dialogOkPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pathField");
    QTest::addColumn<QJsonObject>("record");
    QTest::newRow("serial") << 0 << "serialPath"
                            << QJsonObject{{"SerialNumber", "0"}, {"uiPath", testPage}, {"COM", "1"},
                                           {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
                                           {"stopBit", "1"}, {"ModbusAddress", "01"}, {"postscript", ""}};
    QTest::newRow("4G") << 1 << "fourGPath"
                        << QJsonObject{{"SerialNumber", "0"}, {"uiPath", testPage}, {"IMEI", "864333045206152"},
                                       {"password", ""}, {"ModbusAddress", "01"}, {"postscript", ""}};
    QTest::newRow("WiFi direct") << 2 << "directPath"
                                 << QJsonObject{{"SerialNumber", "0"}, {"uiPath", testPage},
                                                {"deviceTpye", "PLC_WifiDirect"}, {"ModbusAddress", "01"},
                                                {"postscript", ""}};
    QTest::newRow("router: WiFi is IMEI") << 3 << "routerPath"
                                          << QJsonObject{{"SerialNumber", "0"}, {"uiPath", testPage},
                                                         {"deviceTpye", "PLC_WifiConnectRouter"},
                                                         {"IMEI", "A0B1C2D3E4F50617"}, {"ModbusAddress", "01"},
                                                         {"postscript", ""}};
}

void tst_PageDevice::dialogOkPerKind()
{
    QFETCH(int, kind);
    QFETCH(QString, pathField);
    QFETCH(QJsonObject, record);
    KTRY_VERIFY_WITH_TIMEOUT(dialogContent(), TestSupport::hangLimitMs);
    auto* box = dialogContent()->findChild<QQuickComboBox*>("deviceTypeBox");
    QVERIFY(box);
    box->setCurrentIndex(kind);
    // The page document is no field the user edits; the test points it at
    // its own page.
    QVERIFY(!field(qPrintable(pathField)));
    QObject* content = dialogContent();
    // Remembered so that the shared form can be given its own page path again below.
    const QString internal = content->property(qPrintable(pathField)).toString();
    QVERIFY(internal.startsWith(QStringLiteral(":/PLC_")));
    content->setProperty(qPrintable(pathField), testPage);
    // The 4G sample IMEI is a placeholder: the user types the real one.
    QObject* imei = field("fourGImei");
    QVERIFY(imei);
    QCOMPARE(imei->property("text").toString(), QString());
    QCOMPARE(imei->property("placeholderText").toString(), QStringLiteral("864333045206152"));
    // Only the 4G kind reads this field; for the others it stays empty.
    if (kind == 1)
        imei->setProperty("text", record.value("IMEI").toString());
    // Emitting accepted() runs the OK handling without opening the dialog or finding its button.
    emit app->pageDevice->dialog->accepted();
    // The form is put back before the comparisons, since a failing one leaves the function and
    // would pass the test's path and IMEI on to the following rows.
    content->setProperty(qPrintable(pathField), internal);
    imei->setProperty("text", QString());
    QCOMPARE(Kv::instance()->deviceInfos.value("0").toObject(), record);
    QVERIFY(Kv::instance()->uiItems.value("0"));
    QCOMPARE(deviceList()->count(), 1);
}

void tst_PageDevice::dialogCancelAddsNothingAndFieldsAreKept()
{
    KTRY_VERIFY_WITH_TIMEOUT(dialogContent(), TestSupport::hangLimitMs);
    auto* box = dialogContent()->findChild<QQuickComboBox*>("deviceTypeBox");
    box->setCurrentIndex(0);
    // Kv's own rejected signal is watched, which shows that cancelling the dialog is passed on to
    // the registry and not just swallowed.
    QSignalSpy rejected(Kv::instance(), &Kv::rejected);
    emit app->pageDevice->dialog->rejected();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(Kv::instance()->deviceInfos.isEmpty());

    QObject* content = dialogContent();
    QObject* note = field("serialNote");
    content->setProperty("serialPath", testPage);
    note->setProperty("text", "kept");
    emit app->pageDevice->dialog->accepted();
    QCOMPARE(Kv::instance()->deviceInfos.size(), 1);
    QCOMPARE(note->property("text").toString(), QStringLiteral("kept"));
    QCOMPARE(box->currentIndex(), 0);
    // The second OK follows without retyping anything, so the record under "1" can only contain
    // "kept" if the form did not clear itself after the first.
    emit app->pageDevice->dialog->accepted();
    QCOMPARE(Kv::instance()->deviceInfos.value("1").toObject().value("postscript").toString(),
             QStringLiteral("kept"));
    // The dialog outlives the test, so the path and the note return to what the later tests expect
    // of the form.
    content->setProperty("serialPath", ":/PLC_SerialPort.qml");
    note->setProperty("text", "");
}

// The length of the tag alone selects the page: 15 characters lead to the 4G page and 16 to the
// router page. The 14 and 17 character rows test the limits on either side; an empty page means
// that the tag must be ignored.
void tst_PageDevice::qrTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("page");
    QTest::newRow("14") << "86123456789012" << "";
    QTest::newRow("15: 4G") << "861234567890123" << ":/PLC_4G.qml";
    QTest::newRow("16: router") << "A0B1C2D3E4F50617" << ":/PLC_WiFiRouter.qml";
    QTest::newRow("17") << "A0B1C2D3E4F506171" << "";
}

void tst_PageDevice::qrTags()
{
    QFETCH(QString, tag);
    QFETCH(QString, page);
    Kv* kv = Kv::instance();
    QObject* scanner = app->deviceCentreItem->findChild<QObject*>("scanner");
    QVERIFY(scanner);
    scanner->setProperty("visible", true);
    QSignalSpy changed(kv, &Kv::deviceInfosChanged);
    // The handler runs while the property is being set, so the results can be checked without
    // waiting.
    scanner->setProperty("lastTag", tag);
    if (page.isEmpty()) {
        QCOMPARE(changed.count(), 0);
        QVERIFY(kv->newDeviceInfo.isEmpty());
        // An ignored tag leaves the scanner open for another try, while an accepted one closes it.
        QVERIFY(scanner->property("visible").toBool());
        scanner->setProperty("visible", false);
        // Hiding the scanner clears lastTag. Without that, scanning the same code again would not
        // change the property, and no handler would run.
        QCOMPARE(scanner->property("lastTag").toString(), QString());
        return;
    }
    QVERIFY(!scanner->property("visible").toBool());
    // The outcome depends on which device pages are compiled into the test's resources, so both
    // cases are covered.
    if (QFile::exists(page)) {
        const QJsonObject record = kv->deviceInfos.value("0").toObject();
        QCOMPARE(record.value("uiPath").toString(), page);
        QCOMPARE(record.value("IMEI").toString(), tag);
        // Only the 4G record carries a password key; a router record must not have one.
        QCOMPARE(record.contains("password"), tag.size() == 15);
    } else {
        // Without that device page in this build the registry names the page asked for.
        QVERIFY2(bottomText().contains("User Interface cannot be generated! " + page), qPrintable(bottomText()));
    }
}

void tst_PageDevice::toolBarTextsAndLogo()
{
    auto* bar = app->deviceCentreItem->findChild<ToolBarDeviceCenter*>();
    QVERIFY(bar && bar->root && bar->imageLogo && bar->versionText && bar->deviceText && bar->addButton);
    QCOMPARE(bar->versionText->text(), QStringLiteral("V6.2.3"));
    QCOMPARE(bar->deviceText->text(), QStringLiteral("DeviceCenter"));
    QCOMPARE(bar->background->color(), QColor(Qt::white));
    QCOMPARE(bar->imageLogo->source(), QUrl("qrc:/QtKorvane/QtKorvane/onlyLogo.png"));
    QCOMPARE(bar->addButton->icon().source(), QUrl("qrc:/QtKorvane/QtKorvane/add.png"));
    QCOMPARE(bar->addButton->icon().color(), QColor(Qt::black));
    QVERIFY(QFile::exists(":/QtKorvane/QtKorvane/onlyLogo.png"));
    QCOMPARE(QImage(":/QtKorvane/QtKorvane/onlyLogo.png").size(), QSize(388, 389));
    QCOMPARE(QImage(":/QtKorvane/QtKorvane/add.png").size(), QSize(200, 200));
    // The odd fraction makes a logo size with decimals likely, which puts the truncation to whole
    // pixels to the test: 47.7 must ask for an image 47 high.
    bar->root->setHeight(bar->root->height() + 13.7);
    KTRY_VERIFY_WITH_TIMEOUT(bar->imageLogo->height() > 0, TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(bar->imageLogo->sourceSize(),
                              QSize(int(bar->imageLogo->width()), int(bar->imageLogo->height())), 1000);
}

void tst_PageDevice::addButtonOpensTheOneDialog()
{
    KTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, TestSupport::hangLimitMs);
    auto* bar = app->deviceCentreItem->findChild<ToolBarDeviceCenter*>();
    QQuickDialog* dialog = app->pageDevice->dialog;
    // Two rounds show that closing the dialog neither destroys nor replaces it, and that it opens
    // at the same place again.
    for (int i = 0; i < 2; ++i) {
        bar->addButtonClicked();
        KTRY_VERIFY_WITH_TIMEOUT(dialog->isOpened(), TestSupport::hangLimitMs);
        // A popup reports its place once it is open.
        QCOMPARE(dialog->x(), 0.0);
        const qreal page = app->deviceCentreItem->height();
        // An eighth of the page from the top, unless less than 10 would then remain below. On a
        // page 800 high, a dialog of 400 sits at 100, but one of 750 moves up to 40.
        QCOMPARE(dialog->y(), std::min(0.125 * page, page - dialog->height() - 10));
        QCOMPARE(app->pageDevice->dialog, dialog);
        dialog->close();
        // The dialog stays visible until its closing transition is over, and the next round must
        // start from a dialog that is fully closed.
        KTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), TestSupport::hangLimitMs);
    }
}

void tst_PageDevice::dialogRowsKeepOneHeight_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("addressRow");
    QTest::newRow("serial, seven rows") << 0 << "serialAddress";
    QTest::newRow("4G, four rows") << 1 << "fourGAddress";
    QTest::newRow("WiFi direct, two rows") << 2 << "directAddress";
    QTest::newRow("router, three rows") << 3 << "routerAddress";
}

// A page of few rows does not share the dialog's height out to them: the
// address "01" is drawn as large on every page, every label is in the
// program's language, and the form's texts are of one size.
void tst_PageDevice::dialogRowsKeepOneHeight()
{
    QFETCH(int, kind);
    QFETCH(QString, addressRow);
    KTRY_VERIFY_WITH_TIMEOUT(app->pageDevice->dialog, TestSupport::hangLimitMs);
    QQuickDialog* dialog = app->pageDevice->dialog;
    app->deviceCentreItem->findChild<ToolBarDeviceCenter*>()->addButtonClicked();
    KTRY_VERIFY_WITH_TIMEOUT(dialog->isOpened(), TestSupport::hangLimitMs);
    auto* box = dialogContent()->findChild<QQuickComboBox*>("deviceTypeBox");
    QVERIFY(box);
    box->setCurrentIndex(kind);
    auto* row = qobject_cast<QQuickItem*>(field(qPrintable(addressRow)));
    QVERIFY(row);
    auto* input = row->findChild<O_OTextField*>();
    QVERIFY(input);
    KTRY_VERIFY(row->isVisible() && row->height() > 0);
    // The form publishes a single row height for all kinds; comparing with it, and not with a
    // fixed number, keeps the test independent of the window's size.
    const qreal rowHeight = dialogContent()->property("fieldRowHeight").toReal();
    QCOMPARE(row->height(), rowHeight);
    KTRY_VERIFY(input->font().pixelSize() > 0);
    // The text may take up four sevenths of its row at most: a row of 28 allows 16 px.
    QVERIFY2(input->font().pixelSize() <= rowHeight * 4 / 7,
             qPrintable(QString::number(input->font().pixelSize())));
    // The text must fit between the paddings, with one pixel allowed for rounding; a taller one
    // would be cut off.
    QVERIFY(input->contentHeight() <= input->height() - input->topPadding() - input->bottomPadding() + 1);
    QCOMPARE(TestSupport::shownChineseTexts(dialogContent()), QStringList());

    // One size for the form's labels, and the fields' texts at that size
    // unless a value needs less to fit its field.
    auto shown = [](QQuickItem* item) {
        for (QQuickItem* at = item; at; at = at->parentItem()) {
            if (!at->isVisible())
                return false;
        }
        return true;
    };
    QList<O_OTextCenterAuto*> labels;
    for (O_OTextCenterAuto* label : dialogContent()->findChildren<O_OTextCenterAuto*>()) {
        if (shown(label) && !label->text().isEmpty())
            labels << label;
    }
    // all_of is true for an empty list, so this makes sure that the size comparison below really
    // has labels to compare.
    QVERIFY(labels.size() >= 3);
    // Takes the size from the font that O_OTextFit computes for the text, not from the label's
    // font property, so the labels are compared after fitting.
    auto drawn = [](QQuickText* text) { return O_OTextFit::scaledFont(text).pixelSize(); };
    KTRY_VERIFY(std::all_of(labels.cbegin(), labels.cend(), [&labels, &drawn](O_OTextCenterAuto* label) {
        return drawn(label) == drawn(labels.first());
    }));
    // Read only after the labels have agreed, so any of them could supply the value.
    const int labelSize = drawn(labels.first());
    QList<O_OTextField*> values;
    for (O_OTextField* value : dialogContent()->findChildren<O_OTextField*>()) {
        if (shown(value) && !value->text().isEmpty())
            values << value;
    }
    QVERIFY(!values.isEmpty());
    // A smaller text is accepted only if it is small for want of room, that is, if it still fills
    // more than 80 percent of its field. With labels of 16 px and 100 px of room, a value at 14 px
    // passes when it is wider than 80 px; a short "01" at 14 px fails.
    auto atFormSize = [labelSize](O_OTextField* value) {
        const qreal room = value->width() - value->leftPadding();
        return value->font().pixelSize() == labelSize
               || (value->font().pixelSize() < labelSize && value->contentWidth() > room * 0.8);
    };
    for (O_OTextField* value : qAsConst(values)) {
        KTRY_VERIFY2(atFormSize(value), qPrintable(QStringLiteral("%1: %2 px beside labels of %3 px")
                                                       .arg(value->text())
                                                       .arg(value->font().pixelSize())
                                                       .arg(labelSize)));
    }
    // The next row or test finds the shared dialog closed and on its first kind.
    box->setCurrentIndex(0);
    dialog->close();
    KTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), TestSupport::hangLimitMs);
}

void tst_PageDevice::pageHeaderGeometry_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("wide") << QSizeF(400, 50);
    QTest::newRow("tall") << QSizeF(300, 80);
}

// Two square cells as high as the header at its ends, the title between.
void tst_PageDevice::pageHeaderGeometry()
{
    QFETCH(QSizeF, size);
    QQuickItem holder;
    auto* header = new PageHeader(&holder);
    header->setSize(size);
    const qreal h = size.height();
    // Only this first value is awaited; the remaining geometry is read directly once the layout
    // has run. For 400 by 50 the menu starts at 350 and the title takes 300 from x 50; for 300 by
    // 80 it is 220, and 140 from x 80.
    KTRY_COMPARE(header->menu->x(), size.width() - h);
    QCOMPARE(QRectF(header->back->position(), header->back->size()), QRectF(0, 0, h, h));
    QCOMPARE(QRectF(header->title->position(), header->title->size()), QRectF(h, 0, size.width() - 2 * h, h));
    QCOMPARE(header->menu->size(), QSizeF(h, h));
    QCOMPARE(header->back->text->text(), QStringLiteral("<"));
    QCOMPARE(header->menu->text->text(), QString(QChar(0x22EE)));
    QVERIFY(header->title->text().isEmpty());
    QCOMPARE(header->background->color(), QColor(Qt::white));
    QCOMPARE(header->background->size(), size);
    // Below zero, the background is painted behind its sibling cells, while the large value keeps
    // the bottom line above them.
    QCOMPARE(header->background->z(), qreal(-1));
    QCOMPARE(header->lineBottom->z(), qreal(65535));
}

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_PageDevice)
#include "tst_pagedevice.moc"
