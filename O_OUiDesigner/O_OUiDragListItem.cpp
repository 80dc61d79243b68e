#include "O_OUiDragListItem.h"

#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"
#include "O_OUiQuickDrag.h"
#include "O_OUiSample.h"

#include <QtQml/qqml.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
constexpr int captionCeiling = 14;
// The size of a sample that has none of its own.
constexpr QSizeF sampleSize(100, 100);
}

O_OUiDragListItem::O_OUiDragListItem(QQuickItem* parent)
    : O_OListViewDelegateItem(parent)
{
}

void O_OUiDragListItem::modelItemInit()
{
    O_OListViewItem::modelItemInit();
    // A reused entry keeps its face: the sample is rendered once.
    if (image)
        return;
    setUiType();
    image = new QQuickColorImage(this);
    image->setFillMode(QQuickImage::PreserveAspectFit);
    text = new O_OTextCenterAuto(this);
    // One modest size for every caption: fitted to its box alone, a short
    // name would be drawn several times larger than its neighbours.
    O_OTextFit::fit(text, O_OTextFit::lineFloor, captionCeiling);
    // The picture above its caption, both as wide as the entry and sized
    // from it, not from their content: a wide sample or a long caption never
    // reaches past the palette column onto the canvas beside it.
    auto place = [this] {
        const qreal pictureHeight = height() * 2 / 3;
        image->setSize(QSizeF(width(), pictureHeight));
        text->setPosition(QPointF(0, pictureHeight));
        text->setSize(QSizeF(width(), height() - pictureHeight));
    };
    connect(this, &QQuickItem::widthChanged, this, place);
    connect(this, &QQuickItem::heightChanged, this, place);
    place();
    if (uiType == -1)
        return;
    text->setText(getText());
    mouseArea = new QQuickMouseArea(this);
    O_OUi::anchorsFill(mouseArea, this);
    dragAttached = O_OUiQuickDrag::attached(this);
    if (!dragAttached)
        return;
    connect(mouseArea, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this,
            [this] { O_OUiQuickDrag::startAfterPress(dragAttached, mouseArea); });
    renderSample();
    O_OUiQuickDrag::setDragType(dragAttached, O_OUiQuickDrag::Automatic);
    O_OUiQuickDrag::setSupportedActions(dragAttached, Qt::CopyAction);
    O_OUiQuickDrag::setMimeData(dragAttached, getMimeData());
}

void O_OUiDragListItem::renderSample()
{
    O_OUiSample::grab(this, createItem(), sampleSize, false, this, [this](const QUrl& url) {
        if (dragAttached)
            O_OUiQuickDrag::setImageSource(dragAttached, url);
        image->setSource(url);
    });
}
