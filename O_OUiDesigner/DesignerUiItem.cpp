/*
 * Fills one palette entry from the designer's catalogue and turns a mouse drag on it into a
 * platform drag. The document hands in its items through the setters; setting the drag item leads
 * to a delayed setUp, which finds the Drag attached object, looks the entry up by the root's
 * section and index, writes the label, requests the thumbnail and loads the drag with the
 * element's type. From then on the mouse area's drag state is in control: dragActiveChanged starts
 * the platform drag, or ends it and puts the item back where the last press found it.
 */
#include "DesignerUiItem.h"

#include "Designer.h"
#include "O_OListViewSectionItem.h"
#include "O_OUi.h"
#include "O_OUiQuickDrag.h"
#include "O_OUiSample.h"
#include "Ui.h"

#include <O_OGlobal.h>

#include <QTimer>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

namespace {
// The key under which the canvas looks for the dropped type.
const QString paletteMimeKey = QStringLiteral("QtItem");
}

DesignerUiItem::DesignerUiItem(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<O_OListViewSectionItem*>();
    qRegisterMetaType<QQuickMouseArea*>();
    qRegisterMetaType<QQuickText*>();
    // Queued, then a further wait: the document sets the drag item before
    // its Drag attached object and the entry's place in the list exist.
    connect(this, &DesignerUiItem::dragItemChanged, this,
            [this] { QTimer::singleShot(setUpDelay, this, &DesignerUiItem::setUp); }, Qt::QueuedConnection);
}

void DesignerUiItem::set_root(O_OListViewSectionItem* value)
{
    if (root == value)
        return;
    root = value;
    emit rootChanged();
}

void DesignerUiItem::set_imageItem(QQuickItem* value)
{
    if (imageItem == value)
        return;
    imageItem = value;
    // The picture is a child of the item, so it is destroyed with it and follows its size. The
    // fill mode keeps the proportions: a 200 x 50 picture in a 100 x 100 item is drawn 100 x 25.
    if (value) {
        image = new QQuickColorImage(value);
        image->setParent(value);
        O_OUi::anchorsFill(image, value);
        image->setFillMode(QQuickImage::PreserveAspectFit);
    }
    emit imageItemChanged();
}

void DesignerUiItem::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    emit textChanged();
}

void DesignerUiItem::set_dragItem(QQuickItem* value)
{
    if (dragItem == value)
        return;
    dragItem = value;
    emit dragItemChanged();
}

void DesignerUiItem::set_mouseArea(QQuickMouseArea* value)
{
    if (mouseArea == value)
        return;
    mouseArea = value;
    if (value) {
        if (value->parentItem())
            O_OUi::anchorsFill(value, value->parentItem());
        // The drag group is handled as a plain QObject, so its signal is connected by the string
        // syntax and its active state is read as a property by name.
        drag = reinterpret_cast<QObject*>(value->drag());
        O_OUiQuickDrag::setDragTarget(value, dragItem, 0);
        if (!dragItem) {
            // The target follows the drag item from when it is first set.
            connect(this, &DesignerUiItem::dragItemChanged, value, [this, value] {
                // Skips a mouse area that has been replaced since; with value as the context, the
                // connection also ends when that area is destroyed.
                if (mouseArea == value)
                    O_OUiQuickDrag::setDragTarget(value, dragItem, 0);
            });
        }
        connect(drag, SIGNAL(activeChanged()), this, SLOT(dragActiveChanged()));
        // The position is taken at the press, before the drag can move the item, so that
        // dragActiveChanged has a place to return it to.
        connect(value, QOverload<QQuickMouseEvent*>::of(&QQuickMouseArea::pressed), this, [this] {
            if (dragItem)
                restPosition = dragItem->position();
        });
    }
    emit mouseAreaChanged();
}

// Runs when the mouse area's drag becomes active and again when it stops. Before setUp has found
// the attached object there is nothing to start or end, so the change is ignored.
void DesignerUiItem::dragActiveChanged()
{
    if (!drag || !dragAttached)
        return;
    if (drag->property("active").toBool()) {
        // The platform drag runs its own loop: it starts after the move that
        // made the mouse area's drag active has been delivered.
        O_OUiQuickDrag::startAfterPress(dragAttached, mouseArea);
        return;
    }
    O_OUiQuickDrag::setActive(dragAttached, false);
    if (dragItem)
        dragItem->setPosition(restPosition);
}

// Runs again after each change of the drag item and looks everything up anew. The attached object
// is stored before the entry is checked, so it stays set even if a missing designer, root or entry
// ends the set-up early.
void DesignerUiItem::setUp()
{
    if (!dragItem)
        return;
    QQuickDragAttached* found = nullptr;
    for (QObject* child : dragItem->children()) {
        // An attached object is a child of the item it belongs to, so the direct children are
        // enough to search; the class name is compared before the cast.
        if (qstrcmp(child->metaObject()->className(), "QQuickDragAttached") == 0) {
            found = reinterpret_cast<QQuickDragAttached*>(child);
            break;
        }
    }
    if (found != dragAttached) {
        dragAttached = found;
        emit dragAttachedChanged();
    }
    Designer* designer = Designer::last();
    if (!dragAttached || !designer || !root)
        return;
    // Valid sections run from 0 to size - 1: with 3 sections, 0 to 2 pass, while -1 or 3 is logged
    // and ends the set-up.
    if (root->section < 0 || root->section >= designer->sectionNames.size()) {
        O_ODEBUG << "找不到控件==范围超==root->section < designer->sectionNames.size()" << root->section
                 << designer->sectionNames.size();
        return;
    }
    const QString sectionName = designer->sectionNames.at(root->section);
    if (!designer->uiItems.contains(sectionName)) {
        O_ODEBUG << "找不到控件==不存在==designer->uiItems.contains(sectionName)" << sectionName
                 << designer->uiItems.keys();
        return;
    }
    const QList<Designer::UiItem*> entries = designer->uiItems.value(sectionName);
    // The index counts within the section, not over the whole palette.
    if (root->index < 0 || root->index >= entries.size())
        return;
    const Designer::UiItem* entry = entries.at(root->index);
    if (text)
        text->setText(entry->caption.isEmpty() ? entry->name : entry->caption);
    renderThumbnail(entry->value);
    O_OUiQuickDrag::setDragType(dragAttached, O_OUiQuickDrag::Automatic);
    O_OUiQuickDrag::setSupportedActions(dragAttached, Qt::CopyAction);
    O_OUiQuickDrag::setMimeData(dragAttached, QVariantMap{{paletteMimeKey, Ui::enumStrQtUi(entry->value)}});
    O_OUiQuickDrag::setHotSpot(dragAttached, hotSpot);
}

void DesignerUiItem::renderThumbnail(int value)
{
    // If the type yields no visual item the cast gives null, and the entry keeps its label and
    // drag data but gets no new picture.
    auto* sample = qobject_cast<QQuickItem*>(Ui::instance()->create(value, QString()));
    if (!sample)
        return;
    // One picture serves both as the drag image and as the palette thumbnail. Each target is
    // tested when the url arrives, since either may be unset.
    O_OUiSample::grab(root, sample, Ui::getSize(value), true, this, [this](const QUrl& url) {
        if (dragAttached)
            O_OUiQuickDrag::setImageSource(dragAttached, url);
        if (image)
            image->setSource(url);
    });
}
