#pragma once

#include <QObject>

class QQuickWindow;

// A press whose release never comes: a control that opens a modal window on
// its press (a file dialog on a double click, a message box) leaves the
// release to that window, and Qt drops the release for the window it blocks.
// The control stays pressed, its ripple drawn over the content. Installed
// once on the application, this ends every press of a Qt Quick window the
// moment a modal window blocks it, as a release elsewhere would.
class ModalPressEnd : public QObject
{
    Q_OBJECT
public:
    // Idempotent; needs the application object.
    static void install();
    // The window's press ends now: its grabbing item is told so.
    static void endPress(QQuickWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
