#pragma once

// File-local helpers of the PLC-Plus driver that more than one of its sources
// uses (the driver's definitions are split by concern over several files).
// Private to this folder: include it from the driver's sources only.

#include "O_O.h"
#include "O_ODevice.h"
#include "O_OPlcProtocol.h"

#include <QByteArray>
#include <QMetaEnum>
#include <QString>

namespace {

constexpr int plcPasswordAt = 2;
const QByteArray& plcImageHead = O_OPlcProtocol::uploadImageHead();

inline QString plcTwoDigits(int task)
{
    return O_O::doubleLimitToQString(65, 0, 2, 0, task);
}

inline const char* plcKindName(int code)
{
    const char* key = QMetaEnum::fromType<O_ODevice::NameType>().valueToKey(code);
    return key ? key : "?";
}

} // namespace
