#pragma once

#include <QQuickItem>

class QQuickMouseArea;
class QQuickMouseEvent;
class QQuickRectangle;

// Base of rubber-band and click selection over child items: shows a
// translucent rectangle while the mouse is dragged and reports presses and
// the final rectangle through the hooks. The hooks do nothing here; a
// selector overrides those it needs.
class O_OMouseAreaSelect : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OMouseAreaSelect(QQuickItem* parent = nullptr);

    // Builds the mouse area and the rectangle; the constructor calls it.
    void initMouse();

    QQuickMouseArea* mouseArea = nullptr;
    QQuickRectangle* rectangle = nullptr;
    int pressX = 0;
    int pressY = 0;
    bool dragging = false;

public slots:
    // A non-empty rectangle was dragged.
    virtual void selectRect(QQuickRectangle*) {}
    // A press without Ctrl, after clearSelectAll.
    virtual void selectPoint(int, int) {}
    // A press with Ctrl.
    virtual void selectPointNegation(int, int) {}
    virtual void clearSelectAll() {}

private:
    void pressed(QQuickMouseEvent* event);
    void moved(QQuickMouseEvent* event);
    void released();
};
