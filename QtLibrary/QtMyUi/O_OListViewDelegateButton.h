#pragma once

#include "O_OListViewAbstractButton.h"

// Button list delegate filled by a Quick Controls ItemDelegate.
class O_OListViewDelegateButton : public O_OListViewAbstractButton
{
    Q_OBJECT
public:
    explicit O_OListViewDelegateButton(QQuickItem* parent = nullptr);

    QObject* itemDelegate = nullptr;
};
