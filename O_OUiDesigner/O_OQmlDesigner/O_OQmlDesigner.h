#pragma once

#include "O_OUiDesigner.h"

class O_OQmlAttributeTable;
class O_OQmlEngine;
class O_OQmlShow;
class O_OQmlSignalSlot;
class O_OQmlToolBar;

// The QML designer's window: tool bar on top; palette, canvas, and the object
// tree above the property table below it. Keyboard shortcuts go to the engine.
class O_OQmlDesigner : public O_OUiDesigner
{
    Q_OBJECT
public:
    explicit O_OQmlDesigner(QWindow* parent = nullptr);
    ~O_OQmlDesigner() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The tool bar's run: the whole design in the run window.
    void runDesign();
    // The tool bar's signal-slot button: the editor, made once, brought up.
    void showSignalSlot();

    O_OQmlEngine* engine = nullptr;
    QQuickItem* keyItem = nullptr;
    O_OQmlToolBar* toolBar = nullptr;
    O_OQmlShow* qmlShow = nullptr;
    O_OQmlAttributeTable* attributeTable = nullptr;
    O_OQmlSignalSlot* signalSlot = nullptr;

protected:
    // Closing the designer closes its run window and signal-slot editor: left
    // open, they outlived it as bare windows, and the program with them.
    bool event(QEvent* event) override;

private:
    bool shortcut(QKeyEvent* key);
};
