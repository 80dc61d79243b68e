/*
 * Declares a highlighter built on the shared style-driven base. Its patterns and rules are
 * members, so they last from one highlightBlock call to the next and need not be compiled again
 * for each line.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// Highlighter for the MKR script language.
class QMKRHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QMKRHighlighter(QTextDocument* document = nullptr);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QHighlightRule> m_highlightRules;
    QRegularExpression m_commentStartPattern;
    QRegularExpression m_commentEndPattern;
    QRegularExpression m_globalPattern;
    QRegularExpression m_constantPattern;
    QRegularExpression m_functionPattern;
};
