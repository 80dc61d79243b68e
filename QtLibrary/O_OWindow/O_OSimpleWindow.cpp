/*
 * Fills the window once, when the base calls init before the first show. centerArea and the button
 * pointers are null until then, so a subclass's init has to run this one before using them. A
 * button stays null if it could not be created.
 */
#include "O_OSimpleWindow.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

namespace {

// 35/19 of the base font's line height.
constexpr double buttonRowLines = 1.8421052631578947;

QQuickAbstractButton* makeButton(const QString& text)
{
    auto* button = qobject_cast<QQuickAbstractButton*>(Ui::instance()->create(Ui::Button));
    if (button)
        button->setText(text);
    else
        O_ODEBUG << "window button not created:" << text;
    return button;
}

} // namespace

O_OSimpleWindow::O_OSimpleWindow(Qt::WindowModality modality)
    : O_OWindow(modality)
{
}

void O_OSimpleWindow::init()
{
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, contentItem());
    column->spacing = 6;
    O_OUi::setParentAnchorsMargins(column, contentItem(), 6);
    centerArea = new QQuickItem;
    column->push_back(centerArea, La(La::Fill), La(La::Fill));

    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, column);
    row->spacing = 6;
    // A line height of 19 gives a row 35 high: the row follows the font, not the window.
    column->push_back(row, La(La::Fill), La(La::Fixed, Ui::fontCnY(buttonRowLines)));
    // The empty item takes the width the buttons leave and so pushes them to the right end.
    row->push_back(new QQuickItem, La(La::Fill), La(La::Fill));
    okButton = makeButton(Tr::instance()->sure);
    cancelButton = makeButton(Tr::instance()->cancel);
    for (QQuickAbstractButton* button : {okButton, cancelButton}) {
        if (button)
            row->push_back(button, La(La::WidthPart, 6), La(La::Fill));
    }
    // Hiding sends no close event and keeps the built content for the next show.
    if (cancelButton)
        connect(cancelButton, &QQuickAbstractButton::clicked, this, &QWindow::hide);
    column->refresh();
    row->refresh();
}
