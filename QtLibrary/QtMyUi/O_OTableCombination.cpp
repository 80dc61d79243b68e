/*
 * Builds and links the parts of a table with headers: a layout filling its parent, tables made by
 * the Ui factory, and scroll syncing between two of them.
 */
#include "O_OTableCombination.h"

#include "O_OLayout.h"
#include "Ui.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace O_OTableCombination {

O_OLayout* fillingLayout(int type, QQuickItem* parent)
{
    auto layout = new O_OLayout(O_OLayout::Type(type), O_OLayout::golbalLimit, parent);
    QQuickItemPrivate::get(layout)->anchors()->setFill(parent);
    return layout;
}

QQuickTableView* basicTable(const QString& delegateType, QObject* owner)
{
    // Null when the factory's result is no table view; follow accepts that and does nothing.
    auto table = qobject_cast<QQuickTableView*>(Ui::instance()->create(Ui::O_OTableBasic, delegateType));
    if (table)
        table->setParent(owner);
    return table;
}

void follow(QQuickTableView* follower, QQuickTableView* leader, Qt::Orientation direction)
{
    if (!follower || !leader)
        return;
    follower->setSyncView(leader);
    follower->setSyncDirection(direction);
}
}
