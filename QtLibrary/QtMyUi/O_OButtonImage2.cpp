/*
 * Keeps a single picture tied to the current button: a new button gets a new picture, and a null
 * one leaves none.
 */
#include "O_OButtonImage2.h"

#include "O_OButtonParts.h"

#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

O_OButtonImage2::O_OButtonImage2(QObject* parent)
    : QObject(parent)
{
}

void O_OButtonImage2::set_root(QQuickItemDelegate* value)
{
    if (root == value)
        return;
    // The image pointer is a QPointer, null once its picture is gone.
    root = value;
    // One picture, in the button last given.
    delete image;
    if (root)
        image = O_OButtonParts::fillingImage(root);
    emit rootChanged();
}
