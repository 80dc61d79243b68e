#pragma once

#include "O_OUiDragListItem.h"

// One entry of the QML designer's palette: row 0 Text, row 1 Button.
class O_OQmlDragListItem : public O_OUiDragListItem
{
    Q_OBJECT
public:
    explicit O_OQmlDragListItem(QQuickItem* parent = nullptr);

    // The element's QML text as a drop delivers it: the type's imports, then
    // its default body with the head on a line of its own.
    static QString elementText(int type);

public:
    void setUiType() override;
    QString getText() override;
    QQuickItem* createItem() override;
    QVariantMap getMimeData() override;
};
