#include "Kv.h"

Kv* Kv::instance()
{
    // Never freed: device pages may still read the flags while the process ends.
    static Kv* const registry = new Kv;
    return registry;
}

void Kv::set_dvCenterVisible(bool value)
{
    if (dvCenterVisible == value)
        return;
    dvCenterVisible = value;
    emit dvCenterVisibleChanged();
}

void Kv::set_userCenterVisible(bool value)
{
    if (userCenterVisible == value)
        return;
    userCenterVisible = value;
    emit userCenterVisibleChanged();
}

void Kv::set_plcUiVisible(bool value)
{
    if (plcUiVisible == value)
        return;
    plcUiVisible = value;
    emit plcUiVisibleChanged();
}

void Kv::set_luaUiVisible(bool value)
{
    if (luaUiVisible == value)
        return;
    luaUiVisible = value;
    emit luaUiVisibleChanged();
}

void Kv::set_wifiUiVisible(bool value)
{
    if (wifiUiVisible == value)
        return;
    wifiUiVisible = value;
    emit wifiUiVisibleChanged();
}
