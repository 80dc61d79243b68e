#include "O_OPLCToolBar.h"

O_OPLCToolBar::O_OPLCToolBar(QObject* parent)
    : QObject(parent)
{
}

bool O_OPLCToolBar::isUndoEnabled() const
{
    return undoEnabled;
}

bool O_OPLCToolBar::isRedoEnabled() const
{
    return redoEnabled;
}

void O_OPLCToolBar::setDebugIsOpened()
{
    // The step buttons and their tint come with the tool bar's items; the
    // state itself is public and signalled already.
}

void O_OPLCToolBar::setUndo(bool enabled)
{
    if (undoEnabled == enabled)
        return;
    undoEnabled = enabled;
    emit undoEnabledChanged();
}

void O_OPLCToolBar::setRedo(bool enabled)
{
    if (redoEnabled == enabled)
        return;
    redoEnabled = enabled;
    emit redoEnabledChanged();
}

void O_OPLCToolBar::setMonitorIsOpened(bool opened)
{
    if (monitorIsOpened == opened)
        return;
    monitorIsOpened = opened;
    emit monitorIsOpenedChanged();
}
