#pragma once

#include <QQuickItem>

class O_OUiDragBorderMouseArea;
class QQuickAnchors;
class QQuickDragAttached;
class QQuickMouseArea;
class QQuickMouseEvent;
class QQuickRectangle;

// The selection frame laid over a designed item: dragging its body moves it,
// eight handles on its edges and corners resize it. It knows nothing of
// designs; a derived frame binds it to a node and makes the item follow.
class O_OUiDragBorder : public QQuickItem
{
    Q_OBJECT
public:
    enum Handle { Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight, HandleCount };

    explicit O_OUiDragBorder(QQuickItem* parent = nullptr);

    // The dimensions a group drag and the undo steps move, in this order.
    enum Dimension { StepX, StepY, StepWidth, StepHeight };
    // Moves or resizes the frame by `by` pixels along `dimension`.
    void stepBy(int dimension, double by);

    void setSelected(bool selected);
    // Shows or hides the handles.
    void set_rectVisible(bool visible);
    void setRectangle(QQuickRectangle* handle);
    void positionChanged(QQuickMouseEvent* mouse);

    QQuickItem* attached = nullptr;
    bool selected = false;
    QQuickMouseArea* mouseArea = nullptr;
    QQuickDragAttached* dragAttached = nullptr;
    QQuickRectangle* rects[HandleCount] = {};
    QQuickAnchors* anchors[HandleCount] = {};
    O_OUiDragBorderMouseArea* areas[HandleCount] = {};
    double rectSize = 10;
    double rectOffset = 10;
    bool rectVisible = false;

signals:
    void selectedChanged();
    void dragAttachedChanged();
    void rectVisibleChanged();
    void allMousePressed(QQuickMouseEvent* mouse);
    void allMouseReleased(QQuickMouseEvent* mouse);
    void doubleClicked(QQuickMouseEvent* mouse);
    void released(O_OUiDragBorder* border);

private:
    void placeHandles();
    void resizeBy(int handle, double dx, double dy);
};
