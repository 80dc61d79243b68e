#pragma once

#include "O_OSwitchD1Text.h"

#include <QColor>
#include <QList>
#include <QMetaObject>

class QQuickRectangle;

// A switch cell whose rectangle is coloured by the delegate's checked,
// pressed, hovered and enabled state. A press or hover colour stays until
// the next checked change. Each setColor replaces the colouring of the one
// before.
class O_OSwitchD1TextRect : public O_OSwitchD1Text
{
    Q_OBJECT
public:
    explicit O_OSwitchD1TextRect(QQuickItem* parent = nullptr);

    void setColor(const QColor& c);
    void setColor(const QColor& on, const QColor& off);
    void setColor(const QColor& on, const QColor& off, const QColor& disabled);
    void setColorTwoGray(const QColor& on, const QColor& off);

    QQuickRectangle* rect = nullptr;

private:
    void rewire();

    QList<QMetaObject::Connection> handlers;
};
