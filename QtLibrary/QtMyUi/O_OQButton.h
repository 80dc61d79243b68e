#pragma once

#include <QtQuickTemplates2/private/qquickbutton_p.h>

// A templates button with the tool bars' compact paddings: the horizontal
// padding stays 4 below the padding, and the icon is 24 x 24.
class O_OQButton : public QQuickButton
{
    Q_OBJECT
public:
    explicit O_OQButton(QQuickItem* parent = nullptr);
};
