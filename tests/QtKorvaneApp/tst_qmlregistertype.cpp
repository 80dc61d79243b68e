/*
 * Checks that QML types can be created by documents importing them under their own names, then how
 * MainWindowPhone treats its names, items, tab bar and swipe view. The first step registers the
 * types and sets the import path on one engine, which the tests that load QML share. The import
 * tests turn each name into a tiny document and look at whether an object comes out. The phone
 * tests start from a bare C++ object, where setters and signals can be counted, and end with the
 * page loaded from the resources, where tab and page have to follow each other.
 */
#include <QTest>
#include <QSignalSpy>

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktabbar_p.h>

#include "KTry.h"
#include "MainWindowPhone.h"
#include "QmlRegisterType.h"
#include "StartUp.h"

namespace {

// Every type the program's documents instantiate, in registration order.
const char* const listedTypes[] = {
    "O_OLineRight", "O_OLineLeft", "O_OLineTop", "O_OLineBottom",
    "O_OTextCenterAuto", "O_OTextLeftAuto", "O_OTextField", "O_OTextInput",
    "O_OMenu", "O_OButtonUnderText", "O_OListButtonUnderText", "O_OCenterWindow",
    "O_OButtonImage2", "O_OListViewSection", "O_OListViewSectionButton", "O_OListViewSectionItem",
    "O_OListViewDelegateItem", "O_OStackLayoutView", "O_OTreeViewItem", "O_OPLCToolBarItem",
    "O_OPLCToolBarItem2", "O_OPLCSwitchListItem", "O_OTableBasic", "O_OTableBasicItem",
    "O_OPLCTableItem", "O_OPLCTableTopItem", "O_OPLCTableLeftItem", "O_OPLCTableTextCenterItem",
    "O_OPLCTimerTRegister", "O_OPLCTimerTRegisterItem", "O_OPLCCounterRegister", "O_OPLCCounterRegisterItem",
    "O_OPLCMappingRegister", "O_OPLCMappingRegisterItem", "O_OPLCTimerMRegister", "O_OPLCTimerMRegisterItem",
    "O_OPLCCvalRegister", "O_OPLCCvalRegisterItem", "O_OPLCAvalRegister", "O_OPLCAvalRegisterItem",
    "O_OPLCSvalRegister", "O_OPLCSvalRegisterItem", "O_OPLCLvalRegister", "O_OPLCLvalRegisterItem",
    "O_OPLCAuxiliaryCoilRegister", "O_OPLCAuxiliaryCoilRegisterItem", "O_OPLCAnalogOutputRegister", "O_OPLCAnalogOutputRegisterItem",
    "O_OPLCAnalogInputRegister", "O_OPLCAnalogInputRegisterItem", "O_OPLCSetting", "O_OPLCSettingItem",
    "O_OPLCSettingNote", "O_OPLCSettingNoteItem", "O_OPLCNTCRegister", "O_OPLCNTCRegisterItem",
    "O_OAir724ToolBarItem", "FolderAir724", "O_OAir724SwitchListItem", "O_OCodeEditorLineNumItem",
    "O_OAir724CompleterItem", "MainWindow", "PageDevice", "PageDeviceItem",
    "PageControlMonitor", "SwitchControl", "ToolBarDeviceCenter", "AddDialog",
    "PageProgramPLC", "PageProgramToolBar", "Folder", "FolderDesigner",
    "FolderItem", "SwitchTask", "SwitchTaskItem", "CommandPLC",
    "O_OButtonCenterText", "DialogAddFileTask", "CommandVersionItem", "CommandVersion",
    "O_OTableView", "O_OTableBase", "O_OTableBaseItem", "O_OTableWidget",
    "O_OTableTextLeftItem", "O_OTablePLCItem", "O_OTableTextCenterItem", "O_OAttributeTable",
    "O_OAttributeTableModel", "O_OTableMenu", "O_OTaskMenuModel", "O_OTaskTableModel",
    "O_OTableBaseModel", "O_OTableItem", "O_OTableItemBackground", "O_OTableAttributeItem",
    "O_OTable", "SearchPLC", "MainWindowPhone", "PageDesigner",
    "Designer", "DesignerUiItem", "DesignerDropArea", "PageDesignerToolBar",
    "O_OFirmwareUpdate", "PagePointDeviceItem",
};

// Listed types whose classes are not written yet. An issue that builds one
// moves its name out of here; the test then insists that it imports.
const QSet<QString> notBuiltYet = {
};

// Module and type share the name, so both %1 take it: "O_OMenu" gives "import O_OMenu 1.0", then
// "O_OMenu {}". The caller owns the returned object. On failure the result is null and only then
// is *error written, so the caller's text stays empty after a success.
QObject* createByImport(QQmlEngine* engine, const QString& name, QString* error)
{
    // The component lives only for this call; the object it creates outlives it but still needs
    // the engine.
    QQmlComponent component(engine);
    component.setData(QStringLiteral("import %1 1.0\n%1 {}\n").arg(name).toUtf8(), QUrl());
    QObject* object = component.create();
    if (!object)
        *error = component.errorString();
    return object;
}

} // namespace

class tst_QmlRegisterType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listedTypeImports_data();
    void listedTypeImports();
    void libraryTypesBesideTheList();
    void phoneNamesAndEqualValues();
    void phoneSwipeViewSetTwice();
    void phoneTabBeforeSwipeView();
    void phoneDocumentKeepsTabAndPageInStep();

private:
    // A member, so it outlives the objects the tests create, which their scoped pointers delete at
    // the end of each function.
    QQmlEngine engine;
};

void tst_QmlRegisterType::initTestCase()
{
    installTranslator(false);
    myQmlRegisterType();
    // A second call registers nothing twice.
    myQmlRegisterType();
    // Lets imports resolve to modules kept in the resources, so it has to be set before the first
    // component is loaded.
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Guards the list's length: a name dropped or added by accident fails here, and a wanted
    // change needs this number changed too.
    QCOMPARE(int(sizeof(listedTypes) / sizeof(listedTypes[0])), 106);
}

void tst_QmlRegisterType::listedTypeImports_data()
{
    QTest::addColumn<QString>("name");
    // The name is also the row's tag, so a failing import is reported under its type.
    for (const char* name : listedTypes)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void tst_QmlRegisterType::listedTypeImports()
{
    QFETCH(QString, name);
    QString error;
    QScopedPointer<QObject> object(createByImport(&engine, name, &error));
    // For a name in the set the expectation is turned round: the row passes only while creation
    // fails. With the set empty, each row goes on to the check below.
    if (notBuiltYet.contains(name)) {
        QVERIFY2(!object, "imports now: move it out of notBuiltYet");
        return;
    }
    QVERIFY2(object, qPrintable(error));
}

// The libraries' own registrations come along: layouts, line edits, the
// designers' delegates.
void tst_QmlRegisterType::libraryTypesBesideTheList()
{
    for (const QString& name : {QStringLiteral("O_OLayout"), QStringLiteral("O_OLineEdit"),
                                QStringLiteral("O_OQmlDragListItem"), QStringLiteral("O_OQmlToolBarItem"),
                                QStringLiteral("O_OQmlTreeItem"), QStringLiteral("O_OQmlSignalSlotItem"),
                                QStringLiteral("O_OQmlAttributeTableItem"), QStringLiteral("O_OUiAttributeTableItem")}) {
        QString error;
        QScopedPointer<QObject> object(createByImport(&engine, name, &error));
        // A failed check leaves the function, so the names after the first failing one are not
        // tried; the message therefore carries the name.
        QVERIFY2(object, qPrintable(name + ": " + error));
    }
}

void tst_QmlRegisterType::phoneNamesAndEqualValues()
{
    MainWindowPhone phone;
    QCOMPARE(phone.names, (QList<QString>{QStringLiteral("设备中心"), QStringLiteral("PLC编程")}));
    QVERIFY(!phone.root && !phone.swipeView && !phone.tabBar && !phone.itemDevice && !phone.itemMonitor0
            && !phone.itemMonitor1 && !phone.itemPLC);
    // Attached after construction, so the default names are not counted. Setting an equal list
    // must leave the count at 0; the shorter list then raises it to 1.
    QSignalSpy names(&phone, &MainWindowPhone::namesChanged);
    phone.set_names({QStringLiteral("设备中心"), QStringLiteral("PLC编程")});
    QCOMPARE(names.count(), 0);
    phone.set_names({QStringLiteral("设备中心")});
    QCOMPARE(names.count(), 1);
    QQuickItem item;
    QSignalSpy device(&phone, &MainWindowPhone::itemDeviceChanged);
    phone.set_itemDevice(&item);
    phone.set_itemDevice(&item);
    // The same pointer was set twice: one signal, for the change from null.
    QCOMPARE(device.count(), 1);
}

void tst_QmlRegisterType::phoneSwipeViewSetTwice()
{
    MainWindowPhone phone;
    QQuickItem parent;
    // The parent gets its size before the view is handed over, since the view is expected to come
    // out at the same 300 by 200.
    parent.setSize(QSizeF(300, 200));
    QQuickSwipeView view(&parent);
    QSignalSpy changed(&phone, &MainWindowPhone::swipeViewChanged);
    phone.set_swipeView(&view);
    phone.set_swipeView(&view);
    // The second call with the same view must not signal again. The checks below are on what the
    // setter does to the view itself: swiping by hand off, antialiasing on, the parent's size
    // taken.
    QCOMPARE(changed.count(), 1);
    QVERIFY(!view.isInteractive());
    QVERIFY(view.antialiasing());
    QCOMPARE(view.size(), QSizeF(300, 200));
}

void tst_QmlRegisterType::phoneTabBeforeSwipeView()
{
    MainWindowPhone phone;
    QQmlComponent component(&engine);
    // Built from QML to get a bar with two buttons, so that index 1 exists to switch to.
    component.setData("import QtQuick.Controls 2.15\nTabBar { TabButton {} TabButton {} }", QUrl());
    QScopedPointer<QObject> object(component.create());
    auto* bar = qobject_cast<QQuickTabBar*>(object.data());
    QVERIFY2(bar, qPrintable(component.errorString()));
    // The bar is handed over before its index changes, so the change happens while the phone has a
    // bar but no swipe view. It must go through without touching the null view.
    phone.set_tabBar(bar);
    bar->setCurrentIndex(1);
    QCOMPARE(bar->currentIndex(), 1);
    QVERIFY(!phone.swipeView);
}

void tst_QmlRegisterType::phoneDocumentKeepsTabAndPageInStep()
{
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/MainWindowPhoneQml.qml")));
    QScopedPointer<QObject> page(component.create());
    QVERIFY2(page, qPrintable(component.errorString()));
    // Searches the page's descendants, not the page itself, so the phone object has to sit below
    // the root.
    auto* phone = page->findChild<MainWindowPhone*>();
    QVERIFY(phone && phone->swipeView && phone->tabBar && phone->itemDevice && phone->itemPLC);
    // Waits for both buttons to be in the bar; before that, index 1 would have no tab behind it.
    KTRY_COMPARE(phone->tabBar->count(), 2);
    QCOMPARE(phone->swipeView->currentIndex(), 0);
    // Each direction is tried once: tab 0 to 1 must take the page to 1, then page 1 to 0 must
    // bring the tab back. The comparisons do not wait, so the other side has to follow within the
    // call that sets the index.
    phone->tabBar->setCurrentIndex(1);
    QCOMPARE(phone->swipeView->currentIndex(), 1);
    phone->swipeView->setCurrentIndex(0);
    QCOMPARE(phone->tabBar->currentIndex(), 0);
    QVERIFY(!phone->swipeView->isInteractive());
}

// Creates the application object before the test object, and so before its engine member.
QTEST_MAIN(tst_QmlRegisterType)
#include "tst_qmlregistertype.moc"
