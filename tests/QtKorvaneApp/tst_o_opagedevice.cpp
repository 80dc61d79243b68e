/*
 * Loads one QML page against a real database table and a data object published as a context
 * property, then finds its items by object name and reads or changes their properties.
 * initTestCase builds all of it once and the cases share it in the order of their declaration, so
 * whatever one case leaves behind is what the next one meets. Two rows, entry0 for 4G and entry1
 * for WiFi direct, stay in the table to the end, and the cases that use the dialogs check just
 * that. A case that switches the WiFi-direct flag on switches it off again, because others start
 * from an offline entry.
 */
#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSqlQuery>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>

#include "FastAnimations.h"
#include "KTry.h"
#include "O_OComCreator.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "OlderDevicePage.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "ItemFind.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

namespace {

using TestSupport::findNamed;

QObject* find(QObject* root, const QString& name)
{
    return findNamed(root, name);
}

// An object that is found but has another type comes back as null, the same as no object at all.
// The default type suits visual items; dialogs and menus are not items and need theirs named, and
// QObject is enough where only properties are read.
template <class T = QQuickItem>
T* child(QObject* root, const QString& name)
{
    return qobject_cast<T*>(find(root, name));
}

} // namespace

// The older device-centre page on the older data object, with the store's
// device table in a real SQLite file.
class tst_O_OPageDevice : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow window;
    // Outlives the page, since cleanup deletes the page alone: the page's bindings have a living
    // object behind the context property until they go.
    O_ODataAdmin* admin = nullptr;
    O_ODeviceModel* model = nullptr;
    // Null until the component has been created. Qt Test calls cleanupTestCase even when
    // initTestCase fails early, and deleting a null pointer there does nothing.
    QQuickItem* page = nullptr;

private slots:
    void initTestCase();
    void entriesShowTheTableRows();
    void entryColourFollowsTheWifiDirectState();
    void fourGEntryMenuAndDialogsChangeNothing();
    void clickOnlineEntryAsksForTheControlMonitor();
    void addDialogCollectsTheFourGFieldsAndLabels();
    void fourGBlockFollowsItsProperties();
    void toolBarLogoAndMenu();
    void portManagerMessagesCarryTheTime();
    void cleanupTestCase();
};

void tst_O_OPageDevice::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    OlderDevicePage::prepare();
    // A query made without a database uses the default connection, so that one has to be open by
    // now. The table must exist before the model is made and filled.
    QSqlQuery create;
    QVERIFY(create.exec(QStringLiteral("CREATE TABLE Device (Text1 TEXT, Text2 TEXT, Text3 TEXT, Id TEXT, "
                                       "Address TEXT, ComWay TEXT, ComName TEXT, Postscript TEXT)")));
    model = new O_ODeviceModel;
    // Four inserts leave two rows. The 15-digit number is taken, the 14-digit one is refused, the
    // repeat of the first is refused with its note "again", and the WiFi-direct row goes in. The
    // notes "pump" and "bench" later tell which rows stayed.
    model->insertRow4G(QStringLiteral("860000000000001"), QStringLiteral("123456"), QStringLiteral("pump"));
    model->insertRow4G(QStringLiteral("86000000000000"), QString(), QStringLiteral("too short"));
    model->insertRow4G(QStringLiteral("860000000000001"), QString(), QStringLiteral("again"));
    model->insertRowDevice(QStringLiteral("PLC"), QStringLiteral("PLC"), QString(), QString(), QString(),
                           O_ODeviceModel::WifiDirect, QStringLiteral("WifiDirect"), QStringLiteral("bench"), -1);
    QCOMPARE(model->rowCount(), 2);

    admin = new O_ODataAdmin;
    admin->set_deviceModel(model);
    QQmlEngine* engine = Ui::instance()->engine;
    // Both names are set before the component creates the page, so that its first bindings already
    // find them.
    engine->rootContext()->setContextProperty(QStringLiteral("dataAdmin"), admin);
    engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    // A qrc address loads at once, so create() can follow directly, and errorString() has the
    // reason if it gives null.
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/O_OPageDevice.qml")));
    QObject* made = component.create();
    QVERIFY2(made, qPrintable(component.errorString()));
    page = qobject_cast<QQuickItem*>(made);
    window.resize(800, 640);
    // This places the page in the scene but gives it no QObject owner; the object from create()
    // stays the test's to delete.
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(800, 640));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

void tst_O_OPageDevice::entriesShowTheTableRows()
{
    QQuickItem* first = nullptr;
    // The entries may be made some time after the window shows, so the search is repeated until
    // the first one is there. The second is then looked up once.
    KTRY_VERIFY((first = child(page, QStringLiteral("entry0"))));
    QQuickItem* second = child(page, QStringLiteral("entry1"));
    QVERIFY(second);
    QCOMPARE(child<QObject>(first, QStringLiteral("postscript"))->property("text").toString(), QStringLiteral("pump"));
    QCOMPARE(child<QObject>(first, QStringLiteral("deviceName"))->property("text").toString(),
             QStringLiteral("860000000000001"));
    QCOMPARE(child<QObject>(second, QStringLiteral("postscript"))->property("text").toString(), QStringLiteral("bench"));
    // A fixed eighth of the list's height.
    QQuickItem* list = child(page, QStringLiteral("deviceList"));
    QCOMPARE(first->height(), list->height() / 8);
    QCOMPARE(child(first, QStringLiteral("square"))->property("radius").toReal(), 10.0);
    // The note of the empty column gives way to the entries.
    QQuickItem* hint = child(page, QStringLiteral("emptyHint"));
    QVERIFY(hint);
    QVERIFY(!hint->isVisible());
    QVERIFY(hint->property("text").toString().contains(QStringLiteral("\"+\"")));
}

void tst_O_OPageDevice::entryColourFollowsTheWifiDirectState()
{
    QQuickItem* fourG = child(page, QStringLiteral("entry0"));
    QQuickItem* wifi = child(page, QStringLiteral("entry1"));
    const QColor grey(QStringLiteral("#a7aaaa"));
    const QColor green(QStringLiteral("#5bd14b"));
    QCOMPARE(child(wifi, QStringLiteral("square"))->property("color").value<QColor>(), grey);
    // The flag is a plain member and assigning it tells nobody. The signal has to be emitted by
    // hand, or the page's bindings would keep the old value.
    admin->wifiDirectOnline = true;
    emit admin->wifiDirectOnlineChanged(true);
    KTRY_COMPARE(child(wifi, QStringLiteral("square"))->property("color").value<QColor>(), green);
    // The 4G row takes no state from the WiFi-direct flag.
    QCOMPARE(child(fourG, QStringLiteral("square"))->property("color").value<QColor>(), grey);
    admin->wifiDirectOnline = false;
    emit admin->wifiDirectOnlineChanged(false);
    KTRY_COMPARE(child(wifi, QStringLiteral("square"))->property("color").value<QColor>(), grey);
}

void tst_O_OPageDevice::fourGEntryMenuAndDialogsChangeNothing()
{
    auto* menu = child<QQuickMenu>(page, QStringLiteral("entryMenu"));
    QVERIFY(menu);
    QQuickItem* wifi = child(page, QStringLiteral("entry1"));
    // The point lies inside the entry and is mapped to scene coordinates, which are the window
    // coordinates that mouseClick expects.
    QTest::mouseClick(&window, Qt::RightButton, {}, wifi->mapToScene(QPointF(50, 20)).toPoint());
    QVERIFY(!menu->isVisible()); // only 4G entries have the menu
    QQuickItem* fourG = child(page, QStringLiteral("entry0"));
    QTest::mouseClick(&window, Qt::RightButton, {}, fourG->mapToScene(QPointF(50, 20)).toPoint());
    KTRY_VERIFY(menu->isVisible());
    // The menu remembers the row it was opened for; its entries have no other way here to show
    // which device they mean.
    QCOMPARE(menu->property("row").toInt(), 0);
    auto* passwordEntry = child<QQuickMenuItem>(page, QStringLiteral("passwordEntry"));
    QVERIFY(!passwordEntry->isEnabled()); // offline
    auto* edit = child<QQuickMenuItem>(page, QStringLiteral("editEntry"));
    // The signal is raised on the item itself, without a click at its position, and the menu is
    // then closed explicitly.
    QMetaObject::invokeMethod(edit, "triggered");
    menu->close();
    auto* editDialog = child<QQuickDialog>(page, QStringLiteral("editDialog"));
    KTRY_VERIFY(editDialog->isVisible());
    QObject* fields = child<QObject>(page, QStringLiteral("editFields"));
    QCOMPARE(fields->property("imei").toString(), QStringLiteral("860000000000001"));
    QCOMPARE(fields->property("postscript").toString(), QStringLiteral("pump"));
    fields->setProperty("postscript", QStringLiteral("changed"));
    // A popup is visible as soon as it starts to open but opened only when its transition has
    // ended. The dialog is accepted in that settled state.
    KTRY_VERIFY(editDialog->isOpened());
    // The spy starts just before the Ok, so only messages caused by it are counted.
    QSignalSpy said(admin, &O_OData::popUpMessage);
    editDialog->accept();
    // The older model's edit, delete and password change are empty, and
    // the Ok says so rather than passing for a change.
    QCOMPARE(said.count(), 1);
    QVERIFY(said.last().first().toString().contains(QStringLiteral("device list was not changed")));
    // The rows are read again first, so that a change made in the table alone would show as well.
    model->select();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->data(model->index(0, O_ODeviceModel::Postscript)).toString(), QStringLiteral("pump"));
    auto* del = child<QQuickDialog>(page, QStringLiteral("deleteDialog"));
    // Opened directly and not through the menu, so the row has to be set by hand; 0 is the 4G
    // entry.
    del->setProperty("row", 0);
    del->open();
    KTRY_VERIFY(del->isOpened());
    del->accept();
    QCOMPARE(said.count(), 2);
    model->select();
    QCOMPARE(model->rowCount(), 2);
    // All three popups have to be gone before the next case, whose clicks go to the entries that
    // they may cover.
    KTRY_VERIFY(!menu->isVisible());
    KTRY_VERIFY(!editDialog->isVisible());
    KTRY_VERIFY(!del->isVisible());
}

void tst_O_OPageDevice::clickOnlineEntryAsksForTheControlMonitor()
{
    // The text form of the signal is used because openControlMonitor belongs to the page's QML and
    // has no C++ member to point to.
    QSignalSpy monitor(page, SIGNAL(openControlMonitor(int)));
    QQuickItem* wifi = nullptr;
    KTRY_VERIFY((wifi = child(page, QStringLiteral("entry1"))));
    QTest::mouseClick(&window, Qt::LeftButton, {}, wifi->mapToScene(QPointF(50, 20)).toPoint());
    QCOMPARE(monitor.size(), 0); // offline
    admin->wifiDirectOnline = true;
    emit admin->wifiDirectOnlineChanged(true);
    // Waits for the entry's own state, so that the second click does not arrive while the entry
    // still counts as offline.
    KTRY_VERIFY(wifi->property("online").toBool());
    QTest::mouseClick(&window, Qt::LeftButton, {}, wifi->mapToScene(QPointF(50, 20)).toPoint());
    KTRY_COMPARE(monitor.size(), 1);
    // The argument is the row of the entry clicked, 1 for entry1.
    QCOMPARE(monitor.at(0).at(0).toInt(), 1);
    admin->wifiDirectOnline = false;
    emit admin->wifiDirectOnlineChanged(false);
}

void tst_O_OPageDevice::addDialogCollectsTheFourGFieldsAndLabels()
{
    auto* dialog = child<QQuickDialog>(page, QStringLiteral("addDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->title(), Tr::instance()->property("addDevice").toString());
    QCOMPARE(child<QObject>(dialog, QStringLiteral("typeText"))->property("text").toString(),
             QStringLiteral("Device Tpye:"));
    auto* box = child<QQuickComboBox>(dialog, QStringLiteral("typeBox"));
    QCOMPARE(box->count(), 2);
    QCOMPARE(box->textAt(1), QStringLiteral("PLC-WifiDirect"));
    QSignalSpy accepted(dialog, SIGNAL(dealWithAccepted()));
    dialog->open();
    KTRY_VERIFY(dialog->isOpened());
    // On a page of 800 by 640 this is the full width, an eighth of the height down (640 / 8 = 80)
    // and half the height tall (640 / 2 = 320).
    QCOMPARE(dialog->x(), 0.0);
    QCOMPARE(dialog->y(), 80.0);
    QCOMPARE(dialog->width(), 800.0);
    QCOMPARE(dialog->height(), 320.0);
    // Fields 0 and 2 come out as imei and postscript after the Ok. Field 1 is left empty, so only
    // its placeholder is checked.
    child<QObject>(dialog, QStringLiteral("field0"))->setProperty("text", QStringLiteral("860000000000002"));
    child<QObject>(dialog, QStringLiteral("field2"))->setProperty("text", QStringLiteral("tank"));
    QCOMPARE(child<QObject>(dialog, QStringLiteral("field1"))->property("placeholderText").toString(),
             QStringLiteral("If none, don't need to fill in"));
    dialog->accept();
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(dialog->property("imei").toString(), QStringLiteral("860000000000002"));
    QCOMPARE(dialog->property("postscript").toString(), QStringLiteral("tank"));
    // It stores nothing.
    model->select();
    QCOMPARE(model->rowCount(), 2);
    // Setting the index from code does not emit the box's activated signal, so the type and the
    // stack have to follow the index itself. It is set back to 0 afterwards.
    box->setCurrentIndex(1);
    QCOMPARE(dialog->property("deviceType").toInt(), 1);
    QCOMPARE(child<QObject>(dialog, QStringLiteral("stack"))->property("currentIndex").toInt(), 1);
    box->setCurrentIndex(0);
}

void tst_O_OPageDevice::fourGBlockFollowsItsProperties()
{
    QObject* fields = child<QObject>(page, QStringLiteral("editFields"));
    // The value goes down into the field first and then, typed over, back up into the property.
    // Done in this order it also shows that the first write did not cut the way back.
    fields->setProperty("imei", QStringLiteral("111"));
    QObject* imeiField = child<QObject>(fields, QStringLiteral("field0"));
    QVERIFY(imeiField);
    QCOMPARE(imeiField->property("text").toString(), QStringLiteral("111"));
    imeiField->setProperty("text", QStringLiteral("222"));
    QCOMPARE(fields->property("imei").toString(), QStringLiteral("222"));
}

void tst_O_OPageDevice::toolBarLogoAndMenu()
{
    QQuickItem* bar = child(page, QStringLiteral("toolBar"));
    QVERIFY(bar);
    QQuickItem* logo = child(bar, QStringLiteral("logo"));
    QCOMPARE(logo->property("source").toUrl(), QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/onlyLogo.png")));
    // Decoded at the row's height less 10, also after a change of height.
    QCOMPARE(logo->property("sourceSize").toSize().width(), int(logo->parentItem()->height()) - 10);
    // A size read only once would keep the old width here. The bar stays 20 higher afterwards.
    bar->setHeight(bar->height() + 20);
    KTRY_COMPARE(logo->property("sourceSize").toSize().width(), int(logo->parentItem()->height()) - 10);
    QCOMPARE(child<QObject>(bar, QStringLiteral("title"))->property("text").toString(), QStringLiteral("Device Center"));
    auto* menu = child<QQuickMenu>(bar, QStringLiteral("menu"));
    QVERIFY(menu);
    // Wi-Fi direct; Edit and Delete, disabled, then a separator and the reason.
    QCOMPARE(menu->count(), 5);
    QVERIFY(menu->itemAt(0)->isEnabled());
    for (int i = 1; i < 3; ++i)
        QVERIFY(!menu->itemAt(i)->isEnabled());
    QVERIFY(menu->itemAt(4)->property("text").toString().contains(QStringLiteral("cannot edit or delete a device")));
}

void tst_O_OPageDevice::portManagerMessagesCarryTheTime()
{
    QSignalSpy shown(admin, &O_OData::popUpMessage);
    emit O_OComCreator::instance()->message(QStringLiteral("Port detected:COM3"));
    // The message is passed on within the emit, so there is nothing to wait for.
    QCOMPARE(shown.size(), 1);
    const QString text = shown.at(0).at(0).toString();
    // Anchored at both ends, with two digits for each part and four blanks after the bracket:
    // "[09:05:07]    Port detected:COM3" matches, while an hour written as a single 9 would not.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]    Port detected:COM3$")).match(text).hasMatch(),
             qPrintable(text));
}

void tst_O_OPageDevice::cleanupTestCase()
{
    // Deleted while the window, the engine and the data object still exist, since the page refers
    // to all three.
    delete page;
}

QTEST_MAIN(tst_O_OPageDevice)
#include "tst_o_opagedevice.moc"
