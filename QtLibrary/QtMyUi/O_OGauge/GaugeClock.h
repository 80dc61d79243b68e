#pragma once

#include <QColor>
#include <QWidget>

class QAction;
class QTimer;

// Analogue wall clock of the local time, with hour, minute and second hands
// driven by a timer of its own. The second hand jumps, springs, sweeps or is
// hidden, chosen by property or from the widget's one-entry context menu. It
// can also set the computer's clock (see SystemClock).
class GaugeClock : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor crownColorStart READ getCrownColorStart WRITE setCrownColorStart)
    Q_PROPERTY(QColor crownColorEnd READ getCrownColorEnd WRITE setCrownColorEnd)
    Q_PROPERTY(QColor foreground READ getForeground WRITE setForeground)
    Q_PROPERTY(QColor background READ getBackground WRITE setBackground)
    Q_PROPERTY(QColor pointerHourColor READ getPointerHourColor WRITE setPointerHourColor)
    Q_PROPERTY(QColor pointerMinColor READ getPointerMinColor WRITE setPointerMinColor)
    Q_PROPERTY(QColor pointerSecColor READ getPointerSecColor WRITE setPointerSecColor)
    Q_PROPERTY(SecondStyle secondStyle READ getSecondStyle WRITE setSecondStyle)

public:
    enum SecondStyle {
        SecondStyle_Normal = 0,
        SecondStyle_Spring = 1,
        SecondStyle_Continue = 2,
        SecondStyle_Hide = 3
    };
    Q_ENUM(SecondStyle)

    explicit GaugeClock(QWidget* parent = nullptr);
    ~GaugeClock() override;

    QColor getCrownColorStart() const { return m_crownColorStart; }
    QColor getCrownColorEnd() const { return m_crownColorEnd; }
    QColor getForeground() const { return m_foreground; }
    QColor getBackground() const { return m_background; }
    QColor getPointerHourColor() const { return m_pointerHourColor; }
    QColor getPointerMinColor() const { return m_pointerMinColor; }
    QColor getPointerSecColor() const { return m_pointerSecColor; }
    SecondStyle getSecondStyle() const { return m_secondStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setSecondStyle(const SecondStyle& secondStyle);
    // Checked, then handed to the installed clock setter without waiting; a
    // refusal leaves the clock as it was and is traced.
    void setSystemDateTime(const QString& year, const QString& month, const QString& day, const QString& hour,
                           const QString& min, const QString& sec);
    void setCrownColorStart(const QColor& crownColorStart);
    void setCrownColorEnd(const QColor& crownColorEnd);
    void setForeground(const QColor& foreground);
    void setBackground(const QColor& background);
    void setPointerHourColor(const QColor& pointerHourColor);
    void setPointerMinColor(const QColor& pointerMinColor);
    void setPointerSecColor(const QColor& pointerSecColor);

protected:
    void paintEvent(QPaintEvent*) override;

private slots:
    void doAction();
    void updateTime();
    void updateSpring();

private:
    double secondsAngle() const;
    void drawScale(QPainter& painter);
    void drawHand(QPainter& painter, const QColor& color, double rotation, const QPolygon& shape);

    QColor m_crownColorStart{255, 255, 255};
    QColor m_crownColorEnd{166, 166, 166};
    QColor m_foreground{255, 255, 255};
    QColor m_background{65, 65, 65};
    QColor m_pointerHourColor{160, 160, 160};
    QColor m_pointerMinColor{160, 160, 160};
    QColor m_pointerSecColor{160, 160, 160};
    SecondStyle m_secondStyle = SecondStyle_Normal;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_msec = 0;
    double m_secondAngle = 0;
    QTimer* m_timer;
    QTimer* m_springTimer;
    QAction* m_action;
};
