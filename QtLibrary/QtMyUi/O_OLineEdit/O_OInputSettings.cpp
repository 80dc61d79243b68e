/*
 * Gives a text input its shared starting settings; a later setter call on the same input replaces
 * them.
 */
#include "O_OInputSettings.h"

#include "O_OColors.h"

#include <QtQuick/private/qquicktextinput_p.h>

void O_OInputSettings::apply(QQuickTextInput* input, bool withImplicitHeight)
{
    input->setLeftPadding(leftPadding);
    input->setSelectByMouse(true);
    // The implicit height counts only while neither an explicit height nor anchors set one.
    if (withImplicitHeight)
        input->setImplicitHeight(implicitHeight);
    input->setPersistentSelection(true);
    input->setHAlign(QQuickTextInput::AlignLeft);
    input->setVAlign(QQuickTextInput::AlignVCenter);
    input->setSelectionColor(materialPinkColor);
}
