/*
 * Tests the centre message box at two levels: the controller alone with hand-made items, and the
 * controller inside its QML document, hosted by CenterBox. Names set on the controller decide how
 * many buttons the document shows; buttons register by index, get their label from the end of the
 * list, and report a click as that label. The document tests set names, show the window and then
 * wait for the row before touching a button, because the row is rebuilt when the names change.
 * initTestCase() registers the types first, without which the document could not be created.
 */
#include <QTest>
#include <QSignalSpy>

#include <QtQml/QQmlComponent>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickcheckbox_p.h>

#include "KTry.h"
#include "O_OCenterWindow.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"
#include "O_OWindowRegister.h"
#include "QtMyUiItemsRegister.h"
#include "QuickWindow.h"
#include "Ui.h"
#include "WindowTestHelpers.h"

using WindowTest::click;
using WindowTest::itemsByX;
using WindowTest::sceneRect;

namespace {

// The centre box document hosted the way the application's centre dialog
// hosts it: its own window and engine, the root item filling the window.
struct CenterBox
{
    // If the document can't be created, root and controller stay null and the error is logged. The
    // tests therefore check controller before they use anything else.
    CenterBox()
    {
        window.resize(350, 150);
        window.component->loadUrl(QUrl(QStringLiteral("qrc:/O_OCenterWindowQml.qml")));
        root = qobject_cast<QQuickItem*>(window.component->create());
        if (!root) {
            qWarning() << window.component->errorString();
            return;
        }
        O_OUi::setParentAnchorsFill(root, window.contentItem());
        controller = qobject_cast<O_OCenterWindow*>(Ui::findDirectChild(root, "O_OCenterWindow"));
    }

    // Searches the item tree on each call. Don't keep the result across set_names(), since the
    // rebuilt row has other buttons.
    QList<QQuickButton*> buttons() { return itemsByX<QQuickButton>(root); }
    // Reads the row afresh, so a comparison that waits can see the labels change.
    QStringList labels()
    {
        QStringList out;
        for (QQuickButton* b : buttons())
            out << b->text();
        return out;
    }

    // 350 x 150 here is what the geometry checks below count on: the row ends at x 350 and y 150.
    QuickWindow window;
    QQuickItem* root = nullptr;
    O_OCenterWindow* controller = nullptr;
};

} // namespace

// The centre message box: its controller and its document.
class tst_O_OCenterWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void startsWithOkOnly();
    void setNames_data();
    void setNames();
    void setRootEmitsOnlyOnChange();
    void textGetsLargeWrappingFont();
    void checkBoxIsLabelledAndHidden();
    void addButtonNamesFromTheEnd_data();
    void addButtonNamesFromTheEnd();
    void addButtonOutsideTheNamesRegistersNothing_data();
    void addButtonOutsideTheNamesRegistersNothing();
    void destroyedButtonLeavesOnlyItsOwnEntry();

    void documentNamesButtonsRightToLeft_data();
    void documentNamesButtonsRightToLeft();
    void documentFollowsChangedNames();
    void documentCheckBoxAndMessage();
};

void tst_O_OCenterWindow::initTestCase()
{
    registerQtMyUiItemTypes();
    registerO_OWindowTypes();
    registerO_OWindowTypes(); // a second call must be harmless
}

void tst_O_OCenterWindow::startsWithOkOnly()
{
    O_OCenterWindow box;
    QCOMPARE(box.names, QStringList{"OK"});
    QVERIFY(!box.root && !box.text && !box.checkBox);
    QVERIFY(box.buttons.isEmpty());
}

void tst_O_OCenterWindow::setNames_data()
{
    QTest::addColumn<QStringList>("before");
    // "before" prepares the box, "set" is the call under test, and "emitted" is how many signals
    // that call may send.
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("emitted");

    QTest::newRow("new list") << QStringList{"OK"} << QStringList{"Yes", "No"} << QStringList{"Yes", "No"} << 1;
    QTest::newRow("same list again") << QStringList{"Yes", "No"} << QStringList{"Yes", "No"} << QStringList{"Yes", "No"} << 0;
    QTest::newRow("order matters") << QStringList{"Yes", "No"} << QStringList{"No", "Yes"} << QStringList{"No", "Yes"} << 1;
    // An empty list turns into {"OK"} before it is compared with the current names. That differs
    // from {"Yes", "No"}, so one signal is due; in the next row it equals the current list, so
    // none is.
    QTest::newRow("empty becomes OK") << QStringList{"Yes", "No"} << QStringList{} << QStringList{"OK"} << 1;
    QTest::newRow("empty while only OK") << QStringList{"OK"} << QStringList{} << QStringList{"OK"} << 0;
}

void tst_O_OCenterWindow::setNames()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, set);
    QFETCH(QStringList, after);
    QFETCH(int, emitted);

    O_OCenterWindow box;
    // Done before the spy exists, so that this change is not counted.
    box.set_names(before);
    QSignalSpy spy(&box, &O_OCenterWindow::namesChanged);
    box.set_names(set);
    QCOMPARE(box.names, after);
    QCOMPARE(spy.count(), emitted);
    box.set_names(set);
    QCOMPARE(spy.count(), emitted); // the same list twice changes nothing
    // Reads through the meta-object, the way a QML binding does, to show that the property and the
    // field agree.
    QCOMPARE(box.property("names").toStringList(), after);
}

void tst_O_OCenterWindow::setRootEmitsOnlyOnChange()
{
    O_OCenterWindow box;
    QSignalSpy spy(&box, &O_OCenterWindow::rootChanged);
    QQuickItem item;
    box.set_root(&item);
    box.set_root(&item);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(box.root, &item);
    // Going back to null is a change too and brings the count to 2.
    box.set_root(nullptr);
    QCOMPARE(spy.count(), 2);
}

void tst_O_OCenterWindow::textGetsLargeWrappingFont()
{
    O_OCenterWindow box;
    QSignalSpy spy(&box, &O_OCenterWindow::textChanged);
    O_OTextCenterAuto text;
    box.set_text(&text);
    // The repeated call must not emit again, so the count stays at 1.
    box.set_text(&text);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(text.font().pixelSize(), 30);
    // Wrap breaks between words where it can and inside a word where it must, so a long word can't
    // run out of the box.
    QCOMPARE(text.wrapMode(), QQuickText::Wrap);
}

void tst_O_OCenterWindow::checkBoxIsLabelledAndHidden()
{
    O_OCenterWindow box;
    QSignalSpy spy(&box, &O_OCenterWindow::checkBoxChanged);
    QQuickCheckBox check;
    // Made visible first, so that the hidden state checked at the end must come from
    // set_checkBox().
    check.setVisible(true);
    box.set_checkBox(&check);
    box.set_checkBox(&check);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(check.text(), QStringLiteral("Don't prompt again"));
    QVERIFY(!check.isVisible());
}

// The label is names[count - 1 - index]. With three names, index 0 gets names[2] = "3" and index 2
// gets names[0] = "1".
void tst_O_OCenterWindow::addButtonNamesFromTheEnd_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("one") << QStringList{"OK"} << QStringList{"OK"};
    QTest::newRow("A, B") << QStringList{"A", "B"} << QStringList{"B", "A"};
    QTest::newRow("OK, Cancel") << QStringList{"OK", "Cancel"} << QStringList{"Cancel", "OK"};
    QTest::newRow("three") << QStringList{"1", "2", "3"} << QStringList{"3", "2", "1"};
}

void tst_O_OCenterWindow::addButtonNamesFromTheEnd()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, labels);

    O_OCenterWindow box;
    box.set_names(names);
    QSignalSpy clicks(&box, &O_OCenterWindow::clicked);
    QList<QQuickButton*> made;
    for (int i = 0; i < names.size(); ++i) {
        made << new QQuickButton;
        // The label is there as soon as addButton() returns, even while later buttons have yet to
        // register.
        box.addButton(i, made.last());
        QCOMPARE(made.last()->text(), labels.at(i));
        QCOMPARE(box.buttons.value(i), made.last());
    }
    // Emitting the signal directly stands for a click, so this test needs no window.
    emit made.first()->clicked();
    QCOMPARE(clicks.count(), 1);
    // The answer is the label, not the index: for {"A", "B"} the button at index 0 answers "B".
    QCOMPARE(clicks.at(0).at(0).toString(), labels.first());
    // The box doesn't own the buttons. It must notice their destruction and drop its entries, or
    // the map would keep dangling pointers.
    qDeleteAll(made);
    QVERIFY(box.buttons.isEmpty());
}

void tst_O_OCenterWindow::addButtonOutsideTheNamesRegistersNothing_data()
{
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("then");
    QTest::addColumn<int>("index");

    // With two names the valid indexes are 0 and 1. Index 2 would read names[2 - 1 - 2] =
    // names[-1], so it has to be refused.
    QTest::newRow("index equal to count") << QStringList{"A", "B"} << QStringList{"A", "B"} << 2;
    QTest::newRow("far beyond") << QStringList{"A"} << QStringList{"A"} << 1000;
    QTest::newRow("negative") << QStringList{"A", "B"} << QStringList{"A", "B"} << -1;
    // Index 2 was valid for three names, but by the time the button registers one name is left.
    // The check must use the current list.
    QTest::newRow("list shrank before the button registered")
        << QStringList{"A", "B", "C"} << QStringList{"X"} << 2;
}

void tst_O_OCenterWindow::addButtonOutsideTheNamesRegistersNothing()
{
    QFETCH(QStringList, first);
    QFETCH(QStringList, then);
    QFETCH(int, index);

    O_OCenterWindow box;
    box.set_names(first);
    box.set_names(then);
    QQuickButton button;
    // A marker text that shows whether addButton() relabelled a button it refused.
    button.setText(QStringLiteral("unchanged"));
    box.addButton(index, &button);
    QVERIFY(box.buttons.isEmpty());
    QCOMPARE(button.text(), QStringLiteral("unchanged"));

    // A refused button must not be connected either, or its click would send an answer that
    // belongs to no name.
    QSignalSpy clicks(&box, &O_OCenterWindow::clicked);
    emit button.clicked();
    QCOMPARE(clicks.count(), 0);

    // Index 0 is valid here, so the null button alone is the reason for refusing.
    box.addButton(0, nullptr);
    QVERIFY(box.buttons.isEmpty());
}

void tst_O_OCenterWindow::destroyedButtonLeavesOnlyItsOwnEntry()
{
    O_OCenterWindow box;
    box.set_names({"A", "B"});
    auto* old = new QQuickButton;
    auto* replacement = new QQuickButton;
    box.addButton(1, old);
    box.addButton(1, replacement); // the rebuilt row registered first
    // Both buttons registered under index 1. Removing the entry by index alone would throw out the
    // replacement, so the entry may go only if it still holds the destroyed button.
    delete old;
    QCOMPARE(box.buttons.value(1), replacement);
    delete replacement;
    QVERIFY(box.buttons.isEmpty());
}

void tst_O_OCenterWindow::documentNamesButtonsRightToLeft_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("leftToRight");
    // clickAt counts from the left, while names count from the right: position 1 of {"Cancel",
    // "OK"} is the first name, "OK".
    QTest::addColumn<int>("clickAt");
    QTest::addColumn<QString>("answer");

    QTest::newRow("OK and Cancel, right one") << QStringList{"OK", "Cancel"} << QStringList{"Cancel", "OK"} << 1 << "OK";
    QTest::newRow("A and B, first one") << QStringList{"A", "B"} << QStringList{"B", "A"} << 0 << "B";
    QTest::newRow("empty list, OK only") << QStringList{} << QStringList{"OK"} << 0 << "OK";
}

void tst_O_OCenterWindow::documentNamesButtonsRightToLeft()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, leftToRight);
    QFETCH(int, clickAt);
    QFETCH(QString, answer);

    CenterBox box;
    QVERIFY(box.controller);
    // The document exposes its controller as t_t; it must be the same object that was found among
    // the children.
    QCOMPARE(box.root->property("t_t").value<QObject*>(), box.controller);
    box.controller->set_names(names);
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    KTRY_COMPARE(box.labels(), leftToRight);
    // Equal sizes show that no entry is left over from the default row that existed before
    // set_names().
    QCOMPARE(box.controller->buttons.size(), leftToRight.size());

    // Taken after the wait, so these pointers belong to the finished row.
    const QList<QQuickButton*> buttons = box.buttons();
    for (QQuickButton* b : buttons) {
        QCOMPARE(b->width(), 100.0);
        QCOMPARE(b->height(), 50.0);
    }
    // The last button touches the lower right corner of the 350 x 150 window.
    QCOMPARE(sceneRect(buttons.last()).right(), 350.0);
    QCOMPARE(sceneRect(buttons.last()).bottom(), 150.0);

    QSignalSpy clicks(box.controller, &O_OCenterWindow::clicked);
    click(buttons.at(clickAt));
    KTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), answer);
}

void tst_O_OCenterWindow::documentFollowsChangedNames()
{
    CenterBox box;
    QVERIFY(box.controller);
    box.controller->set_names({"1", "2", "3"});
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    KTRY_COMPARE(box.labels(), (QStringList{"3", "2", "1"}));

    // Shrinking rebuilds the row; no button may be named from a stale index.
    box.controller->set_names({"X"});
    KTRY_COMPARE(box.labels(), QStringList{"X"});
    // Labels and map are awaited separately, because an old button leaves the map when it is
    // destroyed, which may come after it has left the row.
    KTRY_COMPARE(box.controller->buttons.size(), 1);

    box.controller->set_names({"Y", "Z"});
    KTRY_COMPARE(box.labels(), (QStringList{"Z", "Y"}));
    QSignalSpy clicks(box.controller, &O_OCenterWindow::clicked);
    // The rightmost button carries the first name, so the answer must be "Y". This also shows that
    // buttons of a rebuilt row are connected.
    click(box.buttons().last());
    KTRY_COMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("Y"));
}

void tst_O_OCenterWindow::documentCheckBoxAndMessage()
{
    CenterBox box;
    QVERIFY(box.controller);
    // The document has to hand its text and check box to the controller while it is created, as
    // nothing is shown yet.
    QVERIFY(box.controller->text);
    QVERIFY(qobject_cast<O_OTextCenterAuto*>(box.controller->text));
    QVERIFY(box.controller->checkBox);
    QCOMPARE(box.controller->checkBox->text(), QStringLiteral("Don't prompt again"));
    QVERIFY(!box.controller->checkBox->isVisible());

    const QString longText = QStringLiteral("This message is long enough that it cannot stand on one line of the box");
    box.controller->text->setText(longText);
    box.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box.window));
    QQuickText* text = box.controller->text;
    KTRY_COMPARE(text->height(), 100.0); // the box less its 50 px button row
    QCOMPARE(text->width(), 350.0);
    QVERIFY(text->lineCount() > 1);
    // fontInfo tells the size really used, which may be smaller than the 30 px that set_text()
    // asks for but must not exceed it.
    QVERIFY(text->fontInfo().property("pixelSize").toInt() <= 30);

    // The check box starts hidden, so it is shown first and its width awaited before its place
    // beside the leftmost button is measured.
    box.controller->checkBox->setVisible(true);
    KTRY_VERIFY(box.controller->checkBox->width() > 0);
    QVERIFY(sceneRect(box.controller->checkBox).right() <= sceneRect(box.buttons().first()).left());
}

QTEST_MAIN(tst_O_OCenterWindow)
#include "tst_o_ocenterwindow.moc"
