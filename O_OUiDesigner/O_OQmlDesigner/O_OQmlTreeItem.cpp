/*
 * Fills a list row with the type and id of the node O_OQmlTree::nodeAt gives for its index.
 */
#include "O_OQmlTreeItem.h"

#include "O_OQmlData.h"
#include "O_OQmlTree.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUiTreeRow.h"

O_OQmlTreeItem::O_OQmlTreeItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    O_OUiTreeRow::build(this, &text, &text2);
}

void O_OQmlTreeItem::reused()
{
    const O_OQmlData* node = O_OQmlTree::nodeAt(index());
    if (!node)
        return;
    // Two spaces per level: depth 2 indents by four.
    text->setText(QString(2 * qMax(0, node->treeDepth), QLatin1Char(' ')) + node->typeName);
    text2->setText(node->id);
}

void O_OQmlTreeItem::pooled()
{
    O_OUiTreeRow::clear(text);
}
