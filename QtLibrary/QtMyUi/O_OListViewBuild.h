#pragma once

#include <QString>
#include <Qt>

class QObject;
class QQuickItem;

// Building blocks of the list containers made in code.
namespace O_OListViewBuild {
// A ListView whose delegate is `delegateType` bound with "modelItem: model",
// parented to and filling `container`.
QObject* createListView(QQuickItem* container, const QString& delegateType);
void setScrollBar(QObject* listView, Qt::ScrollBarPolicy vertical, Qt::ScrollBarPolicy horizontal);
}
