/*
 * Gives a button its compact defaults at construction and keeps its horizontal padding tied to
 * later padding changes.
 */
#include "O_OQButton.h"

#include <QtQuickTemplates2/private/qquickicon_p.h>

namespace {
constexpr qreal buttonPadding = 6;
constexpr qreal horizontalShrink = 4;
constexpr qreal buttonSpacing = 6;
constexpr int iconSide = 24;
}

O_OQButton::O_OQButton(QQuickItem* parent)
    : QQuickButton(parent)
{
    connect(this, &QQuickControl::paddingChanged, this,
            [this] { setHorizontalPadding(padding() - horizontalShrink); });
    setPadding(buttonPadding);
    // Needed because setPadding may change nothing and then emits no signal; 6 - 4 gives 2.
    setHorizontalPadding(padding() - horizontalShrink);
    setSpacing(buttonSpacing);
    QQuickIcon buttonIcon = icon();
    buttonIcon.setWidth(iconSide);
    buttonIcon.setHeight(iconSide);
    setIcon(buttonIcon);
}
