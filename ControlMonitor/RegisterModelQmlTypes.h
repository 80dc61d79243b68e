#pragma once

// The control monitor's register tables import their models as modules
// named after each class, version 1.0. The standard start-up registers none
// of them; the older window's root does.
namespace ControlMonitorQmlTypes {
void registerRegisterModels();
}
