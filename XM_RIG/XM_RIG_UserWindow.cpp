/*
 * Lets the operator switch between the super user and the normal user and change the super user's
 * password. The constructor reads the stored password, derives the starting user from it and
 * builds the box, two stacked pages and a message overlay. The main button leads to confirm, which
 * looks at the box and the current page to decide what to do, then reports through showMessage. A
 * change of user reaches the rest of the program through currentUserChanged. Password checks use
 * the copy in storedPassword, which is loaded once and updated on a change.
 */
#include "XM_RIG_UserWindow.h"

#include "La.h"
#include "O_OFrame.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OKeyValueModel.h"
#include "O_OLayout.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OMySql2.h"
#include "O_ORadioButton.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "Ui.h"

#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

// Used for both reading and saving. With another key, passwords already stored would not be found
// and the window would start as the super user.
const QString XM_RIG_UserWindow::passwordKey = QStringLiteral("密码");

namespace {

constexpr int rowSpacing = 2;
const QColor okBorder(0x00, 0x64, 0x00);

O_OItemDelegateTextFrame* okCell()
{
    auto cell = new O_OItemDelegateTextFrame(nullptr);
    cell->text->setText(QStringLiteral("确定"));
    cell->frame->setBorder(okBorder);
    return cell;
}

// A free spacer and the button at a third of the row.
O_OLayout* buttonRow(O_OItemDelegateTextFrame* button)
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = rowSpacing;
    row->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));
    row->push_back(button, La(La::WidthPart, 3), La(La::Fill));
    return row;
}

// A name at a third of the row and its edit, shown in the clear.
O_OLayout* labelled(const QString& name, QQuickItem* edit)
{
    auto row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = rowSpacing;
    auto label = new O_OTextCenterAuto(nullptr);
    label->setText(name);
    row->push_back(label, La(La::WidthPart, 3), La(La::Fill));
    row->push_back(edit, La(La::Fill), La(La::Fill));
    return row;
}

// The clickable part of the cell is its background. If that is no button, nothing is connected.
// The context object ends the connection when it is destroyed.
void onClick(O_OItemDelegateTextFrame* cell, QObject* context, const std::function<void()>& action)
{
    if (auto button = qobject_cast<QQuickAbstractButton*>(cell->background))
        QObject::connect(button, &QQuickAbstractButton::clicked, context, action);
}

} // namespace

QString XM_RIG_UserWindow::readPassword()
{
    O_OKeyValueModel* store = O_OMySql2::instance()->keyValue;
    return store ? store->getText(passwordKey) : QString();
}

// The parent argument is ignored and the window is always top-level. The cast picks the QWindow
// constructor, since a bare nullptr would also fit the one taking a render control.
XM_RIG_UserWindow::XM_RIG_UserWindow(QWindow*)
    : QQuickWindow(static_cast<QWindow*>(nullptr))
{
    // The user is set directly below instead of through setUser, as nobody can be connected to the
    // signal during construction.
    storedPassword = readPassword();
    // The rig starts as the normal user whenever a password is stored (the
    // root applies it at start), so no fallback to the normal user waits for
    // this window: one would only undo a switch made in its first seconds.
    if (!storedPassword.isEmpty())
        currentUser = 1;

    setTitle(QStringLiteral("切换用户"));
    resize(400, 320);

    overlay = new QQuickRectangle(contentItem());
    overlay->setColor(Qt::white);
    // Puts the overlay above the column, although the column is added to the window later and
    // would otherwise be drawn on top.
    overlay->setZ(99);
    overlay->setVisible(false);
    O_OUi::anchorsFill(overlay, contentItem());
    auto overlayColumn = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(overlayColumn, overlay);
    messageText = new O_OTextCenterAuto(nullptr);
    messageText->setText(QStringLiteral("设置成功"));
    overlayColumn->push_back(messageText, La(La::Fill), La(La::Fill));
    overlayOkButton = okCell();
    overlayColumn->push_back(buttonRow(overlayOkButton), La(La::Fill), La(La::HeightPart, 4));
    // Closing a message just uncovers the window again; the chosen user, page and typed texts stay
    // as they were.
    onClick(overlayOkButton, this, [this] { overlay->setVisible(false); });

    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 6;
    O_OUi::setParentAnchorsFill(column, contentItem());

    userBox = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
    // An empty item takes the place of a missing combo box, so the row keeps its shape. confirm
    // then goes by the page alone.
    QQuickItem* boxItem = userBox ? static_cast<QQuickItem*>(userBox) : new QQuickItem(nullptr);
    // The positions match the user numbers, 0 for super and 1 for normal, and both confirm and the
    // handler below compare against them.
    if (userBox)
        userBox->setModel(QStringList{QStringLiteral("超级用户"), QStringLiteral("普通用户")});
    column->push_back(labelled(QStringLiteral("用户:"), boxItem), La(La::Fill), La(La::Fill));

    auto change = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    change->spacing = rowSpacing;
    changeButton = new O_ORadioButton(nullptr);
    changeButton->radio = false;
    changeButton->text->setText(QStringLiteral("修改密码"));
    change->push_back(new QQuickItem(nullptr), La(La::Fill), La(La::Fill));
    change->push_back(changeButton, La(La::Fill), La(La::Fill));
    column->push_back(change, La(La::Fill), La(La::Fixed, 45));
    changeRow = change;

    pages = new O_OStackLayoutView(nullptr);
    column->push_back(pages, La(La::Fill), La(La::Fill));
    passwordEdit = new O_OLineEditFrameAuto(nullptr);
    // The order of adding sets the page numbers: this login page is 0 and the change page below is
    // 1, which confirm tests for.
    pages->anchorsFill(labelled(QStringLiteral("密码:"), passwordEdit), true);
    oldPasswordEdit = new O_OLineEditFrameAuto(nullptr);
    newPasswordEdit = new O_OLineEditFrameAuto(nullptr);
    auto changePage = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    changePage->spacing = rowSpacing;
    changePage->push_back(labelled(QStringLiteral("原密码:"), oldPasswordEdit), La(La::Fill), La(La::Fill));
    changePage->push_back(labelled(QStringLiteral("新密码:"), newPasswordEdit), La(La::Fill), La(La::Fill));
    pages->anchorsFill(changePage);
    pages->setCurrentIndex(0);
    for (O_OLineEditFrameAuto* edit : {passwordEdit, oldPasswordEdit, newPasswordEdit})
        edit->setText(QString());

    okButton = okCell();
    column->push_back(buttonRow(okButton), La(La::Fill), La(La::Fill));

    if (userBox) {
        // Choosing the normal user blanks the password parts, as that switch needs none. Opacity
        // leaves the layout unchanged, where hiding could move the other rows. Disabling is needed
        // too, because a fully transparent item still receives input.
        connect(userBox, &QQuickComboBox::currentIndexChanged, this, [this] {
            const bool super = userBox->currentIndex() == 0;
            for (QQuickItem* item : {changeRow, static_cast<QQuickItem*>(pages)}) {
                item->setEnabled(super);
                item->setOpacity(super ? 1 : 0);
            }
        });
    }
    // Flips between the two pages: 1 - 0 is 1 and 1 - 1 is 0. A third page would need another
    // rule.
    connect(changeButton, &O_ORadioButton::checkedChanged, this,
            [this] { pages->setCurrentIndex(1 - pages->currentIndex); });
    onClick(okButton, this, [this] { confirm(); });
}

// Handles three cases in order. The normal user is set without a password. On the change page the
// password is replaced and the current user stays. Otherwise the typed password is checked and the
// super user is set. An empty storedPassword skips the comparison in the last two.
void XM_RIG_UserWindow::confirm()
{
    if (userBox && userBox->currentIndex() == 1) {
        setUser(1);
        showMessage(QStringLiteral("已切换为普通用户。"));
        return;
    }
    // Reached with the super user chosen in the box, or with no box at all.
    if (pages->currentIndex == 1) {
        if (!storedPassword.isEmpty() && oldPasswordEdit->text() != storedPassword) {
            showMessage(QStringLiteral("密码错误!"));
            return;
        }
        // The copy in memory is replaced first, so the next confirm compares with the new
        // password. An empty new password means that none is asked for from then on.
        storedPassword = newPasswordEdit->text();
        showMessage(QStringLiteral("密码修改成功!"));
        if (O_OKeyValueModel* store = O_OMySql2::instance()->keyValue)
            store->updateText(passwordKey, storedPassword);
        return;
    }
    if (!storedPassword.isEmpty() && passwordEdit->text() != storedPassword) {
        showMessage(QStringLiteral("密码错误!"));
        return;
    }
    setUser(0);
    showMessage(QStringLiteral("成功切换为超级用户!"));
}

// Choosing the user already active emits nothing, though confirm still shows its message. The
// field is set before the signal, so receivers read the new user.
void XM_RIG_UserWindow::setUser(int user)
{
    if (user == currentUser)
        return;
    currentUser = user;
    emit currentUserChanged();
}

// Returns at once instead of waiting for the overlay's button, so confirm goes on to save the
// password while the message is up. A later message replaces the text of an earlier one.
void XM_RIG_UserWindow::showMessage(const QString& text)
{
    messageText->setText(text);
    overlay->setVisible(true);
}
