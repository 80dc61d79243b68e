/*
 * Shows messages in one reused window, so a new call overwrites a message still on display.
 */
#include "O_ODialogTextWindow.h"

#include "O_OGlobal.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "Tr.h"

O_ODialogTextWindow::O_ODialogTextWindow()
    : O_ODialogWindowBase(QString(), Qt::ApplicationModal)
{
    textItem = new O_OTextCenterAuto;
}

void O_ODialogTextWindow::init()
{
    // The base goes first; then the text item made in the constructor is placed in centerItem.
    O_ODialogWindowBase::init();
    O_OUi::setParentAnchorsFill(textItem, centerItem);
}

void O_ODialogTextWindow::showText(const QString& text, const QString& title)
{
    static O_ODialogTextWindow* window = nullptr;
    if (!window) {
        window = new O_ODialogTextWindow;
        // Set only at creation; later calls leave the button alone.
        window->setButton({Tr::instance()->sure});
    }
    window->textItem->setText(text);
    O_ODEBUG << "dialogTextWindow->text====" << window->centerItem << window->textItem->isVisible();
    window->setTitle(title);
    window->O_OWindow::show();
}
