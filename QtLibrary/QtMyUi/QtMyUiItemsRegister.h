#pragma once

// Registers the items that QML documents use, each as a module named after
// the type, version 1.0 ("import O_OLineRight 1.0"). Start-up calls it once,
// before the first document is loaded; later calls do nothing.
void registerQtMyUiItemTypes();
