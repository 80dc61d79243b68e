/*
 * Declares the item's settings and splits them in two: length, step, speed, pattern and timer live
 * in m_dash and are only forwarded, while width, colour and shape are fields of the item. paint()
 * brings both halves together.
 */
#pragma once

#include "AntDash.h"
#include "O_OPaintedItem.h"

#include <QColor>

// An outline (rectangle, rounded rectangle, ellipse or circle) stroked with
// marching dashes, driven by the item's own timer from construction on.
class O_OAntLine : public O_OPaintedItem
{
    Q_OBJECT

public:
    // paint() switches over these four values without a default, so a number outside them draws
    // nothing.
    enum LineStyle { LineStyle_Rect = 0, LineStyle_RoundedRect = 1, LineStyle_Ellipse = 2, LineStyle_Circle = 3 };
    Q_ENUM(LineStyle)

    explicit O_OAntLine(QQuickItem* parent = nullptr);

    int getLineLen() const { return m_dash.lineLen(); }
    int getLineWidth() const { return m_lineWidth; }
    int getLineStep() const { return m_dash.lineStep(); }
    int getLineSpeed() const { return m_dash.lineSpeed(); }
    QColor getLineColor() const { return m_lineColor; }
    LineStyle getLineStyle() const { return m_lineStyle; }
    const QVector<qreal>& dashPattern() const { return m_dash.pattern(); }
    QTimer* timer() const { return m_dash.timer(); }

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    void paint(QPainter* painter) override;

public slots:
    void setLineLen(int lineLen);
    void setLineWidth(int lineWidth);
    void setLineStep(int lineStep);
    void setLineSpeed(int lineSpeed);
    void setLineColor(const QColor& lineColor);
    void setLineStyle(const LineStyle& lineStyle);

private slots:
    // Called from the callback given to m_dash in the constructor.
    void updateValue();

private:
    // Built before the constructor's body runs, which is where it is started.
    AntDash m_dash{6, 100};
    int m_lineWidth = 2;
    QColor m_lineColor{0, 0, 0};
    LineStyle m_lineStyle = LineStyle_Rect;
};
