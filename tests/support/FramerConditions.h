#pragma once
// Conditions the devices frame their replies by, as the framer's tests and
// benchmark state them.

#include "O_ODeviceFramer.h"

namespace TestSupport {

// The controller's information: "Model:" and three more lines.
inline O_ODeviceFramer::Condition plcInformationCondition()
{
    O_ODeviceFramer::Condition c;
    c.headBytes = {QByteArrayLiteral("Model:")};
    c.expectSizes = {-1};
    c.backBytes = {QByteArrayLiteral("\r\n")};
    c.expectCounts.insert(QByteArrayLiteral("\r\n"), 4);
    c.minSize = 50;
    return c;
}

}
