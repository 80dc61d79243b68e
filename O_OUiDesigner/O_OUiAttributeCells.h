#pragma once

#include <QString>

class O_OQTableModel;
class O_OTableBasicItemBackground;
class O_OTextLeftAuto;
class QQuickItem;

// The geometry table of the designers, shared by the base table and the QML
// designer's: six rows of a label and a value, cells 30 px high, the label
// column a third of the table wide.
namespace O_OUiAttributeCells {
constexpr int rows = 6;
// Makes the table view with cells of `delegateType` and its model inside
// `table`; the model has no parent and belongs to the caller.
QQuickItem* buildTable(QQuickItem* table, const QString& delegateType, O_OQTableModel** model);
// Writes the values column (id, x, y, z, width, height) and announces it.
void showValues(O_OQTableModel* model, const QString values[rows]);
void showNothing(O_OQTableModel* model);
// A cell's text, height rule and row colours.
void initCell(O_OTableBasicItemBackground* cell, O_OTextLeftAuto** text);
// After the base binding: the width rule of the cell's column.
void cellBound(O_OTableBasicItemBackground* cell);
// After the base reuse hook: the model's display text of the cell.
void cellReused(O_OTableBasicItemBackground* cell, O_OTextLeftAuto* text);
}
