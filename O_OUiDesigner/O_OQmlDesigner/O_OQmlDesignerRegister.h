#pragma once

// Registers the QML designer's delegate types (module named after the type,
// version 1.0), with the bases' types. Start-up and the constructors that
// need them both call it; it registers once per process.
void registerO_OQmlDesignerTypes();
