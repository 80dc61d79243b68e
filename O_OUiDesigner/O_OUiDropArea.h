#pragma once

#include <QByteArray>
#include <QQuickItem>

class QQuickDropArea;
class QQuickMouseArea;
class QQuickMouseEvent;
class QQuickRectangle;

// Base of the design canvases: it takes drops of the palette whose mime data
// holds `mimeKey` and draws a rubber band over the background. A derived
// canvas supplies what a drop pastes and what a band selects.
class O_OUiDropArea : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OUiDropArea(QQuickItem* parent = nullptr);

    bool eventFilter(QObject* watched, QEvent* event) override;

    void initMouse();
    void initDropArea();
    void selectRectUi();

    QByteArray mimeKey;
    QQuickMouseArea* mouseArea = nullptr;
    QQuickRectangle* selectRect = nullptr;
    int pressX = 0;
    int pressY = 0;
    bool isPressed = false;
    QQuickDropArea* dropArea = nullptr;

    // The canvas's own virtual operations, in this order after QQuickItem's.
    // `position` in canvas coordinates; `data` the bytes under `mimeKey`.
    virtual void pasteWithJson(const QPointF& position, const QByteArray& data) = 0;
    // A released band of non-zero size; the band's geometry is `selectRect`'s.
    virtual void select();
    // Every press on the canvas background, before the band starts.
    virtual void clearSelect();

private:
    void mousePressed(QQuickMouseEvent* mouse);
    void mouseMoved(QQuickMouseEvent* mouse);
    void mouseReleased();
};
