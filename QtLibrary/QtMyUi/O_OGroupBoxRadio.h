#pragma once

#include <QColor>
#include <QQuickItem>

class La;
class O_OLineHCenter;
class O_ORadioButtonTick;
class QQuickRectangle;

// A titled frame whose title is a tick item, so the box can be switched on
// and off.
// Callers put their items into `content` and set the title's text.
class O_OGroupBoxRadio : public QQuickItem
{
    Q_OBJECT
public:
    O_OGroupBoxRadio(const QColor& colour, int lineWidth, const La& titleOffset,
                     QQuickItem* parent = nullptr);
    O_OGroupBoxRadio(const La& titleOffset, const QColor& colour, int lineWidth,
                     QQuickItem* parent = nullptr);

    QQuickRectangle* lineRight = nullptr;
    QQuickRectangle* lineLeft = nullptr;
    QQuickRectangle* cornerLeft = nullptr;
    QQuickRectangle* cornerRight = nullptr;
    O_OLineHCenter* lineTopLeft = nullptr;
    O_OLineHCenter* lineTopRight = nullptr;
    QQuickRectangle* lineBottom = nullptr;
    QQuickItem* content = nullptr;
    O_ORadioButtonTick* title = nullptr;

private:
    void init(const QColor& colour, int lineWidth, const La& titleOffset);
};
