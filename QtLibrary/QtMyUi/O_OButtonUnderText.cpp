/*
 * Serves a button whose parts are handed over one at a time and in any order, as no setter relies
 * on another. The button's checked state is passed on to its highlight, the picture area gets its
 * picture, and the caption joins the tool bar's group.
 */
#include "O_OButtonUnderText.h"

#include "O_OButtonParts.h"
#include "O_OTextGroup.h"

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

O_OButtonUnderText::O_OButtonUnderText(QObject* parent)
    : QObject(parent)
{
}

void O_OButtonUnderText::set_root(QQuickItemDelegate* value)
{
    if (root == value)
        return;
    // Without this the old button's checked signal would still run the lambda below, and its
    // destruction would clear the new root.
    if (root)
        disconnect(root, nullptr, this, nullptr);
    root = value;
    if (root) {
        connect(root, &QQuickAbstractButton::checkedChanged, this, [this] {
            if (root->isCheckable())
                root->setHighlighted(root->isChecked());
        });
        // Root is a plain pointer, so it is cleared when the button dies.
        connect(root, &QObject::destroyed, this, [this] { root = nullptr; });
    }
    emit rootChanged();
}

void O_OButtonUnderText::set_imageItem(QQuickItem* value)
{
    if (imageItem == value)
        return;
    imageItem = value;
    // One picture, in the area last given.
    delete image;
    // A null area leaves no picture.
    if (imageItem)
        image = O_OButtonParts::fillingImage(imageItem);
    emit imageItemChanged();
}

void O_OButtonUnderText::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    // The captions of one tool bar are read as a row: one size for all.
    O_OTextGroup::joinToolBar(text);
    emit textChanged();
}
