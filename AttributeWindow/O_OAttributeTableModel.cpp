#include "O_OAttributeTableModel.h"

#include "O_OTaskImageCodec.h"

#include <QTableWidgetItem>

O_OAttributeTableModel::O_OAttributeTableModel()
    : O_OCommandTableModel(nullptr)
{
    setColumnCount(2);
    setHorizontalHeaderItem(0, new QTableWidgetItem(tr("Attribute")));
    setHorizontalHeaderItem(1, new QTableWidgetItem(tr("Attribute") + tr("Value")));
}

void O_OAttributeTableModel::clear()
{
    setRowCount(0);
    horizontalHeaderItem(0)->setText(tr("Attribute"));
    emit headerDataChanged(Qt::Horizontal, 0, 0);
    if (attributeType != Undefined) {
        attributeType = Undefined;
        emit attributeTypeChanged();
    }
    editedIndex = QModelIndex();
}

int O_OAttributeTableModel::getAttributeType() const
{
    return attributeType;
}

QVersionNumber O_OAttributeTableModel::judgeVersion(const QString& text)
{
    return O_OTaskImageCodec::commandVersion(text);
}
