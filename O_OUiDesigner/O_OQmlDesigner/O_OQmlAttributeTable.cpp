/*
 * Shows the selected frame's id and geometry as text in a table whose model this panel owns. Each
 * selection signal rewrites the values from the frame, or blanks them when no frame is given;
 * nothing flows back to the node.
 */
#include "O_OQmlAttributeTable.h"

#include "O_OQTableModel.h"
#include "O_OQmlData.h"
#include "O_OQmlDesignerRegister.h"
#include "O_OQmlDragBorder.h"
#include "O_OUiAttributeCells.h"

O_OQmlAttributeTable::O_OQmlAttributeTable(QQuickItem* parent)
    : QQuickItem(parent)
{
    registerO_OQmlDesignerTypes();
    tableView = O_OUiAttributeCells::buildTable(this, QStringLiteral("O_OQmlAttributeTableItem"), &model);
}

O_OQmlAttributeTable::~O_OQmlAttributeTable()
{
    // The view reads the model while it goes.
    delete tableView;
    tableView = nullptr;
    delete model;
}

void O_OQmlAttributeTable::qmlDataSelectedChanged(O_OQmlDragBorder* dragBorder)
{
    if (!dragBorder) {
        O_OUiAttributeCells::showNothing(model);
        return;
    }
    // Pixels to two decimals at most: a frame dragged by the mouse lands on
    // fractions no one types ("39.9375").
    const auto number = [](double value) {
        // 12.5 becomes "12.50", then "12.5"; 100 becomes "100.00", then "100.", then "100". The
        // point stops the loop, so the zeros of 100 itself survive.
        QString text = QString::number(value, 'f', 2);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // A tiny negative such as -0.001 rounds to "-0.00" and is trimmed to "-0".
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    };
    // The order is that of the table's rows.
    const QString values[O_OUiAttributeCells::rows] = {
        dragBorder->qmlData ? dragBorder->qmlData->id : QString(),
        number(dragBorder->x()),
        number(dragBorder->y()),
        QStringLiteral("0"),
        number(dragBorder->width()),
        number(dragBorder->height()),
    };
    O_OUiAttributeCells::showValues(model, values);
}
