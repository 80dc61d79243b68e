/*
 * Tests the dialog and message windows that are built in C++, without a QML document: their sizes,
 * their button rows and the answers they give. Question collects the answers of an
 * O_ODialogWindow, and small subclasses open protected members of the other windows for reading.
 * The two dialog families differ: O_ODialogWindow answers with the button's text and also answers
 * when it is closed or hidden, while O_ODialogWindowBase answers with an index and stays silent on
 * closing. Tests show a window and wait for its exposure before they click or measure the finished
 * layout.
 */
#include "KTry.h"
#include "WaitLimit.h"
#include <QSignalSpy>
#include <QTest>

#include <QtQuickTemplates2/private/qquickbutton_p.h>

#include "O_ODialogTextWindow.h"
#include "O_ODialogWindow.h"
#include "O_ODialogWindowBase.h"
#include "O_OSimpleWindow.h"
#include "O_OSimplesWindow.h"
#include "O_OTextCenterAuto.h"
#include "Tr.h"
#include "Ui.h"
#include "WindowTestHelpers.h"

using WindowTest::click;
using WindowTest::itemsByX;
using WindowTest::sceneRect;

namespace {

// The controller-password prompt's question: Cancel, then OK.
struct Question
{
    // The connection is made once and serves all later showings. The lambda keeps this object's
    // address, so a Question must not be copied or moved.
    Question()
    {
        window.setButton({Tr::instance()->cancel, Tr::instance()->ok});
        QObject::connect(&window, &O_ODialogWindow::clicked, &window,
                         [this](const QString& text) {
                             answers.append(text);
                             // Visibility is sampled inside the slot, because afterwards the
                             // window is hidden in any case and the order could no longer be told.
                             visibleAtAnswer.append(window.isVisible());
                         });
    }

    bool showAndWait()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Returns the first button with this text, or null if there is none. Callers that click the
    // result must pass a label given to setButton().
    QQuickButton* button(const QString& text)
    {
        for (QQuickButton* b : itemsByX<QQuickButton>(window.contentItem())) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    O_ODialogWindow window;
    QStringList answers;
    QList<bool> visibleAtAnswer;
};

// Opens the centre item and the button bar to the tests. What centre() returns changes when the
// dialog is first shown, so call it again after showing.
class BaseDialog : public O_ODialogWindowBase
{
public:
    BaseDialog() : O_ODialogWindowBase(QString(), Qt::ApplicationModal) {}
    QQuickItem* centre() const { return centerItem; }
    QQuickItem* bar() const { return buttonBar; }
};

class SimpleWindow : public O_OSimpleWindow
{
public:
    SimpleWindow() : O_OSimpleWindow(Qt::NonModal) {}
    QQuickAbstractButton* ok() const { return okButton; }
    QQuickAbstractButton* cancel() const { return cancelButton; }
    QQuickItem* centre() const { return centerArea; }
};

class SimplesWindow : public O_OSimplesWindow
{
public:
    explicit SimplesWindow(int n) : O_OSimplesWindow(n, Qt::NonModal) {}
    QList<QQuickButton*> row() const { return buttons; }
    QQuickItem* centre() const { return centerArea; }
};

// Null means either no such window or more than one, so a non-null result proves that exactly one
// exists. Hidden windows count too, as allWindows() lists them.
O_ODialogTextWindow* textWindow()
{
    O_ODialogTextWindow* found = nullptr;
    for (QWindow* w : QGuiApplication::allWindows()) {
        if (auto* t = qobject_cast<O_ODialogTextWindow*>(w)) {
            if (found)
                return nullptr; // more than one
            found = t;
        }
    }
    return found;
}

} // namespace

// Dialog and message windows built in code.
class tst_O_ODialogWindow : public QObject
{
    Q_OBJECT

private slots:
    void dialogHasTitleSizeAndModality();
    void buttonsShareTheRightHalfInListOrder();
    void answersExactlyOncePerShowing_data();
    void answersExactlyOncePerShowing();
    void centerItemFillsTheCentreArea();
    void dialogInFrontOfAnOwnerStillCloses();

    void baseButtonsAreRightAlignedSixths_data();
    void baseButtonsAreRightAlignedSixths();
    void baseAnswersIndexAndClosingAnswersNothing();
    void baseCenterItemGivenBeforeInitIsPlaced();

    void showTextKeepsOneWindow();

    void simpleWindowCancelHides();
    void simplesWindowSharesItsRow_data();
    void simplesWindowSharesItsRow();
};

void tst_O_ODialogWindow::dialogHasTitleSizeAndModality()
{
    QWindow owner;
    O_ODialogWindow window(&owner);
    QCOMPARE(window.title(), QStringLiteral("Warning"));
    QCOMPARE(window.size(), QSize(350, 200));
    QCOMPARE(window.minimumSize(), QSize(350, 200));
    QCOMPARE(window.modality(), Qt::ApplicationModal);
    // The owner is the transient parent, which places the dialog in front of it, but not the
    // QObject parent, so it does not delete the dialog.
    QCOMPARE(window.parent(), nullptr);
    QCOMPARE(window.transientParent(), &owner);
}

void tst_O_ODialogWindow::buttonsShareTheRightHalfInListOrder()
{
    Question q;
    QVERIFY(q.showAndWait());
    const QList<QQuickButton*> buttons = itemsByX<QQuickButton>(q.window.contentItem());
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Cancel"));
    QCOMPARE(buttons.at(1)->text(), QStringLiteral("OK"));
    const QRectF bar = sceneRect(q.window.buttonBar);
    QCOMPARE(bar.height(), 50.0); // a quarter of 200
    QCOMPARE(sceneRect(q.window.centerArea).height(), 150.0);
    // Filler 175, then two equal buttons with 6 px gaps.
    QCOMPARE(sceneRect(buttons.at(0)).left(), 181.0);
    // Behind the 175 px filler and two 6 px gaps, 350 - 175 - 12 = 163 px remain, so each button
    // is 81.5 wide and the second starts at 268.5.
    QCOMPARE(buttons.at(0)->width(), buttons.at(1)->width());
    QCOMPARE(sceneRect(buttons.at(1)).right(), 350.0);
    QCOMPARE(buttons.at(0)->height(), 50.0);
}

void tst_O_ODialogWindow::answersExactlyOncePerShowing_data()
{
    // Each entry of "endings" is one showing and how it ends: a button label to click, or close or
    // hide. "answers" holds one entry for each of them.
    QTest::addColumn<QStringList>("endings");
    QTest::addColumn<QStringList>("answers");

    QTest::newRow("OK button") << QStringList{"OK"} << QStringList{"OK"};
    QTest::newRow("Cancel button") << QStringList{"Cancel"} << QStringList{"Cancel"};
    QTest::newRow("close") << QStringList{"close"} << QStringList{""};
    QTest::newRow("hide") << QStringList{"hide"} << QStringList{""};
    // The first ending must not use up the dialog: its once-only guard has to start anew with each
    // showing.
    QTest::newRow("closed, then shown again and cancelled")
        << QStringList{"close", "Cancel"} << QStringList{"", "Cancel"};
    QTest::newRow("four showings, buttons stay")
        << QStringList{"OK", "hide", "Cancel", "close"} << QStringList{"OK", "", "Cancel", ""};
}

void tst_O_ODialogWindow::answersExactlyOncePerShowing()
{
    QFETCH(QStringList, endings);
    QFETCH(QStringList, answers);

    // One Question serves all endings of a row, so the buttons have to survive being closed and
    // shown again.
    Question q;
    for (int i = 0; i < endings.size(); ++i) {
        QVERIFY(q.showAndWait());
        // At i = 2 exactly the two earlier answers may be present. A late duplicate of the last
        // one would show up here.
        QCOMPARE(q.answers.size(), i); // showing answers nothing
        const QString& ending = endings.at(i);
        if (ending == "close")
            q.window.close();
        else if (ending == "hide")
            q.window.hide();
        else
            click(q.button(ending));
        // Waits because the answer need not arrive within the click itself. Clicking also closes
        // the window, and a second answer for that closing would break the count.
        KTRY_COMPARE_WITH_TIMEOUT(q.answers.size(), i + 1, TestSupport::hangLimitMs);
        QVERIFY(!q.window.isVisible());
    }
    // Anything still queued from the last ending would show up here.
    QCoreApplication::processEvents();
    QCOMPARE(q.answers, answers);
    // A button's answer arrives with the window already closed.
    QVERIFY(!q.visibleAtAnswer.contains(true));
}

void tst_O_ODialogWindow::dialogInFrontOfAnOwnerStillCloses()
{
    QQuickWindow owner;
    owner.resize(600, 400);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Application modality and a visible owner apply together here; answering must hide the dialog
    // and leave the owner on screen.
    O_ODialogWindow window(&owner);
    window.setButton({QStringLiteral("Yes")});
    QSignalSpy spy(&window, &O_ODialogWindow::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    click(itemsByX<QQuickButton>(window.contentItem()).at(0));
    KTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Yes"));
    QVERIFY(!window.isVisible());
    QVERIFY(owner.isVisible());
}

void tst_O_ODialogWindow::centerItemFillsTheCentreArea()
{
    O_ODialogWindow window;
    auto* item = new QQuickItem;
    window.setCenterItem(item);
    QCOMPARE(item->parentItem(), window.centerArea);
    // Both the visual parent and the QObject parent are set, so the centre area owns the item and
    // the test doesn't delete it.
    QCOMPARE(item->parent(), window.centerArea);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    KTRY_COMPARE(item->size(), QSizeF(350, 150));
}

void tst_O_ODialogWindow::baseButtonsAreRightAlignedSixths_data()
{
    QTest::addColumn<int>("count");
    // The divisor of the bar width is the button count, but at least 6. On a 350 px bar two
    // buttons are about 58.3 wide, and eight are 43.75.
    QTest::addColumn<double>("share");

    QTest::newRow("two buttons, sixths") << 2 << 6.0;
    QTest::newRow("six buttons, sixths") << 6 << 6.0;
    QTest::newRow("eight buttons, eighths") << 8 << 8.0;
}

void tst_O_ODialogWindow::baseButtonsAreRightAlignedSixths()
{
    QFETCH(int, count);
    QFETCH(double, share);

    BaseDialog dialog;
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(i);
    // Given before the dialog is shown, so the texts must be kept until the row is built.
    dialog.setButton(texts); // before init
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(350, 200));
    const QList<QQuickButton*> buttons = itemsByX<QQuickButton>(dialog.contentItem());
    QCOMPARE(buttons.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(buttons.at(i)->text(), texts.at(i));
        QCOMPARE(buttons.at(i)->width(), dialog.bar()->width() / share);
    }
    // With fewer than six buttons the free space lies on the left, as the last one still ends at
    // the window's right edge.
    QCOMPARE(sceneRect(buttons.last()).right(), 350.0);
}

void tst_O_ODialogWindow::baseAnswersIndexAndClosingAnswersNothing()
{
    BaseDialog dialog;
    QCOMPARE(dialog.title(), QStringLiteral("Warning"));
    dialog.setButton({"a", "b", "c"});
    QSignalSpy spy(&dialog, &O_ODialogWindowBase::clicked);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The spy is already listening, so the total of 1 after the second showing proves that this
    // closing sent nothing.
    dialog.close();
    KTRY_VERIFY(!dialog.isVisible());

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    click(itemsByX<QQuickButton>(dialog.contentItem()).at(2));
    KTRY_COMPARE(spy.count(), 1);
    // The third button answers 2: indexes count from 0 in list order.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QVERIFY(!dialog.isVisible());

    // A title passed to the constructor replaces the default "Warning". This window is never
    // shown, so both values hold from construction on.
    O_ODialogWindowBase titled(QStringLiteral("Title"), Qt::NonModal);
    QCOMPARE(titled.title(), QStringLiteral("Title"));
    QCOMPARE(titled.modality(), Qt::NonModal);
}

void tst_O_ODialogWindow::baseCenterItemGivenBeforeInitIsPlaced()
{
    BaseDialog dialog;
    auto* early = new QQuickItem;
    dialog.setCenterItem(early);
    // Before the first showing there is no container yet, and the field holds the given item
    // itself.
    QCOMPARE(dialog.centre(), early);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Showing replaces the field with a container and puts the early item into it. Code that reads
    // the field must know which of the two it holds.
    QVERIFY(dialog.centre() != early);
    QCOMPARE(early->parentItem(), dialog.centre());

    auto* late = new QQuickItem;
    // Once the container exists, an item goes straight into it. The early item is not removed and
    // keeps filling the same area.
    dialog.setCenterItem(late);
    QCOMPARE(late->parentItem(), dialog.centre());
    KTRY_COMPARE(late->size(), QSizeF(350, 150));
    QCOMPARE(early->size(), QSizeF(350, 150));
}

void tst_O_ODialogWindow::showTextKeepsOneWindow()
{
    // The test holds no pointer from this static call, so it looks the window up among the
    // application's windows.
    O_ODialogTextWindow::showText(QStringLiteral("first"), QStringLiteral("One"));
    O_ODialogTextWindow* window = textWindow();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->title(), QStringLiteral("One"));

    O_ODialogTextWindow::showText(QStringLiteral("second"), QStringLiteral("Two"));
    // The same pointer means that the second call reused the window. The single text item below
    // shows that the message was replaced, not stacked on the first.
    QCOMPARE(textWindow(), window);
    QCOMPARE(window->title(), QStringLiteral("Two"));
    const QList<O_OTextCenterAuto*> texts = itemsByX<O_OTextCenterAuto>(window->contentItem());
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.at(0)->text(), QStringLiteral("second"));
    KTRY_COMPARE(texts.at(0)->size(), QSizeF(350, 150));

    const QList<QQuickButton*> buttons = itemsByX<QQuickButton>(window->contentItem());
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.at(0)->text(), QStringLiteral("Sure"));
    click(buttons.at(0));
    // The pointer is read after the click, which needs the window to be hidden and not destroyed.
    KTRY_VERIFY(!window->isVisible());
}

void tst_O_ODialogWindow::simpleWindowCancelHides()
{
    SimpleWindow window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.ok() && window.cancel());
    QCOMPARE(window.ok()->text(), QStringLiteral("Sure"));
    QCOMPARE(window.cancel()->text(), QStringLiteral("Cancel"));
    // The row height depends on the font, so it is computed here and used for both the buttons and
    // the centre area.
    const double rowHeight = Ui::fontCnY(1.8421052631578947);
    QCOMPARE(window.ok()->height(), rowHeight);
    // Margins of 6 px on both sides leave 388 px, and the button takes a sixth, about 64.7. Its
    // right edge is at 400 - 6 = 394.
    QCOMPARE(window.cancel()->width(), (400 - 12) / 6.0);
    QCOMPARE(sceneRect(window.cancel()).right(), 394.0);
    QVERIFY(sceneRect(window.ok()).right() < sceneRect(window.cancel()).left());
    // The height loses two 6 px margins, the 6 px gap above the row and the row itself.
    QCOMPARE(sceneRect(window.centre()), QRectF(6, 6, 388, 300 - 12 - 6 - rowHeight));

    click(window.ok());
    // OK has no closing action in the base window; a subclass decides what it does. Cancel alone
    // hides it.
    QVERIFY(window.isVisible());
    click(window.cancel());
    KTRY_VERIFY(!window.isVisible());
}

void tst_O_ODialogWindow::simplesWindowSharesItsRow_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("no buttons, filler only") << 0;
    QTest::newRow("three buttons, four equal parts") << 3;
}

void tst_O_ODialogWindow::simplesWindowSharesItsRow()
{
    QFETCH(int, count);

    SimplesWindow window(count);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(650, 650));
    QCOMPARE(window.row().size(), count);
    // The filler counts as one more part, and each button adds one 6 px gap. For three buttons
    // this is (650 - 12 - 18) / 4 = 155.
    const double part = (650 - 12 - 6 * count) / double(count + 1);
    for (QQuickButton* button : window.row()) {
        QVERIFY(button->text().isEmpty());
        QCOMPARE(button->width(), part);
    }
    // last() needs a non-empty list, and a count of 0 leaves just the filler. Otherwise the row
    // ends at the margin, 650 - 6 = 644.
    if (count)
        QCOMPARE(sceneRect(window.row().last()).right(), 644.0);
    QCOMPARE(window.centre()->width(), 638.0);
}

QTEST_MAIN(tst_O_ODialogWindow)
#include "tst_o_odialogwindow.moc"
