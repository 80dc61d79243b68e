/*
 * Puts two buttons on the page, one per RS485 port, and both end in testPort with their own
 * DtuCalls code. testPort hands the device's test to bindThen and shows the waiting text only if
 * that returns true.
 */
#include "TestDTU.h"

#include "DeviceTestDTU.h"
#include "DtuResultOverlay.h"
#include "La.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"

TestDTU::TestDTU(QQuickItem* parent)
    : DtuTestPage(parent, new DeviceTestDTU(nullptr), 0)
{
    port1Button = new O_OItemDelegateTextFrame(nullptr);
    port1Button->text->setText(tr("Test 485-1", "测试485-1"));
    mainColumn->push_back(port1Button, La(La::Fill), La(La::Fill));
    port2Button = new O_OItemDelegateTextFrame(nullptr);
    port2Button->text->setText(tr("Test 485-2", "测试485-2"));
    mainColumn->push_back(port2Button, La(La::Fill), La(La::Fill));
    onDtuClick(port1Button, this, [this] { testPort(DtuCalls::ExpandY1On); });
    onDtuClick(port2Button, this, [this] { testPort(DtuCalls::ExpandY2On); });
}

QString TestDTU::runningText(int onCode)
{
    // Any code but ExpandY2On reads as 485-1, so a further port needs its own case here.
    const QString port = onCode == DtuCalls::ExpandY2On ? QStringLiteral("485-2") : QStringLiteral("485-1");
    return tr("Testing %1, please wait", "正在测试%1,请稍候").arg(port);
}

void TestDTU::testPort(int onCode)
{
    // A local copy, so the lambda holds the device and not the page.
    DeviceTestDTU* device = testDevice;
    // Both switchings may wait out their time-outs: the sheet says the test
    // runs until the result replaces it.
    if (bindThen([device, onCode] { device->doing(onCode); }))
        overlay->show(runningText(onCode));
}
