#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"

#include <QPair>
#include <QSyntaxHighlighter>
#include <QVector>

class QRegularExpression;
class QSyntaxStyle;
class QTextDocument;

// Which bits of the line's block state a spanning step owns. The whole state
// by default; a highlighter with two independent spanning steps gives each its
// own bits so neither reads the other's open span.
struct QHighlightStateSlot {
    int shift = 0;
    int mask = -1;
};

// Base of every highlighter of the code editor: carries the scheme its rules
// take their formats from, and the four steps every highlighter is built of.
class QStyleSyntaxHighlighter : public QSyntaxHighlighter
{
public:
    explicit QStyleSyntaxHighlighter(QTextDocument* document = nullptr);

    void setSyntaxStyle(QSyntaxStyle* style);
    QSyntaxStyle* syntaxStyle() const;

protected:
    using StateSlot = QHighlightStateSlot;
    using GroupStyles = QVector<QPair<int, QString>>;

    void paint(int start, int length, const QString& styleName);
    void highlightPattern(const QRegularExpression& pattern, const GroupStyles& groups, const QString& text);
    void highlightRules(const QVector<QHighlightRule>& rules, const QString& text);
    void highlightBlockRules(const QVector<QHighlightBlockRule>& rules, const QString& text,
                             bool endAfterStart = false, StateSlot slot = StateSlot());
    void highlightComment(const QRegularExpression& start, const QRegularExpression& end,
                          const QString& styleName, const QString& text, StateSlot slot = StateSlot());

    // One rule per name of every section of the language file, the name put
    // into keywordTemplate's %1, painted with the style named like the section.
    // False when the file does not open or does not load: nothing is appended.
    static bool appendLanguageRules(QVector<QHighlightRule>& rules, const QString& path,
                                    const QString& keywordTemplate);

    int previousState(StateSlot slot) const;
    void setState(StateSlot slot, int value);

private:
    QSyntaxStyle* m_syntaxStyle = nullptr;
};
