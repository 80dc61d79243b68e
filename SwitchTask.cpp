/*
 * Builds a column of task rows as its parts are handed in through the setters, and turns input
 * into a task change on the programming page. Rows register through addItem, which labels them,
 * sets their run/stop pair and listens to their check state. A press, a drag or an arrow key ends
 * in checking a row's button, and that change leads to switchTask. Run/stop defaults flow the
 * other way, from the task menu to the toggles. The list has to be set before rows are added,
 * because addItem takes the row width and the toggle columns from it.
 */
#include "SwitchTask.h"

#include "CommandPLC.h"
#include "O_OButtonCenterText.h"
#include "O_ODataAdmin.h"
#include "O_OTaskMenu.h"
#include "O_OPLCSwitchListItem.h"
#include "O_OUi.h"
#include "PageProgramPLC.h"
#include "SwitchTaskItem.h"
#include "Tr.h"

#include <QKeyEvent>

#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

namespace {
const QColor headerBorderColor(139, 0, 0);
constexpr int headerBorderWidth = 2;
const QColor modePressedColor(255, 140, 0);
const QColor modeHoveredColor(255, 165, 0);

// The rows the list holds: every task of the numbering and the settings
// menu as the last row.
int rowsOfNumbering()
{
    // Without a data admin the count falls back to 23, so the list can be filled before one
    // exists.
    const O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    return admin && admin->taskType == 67 ? 67 : SwitchTask::rowCount;
}

// The run/stop default of the task on row `index`: 1 runs, 0 stops, -1 for
// a row without one (the settings menu).
int runDefaultOf(int index)
{
    const O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    const O_OTaskMenu* menu = admin ? admin->taskMenu : nullptr;
    // Row numbers can run past the defaults, as the settings row may do, so the upper bound is
    // tested here and such a row gets -1, which showRunStop ignores.
    if (!menu || index < 0 || index >= menu->taskDefault.size())
        return -1;
    return menu->taskDefault.at(index) != 0 ? 1 : 0;
}

// Checks "Rn" or "Stp"; the pair is exclusive, so the other goes off.
void showRunStop(SwitchTaskItem* item, int runs)
{
    // A negative value leaves both toggles as they are rather than forcing the row to "Stp".
    if (!item || runs < 0)
        return;
    O_OButtonCenterText* toggle = runs ? item->run : item->stop;
    if (toggle && toggle->root)
        toggle->root->setChecked(true);
}

void colourModeToggle(O_OButtonCenterText* toggle)
{
    toggle->setColors(modePressedColor, modeHoveredColor, modeHoveredColor.lighter(150));
}
} // namespace

SwitchTask::SwitchTask(QObject* parent)
    : QObject(parent)
{
}

void SwitchTask::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    // The old root must lose the filter, or its key presses would still reach eventFilter here.
    if (root)
        root->removeEventFilter(this);
    root = value;
    if (root) {
        // A Qt Quick Layouts column, reached through its meta-object only.
        root->setProperty("spacing", 0);
        root->installEventFilter(this);
        root->setFocus(true);
    }
    emit rootChanged();
}

void SwitchTask::set_header(QQuickRectangle* value)
{
    if (header == value)
        return;
    header = value;
    if (header) {
        header->border()->setColor(headerBorderColor);
        header->border()->setWidth(headerBorderWidth);
        // Lifts the header above siblings at the default z of 0, so rows scrolled beneath it do
        // not paint over it.
        header->setZ(1);
    }
    emit headerChanged();
}

void SwitchTask::set_headerText(QQuickText* value)
{
    if (headerText == value)
        return;
    headerText = value;
    if (headerText)
        headerText->setText(Tr::instance()->task);
    emit headerTextChanged();
}

void SwitchTask::set_listView(QQuickListView* value)
{
    if (listView == value)
        return;
    listView = value;
    if (listView) {
        O_OUi::anchorsFillP(listView);
        listView->setSpacing(1);
        listView->setBoundsBehavior(QQuickFlickable::StopAtBounds);
        // Flicking is off so that a drag chooses rows instead of scrolling them; the wheel handler
        // turns it on and the next press turns it off again.
        listView->setInteractive(false);
        // The buffer is in pixels and far exceeds the longest list: 67 rows of 30 with a spacing
        // of 1 take about 2077. Rows out of view therefore stay created, and their controllers
        // stay in `items`.
        listView->setCacheBuffer(listCacheBuffer);
        listView->setModel(rowsOfNumbering());
        // A program of the other numbering has as many rows as its tasks.
        if (O_ODataAdmin* admin = O_ODataAdmin::dataAdmin) {
            // The lambda holds this very list and has it as context, so the connection ends with
            // the list and never acts on a later one. Comparing the counts first avoids resetting
            // the model, which would rebuild the rows for nothing.
            QQuickListView* list = listView;
            connect(admin, &O_ODataAdmin::taskTypeChanged, list, [list] {
                if (list->count() != rowsOfNumbering())
                    list->setModel(rowsOfNumbering());
            });
            // An opened program brings its own run/stop defaults.
            connect(admin, &O_ODataAdmin::programOpened, this, &SwitchTask::refreshDefaultFromMenu);
        }
    }
    emit listViewChanged();
}

void SwitchTask::set_mouseArea(QQuickMouseArea* value)
{
    // The same area must not pass twice: initMouseArea would connect its handlers again and each
    // press would be handled double.
    if (mouseArea == value)
        return;
    mouseArea = value;
    initMouseArea();
    emit mouseAreaChanged();
}

void SwitchTask::set_defaultB(O_OButtonCenterText* value)
{
    if (defaultB == value)
        return;
    defaultB = value;
    if (defaultB) {
        connectDefaultB();
        colourModeToggle(defaultB);
        SwitchTaskItem::captionToggle(defaultB, Tr::instance()->def);
        if (defaultB->root)
            defaultB->root->setChecked(true);
    }
    emit defaultBChanged();
}

void SwitchTask::set_workingB(O_OButtonCenterText* value)
{
    if (workingB == value)
        return;
    workingB = value;
    if (workingB) {
        colourModeToggle(workingB);
        SwitchTaskItem::captionToggle(workingB, Tr::instance()->wrk);
    }
    emit workingBChanged();
}

void SwitchTask::addItem(int index, SwitchTaskItem* item)
{
    if (!item || !item->root)
        return;
    QQuickButton* row = item->root;
    row->setHeight(rowHeight);
    if (listView) {
        row->setWidth(listView->width());
        QQuickListView* list = listView;
        connect(list, &QQuickItem::widthChanged, row, [row, list] { row->setWidth(list->width()); });
    }
    items.insert(index, item);
    setText(index, item);
    buttonChecked(index, item);
    // Row 0 is checked before checkedChanged is connected below, so filling the list does not call
    // switchTask. It also stands for all rows when the toggle columns are measured, and is
    // measured again whenever its width or its run toggle's place changes.
    if (index == 0) {
        row->setChecked(true);
        measureRunColumn(item);
        auto measure = [this, item] { measureRunColumn(item); };
        connect(row, &QQuickItem::widthChanged, this, measure);
        if (item->run && item->run->root) {
            connect(item->run->root, &QQuickItem::xChanged, this, measure);
            connect(item->run->root, &QQuickItem::widthChanged, this, measure);
        }
    }
    connect(row, &QQuickAbstractButton::checkedChanged, this, [this, row, index] {
        if (row->isChecked())
            switchTask(index);
    });
    // A rebuilt list may add the new controller for an index before the old one is destroyed.
    // Comparing the pointers keeps the late signal from removing the newcomer; `item` serves here
    // as an address and is not dereferenced.
    connect(item, &QObject::destroyed, this, [this, index, item] {
        if (items.value(index) == item)
            items.remove(index);
    });
}

// The toggle columns are measured in the list's coordinates, which the
// mouse area over the list shares, so that a press compares with them
// wherever the switcher sits in the window.
void SwitchTask::measureRunColumn(SwitchTaskItem* item)
{
    QQuickButton* run = item && item->run ? item->run->root : nullptr;
    if (!run || !listView)
        return;
    // For example, a run toggle at x 60 with width 30 gives a column from 60 to 90.
    const QPointF left = run->mapToItem(listView, QPointF(0, 0));
    runColumnLeft = int(left.x());
    runColumnRight = int(runColumnLeft + run->width());
}

void SwitchTask::switchTask(int index)
{
    PageProgramPLC* page = PageProgramPLC::current();
    if (!page)
        return;
    page->setCurrentIndex(index);
    if (page->commandPLC)
        page->commandPLC->enbaleLimitButton();
}

// The rows carry the current switcher's labels ("Task:00", ..., the menu).
void SwitchTask::setText(int index, SwitchTaskItem* item)
{
    if (item->text)
        item->text->setText(O_OPLCSwitchListItem::label(index, rowsOfNumbering()));
}

void SwitchTask::buttonChecked(int index, SwitchTaskItem* item)
{
    // Hooks the current menu first, so a row added before any program signal still follows later
    // changes of the defaults.
    followMenu();
    showRunStop(item, runDefaultOf(index));
}

void SwitchTask::connectDefaultB()
{
}

void SwitchTask::refreshDefaultFromMenu()
{
    followMenu();
    for (auto it = items.constBegin(); it != items.constEnd(); ++it)
        showRunStop(it.value(), runDefaultOf(it.key()));
}

// The program's menu is made anew when a program is opened or closed: the
// pairs follow the menu of the moment (an upload, an edit of its run/stop
// page).
void SwitchTask::followMenu()
{
    const O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    O_OTaskMenu* menu = admin ? admin->taskMenu : nullptr;
    // The guarded pointer turns null when the menu is deleted, so a new menu at the same address
    // still counts as a change. With the same menu the existing hook is kept, which prevents
    // duplicate connections.
    if (followedMenu.data() == menu)
        return;
    disconnect(menuHook);
    followedMenu = menu;
    if (menu)
        menuHook = connect(menu, &O_OTaskMenu::taskDefaultChanged, this, &SwitchTask::refreshDefaultFromMenu);
}

void SwitchTask::initMouseArea()
{
    if (!mouseArea)
        return;
    O_OUi::anchorsFillP(mouseArea);
    // qOverload picks the signal, since `pressed` is also the name of the property's getter.
    connect(mouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this, [this](QQuickMouseEvent* mouse) {
        if (root)
            root->forceActiveFocus();
        if (listView)
            listView->setInteractive(false);
        chooseAt(mouse->x(), mouse->y());
    });
    connect(mouseArea, &QQuickMouseArea::positionChanged, this,
            [this](QQuickMouseEvent* mouse) { chooseAt(mouse->x(), mouse->y()); });
    // The wheel goes on to the list, which scrolls until the next press.
    connect(mouseArea, &QQuickMouseArea::wheel, this, [this](QQuickWheelEvent* wheel) {
        // The list has to be interactive before the event reaches it, as a non-interactive one
        // ignores the wheel; refusing the event then passes it on.
        if (listView)
            listView->setInteractive(true);
        wheel->setAccepted(false);
    });
}

void SwitchTask::chooseAt(qreal x, qreal y)
{
    if (!listView)
        return;
    // indexAt expects content coordinates, hence the scroll offset. With rows of 30 and a spacing
    // of 1, a press at y 10 in a list scrolled by 62 looks up 72, which is row 2 (62 to 92). A
    // point on no row gives -1, for which no controller is found.
    const int index = listView->indexAt(x, y + listView->contentY());
    // The list may show a row whose controller is gone or not added yet.
    SwitchTaskItem* row = item(index);
    if (!row || !row->root)
        return;
    // Checking a row that is already checked emits nothing, so dragging within one row does not
    // switch the task again.
    row->root->setChecked(true);
    listView->setCurrentIndex(index);
    // With a run column from 60 to 90, x 40 chooses just the row, 75 or 90 also checks "Rn", and
    // 120 checks "Stp"; everything right of the run column counts as stop.
    if (x < runColumnLeft)
        return;
    O_OButtonCenterText* toggle = x <= runColumnRight ? row->run : row->stop;
    if (toggle && toggle->root)
        toggle->root->setChecked(true);
}

SwitchTaskItem* SwitchTask::item(int index) const
{
    return items.value(index, nullptr);
}

// Moves by `step` without wrapping: from row 22 of 23, Down computes 23 and changes nothing. The
// result is true in every case, so the key is consumed even at the ends. The run/stop toggles are
// left alone, unlike with a press.
bool SwitchTask::stepRow(int step)
{
    if (!listView)
        return true;
    const int next = listView->currentIndex() + step;
    if (next < 0 || next >= listView->count())
        return true;
    if (SwitchTaskItem* row = item(next); row && row->root)
        row->root->setChecked(true);
    listView->setCurrentIndex(next);
    return true;
}

bool SwitchTask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != root || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
        return stepRow(-1);
    case Qt::Key_Down:
        return stepRow(1);
    default:
        // Returning false lets every other key go on to the root item.
        return false;
    }
}

QQuickItem* SwitchTask::getRoot() const
{
    return root;
}

QQuickRectangle* SwitchTask::getHeader() const
{
    return header;
}

QQuickText* SwitchTask::getHeaderText() const
{
    return headerText;
}

QQuickListView* SwitchTask::getListView() const
{
    return listView;
}

QQuickMouseArea* SwitchTask::getMouseArea() const
{
    return mouseArea;
}

O_OButtonCenterText* SwitchTask::getDefaultB() const
{
    return defaultB;
}

O_OButtonCenterText* SwitchTask::getWorkingB() const
{
    return workingB;
}
