#include "O_OAnalogInputModel.h"

#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_OFormula.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"

#include <QTimer>

namespace {
// The data object's store model; the store's own where whoever made the data
// object gave it none.
O_OKeyValueModel* keyValue()
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    return admin ? admin->keyValueStore() : O_OMySql2::instance()->keyValue;
}
} // namespace

int O_OAnalogInputModel::refreshDelayMs = O_OAnalogInputModel::defaultRefreshDelayMs;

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
    // Tied to the model: a page closed within the delay loads nothing.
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
    O_OKeyValueModel* kv = keyValue();
    if (!kv)
        return;
    // Looked up by bound key: the shared model's filter is left alone.
    for (int row = UnitRow; row < Rows; ++row) {
        const QString k = key(row);
        if (!kv->contains(k))
            continue;
        const QString text = kv->getText(k);
        if (row == UnitRow) {
            setItemComboBoxCurrentString(UnitRow, text);
            unitChanged(getItemComboBoxCurrentIndex(UnitRow));
        } else if (row == ConversionRow) {
            setItemComboBoxCurrentString(ConversionRow, text);
        } else {
            setItemText(row, 1, text);
        }
    }
    announce(getItemComboBoxCurrentIndex(ConversionRow));
}

void O_OAnalogInputModel::unitChanged(int unit)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin)
        return;
    if (channel() == 0)
        admin->analogInputUnit0 = unit;
    else
        admin->analogInputUnit1 = unit;
    admin->resendAnalog = true;
    // A page that polls the inputs now reads the other registers.
    for (int page = 0; page < admin->pageMonitorType.size(); ++page) {
        if (admin->pageMonitorType.at(page) == O_OComAdminBase::GetAnalog)
            admin->qmlSwitchSender(page, O_OComAdminBase::GetAnalog);
    }
}

void O_OAnalogInputModel::layerChanged(int layer, int status)
{
    if (layer == UnitRow)
        unitChanged(status);
    else if (layer == ConversionRow)
        announce(status);
    if (O_OKeyValueModel* kv = keyValue())
        kv->updateText(key(layer), getItemComboBoxCurrentString(layer));
}

void O_OAnalogInputModel::textChanged(int, int)
{
    announce(getItemComboBoxCurrentIndex(ConversionRow));
    // The texts are kept whether or not the conversion is on: switching it
    // off must not lose the user's formula at the next load.
    if (O_OKeyValueModel* kv = keyValue()) {
        for (int row = NameRow; row < Rows; ++row)
            kv->updateText(key(row), data(row, 1, Qt::DisplayRole).toString());
    }
}

void O_OAnalogInputModel::announce(int conversion)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin)
        return;
    if (conversion == 0) {
        emit admin->analogChange(channel(), 0, QString(), QString(), QString());
        return;
    }
    const QString formula = data(FormulaRow, 1, Qt::DisplayRole).toString();
    checkFormula(formula);
    emit admin->analogChange(channel(), conversion, data(NameRow, 1, Qt::DisplayRole).toString(),
                             data(UnitTextRow, 1, Qt::DisplayRole).toString(), formula);
}

bool O_OAnalogInputModel::checkFormula(const QString& formula)
{
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    // The chart keeps its previous formula for an empty text.
    if (!admin || formula.isEmpty())
        return true;
    O_OFormula compiled;
    if (compiled.setFormula(admin->limitJavaScript(formula)))
        return true;
    // The chart keeps drawing with the formula it had; the user must know
    // that this one did not take.
    admin->popUpMsg(tr("Conversion formula rejected, the previous one stays in use: ",
                       "转化公式有误, 仍用原公式: ")
                    + formula + QStringLiteral("  (") + compiled.errorString() + QLatin1Char(')'));
    return false;
}
