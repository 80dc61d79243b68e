#pragma once

class QQuickWindow;

// The legacyplc root's window: the older PLC programming page filling a
// 1280 x 720 window of its own. The caller has made the application object
// and published the older data object. Null when the page did not load.
QQuickWindow* startPageProgramPLC();
