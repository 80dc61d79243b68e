/*
 * An application-modal dialog with a content area above a row of buttons, which reports its answer
 * through clicked: the button's text, or an empty string when the window is hidden some other way.
 * Both paths share the shown flag, set once the window is visible and cleared by the path that
 * answers, so one showing does not answer twice.
 */
#include "O_ODialogWindow.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OUi.h"
#include "O_OWindowPlacement.h"
#include "Tr.h"
#include "Ui.h"

#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

O_ODialogWindow::O_ODialogWindow(QWindow* parent)
    : QQuickWindow()
{
    // Transient, not embedded: a child window cannot be closed, so it
    // would never answer.
    setTransientParent(parent);
    resize(350, 200);
    setMinimumSize(QSize(350, 200));
    setTitle(Tr::instance()->warning);
    setModality(Qt::ApplicationModal);

    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, contentItem());
    O_OUi::anchorsFill(column, contentItem());
    centerArea = new QQuickItem;
    buttonBar = new QQuickItem;
    column->push_back(centerArea, La(La::Fill), La(La::Fill));
    column->push_back(buttonBar, La(La::Fill), La(La::HeightPart, 4));
    column->refresh();

    connect(this, &QWindow::visibilityChanged, this, &O_ODialogWindow::visibilityChange);
}

void O_ODialogWindow::setCenterItem(QQuickItem* item)
{
    O_OUi::setParentAnchorsFill(item, centerArea);
}

void O_ODialogWindow::setButton(const QStringList& texts)
{
    buttonTexts = texts;
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, buttonBar);
    row->spacing = 6;
    // An empty item takes the first share of the row, so the buttons start after it.
    row->push_back(new QQuickItem, La(La::WidthPart, 2), La(La::Fill));
    for (const QString& text : texts) {
        auto* button = qobject_cast<QQuickAbstractButton*>(Ui::instance()->create(Ui::Button));
        if (!button) {
            O_ODEBUG << "dialog button not created:" << text;
            // The remaining buttons are still made, though buttonTexts keeps this text too.
            continue;
        }
        button->setText(text);
        row->push_back(button, La(La::Fill), La(La::Fill));
        // The text is captured by value, so the answer stays the one given here even if the
        // button's label changes later.
        connect(button, &QQuickAbstractButton::clicked, this, [this, text] { buttonClicked(text); });
    }
    O_OUi::setParentAnchorsFill(row, buttonBar);
    row->refresh();
}

void O_ODialogWindow::showEvent(QShowEvent* event)
{
    // Sent before the platform shows the window: placed now, it never
    // appears elsewhere first.
    O_OWindowPlacement::centreOver(this, transientParent());
    QQuickWindow::showEvent(event);
}

void O_ODialogWindow::visibilityChange(QWindow::Visibility visibility)
{
    if (visibility != QWindow::Hidden) {
        shown = true;
        return;
    }
    // Hidden without having been shown, or already answered by a button: nothing to report.
    if (!shown)
        return;
    shown = false;
    emit clicked(QString());
}

void O_ODialogWindow::buttonClicked(const QString& text)
{
    // Cleared before closing, so the closing itself answers nothing.
    shown = false;
    // Closing comes before the signal, so receivers run after the window has been asked to close.
    close();
    emit clicked(text);
}
