#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Left auto-fitting label that also tells the size it is drawn at.
class O_OTextLeftAuto2 : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextLeftAuto2(QQuickItem* parent = nullptr);

    QFont scaledFont();
};
