#include "O_ODeviceBase.h"

O_ODeviceBase::O_ODeviceBase(QObject* parent)
    : QObject(parent)
{
}
