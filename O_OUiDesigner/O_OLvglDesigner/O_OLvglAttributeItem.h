#pragma once

#include "O_OListViewItem.h"

#include <QList>

class O_OLineEdit2;
class O_OTextCenterAuto;
class QQuickRectangle;

// One attribute row as a list delegate: its label and the value of the
// current frame for its row index.
class O_OLvglAttributeItem : public O_OListViewItem
{
    Q_OBJECT
public:
    explicit O_OLvglAttributeItem(QQuickItem* parent = nullptr);

    // The text row `row` shows for the current frame (empty without one).
    static QString valueText(int row);

    O_OTextCenterAuto* label = nullptr;
    O_OLineEdit2* edit = nullptr;
    QList<QQuickRectangle*> rects;

public:
    void reused() override;
    void pooled() override;
};
