#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;

// A switch cell: the factory's ItemDelegate under a centred label.
class O_OSwitchD1Text : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OSwitchD1Text(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
