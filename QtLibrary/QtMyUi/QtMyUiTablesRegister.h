#pragma once

// Registers the table cells, table controllers and the table widget, each as
// a module named after the type, version 1.0, together with the views and
// documents they build on ("qrc:/O_OTableWidgetQml.qml", ...). Start-up calls
// it once before the first document is loaded; later calls do nothing.
void registerQtMyUiTableTypes();
