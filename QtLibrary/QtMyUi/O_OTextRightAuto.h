#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Right one-line label whose text shrinks to fit the item (10 to 72 px).
class O_OTextRightAuto : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextRightAuto(QQuickItem* parent = nullptr);
};
