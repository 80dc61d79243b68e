#pragma once

// Registers the task table model for the PLC page's QML documents, as the
// module of its own name, version 1.0 ("import O_OTaskTableModel 1.0").
void registerO_OTaskTableTypes();
