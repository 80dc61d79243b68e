#pragma once

#include <QQuickItem>

class O_OPLCSwitchButton;
class O_OTextCenterAuto;
class QQuickRectangle;

// Two switcher buttons of equal width side by side.
class O_OPLCSwitchButtonTwo : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OPLCSwitchButtonTwo(QQuickItem* parent = nullptr);

    O_OPLCSwitchButton* firstButton = nullptr;
    O_OPLCSwitchButton* secondButton = nullptr;
};

// One row of the task switcher, the header or an entry: a label and the
// button pair on a background.
class O_OPLCSwitchItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OPLCSwitchItem(QQuickItem* parent = nullptr);

    QQuickRectangle* background = nullptr;
    O_OTextCenterAuto* text = nullptr;
    O_OPLCSwitchButtonTwo* buttons = nullptr;
};
