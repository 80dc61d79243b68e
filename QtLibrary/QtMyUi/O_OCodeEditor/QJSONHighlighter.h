/*
 * Pairs a rule list with one key pattern; the constructor fills both and highlightBlock() reads
 * them.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for JSON documents (the script workspace's structure file).
class QJSONHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QJSONHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QHighlightRule> m_highlightRules;
    // Group 1 is the key with its quotes; the colon stays outside.
    QRegularExpression m_keyRegex;
};
