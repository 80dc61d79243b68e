#pragma once

// Registers every class that the program's QML documents instantiate, each
// as a module named after the class, version 1.0 ("import O_OCenterWindow
// 1.0"). Once per process, on the GUI thread, before the first document is
// loaded; later calls do nothing more.

// The widget library and the page items.
void uiQmlRegisterType();
// uiQmlRegisterType(), then the application's pages, controllers and tables.
void myQmlRegisterType();
