// The older main window and its control monitor: the main window's tab bar
// and swipe view in step, the output grid's controller (labels, sizes, the
// grid's shape, a click written to the bound device's coil), the monitor
// page finding that controller, the application binding both pages' grids,
// and the legacy root through the start-up's list of roots.
#include <QTest>
#include <QSignalSpy>

#include <QDateTime>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtCharts/QXYSeries>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>
#include <QtQuickTemplates2/private/qquicktabbar_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "KTry.h"
#include "MainWindow.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_ODevicePLC.h"
#include "O_OMySql2.h"
#include "PageControlMonitor.h"
#include "PriorityGroup.h"
#include "QmlRegisterType.h"
#include "QtComAdmin.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "StartUp.h"
#include "SwitchControl.h"
#include "ItemFind.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <memory>

namespace {

// The program's own engine, so that documents made here see the same root context as in the
// program, such as the dataAdmin property the legacy root sets.
QQmlEngine* engine()
{
    return Ui::instance()->engine;
}

// An object made from QML text, or null with the reason in `error`.
QObject* fromQml(const QByteArray& text, QString* error)
{
    // Local on purpose: the created object outlives its component. It has no parent and belongs to
    // the caller, so the tests put it in a unique_ptr.
    QQmlComponent component(engine());
    component.setData(text, QUrl());
    QObject* object = component.create();
    if (!object)
        *error = component.errorString();
    return object;
}

// Meant for qrc addresses. These load at once, so create() can follow directly; a component still
// loading would give null.
QObject* fromUrl(const QString& url, QString* error)
{
    QQmlComponent component(engine(), QUrl(url));
    QObject* object = component.create();
    if (!object)
        *error = component.errorString();
    return object;
}

using TestSupport::findNamed;

// Null means that nothing under root has this name; the tests use that as well to see that a page
// has gone.
QObject* find(QObject* root, const QString& name)
{
    return findNamed(root, name);
}

// A swipe view with `pages` pages and a tab bar with `tabs` buttons, apart.
const QByteArray containers = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
Item {
    width: 400; height: 300
    property alias view: view
    property alias bar: bar
    property int pages: 2
    property int tabs: 2
    SwipeView {
        id: view
        Repeater { model: pages; Item {} }
    }
    TabBar {
        id: bar
        Repeater { model: tabs; TabButton { text: "tab" + index } }
    }
}
)";

// One cell's three items, as a grid document declares them.
const QByteArray cellText = R"(
import QtQuick 2.15
import QtQuick.Controls 2.15
Item {
    width: 80; height: 40
    property alias rectangle: rectangle
    property alias label: label
    property alias delegate: delegate
    Rectangle {
        id: rectangle
        anchors.fill: parent
        Text { id: label }
        ItemDelegate { id: delegate }
    }
}
)";

// The swipe view and tab bar of `containers`, made apart.
struct ContainerRig {
    // Owns the whole document. The two pointers below lead into it and are valid only as long as
    // it lives.
    std::unique_ptr<QObject> root;
    QQuickSwipeView* view = nullptr;
    QQuickTabBar* bar = nullptr;
    QString error;

    // When the document cannot be made, both pointers stay null and error holds the reason, so a
    // test has to check root before it uses them.
    explicit ContainerRig(int tabs = 2)
    {
        root.reset(fromQml(containers, &error));
        if (!root)
            return;
        // The Repeater's model is bound to this property, so the buttons are made or dropped at
        // once: with 4, the bar has four tabs when the constructor returns.
        root->setProperty("tabs", tabs);
        view = root->property("view").value<QQuickSwipeView*>();
        bar = root->property("bar").value<QQuickTabBar*>();
    }
};

// The three items of one cell of `cellText`.
struct CellRig {
    std::unique_ptr<QObject> root;
    QQuickRectangle* rectangle = nullptr;
    QQuickText* label = nullptr;
    QQuickItemDelegate* delegate = nullptr;
    QString error;

    CellRig()
    {
        root.reset(fromQml(cellText, &error));
        if (!root)
            return;
        // The rectangle fills the 80 x 40 root item, so a test resizes the cell by resizing root.
        rectangle = root->property("rectangle").value<QQuickRectangle*>();
        label = root->property("label").value<QQuickText*>();
        delegate = root->property("delegate").value<QQuickItemDelegate*>();
    }
};

// The legacy Modbus device on the older link administrator, whose written
// frames the test reads and to which it hands the replies.
struct BoundDevice {
    // Declared before the device and so destroyed after it: the device goes while the
    // administrator that holds it still exists.
    QtComAdmin admin;
    O_ODevicePLC_Modbus device{O_ODeviceBase::SerialPortPoint};
    // Whole frames in the order sent, each with its two checksum bytes at the end.
    QList<QByteArray> written;

    // addDevices returns the group the device has to hold for its writes to go out. The lambda
    // captures this, so a BoundDevice must stay where it was made; the test that needs an early
    // end makes it on the heap.
    BoundDevice()
    {
        admin.setCurrentIndex(0);
        device.priorityGroup = admin.addDevices(0, &device);
        QObject::connect(&admin, &QtComAdmin::write, &admin,
                         [this](const QByteArray& bytes) { written.append(bytes); });
    }
    // The controller's echo of the last coil write.
    void answer()
    {
        // In Modbus the reply to a single-coil write repeats the request: address, function, two
        // bytes of coil and two of value. Those six bytes get a fresh checksum. There must be a
        // written frame before this is called.
        admin.receive(O_ODeviceModbusBase::checkSumModbus(written.last().left(6), O_ODeviceBase::ModbusRTU));
    }
};

} // namespace

class tst_LegacyMainWindow : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void namesChangeOnlyWhenTheTextsDo();
    void swipeViewShowsThePlcPage_data();
    void swipeViewShowsThePlcPage();
    void samePointerTwiceConnectsOnce();
    void tabsBeyondThePagesAreClamped();
    void documentKeepsTabsAndPagesInStep();
    void cellLabels_data();
    void cellLabels();
    void labelSizeFollowsTheCell_data();
    void labelSizeFollowsTheCell();
    void gridShapedOnce();
    void cellWithoutItemsRefused();
    void clickWritesTheOppositeOfTheShownState();
    void rebindingMovesTheClicksAndDestructionUnbinds();
    void pageFindsOnlyADirectChildControl_data();
    void pageFindsOnlyADirectChildControl();
    void chartKeepsTheLastSixMinutes_data();
    void chartKeepsTheLastSixMinutes();
    void legacyRootShowsTheOlderWindow();
    void monitorOpensFromTheDeviceCentre();
    // Must stay behind legacyRootShowsTheOlderWindow. This test calls Application::forRoot(),
    // while that one requires that there is no application object yet. Qt Test goes by the order
    // of these declarations, not of the definitions below.
    void applicationBindsBothPagesGrids();
};

// Makes no Application, because the test of the legacy root checks the window's behaviour without
// one.
void tst_LegacyMainWindow::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
}

void tst_LegacyMainWindow::namesChangeOnlyWhenTheTextsDo()
{
    MainWindow window;
    QCOMPARE(window.names, (QStringList{QStringLiteral("设备中心"), QStringLiteral("PLC编程")}));
    QSignalSpy changed(&window, &MainWindow::namesChanged);
    // A new list with the same texts: the comparison goes by content, so no signal is sent.
    window.set_names({QStringLiteral("设备中心"), QStringLiteral("PLC编程")});
    QCOMPARE(changed.count(), 0);
    window.set_names({QStringLiteral("设备中心"), QStringLiteral("PLC")});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(window.names.last(), QStringLiteral("PLC"));
}

void tst_LegacyMainWindow::swipeViewShowsThePlcPage_data()
{
    QTest::addColumn<bool>("barFirst");
    QTest::addColumn<int>("barAtStart");
    QTest::newRow("bar held: it follows to the PLC page") << true << 1;
    QTest::newRow("bar handed later: it keeps its tab until a change") << false << 0;
}

// Handing over the view moves it to the PLC page, index 1. A bar that is already held follows to
// 1; one handed over later stays at 0 although the view shows 1, until either of them changes.
void tst_LegacyMainWindow::swipeViewShowsThePlcPage()
{
    QFETCH(bool, barFirst);
    QFETCH(int, barAtStart);
    ContainerRig rig;
    QVERIFY2(rig.root, qPrintable(rig.error));
    QQuickSwipeView* view = rig.view;
    QQuickTabBar* bar = rig.bar;
    // Declared after the rig, so it is destroyed while the view and the bar it points to still
    // exist.
    MainWindow window;
    if (barFirst)
        window.set_tabBar(bar);
    window.set_swipeView(view);
    if (!barFirst)
        window.set_tabBar(bar);
    QCOMPARE(view->currentIndex(), MainWindow::plcPageIndex);
    QCOMPARE(bar->currentIndex(), barAtStart);
    // Pages are to be changed by the tabs, not by a swipe of the finger.
    QVERIFY(!view->isInteractive());
    // From the next change on, both follow each other.
    view->setCurrentIndex(0);
    // With the bar handed over later it is at 0 already, so for that row the following step from
    // bar to view is the one that shows the link.
    QCOMPARE(bar->currentIndex(), 0);
    bar->setCurrentIndex(1);
    QCOMPARE(view->currentIndex(), 1);
}

void tst_LegacyMainWindow::samePointerTwiceConnectsOnce()
{
    ContainerRig rig;
    QVERIFY2(rig.root, qPrintable(rig.error));
    QQuickSwipeView* view = rig.view;
    QQuickTabBar* bar = rig.bar;
    MainWindow window;
    QSignalSpy viewChanged(&window, &MainWindow::swipeViewChanged);
    QSignalSpy barChanged(&window, &MainWindow::tabBarChanged);
    window.set_swipeView(view);
    window.set_tabBar(bar);
    // Moves away from the page that the first hand-over chose, so that a second hand-over acting
    // like a first one would be noticed.
    view->setCurrentIndex(0);
    window.set_swipeView(view);
    window.set_tabBar(bar);
    QCOMPARE(viewChanged.count(), 1);
    QCOMPARE(barChanged.count(), 1);
    // Setting the view again did not move it back to the PLC page.
    QCOMPARE(view->currentIndex(), 0);
    QSignalSpy barMoves(bar, &QQuickContainer::currentIndexChanged);
    view->setCurrentIndex(1);
    QCOMPARE(barMoves.count(), 1);
}

// The rig has four tabs but only two pages, so a tab index can lie outside the view's range.
void tst_LegacyMainWindow::tabsBeyondThePagesAreClamped()
{
    ContainerRig rig(4);
    QVERIFY2(rig.root, qPrintable(rig.error));
    QQuickSwipeView* view = rig.view;
    QQuickTabBar* bar = rig.bar;
    QCOMPARE(bar->count(), 4);
    MainWindow window;
    window.set_swipeView(view);
    window.set_tabBar(bar);
    bar->setCurrentIndex(3);
    // Tab 3 has no page of its own and shows the last one, index 1. Tab 0 then shows that the link
    // still works after a clamped step.
    QCOMPARE(view->currentIndex(), 1);
    bar->setCurrentIndex(0);
    QCOMPARE(view->currentIndex(), 0);
}

void tst_LegacyMainWindow::documentKeepsTabsAndPagesInStep()
{
    QString error;
    std::unique_ptr<QObject> page(fromUrl(QStringLiteral("qrc:/MainWindowQml.qml"), &error));
    QVERIFY2(page, qPrintable(error));
    // The document exposes its C++ controller as the property t_t; the tests reach the controllers
    // of other pages by the same name.
    auto* window = page->property("t_t").value<MainWindow*>();
    QVERIFY(window);
    QVERIFY(window->root && window->swipeView && window->tabBar && window->itemDevice && window->itemUser
            && window->itemPLC);
    // The document sets the other items but leaves these two unset, so code that uses them has to
    // allow for null.
    QVERIFY(!window->itemMonitor0 && !window->itemMonitor1);
    QCOMPARE(window->tabBar->count(), 2);
    QCOMPARE(window->tabBar->currentIndex(), window->swipeView->currentIndex());
    window->tabBar->setCurrentIndex(1);
    QCOMPARE(window->swipeView->currentIndex(), 1);
    window->tabBar->setCurrentIndex(0);
    QCOMPARE(window->swipeView->currentIndex(), 0);
    // The tab count follows the list of names while the pages stay at two, so the third tab is one
    // beyond the pages and shows the last page.
    window->set_names({QStringLiteral("Devices"), QStringLiteral("PLC"), QStringLiteral("More")});
    KTRY_COMPARE(window->tabBar->count(), 3);
    window->tabBar->setCurrentIndex(2);
    QCOMPARE(window->swipeView->currentIndex(), 1);
    // The device centre is a third of the row, the user area the rest.
    auto* pageItem = qobject_cast<QQuickItem*>(page.get());
    // A width of 1200 gives 1200 / 3 = 400 for the device centre and leaves 800 for the user area,
    // which begins at x = 400.
    pageItem->setSize(QSizeF(1200, 700));
    window->tabBar->setCurrentIndex(0);
    KTRY_COMPARE(window->itemDevice->width(), 400.0);
    QCOMPARE(window->itemUser->width(), 800.0);
    QCOMPARE(window->itemUser->x(), 400.0);
}

// The numbers are decimal with at least two digits: cell 9 is Y09 and cell 10 is Y10, not Y12 as
// octal counting would give.
void tst_LegacyMainWindow::cellLabels_data()
{
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("label");
    QTest::newRow("first") << 0 << "Y00";
    QTest::newRow("tenth") << 9 << "Y09";
    QTest::newRow("eleventh") << 10 << "Y10";
    QTest::newRow("last of the grid") << 31 << "Y31";
    // The grid has 32 cells, but the control sets no such limit and goes on counting.
    QTest::newRow("a 33rd cell") << 32 << "Y32";
}

void tst_LegacyMainWindow::cellLabels()
{
    QFETCH(int, cell);
    QFETCH(QString, label);
    SwitchControl control;
    std::vector<std::unique_ptr<CellRig>> cells;
    // A label comes from the cell's place in the order of adding, so reaching cell 31 takes 32
    // calls.
    for (int n = 0; n <= cell; ++n) {
        cells.push_back(std::make_unique<CellRig>());
        QVERIFY2(cells.back()->root, qPrintable(cells.back()->error));
        control.addItem(cells.back()->rectangle, cells.back()->label, cells.back()->delegate);
    }
    QCOMPARE(control.count(), cell + 1);
    QCOMPARE(control.buttons().value(cell).text->text(), label);
    // This light grey is the colour of a cell that is off; the click test below relies on the same
    // value.
    QCOMPARE(control.buttons().value(cell).rectangle->color(), QColor(211, 211, 211));
    QCOMPARE(control.buttons().value(cell).rectangle->radius(), 6.0);
}

// The text size is a quarter of the shorter side with the fraction cut off: 40 / 4 = 10, 41 / 4 =
// 10.25 and so 10, 100 / 4 = 25.
void tst_LegacyMainWindow::labelSizeFollowsTheCell_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("80 x 40") << QSizeF(80, 40) << 10;
    QTest::newRow("41 x 200: integer part of 10.25") << QSizeF(41, 200) << 10;
    QTest::newRow("120 x 100") << QSizeF(120, 100) << 25;
}

void tst_LegacyMainWindow::labelSizeFollowsTheCell()
{
    QFETCH(QSizeF, size);
    QFETCH(int, pixelSize);
    CellRig cell;
    QVERIFY2(cell.root, qPrintable(cell.error));
    QQuickText* label = cell.label;
    SwitchControl control;
    control.addItem(cell.rectangle, label, cell.delegate);
    QCOMPARE(label->font().pixelSize(), 10); // the 80 x 40 of the document
    // Resizes the cell after it was added, so the size has to follow later changes and not just be
    // set once in addItem.
    qobject_cast<QQuickItem*>(cell.root.get())->setSize(size);
    QCOMPARE(label->font().pixelSize(), pixelSize);
}

// Four columns by eight rows make room for the 32 cells, and the grid takes the 400 x 800 of its
// parent item.
void tst_LegacyMainWindow::gridShapedOnce()
{
    QString error;
    std::unique_ptr<QObject> rig(fromQml(R"(
import QtQuick 2.15
import QtQuick.Layouts 1.15
Item { width: 400; height: 800; property alias grid: grid; GridLayout { id: grid } }
)", &error));
    QVERIFY2(rig, qPrintable(error));
    auto* grid = rig->property("grid").value<QQuickItem*>();
    SwitchControl control;
    QSignalSpy changed(&control, &SwitchControl::gridLayoutChanged);
    control.set_gridLayout(grid);
    QCOMPARE(grid->property("columns").toInt(), 4);
    QCOMPARE(grid->property("rows").toInt(), 8);
    QCOMPARE(grid->size(), QSizeF(400, 800));
    // A mark set by hand: if handing over the same grid shaped it again, the columns would go back
    // to 4.
    grid->setProperty("columns", 2);
    control.set_gridLayout(grid);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(grid->property("columns").toInt(), 2);
}

// Each call lacks a different one of the three items. A refused call leaves no trace: the count
// stays 0 and the label is not written, even where a label was given.
void tst_LegacyMainWindow::cellWithoutItemsRefused()
{
    CellRig cell;
    QVERIFY2(cell.root, qPrintable(cell.error));
    QQuickRectangle* rectangle = cell.rectangle;
    QQuickText* label = cell.label;
    QQuickItemDelegate* delegate = cell.delegate;
    SwitchControl control;
    control.addItem(nullptr, label, delegate);
    control.addItem(rectangle, nullptr, delegate);
    control.addItem(rectangle, label, nullptr);
    QCOMPARE(control.count(), 0);
    QVERIFY(label->text().isEmpty());
    control.addItem(rectangle, label, delegate);
    QCOMPARE(control.count(), 1);
}

void tst_LegacyMainWindow::clickWritesTheOppositeOfTheShownState()
{
    QString error;
    std::unique_ptr<QObject> grid(fromUrl(QStringLiteral("qrc:/ControlMonitor/SwitchControlQml.qml"), &error));
    QVERIFY2(grid, qPrintable(error));
    auto* control = grid->property("t_t").value<SwitchControl*>();
    QVERIFY(control);
    QCOMPARE(control->count(), 32);
    QCOMPARE(control->buttons().value(31).text->text(), QStringLiteral("Y31"));
    BoundDevice bound;
    control->connectDevice(&bound.device);
    QQuickItemDelegate* cell5 = control->buttons().value(5).itemDelegate;
    // The signal is sent directly, so the test needs neither a window nor a mouse position.
    emit cell5->clicked();
    QCOMPARE(bound.written.size(), 1);
    // Address 01, function 05 for writing one coil, coil 0005, and ff00 for on; 0000 in the last
    // two bytes means off. left(6) leaves out the checksum.
    QCOMPARE(bound.written.last().left(6).toHex(), QByteArray("01050005ff00"));
    // Until the controller answers, the cell still shows "off".
    QCOMPARE(control->buttons().value(5).rectangle->color(), QColor(211, 211, 211));
    bound.answer();
    // The state turns with the controller's answer, not with the click. Since the next click
    // writes the opposite of this state, it now sends "off".
    QVERIFY(control->buttons().value(5).on);
    QVERIFY(control->buttons().value(5).rectangle->color() != QColor(211, 211, 211));
    emit cell5->clicked();
    QCOMPARE(bound.written.last().left(6).toHex(), QByteArray("010500050000"));
    bound.answer();
    QVERIFY(!control->buttons().value(5).on);
    QCOMPARE(control->buttons().value(5).rectangle->color(), QColor(211, 211, 211));
}

// Only the device bound last gets the clicks, and the control must notice when that device is
// destroyed.
void tst_LegacyMainWindow::rebindingMovesTheClicksAndDestructionUnbinds()
{
    QString error;
    std::unique_ptr<QObject> grid(fromUrl(QStringLiteral("qrc:/ControlMonitor/SwitchControlQml.qml"), &error));
    QVERIFY2(grid, qPrintable(error));
    auto* control = grid->property("t_t").value<SwitchControl*>();
    BoundDevice first;
    auto second = std::make_unique<BoundDevice>();
    control->connectDevice(&first.device);
    // Replaces the first binding. If the old one stayed connected, the click below would write to
    // both devices.
    control->connectDevice(&second->device);
    emit control->buttons().value(0).itemDelegate->clicked();
    QCOMPARE(first.written.size(), 0);
    QCOMPARE(second->written.size(), 1);
    QCOMPARE(second->written.last().left(6).toHex(), QByteArray("01050000ff00"));
    // Destroys the bound device without telling the control; device() must turn null by itself or
    // the next click would reach a dead object.
    second.reset();
    QVERIFY(!control->device());
    // No device: a click writes nothing anywhere.
    emit control->buttons().value(0).itemDelegate->clicked();
    QCOMPARE(first.written.size(), 0);
    // The control stays usable after losing its device: a new binding takes clicks again.
    control->connectDevice(&first.device);
    emit control->buttons().value(1).itemDelegate->clicked();
    QCOMPARE(first.written.last().left(6).toHex(), QByteArray("01050001ff00"));
}

void tst_LegacyMainWindow::pageFindsOnlyADirectChildControl_data()
{
    QTest::addColumn<QByteArray>("holder");
    QTest::addColumn<bool>("found");
    QTest::newRow("direct child") << QByteArray("Item { SwitchControl {} }") << true;
    QTest::newRow("grandchild") << QByteArray("Item { Item { SwitchControl {} } }") << false;
    QTest::newRow("none") << QByteArray("Item { Item {} }") << false;
}

// The page looks for its control among the item's direct children and goes no deeper, so wrapping
// the control in another Item hides it from the page.
void tst_LegacyMainWindow::pageFindsOnlyADirectChildControl()
{
    QFETCH(QByteArray, holder);
    QFETCH(bool, found);
    QString error;
    std::unique_ptr<QObject> item(fromQml("import QtQuick 2.15\nimport SwitchControl 1.0\n" + holder, &error));
    QVERIFY2(item, qPrintable(error));
    PageControlMonitor page;
    QSignalSpy changed(&page, &PageControlMonitor::switchControlQmlChanged);
    page.set_switchControlQml(qobject_cast<QQuickItem*>(item.get()));
    // The same item once more: nothing changed, so the count below stays at one signal.
    page.set_switchControlQml(qobject_cast<QQuickItem*>(item.get()));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(page.switchControl() != nullptr, found);
}

void tst_LegacyMainWindow::monitorOpensFromTheDeviceCentre()
{
    std::unique_ptr<QObject> made(findAppRoot(QStringLiteral("legacy"))->start({}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QObject* devices = find(window->contentItem(), QStringLiteral("deviceStackView"));
    QObject* pageDevice = find(window->contentItem(), QStringLiteral("pageDevice"));
    QVERIFY(devices && pageDevice);
    // Calls the page's own function by name, in place of a click on a device entry.
    QVERIFY(QMetaObject::invokeMethod(pageDevice, "openControlMonitor", Q_ARG(int, 0)));
    QObject* monitor = nullptr;
    // The assignment inside the condition is intended: the search is repeated while events run
    // until the monitor exists, and the last result is kept.
    KTRY_VERIFY((monitor = find(window->contentItem(), QStringLiteral("pageControlMonitor"))));
    // The monitor is pushed on top of the device centre, which stays below it for the way back.
    QCOMPARE(devices->property("depth").toInt(), 2);
    auto* pages = qobject_cast<QQuickSwipeView*>(find(monitor, QStringLiteral("swipeView")));
    auto* tabs = qobject_cast<QQuickTabBar*>(find(monitor, QStringLiteral("tabBar")));
    QVERIFY(pages && tabs);
    QCOMPARE(pages->count(), 14);
    QCOMPARE(tabs->count(), 14);
    // The T-timer tab is a table of the 25 timers.
    QObject* timerT = find(monitor, QStringLiteral("timerT"));
    QVERIFY(timerT);
    KTRY_COMPARE(timerT->property("rows").toInt(), 25);
    tabs->setCurrentIndex(4);
    QCOMPARE(pages->currentIndex(), 4);
    QCOMPARE(find(monitor, QStringLiteral("toolBar"))->property("text").toString(), QStringLiteral("TimerT(R/W)"));
    QCOMPARE(find(monitor, QStringLiteral("toolBar"))->property("menu").toString(), QString());

    // A second output grid finds the 32 interfaces the page made.
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    QCOMPARE(admin->switchOutputInterfaces.size(), 32);
    QString error;
    std::unique_ptr<QObject> second(fromUrl(QStringLiteral("qrc:/ControlMonitor/O_OSwitchControl.qml"), &error));
    QVERIFY2(second, qPrintable(error));
    // The second grid uses the interfaces already there. A count of 64 would mean that each grid
    // made its own, and then the two could show different states.
    QCOMPARE(admin->switchOutputInterfaces.size(), 32);
    auto* cell = find(second.get(), QStringLiteral("output7"));
    QVERIFY(cell);
    QCOMPARE(cell->property("point").value<QObject*>(), admin->getO_OSwitchControlQmlInterface(7));
    // The interface's status colours both grids' cells; a status written
    // from QML without the signal colours nothing.
    auto* point = qobject_cast<O_OSwitchControlQmlInterface*>(admin->getO_OSwitchControlQmlInterface(7));
    QVERIFY(point);
    point->changeStatus(true);
    QCOMPARE(cell->property("color").value<QColor>(), QColor("#23d117"));
    QCOMPARE(find(monitor, QStringLiteral("output7"))->property("color").value<QColor>(), QColor("#23d117"));
    // Stays green although the status is now false, because setStatus stores the value without the
    // signal that the cells listen to.
    point->setStatus(false);
    QCOMPARE(cell->property("color").value<QColor>(), QColor("#23d117"));
    // The second grid goes first, since its cells use the interfaces that are about to go with the
    // monitor.
    second.reset();

    // Back to the device centre: the monitor goes with its interfaces.
    QVERIFY(QMetaObject::invokeMethod(monitor, "returnPop"));
    KTRY_COMPARE(devices->property("depth").toInt(), 1);
    KTRY_VERIFY(!find(window->contentItem(), QStringLiteral("pageControlMonitor")));
    KTRY_COMPARE(admin->switchOutputInterfaces.size(), 0);
}

// connectUiAndPriorityGroup looks up the device stored under the group's number and binds it to
// the grid of each page that still exists.
void tst_LegacyMainWindow::applicationBindsBothPagesGrids()
{
    QString error;
    std::unique_ptr<QObject> first(fromUrl(QStringLiteral("qrc:/ControlMonitor/PageControlMonitorQml.qml"), &error));
    QVERIFY2(first, qPrintable(error));
    std::unique_ptr<QObject> second(fromUrl(QStringLiteral("qrc:/ControlMonitor/PageControlMonitorQml.qml"), &error));
    QVERIFY2(second, qPrintable(error));
    auto* page0 = first->property("t_t").value<PageControlMonitor*>();
    auto* page1 = second->property("t_t").value<PageControlMonitor*>();
    QVERIFY(page0 && page1);
    QVERIFY(page0->switchControl() && page1->switchControl());
    // Each page has a control of its own, so the binding has to be made twice, once for each page.
    QVERIFY(page0->switchControl() != page1->switchControl());

    Application* application = Application::forRoot();
    application->controlMonitorPage0 = page0;
    application->controlMonitorPage1 = page1;
    BoundDevice bound;
    application->controlMonitorDevices.insert(3, &bound.device);
    application->connectUiAndPriorityGroup(3);
    QCOMPARE(page0->switchControl()->device(), &bound.device);
    QCOMPARE(page1->switchControl()->device(), &bound.device);
    emit page1->switchControl()->buttons().value(7).itemDelegate->clicked();
    QCOMPARE(bound.written.last().left(6).toHex(), QByteArray("01050007ff00"));
    // A group without a device: an empty entry, and both grids unbound.
    application->connectUiAndPriorityGroup(4);
    // The call itself adds the entry for group 4, without a device. Both grids then lose the
    // device of group 3 instead of keeping it.
    QVERIFY(application->controlMonitorDevices.contains(4));
    QVERIFY(!page0->switchControl()->device());
    QVERIFY(!page1->switchControl()->device());
    // A page gone is passed over.
    second.reset();
    application->connectUiAndPriorityGroup(3);
    QCOMPARE(page0->switchControl()->device(), &bound.device);
}

// The limit is 360 s, so the two ages lie on either side of it. The kept count includes the new
// reading: 1 when the old one has left, 2 when it stays.
void tst_LegacyMainWindow::chartKeepsTheLastSixMinutes_data()
{
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<int>("kept");
    QTest::newRow("a reading 400 s old leaves the chart") << 400 << 1;
    QTest::newRow("a reading 300 s old stays") << 300 << 2;
}

void tst_LegacyMainWindow::chartKeepsTheLastSixMinutes()
{
    QFETCH(int, ageSeconds);
    QFETCH(int, kept);
    QString error;
    std::unique_ptr<QObject> chart(fromUrl(QStringLiteral("qrc:/ControlMonitor/O_OAnalogChart.qml"), &error));
    QVERIFY2(chart, qPrintable(error));
    auto* raw = chart->property("rawSeries").value<QtCharts::QXYSeries*>();
    QVERIFY(raw);
    const QDateTime old = QDateTime::currentDateTime().addSecs(-ageSeconds);
    QVERIFY(QMetaObject::invokeMethod(chart.get(), "append", Q_ARG(QVariant, 1.5), Q_ARG(QVariant, old)));
    // Without a time the reading counts as current, and the first one is old by comparison.
    QVERIFY(QMetaObject::invokeMethod(chart.get(), "append", Q_ARG(QVariant, 2.25), Q_ARG(QVariant, QVariant())));
    QCOMPARE(raw->count(), kept);
    // The newest reading is the last point, at index 0 when it is alone and at index 1 behind the
    // older one.
    QCOMPARE(raw->at(kept - 1).y(), 2.25);
    // The series name carries the latest reading for the legend, so it changes with each append.
    QCOMPARE(raw->name(), QStringLiteral("Ai0:2.25mA"));
}

void tst_LegacyMainWindow::legacyRootShowsTheOlderWindow()
{
    const AppRoot* root = findAppRoot(QStringLiteral("legacy"));
    QVERIFY(root);
    QVERIFY(appRootList().contains(QStringLiteral("legacy")));
    // The caller owns what start returns, so the window goes at the end of this test and the
    // monitor test can start the root anew.
    std::unique_ptr<QObject> made(root->start({}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    QVERIFY(window);
    QVERIFY(O_ODataAdmin::dataAdmin);
    // The property reaches QML as a plain QObject pointer, so both sides are compared as that
    // type.
    QCOMPARE(engine()->rootContext()->contextProperty(QStringLiteral("dataAdmin")).value<QObject*>(),
             static_cast<QObject*>(O_ODataAdmin::dataAdmin));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->size(), QSize(1280, 720));
    auto* page = qobject_cast<QQuickItem*>(find(window->contentItem(), QStringLiteral("mainPage")));
    QVERIFY(page);
    auto* controller = page->property("t_t").value<MainWindow*>();
    QVERIFY(controller);
    // The older PLC page is not built: the window opens on the device centre.
    QCOMPARE(controller->swipeView->currentIndex(), 0);
    QVERIFY(find(controller->itemDevice, QStringLiteral("pageDevice")));

    // The device list's rows, as the store holds them.
    O_ODeviceModel* model = O_ODataAdmin::dataAdmin->deviceModel();
    QVERIFY(model);
    // Added while the window is open, so the entry can appear only if the list follows the model's
    // changes; its delegate may take a moment to be made.
    model->insertRow4G(QStringLiteral("860000000000001"), QString(), QStringLiteral("pump"));
    KTRY_VERIFY(find(controller->itemDevice, QStringLiteral("entry0")));
    // Searches within entry0 and not the whole page, as other entries may have an item of the same
    // name.
    QCOMPARE(find(find(controller->itemDevice, QStringLiteral("entry0")), QStringLiteral("postscript"))
                 ->property("text")
                 .toString(),
             QStringLiteral("pump"));

    // No application object: the window shows the data object's messages.
    QVERIFY(!app);
    // The text has to go from the data object to the message area inside the window's user area,
    // with no bottom window of an application to take it.
    O_ODataAdmin::dataAdmin->popUpMsg(QStringLiteral("hello from the older stack"));
    QObject* messages = find(controller->itemUser, QStringLiteral("messages"));
    QVERIFY(messages);
    auto* text = messages->findChild<QQuickTextArea*>();
    QVERIFY(text);
    KTRY_VERIFY(text->text().contains(QStringLiteral("hello from the older stack")));
}

QTEST_MAIN(tst_LegacyMainWindow)
#include "tst_legacymainwindow.moc"
