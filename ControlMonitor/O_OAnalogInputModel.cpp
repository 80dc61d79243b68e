#include "O_OAnalogInputModel.h"

#include <QTimer>

O_OAnalogInputModel::O_OAnalogInputModel()
{
}

void O_OAnalogInputModel::createModel()
{
    setRowCount(Rows);
    setItemText(UnitRow, 0, tr("Current", "电流") + QLatin1Char('/') + tr("Voltage", "电压") + QLatin1Char(':'));
    setItemComboBox(UnitRow, 1, {tr("Voltage", "电压"), tr("Current", "电流")}, 0);
    // A current input by default, set without an announcement.
    setData(UnitRow, 1, 1, ComboBoxCurrentIndex);
    setItemText(ConversionRow, 0, tr("isConversion", "是否转化") + QLatin1Char(':'));
    setItemComboBox(ConversionRow, 1, {tr("No", "否"), tr("Yes", "是")}, 0);
    setItemText(NameRow, 0, tr("Conversion Name", "转化名称") + QLatin1Char(':'));
    setItemText(NameRow, 1, tr("Temperature", " 温度 "));
    setItemText(UnitTextRow, 0, tr("Conversion Unit", "转化单位") + QLatin1Char(':'));
    setItemText(UnitTextRow, 1, QStringLiteral("°"));
    setItemText(FormulaRow, 0, tr("Conversion Formula", "转化公式") + QLatin1Char(':'));
    setItemText(FormulaRow, 1, QStringLiteral("y*1.2+0.2"));
    QTimer::singleShot(refreshDelayMs, this, &O_OAnalogInputModel::refresh);
}

int O_OAnalogInputModel::channel() const
{
    return objName.contains(QLatin1String("Ai0")) ? 0 : 1;
}

QString O_OAnalogInputModel::key(int row) const
{
    return objName + QLatin1Char('-') + QString::number(row);
}

void O_OAnalogInputModel::refresh()
{
}

void O_OAnalogInputModel::unitChanged(int)
{
}

void O_OAnalogInputModel::layerChanged(int, int)
{
}

void O_OAnalogInputModel::textChanged(int, int)
{
}

void O_OAnalogInputModel::announce(int)
{
}

bool O_OAnalogInputModel::checkFormula(const QString&)
{
    return true;
}
