/*
 * Builds a script editor around a text area, with optional line numbers, a background for the
 * current line, a foreground for bracket pairs and selection markers, and a completion popup. Key
 * presses pass through eventFilter() to keyPress(), which handles indentation, comments, saving
 * and the popup before the text area sees them. Text changes start a short timer, whose timeout
 * sends the word under the cursor to the completer. Cursor and selection changes redraw the
 * overlays, which work in view coordinates: text area positions minus the scroll offset.
 */
#include "O_OCodeEditor.h"

#include "La.h"
#include "O_OAir724Completer.h"
#include "O_OAir724Highlighter.h"
#include "O_OCodeEditorBackground.h"
#include "O_OCodeEditorForeground.h"
#include "O_OCodeEditorRegister.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OTextEdit.h"
#include "QFramedTextAttribute.h"
#include "QSyntaxStyle.h"
#include "Ui.h"

#include <QAbstractTextDocumentLayout>
#include <climits>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPair>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QQuickTextDocument>
#include <QVector>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

QColor O_OCodeEditor::backgroundColor = QColor(Qt::white);
QColor O_OCodeEditor::otherLinesNumberColor = QColor(Qt::black);
// Shared by the editors: the one built last wins, and the QPointer turns null when that text area
// is destroyed.
QPointer<QQuickTextArea> O_OCodeEditor::lastTextArea;

namespace {
constexpr int indentColumns = 6;
constexpr int completionDelayMs = 50;
constexpr double lineNumberWidth = 40;
constexpr double lineNumberGap = 3;
constexpr int initialLineRows = 1000;
constexpr int lineRowsSpare = 2000;
constexpr double markerWidth = 4;
// QTextDocument reports the end of a block as this character, not as a newline.
const QChar paragraphSeparator(0x2029);

// Entries 4 and 5 are the same pair, as the editor has always listed them.
const QVector<QPair<QString, QString>> parentheses = {
    {QStringLiteral("("), QStringLiteral(")")},
    {QStringLiteral("{"), QStringLiteral("}")},
    {QStringLiteral("["), QStringLiteral("]")},
    {QStringLiteral("\""), QStringLiteral("\"")},
    {QStringLiteral("\""), QStringLiteral("\"")},
    {QStringLiteral("'"), QStringLiteral("'")},
    {QStringLiteral("<"), QStringLiteral(">")},
};

// Reads the document a line at a time from the character after `start` in
// the direction of `step`, counting nested brackets; -1 when none closes.
// A line's text in one piece is far cheaper than one look-up per character.
int findPartner(QTextDocument* document, int start, int step, QChar a, QChar b)
{
    // The bracket at start is already counted. In "(a(b)c)" searched forwards from 0, the depth
    // goes to 2 at index 2, back to 1 at 4 and to 0 at 6, which is returned.
    int depth = 1;
    QTextBlock block = document->findBlock(start);
    // Relative to the block. Stepping back from column 0 gives -1, so the inner loop does nothing
    // and the search moves to the previous line.
    int index = start - block.position() + step;
    while (block.isValid()) {
        const QString text = block.text();
        if (step > 0) {
            for (int i = index; i < text.size(); ++i) {
                const QChar ch = text.at(i);
                if (ch == a)
                    ++depth;
                else if (ch == b && --depth == 0)
                    return block.position() + i;
            }
            block = block.next();
            index = 0;
        } else {
            for (int i = qMin(index, text.size() - 1); i >= 0; --i) {
                const QChar ch = text.at(i);
                if (ch == a)
                    ++depth;
                else if (ch == b && --depth == 0)
                    return block.position() + i;
            }
            block = block.previous();
            // Stands for the end of the previous line: qMin() cuts it down to that line's last
            // character, or to -1 when the line is empty.
            index = INT_MAX;
        }
    }
    return -1;
}

// A space counts too, so completion can start at the end of a word inside a line.
bool isLineEnd(QChar c)
{
    return c == QLatin1Char(' ') || c == paragraphSeparator;
}
}

O_OCodeEditor::O_OCodeEditor(bool withLineNumbers, int horizontalPolicy, int verticalPolicy,
                             QQuickItem* parent)
    : QQuickItem(parent)
{
    m_style = QSyntaxStyle::defaultStyle();
    m_framed = new QFramedTextAttribute(this);
    // Without a default style the two shared colours keep their earlier values.
    if (m_style) {
        backgroundColor = m_style->getFormat(QStringLiteral("Text")).background().color();
        otherLinesNumberColor = m_style->getFormat(QStringLiteral("LineNumber")).foreground().color();
    }
    m_framed->setSyntaxStyle(m_style);

    layout = new O_OLayout(O_OLayout::Row, false, this);
    layout->setParent(this);
    QQuickItemPrivate::get(layout)->anchors()->setFill(this);

    textView = new O_OTextEdit(horizontalPolicy, verticalPolicy);
    textView->setParent(this);
    textView->setClip(true);
    textArea = textView->textArea;
    lastTextArea = textArea;
    if (textArea) {
        // The scripts' Chinese keywords drawn by a fallback font make their
        // lines taller than the others, and the line numbers, one height for
        // all, drift from them. A font that holds those glyphs itself gives
        // every line its own line height.
        QFont font = textArea->font();
        font.setFamily(QStringLiteral("Noto Sans CJK SC"));
        textArea->setFont(font);
    }

    background = new O_OCodeEditorBackground;
    foreground = new O_OCodeEditorForeground(textView);
    foreground->setParent(textView);
    QQuickItemPrivate::get(foreground)->anchors()->setFill(textView);
    foreground->setZ(1);
    if (textArea) {
        background->setParent(textArea);
        textArea->setBackground(background);
        document = textArea->textDocument()->textDocument();
    }
    // The document layout hands text objects of this type to m_framed for measuring and drawing.
    if (document && document->documentLayout())
        document->documentLayout()->registerHandler(QFramedTextAttribute::type(), m_framed);

    // Comes after document is fetched, since setHighlighter() attaches the highlighter to it.
    setHighlighter(new O_OAir724Highlighter);

    if (textArea) {
        connect(textArea, &QQuickTextEdit::cursorPositionChanged, this,
                &O_OCodeEditor::updateExtraSelection);
        connect(textArea, &QQuickTextEdit::selectedTextChanged, this,
                &O_OCodeEditor::onSelectionChanged);
    }

    // Adds the numbers and the gap to the row ahead of the text view, so this has to stay before
    // the next push_back().
    if (withLineNumbers)
        buildLineNumbers();
    layout->push_back(textView, La(La::Fill, 1.0), La(La::Fill, 1.0));

    if (textArea)
        textArea->setTopPadding(0);
    // The origin stays at 0,0 while scrolling, because the marker positions have the scroll offset
    // subtracted before they are tested against this rectangle.
    viewRect = QRectF(0, 0, textView->width(), textView->height());
    connect(textView, &QQuickItem::widthChanged, this, [this] { viewRect.setWidth(textView->width()); });
    connect(textView, &QQuickItem::heightChanged, this,
            [this] { viewRect.setHeight(textView->height()); });

    completer = new O_OAir724Completer(textView);
    completer->setParent(textView);
    // Above the foreground overlay, which has z 1.
    completer->setZ(2);
    completer->setVisible(false);

    // Each start() restarts the interval, so the timer fires 50 ms after the last qualifying
    // change. It is a repeating timer; proceedCompleter() stops it.
    m_completionTimer = new QTimer(this);
    m_completionTimer->setInterval(completionDelayMs);
    connect(m_completionTimer, &QTimer::timeout, this, &O_OCodeEditor::proceedCompleter);
    if (textArea) {
        connect(textArea, &QQuickTextEdit::textChanged, this, &O_OCodeEditor::startCompletion);
        textArea->installEventFilter(this);
    }
}

O_OCodeEditor::~O_OCodeEditor()
{
    // The highlighter has no parent: it must not outlive the document.
    if (m_highlighter) {
        m_highlighter->setDocument(nullptr);
        delete m_highlighter;
    }
}

// The list does not scroll by itself: it takes over the text view's contentY, so numbers and text
// move together.
void O_OCodeEditor::buildLineNumbers()
{
    registerCodeEditorTypes();
    lineNumbers = qobject_cast<QQuickItem*>(
        Ui::instance()->create(Ui::ListView, QStringLiteral("O_OCodeEditorLineNumItem")));
    if (!lineNumbers) {
        O_ODEBUG << "O_OCodeEditor====" << "no ListView from the factory";
        return;
    }
    lineNumbers->setParent(this);
    lineNumbers->setProperty("reuseItems", true);
    lineNumbers->setProperty("cacheBuffer", 1000);
    lineNumbers->setProperty("interactive", false);
    lineNumbers->setProperty("boundsBehavior", 0);  // StopAtBounds
    // A plain number as the model gives that many rows, and growLineNumbers() reads it back as the
    // current capacity.
    lineNumbers->setProperty("model", initialLineRows);
    lineNumbers->setZ(1);
    lineNumbers->setClip(true);
    layout->push_back(lineNumbers, La(La::Fixed, lineNumberWidth), La(La::Fill, 1.0));
    auto gap = new QQuickItem;
    gap->setParent(this);
    layout->push_back(gap, La(La::Fixed, lineNumberGap), La(La::Fill, 1.0));

    if (textArea)
        connect(textArea, &QQuickTextEdit::lineCountChanged, this, &O_OCodeEditor::growLineNumbers);
    connect(textView, &QQuickFlickable::contentYChanged, this, [this] {
        lineNumbers->setProperty("contentY", textView->contentY());
        refreshOverlays();
    });
    connect(textView, &QQuickFlickable::contentXChanged, this, &O_OCodeEditor::refreshOverlays);
}

void O_OCodeEditor::growLineNumbers()
{
    const int lines = textArea->lineCount();
    if (lines > lineNumbers->property("model").toInt())
        lineNumbers->setProperty("model", lines + lineRowsSpare);
}

// Scrolling makes overlay positions stale, as they were worked out with the old offset. Markers
// and bracket frames are cleared and drawn again; the popup is only hidden, until the next
// completion places it.
void O_OCodeEditor::refreshOverlays()
{
    foreground->clearEmpty(QRectF());
    foreground->clearParenthesis();
    onSelectionChanged();
    completer->setVisible(false);
    highlightParenthesis();
}

// The style is stored but not deleted here, so it has to stay alive while the editor and
// highlighter use it.
void O_OCodeEditor::setSyntaxStyle(QSyntaxStyle* style)
{
    m_style = style;
    m_framed->setSyntaxStyle(style);
    if (m_highlighter)
        m_highlighter->setSyntaxStyle(style);
}

// Takes ownership: the previous highlighter is detached and deleted. Passing the current one again
// must return early, or it would be deleted while still in use.
void O_OCodeEditor::setHighlighter(QStyleSyntaxHighlighter* highlighter)
{
    if (m_highlighter == highlighter)
        return;
    if (m_highlighter) {
        m_highlighter->setDocument(nullptr);
        m_highlighter->deleteLater();
    }
    m_highlighter = highlighter;
    if (m_highlighter) {
        // The style goes in before the document, because attaching a document schedules a
        // highlighting pass.
        m_highlighter->setSyntaxStyle(m_style);
        m_highlighter->setDocument(document);
    }
}

// Offset 0 is the character right of the cursor and -1 the one left of it. Outside the cursor's
// line the result is a null character: in "ab" at column 1, offset 1 gives index 2 and so null.
QChar O_OCodeEditor::charUnderCursor(int offset) const
{
    if (!document)
        return QChar();
    QTextCursor cursor(document);
    cursor.setPosition(textArea->cursorPosition());
    const QString text = cursor.block().text();
    const int index = cursor.positionInBlock() + offset;
    if (index < 0 || index >= text.size())
        return QChar();
    return text.at(index);
}

// Returning true swallows the key; false lets the text area handle it as usual.
bool O_OCodeEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != textArea || event->type() != QEvent::KeyPress)
        return QQuickItem::eventFilter(watched, event);
    auto key = static_cast<QKeyEvent*>(event);
    return keyPress(key->key(), key->modifiers());
}

bool O_OCodeEditor::keyPress(int key, Qt::KeyboardModifiers modifiers)
{
    const int pos = textArea->cursorPosition();
    QTextCursor cursor(document);
    cursor.setPosition(pos);
    const int column = cursor.positionInBlock();
    // Columns past the last indent stop: column 8 gives 2.
    const int n = column % indentColumns;
    const bool ctrl = modifiers & Qt::ControlModifier;

    if (key == Qt::Key_Tab) {
        // Fills up to the next stop: 4 spaces from column 8 to 12, and a full 6 when already on a
        // stop.
        textArea->insert(pos, QString(indentColumns - n, QLatin1Char(' ')));
        return true;
    }
    if (key == Qt::Key_Backtab) {
        if (column == 0)
            return true;
        // Goes back to the previous stop, over spaces only: at most 2 from column 8 and 6 from
        // column 12, fewer if another character comes first.
        const int limit = n == 0 ? indentColumns : n;
        int k = 0;
        while (k < limit && charUnderCursor(-1 - k) == QLatin1Char(' '))
            ++k;
        if (k > 0) {
            textArea->remove(pos - k, pos);
            textArea->setCursorPosition(pos - k);
        }
        return true;
    }
    if (ctrl) {
        if (key == Qt::Key_S) {
            emit saving();
            return true;
        }
        if (key == Qt::Key_Slash) {
            toggleComment();
            return true;
        }
        // Other Ctrl combinations are left to the text area. This also keeps Ctrl+Return from
        // taking a completion.
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Hides the popup as well. An empty word means there was nothing to take, so the key goes
        // on to make a normal line break.
        const QString word = completer->getIt();
        if (word.isEmpty())
            return false;
        QTextCursor completion(document);
        completion.setPosition(pos);
        // Selects the typed part so that the insertion replaces it: whi becomes while, not
        // whiwhile.
        completion.select(QTextCursor::WordUnderCursor);
        completion.insertText(word);
        // The insertion itself changes the text and may have started the timer, which would open
        // the popup again for the finished word.
        m_completionTimer->stop();
        return true;
    }
    // The arrows belong to the popup only while it is shown; otherwise they move the cursor.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (!completer->isVisible())
            return false;
        if (key == Qt::Key_Up)
            completer->up();
        else
            completer->down();
        return true;
    }
    return false;
}

// Toggles a block comment around a selection, or a line comment on the cursor's line when nothing
// is selected.
void O_OCodeEditor::toggleComment()
{
    const QString open = QStringLiteral("/*");
    const QString close = QStringLiteral("*/");
    const int start = textArea->selectionStart();
    const int end = textArea->selectionEnd();
    const QString selected = textArea->selectedText();
    if (!selected.isEmpty()) {
        // "/*/" both begins and ends with a marker; unwrapping it would cut
        // text outside the selection, so only whole pairs are unwrapped.
        if (selected.size() >= 4 && selected.startsWith(open) && selected.endsWith(close)) {
            // The closing marker goes first, so that start still points at the opening one.
            textArea->remove(end - 2, end);
            textArea->remove(start, start + 2);
        } else {
            textArea->insert(start, open);
            // The opening marker has moved the end by 2. For a selection from 10 to 15 the closing
            // marker goes in at 17, and 10 to 19 is then selected, so a second toggle unwraps it.
            const int newEnd = end + open.size();
            textArea->insert(newEnd, close);
            textArea->select(start, newEnd + close.size());
        }
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(textArea->cursorPosition());
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    if (!text.trimmed().startsWith(QLatin1String("//"))) {
        // Goes to column 0, ahead of the line's indentation.
        textArea->insert(block.position(), QStringLiteral("//"));
        return;
    }
    // Finds the marker behind leading spaces, so that only its two characters are removed and the
    // indentation stays.
    int i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('/') && text.at(i + 1) == QLatin1Char('/'))
        textArea->remove(block.position() + i, block.position() + i + 2);
}

// Starts the timer only with the cursor at a word's end: a space or line end after it and
// something else before it. Typing in the middle of a word proposes nothing.
void O_OCodeEditor::startCompletion()
{
    const int pos = textArea->cursorPosition();
    QTextCursor cursor(document);
    // characterCount() includes the final paragraph separator, so the last valid cursor position
    // is one less.
    cursor.setPosition(qMin(pos, document->characterCount() - 1));
    if (cursor.positionInBlock() == 0)
        return;
    const QChar after = document->characterAt(pos);
    const QChar before = document->characterAt(pos - 1);
    if (isLineEnd(after) && !isLineEnd(before))
        m_completionTimer->start();
}

void O_OCodeEditor::proceedCompleter()
{
    m_completionTimer->stop();
    QTextCursor cursor(document);
    cursor.setPosition(textArea->cursorPosition());
    // Leaves the cursor at the word's end with the anchor at its start, so the x below is measured
    // up to the end of the word.
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    const QFontMetricsF metrics(textArea->font());
    const double x = metrics.horizontalAdvance(cursor.block().text().left(cursor.positionInBlock()))
                     - textView->contentX();
    const QRectF c = textArea->cursorRectangle();
    // The bottom edge of the cursor's line, so the popup opens beneath the text.
    const double y = c.y() + c.height() - textView->contentY();
    completer->setCompletionPrefix(x, y, word);
}

// A cursor move closes the popup. While typing, the timer started by the text change brings it
// back with the new prefix.
void O_OCodeEditor::updateExtraSelection()
{
    completer->setVisible(false);
    highlightParenthesis();
}

void O_OCodeEditor::highlightParenthesis()
{
    const QRectF c = textArea->cursorRectangle();
    const double cx = textView->contentX();
    const double cy = textView->contentY();
    background->drawCurrentLine(c.y() - cy, c.height());
    // Has to come before the early returns below, or the last pair would stay framed after the
    // cursor left it.
    foreground->clearParenthesis();

    const QChar after = charUnderCursor(0);
    const QChar before = charUnderCursor(-1);
    const int pos = textArea->cursorPosition();
    QChar a;
    QChar b;
    QString t1;
    QString t2;
    int start = 0;
    int step = 0;
    // The first matching entry wins. With the cursor between ) and {, the round pair is tested
    // first, so the search runs backwards from the ) on the left.
    for (const auto& pair : parentheses) {
        if (pair.first.size() == 1 && !after.isNull() && pair.first.at(0) == after) {
            a = after;
            b = pair.second.at(0);
            start = pos;
            step = 1;
            t1 = pair.first;
            t2 = pair.second;
            break;
        }
        if (pair.second.size() == 1 && !before.isNull() && pair.second.at(0) == before) {
            // Searching backwards swaps the roles: the closing bracket now raises the depth and
            // the opening one lowers it.
            a = before;
            b = pair.first.at(0);
            start = pos - 1;
            step = -1;
            t1 = pair.second;
            t2 = pair.first;
            break;
        }
    }
    // Either no bracket touches the cursor, or a closing one is the document's first character and
    // has nothing before it.
    if (step == 0 || (step < 0 && start == 0))
        return;

    // No distance limit, strings and comments included: a quote's partner is
    // never found since the opening test comes first.
    const int partner = findPartner(document, start, step, a, b);
    if (partner < 0)
        return;

    QTextCursor here(document);
    here.setPosition(pos);
    QTextCursor there(document);
    there.setPosition(partner);
    const QFontMetricsF metrics(textArea->font());
    const double w = metrics.horizontalAdvance(document->characterAt(step > 0 ? pos : pos - 1));
    // An opening bracket starts at the cursor; a closing one ends there, so its frame begins one
    // character width to the left.
    const QRectF first(step > 0 ? c.x() - cx : c.x() - w - cx, c.y() - cy, w, c.height());
    const double x2 = metrics.horizontalAdvance(there.block().text().left(there.positionInBlock())) - cx;
    // Counts in whole lines of the cursor's height: a partner 3 lines down at height 20 lies 60
    // lower. This relies on equal line heights, which the font set in the constructor is there to
    // give.
    const double y2 = first.y() + (there.blockNumber() - here.blockNumber()) * c.height();
    foreground->drawParenthesis(first, QRectF(x2, y2, w, c.height()), t1, t2);
}

void O_OCodeEditor::onSelectionChanged()
{
    const QRectF c = textArea->cursorRectangle();
    const double cy = c.y() - textView->contentY();
    const int selectionStart = textArea->selectionStart();
    const int selectionEnd = textArea->selectionEnd();
    if (selectionStart == selectionEnd) {
        foreground->clearEmpty(QRectF());
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(textArea->cursorPosition());
    // The cursor may be at either end of the selection, so line positions are counted from its own
    // line.
    const int current = cursor.blockNumber();
    cursor.setPosition(selectionStart);
    const int first = cursor.blockNumber();
    cursor.setPosition(selectionEnd);
    const int last = cursor.blockNumber();
    const QFontMetricsF metrics(textArea->font());
    const double cx = textView->contentX();

    bool found = false;
    for (int i = first; i <= last; ++i) {
        const QString text = document->findBlockByNumber(i).text();
        const double tw = text.isEmpty() ? 0 : metrics.boundingRect(text).width();
        // The selection ends within this line, so its line break is not part of it.
        if (tw != 0 && i == last)
            break;
        const QRectF r(tw - cx, (i - current) * c.height() + cy, markerWidth, c.height());
        // Only markers lying wholly inside the view are drawn.
        if (viewRect.contains(r)) {
            if (!found) {
                found = true;
                foreground->clearEmptyTop(r.y());
            }
            foreground->drawEmpty(r);
            if (i == last - 1)
                foreground->clearEmptyBottom(r.y());
        } else if (found) {
            // Lines run downwards, so the first one out of view after a visible one ends the work;
            // one line height up is the last marker drawn.
            foreground->clearEmptyBottom(r.y() - c.height());
            return;
        }
    }
    // Nothing in view is selected to its line's end (the selection shrank
    // into one line, or lies outside the view): earlier markers go.
    if (!found)
        foreground->clearEmpty(QRectF());
}
