#pragma once

#include <QColor>
#include <QQuickItem>

#include "O_OGroupBoxFrame.h"

class La;
class O_ORadioButtonTick;

// A titled frame whose title is a tick item, so the box can be switched on
// and off.
// Callers put their items into `content` and set the title's text.
class O_OGroupBoxRadio : public QQuickItem, public O_OGroupBoxFrame
{
    Q_OBJECT
public:
    O_OGroupBoxRadio(const QColor& colour, int lineWidth, const La& titleOffset,
                     QQuickItem* parent = nullptr);
    O_OGroupBoxRadio(const La& titleOffset, const QColor& colour, int lineWidth,
                     QQuickItem* parent = nullptr);

    O_ORadioButtonTick* title = nullptr;

private:
    void init(const QColor& colour, int lineWidth, const La& titleOffset);
};
