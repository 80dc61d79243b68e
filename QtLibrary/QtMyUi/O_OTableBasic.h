#pragma once

#include "O_OTableView.h"

// Table view preset for the program's tables: vertical flicking, 1 px gaps,
// relayout on resize, loaded cells refreshed on dataChanged.
class O_OTableBasic : public O_OTableView
{
    Q_OBJECT
public:
    explicit O_OTableBasic(QQuickItem* parent = nullptr);

    void setAutoHeight(bool on);

    QMetaObject::Connection autoHeightConnection;

private:
    void modelHook();
    void refreshCells(const QModelIndex& topLeft, const QModelIndex& bottomRight);
};
