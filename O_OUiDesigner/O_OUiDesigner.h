#pragma once

#include <QQuickWindow>

// Base of the designer windows: a 1280 x 720 window whose work item fills its
// content item and is watched by the window's event filter. A derived window
// may put its own work item in `item`.
class O_OUiDesigner : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OUiDesigner(QWindow* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The Ctrl shortcuts every designer shares, for a key pressed with Ctrl:
    // C copy, V paste, X cut, Y redo, Z undo (with Shift redo), A select all.
    // Any other key with Ctrl is swallowed too: always true.
    template <typename Engine>
    static bool controlShortcut(int key, Qt::KeyboardModifiers modifiers, Engine* engine)
    {
        switch (key) {
        case Qt::Key_C: engine->copy(); break;
        case Qt::Key_V: engine->paste(); break;
        case Qt::Key_X: engine->cut(); break;
        case Qt::Key_Y: engine->redo(); break;
        case Qt::Key_A: engine->selectedAll(); break;
        case Qt::Key_Z:
            if (modifiers & Qt::ShiftModifier)
                engine->redo();
            else
                engine->undo();
            break;
        default: break;
        }
        return true;
    }

    QQuickItem* item = nullptr;

protected:
    // A press on the canvas gives the keys back to `keyTarget`, whose filter
    // turns them into the designer's shortcuts: typed into a field of the
    // attribute panel before, Ctrl+C, Ctrl+V and Delete then act on the
    // canvas, not on the field.
    void mousePressEvent(QMouseEvent* event) override;
    QQuickItem* canvas = nullptr;
    QQuickItem* keyTarget = nullptr;
};
