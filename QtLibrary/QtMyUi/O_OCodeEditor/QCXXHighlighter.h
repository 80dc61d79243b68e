/*
 * Holds patterns and rules that the constructor builds once and highlightBlock() reads for each
 * text block.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for C++ sources.
class QCXXHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QCXXHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    // Language words come first, then numbers, strings, preprocessor words and line comments.
    QVector<QHighlightRule> m_highlightRules;
    QRegularExpression m_includePattern;
    QRegularExpression m_functionPattern;
    QRegularExpression m_defTypePattern;
    // Handed with the end pattern as a pair to highlightComment().
    QRegularExpression m_commentStartPattern;
    QRegularExpression m_commentEndPattern;
};
