#pragma once

// Registers the line edits for QML documents, each as a module named after
// the type, version 1.0 ("import O_OLineEdit 1.0"). Start-up calls it once,
// before the first document is loaded; later calls do nothing.
void registerLineEditItemTypes();
