#pragma once

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>

class O_OAir724Completer;
class O_OCodeEditorBackground;
class O_OCodeEditorForeground;
class O_OLayout;
class O_OTextEdit;
class QFramedTextAttribute;
class QQuickTextArea;
class QStyleSyntaxHighlighter;
class QSyntaxStyle;
class QTextDocument;
class QTimer;

// The source-text editor: a scrolling text area with an optional column of
// line numbers, the current-line band, bracket boxes, selection markers,
// highlighting and a completion popup. It knows nothing about files: Ctrl+S
// only emits saving().
class O_OCodeEditor : public QQuickItem
{
    Q_OBJECT
public:
    // The policies are scroll-bar policies: 0 as needed, 1 always off, 2 always on.
    O_OCodeEditor(bool lineNumbers, int horizontalPolicy, int verticalPolicy,
                  QQuickItem* parent = nullptr);
    ~O_OCodeEditor() override;

    void setSyntaxStyle(QSyntaxStyle* style);
    // Replaces the highlighter (the old one is deleted later); null removes
    // highlighting.
    void setHighlighter(QStyleSyntaxHighlighter* highlighter);
    QStyleSyntaxHighlighter* highlighter() const { return m_highlighter; }

    // The character at (cursor column + offset) on the cursor's line; null
    // outside the line.
    QChar charUnderCursor(int offset) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    void proceedCompleter();
    void updateExtraSelection();
    void highlightParenthesis();
    void onSelectionChanged();

    QTimer* completionTimer() const { return m_completionTimer; }

    O_OLayout* layout = nullptr;
    O_OTextEdit* textView = nullptr;
    QQuickTextArea* textArea = nullptr;
    QRectF viewRect;
    QTextDocument* document = nullptr;
    O_OCodeEditorBackground* background = nullptr;
    O_OCodeEditorForeground* foreground = nullptr;
    O_OAir724Completer* completer = nullptr;
    QQuickItem* lineNumbers = nullptr;

    // Shared by every editor: the line-number cells' colours.
    static QColor backgroundColor;
    static QColor otherLinesNumberColor;
    // The text area of the editor built last; cells outside any editor
    // measure their line with it.
    static QPointer<QQuickTextArea> lastTextArea;
    static constexpr double fallbackLineHeight = 20;

signals:
    void saving();

private:
    void buildLineNumbers();
    void growLineNumbers();
    void refreshOverlays();
    void startCompletion();
    void toggleComment();
    bool keyPress(int key, Qt::KeyboardModifiers modifiers);

    QSyntaxStyle* m_style = nullptr;
    QStyleSyntaxHighlighter* m_highlighter = nullptr;
    QFramedTextAttribute* m_framed = nullptr;
    QTimer* m_completionTimer = nullptr;
};
