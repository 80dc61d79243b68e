/*
 * Drives the attribute panel through a real window: a test loads task lines, makes one current,
 * waits until the panel and its cells have followed, then clicks or types and reads the line's
 * text back from the task table. Cells are found by object names that end in the panel's row
 * number, list entries by names that end in the entry's index. The view follows through the event
 * loop, so nearly every step waits for its result before the next one relies on it. Each test
 * builds its own rig, so no table or panel state passes between tests.
 */
#include "AttributeViewRig.h"
#include "KTry.h"
#include "WaitLimit.h"

#include "../QtMyTable/TaskProgramRig.h"

#include <QtQuick/private/qquicktableview_p.h>
#include <QSignalSpy>
#include <QTranslator>

// The panel's QML document offscreen: the controller hands the document's
// panel to the view, and the user's choices and texts reach the task line.
class tst_O_OAttributeTableQml : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controllerSetsTheViewsModelOnce();
    void comboPickAndCommittedTextReachTheLine();
    void cellsShowTheNextLine();
    void comboShowsChineseAndWritesItsItem();

private:
    // The text a combo cell or list entry draws.
    static QString drawnText(QQuickItem* item);
};

void tst_O_OAttributeTableQml::initTestCase()
{
    // QtTest runs none of the test functions once initTestCase fails, so a run without a chosen
    // platform stops here. An unset variable counts as empty.
    QVERIFY(!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"));
}

void tst_O_OAttributeTableQml::controllerSetsTheViewsModelOnce()
{
    AttributeViewRig rig;
    // A document that fails to load has no root object; the message then carries the first QML
    // error. The isEmpty() check keeps first() off an empty list.
    QVERIFY2(rig.view.rootObject(), qPrintable(rig.view.errors().isEmpty() ? QString() : rig.view.errors().first().toString()));
    auto* controller = rig.view.rootObject()->findChild<O_OAttributeTable*>();
    QVERIFY(controller);
    QCOMPARE(controller->get_model(), rig.panel());
    // The cast needs the private Qt Quick header. The view's model is a QVariant, so the next
    // comparison takes the object pointer out of it.
    auto* tableView = qobject_cast<QQuickTableView*>(controller->get_o_oAttributeTableView());
    QVERIFY(tableView);
    QCOMPARE(tableView->model().value<QObject*>(), rig.panel());

    QSignalSpy viewChanged(controller, &O_OAttributeTable::o_oAttributeTableViewChanged);
    QSignalSpy modelChanged(controller, &O_OAttributeTable::modelChanged);
    controller->set_o_oAttributeTableView(tableView);
    controller->set_model(rig.panel());
    // Counts cannot be negative, so a sum of 0 proves that neither setter signalled when given the
    // value it already had.
    QCOMPARE(viewChanged.count() + modelChanged.count(), 0);
    // From QML the model property changes only itself.
    controller->set_model(nullptr);
    QCOMPARE(modelChanged.count(), 1);
    // The controller's own model is null by now, yet the view still holds the panel.
    QCOMPARE(tableView->model().value<QObject*>(), rig.panel());
}

void tst_O_OAttributeTableQml::comboPickAndCommittedTextReachTheLine()
{
    AttributeViewRig rig;
    rig.view.show();
    // Clicks and focus need an exposed window, so nothing is sent before this.
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(0);
    O_OAttributeTableModel* panel = rig.panel();
    TaskProgramRig::load(table, {{QStringLiteral("Loop  010Hn0005Ts"), QStringLiteral("note")}});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(panel->attributeType, int(O_OCommandTableModel::Loop), TestSupport::hangLimitMs);
    // The panel's type alone does not prove that the cells exist, so the wait for a visible cell
    // comes on top.
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_1")), TestSupport::hangLimitMs);

    // A committed text: click into the count, type, Return.
    QQuickItem* count = rig.visibleItem(QStringLiteral("attributeInput_2"));
    QVERIFY(count);
    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(count));
    // Keys go to the item with the focus; typed before the click took effect, they would miss the
    // count.
    KTRY_VERIFY_WITH_TIMEOUT(count->hasActiveFocus(), TestSupport::hangLimitMs);
    // Qt 5 has no keyClicks for a window: one key after the other.
    QTest::keyClick(&rig.view, '1');
    QTest::keyClick(&rig.view, '2');
    QTest::keyClick(&rig.view, Qt::Key_Return);
    // The typed 12 takes the place of 0005 and is padded to four digits: Hn0005Ts becomes
    // Hn0012Ts.
    KTRY_COMPARE_WITH_TIMEOUT(table->data(0, Explain, Qt::DisplayRole).toString(), QStringLiteral("Loop  010Hn0012Ts"),
        TestSupport::hangLimitMs);
    QVERIFY(panel->changed);

    // A combo pick with the keyboard: the count form becomes Cval.
    QQuickItem* form = rig.visibleItem(QStringLiteral("attributeCombo_1"));
    QVERIFY(form);
    // Focus is given directly because a click would open the list, as the mouse pick further down
    // does.
    form->forceActiveFocus();
    KTRY_VERIFY_WITH_TIMEOUT(form->hasActiveFocus(), TestSupport::hangLimitMs);
    QTest::keyClick(&rig.view, Qt::Key_Down);
    KTRY_COMPARE_WITH_TIMEOUT(panel->getItemComboBoxCurrentIndex(1), 1, TestSupport::hangLimitMs);
    // The count survives the change of form but loses its padding and the Ts: Hn0012Ts becomes
    // HnCval12.
    KTRY_COMPARE_WITH_TIMEOUT(table->data(0, Explain, Qt::DisplayRole).toString(), QStringLiteral("Loop  010HnCval12"),
        TestSupport::hangLimitMs);
    // Rewriting the command text must leave the note in the other column alone.
    QCOMPARE(table->data(0, Annotation, Qt::DisplayRole).toString(), QStringLiteral("note"));
    // The label of row 2 follows the choice made in row 1.
    QCOMPARE(panel->data(2, 0, Qt::DisplayRole).toString(), QStringLiteral("Cval:"));

    // A pick with the mouse from the opened list: C counter.
    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(form));
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeComboItem_2")), TestSupport::hangLimitMs);
    // Entries count from 0, so this is the third form, after the plain count and Cval. It turns
    // HnCval12 into HnC12.
    QQuickItem* counter = rig.visibleItem(QStringLiteral("attributeComboItem_2"));
    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(counter));
    KTRY_COMPARE_WITH_TIMEOUT(table->data(0, Explain, Qt::DisplayRole).toString(), QStringLiteral("Loop  010HnC12"),
        TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(!rig.visibleItem(QStringLiteral("attributeComboItem_2")), TestSupport::hangLimitMs);
}

// From line to line each cell shows the new line's own rows, with no cell
// of the line before left over, and a list left open goes away with its cell.
void tst_O_OAttributeTableQml::cellsShowTheNextLine()
{
    AttributeViewRig rig;
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(0);
    O_OAttributeTableModel* panel = rig.panel();
    TaskProgramRig::load(table, {{QStringLiteral("Delay==M05"), QString()},
                                 {QStringLiteral("TW=12    CH300 OFF 485-2"), QString()},
                                 {QStringLiteral("Jump  Hn ====012"), QString()}});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(panel->attributeType, int(O_OCommandTableModel::Delay), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeInput_1")), TestSupport::hangLimitMs);
    QCOMPARE(rig.visibleItem(QStringLiteral("attributeInput_1"))->property("text").toString(), QStringLiteral("05"));

    TaskProgramRig::makeCurrent(table, 1);
    KTRY_COMPARE_WITH_TIMEOUT(panel->attributeType, int(O_OCommandTableModel::TW), TestSupport::hangLimitMs);
    // Both lines have an input in row 1, so its presence proves nothing; the wait is for the text
    // to go from 05 to 300.
    KTRY_COMPARE_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeInput_1"))->property("text").toString(),
                              QStringLiteral("300"), 1000);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_3")), TestSupport::hangLimitMs);
    QQuickItem* port = rig.visibleItem(QStringLiteral("attributeCombo_3"));
    // 485-2 is the second port of the list, hence index 1.
    KTRY_COMPARE_WITH_TIMEOUT(port->property("currentIndex").toInt(), 1, TestSupport::hangLimitMs);
    // Open the port list, then move on to a line of three rows.
    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(port));
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeComboItem_1")), TestSupport::hangLimitMs);
    TaskProgramRig::makeCurrent(table, 2);
    KTRY_COMPARE_WITH_TIMEOUT(panel->attributeType, int(O_OCommandTableModel::Jump), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(!rig.visibleItem(QStringLiteral("attributeComboItem_1")), TestSupport::hangLimitMs);
    KTRY_COMPARE_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeInput_1"))->property("text").toString(),
                              QStringLiteral("012"), 1000);
    // Three rows are numbered 0 to 2, so an input in row 4 could only be left from another line.
    QVERIFY(!rig.visibleItem(QStringLiteral("attributeInput_4")));
    // Leaving with the list open must not write a pick into the line that was left.
    QCOMPARE(table->data(1, Explain, Qt::DisplayRole).toString(), QStringLiteral("TW=12    CH300 OFF 485-2"));
}

// Looks at the direct children only and returns the first text that is not empty. A child without
// a text property yields an empty string and is passed over.
QString tst_O_OAttributeTableQml::drawnText(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        const QString text = child->property("text").toString();
        // The drop-down arrow is a text item too and must not be taken for the cell's word.
        if (!text.isEmpty() && text != QStringLiteral("\u25BE"))
            return text;
    }
    return QString();
}

// Under the Chinese UI the choice cell and its list draw the words in
// Chinese, the words of the line: the pick writes the drawn word into it.
void tst_O_OAttributeTableQml::comboShowsChineseAndWritesItsItem()
{
    QTranslator words;
    QVERIFY2(words.load(QStringLiteral(KORVANE_TR_QM)), KORVANE_TR_QM);
    // Installed before the rig exists, so texts evaluated while the document loads are already
    // Chinese.
    QVERIFY(QCoreApplication::installTranslator(&words));
    // A failed check returns from the middle of the test, so the removal sits in a destructor.
    // Locals die in reverse order: first the rig, then this guard, then the translator it points
    // to.
    struct Uninstall {
        QTranslator* words;
        ~Uninstall() { QCoreApplication::removeTranslator(words); }
    } uninstall{&words};

    AttributeViewRig rig;
    rig.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.view));
    O_OTaskTableModel* table = rig.table(0);
    O_OAttributeTableModel* panel = rig.panel();
    TaskProgramRig::load(table, {{QStringLiteral("TW=12    通道300 断开 485-2"), QString()}});
    TaskProgramRig::makeCurrent(table, 0);
    KTRY_COMPARE_WITH_TIMEOUT(panel->attributeType, int(O_OCommandTableModel::TW), TestSupport::hangLimitMs);
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeCombo_2")), TestSupport::hangLimitMs);
    QQuickItem* state = rig.visibleItem(QStringLiteral("attributeCombo_2"));
    KTRY_COMPARE_WITH_TIMEOUT(drawnText(state), QStringLiteral("断开"), TestSupport::hangLimitMs);

    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(state));
    KTRY_VERIFY_WITH_TIMEOUT(rig.visibleItem(QStringLiteral("attributeComboItem_0")), TestSupport::hangLimitMs);
    QQuickItem* on = rig.visibleItem(QStringLiteral("attributeComboItem_0"));
    QCOMPARE(drawnText(on), QStringLiteral("闭合"));
    QTest::mouseClick(&rig.view, Qt::LeftButton, Qt::NoModifier, rig.centreOf(on));
    // Only the state word changes; channel 300 and port 485-2 stay as loaded.
    KTRY_COMPARE_WITH_TIMEOUT(table->data(0, Explain, Qt::DisplayRole).toString(),
                              QStringLiteral("TW=12    通道300 闭合 485-2"), 1000);
    // The cell is looked up again, so the check holds even if the write replaced the item behind
    // the name.
    KTRY_COMPARE_WITH_TIMEOUT(drawnText(rig.visibleItem(QStringLiteral("attributeCombo_2"))), QStringLiteral("闭合"),
        TestSupport::hangLimitMs);
}

QTEST_MAIN(tst_O_OAttributeTableQml)
#include "tst_O_OAttributeTableQml.moc"
