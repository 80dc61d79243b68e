#pragma once

#include "O_OPLCTableTextCenterItem.h"

// A row number of a task table, 29 pixels wide; shown selected with its row.
class O_OPLCTableLeftItem : public O_OPLCTableTextCenterItem
{
    Q_OBJECT
public:
    explicit O_OPLCTableLeftItem(QQuickItem* parent = nullptr);

public slots:
    void reused() override;
};
