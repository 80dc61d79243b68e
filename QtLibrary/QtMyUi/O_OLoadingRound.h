#pragma once

#include <QHash>
#include <QQuickItem>

class QQuickRectangle;
class QTimer;

// A busy indicator: six translucent dots circling a centre while their ring
// breathes in and out. Draws nothing itself: the dots are rectangle items
// moved by the item's own 13 ms timer between start() and stop().
class O_OLoadingRound : public QQuickItem
{
    Q_OBJECT

public:
    explicit O_OLoadingRound(QQuickItem* parent = nullptr);
    ~O_OLoadingRound() override;

    void start();
    void stop();
    // Recomputes the unit from the size and puts the dots back.
    void resize();

    QSize sizeHint() const;
    QSize minimumSizeHint() const;

    QQuickRectangle* dot(int i) const { return m_dots.value(i); }
    QTimer* timer() const { return m_timer; }
    int unit() const { return m_unit; }

private slots:
    void initWidget();
    void updateValue();

private:
    QHash<int, QQuickRectangle*> m_dots;
    QTimer* m_timer = nullptr;
    int m_unit = 0;
    int m_angle = 0;
    int m_pulse = 0;
};
