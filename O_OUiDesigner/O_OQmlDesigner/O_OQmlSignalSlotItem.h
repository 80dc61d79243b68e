#pragma once

#include "O_OListViewDelegateItem.h"
#include "UiMade.h"

class O_OLineEditFrameAuto;

// One row of the signal connection editor: two text fields, each followed by
// a drop-down list. Nothing fills them yet.
class O_OQmlSignalSlotItem : public O_OListViewDelegateItem
{
    Q_OBJECT
public:
    explicit O_OQmlSignalSlotItem(QQuickItem* parent = nullptr);

    O_OLineEditFrameAuto* lineEdit1 = nullptr;
    QQuickItem* comboBox1 = nullptr;
    O_OLineEditFrameAuto* lineEdit2 = nullptr;
    QQuickItem* comboBox2 = nullptr;

public:
    void reused() override;

private:
    // The two combo boxes.
    UiMade made;
};
