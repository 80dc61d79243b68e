/*
 * Colours C++ text one block at a time. The constructor compiles the patterns and loads the
 * language words; highlightBlock() then applies includes, functions, declared types, the rule list
 * and block comments, in that order.
 */
#include "QCXXHighlighter.h"

#include "QHighlightPatterns.h"

#include <QTextDocument>

QCXXHighlighter::QCXXHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_includePattern(QStringLiteral(R"re(^\s*#\s*include\s*([<"][^:?"<>\|]+[">]))re"))
    , m_functionPattern(QStringLiteral(
          R"re(\b([_a-zA-Z][_a-zA-Z0-9]*\s+)?((?:[_a-zA-Z][_a-zA-Z0-9]*\s*::\s*)*[_a-zA-Z][_a-zA-Z0-9]*)(?=\s*\())re"))
    , m_defTypePattern(QStringLiteral(R"re(\b([_a-zA-Z][_a-zA-Z0-9]*)\s+[_a-zA-Z][_a-zA-Z0-9]*\s*[;=])re"))
    , m_commentStartPattern(QStringLiteral(R"re(/\*)re"))
    , m_commentEndPattern(QStringLiteral(R"re(\*/)re"))
{
    // When the language words cannot be loaded, the number, string, preprocessor and line-comment
    // rules are not added either; the patterns initialised above still apply.
    if (!appendLanguageRules(m_highlightRules, QStringLiteral(":/languages/cpp.xml"), QStringLiteral(R"re(\b%1\b)re")))
        return;
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::longNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re("[^\n"]*")re")), QStringLiteral("String")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(#[a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(//[^\n]*)re")), QStringLiteral("Comment")});
}

void QCXXHighlighter::highlightBlock(const QString& text)
{
    highlightPattern(m_includePattern, {{0, QStringLiteral("Preprocessor")}, {1, QStringLiteral("String")}}, text);
    // Group 0 is the whole match and group 2 the name: in "int foo(" the match "int foo" is Type
    // and "foo" is Function, while the lookahead leaves the bracket out.
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Type")}, {2, QStringLiteral("Function")}}, text);
    // In "Foo bar;" only group 1, "Foo", is marked.
    highlightPattern(m_defTypePattern, {{1, QStringLiteral("Type")}}, text);
    highlightRules(m_highlightRules, text);
    highlightComment(m_commentStartPattern, m_commentEndPattern, QStringLiteral("Comment"), text);
}
