/*
 * Shows one cell of an analog input's settings and carries the user's change to the panel or
 * chart, the model and the store. reused() picks the control by column and row and fills it from
 * the model; chosen() and typed() take the changes back. The model, panel, input and store key are
 * looked up through the table at each use and not kept in the cell, so a later change of device
 * reaches cells already made.
 */
#include "O_OPLCSettingItem.h"

#include "La.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCAnalogInputRegister.h"
#include "O_OPLCCustomPlot.h"
#include "O_OPLCSetting.h"
#include "O_OQTableModel.h"
#include "Ui.h"

#include <QStringList>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktableview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

namespace {
const QColor settingCellOddRow(147, 112, 219); // mediumpurple
constexpr int settingCellHeight = 30;
}

O_OPLCSettingItem::O_OPLCSettingItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
    // A lighter factor of 150 makes the even rows half as bright again as the odd ones.
    const QColor evenRow = settingCellOddRow.lighter(150);
    darkRowNormal = settingCellOddRow;
    lightRowNormal = evenRow;
    if (darkRow != settingCellOddRow) {
        darkRow = settingCellOddRow;
        emit darkRowChanged();
    }
    if (lightRow != evenRow) {
        lightRow = evenRow;
        emit lightRowChanged();
    }
    *theH = La(La::Fixed, settingCellHeight);
}

// Null without a view or when its model is of another type; the slots that use it return early
// then.
O_OQTableModel* O_OPLCSettingItem::tableModel() const
{
    return view ? qobject_cast<O_OQTableModel*>(view->model().value<QObject*>()) : nullptr;
}

O_OPLCAnalogInputRegister* O_OPLCSettingItem::tablePanel() const
{
    return view ? qobject_cast<O_OPLCAnalogInputRegister*>(view->property("plcAnalogInputRegister").value<QObject*>())
                : nullptr;
}

bool O_OPLCSettingItem::tableInput() const
{
    // The object name set by O_OPLCSetting::buildTable() tells the inputs apart: "1" gives true,
    // "0" or no view gives false.
    return view && view->objectName() == QLatin1String("1");
}

// Must give the same text as O_OPLCSetting::keyOf(), which is used to read the setting back.
// Without a model the key is empty.
QString O_OPLCSettingItem::key() const
{
    O_OQTableModel* model = tableModel();
    if (!model)
        return QString();
    return view->property("serialNumber").toString() + model->data(row, 0, 0).toString() + QLatin1Char('_')
           + view->objectName();
}

void O_OPLCSettingItem::reused()
{
    O_OTableBasicItemBackground::reused();
    O_OQTableModel* model = tableModel();
    if (!model)
        return;
    // Each control is made at the first call that needs it; later calls only refresh its content
    // from the model.
    if (column == 0) {
        if (!text) {
            *theW = La(La::WidthPart, 3.0);
            setTheSize();
            create(this);
            O_OTableBasicTextCenter::refreshColor();
        }
        text->setText(model->data(row, 0, 0).toString());
    } else if (column == 1 && row >= 2) {
        if (!lineEdit) {
            *theW = La(La::WidthPart, 1.5);
            setTheSize();
            lineEdit = new O_OLineEdit(this);
            QQuickItemPrivate::get(lineEdit)->anchors()->setFill(this);
            lineEdit->setBackground(nullptr);
            // textEdited comes from the user's typing and not from setText(), so filling the field
            // below stores nothing.
            connect(lineEdit, &QQuickTextInput::textEdited, this, &O_OPLCSettingItem::typed);
        }
        lineEdit->setText(model->data(row, 1, 0).toString());
    } else if (column == 1) {
        if (!comboBox) {
            comboBox = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
            if (!comboBox)
                return;
            comboBox->setParentItem(this);
            comboBox->setParent(this);
            QQuickItemPrivate::get(comboBox)->anchors()->setFill(this);
            // Filled before the signal is connected, so the first showing does not count as a
            // choice of the user.
            showChoice();
            connect(comboBox, &QQuickComboBox::currentTextChanged, this, &O_OPLCSettingItem::chosen);
        } else {
            showChoice();
        }
    }
}

void O_OPLCSettingItem::showChoice()
{
    O_OQTableModel* model = tableModel();
    // Setting the model and the index can both emit currentTextChanged; the flag makes chosen()
    // ignore that, or merely showing a row would overwrite its stored choice.
    showingChoice = true;
    comboBox->setModel(model->data(row, 1, O_OPLCSetting::choicesRole));
    const QString chosenText = model->data(row, 1, O_OPLCSetting::chosenRole).toString();
    // An empty text, or one that is not exactly among the choices, shows the first entry; the
    // model keeps its text until the user chooses.
    const int found = chosenText.isEmpty() ? -1 : comboBox->find(chosenText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBox->setCurrentIndex(found >= 0 ? found : 0);
    showingChoice = false;
}

void O_OPLCSettingItem::pooled()
{
    O_OTableBasicItemBackground::pooled();
}

void O_OPLCSettingItem::refreshColor()
{
    O_OTableBasicItemBackground::refreshColor();
    O_OTableBasicTextCenter::refreshColor();
}

// The callers have checked both the target and the model. Name, unit and formula come from rows 2
// to 4 of the model, not from the fields on screen.
void O_OPLCSettingItem::giveChartConversion(O_OPLCAnalogInputRegister* target)
{
    O_OQTableModel* model = tableModel();
    target->chart(tableInput())->setConversion(model->data(2, 1, 0).toString(), model->data(3, 1, 0).toString(),
                                               model->data(4, 1, 0).toString());
}

void O_OPLCSettingItem::chosen()
{
    if (showingChoice)
        return;
    O_OPLCAnalogInputRegister* target = tablePanel();
    O_OQTableModel* model = tableModel();
    if (!target || !model)
        return;
    // Index 1 means voltage in row 0 and yes in row 1.
    const bool second = comboBox->currentIndex() != 0;
    if (row == 0) {
        target->setIsV(tableInput(), second);
    } else {
        target->setIsConversion(tableInput(), second);
        // Switching the conversion on also hands the chart the current texts; switching it off
        // changes only the panel's flag.
        if (second)
            giveChartConversion(target);
    }
    model->setData(row, 1, comboBox->currentText(), O_OPLCSetting::chosenRole);
    if (O_OKeyValueModel* store = O_OMySql2::instance()->keyValue)
        store->updateText(key(), comboBox->currentText());
}

void O_OPLCSettingItem::typed()
{
    O_OQTableModel* model = tableModel();
    if (!model)
        return;
    // The model takes the text first, because giveChartConversion() reads it from there; the other
    // way round the chart would be one keystroke behind.
    model->setData(row, 1, lineEdit->text());
    if (O_OPLCAnalogInputRegister* target = tablePanel())
        giveChartConversion(target);
    // Stored at every keystroke, without a delay.
    if (O_OKeyValueModel* store = O_OMySql2::instance()->keyValue)
        store->updateText(key(), lineEdit->text());
}
