/*
 * Declares an instrument widget driven by two integers, degValue and rollValue, with its colours
 * as the remaining properties. Property writes and slot calls go through the same setters, which
 * store the new setting and ask for a repaint. paintEvent then calls the private draw methods in a
 * fixed order, each adding one layer to the same painter. Painting is not free of side effects,
 * because two colour members have their alpha rewritten on the way.
 */
#pragma once

#include <QColor>
#include <QWidget>

// The aircraft attitude indicator: sky and ground with a horizon that tilts
// with degValue and rises or sinks with rollValue, a ladder of marked lines,
// a fixed scale over the top, a pointer, a glass highlight and the aircraft
// symbol. No range, no animation, no signal.
class GaugePlane : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor borderOutColorStart READ getBorderOutColorStart WRITE setBorderOutColorStart)
    Q_PROPERTY(QColor borderOutColorEnd READ getBorderOutColorEnd WRITE setBorderOutColorEnd)
    Q_PROPERTY(QColor borderInColorStart READ getBorderInColorStart WRITE setBorderInColorStart)
    Q_PROPERTY(QColor borderInColorEnd READ getBorderInColorEnd WRITE setBorderInColorEnd)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor planeColor READ getPlaneColor WRITE setPlaneColor)
    Q_PROPERTY(QColor glassColor READ getGlassColor WRITE setGlassColor)
    Q_PROPERTY(QColor scaleColor READ getScaleColor WRITE setScaleColor)
    Q_PROPERTY(QColor lineColor READ getLineColor WRITE setLineColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor pointerColor READ getPointerColor WRITE setPointerColor)
    Q_PROPERTY(QColor handleColor READ getHandleColor WRITE setHandleColor)
    Q_PROPERTY(int degValue READ getDegValue WRITE setDegValue)
    Q_PROPERTY(int rollValue READ getRollValue WRITE setRollValue)

public:
    explicit GaugePlane(QWidget* parent = nullptr);

    QColor getBorderOutColorStart() const { return m_borderOutColorStart; }
    QColor getBorderOutColorEnd() const { return m_borderOutColorEnd; }
    QColor getBorderInColorStart() const { return m_borderInColorStart; }
    QColor getBorderInColorEnd() const { return m_borderInColorEnd; }
    // After a paint this has alpha 150, whatever alpha was set; only the red, green and blue parts
    // last.
    QColor getBgColor() const { return m_bgColor; }
    QColor getPlaneColor() const { return m_planeColor; }
    // Painting leaves alpha 100 in this one, so a chosen transparency does not last either.
    QColor getGlassColor() const { return m_glassColor; }
    QColor getScaleColor() const { return m_scaleColor; }
    QColor getLineColor() const { return m_lineColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getPointerColor() const { return m_pointerColor; }
    QColor getHandleColor() const { return m_handleColor; }
    int getDegValue() const { return m_degValue; }
    int getRollValue() const { return m_rollValue; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setBorderOutColorStart(const QColor& borderOutColorStart);
    void setBorderOutColorEnd(const QColor& borderOutColorEnd);
    void setBorderInColorStart(const QColor& borderInColorStart);
    void setBorderInColorEnd(const QColor& borderInColorEnd);
    void setBgColor(const QColor& bgColor);
    void setPlaneColor(const QColor& planeColor);
    void setGlassColor(const QColor& glassColor);
    void setScaleColor(const QColor& scaleColor);
    void setLineColor(const QColor& lineColor);
    void setTextColor(const QColor& textColor);
    void setPointerColor(const QColor& pointerColor);
    void setHandleColor(const QColor& handleColor);
    // Degrees from -180 to 180; anything outside leaves the old tilt in place. Positive numbers
    // turn the ground, ladder and pointer clockwise.
    void setDegValue(int degValue);
    // From -100 to 100, and not an angle: it selects the ground's chord and moves the ladder by
    // that many widget pixels, downwards when positive.
    void setRollValue(int rollValue);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Not const, and neither is drawGlass, because both change a colour member. The draw methods
    // rely on the frame paintEvent has prepared and on being called in its order.
    void drawSky(QPainter& painter);
    void drawGround(QPainter& painter);
    void drawGlass(QPainter& painter);
    void drawScale(QPainter& painter);
    // Replaces the prepared transform with its own and restores it at the end, so drawPointer and
    // drawHandle can follow as usual.
    void drawLadder(QPainter& painter);
    void drawPointer(QPainter& painter);
    // Uses neither degValue nor rollValue; the symbol is the fixed reference against which the
    // horizon is read.
    void drawHandle(QPainter& painter);

    // The outer rim goes from light to dark and the inner one from dark to light, which makes the
    // border look raised and then sunken.
    QColor m_borderOutColorStart{180, 180, 180};
    QColor m_borderOutColorEnd{50, 50, 50};
    QColor m_borderInColorStart{50, 50, 50};
    QColor m_borderInColorEnd{220, 220, 220};
    // Sky colour. A setter may replace it whole, but the next paint sets its alpha again.
    QColor m_bgColor{41, 127, 184};
    QColor m_planeColor{150, 108, 62};
    QColor m_glassColor{250, 250, 250};
    QColor m_scaleColor{255, 255, 255};
    QColor m_lineColor{255, 255, 255};
    QColor m_textColor{255, 255, 255};
    QColor m_pointerColor{255, 107, 107};
    QColor m_handleColor{254, 215, 0};
    // Both zero means no tilt and no ladder shift.
    int m_degValue = 0;
    int m_rollValue = 0;
};
