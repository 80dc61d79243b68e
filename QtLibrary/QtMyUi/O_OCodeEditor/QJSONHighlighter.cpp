/*
 * Colours JSON text one block at a time, first by the rule list for words, numbers and strings,
 * then by a separate pass for keys.
 */
#include "QJSONHighlighter.h"

#include "QHighlightPatterns.h"

#include <QTextDocument>

QJSONHighlighter::QJSONHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_keyRegex(QStringLiteral(R"re(("[^\r\n:]+?")\s*:)re"))
{
    const QString keywordTemplate = QStringLiteral(R"re(\b%1\b)re");
    for (const char* keyword : {"null", "true", "false"})
        m_highlightRules.append({QRegularExpression(keywordTemplate.arg(QLatin1String(keyword))), QStringLiteral("Keyword")});
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::shortNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re("[^\n"]*")re")), QStringLiteral("String")});
}

void QJSONHighlighter::highlightBlock(const QString& text)
{
    highlightRules(m_highlightRules, text);
    // A key also matches the string rule, so its pass comes second. In "id": 7 group 1 is the
    // quoted id, without the colon.
    highlightPattern(m_keyRegex, {{1, QStringLiteral("Keyword")}}, text);
}
