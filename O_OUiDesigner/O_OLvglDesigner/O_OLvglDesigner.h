#pragma once

#include "O_OUiDesigner.h"

class O_OLvglAttribute;
class O_OLvglDragList;
class O_OLvglDropArea;
class O_OLvglEngine;
class O_OLvglToolBar;
class QKeyEvent;

// The LVGL screen designer window: tool bar on top; palette, canvas and the
// attribute panel below it. It starts the LVGL clock and turns keys into
// engine commands.
class O_OLvglDesigner : public O_OUiDesigner
{
    Q_OBJECT
public:
    // The one designer window, made on the first call, never destroyed.
    static O_OLvglDesigner* instance();

    explicit O_OLvglDesigner(QWindow* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    O_OLvglToolBar* toolBar = nullptr;
    O_OLvglEngine* engine = nullptr;
    O_OLvglDragList* dragList = nullptr;
    O_OLvglDropArea* dropArea = nullptr;
    O_OLvglAttribute* attribute = nullptr;
    // Set when the program was started with this window as its root.
    bool isRoot = false;

protected:
    bool event(QEvent* event) override;

private:
    bool shortcut(QKeyEvent* key);
};
