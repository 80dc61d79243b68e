/*
 * Colours XML one line at a time by running patterns in a fixed order, each pass overwriting the
 * one before where they overlap. Element names and brackets come first, then attribute names,
 * comments and quoted values. Only comments span lines, so they alone use the block state.
 */
#include "QXMLHighlighter.h"

#include "QSyntaxStyle.h"

#include <QRegularExpressionMatchIterator>
#include <QTextDocument>

QXMLHighlighter::QXMLHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_xmlKeywordRegexes{QRegularExpression(QStringLiteral(R"re(<\?)re")),
                          QRegularExpression(QStringLiteral("/>")),
                          QRegularExpression(QStringLiteral(">")),
                          QRegularExpression(QStringLiteral("<")),
                          QRegularExpression(QStringLiteral("</")),
                          QRegularExpression(QStringLiteral(R"re(\?>)re"))}
    , m_xmlElementRegex(QStringLiteral(R"re(<[\s]*[/]?[\s]*([^\n][a-zA-Z-_:]*)(?=[\s/>]))re"))
    , m_xmlAttributeRegex(QStringLiteral(R"re(\w+(?=\=))re"))
    , m_xmlValueRegex(QStringLiteral(R"re("[^\n"]+"(?=\??[\s/>]))re"))
    , m_commentStartPattern(QStringLiteral("<!--"))
    , m_commentEndPattern(QStringLiteral("-->"))
{
}

void QXMLHighlighter::highlightBlock(const QString& text)
{
    highlightPattern(m_xmlElementRegex, {{0, QStringLiteral("Keyword")}}, text);
    // Looked up once per line and shared by all the bracket patterns below.
    const QTextCharFormat keyword = syntaxStyle()->getFormat(QStringLiteral("Keyword"));
    for (const auto& pattern : qAsConst(m_xmlKeywordRegexes))
        highlightByRegex(keyword, pattern, text);
    highlightByRegex(syntaxStyle()->getFormat(QStringLiteral("Text")), m_xmlAttributeRegex, text);
    // Comes after the tag and attribute passes, so markup inside a comment loses their colours.
    highlightComment(m_commentStartPattern, m_commentEndPattern, QStringLiteral("Comment"), text);
    highlightByRegex(syntaxStyle()->getFormat(QStringLiteral("String")), m_xmlValueRegex, text);
}

void QXMLHighlighter::highlightByRegex(const QTextCharFormat& format, const QRegularExpression& pattern,
                                       const QString& text)
{
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        setFormat(match.capturedStart(), match.capturedLength(), format);
    }
}
