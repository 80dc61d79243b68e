#pragma once

#include "O_ODialogWindowBase.h"

class O_OTextCenterAuto;

// The process's one message window: a text above a single confirming button.
class O_ODialogTextWindow : public O_ODialogWindowBase
{
    Q_OBJECT
public:
    O_ODialogTextWindow();

    // Made on the first call and kept; later calls replace text and title.
    static void showText(const QString& text, const QString& title);

protected:
    void init() override;

private:
    O_OTextCenterAuto* textItem = nullptr;
};
