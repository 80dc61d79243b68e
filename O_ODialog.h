#pragma once

#include "QuickWindow.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>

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

    // The button clicked (its text) and whether the check box was ticked.
    using Answer = std::function<void(const QString& button, bool checked)>;
    // Asks one question and shows the dialog. The answer runs at most once,
    // in the thread of `context` and only while it lives, when a button of
    // this question is clicked. Closing or hiding the dialog otherwise, or a
    // later question, drops it unanswered: a click meant for another
    // question never reaches it. False (nothing shown) without the box.
    bool ask(const QString& text, const QStringList& names, bool withCheckBox, QObject* context, Answer answer);
    // True while a question waits for its answer.
    bool isAsking() const;

protected:
    // Opens centred on the window it stands in front of.
    void showEvent(QShowEvent* event) override;

private:
    void connectButtons();
    void dropQuestion();

    QMetaObject::Connection questionClicked;
    QMetaObject::Connection questionHidden;
};
