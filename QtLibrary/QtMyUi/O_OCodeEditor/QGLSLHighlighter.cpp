/*
 * Colours GLSL text one block at a time: includes, then function names, then the rule list, then
 * block comments. The constructor compiles the patterns and loads the language words.
 */
#include "QGLSLHighlighter.h"

#include "QHighlightPatterns.h"

#include <QTextDocument>

QGLSLHighlighter::QGLSLHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_includePattern(QStringLiteral(R"re(#include\s+([<"][a-zA-Z0-9*._]+[">]))re"))
    , m_functionPattern(QStringLiteral(R"re(\b([A-Za-z0-9_]+(?:\s+|::))*([A-Za-z0-9_]+)(?=\())re"))
    , m_commentStartPattern(QStringLiteral(R"re(/\*)re"))
    , m_commentEndPattern(QStringLiteral(R"re(\*/)re"))
{
    // Without the language words, no number, preprocessor or line-comment rule is added; the
    // patterns initialised above still apply.
    if (!appendLanguageRules(m_highlightRules, QStringLiteral(":/languages/glsl.xml"), QStringLiteral(R"re(\b%1\b)re")))
        return;
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::shortNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(#[a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    // A real line feed in the class: the same meaning as the escape.
    m_highlightRules.append({QRegularExpression(QStringLiteral("//[^\n]*")), QStringLiteral("Comment")});
}

void QGLSLHighlighter::highlightBlock(const QString& text)
{
    highlightPattern(m_includePattern, {{0, QStringLiteral("Preprocessor")}, {1, QStringLiteral("String")}}, text);
    // Group 1 may repeat, so the name is in group 2: in "vec4 mix(" the match "vec4 mix" is Type
    // and "mix" is Function.
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Type")}, {2, QStringLiteral("Function")}}, text);
    highlightRules(m_highlightRules, text);
    highlightComment(m_commentStartPattern, m_commentEndPattern, QStringLiteral("Comment"), text);
}
