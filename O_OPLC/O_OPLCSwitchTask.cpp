/*
 * Lets the user pick a PLC task and switch it between run and stop. A mouse area over the list
 * turns a position into an entry and a column: the entry becomes current, which moves the tables
 * view and the tool bar along, and the column sets the pair. The header decides what the pairs
 * stand for: the menu's stored defaults, or the controller's live flags while the monitor is open.
 * That mode is shared by the whole file and decides where forwardRun() sends a change. The
 * numbering, 23 or 67, is read back from the list's entry count.
 */
#include "O_OPLCSwitchTask.h"

#include "CommandPLC.h"
#include "La.h"
#include "O_ODevicePLCPlus.h"
#include "O_OLayout.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCSwitchButton.h"
#include "O_OPLCSwitchItem.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <functional>

namespace {
// The mode of every pair: false = Default (menu defaults), true = Working
// (the controller's run flags).
bool isDefaultOrWorking = false;
// Task tables have roles 0 to 65, and run/stop defaults cover tasks 0 to 64.
constexpr int switchTaskTables = 66;
constexpr int switchDefaults = 65;

// Runs then() once ready() holds, trying every 200 ms; a timer without
// parent, gone once done.
void switchWaitFor(QObject* context, std::function<bool()> ready, std::function<void()> then)
{
    auto* timer = new QTimer;
    timer->setInterval(O_OPLC::loaderRetryMs);
    // With context as receiver, the check runs in its thread and no longer fires once it is
    // destroyed. The first try comes after one interval, even if ready() holds already.
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready, then] {
        if (!ready())
            return;
        timer->stop();
        timer->deleteLater();
        then();
    });
    timer->start();
}
} // namespace

// Maps the short numbering onto the roles of the long one, so callers can test a single set of
// numbers. Entry 20 under 23 gives 64, the same role as entry 64 under 67. Entry 18 stays 18, so
// its scan role does not show here.
int O_OPLCSwitchTask::roleOf(int index, int taskType)
{
    if (taskType == 23) {
        switch (index) {
        case 19: return 63;
        case 20: return 64;
        case 21: return 65;
        case 22: return 66;
        default: return index;
        }
    }
    return index;
}

// Entries with role 63, 65 or 66 cannot be run or stopped. Under numbering 23 that leaves pairs on
// 0 to 18 and on 20.
bool O_OPLCSwitchTask::hasPair(int index, int taskType)
{
    const int role = roleOf(index, taskType);
    return role != 63 && role < 65;
}

bool O_OPLCSwitchTask::isWorkingMode()
{
    return isDefaultOrWorking;
}

O_OPLCSwitchTask::O_OPLCSwitchTask(O_OPLC* page, QQuickItem* parent)
    : QQuickItem(parent), plcUi(page)
{
    auto* column = new O_OLayout(O_OLayout::Column, false, this);
    O_OUi::anchorsFill(column, this);
    header = new O_OPLCSwitchItem;
    header->background->border()->setColor(QColor(0x8b, 0x00, 0x00));
    header->background->border()->setWidth(2);
    header->setZ(1);
    Tr* tr = Tr::instance();
    header->text->setText(tr->task);
    O_OPLCSwitchButton* def = header->buttons->firstButton;
    O_OPLCSwitchButton* wrk = header->buttons->secondButton;
    def->label->setText(tr->def);
    wrk->label->setText(tr->wrk);
    const QColor orange(0xff, 0xa5, 0x00);
    for (O_OPLCSwitchButton* button : {def, wrk})
        button->setColors(QColor(0xff, 0x8c, 0x00), orange, orange.lighter(150));
    def->setChecked(true);
    wrk->setChecked(false);
    // Working mode needs an open monitor; monitorChanged() enables the button then.
    wrk->setEnabled(false);
    column->push_back(header, La(La::Fill), La(La::Fixed, 30));

    if (plcUi && plcUi->toolBar)
        connect(plcUi->toolBar, &O_OPLCToolBar::monitorIsOpenedChanged, this, &O_OPLCSwitchTask::monitorChanged);

    // pressAt() compares mouse positions with the header's button edges, so these are taken again
    // when the pair moves or its width changes.
    connect(header->buttons, &QQuickItem::xChanged, this, &O_OPLCSwitchTask::computeColumn);
    connect(def, &QQuickItem::widthChanged, this, &O_OPLCSwitchTask::computeColumn);
    computeColumn();

    auto* container = new QQuickItem;
    listView = qobject_cast<QQuickListView*>(Ui::instance()->create(Ui::ListView, QStringLiteral("O_OPLCSwitchListItem")));
    if (!listView) {
        // Without its entry type (a host that registered no page types) the
        // list still needs a QML context: a view made outside the engine
        // crashes when given its model.
        qWarning("PLC page: the task switcher's list not made");
        listView = qobject_cast<QQuickListView*>(
            Ui::instance()->create(QByteArray("import QtQuick 2.15\nListView {}"), QUrl()));
        if (!listView)
            return;
    }
    // Rows scrolled past the bottom would be drawn under the tab bar.
    listView->setClip(true);
    listView->setSpacing(1);
    listView->setReuseItems(true);
    // entry() finds only entries that exist, so rows out of sight are kept as well. At 30 pixels a
    // row and 1 between, 67 rows need 67 * 31 - 1 = 2076 pixels, well within the buffer.
    listView->setCacheBuffer(10000);
    listView->setInteractive(false);
    listView->setBoundsBehavior(QQuickFlickable::StopAtBounds);
    // Queued, so the handler runs in the switcher's thread even if the device signals from another
    // one.
    if (plcUi && plcUi->plcDevice)
        connect(plcUi->plcDevice, &O_OPLCDevice::taskTypeChanged, this, &O_OPLCSwitchTask::numberingChanged,
                Qt::QueuedConnection);
    // Connected before the model and the first index are set, so a change of current entry they
    // cause is handled too.
    connect(listView, &QQuickItemView::currentIndexChanged, this, &O_OPLCSwitchTask::selectionChanged);
    listView->setModel(67);
    listView->setParentItem(container);
    listView->setParent(container);
    O_OUi::anchorsFill(listView, container);
    listView->setCurrentIndex(0);

    // Created after the list in the same container, so it lies above it and gets the presses
    // before the entries do.
    mouseArea = new QQuickMouseArea(container);
    O_OUi::anchorsFill(mouseArea, container);
    connect(mouseArea, &QQuickMouseArea::released, this, [this] { runStopPressed = false; });
    connect(mouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this, [this](QQuickMouseEvent* mouse) {
        forceActiveFocus(Qt::MouseFocusReason);
        listView->setInteractive(false);
        pressAt(mouse->x(), mouse->y());
    });
    // A drag counts as a press at each new position, so moving down the run column with the button
    // held selects and starts one task after another. The connection is direct because the event
    // object is valid only during the call.
    connect(mouseArea, &QQuickMouseArea::positionChanged, this,
            [this](QQuickMouseEvent* mouse) { pressAt(mouse->x(), mouse->y()); }, Qt::DirectConnection);
    connect(mouseArea, &QQuickMouseArea::wheel, this, [this](QQuickWheelEvent* wheel) {
        // The list scrolls the wheel itself once it may.
        listView->setInteractive(true);
        // Left unaccepted, the wheel event passes on to the list below.
        wheel->setAccepted(false);
    });

    column->push_back(container, La(La::Fill), La(La::Fill));
    column->refresh();
    setFlag(QQuickItem::ItemIsFocusScope, false);
    setActiveFocusOnTab(false);
    installEventFilter(this);
    connectDefaultB();
}

// Takes the run column's edges from the header, whose row type the entries share. With the button
// at 100 and 40 wide, x0 is 100 and x1 is 140: a press at 120 means run, at 150 stop, and at 90
// only selects.
void O_OPLCSwitchTask::computeColumn()
{
    O_OPLCSwitchButton* def = header->buttons->firstButton;
    const QPointF left = def->mapToItem(header, QPointF(0, 0));
    x0 = int(left.x());
    x1 = int(x0 + def->width());
}

int O_OPLCSwitchTask::count() const
{
    return listView->count();
}

int O_OPLCSwitchTask::currentIndex() const
{
    return listView->currentIndex();
}

void O_OPLCSwitchTask::setCurrentIndex(int index)
{
    listView->setCurrentIndex(index);
}

O_OPLCSwitchListItem* O_OPLCSwitchTask::entry(int index) const
{
    return qobject_cast<O_OPLCSwitchListItem*>(listView->itemAtIndex(index));
}

// The entry count is the switcher's own record of the numbering, so it changes only when
// numberingChanged() sets a new model. A count other than 23 reads as 67.
int O_OPLCSwitchTask::taskType() const
{
    return listView->count() == 23 ? 23 : 67;
}

void O_OPLCSwitchTask::connectDefaultB()
{
    O_OPLCSwitchButton* def = header->buttons->firstButton;
    O_OPLCSwitchButton* wrk = header->buttons->secondButton;
    // The mode follows the default button's state alone, whether a click or monitorChanged()
    // altered it.
    connect(def, &QQuickAbstractButton::checkedChanged, this, [this, def] {
        isDefaultOrWorking = !def->isChecked();
        if (def->isChecked())
            refreshDefaultFromMenu();
    });
    // Each button toggles the other on a click. toggle() emits no clicked signal, so the two
    // handlers do not set each other off.
    connect(def, &QQuickAbstractButton::clicked, this, [wrk] { wrk->toggle(); });
    connect(wrk, &QQuickAbstractButton::clicked, this, [def] { def->toggle(); });
    if (plcUi && plcUi->taskMenu)
        connect(plcUi->taskMenu, &O_OTaskMenu::taskDefaultChanged, this, [this] {
            // The mode may change during the delay, so refreshDefaultFromMenu() tests it again.
            if (!isDefaultOrWorking)
                QTimer::singleShot(O_OPLC::loaderRetryMs, this, &O_OPLCSwitchTask::refreshDefaultFromMenu);
        });
    // The header was set before the handler was connected, so the mode is read once here. It also
    // replaces a value left by an earlier switcher, since the variable belongs to the file and not
    // to the object.
    isDefaultOrWorking = !def->isChecked();
}

void O_OPLCSwitchTask::monitorChanged()
{
    O_OPLCSwitchButton* def = header->buttons->firstButton;
    O_OPLCSwitchButton* wrk = header->buttons->secondButton;
    if (plcUi->toolBar->monitorIsOpened) {
        wrk->setEnabled(true);
        wrk->setChecked(true);
        def->setChecked(false);
    } else {
        wrk->setChecked(false);
        wrk->setEnabled(false);
        // Checking the default button also ends working mode and brings the menu's defaults back
        // into the pairs, through its checkedChanged handler.
        def->setChecked(true);
    }
}

void O_OPLCSwitchTask::numberingChanged()
{
    // The tables' host holds this thread's copy of the document's numbering,
    // renewed before the document says it changed.
    if (!plcUi || !plcUi->tableHost)
        return;
    const int numbering = plcUi->tableHost->taskType() == 23 ? 23 : 67;
    if (listView->count() != numbering)
        listView->setModel(numbering);
}

// Keeps the two buttons opposite. If the run button changes while runStopPressed is on, the change
// is forwarded; otherwise it is only shown.
static void setSwitchPair(O_OPLCSwitchListItem* item, bool run)
{
    item->item->buttons->firstButton->setChecked(run);
    item->item->buttons->secondButton->setChecked(!run);
}

void O_OPLCSwitchTask::refreshDefaultFromMenu()
{
    if (isDefaultOrWorking || !plcUi || !plcUi->taskMenu)
        return;
    const QList<ushort>& defaults = plcUi->taskMenu->taskDefault;
    // Defaults past the last existing entry are skipped: under numbering 23, entry() finds nothing
    // from 23 on.
    for (int i = 0; i < defaults.size() && i < switchDefaults; ++i)
        if (O_OPLCSwitchListItem* item = entry(i))
            setSwitchPair(item, defaults.at(i) != 0);
}

void O_OPLCSwitchTask::refreshPLCRunStop(const QList<uchar>& flags)
{
    // A reading of another length is dropped whole rather than matched to the wrong tasks.
    if (flags.size() != switchDefaults)
        return;
    for (int i = 0; i < flags.size(); ++i) {
        O_OPLCSwitchListItem* item = entry(i);
        // Under numbering 23 the 65 flags outnumber the entries, and the loop ends at 23.
        if (!item)
            break;
        setSwitchPair(item, flags.at(i) != 0);
    }
}

void O_OPLCSwitchTask::selectionChanged()
{
    const int index = listView->currentIndex();
    if (index < 0)
        return;
    if (O_OPLCSwitchListItem* item = entry(index))
        item->setChecked(true);
    if (!plcUi)
        return;
    auto viewsReady = [page = plcUi] { return page->tableAll && page->tableAll->pageStack; };
    if (viewsReady()) {
        plcUi->tableAll->setCurrentIndex(index);
        O_ODevicePLCPlus* driver = plcUi->currentDriver;
        // The driver is asked through its own event queue, so the call runs in the driver's thread
        // and the selection does not wait for the controller.
        if (plcUi->toolBar && plcUi->toolBar->monitorIsOpened && plcUi->tableAll->isValidTask() && driver)
            QMetaObject::invokeMethod(driver, [driver, index] { driver->getRunningTime(index); },
                                      Qt::QueuedConnection);
        if (plcUi->commandPLC)
            plcUi->commandPLC->enbaleLimitButton();
    } else if (plcUi->commandPLC) {
        switchWaitFor(this, viewsReady, [page = plcUi] {
            if (page->commandPLC)
                page->commandPLC->enbaleLimitButton();
        });
    }
    if (!plcUi->tableAll || !plcUi->toolBar) {
        switchWaitFor(this, [page = plcUi] { return page->tableAll && page->toolBar; },
                      [this, index] { announceTable(index); });
        return;
    }
    announceTable(index);
}

void O_OPLCSwitchTask::announceTable(int index)
{
    // The menu entry (66, or 22 under numbering 23) reaches no task table.
    if (roleOf(index, taskType()) >= switchTaskTables || index >= switchTaskTables)
        return;
    O_OTaskTableModel* table = plcUi->tableAll->tables.value(index, nullptr);
    if (!table)
        return;
    if (table->rowSignalsEnabled) {
        const QModelIndex current =
                table->itemSelectionModel ? table->itemSelectionModel->currentIndex() : QModelIndex();
        // Columns 1 and 2 of the current row go out as texts. Without a current row the signal
        // still goes out, with invalid indexes and empty texts, so listeners learn that the
        // selected table offers none.
        if (current.isValid())
            emit table->currentRowChanged(current, QModelIndex(), table->index(current.row(), 1).data().toString(),
                                          table->index(current.row(), 2).data().toString());
        else
            emit table->currentRowChanged(QModelIndex(), QModelIndex(), QString(), QString());
    }
    // Each table has its own undo stack, so the tool bar's buttons must follow the selection.
    plcUi->toolBar->setUndo(table->undoStack.canUndo());
    plcUi->toolBar->setRedo(table->undoStack.canRedo());
}

void O_OPLCSwitchTask::pressAt(qreal x, qreal y)
{
    // The mouse gives a position in the visible area, while the list looks up positions in its
    // content. Scrolled by 310, a press at y 10 looks up 320, which is entry 10 with rows 31
    // apart. A press between rows finds no entry.
    const int index = listView->indexAt(x, y + listView->contentY());
    if (index < 0)
        return;
    // Selection comes before the pair checks, so entries without a pair can still be chosen.
    listView->setCurrentIndex(index);
    if (!hasPair(index, taskType()) || roleOf(index, taskType()) > 64)
        return;
    if (x < x0)
        return;
    // Must be set before the pair changes, because the run button's handler reads it during
    // setSwitchPair(). It stays on until the mouse is released.
    runStopPressed = true;
    O_OPLCSwitchListItem* item = entry(index);
    if (item)
        setSwitchPair(item, x <= x1);
}

void O_OPLCSwitchTask::forwardRun(int index, bool run)
{
    if (!plcUi || !plcUi->plcDevice || index < 0)
        return;
    // In working mode the change goes to the controller alone, and the menu's stored defaults stay
    // untouched.
    if (isDefaultOrWorking) {
        O_ODevicePLCPlus* driver = plcUi->currentDriver;
        if (driver)
            QMetaObject::invokeMethod(driver, [driver, index, run] { driver->setTaskControl(index, run); },
                                      Qt::QueuedConnection);
        return;
    }
    // The menu lives on the GUI thread with the switcher.
    if (O_OTaskMenu* menu = plcUi->taskMenu) {
        if (index < switchDefaults && index < menu->taskDefault.size())
            menu->taskDefault[index] = run ? 1 : 0;
        if (menu->pageRunStop)
            menu->pageRunStop->menuToModel();
    }
    // A changed default is part of the document, so the device is told of the change, in its own
    // thread.
    QMetaObject::invokeMethod(plcUi->plcDevice, &O_OPLCDevice::hasTableChanged, Qt::QueuedConnection);
}

// Up and Down move the selection by one and are consumed even at either end, where the selection
// stays put. Other keys return false and get their normal handling.
bool O_OPLCSwitchTask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this || event->type() != QEvent::KeyPress)
        return QQuickItem::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int index = listView->currentIndex();
    if (key->key() == Qt::Key_Up) {
        if (index > 0)
            listView->setCurrentIndex(index - 1);
        return true;
    }
    if (key->key() == Qt::Key_Down) {
        if (index < listView->count() - 1)
            listView->setCurrentIndex(index + 1);
        return true;
    }
    return false;
}
