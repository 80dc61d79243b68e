#pragma once

// Registers the editors, list delegates and table views, each as a module
// named after the type, version 1.0, and makes their QML documents
// ("qrc:/O_OTextFieldQml.qml", "qrc:/O_OMenuQml.qml") available. Start-up
// calls it once before the first document is loaded; later calls do nothing.
void registerQtMyUiViewTypes();
