#include "O_OTable.h"

#include "O_OTableBaseModel.h"
#include "O_OTableItem.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

O_OTable::O_OTable(QQuickItem* parent)
    : O_OTableView(parent)
{
    setFlickableDirection(QQuickFlickable::VerticalFlick);
    setBoundsBehavior(QQuickFlickable::StopAtBounds);
    setColumnSpacing(1);
    setRowSpacing(1);
    // The cells follow the width in handlers of their own, made after this
    // one: laid out at once, a column kept the width its cells had before
    // (the page designer's names stayed 50 px wide in a 256 px table).
    connect(this, &QQuickItem::widthChanged, this, &QQuickTableView::forceLayout, Qt::QueuedConnection);
    connect(this, &QQuickItem::heightChanged, this, &QQuickTableView::forceLayout);
    backgroundInit();
}

QString O_OTable::createUi(const QString& delegateType)
{
    return QStringLiteral("import O_OTable 1.0 \nimport %1 1.0 \n O_OTable {delegate: %1 {modelItem: model}}")
        .arg(delegateType);
}

void O_OTable::modelInit()
{
    setModel(QVariant::fromValue<QObject*>(baseModel));
    if (baseModel)
        connect(baseModel, &QAbstractItemModel::dataChanged, this, &O_OTable::refreshCells,
                Qt::UniqueConnection);
}

void O_OTable::backgroundInit()
{
    background = new QQuickRectangle(this);
    background->setZ(-1);
    background->setColor(Qt::white);
    QQuickItemPrivate::get(background)->anchors()->setFill(this);
}

void O_OTable::refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    for (int r = topLeft.row(); r <= bottomRight.row(); ++r) {
        for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
            if (auto* cell = qobject_cast<O_OTableItem*>(itemAtCell(r, c)))
                cell->reused();
        }
    }
}
