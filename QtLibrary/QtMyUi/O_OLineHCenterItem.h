#pragma once

#include <QColor>
#include <QQuickItem>

class O_OLineHCenter;

// Plain item holding a horizontal centre line that stays centred in it.
class O_OLineHCenterItem : public QQuickItem
{
    Q_OBJECT
public:
    O_OLineHCenterItem(int thickness, const QColor& color, QQuickItem* parent = nullptr);

    O_OLineHCenter* line = nullptr;
};
