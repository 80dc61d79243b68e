#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Label at the left, centred vertically.
class O_OTextVCenter : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextVCenter(QQuickItem* parent = nullptr);
};
