#pragma once
// What a user does in the top bar of the font and image tools: the port
// list is refreshed with the given port in it ("刷新"), the port chosen and
// "打开" pressed.

#include "O_OComCreator.h"

#include <QStringList>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

// False when the port did not reach the list.
inline bool chooseToolPort(QQuickComboBox* comboBox, QQuickButton* flush, QQuickButton* open, const QString& name)
{
    O_OComCreator::instance()->setPortLister([name] { return QStringList{name}; });
    QMetaObject::invokeMethod(flush, "clicked");
    const int at = comboBox->find(name);
    if (at < 0)
        return false;
    comboBox->setCurrentIndex(at);
    QMetaObject::invokeMethod(open, "clicked");
    return true;
}
