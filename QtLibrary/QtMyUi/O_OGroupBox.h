#pragma once

#include <QColor>
#include <QQuickItem>

#include "O_OGroupBoxFrame.h"

class La;
class O_OTextCenterAuto;

// A titled frame around a content area: the title is set into the top border.
// Callers put their items into `content` and set the title's text.
class O_OGroupBox : public QQuickItem, public O_OGroupBoxFrame
{
    Q_OBJECT
public:
    O_OGroupBox(const QColor& colour, int lineWidth, const La& titleOffset,
                QQuickItem* parent = nullptr);
    O_OGroupBox(const La& titleOffset, const QColor& colour, int lineWidth,
                QQuickItem* parent = nullptr);

    O_OTextCenterAuto* title = nullptr;

private:
    void init(const QColor& colour, int lineWidth, const La& titleOffset);
};
