#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Centred one-line label whose text shrinks to fit the item (10 to 72 px).
class O_OTextCenterAuto : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextCenterAuto(QQuickItem* parent = nullptr);
};
