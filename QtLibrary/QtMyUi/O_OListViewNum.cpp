/*
 * Wraps a QML ListView that a shared helper builds and gives it fixed scrolling settings. create()
 * has to run before setScrollBar(), which hands on the list pointer as it stands, null until then.
 */
#include "O_OListViewNum.h"

#include "O_OListViewBuild.h"

#include <QVariant>

O_OListViewNum::O_OListViewNum(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void O_OListViewNum::create(const QString& delegateType)
{
    listView = O_OListViewBuild::createListView(this, delegateType);
    if (!listView)
        return;
    listView->setProperty("spacing", 1);
    listView->setProperty("reuseItems", false);
    listView->setProperty("cacheBuffer", 10000);
    listView->setProperty("flickDeceleration", 4500);
    setClip(true);
}

void O_OListViewNum::setScrollBar(Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal)
{
    O_OListViewBuild::setScrollBar(listView, vertical, horizontal);
}
