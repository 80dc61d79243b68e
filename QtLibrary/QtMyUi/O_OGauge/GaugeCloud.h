/*
 * Declares the direction pad as a widget whose whole behaviour hangs on a few shared fields: the
 * last mouse position, the pressed flag, the last pressed area and two timers. The mouse overrides
 * write these fields and emit the signals, while the paint overrides and drawing helpers read
 * them. Looks and repeat timing are held as properties, each with a getter and a slot. Areas are
 * not stored; they are worked out from the widget's size whenever one is needed.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

// A forward declaration is enough, as the class holds only pointers to timers.
class QTimer;

// Round direction pad for a pan-tilt camera: eight direction buttons on a
// ring around a centre button. It reports presses and releases of its nine
// areas by position number and name, and repeats the press while a button
// is held.
class GaugeCloud : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor baseColor READ getBaseColor WRITE setBaseColor)
    Q_PROPERTY(QColor bgColor READ getBgColor WRITE setBgColor)
    Q_PROPERTY(QColor arcColor READ getArcColor WRITE setArcColor)
    Q_PROPERTY(QColor borderColor READ getBorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor textColor READ getTextColor WRITE setTextColor)
    Q_PROPERTY(QColor enterColor READ getEnterColor WRITE setEnterColor)
    Q_PROPERTY(QColor pressColor READ getPressColor WRITE setPressColor)
    Q_PROPERTY(QString iconText READ getIconText WRITE setIconText)
    Q_PROPERTY(QString centerText READ getCenterText WRITE setCenterText)
    Q_PROPERTY(CloudStyle cloudStyle READ getCloudStyle WRITE setCloudStyle)
    Q_PROPERTY(bool autoRepeat READ getAutoRepeat WRITE setAutoRepeat)
    Q_PROPERTY(int autoRepeatDelay READ getAutoRepeatDelay WRITE setAutoRepeatDelay)
    Q_PROPERTY(int autoRepeatInterval READ getAutoRepeatInterval WRITE setAutoRepeatInterval)

public:
    // White, Blue and Purple are used as indexes into a colour table in the source file, so their
    // numbers and order must change together with it.
    enum CloudStyle {
        CloudStyle_Black = 0,
        CloudStyle_White = 1,
        CloudStyle_Blue = 2,
        CloudStyle_Purple = 3,
        CloudStyle_Custom = 4
    };
    Q_ENUM(CloudStyle)

    explicit GaugeCloud(QWidget* parent = nullptr);

    QColor getBaseColor() const { return m_baseColor; }
    QColor getBgColor() const { return m_bgColor; }
    QColor getArcColor() const { return m_arcColor; }
    QColor getBorderColor() const { return m_borderColor; }
    QColor getTextColor() const { return m_textColor; }
    QColor getEnterColor() const { return m_enterColor; }
    QColor getPressColor() const { return m_pressColor; }
    QString getIconText() const { return m_iconText; }
    QString getCenterText() const { return m_centerText; }
    CloudStyle getCloudStyle() const { return m_cloudStyle; }
    bool getAutoRepeat() const { return m_autoRepeat; }
    int getAutoRepeatDelay() const { return m_autoRepeatDelay; }
    int getAutoRepeatInterval() const { return m_autoRepeatInterval; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    // The colour setters work in any style, but the base, background, arc and border colours show
    // only in the black and custom styles; the others draw their discs in fixed colours.
    void setBgColor(const QColor& bgColor);
    void setBaseColor(const QColor& baseColor);
    void setArcColor(const QColor& arcColor);
    void setBorderColor(const QColor& borderColor);
    void setTextColor(const QColor& textColor);
    void setEnterColor(const QColor& enterColor);
    void setPressColor(const QColor& pressColor);
    void setIconText(const QString& iconText);
    void setCenterText(const QString& centerText);
    // Choosing the black style overwrites all seven colours, so individual colours should be set
    // after the style.
    void setCloudStyle(const CloudStyle& cloudStyle);
    void setAutoRepeat(bool autoRepeat);
    void setAutoRepeatDelay(int autoRepeatDelay);
    void setAutoRepeatInterval(int autoRepeatInterval);

signals:
    // Sent on the press, on sliding to another area and on each repeat, so several may come before
    // one release. The position is 0 to 8 and the text is the matching name.
    void mousePressed(int position, const QString& strPosition);
    void mouseReleased(int position, const QString& strPosition);

protected:
    void enterEvent(QEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private slots:
    void checkPressed();

private:
    // The area under p on the widget's present size: 0 to 7 the directions
    // from the bottom clockwise, 8 the centre, -1 none.
    int areaAt(const QPoint& p) const;
    void enterArea(int area);
    void drawCircle(QPainter* painter, int radius, const QBrush& brush);
    void drawArc(QPainter* painter);
    // The colour set for the blue and purple styles. It is filled by position in drawArc, so the
    // order of the members matters. The rim is a brush because it takes a gradient, the others are
    // flat.
    struct GradientStyle {
        QBrush rim;
        QColor ring;
        QColor border;
        QColor base;
        QColor centre;
    };
    void drawGradientStyle(QPainter* painter, const GradientStyle& style);
    void drawText(QPainter* painter);
    static double twoPtDistance(const QPointF& pt1, const QPointF& pt2);

    // These colours have no initial values here; the constructor fills them by setting the black
    // style.
    QColor m_baseColor;
    QColor m_bgColor;
    QColor m_arcColor;
    QColor m_borderColor;
    QColor m_textColor;
    QColor m_enterColor;
    QColor m_pressColor;
    // Glyphs are kept as hexadecimal text and converted to a character at each paint.
    QString m_iconText = QStringLiteral("0xf0d7");
    QString m_centerText = QStringLiteral("0xf021");
    // The constructor switches this to the custom style and back, since setting an unchanged style
    // would leave the colours unfilled.
    CloudStyle m_cloudStyle = CloudStyle_Black;
    bool m_autoRepeat = true;
    // Both times are in milliseconds and are copied into the timers, so a change has to go through
    // the setters to take effect.
    int m_autoRepeatDelay = 500;
    int m_autoRepeatInterval = 200;

    // True from a mouse press to the release, wherever on the widget the press began.
    bool m_pressed = false;
    QPoint m_mousePos;
    // No area pressed yet: a release then reports nothing.
    int m_pressedPosition = -1;
    // Indexed by area number, hence nine entries in a fixed order; constant because the signals
    // rely on it.
    const QStringList m_positions;
    // Kept apart from the widget's font, so a later setFont does not replace the icon glyphs.
    QFont m_iconFont;
    // The delay before repeats start, restarted by each press; the repeat
    // timer then runs until the release.
    QTimer* m_delayTimer;
    QTimer* m_repeatTimer;
};
