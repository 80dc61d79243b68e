#pragma once
// The RS485 test page: the operator types a DTU's IMEI and presses
// "测试485-1" or "测试485-2"; the result (pass, failure, time-out or no
// link) is shown over the page until OK.

#include "DtuTestPage.h"

class O_OItemDelegateTextFrame;

class TestDTU : public DtuTestPage
{
    Q_OBJECT
public:
    explicit TestDTU(QQuickItem* parent = nullptr);

    // Shown over the page from the press until the result: "正在测试485-1,请稍候".
    static QString runningText(int onCode);

    O_OItemDelegateTextFrame* port1Button = nullptr;
    O_OItemDelegateTextFrame* port2Button = nullptr;

private:
    void testPort(int onCode);
};
