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
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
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
