#include "CommandVersionItem.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

namespace {
const QColor versionChecked(0xff, 0x8c, 0x00);  // darkorange
const QColor versionGray(0x80, 0x80, 0x80);
}

CommandVersionItem::CommandVersionItem(QObject* parent)
    : QObject(parent)
{
}

void CommandVersionItem::set_root(QQuickButton* value)
{
    if (m_root == value)
        return;
    m_root = value;
    if (m_root) {
        m_root->setCheckable(true);
        m_root->setAutoExclusive(true);
    }
    wireBackground();
    emit rootChanged();
}

void CommandVersionItem::set_background(QQuickRectangle* value)
{
    if (m_background == value)
        return;
    m_background = value;
    if (m_background) {
        m_background->setRadius(5);
        m_background->border()->setColor(Qt::black);
        m_background->border()->setWidth(1);
    }
    wireBackground();
    emit backgroundChanged();
}

void CommandVersionItem::set_text(QQuickText* value)
{
    if (m_text == value)
        return;
    m_text = value;
    if (m_text && m_root)
        QQuickItemPrivate::get(m_text)->anchors()->setFill(m_root);
    emit textChanged();
}

void CommandVersionItem::wireBackground()
{
    for (const QMetaObject::Connection& hook : qAsConst(hooks))
        disconnect(hook);
    hooks.clear();
    if (!m_root || !m_background)
        return;
    for (auto signal : {&QQuickAbstractButton::checkedChanged, &QQuickAbstractButton::pressedChanged})
        hooks << connect(m_root, signal, this, &CommandVersionItem::colourBackground);
    hooks << connect(m_root, &QQuickControl::hoveredChanged, this, &CommandVersionItem::colourBackground);
    colourBackground();
}

void CommandVersionItem::colourBackground()
{
    if (m_background && m_root)
        m_background->setColor(m_root->isChecked() ? versionChecked : versionGray);
}
