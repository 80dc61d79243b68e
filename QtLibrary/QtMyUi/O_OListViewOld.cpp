/*
 * Builds a QML ListView through a shared helper and feeds it from a table model that create()
 * makes as a child of the list. Row changes go through that model: a new count resizes it, an
 * unchanged one announces changed data. Until create() has succeeded both setters return without
 * effect.
 */
#include "O_OListViewOld.h"

#include "O_OGlobal.h"
#include "O_OListViewAbstractButton.h"
#include "O_OListViewBuild.h"
#include "O_OQTableModel.h"

#include <QMetaObject>
#include <QQuickItem>
#include <QVariant>

O_OListViewOld::O_OListViewOld(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OListViewOld::create(const QString& delegateType)
{
    listView = O_OListViewBuild::createListView(this, delegateType);
    if (!listView)
        return;
    listView->setProperty("spacing", 1);
    listView->setProperty("cacheBuffer", 100000);
    listView->setProperty("flickDeceleration", 4500);
    listView->setProperty("clip", true);
    tableModel = new O_OQTableModel(listView);
    listView->setProperty("model", QVariant::fromValue<QObject*>(tableModel));
}

void O_OListViewOld::setRowCount(int count)
{
    if (!tableModel)
        return;
    O_ODEBUG << "setRowCount====" << count << tableModel->rowCount();
    if (count == tableModel->rowCount()) {
        const int lastColumn = tableModel->columnCount() - 1;
        if (count <= 0 || lastColumn < 0)
            return;
        // Only the last column is announced, over all rows: with 5 rows and 3 columns, cells (0,2)
        // to (4,2). An empty role list means that any role may have changed.
        emit tableModel->dataChanged(tableModel->index(0, lastColumn),
                                     tableModel->index(count - 1, lastColumn), {});
        return;
    }
    tableModel->setRowCount(count);
}

void O_OListViewOld::setRowCountButton(int count)
{
    if (!tableModel || !listView)
        return;
    tableModel->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        // Stays null for a row whose delegate does not exist; the cast below then skips it.
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                                  Q_ARG(int, row));
        if (auto button = qobject_cast<O_OListViewAbstractButton*>(item)) {
            button->pooled();
            button->reused();
        }
    }
}
