#include "O_OAir724Device.h"

#include "O_OGlobal.h"

O_OAir724Device::O_OAir724Device()
{
    serialSettings = {{0, QStringLiteral("COM1")},
                      {1, QStringLiteral("115200")},
                      {2, QStringLiteral("8")},
                      {3, QStringLiteral("N")},
                      {4, QStringLiteral("1")}};
}

O_OAir724Device::~O_OAir724Device() = default;

void O_OAir724Device::pointDevice(const QString& id)
{
    O_ODEBUG << "pointDevice====" << id;
    if (id.isEmpty())
        return;
    cloudId = id;
}
