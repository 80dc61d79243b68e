/*
 * Turns one block of six registers into a two-row table and two live charts. The constructor makes
 * the charts and fills the rows, placeView stacks the table above the charts, and showUShorts
 * splits each arriving block into one reading per input. isV picks the registers an input is read
 * from, isConversion whether its chart also draws the converted curve. A conversion flag set while
 * the panel is hidden waits until wasShown hands it to the chart.
 */
#include "O_OPLCAnalogInputRegister.h"

#include "La.h"
#include "O_O.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OLayout.h"
#include "O_OPLCCustomPlot.h"
#include "O_OPLCRegisterKind.h"
#include "O_OQTableModel.h"
#include "O_OTableBasic.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

namespace {

constexpr int currentFirst = 2;
constexpr int voltageFirst = 6;
// Counted from register 2, the voltages in registers 6 and 7 stand at indexes 4 and 5.
constexpr int voltageOffset = 4;
// Maps 4 to 20 onto 0 to 100: a reading of 12 gives 50.
const QString analogDefaultFormula = QStringLiteral("((y-4)*100)/(20-4)");

QString analogTitle(int row, bool volts)
{
    return QStringLiteral("Ai%1").arg(row) + (volts ? QStringLiteral("(v)") : QStringLiteral("(mA)"));
}

} // namespace

O_OPLCAnalogInputRegister::O_OPLCAnalogInputRegister(QQuickItem* parent)
    : O_OPLCRegisterPanel(O_OPLCRegisterKind::analogInput(), parent)
{
    charts[0] = new O_OPLCCustomPlot;
    charts[0]->setGraphName(0, QStringLiteral("Ai0"));
    charts[0]->setConversion(QStringLiteral("温度"), QStringLiteral("℃"), analogDefaultFormula);
    charts[1] = new O_OPLCCustomPlot;
    charts[1]->setGraphName(0, QStringLiteral("Ai1"));
    charts[1]->setConversion(QStringLiteral("液位"), QStringLiteral("cm"), analogDefaultFormula);
    resetModel(false);
    resetModel(true);
    // The base placed a view built at once as the frame does.
    if (view)
        placeView();
}

// The charts have no parent until the view is placed.
O_OPLCAnalogInputRegister::~O_OPLCAnalogInputRegister()
{
    // A placed chart has a parent that deletes it; only one never placed is deleted here.
    for (O_OPLCCustomPlot* plot : charts) {
        if (plot && !plot->parent())
            delete plot;
    }
}

void O_OPLCAnalogInputRegister::placeView()
{
    if (!charts[0])
        return;
    // The column sizes the view from here on, so the view's own fill anchor has to go first.
    QQuickItemPrivate::get(view)->anchors()->resetFill();
    view->setReuseItems(false);
    view->setAutoHeight(true);
    column = new O_OLayout(O_OLayout::Column, false, this);
    QQuickItemPrivate::get(column)->anchors()->setFill(this);
    view->setParent(this);
    column->push_back(view, La(La::Fill), La(La::ItemHeightPart, 1.0, view));
    attachScrollBar();
    for (O_OPLCCustomPlot* plot : charts) {
        plot->setParent(this);
        column->push_back(plot, La(La::Fill), La(La::Fill));
    }
}

void O_OPLCAnalogInputRegister::resetModel(bool input)
{
    const int row = input ? 1 : 0;
    model->setData(row, 0, analogTitle(row, isV[row]));
    model->setData(row, 1, kind.initialText);
    model->setDataChanged(row, 0, row, 1, {Qt::DisplayRole});
}

void O_OPLCAnalogInputRegister::setIsV(bool input, bool volts)
{
    const int row = input ? 1 : 0;
    if (isV[row] == volts)
        return;
    isV[row] = volts;
    // Resets the value with the title, so no reading in the old unit stays beside the new one.
    resetModel(input);
    if (device)
        clearBindings(device);
    startSend();
}

void O_OPLCAnalogInputRegister::setIsConversion(bool input, bool on)
{
    const int row = input ? 1 : 0;
    // Kept even while hidden, because wasShown reads it later.
    isConversion[row] = on;
    if (isShown())
        charts[row]->setIsConversion(on);
}

void O_OPLCAnalogInputRegister::startSend()
{
    if (device && isShown())
        bind();
}

void O_OPLCAnalogInputRegister::wasShown()
{
    charts[0]->setIsConversion(isConversion[0]);
    charts[1]->setIsConversion(isConversion[1]);
}

void O_OPLCAnalogInputRegister::showUShorts(ushort registerAddress, const QList<ushort>& data)
{
    // Indexes up to 5 are read below, so a block of another length is dropped whole.
    if (!view || data.size() != kind.registers || (registerAddress != currentFirst && registerAddress != voltageFirst))
        return;
    for (int row = 0; row < 2; ++row) {
        // Each input picks its own unit: Ai1 reads index 1 as current, 5 as voltage; 12000 becomes
        // 12.0.
        const double x = data.at(isV[row] ? voltageOffset + row : row) / 1000.0;
        // The chart gets every reading, also one beyond what the text shows.
        charts[row]->setValue(x);
        showRow(row, O_O::doubleLimitToQString(30.0, 0.0, 2, 2, x));
    }
}
