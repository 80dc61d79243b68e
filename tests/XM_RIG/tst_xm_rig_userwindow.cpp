// The rig's user window on a real settings store: the four messages of
// "确定", the password change kept in the store under "密码", the pages and
// the change row by user choice, and the level a stored password gives at
// start.

#include "O_OItemDelegateTextFrame.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OMySql2.h"
#include "O_ORadioButton.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "QtMyFile.h"
#include "TempDocuments.h"
#include "XM_RIG_UserWindow.h"

#include <QSignalSpy>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QTest>

namespace {
// Valid only after initTestCase() has initialised O_OMySql2, since the pointer is read from the
// singleton on each call.
O_OKeyValueModel* store()
{
    return O_OMySql2::instance()->keyValue;
}

// Emits the button's signal directly, with no mouse event involved, so the cell's position and
// enabled state play no part. The cell's background must be a QQuickAbstractButton, because the
// cast result is used unchecked.
void click(O_OItemDelegateTextFrame* cell)
{
    emit qobject_cast<QQuickAbstractButton*>(cell->background)->clicked();
}
} // namespace

// The home member is constructed with the test object, so it exists before the first slot runs and
// lasts until the last one is done.
class tst_XM_RIG_UserWindow : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void confirm_data();
    void confirm();
    void userChoiceHidesThePasswordPages();
    void emptyNewPasswordRemovesTheProtection();
};

void tst_XM_RIG_UserWindow::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(store());
}

// Qt Test runs this before each data row too, so a password left by one row can't set the starting
// level of the next. An empty text counts as no password.
void tst_XM_RIG_UserWindow::init()
{
    store()->updateText(XM_RIG_UserWindow::passwordKey, QString());
}

void tst_XM_RIG_UserWindow::confirm_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("choice");   // the combo box: 0 super user, 1 normal user
    QTest::addColumn<bool>("change");  // "修改密码" page
    QTest::addColumn<QString>("first");  // password, or old password
    QTest::addColumn<QString>("second"); // new password
    QTest::addColumn<QString>("message");
    // The level expected after the click, with 0 for the super user and 1 for the normal user. The
    // level at the start follows from the stored column: 1 with a password, 0 without.
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("no password: any text makes the super user")
            << "" << 0 << false << "x" << "" << "成功切换为超级用户!" << 0 << 0 << "";
    // Starts at level 1 because P1 is stored, and the match moves it to 0, which is the one signal
    // expected.
    QTest::newRow("stored password: the right one")
            << "P1" << 0 << false << "P1" << "" << "成功切换为超级用户!" << 0 << 1 << "P1";
    QTest::newRow("stored password: case matters")
            << "P1" << 0 << false << "p1" << "" << "密码错误!" << 1 << 0 << "P1";
    QTest::newRow("normal user asks for nothing")
            << "P1" << 1 << false << "" << "" << "已切换为普通用户。" << 1 << 0 << "P1";
    // Changing the password doesn't switch the level: the window starts at 1 and stays there,
    // although the combo box says super user.
    QTest::newRow("change with the old password")
            << "P1" << 0 << true << "P1" << "P2" << "密码修改成功!" << 1 << 0 << "P2";
    QTest::newRow("change with a wrong old password")
            << "P1" << 0 << true << "P2" << "P3" << "密码错误!" << 1 << 0 << "P1";
    // The level is still 0 after P3 is stored, as a new password doesn't demote the window that
    // set it.
    QTest::newRow("first password without an old one")
            << "" << 0 << true << "" << "P3" << "密码修改成功!" << 0 << 0 << "P3";
}

void tst_XM_RIG_UserWindow::confirm()
{
    QFETCH(QString, stored);
    QFETCH(int, choice);
    QFETCH(bool, change);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(int, user);
    QFETCH(int, emitted);
    QFETCH(QString, storedAfter);
    // Must come before the window is built, because the starting level depends on what is stored
    // by then.
    store()->updateText(XM_RIG_UserWindow::passwordKey, stored);
    XM_RIG_UserWindow window;
    // A stored password starts the normal user, no fallback needed.
    QCOMPARE(window.currentUser, stored.isEmpty() ? 0 : 1);
    // Created after the window, so the level set during construction isn't counted.
    QSignalSpy changed(&window, &XM_RIG_UserWindow::currentUserChanged);
    window.userBox->setCurrentIndex(choice);
    if (change) {
        emit window.changeButton->clicked(nullptr);
        QCOMPARE(window.pages->currentIndex, 1);
        window.oldPasswordEdit->setText(first);
        window.newPasswordEdit->setText(second);
    } else {
        window.passwordEdit->setText(first);
    }
    QVERIFY(!window.overlay->isVisible());
    click(window.okButton);
    QCOMPARE(window.messageText->text(), message);
    QVERIFY(window.overlay->isVisible());
    QCOMPARE(window.currentUser, user);
    QCOMPARE(changed.count(), emitted);
    // The store and the window's own copy must agree after the click, whether the change was
    // accepted or refused.
    QCOMPARE(store()->getText(XM_RIG_UserWindow::passwordKey), storedAfter);
    QCOMPARE(window.storedPassword, storedAfter);
    click(window.overlayOkButton);
    QVERIFY(!window.overlay->isVisible());
    // The same again: the message, no second change.
    click(window.okButton);
    QCOMPARE(changed.count(), emitted);
}

void tst_XM_RIG_UserWindow::userChoiceHidesThePasswordPages()
{
    XM_RIG_UserWindow window;
    QCOMPARE(window.title(), QStringLiteral("切换用户"));
    QCOMPARE(window.size(), QSize(400, 320));
    window.userBox->setCurrentIndex(1);
    // Checked without waiting, so the opacity has to reach its end value at once.
    QCOMPARE(window.changeRow->opacity(), 0.0);
    QVERIFY(!window.pages->isEnabled());
    window.userBox->setCurrentIndex(0);
    QCOMPARE(window.changeRow->opacity(), 1.0);
    QVERIFY(window.pages->isEnabled());
    // Every click on "修改密码" flips the page.
    for (int expected : {1, 0, 1}) {
        // A new window shows page 0, so three clicks give 1, 0, 1.
        emit window.changeButton->clicked(nullptr);
        QCOMPARE(window.pages->currentIndex, expected);
    }
}

void tst_XM_RIG_UserWindow::emptyNewPasswordRemovesTheProtection()
{
    store()->updateText(XM_RIG_UserWindow::passwordKey, QStringLiteral("P1"));
    {
        // The inner scope destroys this window before the next one is built, so the result can
        // reach the second window only through shared state such as the store.
        XM_RIG_UserWindow window;
        emit window.changeButton->clicked(nullptr);
        window.oldPasswordEdit->setText(QStringLiteral("P1"));
        window.newPasswordEdit->setText(QString());
        click(window.okButton);
        QCOMPARE(window.messageText->text(), QStringLiteral("密码修改成功!"));
    }
    XM_RIG_UserWindow next;
    QCOMPARE(next.currentUser, 0);
    next.passwordEdit->setText(QStringLiteral("anything"));
    click(next.okButton);
    QCOMPARE(next.messageText->text(), QStringLiteral("成功切换为超级用户!"));
}

QTEST_MAIN(tst_XM_RIG_UserWindow)
#include "tst_xm_rig_userwindow.moc"
