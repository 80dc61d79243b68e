#pragma once

class O_OTableBasicItemBackground;
class QQuickText;

// Companion of a coloured cell class: a left-aligned text on the cell that
// turns white while the cell's row is selected.
class O_OTableBasicTextLeft
{
public:
    void create(O_OTableBasicItemBackground* cell);
    void refreshColor();

    QQuickText* text = nullptr;
    O_OTableBasicItemBackground* cell = nullptr;
};
