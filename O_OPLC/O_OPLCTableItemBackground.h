#pragma once

#include "O_OTableBasicItem.h"

#include <QColor>

class O_OQTableModel;
class QQuickRectangle;

// Base of the task tables' cells: paints the cell by row parity and
// selection, in the error colours while its line is in error and in the
// search colours while it is a search hit.
class O_OPLCTableItemBackground : public O_OTableBasicItem
{
    Q_OBJECT
public:
    explicit O_OPLCTableItemBackground(QQuickItem* parent = nullptr);

    // Chooses the colours in use from both marks: a search hit outranks an
    // error, so a hit keeps its colours when its error mark clears.
    void initIsError();
    void initIsSearched();
    O_OQTableModel* cellModel() const;

    bool selected = false;
    bool isError = false;
    bool isSearched = false;
    QColor darkRow;
    QColor lightRow;
    QColor selectedRow;
    QColor darkRowNormal;
    QColor lightRowNormal;
    QColor selectedRowNormal;
    QQuickRectangle* backgroundRectangle = nullptr;

signals:
    void selectedChanged();
    void isErrorChanged();
    void isSearchedChanged();
    void darkRowChanged();
    void lightRowChanged();
    void selectedRowChanged();

public slots:
    void reused() override;
    void pooled() override;
    virtual void refreshColor();

protected:
    void setRowColours(const QColor& dark, const QColor& light);

private:
    void chooseColours();
};
