/*
 * Colours Lua text one block at a time. Patterns for require, function names and assignments run
 * first, then the one-line rules, then the spans that may cross line ends.
 */
#include "QLuaHighlighter.h"

#include "QHighlightPatterns.h"

#include <QTextDocument>

QLuaHighlighter::QLuaHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_requirePattern(QStringLiteral(R"re(require\s*([("'][a-zA-Z0-9*._]+['")]))re"))
    , m_functionPattern(QStringLiteral(R"re(\b([A-Za-z0-9_]+(?:\s+|::))*([A-Za-z0-9_]+)(?=\())re"))
    , m_defTypePattern(QStringLiteral(R"re(\b([A-Za-z0-9_]+)\s+[A-Za-z]{1}[A-Za-z0-9_]+\s*[=])re"))
{
    // The template lets a match take in one blank on each side of the word. If loading fails, both
    // rule lists miss everything added below.
    if (!appendLanguageRules(m_highlightRules, QStringLiteral(":/languages/lua.xml"),
                             QStringLiteral(R"re(\b\s{0,1}%1\s{0,1}\b)re")))
        return;
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::shortNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(["'][^\n"]*["'])re")), QStringLiteral("String")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(#\![a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(--[^\n]*)re")), QStringLiteral("Comment")});

    // This span ends at "--]]", the next one at "]]". A line with "--[[" also contains the start
    // mark of the next rule.
    m_highlightBlockRules.append({QRegularExpression(QStringLiteral(R"re(--\[\[)re")),
                                  QRegularExpression(QStringLiteral(R"re(--\]\])re")), QStringLiteral("Comment")});
    m_highlightBlockRules.append({QRegularExpression(QStringLiteral(R"re(\[\[)re")),
                                  QRegularExpression(QStringLiteral(R"re(\]\])re")), QStringLiteral("String")});
}

void QLuaHighlighter::highlightBlock(const QString& text)
{
    highlightPattern(m_requirePattern, {{0, QStringLiteral("Preprocessor")}, {1, QStringLiteral("String")}}, text);
    // In "local function add(" the match "local function add" is Type and group 2, "add", is
    // Function.
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Type")}, {2, QStringLiteral("Function")}}, text);
    // In "local count = 1" only group 1, "local", is marked.
    highlightPattern(m_defTypePattern, {{1, QStringLiteral("Type")}}, text);
    highlightRules(m_highlightRules, text);
    highlightBlockRules(m_highlightBlockRules, text);
}
