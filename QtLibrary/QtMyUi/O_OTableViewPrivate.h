#pragma once

#include <QtQuick/private/qquicktableview_p_p.h>

// The table view's own bookkeeping of its loaded part, with the two size
// helpers that read the geometry of loaded items.
class O_OTableViewPrivate : public QQuickTableViewPrivate
{
public:
    // Height of the row's item in the left-most loaded column.
    qreal getEffectiveRowHeight(int row) const;
    // Width of the column's item in the top loaded row.
    qreal getEffectiveColumnWidth(int column) const;
};
