/*
 * Colours script text one block at a time. highlightBlock() paints names starting with @ itself,
 * then passes function names, constants, the π sign, the rule list and block comments to helpers.
 * The constructor compiles the patterns and loads the language words.
 */
#include "QMKRHighlighter.h"

#include "QHighlightPatterns.h"

#include <QRegularExpressionMatchIterator>
#include <QTextDocument>

QMKRHighlighter::QMKRHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_commentStartPattern(QStringLiteral(R"re(/\*)re"))
    , m_commentEndPattern(QStringLiteral(R"re(\*/)re"))
    , m_globalPattern(QStringLiteral(R"re(@[\S]+)re"))
    , m_constantPattern(QStringLiteral(
          R"re((\sM_E\s)|(\sM_LOG2E\s)|(\sM_LOG10E\s)|(\sM_LN2\s)|(\sM_LN10\s)|(\sM_PI\s)|(\sM_PI_2\s)|(\sM_PI_4\s)|(\sM_1_PI\s)|(\sM_2_PI\s)|(\sM_2_SQRTPI\s)|(\sM_SQRT2\s)|(\sM_SQRT1_2\s))re"))
    , m_functionPattern(QStringLiteral(R"re((^\s[^\(^\s]+\(&)?([^\(^\s]+)(?=\s*\())re"))
{
    // The template needs an opening bracket or a blank right after the word, and that character
    // belongs to the match. If loading fails, none of the rules below are added.
    if (!appendLanguageRules(m_highlightRules, QStringLiteral(":/languages/mkr.xml"), QStringLiteral(R"re(%1[\(\s])re")))
        return;
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::longNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re("[^\n"]*")re")), QStringLiteral("String")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(#[a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(//[^\n^\"]*)re")), QStringLiteral("Comment")});
    // Text starting with "//!" also matches the comment rule, so this rule is added after it.
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re(//![^\n]*)re")), QStringLiteral("Error")});
}

void QMKRHighlighter::highlightBlock(const QString& text)
{
    // Names of the "G_" family are the controller's globals that may not be
    // written from a script: they are marked apart from the other globals.
    auto globals = m_globalPattern.globalMatch(text);
    // A name runs up to the next whitespace: in "@G_a = @b" the first match is "@G_a", painted
    // RemovedLine, and the second is "@b", painted Global.
    while (globals.hasNext()) {
        const auto match = globals.next();
        const QString name = match.captured();
        const bool reserved = name.startsWith(QLatin1String("@G_")) || name.startsWith(QStringLiteral("@全_"));
        paint(match.capturedStart(), match.capturedLength(),
              reserved ? QStringLiteral("RemovedLine") : QStringLiteral("Global"));
    }
    // The lookahead accepts blanks before the bracket but does not take them in: "sin (" gives
    // "sin".
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Function")}}, text);
    // A constant needs whitespace on both sides, and the match includes it: " M_PI " is six
    // characters.
    highlightPattern(m_constantPattern, {{0, QStringLiteral("Type")}}, text);
    // Static, so the pattern is built once and shared by all instances.
    static const QRegularExpression pi(QStringLiteral("π"));
    highlightPattern(pi, {{0, QStringLiteral("PrimitiveType")}}, text);
    highlightRules(m_highlightRules, text);
    highlightComment(m_commentStartPattern, m_commentEndPattern, QStringLiteral("Comment"), text);
}
