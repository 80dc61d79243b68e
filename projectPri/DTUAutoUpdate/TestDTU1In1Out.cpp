/*
 * Lets an operator switch one output, set an analog voltage and watch the states come back.
 * Presses leave the page as calls queued to the device object or go through bindThen; the device's
 * signals return the states and the current, and only these recolour the indicators. The static
 * casts of testDevice hold because the constructor hands the base a DeviceTestDTU1In1Out. A
 * DtuCloudLua in the worker's owned list is bound to each IMEI that imeiBound receives.
 */
#include "TestDTU1In1Out.h"

#include "DeviceTestDTU1In1Out.h"
#include "DtuCloudLua.h"
#include "DtuResultOverlay.h"
#include "La.h"
#include "O_OColors.h"
#include "O_OItemDelegateText.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace {

constexpr int rowSpacing = 6;
constexpr qreal indicatorRadius = 6;
constexpr int aoFontPixels = 30;

O_OLayout* oneInOneOutRow(O_OLayout* column)
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = rowSpacing;
    column->push_back(row, La(La::Fill), La(La::Fill));
    return row;
}

// The cover fills the rectangle and becomes its child both on screen and as a QObject, so it is
// deleted with it. Y1 passes a cell that takes presses, X1 a plain label. The rectangle starts in
// the off colour, so a press on Y1 before any state has arrived asks for on.
QQuickRectangle* indicator(O_OLayout* row, QQuickItem* cover)
{
    auto* rectangle = new QQuickRectangle(nullptr);
    rectangle->setRadius(indicatorRadius);
    rectangle->setColor(switchOffColor);
    cover->setParentItem(rectangle);
    cover->setParent(rectangle);
    O_OUi::anchorsFill(cover, rectangle);
    row->push_back(rectangle, La(La::Fill), La(La::Fill));
    return rectangle;
}

O_OTextCenterAuto* label(const QString& text)
{
    auto* item = new O_OTextCenterAuto(nullptr);
    item->setText(text);
    return item;
}

} // namespace

TestDTU1In1Out::TestDTU1In1Out(QQuickItem* parent)
    : DtuTestPage(parent, new DeviceTestDTU1In1Out(nullptr), rowSpacing)
{
    // Created inside inWorker so that the object belongs to the thread that later calls bind on
    // it.
    inWorker([](Worker& w) { w.owned.append(new DtuCloudLua); });
    // The rows come before the connections, whose handlers write to currentText and the
    // indicators.
    buildRows();

    auto* device = static_cast<DeviceTestDTU1In1Out*>(testDevice);
    connect(device, &DeviceTestDTU1In1Out::outStatus, this,
            [this](const QList<int>& states) { showStates(outIndicators, states); });
    connect(device, &DeviceTestDTU1In1Out::inStatus, this,
            [this](const QList<int>& states) { showStates(inIndicators, states); });
    // Six significant digits without trailing zeros: 12.3456789 shows as 12.3457 and 4.0 as 4.
    connect(device, &DeviceTestDTU1In1Out::YmAStatus, this,
            [this](double mA) { currentText->setText(QString::number(mA, 'g', 6)); });
}

void TestDTU1In1Out::buildRows()
{
    connectButton = new O_OItemDelegateTextFrame(nullptr);
    connectButton->text->setText(Tr::instance()->connect);
    mainColumn->push_back(connectButton, La(La::Fill), La(La::Fill));

    y1Cell = new O_OItemDelegateText(nullptr);
    y1Cell->text->setText(QStringLiteral("Y1"));
    // The order of appending is the order of the states: showStates pairs the two lists by index.
    outIndicators.append(indicator(oneInOneOutRow(mainColumn), y1Cell));
    inIndicators.append(indicator(oneInOneOutRow(mainColumn), label(QStringLiteral("X1"))));

    O_OLayout* aoRow = oneInOneOutRow(mainColumn);
    aoRow->push_back(label(QStringLiteral("Ao(0-10V):")), La(La::WidthPart, 6.0), La(La::Fill));
    aoField = newInput(aoFontPixels, QStringLiteral("0-10"));
    aoRow->push_back(aoField, La(La::Fill), La(La::Fill));
    sendButton = new O_OItemDelegateTextFrame(nullptr);
    sendButton->text->setText(Tr::instance()->send);
    aoRow->push_back(sendButton, La(La::WidthPart, 6.0), La(La::Fill));

    O_OLayout* currentRow = oneInOneOutRow(mainColumn);
    currentRow->push_back(label(tr("Y1 current:", "Y1的电流:")), La(La::WidthPart, 6.0), La(La::Fill));
    currentText = label(QStringLiteral("0"));
    currentRow->push_back(currentText, La(La::Fill), La(La::Fill));
    currentRow->push_back(label(QStringLiteral("mA")), La(La::WidthPart, 8.0), La(La::Fill));

    onDtuClick(connectButton, this, [this] {
        auto* device = static_cast<DeviceTestDTU1In1Out*>(testDevice);
        if (bindThen([device] { device->setY(1); }))
            overlay->show(connectSwitchesY1Text());
    });
    onDtuClick(y1Cell, this, [this] { pressY1(); });
    onDtuClick(sendButton, this, [this] { sendAo(); });
}

QString TestDTU1In1Out::connectSwitchesY1Text()
{
    return tr("Connect switches Y1 on: sent to the DTU.", "连接时打开Y1: 已发送到DTU。");
}

// Sends 1 when the indicator has the off colour and 0 for any other. The press itself does not
// recolour it, so a second press before the next outStatus sends the same value again.
void TestDTU1In1Out::pressY1()
{
    // The colour as shown at the press decides; the worker gets a copy.
    const int open = outIndicators.first()->color() == switchOffColor ? 1 : 0;
    overlay->clear();
    if (!imeiTyped())
        return;
    auto* device = static_cast<DeviceTestDTU1In1Out*>(testDevice);
    // Queued, so setY runs from the event loop of the device's thread and the page does not wait
    // for it.
    QMetaObject::invokeMethod(device, [device, open] { device->setY(open); }, Qt::QueuedConnection);
}

void TestDTU1In1Out::sendAo()
{
    overlay->clear();
    double volts = 0;
    // An empty answer means the text was accepted, and only then is volts used. The voltage is
    // checked before the IMEI, so a bad voltage is reported first.
    const QString problem = DtuCalls::checkAo(aoField->text(), &volts);
    if (!problem.isEmpty()) {
        overlay->show(problem);
        return;
    }
    if (!imeiTyped())
        return;
    auto* device = static_cast<DeviceTestDTU1In1Out*>(testDevice);
    QMetaObject::invokeMethod(device, [device, volts] { device->setAo(volts); }, Qt::QueuedConnection);
}

void TestDTU1In1Out::imeiBound(const QString& imei)
{
    // The IMEI is captured by value, since the caller's reference need not outlive this call.
    inWorker([imei](Worker& w) {
        for (QObject* object : qAsConst(w.owned)) {
            if (auto* cloud = qobject_cast<DtuCloudLua*>(object))
                cloud->bind(imei);
        }
    });
}

void TestDTU1In1Out::showStates(const QList<QQuickRectangle*>& indicators, const QList<int>& states)
{
    // A list of another length changes no indicator. With one indicator, {1} lights it, {0} turns
    // it off, and {} or {1, 0} leaves it as it was.
    if (states.size() != indicators.size())
        return;
    for (int i = 0; i < states.size(); ++i)
        indicators.at(i)->setColor(states.at(i) != 0 ? switchOnColor : switchOffColor);
}
