#pragma once

#include <QQuickItem>

class O_OTextCenterAuto;

// A clickable cell: the factory's ItemDelegate under a centred label.
// Callers connect to the delegate's clicked signal through `background`.
class O_OItemDelegateText : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OItemDelegateText(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    O_OTextCenterAuto* text = nullptr;
};
