#pragma once

#include <QQuickItem>

// Base of the item delegates of a sectioned list: the controller tells each
// item its section and its index in that section.
class O_OListViewSectionItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OListViewSectionItem(QQuickItem* parent = nullptr);

    int section = -1;
    int index = -1;

signals:
    void sectionChanged();
    void indexChanged();
};
