/*
 * Provides the canvas base on which a rubber band selects and a drop pastes. A press clears the
 * selection and stores the start point, moves stretch the band, and the release calls select()
 * before hiding it. Drops are caught by an event filter on the drop area and reach pasteWithJson
 * if they carry the format named by mimeKey. Derived canvases fill in select() and clearSelect(),
 * which do nothing here.
 */
#include "O_OUiDropArea.h"

#include "O_OUi.h"
#include "O_OUiQuickDrag.h"
#include "O_OUiRubberBand.h"

#include <QMimeData>
#include <QtMath>
#include <QtQuick/private/qquickdroparea_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
// Above the design and the frames: the outline and the band are never hidden.
constexpr double topZ = 65535;
// Below the outline and the band, so that both are drawn over the mouse area.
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
    selectRect = O_OUiRubberBand::create(this, topZ);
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
    // The filter sees the drop before the drop area handles it.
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
    // Hover is enabled, so moves also arrive with no button held; they must not stretch the band.
    if (!isPressed)
        return;
    O_OUiRubberBand::stretch(selectRect, pressX, pressY, mouse->x(), mouse->y());
}

void O_OUiDropArea::mouseReleased()
{
    isPressed = false;
    // The band is hidden only after the selection, which can still read its rectangle. If it never
    // became visible, nothing is selected.
    if (selectRect->isVisible())
        selectRectUi();
    selectRect->setVisible(false);
}

void O_OUiDropArea::selectRectUi()
{
    // A band without width or height encloses no area, so a purely horizontal or vertical drag
    // selects nothing.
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
    // With no key set, every drop is left to the drop area.
    if (!mime || mimeKey.isEmpty())
        return false;
    const QString key = QString::fromUtf8(mimeKey);
    // The position is in the drop area's coordinates, which match this item's because the area
    // fills it.
    if (mime->formats().contains(key, Qt::CaseSensitive))
        pasteWithJson(drop->posF(), mime->data(key));
    // The event is not consumed even after a paste, so the drop area still does its own handling.
    return false;
}
