#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;

// Plain item holding one centred auto-fitting label that fills it.
class O_OTextCenterItem : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OTextCenterItem(QQuickItem* parent = nullptr);

    O_OTextCenterAuto* label = nullptr;
};
