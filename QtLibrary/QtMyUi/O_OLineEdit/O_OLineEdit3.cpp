/*
 * Creates a plain text input, makes it a child of this item and anchors it to fill the item.
 */
#include "O_OLineEdit3.h"

#include "O_OInputSettings.h"
#include "O_OUi.h"

#include <QtQuick/private/qquicktextinput_p.h>

O_OLineEdit3::O_OLineEdit3(QQuickItem* parent)
    : QQuickItem(parent)
    , input(new QQuickTextInput())
{
    O_OUi::setParentAnchorsFill(input, this);
    // The anchors set the input's height, so no implicit height is given.
    O_OInputSettings::apply(input, false);
}
