/*
 * Holds the compiled patterns and the rule list, which the constructor fills and highlightBlock()
 * applies to each block.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for GLSL shaders.
class QGLSLHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QGLSLHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    // Applied after the include and function patterns and before block comments.
    QVector<QHighlightRule> m_highlightRules;
    QRegularExpression m_includePattern;
    QRegularExpression m_functionPattern;
    QRegularExpression m_commentStartPattern;
    QRegularExpression m_commentEndPattern;
};
