/*
 * Builds a styled text field, keeps its font size fitted to the box and drives a context menu
 * supplied from outside. The constructor makes the lasting connections: size changes lead to
 * fitFont, a right click or long press to openMenu, and a new menu to wireMenu. Wiring joins each
 * menu item to an editing action and records it in wiredItems. From then on updateItems enables or
 * disables the recorded items as the selection, clipboard and undo state change.
 */
#include "O_OTextField.h"

#include "O_OMenu.h"
#include "O_OTextEditorCommon.h"
#include "O_OTextLeftAuto.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>
#include <QtQuickTemplates2/private/qquickmenuitem_p.h>

#include "O_OColors.h"

namespace {
// The order is that of the word list in wireMenu, and the keys of the menu items are read as these
// values: key 2 is Paste, the third word.
enum MenuEntry { Copy = 0, Cut, Paste, Delete, Undo, Redo };
}

O_OTextField::O_OTextField(QQuickItem* parent)
    : QQuickTextField(parent)
{
    backgroundRectangle = O_OTextEditorCommon::setUp(this, &placeholderItem);
    backgroundRectangle->setColor(QColor(0xff, 0xff, 0xff));
    backgroundRectangle->setRadius(6);
    backgroundRectangle->border()->setColor(materialPinkColor);
    setBackground(backgroundRectangle);

    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!isVisible())
            return;
        // Makes the first showing the only one handled. It drops every visibleChanged connection
        // whose receiver is this field, so another one added that way would go too.
        disconnect(this, &QQuickItem::visibleChanged, this, nullptr);
        // Queued so that the size is taken from the height after the current events have run: a
        // height of 70 gives 70 * 4 / 7 = 40 px, or 30 px with a ceiling of 30.
        QMetaObject::invokeMethod(this, [this] {
            O_OTextEditorCommon::applyFirstFont(this, placeholderItem, largestPixelSize);
        }, Qt::QueuedConnection);
    });
    // fitFont moves the font by one pixel at most; the changed content size calls it again, until
    // no step is due.
    connect(this, &QQuickTextInput::contentSizeChanged, this, &O_OTextField::fitFont);
    // A field first shown low (its dialog still laying out) grows with its
    // row; the text alone would not ask again.
    connect(this, &QQuickItem::heightChanged, this, &O_OTextField::fitFont);

    mouseArea = new QQuickMouseArea(this);
    mouseArea->setParent(this);
    QQuickItemPrivate::get(mouseArea)->anchors()->setFill(this);
    // Left presses are not accepted here and reach the field below, which needs them for the
    // cursor and the selection.
    mouseArea->setAcceptedButtons(Qt::RightButton);
    connect(mouseArea, &QQuickMouseArea::clicked, this,
            [this](QQuickMouseEvent* event) { openMenu(QPointF(event->x(), event->y())); });
    connect(this, &QQuickTextField::pressAndHold, this,
            [this](QQuickMouseEvent* event) { openMenu(QPointF(event->x(), event->y())); });

    connect(this, &QQuickTextInput::selectedTextChanged, this, &O_OTextField::updateItems);
    connect(this, &QQuickTextInput::canPasteChanged, this, &O_OTextField::updateItems);
    connect(this, &QQuickTextInput::canUndoChanged, this, &O_OTextField::updateItems);
    connect(this, &QQuickTextInput::canRedoChanged, this, &O_OTextField::updateItems);
    connect(this, &O_OTextField::menuQmlChanged, this, &O_OTextField::wireMenu);
}

void O_OTextField::set_menuQml(QQuickMenu* value)
{
    if (menuQml == value)
        return;
    menuQml = value;
    // Runs wireMenu through the constructor's connection; a null menu also gets there and releases
    // the old items.
    emit menuQmlChanged();
}

void O_OTextField::setLargestPixelSize(int pixelSize)
{
    if (largestPixelSize == pixelSize)
        return;
    largestPixelSize = pixelSize;
    emit largestPixelSizeChanged();
    // Starts the steps down to a lower ceiling. An empty field has no content width, so its font
    // stays until there is text.
    fitFont();
}

void O_OTextField::fitFont()
{
    O_OTextEditorCommon::fitFont(this, lengthT, largestPixelSize);
}

void O_OTextField::openMenu(const QPointF& position)
{
    if (!menuQml)
        return;
    menuQml->setX(position.x());
    menuQml->setY(position.y());
    menuQml->open();
}

void O_OTextField::wireMenu()
{
    // Items of the previous menu must no longer act on this field.
    if (menuController) {
        disconnect(menuController, nullptr, this, nullptr);
        for (QQuickMenuItem* item : menuController->menuItems)
            disconnect(item, nullptr, this, nullptr);
    }
    // Otherwise an item of a menu that is set again later would count as wired and do nothing when
    // clicked.
    wiredItems.clear();
    // Without a controller the menu still opens, but its items get no actions from this field.
    menuController = menuQml ? qobject_cast<O_OMenu*>(Ui::findDirectChild(menuQml, "O_OMenu"))
                             : nullptr;
    if (!menuController)
        return;
    // Each item is wired exactly once, when it registers (or now, if it
    // already has): a second wiring would run every action twice.
    connect(menuController, &O_OMenu::itemAdded, this, &O_OTextField::wireItem);
    for (auto it = menuController->menuItems.cbegin(); it != menuController->menuItems.cend(); ++it)
        wireItem(it.key(), it.value());

    const Tr* tr = Tr::instance();
    const QStringList words{tr->copy, tr->cut, tr->paste, tr->Delete, tr->undo, tr->redo};
    // The list is assigned as a plain field, so the signal has to be emitted by hand, and only
    // when the words differ.
    if (menuController->contentModel != words) {
        menuController->contentModel = words;
        emit menuController->contentModelChanged();
    }
}

void O_OTextField::wireItem(int index, QQuickMenuItem* item)
{
    if (!item || wiredItems.contains(item))
        return;
    wiredItems.insert(item);
    // Forgets the address, so that a new item allocated at the same place is not taken for one
    // already wired.
    connect(item, &QObject::destroyed, this, [this, item] { wiredItems.remove(item); });
    connect(item, &QQuickAbstractButton::clicked, this, [this, index] {
        switch (index) {
        case Copy: copy(); break;
        case Cut: cut(); break;
        case Paste: paste(); break;
        // With nothing selected, start and end are equal and no text is removed.
        case Delete: remove(selectionStart(), selectionEnd()); break;
        case Undo: undo(); break;
        case Redo: redo(); break;
        default: break;
        }
    });
    // Gives the new item its enabled state now, not at the next change of selection or clipboard.
    updateItems();
}

void O_OTextField::updateItems()
{
    if (!menuController)
        return;
    const bool selection = !selectedText().isEmpty();
    for (auto it = menuController->menuItems.cbegin(); it != menuController->menuItems.cend(); ++it) {
        QQuickMenuItem* item = it.value();
        // While wireMenu goes through the items, this runs after each one; those still waiting for
        // their turn are skipped.
        if (!item || !wiredItems.contains(item))
            continue;
        switch (it.key()) {
        case Copy:
        case Cut:
        case Delete: item->setEnabled(selection); break;
        case Paste: item->setEnabled(canPaste()); break;
        case Undo: item->setEnabled(canUndo()); break;
        case Redo: item->setEnabled(canRedo()); break;
        default: break;
        }
    }
}
