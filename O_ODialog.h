#pragma once

#include "QuickWindow.h"

#include <QString>

class O_OCenterWindow;
class QQuickItem;

// The program's one centre dialog: an application-modal window with a
// message, an optional check box and a row of buttons, closing itself when a
// button is clicked. Callers fill it through `centerWindow` and show it.
class O_ODialog : public QuickWindow
{
    Q_OBJECT
public:
    enum ButtonType { OK = 0, Cancel = 1 };
    Q_ENUM(ButtonType)

    explicit O_ODialog(QQuickWindow* parent = nullptr);

    // Loads the document, makes its root item fill the window's content;
    // null (with a debug line) when the document makes no item.
    QQuickItem* setQml(const QString& url);

    O_OCenterWindow* centerWindow = nullptr;

private:
    void connectButtons();
};
