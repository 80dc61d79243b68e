/*
 * Binds a cell to its O_OTable and keeps its implicit width tied to the table's. modelItemInit
 * finds the table through the attached object, then picks equal column shares or the fractions in
 * the table's widths list. A cell whose column has no fraction yet starts with equal shares and
 * changes over when widthsChanged brings one. widthTriggers holds the connections of the current
 * mode so that the change can drop them.
 */
#include "O_OTableItem.h"

#include "O_OTable.h"

#include <QAbstractItemModel>

O_OTableItem::O_OTableItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    setImplicitSize(100, 30);
}

void O_OTableItem::set_modelItem(QObject* value)
{
    if (modelItem == value)
        return;
    modelItem = value;
    modelItemInit();
    // Sent after modelItemInit, which has already connected the width rule to this signal, so the
    // width is applied once more here.
    emit modelItemChanged();
}

void O_OTableItem::modelItemInit()
{
    auto* tableAttached = findChild<QQuickTableViewAttached*>(QString(), Qt::FindDirectChildrenOnly);
    attached = tableAttached;
    if (tableAttached) {
        view = qobject_cast<O_OTable*>(tableAttached->view());
        connect(tableAttached, &QQuickTableViewAttached::reused, this, &O_OTableItem::reused);
        connect(tableAttached, &QQuickTableViewAttached::pooled, this, &O_OTableItem::pooled);
    }
    delegateModelItem = modelItem;
    // With three widths, columns 0 to 2 use their fractions and column 3 falls back to an equal
    // share.
    if (delegateModelItem && view && currentColumn() < view->widths.size()) {
        distributeWidth();
    } else {
        averageWidth();
        if (view)
            connect(view, &O_OTable::widthsChanged, this, &O_OTableItem::switchToDistributed);
    }
    reused();
}

void O_OTableItem::pooled() {}

void O_OTableItem::reused()
{
    if (!delegateModelItem)
        return;
    row = delegateModelItem->property("row").toInt();
    column = delegateModelItem->property("column").toInt();
}

int O_OTableItem::currentColumn() const
{
    // Reads the property rather than `column`, which is not filled yet when modelItemInit first
    // picks the width mode.
    return delegateModelItem ? delegateModelItem->property("column").toInt() : -1;
}

void O_OTableItem::averageWidth()
{
    applyAverageWidth();
    connectWidthTriggers(&O_OTableItem::applyAverageWidth);
}

void O_OTableItem::distributeWidth()
{
    applyDistributedWidth();
    connectWidthTriggers(&O_OTableItem::applyDistributedWidth);
}

void O_OTableItem::applyAverageWidth()
{
    if (!modelItem || !view)
        return;
    const auto* model = qobject_cast<QAbstractItemModel*>(view->model().value<QObject*>());
    const int columns = model ? model->columnCount() : 0;
    if (columns <= 0)
        return;
    // Four columns ask for 0.25 each. An empty result leaves the width as it was.
    const std::optional<qreal> width = view->shareOfWidth(1.0 / columns);
    if (width && !qFuzzyCompare(implicitWidth(), *width))
        setImplicitWidth(*width);
}

void O_OTableItem::applyDistributedWidth()
{
    if (!modelItem || !view)
        return;
    const int c = currentColumn();
    if (c < 0 || c >= view->widths.size())
        return;
    const std::optional<qreal> width = view->shareOfWidth(view->widths.at(c));
    if (width && !qFuzzyCompare(implicitWidth(), *width))
        setImplicitWidth(*width);
}

void O_OTableItem::connectWidthTriggers(void (O_OTableItem::*apply)())
{
    if (view)
        widthTriggers << connect(view, &QQuickItem::widthChanged, this, apply);
    widthTriggers << connect(this, &O_OTableItem::modelItemChanged, this, apply);
    // A pooled cell can return in another column, so reuse has to apply the width again.
    if (auto* tableAttached = qobject_cast<QQuickTableViewAttached*>(attached))
        widthTriggers << connect(tableAttached, &QQuickTableViewAttached::reused, this, apply);
}

void O_OTableItem::switchToDistributed()
{
    const int c = currentColumn();
    // A cell still without a fraction stays connected and waits for the next widthsChanged.
    if (!view || c < 0 || c >= view->widths.size())
        return;
    // The old rule must be disconnected first, or both would set the width on every resize.
    for (const QMetaObject::Connection& c : qAsConst(widthTriggers))
        disconnect(c);
    widthTriggers.clear();
    disconnect(view, &O_OTable::widthsChanged, this, &O_OTableItem::switchToDistributed);
    distributeWidth();
}
