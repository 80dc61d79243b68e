#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Label centred horizontally, at the top.
class O_OTextHCenter : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextHCenter(QQuickItem* parent = nullptr);
};
