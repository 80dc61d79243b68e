/*
 * Joins three linked views (column titles, row numbers, lines) over one model and turns mouse
 * input into row selections. The mouse areas write to the model's itemSelectionModel and do not
 * touch the cells. Its selectionChanged signal then makes the loaded cells read their state again
 * and queues a scroll to the current row. So a selection made elsewhere on the same model shows up
 * here in the same way. The last row, End, is kept out of every selection made with the mouse.
 */
#include "O_OPLCTable.h"

#include "O_OTableTopLeft.h"
#include "O_OTableView.h"
#include "O_OTaskTableModel.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QItemSelectionModel>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {
constexpr int headerSize = 30;
constexpr int explainCol = 1;
// The row last toggled along the row numbers, shared by every table.
int lastToggledRow = -1;

// With the Rows flag a single index stands for its whole row, so callers can pass one cell of any
// column.
constexpr QItemSelectionModel::SelectionFlags selectRows = QItemSelectionModel::Select | QItemSelectionModel::Rows;
constexpr QItemSelectionModel::SelectionFlags deselectRows =
    QItemSelectionModel::Deselect | QItemSelectionModel::Rows;

QQuickMouseArea* fillingMouseArea(QQuickItem* over)
{
    auto* area = new QQuickMouseArea(over);
    O_OUi::anchorsFill(area, over);
    // Other buttons pass through to the items below. Hover stays off, so positionChanged comes
    // only while the left button is held, and the drag handlers need not check for it.
    area->setAcceptedButtons(Qt::LeftButton);
    return area;
}
} // namespace

O_OPLCTable::O_OPLCTable(O_OTaskTableModel* taskModel, QQuickItem* parent)
    : O_OPLCTable(taskModel, QStringLiteral("O_OPLCTableItem"), QStringLiteral("O_OPLCTableTopItem"),
                  QStringLiteral("O_OPLCTableLeftItem"), parent)
{
}

O_OPLCTable::O_OPLCTable(O_OTableBaseModel* tableModel, const QString& itemType, const QString& topType,
                         const QString& leftType, QQuickItem* parent)
    : QQuickItem(parent)
    , model(tableModel)
{
    headerTable = new O_OTableTopLeft(itemType, topType, leftType, headerSize, headerSize, this);
    O_OUi::anchorsFill(headerTable, this);
    mainView = qobject_cast<O_OTableView*>(headerTable->table);
    topView = qobject_cast<O_OTableView*>(headerTable->columnHeader);
    leftView = qobject_cast<O_OTableView*>(headerTable->rowHeader);
    // The rest of the constructor and the mouse handlers use all three views without further
    // checks, so nothing is wired up when one of them or the model is missing.
    if (!mainView || !topView || !leftView || !model)
        return;
    // The variants hold plain QObject pointers, which is the type a cell asks for when it looks up
    // its model through the view.
    topView->setModel(QVariant::fromValue<QObject*>(model->horizontalHeaderModel));
    leftView->setModel(QVariant::fromValue<QObject*>(model->verticalHeaderModel));
    mainView->setModel(QVariant::fromValue<QObject*>(model.data()));
    // An interactive view filters its children's mouse events and would take a drag over as a
    // scroll; here a drag has to extend the selection.
    mainView->setInteractive(false);
    leftView->setInteractive(false);

    // A child of the view itself and not of its content item, so it stays in place while the
    // titles scroll over it.
    auto* gray = new QQuickRectangle(topView);
    gray->setColor(QColor(0x80, 0x80, 0x80));
    gray->setZ(-1);
    O_OUi::anchorsFill(gray, topView);

    initTableViewMouseArea();
    initTableModel();
    // Made after the main mouse area, so at equal z it lies above it and gets its own presses. It
    // has no anchors: the two connections below keep its height and right-hand position, and end
    // with the bar.
    if (auto* scrollBar = qobject_cast<QQuickItem*>(Ui::instance()->create(Ui::ScrollBar))) {
        scrollBar->setParent(mainView);
        scrollBar->setParentItem(mainView);
        scrollBar->setProperty("orientation", Qt::Vertical);
        scrollBar->setHeight(mainView->height());
        scrollBar->setX(mainView->width() - scrollBar->width());
        connect(mainView, &QQuickItem::heightChanged, scrollBar,
                [this, scrollBar] { scrollBar->setHeight(mainView->height()); });
        connect(mainView, &QQuickItem::widthChanged, scrollBar,
                [this, scrollBar] { scrollBar->setX(mainView->width() - scrollBar->width()); });
    }
    if (auto* corner = qobject_cast<QQuickAbstractButton*>(headerTable->leftTopButton))
        connect(corner, &QQuickAbstractButton::clicked, this, &O_OPLCTable::selectAllButEnd);
    initTopHeaderMouseArea();
    initLeftHeaderMouseArea();
}

void O_OPLCTable::initTableModel()
{
    QItemSelectionModel* selection = model->itemSelectionModel;
    if (!selection)
        return;
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this, selection](const QItemSelection& selected, const QItemSelection& deselected) {
                // Only the loaded cells of the changed rows are read again.
                for (const QItemSelection& part : {selected, deselected}) {
                    // indexes() lists every column of the changed rows, so all loaded cells of a
                    // row follow its new state.
                    for (const QModelIndex& index : part.indexes()) {
                        if (QQuickItem* cell = mainView->itemAtCell(index.row(), index.column()))
                            QMetaObject::invokeMethod(cell, "reused");
                        if (QQuickItem* number = leftView->itemAtCell(index.row(), 0))
                            QMetaObject::invokeMethod(number, "reused");
                    }
                }
                revealCurrentRow();
            });
    // A line added, removed or brought back by undo comes with a new current
    // row; the view lays the change out later, so the reveal waits for the
    // event loop.
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model.data(), changed, this, &O_OPLCTable::revealCurrentRow);
    connect(model.data(), &QAbstractItemModel::modelReset, this, &O_OPLCTable::revealCurrentRow);
}

void O_OPLCTable::revealCurrentRow()
{
    // Many changes in one go, such as 50 single insertions, lead to one queued call: the first
    // sets the flag and the others return here.
    if (revealPending)
        return;
    revealPending = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the work, so a change that arrives from here on queues a new
                // call.
                revealPending = false;
                // A table refilled shorter while scrolled down would show
                // no row at all (an upload or a program file, often while
                // another task is shown).
                mainView->stayWithinRows();
                QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr;
                // A hidden table is not scrolled to its current row. After a press on the titles
                // there is no current row, and the position stays as it is.
                if (selection && selection->currentIndex().isValid() && mainView->isVisible())
                    mainView->ensureRowVisible(selection->currentIndex().row());
            },
            Qt::QueuedConnection);
}

void O_OPLCTable::initTableViewMouseArea()
{
    mainMouseArea = fillingMouseArea(mainView);
    connect(mainMouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this, [this](QQuickMouseEvent* event) {
        // Marks the next handlePointer call as the press itself; calls after that count as drag
        // moves.
        pressFlag = true;
        mainView->setInteractive(false);
        forceActiveFocus();
        mainView->cancelFlick();
        handlePointer(event->x(), event->y(), Qt::KeyboardModifiers(event->modifiers()));
    });
    connect(mainMouseArea, &QQuickMouseArea::positionChanged, this, [this](QQuickMouseEvent* event) {
        handlePointer(event->x(), event->y(), Qt::KeyboardModifiers(event->modifiers()));
    });
    // Needed after a press on the End row, which leaves the flag set.
    connect(mainMouseArea, &QQuickMouseArea::released, this, [this] { pressFlag = false; });
    connect(mainMouseArea, &QQuickMouseArea::wheel, this, [this](QQuickWheelEvent* event) {
        // The wheel event is left unaccepted so that it goes on to the view below, which ignores
        // wheel turns unless it is interactive. The next press switches this off again.
        mainView->setInteractive(true);
        event->setAccepted(false);
    });
}

void O_OPLCTable::handlePointer(double x, double y, Qt::KeyboardModifiers modifiers)
{
    QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr;
    if (!selection)
        return;
    const QPoint cell = mainView->cellAtPos(x, y, true);
    const int column = cell.x();
    const int row = cell.y();
    if (column != -1 || row != -1) {
        // This also skips clearing pressFlag: when a press on End is dragged up to row 7, row 7 is
        // handled as the pressed row and becomes the anchor.
        if (row == model->rowCount() - 1 && row >= 0)
            return;  // the End row takes no selection
        const bool control = modifiers & Qt::ControlModifier;
        if (pressFlag) {
            dragAnchorRow = row;
            if (control) {
                // Control toggles one row and leaves the others alone. The row becomes current
                // even when it is deselected. Moves with Control held change no selection.
                const bool wasSelected = row >= 0 && selection->isRowSelected(row, QModelIndex());
                selection->setCurrentIndex(model->index(row, explainCol), wasSelected ? deselectRows : selectRows);
            } else {
                selectRange(row, row, row);
            }
            pressFlag = false;
        } else if (!control) {
            // The anchor stays at the pressed row, so the range can shrink again or turn round:
            // pressed at 5 and dragged to 2 gives rows 2 to 5, with 2 current.
            selectRange(dragAnchorRow, row, row);
        }
    }
    const double velocity = mainView->flickDeceleration() / 10;
    // Outside the view's height the pointer keeps the table scrolling, so a drag can reach rows
    // that are out of sight. A positive velocity moves towards the first row.
    if (y < 0)
        mainView->flick(0, velocity);
    else if (y > mainView->height())
        mainView->flick(0, -velocity);
}

void O_OPLCTable::selectRange(int from, int to, int current)
{
    QItemSelectionModel* selection = model->itemSelectionModel;
    // Dropping the old selection first lets a range that became smaller lose its outer rows.
    // Without a valid anchor the range is left out and just the current row is selected.
    selection->clear();
    if (from >= 0 && to >= 0) {
        const QItemSelection range(model->index(qMin(from, to), 0), model->index(qMax(from, to), 0));
        selection->select(range, selectRows);
    }
    selection->setCurrentIndex(model->index(current, explainCol), selectRows);
}

void O_OPLCTable::initTopHeaderMouseArea()
{
    topMouseArea = fillingMouseArea(topView);
    connect(topMouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this, [this] {
        if (QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr) {
            selection->clearSelection();
            // clearSelection leaves the current index in place, so it is reset separately;
            // otherwise the queued reveal would still scroll to it.
            selection->setCurrentIndex(QModelIndex(), deselectRows);
        }
    });
}

void O_OPLCTable::initLeftHeaderMouseArea()
{
    leftMouseArea = fillingMouseArea(leftView);
    connect(leftMouseArea, qOverload<QQuickMouseEvent*>(&QQuickMouseArea::pressed), this,
            [this](QQuickMouseEvent* event) { toggleRowAt(event->y(), true); });
    connect(leftMouseArea, &QQuickMouseArea::positionChanged, this,
            [this](QQuickMouseEvent* event) { toggleRowAt(event->y(), false); });
}

void O_OPLCTable::toggleRowAt(double y, bool pressed)
{
    QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr;
    if (!selection)
        return;
    // The headers scroll with the main view: the row beside the pointer.
    const QPoint cell = mainView->cellAtPos(1, y, true);
    const int row = cell.y();
    if (cell.x() == -1 && row == -1)
        return;
    // Small moves inside one row must not flip it again and again. Pressing on 4, moving to 5 and
    // back to 4 toggles 4, 5 and 4 once more. A fresh press toggles in any case.
    if (!pressed && row == lastToggledRow)
        return;
    // Stored before the End check, so a move from row 4 onto End and back toggles row 4 again.
    lastToggledRow = row;
    if (row < 0 || row == model->rowCount() - 1)
        return;
    const QModelIndex index = model->index(row, 0);
    selection->select(QItemSelection(index, index), selection->isSelected(index) ? deselectRows : selectRows);
}

void O_OPLCTable::selectAllButEnd()
{
    QItemSelectionModel* selection = model ? model->itemSelectionModel : nullptr;
    if (!selection || model->rowCount() < 2)
        return;
    // With 10 rows this selects 0 to 8. The current index is not moved, so the table does not
    // jump.
    selection->select(QItemSelection(model->index(0, 0), model->index(model->rowCount() - 2, 0)), selectRows);
}
