/*
 * Ties one marker to three readings: a value between minValue and maxValue, a percent, and the
 * colour at that place. The look is set through slots, each paired with a getter of the same name.
 * A pick is reported by signals, and the colour panel window listens to the one that carries all
 * three readings so that it can update its other parts.
 */
#pragma once

#include "O_OPaintedItem.h"

#include <QColor>
#include <QPixmap>

// A vertical colour bar (a two-colour gradient or the hue spectrum) with a
// marker the user drags up and down; the colour under the marker is picked
// from an off-screen image of the bar.
class O_OColorPanelBar : public O_OPaintedItem
{
    Q_OBJECT
public:
    explicit O_OColorPanelBar(O_OColorPanelBar* parent = nullptr);

    int getBorderWidth() const { return borderWidth; }
    int getBorderRadius() const { return borderRadius; }
    QColor getBorderColor() const { return borderColor; }
    bool getAutoHeight() const { return autoHeight; }
    int getPercentHeight() const { return percentHeight; }
    int getPercentBorder() const { return percentBorder; }
    int getPercentRadius() const { return percentRadius; }
    QColor getPercentColor() const { return percentColor; }
    QColor getTopColor() const { return topColor; }
    QColor getBottomColor() const { return bottomColor; }
    QColor getDisableColor() const { return disableColor; }
    bool getShowOverlay() const { return showOverlay; }
    QColor getOverlayColor() const { return overlayColor; }
    bool getStaticMode() const { return staticMode; }
    bool getOutMode() const { return outMode; }
    bool getHSBMode() const { return hsbMode; }
    bool getShowValue() const { return showValue; }
    double getMinValue() const { return minValue; }
    double getMaxValue() const { return maxValue; }
    double getValue() const { return value; }
    double getPercent() const { return percent; }
    QColor getColor() const { return color; }
    int trackLength() const { return track; }
    QRect barRect() const { return bar; }
    // The marker's text as painted ("100%", or the value).
    QString markerText() const;

    // Qt Quick does not ask items for a QSize hint as widget layouts do, so code that sizes the
    // bar has to call these two itself.
    QSize sizeHint() const { return QSize(50, 200); }
    QSize minimumSizeHint() const { return QSize(30, 120); }

    void paint(QPainter* painter) override;
    void initColor();
    void showEvent();
    void resizeEvent();

signals:
    void colorChanged(QColor color);
    // The colour panel window cuts percent to a whole number and hands it to the hue field, where
    // 100 gives a 55 pixel cursor and 0 one of 20 pixels.
    void colorChangedAll(QColor color, double value, double percent);

public slots:
    void setBorderWidth(int borderWidth);
    void setBorderRadius(int borderRadius);
    void setBorderColor(QColor borderColor);
    void setAutoHeight(bool autoHeight);
    void setPercentHeight(int percentHeight);
    void setPercentBorder(int percentBorder);
    void setPercentRadius(int percentRadius);
    void setPercentColor(QColor percentColor);
    void setTopColor(QColor topColor);
    void setBottomColor(QColor bottomColor);
    void setDisableColor(QColor disableColor);
    void setShowOverlay(bool showOverlay);
    void setOverlayColor(QColor overlayColor);
    void setStaticMode(bool staticMode);
    void setOutMode(bool outMode);
    void setHSBMode(bool hsbMode);
    void setShowValue(bool showValue);
    // The int and double pairs accept either type without a cast. A qint64 or unsigned argument
    // matches neither one better and does not compile, and a connect by member pointer has to pick
    // one with qOverload.
    void setMinValue(double minValue);
    void setMinValue(int minValue);
    void setMaxValue(double maxValue);
    void setMaxValue(int maxValue);
    void setValue(double value);
    void setValue(int value);
    void setPercent(double percent);
    void setPercent(int percent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pointerAt(double y);
    QBrush gradient() const;
    void percentFromValue();
    void drawBg(QPainter* painter);
    void drawOverlay(QPainter* painter);
    void drawPercent(QPainter* painter);

    int borderWidth = 2;
    int borderRadius = 0;
    QColor borderColor = QColor(255, 0, 0);
    bool autoHeight = true;
    int percentHeight = 25;
    int percentBorder = 2;
    int percentRadius = 0;
    QColor percentColor = QColor(240, 240, 240);
    QColor topColor = QColor(255, 0, 0);
    // The colour panel window sets only the top and border colours, so there the bar keeps this
    // black as its lower end.
    QColor bottomColor = QColor(0, 0, 0);
    QColor disableColor = QColor(50, 50, 50);
    bool showOverlay = false;
    QColor overlayColor = QColor(30, 30, 30);
    // The colour panel window switches this off on its own bar before it connects to the signals.
    bool staticMode = true;
    bool outMode = false;
    bool hsbMode = false;
    bool showValue = false;
    double minValue = 0;
    double maxValue = 360;
    // Equals maxValue, and percent below is 100 to agree with it; change these defaults together.
    double value = 360;
    double percent = 100;
    // The same red as topColor, so getColor has an answer before the first pick.
    QColor color = QColor(255, 0, 0);
    int track = 0;
    QPixmap image;
    QRect bar;
};
