/*
 * Loads the settings menu QML into a real window and checks that it follows the shared menu model.
 * The test fills an O_OTaskMenu, shares it, shows the view, then switches the numbering from 67 to
 * 23 and back, watching the first group's height and the controller's signal. Heights are polled
 * with a time limit after a switch, because the layout may settle only once events are processed.
 */
#include "KTry.h"
#include "O_OTableMenu.h"
#include "O_OTaskMenu.h"
#include "O_OTaskMenuModel.h"
#include "O_OTaskTableRegister.h"
#include "WaitLimit.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

// The settings menu view: five groups over the five pages, the run/stop group
// as tall as the numbering's tasks. With KORVANE_GRAB_DIR set, the view is
// grabbed at both numberings to PNG files there.
class tst_O_OTableMenuView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void groupsFollowTheNumbering();

private:
    void grab(QQuickView& view, const QString& name);
};

void tst_O_OTableMenuView::initTestCase()
{
    // Qt Quick Controls fixes its style when the controls are first loaded, so this must come
    // before a view loads its QML.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerO_OTaskTableTypes();
}

void tst_O_OTableMenuView::grab(QQuickView& view, const QString& name)
{
    const QString dir = qEnvironmentVariable("KORVANE_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // A failed QVERIFY returns from grab only; the calling test goes on, already marked as failed.
    QVERIFY(view.grabWindow().save(dir + QLatin1Char('/') + name));
}

void tst_O_OTableMenuView::groupsFollowTheNumbering()
{
    O_OTaskMenu menu;
    O_OTaskMenu::setShared(&menu);
    // Both values are set before the QML loads and read back from the pages below, 31 as "English"
    // and 7 as "07".
    menu.language = 31;
    menu.deviceAddress1 = 7;

    QQuickView view;
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.resize(760, 900);
    view.setSource(QUrl(QStringLiteral("qrc:/O_OTableMenuQml.qml")));
    QString errors;
    for (const QQmlError& error : view.errors())
        errors += error.toString() + QLatin1Char('\n');
    QVERIFY2(view.status() == QQuickView::Ready, qPrintable(errors));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QVERIFY(menu.pageRunStop && menu.pageSystem && menu.pageCommunication && menu.pageAnalog && menu.pagePulse);
    QCOMPARE(menu.pageSystem->getItemComboBoxCurrentString(0), QStringLiteral("English"));
    QCOMPARE(menu.pageCommunication->data(4, 1, Qt::DisplayRole).toString(), QStringLiteral("07"));

    QQuickItem* root = view.rootObject();
    auto* controller = root->findChild<O_OTableMenu*>();
    QVERIFY(controller);
    QCOMPARE(controller->root(), root);
    KTRY_VERIFY_WITH_TIMEOUT(root->property("firstGroup").value<QQuickItem*>(), TestSupport::hangLimitMs);
    auto* first = root->property("firstGroup").value<QQuickItem*>();
    const qreal header = first->implicitHeight();
    // A row is 31 high, so 65 rows take 2015 plus the header, and the 21 rows of numbering 23 take
    // 651.
    QCOMPARE(first->height(), 65 * 31 + header);
    grab(view, QStringLiteral("settings-menu-67.png"));

    QSignalSpy numbering(controller, &O_OTableMenu::taskTypeChanged);
    menu.setTaskType(23);
    QCOMPARE(controller->taskType(), 23);
    KTRY_COMPARE_WITH_TIMEOUT(first->height(), 21 * 31 + header, TestSupport::hangLimitMs);
    QCOMPARE(menu.pageRunStop->rowCount(), 21);
    // Setting the same numbering again must not signal: the spy still holds one entry.
    menu.setTaskType(23);
    QCOMPARE(numbering.size(), 1);
    // Scrolled to the end, the last group shows the encoders.
    QMetaObject::invokeMethod(root, "positionViewAtEnd");
    QTest::qWait(50);
    grab(view, QStringLiteral("settings-menu-23.png"));

    menu.setTaskType(67);
    KTRY_COMPARE_WITH_TIMEOUT(first->height(), 65 * 31 + header, TestSupport::hangLimitMs);
    // menu is a local object, so the shared pointer is cleared before it goes out of scope.
    O_OTaskMenu::setShared(nullptr);
}

QTEST_MAIN(tst_O_OTableMenuView)
#include "tst_O_OTableMenuView.moc"
