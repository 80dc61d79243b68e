#pragma once

#include <QObject>

// The PLC page's tool bar. So far it keeps whether Undo and Redo may be
// used; every task table's undo stack drives both, the latest change wins.
class O_OPLCToolBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool undoEnabled READ isUndoEnabled NOTIFY undoEnabledChanged)
    Q_PROPERTY(bool redoEnabled READ isRedoEnabled NOTIFY redoEnabledChanged)
public:
    explicit O_OPLCToolBar(QObject* parent = nullptr);

    bool isUndoEnabled() const;
    bool isRedoEnabled() const;

    // Whoever changes it calls setDebugIsOpened() and then emits the signal.
    bool debugIsOpened = false;
    // Brings the debug buttons in line with debugIsOpened.
    void setDebugIsOpened();
    // True while the register monitor runs in place of the palette; whoever
    // sets it emits monitorIsOpenedChanged (setMonitorIsOpened does both).
    bool monitorIsOpened = false;
    void setMonitorIsOpened(bool opened);

public slots:
    void setUndo(bool enabled);
    void setRedo(bool enabled);

signals:
    void undoEnabledChanged();
    void redoEnabledChanged();
    void debugIsOpenedChanged();
    void monitorIsOpenedChanged();

private:
    // Both grey at start, as the buttons are drawn.
    bool undoEnabled = false;
    bool redoEnabled = false;
};
