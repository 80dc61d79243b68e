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

QQuickScrollBar* createBar(int policy)
{
    auto bar = qobject_cast<QQuickScrollBar*>(Ui::instance()->create(Ui::ScrollBar));
    if (!bar) {
        O_ODEBUG << "O_OTextEdit====" << "no ScrollBar from the factory";
        return nullptr;
    }
    bar->setPolicy(QQuickScrollBar::Policy(policy));
    return bar;
}
}

O_OTextEdit::O_OTextEdit(int horizontalPolicy, int verticalPolicy, QQuickItem* parent)
    : QQuickFlickable(parent)
{
    setFlickDeceleration(deceleration);
    if (horizontalPolicy != policyAlwaysOff || verticalPolicy != policyAlwaysOff) {
        auto attached = qobject_cast<QQuickScrollBarAttached*>(
            qmlAttachedPropertiesObject<QQuickScrollBar>(this, true));
        if (horizontalPolicy != policyAlwaysOff && (horizontalBar = createBar(horizontalPolicy)))
            attached->setHorizontal(horizontalBar);
        if (verticalPolicy != policyAlwaysOff && (verticalBar = createBar(verticalPolicy)))
            attached->setVertical(verticalBar);
    }

    textArea = qobject_cast<QQuickTextArea*>(Ui::instance()->create(Ui::TextArea));
    if (!textArea) {
        O_ODEBUG << "O_OTextEdit====" << "no TextArea from the factory";
        return;
    }
    if (verticalBar)
        textArea->setRightPadding(verticalBar->width());
    auto areaAttached = qobject_cast<QQuickTextAreaAttached*>(
        qmlAttachedPropertiesObject<QQuickTextArea>(this, true));
    areaAttached->setFlickable(textArea);

    QFont f = textArea->font();
    f.setPointSize(editorPointSize);
    textArea->setFont(f);
    textArea->setSelectByMouse(true);
    textArea->setPersistentSelection(true);
    textArea->setBackground(nullptr);
    textArea->setFocus(true);
    textArea->setSelectionColor(selectedColor);
    textArea->setRenderType(QQuickTextEdit::NativeRendering);
    connect(textArea, &QQuickTextEdit::cursorRectangleChanged, this, &O_OTextEdit::ensureVisible);
}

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
