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
    port1Button->text->setText(QStringLiteral("测试485-1"));
    mainColumn->push_back(port1Button, La(La::Fill), La(La::Fill));
    port2Button = new O_OItemDelegateTextFrame(nullptr);
    port2Button->text->setText(QStringLiteral("测试485-2"));
    mainColumn->push_back(port2Button, La(La::Fill), La(La::Fill));
    onDtuClick(port1Button, this, [this] { testPort(DtuCalls::ExpandY1On); });
    onDtuClick(port2Button, this, [this] { testPort(DtuCalls::ExpandY2On); });
}

void TestDTU::testPort(int onCode)
{
    DeviceTestDTU* device = testDevice;
    bindThen([device, onCode] { device->doing(onCode); });
}
