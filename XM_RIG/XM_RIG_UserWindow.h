#pragma once
// The rig's two user levels: the super user (0) may use everything, the
// normal user (1) not the model editor, the history window or the zone
// buttons. The window switches between them and changes the super user's
// password, kept in the settings store under "密码" (plain text, as the
// rig has always kept it). An empty password asks for none.

#include "UiMade.h"

#include <QQuickWindow>
#include <QString>

class O_OLineEditFrameAuto;
class O_OItemDelegateTextFrame;
class O_ORadioButton;
class O_OStackLayoutView;
class O_OTextCenterAuto;
class QQuickComboBox;
class QQuickItem;
class QQuickRectangle;

class XM_RIG_UserWindow : public QQuickWindow
{
    Q_OBJECT
public:
    static const QString passwordKey; // "密码"

    // The stored password; empty when none is stored or the store is not open.
    static QString readPassword();

    // The normal user when a password is stored, else the super user.
    explicit XM_RIG_UserWindow(QWindow* parent = nullptr);

    O_OLineEditFrameAuto* passwordEdit = nullptr;
    QQuickComboBox* userBox = nullptr;
    O_OStackLayoutView* pages = nullptr;
    QString storedPassword;
    O_OLineEditFrameAuto* oldPasswordEdit = nullptr;
    O_OLineEditFrameAuto* newPasswordEdit = nullptr;
    int currentUser = 0;

    QQuickItem* changeRow = nullptr;
    O_ORadioButton* changeButton = nullptr;
    O_OItemDelegateTextFrame* okButton = nullptr;
    QQuickRectangle* overlay = nullptr;
    O_OTextCenterAuto* messageText = nullptr;
    O_OItemDelegateTextFrame* overlayOkButton = nullptr;

    // The main "确定".
    void confirm();

signals:
    void currentUserChanged();

private:
    void setUser(int user);
    void showMessage(const QString& text);

    // The user box.
    UiMade made;
};
