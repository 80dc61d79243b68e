/*
 * Declares a cell with two sets of colours: those painted now, which a mark may replace, and the
 * Normal ones that bring them back.
 */
#pragma once

#include "O_OTableItem.h"

#include <QColor>

class QQuickRectangle;

// O_OTable cell painted in the attribute-table palette: row parity, selection,
// and the model's error and search marks.
class O_OTableItemBackground : public O_OTableItem
{
    Q_OBJECT
public:
    explicit O_OTableItemBackground(QQuickItem* parent = nullptr);

    // Not virtual, so this class's reused runs this version even if a subclass declares its own.
    void refreshColor();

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
    void pooled() override;
    void reused() override;

private:
    void setMarkColors(bool on, const QColor& rowColor, const QColor& selectedColor);
};
