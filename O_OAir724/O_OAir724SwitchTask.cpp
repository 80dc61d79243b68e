/*
 * Shows the script and resource files in two lists, one above the other, and opens the file whose
 * row becomes current. The lists have a plain row count as their model; the names are in two
 * file-level vectors that rows read by index through names(), so a vector has to be replaced
 * before its view is refreshed. Change signals of the open-file set lead to refreshModel or
 * refreshModelRes, then keepCurrentRow. A press or an arrow key sets a current index, and
 * selected() shows that file and clears the other list.
 */
#include "O_OAir724SwitchTask.h"

#include "La.h"
#include "O_O.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724SwitchButton.h"
#include "O_OAir724SwitchItem.h"
#include "O_OAir724SwitchListItem.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineRight.h"
#include "O_OSwitchD1Text.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QKeyEvent>
#include <QTimer>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {

// Kept at file level because a row knows the name of its list, not the switcher it belongs to.
QVector<QString> switchFilePaths;
QVector<QString> switchFilePathsRes;
// The open-file set's script map, once the switcher is connected to it.
QMap<QString, O_OAir724CodeEditor*>* switchCodeEditors = nullptr;
constexpr int switchRunStopRows = 65;
constexpr int filesPollMs = 200;

// At a parent height of 480 the script pane prefers 360 within 80 to 420, and the resource pane
// 120 within 60 to 400.
const QByteArray switchSplitBody
    = "Item{SplitView.preferredHeight:parent.height*3/4\nSplitView.maximumHeight:parent.height*7/8\n"
      "SplitView.minimumHeight:parent.height/6\n}Item{SplitView.preferredHeight:parent.height/4\n"
      "SplitView.maximumHeight:parent.height*5/6\nSplitView.minimumHeight:parent.height/8\n}";

QQuickItem* switchPane(QQuickItem* split, int index)
{
    // The panes are children of the split view's contentItem. A null split or a pane that isn't
    // there gives null, which the constructor tests for.
    QQuickItem* content = split ? split->property("contentItem").value<QQuickItem*>() : nullptr;
    return content ? content->childItems().value(index) : nullptr;
}

O_OAir724CodeEditorAll* switchFiles()
{
    // Null until the set has been made, so callers test it before each use.
    return O_OAir724::instance()->codeEditorAll;
}

QQuickAbstractButton* headerButton(O_OSwitchD1Text* cell)
{
    return qobject_cast<QQuickAbstractButton*>(cell->background);
}

} // namespace

const QVector<QString>& O_OAir724SwitchTask::names(const QString& listName)
{
    // An unknown list name gets an empty vector, from which a row reads an empty file name. The
    // references returned here are to the live vectors, whose contents change with the next
    // refresh.
    static const QVector<QString> none;
    if (listName == QLatin1String("filePaths"))
        return switchFilePaths;
    if (listName == QLatin1String("filePathsRes"))
        return switchFilePathsRes;
    return none;
}

O_OAir724SwitchTask::O_OAir724SwitchTask(QQuickItem* parent)
    : QQuickItem(parent)
{
    Tr* tr = Tr::instance();
    auto* column = new O_OLayout(O_OLayout::Column, false, this);
    O_OUi::anchorsFill(column, this);
    auto* header = new QQuickRectangle(column);
    header->border()->setColor(QColor(0x8b, 0x00, 0x00));
    header->border()->setWidth(2);
    // Raises the header above the split view, which joins the column later and would otherwise be
    // painted over it.
    header->setZ(1);
    auto* headerRow = new O_OLayout(O_OLayout::Row, false, header);
    O_OUi::anchorsFill(headerRow, header);
    structCell = new O_OSwitchD1Text(headerRow);
    structCell->text->setText(tr->Struct);
    new O_OLineRight(structCell);
    addCell = new O_OSwitchD1Text(headerRow);
    addCell->text->setText(tr->add);
    new O_OLineRight(addCell);
    removeCell = new O_OSwitchD1Text(headerRow);
    removeCell->text->setText(tr->remove);
    for (O_OSwitchD1Text* cell : {structCell, addCell, removeCell})
        headerRow->push_back(cell, La(La::Fill), La(La::Fill));
    headerRow->refresh();
    column->push_back(header, La(La::Fill), La(La::Fixed, 30));
    if (QQuickAbstractButton* button = headerButton(structCell))
        connect(button, &QQuickAbstractButton::clicked, this, &O_OAir724SwitchTask::showStruct);
    if (QQuickAbstractButton* button = headerButton(addCell))
        connect(button, &QQuickAbstractButton::clicked, this, [this] { addFileDialog.open(); });
    if (QQuickAbstractButton* button = headerButton(removeCell))
        connect(button, &QQuickAbstractButton::clicked, this, &O_OAir724SwitchTask::removeCurrent);

    addFileDialog.setNameFilter(QStringLiteral("files(*.*)"));
    addFileDialog.setViewMode(QFileDialog::List);
    addFileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    addFileDialog.setFileMode(QFileDialog::ExistingFiles);
    addFileDialog.setWindowTitle(tr->joined(tr->open, tr->file));
    connect(&addFileDialog, &QFileDialog::filesSelected, this, [](const QStringList& paths) {
        if (switchFiles())
            switchFiles()->addHeaderFile(paths);
    });

    auto* split = qobject_cast<QQuickItem*>(Ui::instance()->createWithBody(Ui::SplitView, switchSplitBody));
    QQuickItem* scriptPane = switchPane(split, 0);
    resourcePane = switchPane(split, 1);
    // Without both panes the constructor ends here, before the lists, the key filter and the
    // connection to the open files. resourcePane is cleared because it may point into the split
    // view just deleted.
    if (!scriptPane || !resourcePane) {
        O_ODEBUG << "Air724 switcher: the split view not made";
        delete split;
        resourcePane = nullptr;
        return;
    }
    split->setProperty("orientation", int(Qt::Vertical));
    // The object parent owns the split view, and the item parent places it in the scene; one
    // doesn't set the other.
    split->setParent(column);
    split->setParentItem(column);

    auto* scriptContainer = new QQuickItem(scriptPane);
    scriptContainer->setClip(true);
    O_OUi::anchorsFill(scriptContainer, scriptPane);
    scriptView = makeList("filePaths");
    auto* resourceColumn = new O_OLayout(O_OLayout::Column, false, resourcePane);
    O_OUi::anchorsFill(resourceColumn, resourcePane);
    auto* title = new QQuickRectangle(resourceColumn);
    title->border()->setColor(QColor(0x8b, 0x00, 0x00));
    title->border()->setWidth(1);
    auto* titleText = new O_OTextCenterAuto(title);
    O_OUi::anchorsFill(titleText, title);
    titleText->setText(tr->resource);
    resourceColumn->push_back(title, La(La::Fill), La(La::Fixed, 20));
    auto* resourceContainer = new QQuickItem(resourceColumn);
    resourceColumn->push_back(resourceContainer, La(La::Fill), La(La::Fill));
    resourceColumn->refresh();
    resourceView = makeList("filePathsRes");
    // refreshModelRes shows the pane once there is a resource file.
    resourcePane->setVisible(false);
    if (scriptView) {
        // The list is parented before its mouse area is made, so the area is stacked above it and
        // gets the presses before the rows do.
        O_OUi::setParentAnchorsFill(scriptView, scriptContainer);
        scriptMouseArea = makeMouseArea(scriptContainer, scriptView);
    }
    if (resourceView) {
        O_OUi::setParentAnchorsFill(resourceView, resourceContainer);
        resourceMouseArea = makeMouseArea(resourceContainer, resourceView);
    }
    column->push_back(split, La(La::Fill), La(La::Fill));
    column->refresh();

    // Each handler also clears the other list without a null test, so the connections need both.
    if (scriptView && resourceView) {
        connect(scriptView, &QQuickItemView::currentIndexChanged, this, [this] { selected(scriptView, resourceView); });
        connect(
            resourceView, &QQuickItemView::currentIndexChanged, this, [this] { selected(resourceView, scriptView); });
    }
    // The switcher filters its own events: with the focus on it, the arrow keys reach eventFilter.
    installEventFilter(this);
    connectToFiles();
}

QQuickListView* O_OAir724SwitchTask::makeList(const char* listName)
{
    auto* view = qobject_cast<QQuickListView*>(
        Ui::instance()->create(Ui::ListView, QStringLiteral("O_OAir724SwitchListItem")));
    if (!view) {
        O_ODEBUG << "Air724 switcher: list" << listName << "not made";
        return nullptr;
    }
    // Holds the list's name, not paths: rows and selected() pass it to names() to find their
    // vector.
    view->setProperty("filePaths", QString::fromLatin1(listName));
    view->setSpacing(1);
    view->setReuseItems(true);
    // Rows far outside the visible part stay made, so row() can find them. With rows of 30 and a
    // spacing of 1, 10000 covers about 322 of them.
    view->setCacheBuffer(10000);
    view->setInteractive(false);
    view->setBoundsBehavior(QQuickFlickable::StopAtBounds);
    return view;
}

QQuickMouseArea* O_OAir724SwitchTask::makeMouseArea(QQuickItem* container, QQuickListView* view)
{
    auto* area = new QQuickMouseArea(container);
    O_OUi::anchorsFill(area, container);
    auto pressAt = [view](qreal x, qreal y) {
        // The mouse gives a position in the visible area, while indexAt wants one in the content.
        // At y 40 with the list scrolled by 310 the sum is 350, which is row 11 at 31 per row. A
        // press below the last row gives -1 and leaves the selection alone.
        const int index = view->indexAt(x, y + view->contentY());
        if (index >= 0)
            view->setCurrentIndex(index);
    };
    connect(area, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this,
        [this, view, pressAt](QQuickMouseEvent* mouse) {
            // Arrow keys need the focus here. Interaction goes off again after a wheel turn, so
            // that a drag moves the selection and doesn't flick the list.
            forceActiveFocus(Qt::MouseFocusReason);
            view->setInteractive(false);
            pressAt(mouse->x(), mouse->y());
        });
    // Dragging with the button down selects the rows it passes, and so opens their files.
    connect(area, &QQuickMouseArea::positionChanged, this,
        [pressAt](QQuickMouseEvent* mouse) { pressAt(mouse->x(), mouse->y()); });
    connect(area, &QQuickMouseArea::wheel, this, [view](QQuickWheelEvent* wheel) {
        // The list scrolls the wheel itself once it may.
        view->setInteractive(true);
        // An event not accepted goes on to the list below the mouse area.
        wheel->setAccepted(false);
    });
    return area;
}

void O_OAir724SwitchTask::connectToFiles()
{
    auto connectNow = [this] {
        O_OAir724CodeEditorAll* set = switchFiles();
        // Points into the set itself, so the set has to outlive the refreshes. While it is null,
        // refreshModel does nothing.
        switchCodeEditors = &set->codeEditors;
        connect(set, &O_OAir724CodeEditorAll::codeEditorsChanged, this, &O_OAir724SwitchTask::refreshModel);
        connect(set, &O_OAir724CodeEditorAll::codeEditorsChangedRes, this, &O_OAir724SwitchTask::refreshModelRes);
        // A project opened while the switcher was still looking for the set
        // was announced to nobody.
        refreshModel();
        refreshModelRes();
    };
    if (switchFiles()) {
        connectNow();
        return;
    }
    // The page makes the open-file set right after the switcher.
    auto* timer = new QTimer;
    timer->setInterval(filesPollMs);
    connect(timer, &QTimer::timeout, this, [timer, connectNow] {
        if (!switchFiles())
            return;
        timer->stop();
        timer->deleteLater();
        connectNow();
    });
    // The timer has no parent. It deletes itself once the set is found, and this connection
    // removes it if the switcher goes first.
    connect(this, &QObject::destroyed, timer, &QObject::deleteLater);
    timer->start();
}

void O_OAir724SwitchTask::refreshModel()
{
    if (!scriptView || !switchCodeEditors)
        return;
    QStringList keys = switchCodeEditors->keys();
    const QString mainTask = Tr::instance()->mainTask;
    QVector<QString> rows;
    rows.reserve(keys.size());
    // The main task leads the list whatever its sort position. Taking it out of the keys also
    // tells whether it exists and keeps it from appearing twice.
    if (keys.removeOne(mainTask))
        rows.append(mainTask);
    rows += O_O::sortFileName(keys);
    switchFilePaths = rows;
    keepCurrentRow(scriptView, switchFilePaths.size());
}

void O_OAir724SwitchTask::refreshModelRes()
{
    if (!resourceView || !switchFiles())
        return;
    switchFilePathsRes = O_O::sortFileName(switchFiles()->codeEditorsRes.keys());
    const int count = switchFilePathsRes.size();
    if (count > 0) {
        resourcePane->setVisible(true);
        keepCurrentRow(resourceView, count);
        return;
    }
    // An empty list doesn't go through keepCurrentRow: its rows are dropped and the pane is
    // hidden.
    resourceView->setModel(0);
    resourcePane->setVisible(false);
}

void O_OAir724SwitchTask::keepCurrentRow(QQuickListView* view, int count)
{
    // Read before setModel, which moves the current index itself; the last step puts it back. With
    // three files, index 2 stays, while 4 or -1 becomes 0, the first file.
    int index = view->currentIndex();
    if ((index == -1 && count > 0) || index >= count)
        index = 0;
    // The view ignores a model equal to the one it has, so an unchanged count has to be announced
    // by hand.
    if (view->model().toInt() == count) {
        emit view->modelChanged();
        // The same count may name other files: the rows the view keeps read
        // their names again.
        for (int i = 0; i < count; ++i)
            if (O_OAir724SwitchListItem* item = row(view, i))
                item->reused();
    } else {
        view->setModel(count);
    }
    view->setCurrentIndex(index);
}

O_OAir724SwitchListItem* O_OAir724SwitchTask::row(QQuickListView* view, int index) const
{
    // Null for a row the view hasn't made, which callers have to expect.
    return view ? qobject_cast<O_OAir724SwitchListItem*>(view->itemAtIndex(index)) : nullptr;
}

void O_OAir724SwitchTask::selected(QQuickListView* view, QQuickListView* other)
{
    const int index = view->currentIndex();
    // Clearing the other list sets its index to -1 and so brings its own call here. Returning at
    // once keeps the two lists from clearing each other in turn.
    if (index < 0)
        return;
    if (O_OAir724SwitchListItem* item = row(view, index))
        item->setChecked(true);
    // By the list's own name: a row the view has not made yet (a hidden
    // page) still shows its file.
    const QString name = names(view->property("filePaths").toString()).value(index);
    if (switchFiles() && !name.isEmpty())
        switchFiles()->show(name);
    clearSelection(other);
}

void O_OAir724SwitchTask::clearSelection(QQuickListView* view)
{
    // The index goes first, so a row reused from now on finds itself unselected. Rows not made yet
    // are passed over below and get their state from reused().
    view->setCurrentIndex(-1);
    const int count = view->model().toInt();
    for (int i = 0; i < count; ++i)
        if (O_OAir724SwitchListItem* item = row(view, i))
            item->setChecked(false);
}

void O_OAir724SwitchTask::showStruct()
{
    if (switchFiles())
        switchFiles()->showStruct();
    // With no current row left, a press on the file that was open before counts as a change again
    // and shows it.
    if (scriptView)
        clearSelection(scriptView);
    if (resourceView)
        clearSelection(resourceView);
}

void O_OAir724SwitchTask::removeCurrent()
{
    // Selecting a resource clears the script list, so there is no current item then and nothing is
    // removed.
    auto* item = scriptView ? qobject_cast<O_OAir724SwitchListItem*>(scriptView->currentItem()) : nullptr;
    if (!item || !switchFiles())
        return;
    switchFiles()->removeHeaderFile({item->item->text->text()});
}

void O_OAir724SwitchTask::refreshAir724RunStop(const QList<unsigned char>& flags)
{
    // A list of another length is ignored whole. Flag i belongs to row i, with zero for stop and
    // other values for run.
    if (flags.size() != switchRunStopRows)
        return;
    for (int i = 0; i < switchRunStopRows; ++i) {
        O_OAir724SwitchListItem* item = row(scriptView, i);
        // With three files, flags 0 to 2 are used and the loop ends at the missing fourth row.
        if (!item)
            break;
        const bool run = flags.at(i) != 0;
        item->item->buttons->run->setChecked(run);
        item->item->buttons->stop->setChecked(!run);
    }
}

bool O_OAir724SwitchTask::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this || event->type() != QEvent::KeyPress || !scriptView)
        return QQuickItem::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int index = scriptView->currentIndex();
    if (key == Qt::Key_Up) {
        // At the first row, or with no script selected, Up is consumed without a move.
        if (index > 0)
            scriptView->setCurrentIndex(index - 1);
        return true;
    }
    if (key == Qt::Key_Down) {
        // From -1, as when a resource is selected, Down goes to the first script. On the last row
        // it stays: index 2 of 3 is not below 2.
        if (index < scriptView->count() - 1)
            scriptView->setCurrentIndex(index + 1);
        return true;
    }
    // Other keys continue to the item's normal handling.
    return false;
}
