/*
 * Keeps one-line rules and multi-line spans in separate lists, because highlightBlock() passes
 * them to different helpers.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for plain Lua.
class QLuaHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QLuaHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QHighlightRule> m_highlightRules;
    // Filled last in the constructor, so it stays empty if the language words cannot be loaded.
    QVector<QHighlightBlockRule> m_highlightBlockRules;
    QRegularExpression m_requirePattern;
    QRegularExpression m_functionPattern;
    QRegularExpression m_defTypePattern;
};
