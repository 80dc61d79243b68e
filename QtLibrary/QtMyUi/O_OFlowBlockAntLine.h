#pragma once

#include "AntDash.h"
#include "O_OPaintedItem.h"

#include <QColor>

// A band as thick as the item with marching dashes, for a flowing pipe.
// Used from code: plain setters, no meta-object of its own.
class O_OFlowBlockAntLine : public O_OPaintedItem
{
public:
    explicit O_OFlowBlockAntLine(QQuickItem* parent = nullptr);

    void setLineLen(int lineLen);
    void setLineStep(int lineStep);
    void setLineSpeed(int lineSpeed);
    void setLineColor(const QColor& lineColor);
    int getLineLen() const { return m_dash.lineLen(); }
    int getLineStep() const { return m_dash.lineStep(); }
    int getLineSpeed() const { return m_dash.lineSpeed(); }
    QColor getLineColor() const { return m_lineColor; }
    const QVector<qreal>& dashPattern() const { return m_dash.pattern(); }
    QTimer* timer() const { return m_dash.timer(); }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    // The timer's tick.
    void updateValue();
    void paint(QPainter* painter) override;

private:
    AntDash m_dash{2, 100};
    QColor m_lineColor{0, 0, 0};
};
