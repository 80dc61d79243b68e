#pragma once

class QQuickItem;

// What the page stacks share: how a page is hidden and shown, and how an
// adopted page fills its stack.
namespace O_OStackPages {

enum class Hiding {
    Opacity,        // transparent, then disabled; stays in the scene
    Visibility,     // taken out of rendering
    EnabledOpacity, // disabled, then transparent
};

void hide(QQuickItem* page, Hiding hiding);
void show(QQuickItem* page, Hiding hiding);

// Makes `page` a child item of `stack` (and its QObject child when it has no
// QObject parent), hides it unless `shown`, and anchors it to fill the stack
// while it is shown; a hidden page keeps its last geometry.
void adopt(QQuickItem* stack, QQuickItem* page, bool shown, Hiding hiding);

// Position of `page` among the stack's child items, -1 when it is not one.
int childIndex(const QQuickItem* stack, const QQuickItem* page);
// The child item at `index`, null when out of range.
QQuickItem* childAt(const QQuickItem* stack, int index);

}
