#pragma once

#include <QObject>
#include <QString>

class O_ODialogWindow;
class O_OLineEdit;
class QQuickItem;

// The program password prompt: the administrator and task passwords in a
// modal dialog with Cancel and OK. The controller driver opens it when the
// controller refuses an operation; it lives in the GUI thread.
class O_OPLCPassword : public QObject
{
    Q_OBJECT
public:
    explicit O_OPLCPassword(QObject* parent = nullptr);
    ~O_OPLCPassword() override;

    // Shows the dialog, made at the first call and reused after.
    void show();

    QString adminText() const;
    QString taskText() const;

    QQuickItem* rootItem = nullptr;
    O_OLineEdit* adminEdit = nullptr;
    O_OLineEdit* taskEdit = nullptr;
    O_ODialogWindow* window = nullptr;

signals:
    // "OK", "Cancel" (in the current language), or "" when closed otherwise.
    void clicked(const QString& text);
};
