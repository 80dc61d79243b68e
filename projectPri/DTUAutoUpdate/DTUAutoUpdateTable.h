#pragma once
// The DTU auto-update table: one model in a main view with a column-title
// row, row numbers and a corner button; rows are selected with the mouse
// (press, Ctrl+press, drag with scrolling past the edges, the row numbers,
// the corner button; never the model's last row) and drawn with error,
// search and selection colours and a hint in column 1. It is the PLC task
// table's make on a model of its own, with cell types of its own names.

#include "O_OPLCTable.h"
#include "O_OPLCTableItem.h"
#include "O_OPLCTableLeftItem.h"
#include "O_OPLCTableTopItem.h"

class DTUAutoUpdateTable : public O_OPLCTable
{
    Q_OBJECT
public:
    // Empty model; a host fills it through `model`.
    explicit DTUAutoUpdateTable(QQuickItem* parent = nullptr);

    // The cell types, each a QML module of its own name, version 1.0.
    static void registerTypes();
};

class DTUAutoUpdateTableItem : public O_OPLCTableItem
{
    Q_OBJECT
public:
    explicit DTUAutoUpdateTableItem(QQuickItem* parent = nullptr)
        : O_OPLCTableItem(parent)
    {
    }
};

class DTUAutoUpdateTableTopItem : public O_OPLCTableTopItem
{
    Q_OBJECT
public:
    explicit DTUAutoUpdateTableTopItem(QQuickItem* parent = nullptr)
        : O_OPLCTableTopItem(parent)
    {
    }
};

class DTUAutoUpdateTableLeftItem : public O_OPLCTableLeftItem
{
    Q_OBJECT
public:
    explicit DTUAutoUpdateTableLeftItem(QQuickItem* parent = nullptr)
        : O_OPLCTableLeftItem(parent)
    {
    }
};
