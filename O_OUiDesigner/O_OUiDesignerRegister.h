#pragma once

// Registers the designer bases' QML types (module named after the type,
// version 1.0). Start-up and the constructors that need them both call it;
// it registers once per process.
void registerO_OUiDesignerTypes();
