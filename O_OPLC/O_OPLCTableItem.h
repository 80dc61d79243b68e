#pragma once

#include "O_OPLCTableTextLeftItem.h"

// The cell of a task table's main view: the column's text and, in the
// detail column on every row but End, a deep pink hint on the right (the
// shortcut-variable hint or the monitor's running time).
class O_OPLCTableItem : public O_OPLCTableTextLeftItem
{
    Q_OBJECT
public:
    explicit O_OPLCTableItem(QQuickItem* parent = nullptr);

    void initClewText();
    void setClewText();
    void initQuickText() override;

    QQuickText* clewText = nullptr;

public slots:
    void reused() override;
    void pooled() override;

protected:
    void geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void placeTexts();
    double clewWidth = 50;
};
