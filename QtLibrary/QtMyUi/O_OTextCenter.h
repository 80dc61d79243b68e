#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Label centred both ways.
class O_OTextCenter : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextCenter(QQuickItem* parent = nullptr);
};
