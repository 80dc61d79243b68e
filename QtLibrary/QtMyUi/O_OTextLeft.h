#pragma once

#include <QtQuick/private/qquicktext_p.h>

// Left label, centred vertically.
class O_OTextLeft : public QQuickText
{
    Q_OBJECT
public:
    explicit O_OTextLeft(QQuickItem* parent = nullptr);
};
