#pragma once

#include "O_OUiDragListItem.h"

// One entry of the LVGL designer's palette: row 0 ImageButton, row 1 Slider;
// a drag carries the page text of one widget of the kind under "Lvgl".
class O_OLvglDragListItem : public O_OUiDragListItem
{
    Q_OBJECT
public:
    explicit O_OLvglDragListItem(QQuickItem* parent = nullptr);

    // The palette's kinds in row order.
    static const QList<int>& kinds();

public:
    void setUiType() override;
    QString getText() override;
    QQuickItem* createItem() override;
    QVariantMap getMimeData() override;
};
