#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Left one-line label whose text shrinks to fit the item (10 to 72 px).
class O_OTextLeftAuto : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextLeftAuto(QQuickItem* parent = nullptr);
};
