/*
 * Mirrors the shared settings menu's task type for a view and keeps the view's root item,
 * signalling real changes alone.
 */
#include "O_OTableMenu.h"

#include "O_OTaskMenu.h"

#include <QQuickItem>

O_OTableMenu::O_OTableMenu(QObject* parent)
    : QObject(parent)
{
    O_OTaskMenu* menu = O_OTaskMenu::shared();
    // Without a menu the type keeps its default of 67.
    if (!menu)
        return;
    m_taskType = menu->taskType();
    // With this as context, the connection ends when either object is destroyed.
    connect(menu, &O_OTaskMenu::numberingChanged, this, [this, menu] { set_taskType(menu->taskType()); });
}

QQuickItem* O_OTableMenu::root() const
{
    return m_root;
}

int O_OTableMenu::taskType() const
{
    return m_taskType;
}

void O_OTableMenu::set_root(QQuickItem* root)
{
    if (m_root == root)
        return;
    m_root = root;
    emit rootChanged();
}

void O_OTableMenu::set_taskType(int taskType)
{
    if (m_taskType == taskType)
        return;
    m_taskType = taskType;
    emit taskTypeChanged();
}
