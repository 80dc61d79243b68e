#pragma once

#include "O_OTableBasicItem.h"

#include <QColor>

class QQuickRectangle;

// A basic cell that paints its row: alternating row colours, the selection
// colour for selected rows, and warning colours for the model's error and
// search marks.
class O_OTableBasicItemBackground : public O_OTableBasicItem
{
    Q_OBJECT
public:
    explicit O_OTableBasicItemBackground(QQuickItem* parent = nullptr);

    void initIsError();
    void initIsSearched();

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
};
