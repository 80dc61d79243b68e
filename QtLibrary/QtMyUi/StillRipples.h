#pragma once

#include <QObject>

class QQuickItem;

// The Material ripple is drawn with animated nodes that the software renderer
// leaves unmoved and unclipped: a hovered, focused or pressed control (a tab
// under a still pointer after a switch, the button that opened a dialog)
// shows a large grey disc at its window's top-left, over the content. Under
// that renderer no control of any Qt Quick window draws it, whoever made the
// control and whenever; the controls' own colours and marks stay. Installed
// once on the application, it hides every ripple of a window before the
// window draws a frame or takes an input event.
class StillRipples : public QObject
{
    Q_OBJECT
public:
    // Idempotent; needs the application object. Only for the software
    // renderer: OpenGL draws the ripple where it belongs.
    static void install();
    // The ripples in and under `item` are hidden for good, with those that
    // come under it later.
    static void still(QQuickItem* item);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
