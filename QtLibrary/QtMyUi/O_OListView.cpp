/*
 * Fills an item with a ListView and its model. Both are made in create(), which has to run before
 * setScrollBar(), as listView is null until then.
 */
#include "O_OListView.h"

#include "O_OListModel.h"
#include "O_OListViewBuild.h"

#include <QVariant>

O_OListView::O_OListView(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OListView::create(const QString& delegateType)
{
    listView = O_OListViewBuild::createListView(this, delegateType);
    if (!listView)
        return;
    listView->setProperty("spacing", 1);
    listView->setProperty("reuseItems", true);
    listView->setProperty("cacheBuffer", 10000);
    listView->setProperty("flickDeceleration", 4500);
    setClip(true);
    // The view is the model's parent, so the model is destroyed with it.
    listModel = new O_OListModel(listView);
    listView->setProperty("model", QVariant::fromValue<QObject*>(listModel));
}

void O_OListView::setScrollBar(Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal)
{
    O_OListViewBuild::setScrollBar(listView, vertical, horizontal);
}
