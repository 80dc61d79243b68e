// The code editor item: key rules, completion, line numbers, highlighter
// replacement and the overlay marks, driven with real key events on the
// text area of an editor shown in an offscreen window.
#include "EventWait.h"
#include "O_OAir724Completer.h"
#include "O_OAir724CompleterItem.h"
#include "O_OAir724Highlighter.h"
#include "O_OCodeEditor.h"
#include "O_OCodeEditorBackground.h"
#include "O_OCodeEditorForeground.h"
#include "O_OCodeEditorLineNumItem.h"
#include "O_OForeParenthesis.h"
#include "O_OTextEdit.h"
#include "O_OTextLeftAuto.h"
#include "O_OTextRightAuto.h"
#include "WaitLimit.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QFontMetricsF>
#include <QPointer>
#include <QQuickWindow>
#include <QScopedPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>
#include <QSignalSpy>

namespace {

// The window's contentItem is the parent of the editor, so `window` owns everything and `editor`
// is only a plain pointer into it. Resetting the window does not clear the pointer; whoever keeps
// the struct for reuse has to set it to null as well, because showRowsEditor() tests it.
struct Shown
{
    QScopedPointer<QQuickWindow> window;
    O_OCodeEditor* editor = nullptr;
};

// An editor of 600 x 400 in its own window, the text area focused.
bool show(Shown& shown, bool lineNumbers = true, const QSize& size = QSize(600, 400))
{
    // An item gets active focus only while its window has the keyboard focus, so the window is
    // shown and activated before the text area asks for it. A false return means later key events
    // would not reach the text area, so callers wrap the call in QVERIFY.
    shown.window.reset(new QQuickWindow);
    shown.window->resize(size);
    shown.editor = new O_OCodeEditor(lineNumbers, 0, 0, shown.window->contentItem());
    shown.editor->setSize(size);
    shown.window->show();
    shown.window->requestActivate();
    if (!QTest::qWaitForWindowActive(shown.window.data()))
        return false;
    shown.editor->textArea->forceActiveFocus();
    return shown.editor->textArea->hasActiveFocus();
}

// Delivers a key press the way the window does: the editor's filter first,
// the text area when the filter passes it on. True when the filter took it.
bool press(O_OCodeEditor* editor, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    // The event lives on the stack, which works because both eventFilter() and sendEvent() handle
    // it before they return. A press the filter takes gets no release event, only one that went
    // through to the text area does.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    if (editor->eventFilter(editor->textArea, &event))
        return true;
    QCoreApplication::sendEvent(editor->textArea, &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(editor->textArea, &release);
    return false;
}

// Sends one click per character through the window, so focus and filters act as they do for a
// user. toLatin1() limits it to Latin-1 text; other characters would arrive as 0.
void typeText(QWindow* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Reads the filtered model and not the list's delegates, so the answer is complete at once,
// including rows that are scrolled out or not yet created. shownRows() is the counterpart for what
// is on screen.
QStringList rowsOf(O_OAir724Completer* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->completionModel->rowCount(); ++i)
        rows << popup->completionModel->index(i, 0).data().toString();
    return rows;
}

// Position is relative to the parent item, so rectangles of two items compare only when their
// parents share an origin.
QRectF rectOf(const QQuickItem* item)
{
    return QRectF(item->position(), item->size());
}

// The shown rows of the popup: word and highlight.
QMap<QString, bool> shownRows(O_OAir724Completer* popup)
{
    QMap<QString, bool> rows;
    // The list is reached as a plain QQuickItem, so its contentItem, the parent of the delegates,
    // is read by property name. Its other children fail the cast below and are skipped. The map
    // sorts by word, so it says nothing about the order of rows.
    auto content = qvariant_cast<QQuickItem*>(popup->listView->property("contentItem"));
    for (QQuickItem* child : content->childItems()) {
        auto row = qobject_cast<O_OAir724CompleterItem*>(child);
        if (row && row->isVisible())
            rows.insert(row->text->text(), row->itemDelegate->property("highlighted").toBool());
    }
    return rows;
}

// Gives the visible number cells in child order, which need not be line order. Callers therefore
// go by each cell's index() and not by its place in this list.
QList<QQuickItem*> lineNumberCells(QQuickItem* list)
{
    QList<QQuickItem*> cells;
    auto content = qvariant_cast<QQuickItem*>(list->property("contentItem"));
    for (QQuickItem* child : content->childItems()) {
        if (qobject_cast<O_OCodeEditorLineNumItem*>(child) && child->isVisible())
            cells << child;
    }
    return cells;
}

} // namespace

// Qt Test runs the private slots in declaration order, and init() before every data row. Cases
// that only set text and a cursor share rowsEditor; cases that scroll, wait for the popup or swap
// the highlighter build their own Shown.
class tst_CodeEditor : public QObject
{
    Q_OBJECT
    // An editor shared by the rows of one case, made on its first row:
    // every row sets the whole text and the cursor or selection it starts
    // from, so no row depends on another.
    Shown rowsEditor;
    // Name of the test function rowsEditor was made for, empty while there is none. init()
    // compares it with the running function to decide whether the editor may stay.
    QByteArray rowsEditorCase;
    bool showRowsEditor();

private slots:
    void initTestCase();
    void init();
    void keyRules_data();
    void keyRules();
    void completionTimerDefaultsAndTrigger_data();
    void completionTimerDefaultsAndTrigger();
    void typedWordCompletesWithReturn();
    void popupMatches_data();
    void popupMatches();
    void popupWrapsAndGetIt();
    void popupWordList();
    void lineNumbersReachTheBottomAndGrow();
    void lineNumbersStayBesideChineseLines();
    void lineNumberHeightAfterFirstEditorIsGone();
    void setHighlighterReplacesAndDeletesLater();
    void bracketBoxes_data();
    void bracketBoxes();
    void selectionMarkers_data();
    void selectionMarkers();
    void markersPastTheViewAndScrolling();
};

// From here on debug messages are dropped and all other kinds go to stderr. The lambda captures
// nothing, as it must to convert to the plain function pointer Qt expects.
void tst_CodeEditor::initTestCase()
{
    // The factory's debug lines would drown the failures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// Between two rows of one case the function name is unchanged and the editor survives. With the
// first row of the next case the names differ, so the window goes first and then the pointer into
// it.
void tst_CodeEditor::init()
{
    // Gone before another case shows an editor.
    if (rowsEditorCase != QTest::currentTestFunction()) {
        rowsEditor.window.reset();
        rowsEditor.editor = nullptr;
        rowsEditorCase.clear();
    }
}

// The case name is stored only after show() has succeeded. After a failure it stays empty, so the
// next init() sees a difference, drops the half-made editor and the next row tries again. For an
// editor that already exists, the result tells whether the text area still has the focus.
bool tst_CodeEditor::showRowsEditor()
{
    if (!rowsEditor.editor) {
        if (!show(rowsEditor, false))
            return false;
        rowsEditorCase = QTest::currentTestFunction();
    }
    return rowsEditor.editor->textArea->hasActiveFocus();
}

// Columns are counted from the start of the line and tab stops stand at every sixth one.
// `consumed` is what press() must return: true means the editor's filter took the key and the text
// area did not see it, which can hold even when the text stays as it was.
void tst_CodeEditor::keyRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("cursor");
    // Keys and modifiers travel as int, so the enum values in the rows are cast to match the
    // column type, and keyRules() turns the modifiers back into flags.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<int>("expectedCursor");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<int>("saved");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("tab in column 0: six blanks") << "abc" << 0 << 0 << int(Qt::Key_Tab) << none
        << "      abc" << 6 << true << 0;
    // The blanks fill up to the next stop: 6 - 4 = 2 from column 4. On a stop, as in the next row,
    // a full six are added and the cursor goes from 6 to 12.
    QTest::newRow("tab in column 4: two blanks") << "abcd" << 4 << 4 << int(Qt::Key_Tab) << none
        << "abcd  " << 6 << true << 0;
    QTest::newRow("tab in column 6: six blanks") << "abcdef" << 6 << 6 << int(Qt::Key_Tab) << none
        << "abcdef      " << 12 << true << 0;
    // The selection 0 to 3 is not replaced. Blanks go in at the cursor, column 3, and 6 - 3 = 3 of
    // them reach the stop.
    QTest::newRow("tab keeps the selected text") << "abcdef" << 0 << 3 << int(Qt::Key_Tab) << none
        << "abc   def" << 6 << true << 0;
    // Backtab goes back to the previous stop but removes blanks only. From column 8 that is two
    // blanks; from column 6 the previous stop is 0, so all six go.
    QTest::newRow("backtab after eight blanks: back to 6") << "        x" << 8 << 8 << int(Qt::Key_Backtab)
        << int(Qt::ShiftModifier) << "      x" << 6 << true << 0;
    QTest::newRow("backtab after six blanks: all six") << "      x" << 6 << 6 << int(Qt::Key_Backtab)
        << int(Qt::ShiftModifier) << "x" << 0 << true << 0;
    // Four blanks stand before the cursor, yet only one goes, because column 6 is already a stop.
    QTest::newRow("backtab col 7 after letters: one") << "abc    x" << 7 << 7 << int(Qt::Key_Backtab)
        << int(Qt::ShiftModifier) << "abc   x" << 6 << true << 0;
    QTest::newRow("backtab after a letter: nothing") << "abcx" << 3 << 3 << int(Qt::Key_Backtab)
        << int(Qt::ShiftModifier) << "abcx" << 3 << true << 0;
    // Position 4 is the start of the second line. Backtab must neither join it to the first line
    // nor fall through to the text area, where it could move the focus.
    QTest::newRow("backtab in column 0: consumed") << "  x\n  y" << 4 << 4 << int(Qt::Key_Backtab)
        << int(Qt::ShiftModifier) << "  x\n  y" << 4 << true << 0;
    QTest::newRow("ctrl+s saves") << "a = 1" << 2 << 2 << int(Qt::Key_S) << ctrl << "a = 1" << 2 << true << 1;
    QTest::newRow("ctrl+shift+s saves") << "a = 1" << 2 << 2 << int(Qt::Key_S) << ctrlShift << "a = 1" << 2
        << true << 1;
    // The marker goes in at column 0, in front of the indent, and the cursor moves along by two,
    // from 5 to 7, so it stays at the same letter. Uncommenting moves it back by two.
    QTest::newRow("ctrl+/ comments before the indent") << "    a = 1" << 5 << 5 << int(Qt::Key_Slash) << ctrl
        << "//    a = 1" << 7 << true << 0;
    QTest::newRow("ctrl+/ uncomments column 0") << "//    a = 1" << 7 << 7 << int(Qt::Key_Slash) << ctrl
        << "    a = 1" << 5 << true << 0;
    QTest::newRow("ctrl+/ uncomments after blanks") << "    //a = 1" << 8 << 8 << int(Qt::Key_Slash)
        << ctrl << "    a = 1" << 6 << true << 0;
    // Only blanks may stand before a comment that is to be removed. Behind a tab the line is left
    // alone: the key is consumed, but no second marker is added either.
    QTest::newRow("ctrl+/ leaves tab-indented comment") << "\t//a" << 2 << 2 << int(Qt::Key_Slash) << ctrl
        << "\t//a" << 2 << true << 0;
    // The selection 2 to 7 is five characters long; with two added on each side the cursor ends at
    // 2 + 9 = 11. The operator * inside the selection does not count as a comment mark.
    QTest::newRow("ctrl+/ wraps a selection") << "y=a+b*c;" << 2 << 7 << int(Qt::Key_Slash) << ctrl
        << "y=/*a+b*c*/;" << 11 << true << 0;
    QTest::newRow("ctrl+/ unwraps a wrapped selection") << "y=/*a+b*c*/;" << 2 << 11 << int(Qt::Key_Slash)
        << ctrl << "y=a+b*c;" << 7 << true << 0;
    QTest::newRow("ctrl+/ wraps a short /*/") << "a/*/b" << 1 << 4 << int(Qt::Key_Slash) << ctrl
        << "a/*/*/*/b" << 8 << true << 0;
    QTest::newRow("other ctrl key passes") << "abc" << 1 << 1 << int(Qt::Key_Q) << ctrl << "abc" << 1
        << false << 0;
    // With the popup hidden, the keys it would use belong to the text area: the filter returns
    // false and the usual line break or cursor move follows.
    QTest::newRow("return without popup breaks the line") << "ab" << 2 << 2 << int(Qt::Key_Return) << none
        << "ab\n" << 3 << false << 0;
    QTest::newRow("up without popup moves the cursor") << "a\nb" << 3 << 3 << int(Qt::Key_Up) << none
        << "a\nb" << 1 << false << 0;
    QTest::newRow("escape passes") << "ab" << 1 << 1 << int(Qt::Key_Escape) << none << "ab" << 1 << false << 0;
}

void tst_CodeEditor::keyRules()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedText);
    QFETCH(int, expectedCursor);
    QFETCH(bool, consumed);
    QFETCH(int, saved);

    QVERIFY(showRowsEditor());
    Shown& shown = rowsEditor;
    QQuickTextArea* area = shown.editor->textArea;
    area->setText(text);
    // select() leaves the cursor at its second argument, so the cursor column holds for rows with
    // a selection too.
    if (selectionStart != cursor)
        area->select(selectionStart, cursor);
    else
        area->setCursorPosition(cursor);
    // The spy is made after the text and cursor are set, so it counts only signals caused by the
    // key itself.
    QSignalSpy saving(shown.editor, &O_OCodeEditor::saving);

    QCOMPARE(press(shown.editor, key, Qt::KeyboardModifiers(modifiers)), consumed);
    QCOMPARE(area->text(), expectedText);
    QCOMPARE(area->cursorPosition(), expectedCursor);
    QCOMPARE(saving.count(), saved);
    if (QByteArray(QTest::currentDataTag()) == "ctrl+/ wraps a selection") {
        // The wrapped text stays selected with its marks, from 2 to 11. That is what lets the same
        // key take them off again.
        QCOMPARE(area->selectedText(), QStringLiteral("/*a+b*c*/"));
        // And the second press restores the expression.
        QVERIFY(press(shown.editor, key, Qt::KeyboardModifiers(modifiers)));
        QCOMPARE(area->text(), text);
    }
}

// Every row types real characters after setting the text. The timer is meant to start only when a
// word is being written and no letter follows the cursor.
void tst_CodeEditor::completionTimerDefaultsAndTrigger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("started");

    QTest::newRow("word at the end of the line") << "a = 1\n" << 6 << "pri" << true;
    QTest::newRow("word before a blank") << "x  y" << 1 << "ab" << true;
    // Typing x gives "xabc" with the cursor at 1, directly before a letter, so the word under the
    // cursor is not at its end and nothing is offered.
    QTest::newRow("in front of letters") << "abc" << 0 << "x" << false;
    QTest::newRow("a blank typed") << "abc" << 3 << " " << false;
}

void tst_CodeEditor::completionTimerDefaultsAndTrigger()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(bool, started);

    Shown shown;
    QVERIFY(show(shown, false));
    QTimer* timer = shown.editor->completionTimer();
    QCOMPARE(timer->interval(), 50);
    // The timer repeats, so it does not end by itself after the first timeout;
    // typedWordCompletesWithReturn() checks that it has been stopped once the popup is up.
    QVERIFY(!timer->isSingleShot());
    shown.editor->textArea->setText(text);
    shown.editor->textArea->setCursorPosition(cursor);
    // Setting text and cursor from code must not count as typing, otherwise the check after
    // typeText() would prove nothing.
    QVERIFY(!timer->isActive());
    typeText(shown.window.data(), typed);
    // Read straight after typing, with no wait between, since a timeout after 50 ms may stop the
    // timer again.
    QCOMPARE(timer->isActive(), started);
}

void tst_CodeEditor::typedWordCompletesWithReturn()
{
    Shown shown;
    QVERIFY(show(shown, false));
    O_OAir724Completer* popup = shown.editor->completer;
    shown.editor->textArea->setText(QStringLiteral("x = 1\n"));
    shown.editor->textArea->setCursorPosition(6);
    typeText(shown.window.data(), QStringLiteral("els"));
    // The popup comes from a timer and not from the key press, so the event loop has to run until
    // it appears.
    WAIT_VERIFY_WITHIN(popup->isVisible(), TestSupport::hangLimitMs);
    QVERIFY(!shown.editor->completionTimer()->isActive());
    const QFontMetricsF metrics(shown.editor->textArea->font());
    const QRectF c = shown.editor->textArea->cursorRectangle();
    // The cursor is in the second line after "els" and the editor has no number column, so the
    // popup's left edge is the width of these three letters. Its top edge touches the bottom of
    // the cursor.
    QCOMPARE(popup->x(), metrics.horizontalAdvance(QStringLiteral("els")));
    QCOMPARE(popup->y(), c.y() + c.height());
    QCOMPARE(rowsOf(popup).mid(0, 2), QStringList({"else", "elseif"}));
    // The model is filled before the list has made its delegates, so the shown rows are waited
    // for, not read at once.
    WAIT_COMPARE(shownRows(popup).value("else"), true);
    // The default of true makes a row that is not shown fail here, instead of passing as one
    // without highlight. The checks after Down use the same trick.
    QCOMPARE(shownRows(popup).value("elseif", true), false);

    // Down moves the highlight, not the cursor; Return takes the word.
    const int cursor = shown.editor->textArea->cursorPosition();
    QTest::keyClick(shown.window.data(), Qt::Key_Down);
    QCOMPARE(shown.editor->textArea->cursorPosition(), cursor);
    QCOMPARE(popup->listView->property("currentIndex").toInt(), 1);
    QCOMPARE(shownRows(popup).value("else", true), false);
    QCOMPARE(shownRows(popup).value("elseif"), true);
    // Escape leaves the popup where it is.
    QTest::keyClick(shown.window.data(), Qt::Key_Escape);
    QVERIFY(popup->isVisible());
    QTest::keyClick(shown.window.data(), Qt::Key_Return);
    // The chosen word replaces the typed prefix: "els" becomes "elseif", not "elselseif", and
    // Return adds no line break.
    QCOMPARE(shown.editor->textArea->text(), QStringLiteral("x = 1\nelseif"));
    QVERIFY(!popup->isVisible());

    // A cursor move hides it.
    typeText(shown.window.data(), QStringLiteral(" ret"));
    WAIT_VERIFY_WITHIN(popup->isVisible(), TestSupport::hangLimitMs);
    QTest::keyClick(shown.window.data(), Qt::Key_Left);
    QVERIFY(!popup->isVisible());
}

// A prefix gives an empty list when nothing longer starts with it, and the popup then stays
// hidden. The last row has a word to offer, but a negative x puts its place outside the view, so
// it is hidden too.
void tst_CodeEditor::popupMatches_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<double>("x");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("els: else and elseif") << "els" << 10.0 << QStringList({"else", "elseif"});
    QTest::newRow("ret: return alone") << "ret" << 10.0 << QStringList({"return"});
    QTest::newRow("return is complete") << "return" << 10.0 << QStringList();
    QTest::newRow("while listed once and complete") << "while" << 10.0 << QStringList();
    QTest::newRow("case-sensitive") << "Return" << 10.0 << QStringList();
    QTest::newRow("blanks only") << "   " << 10.0 << QStringList();
    QTest::newRow("scrolled out to the left") << "ret" << -1.0 << QStringList();
}

void tst_CodeEditor::popupMatches()
{
    QFETCH(QString, prefix);
    QFETCH(double, x);
    QFETCH(QStringList, rows);

    // The popup is used on its own, without editor or window. setCompletionPrefix() takes the
    // position and the prefix, filters the words and decides about visibility in one call.
    O_OAir724Completer popup;
    QVERIFY(!popup.isVisible());
    QCOMPARE(popup.size(), QSizeF(200, 375));
    popup.setCompletionPrefix(x, 30, prefix);
    QCOMPARE(popup.isVisible(), !rows.isEmpty());
    if (rows.isEmpty())
        return;
    // Other languages may add longer words with the same start.
    QCOMPARE(rowsOf(&popup).mid(0, rows.size()), rows);
    // "ret" has to match "return" alone, so the whole list is compared here and not just its
    // beginning.
    if (prefix == "ret")
        QCOMPARE(rowsOf(&popup), rows);
    QCOMPARE(popup.listView->property("currentIndex").toInt(), 0);
    QCOMPARE(popup.position(), QPointF(x, 30));
}

void tst_CodeEditor::popupWrapsAndGetIt()
{
    O_OAir724Completer popup;
    popup.setCompletionPrefix(0, 0, QStringLiteral("els"));
    QVERIFY(popup.isVisible());
    const int count = popup.completionModel->rowCount();
    // With a single match up() and down() would stay on row 0, and the wrapping below could not be
    // told from standing still.
    QVERIFY(count >= 2);
    popup.up();
    QCOMPARE(popup.listView->property("currentIndex").toInt(), count - 1);
    popup.down();
    QCOMPARE(popup.listView->property("currentIndex").toInt(), 0);
    popup.down();
    // The highlight has gone from 0 up to the last row, down to 0 and on to 1, so row 1 is taken.
    // Taking a word hides the popup, and a second getIt() on the hidden popup gives an empty
    // string.
    QCOMPARE(popup.getIt(), rowsOf(&popup).at(1));
    QVERIFY(!popup.isVisible());
    QCOMPARE(popup.getIt(), QString());
}

void tst_CodeEditor::popupWordList()
{
    O_OAir724Completer popup;
    // This is the completer's full source model, before any prefix filters it. Equal numbers of
    // rows and of distinct words show that no word is listed twice; adding a word means changing
    // both counts.
    QAbstractItemModel* words = popup.completer->model();
    QCOMPARE(words->rowCount(), 449);
    QSet<QString> distinct;
    for (int i = 0; i < words->rowCount(); ++i)
        distinct.insert(words->index(i, 0).data().toString());
    QCOMPARE(distinct.size(), 449);
}

// Numbers are not tied to the line count: they fill the view below the text, and the list's model
// is made larger when the text outgrows it.
void tst_CodeEditor::lineNumbersReachTheBottomAndGrow()
{
    Shown shown;
    QVERIFY(show(shown, true, QSize(600, 700)));
    QQuickItem* list = shown.editor->lineNumbers;
    QVERIFY(list);
    QCOMPARE(list->width(), 40.0);
    shown.editor->textArea->setText(QStringLiteral("a\nb\nc"));
    // The list creates its cells some time after it is shown, so they are waited for.
    WAIT_VERIFY(!lineNumberCells(list).isEmpty());
    const double lineHeight = shown.editor->textArea->cursorRectangle().height();
    QList<QQuickItem*> cells = lineNumberCells(list);
    double bottom = 0;
    QSet<QString> numbers;
    for (QQuickItem* cell : cells) {
        auto item = static_cast<O_OCodeEditorLineNumItem*>(cell);
        QCOMPARE(cell->height(), lineHeight);
        // index() counts from 0, the shown number from 1.
        QCOMPARE(item->text->text(), QString::number(item->index() + 1));
        bottom = qMax(bottom, cell->y() + cell->height());
        numbers.insert(item->text->text());
    }
    // The text has three lines, so a "4" proves that the numbers go on past its end.
    QVERIFY(numbers.contains("1") && numbers.contains("3") && numbers.contains("4"));
    QVERIFY2(bottom >= list->height(), "numbers stop above the bottom of the view");

    QCOMPARE(list->property("model").toInt(), 1000);
    QStringList lines;
    for (int i = 0; i < 1200; ++i)
        lines << QStringLiteral("x = %1").arg(i);
    shown.editor->textArea->setText(lines.join('\n'));
    // The model starts at 1000 rows. Text of 1200 lines exceeds that, and the new size is the line
    // count plus 2000, that is 3200. It does not shrink again when the text becomes short.
    WAIT_COMPARE(list->property("model").toInt(), 1200 + 2000);
    shown.editor->textArea->setText(QStringLiteral("short"));
    QCOMPARE(list->property("model").toInt(), 3200);
}

// Lines holding Chinese keywords are as tall as the others: each number
// stays beside its line however many such lines come before it.
void tst_CodeEditor::lineNumbersStayBesideChineseLines()
{
    Shown shown;
    QVERIFY(show(shown, true, QSize(600, 700)));
    QQuickItem* list = shown.editor->lineNumbers;
    QVERIFY(list);
    const QStringList lines{QStringLiteral("local a = 1"), QStringLiteral("如果 a 那么"), QString(),
                            QStringLiteral("  打印(\"中文关键字\")"), QStringLiteral("结束"), QStringLiteral("b = 2"),
                            QStringLiteral("循环 直到 真"), QStringLiteral("c = 3")};
    shown.editor->textArea->setText(lines.join('\n'));
    QTextDocument* document = shown.editor->document;
    // More cells than lines are needed, so that each of the eight lines has its cell before the
    // comparison starts.
    WAIT_VERIFY(lineNumberCells(list).size() > lines.size());
    int checked = 0;
    for (QQuickItem* cell : lineNumberCells(list)) {
        const int line = static_cast<O_OCodeEditorLineNumItem*>(cell)->index();
        // Cells below the text have no block in the document to compare with.
        if (line >= lines.size())
            continue;
        // Neither view has been scrolled, so the y of a cell and the y of a text rectangle count
        // from the same top. An offset of a fraction of a pixel per line would add up, which is
        // why every line is checked and not just the first.
        const QRectF shownLine = shown.editor->textArea->positionToRectangle(document->findBlockByNumber(line).position());
        QVERIFY2(qAbs(cell->y() - shownLine.y()) < 0.5,
                 qPrintable(QString("number %1 at %2, its line at %3").arg(line + 1).arg(cell->y()).arg(shownLine.y())));
        QVERIFY2(qAbs(cell->height() - shownLine.height()) < 0.5,
                 qPrintable(QString("number %1 %2 high, its line %3").arg(line + 1).arg(cell->height()).arg(shownLine.height())));
        ++checked;
    }
    // Without this count a loop that skipped lines, or found no cell for them, would pass.
    QCOMPARE(checked, lines.size());
}

void tst_CodeEditor::lineNumberHeightAfterFirstEditorIsGone()
{
    Shown first;
    QVERIFY(show(first, true));
    // The first editor is gone: the new cells must not read its text area.
    first.window.reset();
    // Built by hand because this case needs no keyboard focus: it waits for the window to be
    // exposed, not active as show() does.
    Shown second;
    second.window.reset(new QQuickWindow);
    second.window->resize(600, 400);
    second.editor = new O_OCodeEditor(true, 0, 0, second.window->contentItem());
    second.editor->setSize(QSizeF(600, 400));
    second.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(second.window.data()));
    WAIT_VERIFY(!lineNumberCells(second.editor->lineNumbers).isEmpty());
    // The expected height comes from the second editor's own text area, the only one still alive.
    const double own = second.editor->textArea->cursorRectangle().height();
    for (QQuickItem* cell : lineNumberCells(second.editor->lineNumbers))
        QCOMPARE(cell->height(), own);
}

void tst_CodeEditor::setHighlighterReplacesAndDeletesLater()
{
    Shown shown;
    QVERIFY(show(shown, false));
    // A QPointer turns null when its object is destroyed, so the moment of deletion can be watched
    // without touching a dead object.
    QPointer<QStyleSyntaxHighlighter> initial = shown.editor->highlighter();
    QVERIFY(qobject_cast<O_OAir724Highlighter*>(initial.data()));
    QCOMPARE(initial->document(), shown.editor->document);

    auto next = new O_OAir724Highlighter;
    shown.editor->setHighlighter(next);
    QVERIFY(initial);  // deleted later, not now
    // The old highlighter lets go of the document at once, although it lives a little longer.
    // Otherwise two highlighters would format the same text until the event loop deletes the
    // first.
    QCOMPARE(initial->document(), nullptr);
    QCOMPARE(next->document(), shown.editor->document);
    WAIT_VERIFY(initial.isNull());

    QPointer<QStyleSyntaxHighlighter> second = next;
    // The editor also deletes highlighters handed to it from outside, so `next` must not be used
    // or deleted by the caller after this. Null is a valid argument and leaves the editor without
    // highlighting.
    shown.editor->setHighlighter(nullptr);
    QCOMPARE(shown.editor->highlighter(), nullptr);
    WAIT_VERIFY(second.isNull());
    shown.editor->textArea->setText(QStringLiteral("local x = 1"));
    // A highlighter puts its colours in the layout's formats and not in the text, so an empty list
    // shows that nothing has coloured the keyword.
    QCOMPARE(shown.editor->document->firstBlock().layout()->formats().size(), 0);
}

// The cursor stands between two characters, and a bracket on either side can count. `first` is the
// bracket at the cursor, `second` its partner, and `partner` the position of that partner in the
// whole document.
void tst_CodeEditor::bracketBoxes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("partner");  // -1: no boxes

    const QString twoLines = QStringLiteral("y = 1\nx = (a(b)c)");
    // The second line starts at position 6, so the outer brackets are at 10 and 16. The pair at 12
    // and 14 between them has to be counted and skipped, in both directions.
    QTest::newRow("before the opening bracket") << twoLines << 10 << "(" << ")" << 16;
    QTest::newRow("after the closing bracket") << twoLines << 17 << ")" << "(" << 10;
    // The cursor has ) on its left and ( on its right. The bracket on the right is taken, giving 3
    // and 5. In the next row the brace on the left wins over the square bracket on the right, so
    // the direction alone does not decide.
    QTest::newRow("forward wins between ) and (") << QStringLiteral("(a)(b)") << 3 << "(" << ")" << 5;
    QTest::newRow("braces backward between } and [") << QStringLiteral("{a}[b]") << 3 << "}" << "{" << 0;
    QTest::newRow("no partner") << QStringLiteral("f(a b") << 1 << "" << "" << -1;
    QTest::newRow("quote never pairs") << QStringLiteral("s = \"ab\"") << 4 << "" << "" << -1;
    // The search backwards begins at the very start of the document and has to end there without a
    // match.
    QTest::newRow("closing bracket first in document") << QStringLiteral(")abc") << 1 << "" << "" << -1;
    QTest::newRow("partner lines away") << QStringLiteral("f(\n  a,\n  b)") << 1 << "(" << ")" << 11;
}

void tst_CodeEditor::bracketBoxes()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, partner);

    QVERIFY(showRowsEditor());
    Shown& shown = rowsEditor;
    QQuickTextArea* area = shown.editor->textArea;
    area->setText(text);
    // The shared editor may already have its cursor at the wanted place, and a set to the same
    // position reports no change. Going elsewhere first makes the next line a real move that
    // updates the boxes.
    area->setCursorPosition(cursor == 0 ? 1 : 0);
    area->setCursorPosition(cursor);
    O_OCodeEditorForeground* fore = shown.editor->foreground;
    const QRectF c = area->cursorRectangle();
    // The band behind the current line follows the cursor in every row, with or without boxes.
    auto band = shown.editor->background->band;
    QCOMPARE(band->y(), c.y());
    QCOMPARE(band->height(), c.height());
    if (partner < 0) {
        QVERIFY(!fore->first->isVisible());
        QVERIFY(!fore->second->isVisible());
        return;
    }
    QVERIFY(fore->first->isVisible() && fore->second->isVisible());
    QCOMPARE(fore->first->text(), first);
    QCOMPARE(fore->second->text(), second);

    const QFontMetricsF metrics(area->font());
    const bool forward = first == "(" || first == "{" || first == "[";
    const double w = metrics.horizontalAdvance(first);
    // An opening bracket lies to the right of the cursor and its box starts at the cursor; a
    // closing one lies to the left, so its box starts one character width earlier.
    const QRectF expectedFirst(forward ? c.x() : c.x() - w, c.y(), w, c.height());
    QCOMPARE(rectOf(fore->first), expectedFirst);
    const QTextBlock partnerBlock = shown.editor->document->findBlock(partner);
    const QTextBlock cursorBlock = shown.editor->document->findBlock(cursor);
    // The partner's x is the width of the text before it in its own line. For position 16 in the
    // line starting at 6 that is the width of ten characters. Its y is the cursor line's plus one
    // height per line between them: two heights in the "partner lines away" row.
    const double x2 = metrics.horizontalAdvance(partnerBlock.text().left(partner - partnerBlock.position()));
    const double y2 = c.y() + (partnerBlock.blockNumber() - cursorBlock.blockNumber()) * c.height();
    QCOMPARE(rectOf(fore->second), QRectF(x2, y2, w, c.height()));
}

void tst_CodeEditor::selectionMarkers_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QList<int>>("lines");  // lines with a marker

    // "alpha = 1\nbeta = 22\ngamma = 333\n" then an empty fourth line.
    QTest::newRow("three whole lines and the empty fourth") << 0 << 32 << QList<int>({0, 1, 2, 3});
    QTest::newRow("middle of line 1 to middle of line 3") << 3 << 25 << QList<int>({0, 1});
    QTest::newRow("within one line") << 1 << 4 << QList<int>();
}

void tst_CodeEditor::selectionMarkers()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QList<int>, lines);

    QVERIFY(showRowsEditor());
    Shown& shown = rowsEditor;
    QQuickTextArea* area = shown.editor->textArea;
    area->setText(QStringLiteral("alpha = 1\nbeta = 22\ngamma = 333\n"));
    O_OCodeEditorForeground* fore = shown.editor->foreground;
    // An earlier, larger selection must not leave markers behind.
    area->select(0, 32);
    QCOMPARE(fore->used.size(), 4);
    area->select(start, end);

    const QFontMetricsF metrics(area->font());
    const double h = area->cursorRectangle().height();
    QList<QRectF> expected;
    for (int line : lines) {
        const QString text = shown.editor->document->findBlockByNumber(line).text();
        // An empty line has its marker at the left edge.
        const double tw = text.isEmpty() ? 0 : metrics.boundingRect(text).width();
        // Each marker is a bar 4 wide and one line high, standing right behind the text of its
        // line.
        expected << QRectF(tw, line * h + area->topPadding(), 4, h);
    }
    QList<QRectF> actual;
    for (QQuickRectangle* marker : fore->used) {
        QVERIFY(marker->isVisible());
        actual << rectOf(marker);
    }
    // The order of `used` is no promise, so the markers are sorted from top to bottom before they
    // are compared.
    std::sort(actual.begin(), actual.end(), [](const QRectF& a, const QRectF& b) { return a.y() < b.y(); });
    QCOMPARE(actual, expected);

    // Markers are kept for reuse: without a selection all of them move from `used` to `unused`,
    // and there they must be hidden or they would stay on screen.
    area->deselect();
    QVERIFY(fore->used.isEmpty());
    for (QQuickRectangle* marker : fore->unused)
        QVERIFY(!marker->isVisible());
}

// Markers are placed in view coordinates and only for lines in view, so they have to be laid out
// again whenever the content scrolls.
void tst_CodeEditor::markersPastTheViewAndScrolling()
{
    Shown shown;
    QVERIFY(show(shown, true, QSize(600, 300)));
    QQuickTextArea* area = shown.editor->textArea;
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    area->setText(lines.join('\n'));
    area->setCursorPosition(0);
    area->select(0, area->length());
    // The cursor follows to the end and the view scrolls there; back to top.
    shown.editor->textView->setContentY(0);
    O_OCodeEditorForeground* fore = shown.editor->foreground;
    QVERIFY(!fore->used.isEmpty());
    // Taken once and used for both scroll positions: markers have to stay inside the same
    // rectangle however far the text has moved.
    const QRectF view = shown.editor->viewRect;
    for (QQuickRectangle* marker : fore->used)
        QVERIFY2(view.contains(rectOf(marker)), "a marker outside the view");
    const int shownAtTop = fore->used.size();
    QVERIFY(shownAtTop < 100);

    shown.editor->textView->setContentY(400);
    QVERIFY(!fore->used.isEmpty());
    const double h = area->cursorRectangle().height();
    for (QQuickRectangle* marker : fore->used) {
        QVERIFY(view.contains(rectOf(marker)));
        // Every marker stands on a line boundary of the scrolled text.
        const double line = (marker->y() + 400) / h;
        QVERIFY2(qAbs(line - qRound(line)) < 0.01, "marker off its line after scrolling");
    }
}

// The main function made here creates the application object before the tests run. The moc output
// is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(tst_CodeEditor)
#include "tst_codeeditor.moc"
