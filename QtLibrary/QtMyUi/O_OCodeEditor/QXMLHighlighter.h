/*
 * Declares an XML highlighter that adds a painting helper taking a ready format to the base class
 * steps, which take style names.
 */
#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QVector>

class QTextDocument;

// Highlighter for XML documents.
class QXMLHighlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit QXMLHighlighter(QTextDocument* document = nullptr);

    // Relies on setFormat, which works on the block being highlighted, so it belongs inside a
    // highlightBlock run.
    void highlightByRegex(const QTextCharFormat& format, const QRegularExpression& pattern, const QString& text);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QRegularExpression> m_xmlKeywordRegexes;
    QRegularExpression m_xmlElementRegex;
    QRegularExpression m_xmlAttributeRegex;
    QRegularExpression m_xmlValueRegex;
    QRegularExpression m_commentStartPattern;
    QRegularExpression m_commentEndPattern;
};
