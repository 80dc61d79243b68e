#pragma once
// One row of the group list: "分组n", filled while it is the current group.

#include "O_OListViewAbstractButton.h"

class O_OItemDelegateTextFrame;

class MultipleSceneItem : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit MultipleSceneItem(QQuickItem* parent = nullptr);

    O_OItemDelegateTextFrame* caption = nullptr;

public slots:
    void reused() override {}
    void pooled() override {}
    void modelItemInit() override;

private:
    void makeCurrent();
};
