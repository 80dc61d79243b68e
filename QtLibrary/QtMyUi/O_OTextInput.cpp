/*
 * Sets up a text field with a transparent, borderless background, a placeholder label and a font
 * refitted as its content or width changes. The font work is delegated to O_OTextEditorCommon;
 * this class decides when it runs. A context menu can be attached, and both a right click and a
 * long press lead to it through openMenu.
 */
#include "O_OTextInput.h"

#include "O_OGlobal.h"
#include "O_OTextEditorCommon.h"
#include "O_OTextLeftAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickmenu_p.h>

O_OTextInput::O_OTextInput(QQuickItem* parent)
    : QQuickTextField(parent)
{
    QQuickRectangle* background = O_OTextEditorCommon::setUp(this, &placeholderItem);
    background->setColor(Qt::transparent);
    background->border()->setColor(Qt::transparent);
    setBackground(background);

    connect(this, &QQuickItem::visibleChanged, this, [this] {
        // A change to hidden is ignored, so the connection waits until the editor is first shown.
        if (!isVisible())
            return;
        O_OTextEditorCommon::applyFirstFont(this, placeholderItem);
        // The first font is applied once. A null slot drops every visibleChanged connection whose
        // receiver is this editor, so another one made with the same receiver would go too.
        disconnect(this, &QQuickItem::visibleChanged, this, nullptr);
    });
    connect(this, &QQuickTextInput::contentSizeChanged, this, &O_OTextInput::fitFont);
    // A field made wider takes back the size it gave up when it was narrow.
    connect(this, &QQuickItem::widthChanged, this, &O_OTextInput::fitFont);
    connect(this, &QQuickTextField::pressAndHold, this,
            [this](QQuickMouseEvent* event) { openMenu(QPointF(event->x(), event->y())); });
}

void O_OTextInput::set_menuQml(QQuickMenu* value)
{
    if (menuQml == value)
        return;
    menuQml = value;
    // One right-click area per editor, made with the first menu.
    if (!mouseArea) {
        mouseArea = new QQuickMouseArea(this);
        mouseArea->setParent(this);
        QQuickItemPrivate::get(mouseArea)->anchors()->setFill(this);
        // Only the right button is taken; left presses pass through to the field for the cursor
        // and selection.
        mouseArea->setAcceptedButtons(Qt::RightButton);
        connect(mouseArea, &QQuickMouseArea::clicked, this, [this](QQuickMouseEvent* event) {
            O_ODEBUG << "QuickMouseArea::clicked====";
            openMenu(QPointF(event->x(), event->y()));
        });
    }
    emit menuQmlChanged();
}

void O_OTextInput::fitFont()
{
    // lengthT is kept in the editor because it has to last from one call to the next.
    O_OTextEditorCommon::fitFont(this, lengthT);
}

void O_OTextInput::openMenu(const QPointF& position)
{
    // Null is allowed in set_menuQml: the mouse area then stays, and its clicks end here.
    if (!menuQml)
        return;
    // A popup's x and y are relative to its parent item, while the position is in this editor's
    // coordinates.
    menuQml->setX(position.x());
    menuQml->setY(position.y());
    menuQml->open();
}
