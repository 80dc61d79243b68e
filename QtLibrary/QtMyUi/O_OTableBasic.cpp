#include "O_OTableBasic.h"

#include <QAbstractTableModel>
#include <QMetaObject>

O_OTableBasic::O_OTableBasic(QQuickItem* parent)
    : O_OTableView(parent)
{
    setFlickableDirection(QQuickFlickable::VerticalFlick);
    setBoundsBehavior(QQuickFlickable::StopAtBounds);
    setColumnSpacing(1);
    setRowSpacing(1);
    setClip(true);
    setFlickDeceleration(5000);
    auto relayout = [this] {
        QMetaObject::invokeMethod(
                this,
                [this] {
                    // A model change not laid out yet would make the view
                    // rebuild all its cells, and the cells it lets go stay
                    // drawn until they are deleted: a row number of a row
                    // that is gone. The change is laid out first.
                    layOutPendingChanges();
                    forceLayout();
                },
                Qt::QueuedConnection);
    };
    connect(this, &QQuickItem::widthChanged, this, relayout);
    connect(this, &QQuickItem::heightChanged, this, relayout);
    connect(this, &QQuickTableView::modelChanged, this, &O_OTableBasic::modelHook);
}

void O_OTableBasic::setAutoHeight(bool on)
{
    disconnect(autoHeightConnection);
    autoHeightConnection = {};
    if (on) {
        autoHeightConnection = connect(this, &QQuickFlickable::contentHeightChanged, this,
                                       [this] { setHeight(contentHeight()); });
    }
}

void O_OTableBasic::modelHook()
{
    auto tableModel = qobject_cast<QAbstractTableModel*>(qvariant_cast<QObject*>(model()));
    if (!tableModel)
        return;
    connect(tableModel, &QAbstractItemModel::dataChanged, this, &O_OTableBasic::refreshCells,
            Qt::UniqueConnection);
}

void O_OTableBasic::refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    // The signal may come from a model this view showed before.
    if (qvariant_cast<QObject*>(model()) != sender())
        return;
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        for (int column = topLeft.column(); column <= bottomRight.column(); ++column) {
            QQuickItem* item = itemAtCell(row, column);
            if (item && item->metaObject()->indexOfMethod("reused()") >= 0)
                QMetaObject::invokeMethod(item, "reused");
        }
    }
}
