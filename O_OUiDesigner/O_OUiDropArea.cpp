#include "O_OUiDropArea.h"

#include "O_OUi.h"
#include "O_OUiQuickDrag.h"

#include <QMimeData>
#include <QtMath>
#include <QtQuick/private/qquickdroparea_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
// Above the design and the frames: the outline and the band are never hidden.
constexpr double topZ = 65535;
constexpr double mouseZ = 65533;
}

O_OUiDropArea::O_OUiDropArea(QQuickItem* parent)
    : QQuickItem(parent)
{
    setClip(true);
    auto* outline = new QQuickRectangle(this);
    outline->setColor(Qt::transparent);
    outline->border()->setColor(Qt::black);
    outline->border()->setWidth(1);
    outline->setZ(topZ);
    O_OUi::anchorsFill(outline, this);
    initMouse();
    initDropArea();
}

void O_OUiDropArea::initMouse()
{
    mouseArea = new QQuickMouseArea(this);
    O_OUi::anchorsFill(mouseArea, this);
    mouseArea->setHoverEnabled(true);
    mouseArea->setPropagateComposedEvents(true);
    mouseArea->setZ(mouseZ);
    // A press clears the selection before the band starts.
    connect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, &O_OUiDropArea::clearSelect);
    selectRect = new QQuickRectangle(this);
    selectRect->setSize(QSizeF(100, 100));
    const QColor red(0xFF, 0x00, 0x00);
    selectRect->setColor(red);
    selectRect->setOpacity(0.3);
    selectRect->setZ(topZ);
    selectRect->setVisible(false);
    selectRect->border()->setColor(red.darker(200));
    connect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, &O_OUiDropArea::mousePressed);
    connect(mouseArea, &QQuickMouseArea::released, this, &O_OUiDropArea::mouseReleased);
    connect(mouseArea, &QQuickMouseArea::positionChanged, this, &O_OUiDropArea::mouseMoved);
}

void O_OUiDropArea::initDropArea()
{
    dropArea = static_cast<QQuickDropArea*>(O_OUiQuickDrag::createDropArea());
    if (!dropArea)
        return;
    dropArea->setParentItem(this);
    dropArea->setParent(this);
    O_OUi::anchorsFill(dropArea, this);
    dropArea->installEventFilter(this);
}

void O_OUiDropArea::mousePressed(QQuickMouseEvent* mouse)
{
    pressX = qFloor(mouse->x());
    pressY = qFloor(mouse->y());
    isPressed = true;
}

void O_OUiDropArea::mouseMoved(QQuickMouseEvent* mouse)
{
    if (!isPressed)
        return;
    QQuickItem* canvas = selectRect->parentItem();
    const double W = canvas ? canvas->width() : width();
    const double H = canvas ? canvas->height() : height();
    // A pointer left of or above the canvas counts as its edge.
    const double cx = qMin(mouse->x(), W);
    const double cy = qMin(mouse->y(), H);
    const int currentX = cx > 0 ? int(cx) : 0;
    const int currentY = cy > 0 ? int(cy) : 0;
    const int left = qMin(pressX, currentX);
    const int top = qMin(pressY, currentY);
    selectRect->setX(qMax(left, 0));
    selectRect->setY(qMax(top, 0));
    selectRect->setWidth(qMin(double(qAbs(currentX - pressX)), qFloor(W - left) * 1.0));
    selectRect->setHeight(qMin(double(qAbs(currentY - pressY)), qFloor(H - top) * 1.0));
    selectRect->setVisible(true);
}

void O_OUiDropArea::mouseReleased()
{
    isPressed = false;
    if (selectRect->isVisible())
        selectRectUi();
    selectRect->setVisible(false);
}

void O_OUiDropArea::selectRectUi()
{
    if (selectRect->width() == 0 || selectRect->height() == 0)
        return;
    select();
}

void O_OUiDropArea::select() {}

void O_OUiDropArea::clearSelect() {}

bool O_OUiDropArea::eventFilter(QObject* watched, QEvent* event)
{
    if (!dropArea || watched != static_cast<QObject*>(dropArea) || event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* mime = drop->mimeData();
    if (!mime || mimeKey.isEmpty())
        return false;
    const QString key = QString::fromUtf8(mimeKey);
    if (mime->formats().contains(key, Qt::CaseSensitive))
        pasteWithJson(drop->posF(), mime->data(key));
    return false;
}
