#pragma once

// Registers the code editor's list delegates for QML documents, each as a
// module named after the type, version 1.0. Start-up calls it, and so does
// every editor and popup before it builds its list; later calls do nothing.
void registerCodeEditorTypes();
