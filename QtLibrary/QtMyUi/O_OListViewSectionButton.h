#pragma once

#include <QQuickItem>

// A section header that knows its section; for headers written by users.
class O_OListViewSectionButton : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OListViewSectionButton(QQuickItem* parent = nullptr);

    int section = -1;

signals:
    void sectionChanged();
};
