#pragma once

// Registers the task table model and the settings menu's view types for the
// PLC page's QML documents, each as the module of its own name, version 1.0
// ("import O_OTaskTableModel 1.0"), and makes the settings menu's documents
// available as resources ("qrc:/O_OTableMenuQml.qml").
void registerO_OTaskTableTypes();
