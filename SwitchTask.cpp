#include "SwitchTask.h"

#include <QQuickItem>

SwitchTask::SwitchTask(QObject* parent)
    : QObject(parent)
{
}

void SwitchTask::set_root(QQuickItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

QQuickItem* SwitchTask::getRoot() const
{
    return root;
}
