#pragma once

#include <QColor>
#include <QQuickItem>

class O_OLineVCenter;

// Plain item holding a vertical centre line that stays centred in it.
class O_OLineVCenterItem : public QQuickItem
{
    Q_OBJECT
public:
    O_OLineVCenterItem(int thickness, const QColor& color, QQuickItem* parent = nullptr);

    O_OLineVCenter* line = nullptr;
};
