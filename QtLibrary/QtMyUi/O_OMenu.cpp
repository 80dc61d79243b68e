/*
 * Keeps a menu with its entry texts and labels each menu item as it registers.
 */
#include "O_OMenu.h"

#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>

O_OMenu::O_OMenu(QObject* parent)
    : QObject(parent)
{
}

void O_OMenu::set_root(QQuickMenu* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void O_OMenu::set_contentModel(const QStringList& value)
{
    if (contentModel == value)
        return;
    contentModel = value;
    emit contentModelChanged();
}

void O_OMenu::addItem(int index, QQuickMenuItem* item)
{
    if (!item)
        return;
    // An index beyond the texts gives an empty label. set_contentModel() relabels nothing, so the
    // texts should be there before the items register.
    item->setText(contentModel.value(index));
    menuItems[index] = item;
    emit itemAdded(index, item);
}
