#pragma once

// The control monitor's documents import the button interfaces and the
// setting models as modules named after each class, version 1.0. The
// standard start-up registers none of them; the older window's root does.
namespace ControlMonitorQmlTypes {
void registerButtonsAndSettings();
}
