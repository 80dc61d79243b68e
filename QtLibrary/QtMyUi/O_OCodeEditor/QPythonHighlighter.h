/*
 * Declares a highlighter that keeps single-line rules apart from rules spanning lines, because
 * only the latter have to carry state from one text block to the next.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for Python.
class QPythonHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QPythonHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QHighlightRule> m_highlightRules;
    QVector<QHighlightBlockRule> m_highlightBlockRules;
    QRegularExpression m_functionPattern;
};
