#pragma once

// Registers the editors, list delegates, table views, the sectioned list and
// the button controllers, each as a module named after the type, version 1.0,
// and makes their QML documents ("qrc:/O_OTextFieldQml.qml",
// "qrc:/O_OListViewSectionQml.qml", "qrc:/O_OButtonCenterTextQml.qml", ...)
// available. The button documents also need the item types
// (registerQtMyUiItemTypes). Start-up
// calls it once before the first document is loaded; later calls do nothing.
void registerQtMyUiViewTypes();
