#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Right-aligned label, centred vertically.
class O_OTextRight : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextRight(QQuickItem* parent = nullptr);
};
