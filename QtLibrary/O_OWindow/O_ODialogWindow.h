#pragma once

#include <QtQuick/QQuickWindow>
#include <QStringList>

class QQuickItem;

// Application-modal question window: a content area above a row of text
// buttons. Every showing ends with exactly one `clicked`: the text of the
// button that ended it, or "" when it was closed or hidden any other way.
// Keep the window and show it again for the next question.
class O_ODialogWindow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_ODialogWindow(QWindow* parent = nullptr);

    void setCenterItem(QQuickItem* item);
    // Builds the button row; call once per window.
    void setButton(const QStringList& texts);

    QQuickItem* centerArea = nullptr;
    QQuickItem* buttonBar = nullptr;
    QStringList buttonTexts;

signals:
    void clicked(QString text);

protected:
    // Opens centred on the window it stands in front of.
    void showEvent(QShowEvent* event) override;

private:
    void visibilityChange(QWindow::Visibility visibility);
    void buttonClicked(const QString& text);

    bool shown = false;
};
