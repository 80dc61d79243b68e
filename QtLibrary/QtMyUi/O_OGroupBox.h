#pragma once

#include <QColor>
#include <QQuickItem>

class La;
class O_OLineHCenter;
class O_OTextCenterAuto;
class QQuickRectangle;

// A titled frame around a content area: the title is set into the top border.
// Callers put their items into `content` and set the title's text.
class O_OGroupBox : public QQuickItem
{
    Q_OBJECT
public:
    O_OGroupBox(const QColor& colour, int lineWidth, const La& titleOffset,
                QQuickItem* parent = nullptr);
    O_OGroupBox(const La& titleOffset, const QColor& colour, int lineWidth,
                QQuickItem* parent = nullptr);

    QQuickRectangle* lineRight = nullptr;
    QQuickRectangle* lineLeft = nullptr;
    QQuickRectangle* cornerLeft = nullptr;
    QQuickRectangle* cornerRight = nullptr;
    O_OLineHCenter* lineTopLeft = nullptr;
    O_OLineHCenter* lineTopRight = nullptr;
    QQuickRectangle* lineBottom = nullptr;
    QQuickItem* content = nullptr;
    O_OTextCenterAuto* title = nullptr;

private:
    void init(const QColor& colour, int lineWidth, const La& titleOffset);
};
