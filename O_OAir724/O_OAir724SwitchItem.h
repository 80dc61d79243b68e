#pragma once

#include <QQuickItem>

class O_OAir724SwitchButton;
class O_OTextCenterAuto;
class QQuickRectangle;

// The run and stop buttons of one switcher row, side by side; stop starts
// checked.
class O_OAir724SwitchButtonTwo : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchButtonTwo(QQuickItem* parent = nullptr);

    O_OAir724SwitchButton* run = nullptr;
    O_OAir724SwitchButton* stop = nullptr;
};

// The body of one switcher row: the file name and the run/stop pair on a
// background.
class O_OAir724SwitchItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OAir724SwitchItem(QQuickItem* parent = nullptr);

    QQuickRectangle* background = nullptr;
    O_OTextCenterAuto* text = nullptr;
    O_OAir724SwitchButtonTwo* buttons = nullptr;
};
