#pragma once

// The control monitor's register tables: each model class as the QML module
// of its own name, version 1.0, and their tab documents
// ("qrc:/O_OAvalRegister.qml" and so on). The standard start-up registers
// none of them; the older window's root does.
namespace ControlMonitorRegisterTypes {
void registerRegisterTables();
}
