#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;

// The factory's Button with a fitting centred label of our own.
class O_OButtonTextCenter : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonTextCenter(QQuickItem* parent = nullptr);

    QObject* button = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
