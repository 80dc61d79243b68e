/*
 * Lays a result sheet over a page and swaps it with the page's controls. show(), clear() and the
 * OK cell only change the sheet's visibility; the visibleChanged connection made in the
 * constructor then shows or hides the controls to match.
 */
#include "DtuResultOverlay.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OItemDelegateText.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

// The click comes from the cell's background, which must be a button; otherwise a debug line is
// written and action is never run. The connection ends with context, so what action captures must
// live as long as that.
void onDtuClick(O_OItemDelegateText* cell, QObject* context, const std::function<void()>& action)
{
    if (auto* delegate = qobject_cast<QQuickAbstractButton*>(cell->background))
        QObject::connect(delegate, &QQuickAbstractButton::clicked, context, action);
    else
        O_ODEBUG << "cell without delegate";
}

DtuResultOverlay::DtuResultOverlay(QQuickItem* page, QQuickItem* controls)
    : QQuickRectangle(page)
{
    setParent(page);
    setZ(1);
    setVisible(false);
    O_OUi::anchorsFill(this, page);
    // Connected after the first setVisible(false), so building the sheet does not touch the
    // controls.
    if (controls)
        connect(this, &QQuickItem::visibleChanged, controls, [this, controls] { controls->setVisible(!isVisible()); });

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, this);
    // The OK stands clear of the window's edges: flush with the bottom and
    // the right it read as cut off by the frame.
    O_OUi::setParentAnchorsMargins(column, this, edgeMargin);
    text = new O_OTextCenterAuto(nullptr);
    column->push_back(text, La(La::Fill), La(La::Fill));
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    // An empty item takes the first share of the row and pushes the OK cell to the right.
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    ok = new O_OItemDelegateText(nullptr);
    ok->text->setText(Tr::instance()->ok);
    row->push_back(ok, La(La::Fill), La(La::Fill));
    column->push_back(row, La(La::Fill), La(La::HeightPart, 6.0));
    // Only hides the sheet; the text stays until the next show() or clear().
    onDtuClick(ok, this, [this] { setVisible(false); });
}

void DtuResultOverlay::show(const QString& message)
{
    // Set before the sheet appears, so an earlier result does not flash up.
    text->setText(message);
    setVisible(true);
}

void DtuResultOverlay::clear()
{
    text->setText(QString());
    setVisible(false);
}
