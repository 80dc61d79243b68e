#pragma once

class QQuickWindow;

// The pagedesigner root: the application object without its main window
// (dialogs, context properties, its own message window), then the page
// designer in a window of its own. Null when the page did not load.
QQuickWindow* startPageDesigner();
