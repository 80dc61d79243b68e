#pragma once

#include "O_OTableViewPrivate.h"

#include <QtQuick/private/qquicktableview_p.h>

#include <optional>

// The table view of the program: the Qt Quick table view with positioning
// operations over its loaded rows, columns and cell items.
class O_OTableView : public QQuickTableView
{
    Q_OBJECT
    QML_NAMED_ELEMENT(O_OTableView)
    QML_ADDED_IN_MINOR_VERSION(12)
    QML_ATTACHED(QQuickTableViewAttached)
public:
    explicit O_OTableView(QQuickItem* parent = nullptr);

    // (column, row) of the cell under a point in the view's coordinates;
    // (-1, -1) when none. Only loaded cells count.
    Q_INVOKABLE QPoint cellAtPos(const QPointF& position, bool includeSpacing = false) const;
    Q_INVOKABLE QPoint cellAtPos(double x, double y, bool includeSpacing = false) const;
    // Note the order: the row in x, the column in y.
    Q_INVOKABLE QQuickItem* itemAtCell(const QPoint& cell) const;
    Q_INVOKABLE QQuickItem* itemAtCell(int row, int column) const;
    Q_INVOKABLE void positionViewAtCell(int row, int column);
    Q_INVOKABLE void positionViewAtRow(int row);
    // Scrolls the least distance that shows the whole row (its top when the
    // row is taller than the view): a row already in view moves nothing, and
    // the rows above a row near the top stay in view.
    Q_INVOKABLE void ensureRowVisible(int row);
    // Scrolls back up when the rows end above the view's bottom while it is
    // scrolled down (a table refilled shorter): the last row ends at the
    // bottom, or the view returns to the top when all rows fit.
    void stayWithinRows();

    // The width of a cell that takes `fraction` of the view's width; none
    // while the view has no width yet. A cell sized to nothing would leave its
    // column with no width to lay out, so it keeps the width it has until the
    // view is given one.
    std::optional<qreal> shareOfWidth(qreal fraction) const
    {
        if (width() <= 0 || fraction <= 0)
            return std::nullopt;
        return fraction * width();
    }

    // True while the view (or the view it follows) lays out its cells: a
    // layout asked for now, by a cell that changes its size as it loads,
    // cannot run and must wait for the next.
    bool layingOut() const;

    // -1 while no cell is loaded.
    int leftColumn() const;
    int rightColumn() const;
    int topRow() const;
    int bottomRow() const;

protected:
    O_OTableViewPrivate* tableViewPrivate() const;
    // Lays out a pending model change now; false while a layout runs.
    bool layOutPendingChanges();

private:
    Q_PRIVATE_SLOT(tableViewPrivate(), void _q_componentFinalized())
};
