#pragma once
// One day of the history window's list: pressed, it selects that day.

#include "O_OListViewAbstractButton.h"

class O_OItemDelegateTextFrame;

class XM_RIG_HistoryItem : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit XM_RIG_HistoryItem(QQuickItem* parent = nullptr);

    void reused() override;
    void pooled() override;

    O_OItemDelegateTextFrame* cell = nullptr;
};
