#pragma once

#include "O_OPLCTableTextCenterItem.h"

// A column title of a task table, as wide as its column of the main view.
class O_OPLCTableTopItem : public O_OPLCTableTextCenterItem
{
    Q_OBJECT
public:
    explicit O_OPLCTableTopItem(QQuickItem* parent = nullptr);

public slots:
    void reused() override;
};
