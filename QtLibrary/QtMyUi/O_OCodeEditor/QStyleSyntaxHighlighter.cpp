/*
 * Turns regular expression matches into formats looked up by style name, for one text block at a
 * time. Derived highlighters call the steps from highlightBlock, and where two steps touch the
 * same characters the later call wins. Spans that run over several lines are remembered in the
 * integer state Qt keeps per block: a step reads the state of the line above and writes its own.
 * When a line's state changes, Qt highlights the next line again, which carries an opened or
 * closed span down the document.
 */
#include "QStyleSyntaxHighlighter.h"

#include "O_OCodeEditorResources.h"
#include "QLanguage.h"
#include "QSyntaxStyle.h"

#include <QFile>

#include <QRegularExpressionMatch>
#include <QRegularExpressionMatchIterator>
#include <QTextDocument>

QStyleSyntaxHighlighter::QStyleSyntaxHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{
}

void QStyleSyntaxHighlighter::setSyntaxStyle(QSyntaxStyle* style)
{
    // Only the pointer is stored and nothing is repainted, so existing formats stay until the next
    // highlighting. A style has to be set before a block is painted, because paint dereferences
    // it.
    m_syntaxStyle = style;
}

QSyntaxStyle* QStyleSyntaxHighlighter::syntaxStyle() const
{
    return m_syntaxStyle;
}

void QStyleSyntaxHighlighter::paint(int start, int length, const QString& styleName)
{
    // A capture group that took no part in a match reports start -1; it is dropped here together
    // with empty spans.
    if (start < 0 || length <= 0)
        return;
    setFormat(start, length, m_syntaxStyle->getFormat(styleName));
}

void QStyleSyntaxHighlighter::highlightPattern(const QRegularExpression& pattern, const GroupStyles& groups,
                                               const QString& text)
{
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        for (const auto& group : groups)
            paint(match.capturedStart(group.first), match.capturedLength(group.first), group.second);
    }
}

void QStyleSyntaxHighlighter::highlightRules(const QVector<QHighlightRule>& rules, const QString& text)
{
    // Rules run in list order over the whole line, so a rule further down the list repaints what
    // an earlier one coloured.
    for (const auto& rule : rules) {
        auto it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const auto match = it.next();
            paint(match.capturedStart(), match.capturedLength(), rule.formatName);
        }
    }
}

void QStyleSyntaxHighlighter::highlightBlockRules(const QVector<QHighlightBlockRule>& rules, const QString& text,
                                                  bool endAfterStart, StateSlot slot)
{
    // Cleared first, so a line whose span was closed by an edit does not keep its old open state.
    setState(slot, 0);
    const int previous = previousState(slot);
    int current = -1;
    int start = -1;
    // The state is the rule index plus one, as 0 means no open span: state 2 resumes rule 1 from
    // column 0. A first block, with state -1, goes on to look for a start.
    if (previous >= 1 && previous <= rules.size()) {
        current = previous - 1;
        start = 0;
    } else {
        // The first rule in list order whose start occurs wins, wherever it stands.
        for (int i = 0; i < rules.size() && current < 0; ++i) {
            const auto match = rules.at(i).startPattern.match(text);
            if (match.hasMatch()) {
                current = i;
                start = match.capturedStart();
            }
        }
    }
    if (current < 0)
        return;
    const QHighlightBlockRule& rule = rules.at(current);
    // With triple quotes as delimiters and endAfterStart set, the line a """b""" c """d is painted
    // from 2 to 9, then from 12 to its end at 16. The second span finds no end, so the state stays
    // set for the next line.
    while (start >= 0) {
        // Where start and end delimiters are alike, the end is searched past the
        // opening one so it is not taken for its own close.
        const auto endMatch = rule.endPattern.match(text, endAfterStart ? start + 1 : start);
        int end = text.length();
        if (endMatch.hasMatch())
            end = endMatch.capturedEnd();
        else
            setState(slot, current + 1);
        paint(start, end - start, rule.formatName);
        // The second test ends the loop when a match makes no progress, as an empty end match
        // would.
        if (!endMatch.hasMatch() || end <= start)
            return;
        // The rest of the line is searched for the same rule only; the other rules are not tried
        // again.
        const auto next = rule.startPattern.match(text, end);
        start = next.hasMatch() ? next.capturedStart() : -1;
    }
}

void QStyleSyntaxHighlighter::highlightComment(const QRegularExpression& startPattern,
                                               const QRegularExpression& endPattern, const QString& styleName,
                                               const QString& text, StateSlot slot)
{
    setState(slot, 0);
    int start = 0;
    // State 1 means the line above left the comment open, so painting starts at column 0 without
    // looking for a start delimiter.
    if (previousState(slot) != 1) {
        const auto match = startPattern.match(text);
        start = match.hasMatch() ? match.capturedStart() : -1;
    }
    while (start >= 0) {
        const auto endMatch = endPattern.match(text, start);
        int end = text.length();
        if (endMatch.hasMatch())
            end = endMatch.capturedEnd();
        else
            setState(slot, 1);
        paint(start, end - start, styleName);
        if (!endMatch.hasMatch() || end <= start)
            return;
        const auto next = startPattern.match(text, end);
        start = next.hasMatch() ? next.capturedStart() : -1;
    }
}

bool QStyleSyntaxHighlighter::appendLanguageRules(QVector<QHighlightRule>& rules, const QString& path,
                                                  const QString& keywordTemplate)
{
    // Runs before the file is opened, since path may point into the compiled-in resources.
    initCodeEditorResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QLanguage language(&file);
    if (!language.isLoaded())
        return false;
    for (const QString& section : language.keys()) {
        // Each name goes into the pattern unescaped, so characters special to regular expressions
        // keep that meaning.
        for (const QString& name : language.names(section))
            rules.append(QHighlightRule(QRegularExpression(keywordTemplate.arg(name)), section));
    }
    return true;
}

int QStyleSyntaxHighlighter::previousState(StateSlot slot) const
{
    const int previous = previousBlockState();
    // A negative state is returned unmasked: shifting and masking -1 would set all bits of the
    // slot and look like an open span.
    if (slot.mask == -1 || previous < 0)
        return previous;
    return (previous >> slot.shift) & slot.mask;
}

void QStyleSyntaxHighlighter::setState(StateSlot slot, int value)
{
    if (slot.mask == -1) {
        setCurrentBlockState(value);
        return;
    }
    int state = currentBlockState();
    // The initial -1 has all bits set and would make the other slots look occupied.
    if (state < 0)
        state = 0;
    // Only the slot's own bits are replaced: with shift 4 and mask 15, writing 2 into state 0x13
    // gives 0x23.
    state = (state & ~(slot.mask << slot.shift)) | ((value & slot.mask) << slot.shift);
    setCurrentBlockState(state);
}
