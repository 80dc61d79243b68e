/*
 * Paints Python source line by line in passes, where a later pass overwrites the formats of an
 * earlier one. The constructor fills the rule lists once, and highlightBlock then applies calls,
 * single-line rules and triple-quoted strings in that order.
 */
#include "QPythonHighlighter.h"

#include "QHighlightPatterns.h"

#include <QTextDocument>

QPythonHighlighter::QPythonHighlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_functionPattern(QStringLiteral(R"re(\b([A-Za-z0-9_]+(?:\.))*([A-Za-z0-9_]+)(?=\())re"))
{
    // Without the language file the constructor stops here, so only the function pattern is left
    // to paint.
    if (!appendLanguageRules(m_highlightRules, QStringLiteral(":/languages/python.xml"), QStringLiteral(R"re(\b%1\b)re")))
        return;
    m_highlightRules.append({QRegularExpression(QHighlightPatterns::shortNumber()), QStringLiteral("Number")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re("[^\n"]*")re")), QStringLiteral("String")});
    m_highlightRules.append({QRegularExpression(QStringLiteral(R"re('[^\n"]*')re")), QStringLiteral("String")});
    m_highlightRules.append({QRegularExpression(QStringLiteral("#[^\n]*")), QStringLiteral("Comment")});

    m_highlightBlockRules.append({QRegularExpression(QStringLiteral("(''')")), QRegularExpression(QStringLiteral("(''')")),
                                  QStringLiteral("String")});
    m_highlightBlockRules.append({QRegularExpression(QStringLiteral(R"re(("""))re")),
                                  QRegularExpression(QStringLiteral(R"re(("""))re")), QStringLiteral("String")});
}

void QPythonHighlighter::highlightBlock(const QString& text)
{
    // Group 0 paints the whole dotted call, then group 2 repaints its last name: in os.path.join(
    // the join ends up as Function and os.path. stays Type.
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Type")}, {2, QStringLiteral("Function")}}, text);
    highlightRules(m_highlightRules, text);
    // Both delimiters of a triple-quoted string are alike: the end is searched
    // past the opening one.
    highlightBlockRules(m_highlightBlockRules, text, true);
}
