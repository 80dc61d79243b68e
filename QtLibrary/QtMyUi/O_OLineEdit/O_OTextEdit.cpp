/*
 * Assembles a scrolling multi-line editor from a flickable, a text area and up to two scroll bars,
 * all inside the constructor. Bars are made and attached first, then the text area becomes the
 * flickable's content, and its cursor signal is wired to ensureVisible(), which moves the content
 * position. A part that can't be created is logged and its pointer stays null.
 */
#include "O_OTextEdit.h"

#include "O_OColors.h"
#include "O_OGlobal.h"
#include "Ui.h"

#include <QtQuickTemplates2/private/qquickscrollbar_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

namespace {
constexpr int policyAlwaysOff = 1;
constexpr qreal deceleration = 5000;
constexpr int editorPointSize = 15;

// Returns null when creation fails or gives another type. The owner becomes the QObject parent, so
// the bar is destroyed with it.
QQuickScrollBar* createBar(int policy, QObject* owner)
{
    auto bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
    if (!bar) {
        O_ODEBUG << "O_OTextEdit====" << "no ScrollBar from the factory";
        return nullptr;
    }
    bar->setPolicy(QQuickScrollBar::Policy(policy));
    bar->setParent(owner);
    return bar;
}
}

O_OTextEdit::O_OTextEdit(int horizontalPolicy, int verticalPolicy, QQuickItem* parent)
    : QQuickFlickable(parent)
{
    setFlickDeceleration(deceleration);
    if (horizontalPolicy != policyAlwaysOff || verticalPolicy != policyAlwaysOff) {
        // The bars first: making one loads the controls' QML types, without
        // which the flickable has no ScrollBar attached object.
        if (horizontalPolicy != policyAlwaysOff)
            horizontalBar = createBar(horizontalPolicy, this);
        if (verticalPolicy != policyAlwaysOff)
            verticalBar = createBar(verticalPolicy, this);
        auto attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(this, true));
        if (!attached) {
            O_ODEBUG << "O_OTextEdit====" << "no ScrollBar attached object";
            // Bars that no attached object manages would be of no use, so they are deleted.
            // Nulling the pointers also makes the padding step below skip the vertical bar.
            delete horizontalBar;
            delete verticalBar;
            horizontalBar = verticalBar = nullptr;
        } else {
            if (horizontalBar)
                attached->setHorizontal(horizontalBar);
            if (verticalBar)
                attached->setVertical(verticalBar);
        }
    }

    textArea = qobject_cast<QQuickTextArea*>(Ui::instance()->create(Ui::TextArea));
    if (!textArea) {
        O_ODEBUG << "O_OTextEdit====" << "no TextArea from the factory";
        return;
    }
    textArea->setParent(this);
    // Keeps the text from running beneath the vertical bar. The width is read once, here.
    if (verticalBar)
        textArea->setRightPadding(verticalBar->width());
    auto areaAttached = qobject_cast<QQuickTextAreaAttached*>(
        qmlAttachedPropertiesObject<QQuickTextArea>(this, true));
    if (areaAttached) {
        areaAttached->setFlickable(textArea);
    } else {
        O_ODEBUG << "O_OTextEdit====" << "no TextArea attached object";
        textArea->setParentItem(contentItem());
    }

    QFont f = textArea->font();
    f.setPointSize(editorPointSize);
    textArea->setFont(f);
    textArea->setSelectByMouse(true);
    // Keeps the selection when the area loses focus.
    textArea->setPersistentSelection(true);
    // No underline under the editor. setBackground(nullptr) would only hide
    // the style's line and take it off the area: its binding on the parent's
    // height then runs on a null parent (a TypeError). Destroyed, it leaves
    // the area without a background all the same.
    delete textArea->background();
    textArea->setFocus(true);
    textArea->setSelectionColor(selectedColor);
    textArea->setRenderType(QQuickTextEdit::NativeRendering);
    connect(textArea, &QQuickTextEdit::cursorRectangleChanged, this, &O_OTextEdit::ensureVisible);
}

// Treats the two axes separately: a cursor before the visible part is aligned with its start, one
// past the end with its end. With contentY 0, height 100 and a cursor at y 120 that is 20 high,
// 140 >= 100, so contentY becomes 40.
void O_OTextEdit::ensureVisible()
{
    const QRectF r = textArea->cursorRectangle();
    const qreal cx = contentX();
    const qreal cy = contentY();
    if (cx >= r.x())
        setContentX(r.x());
    else if (r.x() + r.width() >= cx + width())
        setContentX(r.x() + r.width() - width());
    if (cy >= r.y())
        setContentY(r.y());
    else if (r.y() + r.height() >= cy + height())
        setContentY(r.y() + r.height() - height());
}
