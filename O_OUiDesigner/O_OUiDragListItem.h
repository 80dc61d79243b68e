#pragma once

#include "O_OListViewDelegateItem.h"

#include <QVariantMap>

class QQuickColorImage;
class QQuickDragAttached;
class QQuickMouseArea;
class O_OTextCenterAuto;

// One palette entry: a picture of the element it creates beside its caption;
// a press starts a platform drag whose mime data a canvas pastes. A derived
// entry says which element its row stands for and what a drop delivers.
class O_OUiDragListItem : public O_OListViewDelegateItem
{
    Q_OBJECT
public:
    explicit O_OUiDragListItem(QQuickItem* parent = nullptr);

    int uiType = -1;
    QQuickColorImage* image = nullptr;
    O_OTextCenterAuto* text = nullptr;
    QQuickMouseArea* mouseArea = nullptr;
    QQuickDragAttached* dragAttached = nullptr;

public:
    void modelItemInit() override;
    // Sets uiType from the entry's row; -1 leaves the entry without a drag.
    virtual void setUiType() = 0;
    virtual QString getText() = 0;
    // A new item without parent that shows what the entry creates.
    virtual QQuickItem* createItem() = 0;
    virtual QVariantMap getMimeData() = 0;

private:
    void renderSample();
};
