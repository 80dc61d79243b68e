/*
 * Puts a label on a button made by the factory, or on the item itself when the factory yields no
 * usable one. The label exists either way, while the button field then stays null.
 */
#include "O_OButtonTextCenter.h"

#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Ui.h"

#include <O_OGlobal.h>

O_OButtonTextCenter::O_OButtonTextCenter(QQuickItem* parent)
    : QQuickItem(parent)
{
    QObject* created = Ui::instance()->create(Ui::Button);
    auto buttonItem = qobject_cast<QQuickItem*>(created);
    text = new O_OTextCenterAuto(nullptr);
    if (!buttonItem) {
        O_ODEBUG << "no Button from the factory for" << this;
        delete created;
        // The label still shows, on the item itself.
        O_OUi::setParentAnchorsFill(text, this);
        return;
    }
    button = buttonItem;
    O_OUi::setParentAnchorsFill(buttonItem, this);
    O_OUi::setParentAnchorsFill(text, buttonItem);
}
