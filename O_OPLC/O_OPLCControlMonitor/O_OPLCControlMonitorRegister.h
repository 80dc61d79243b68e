#pragma once

// Registers the register panels, their cells and the notes view as QML
// types, each under a module of its own name, version 1.0. A panel's table
// can only be made once its cell type is registered.
void registerControlMonitorTypes();
