#pragma once

#include <QQuickItem>

class O_OTextLeftAuto;

// Plain item holding one left auto-fitting label that fills it.
class O_OTextLeftItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OTextLeftItem(QQuickItem* parent = nullptr);

    O_OTextLeftAuto* label = nullptr;
};
