#include "O_OAir724Highlighter.h"

#include <QTextDocument>

namespace {

// Identifier characters of the script dialect: everything but the ASCII
// punctuation (backslash, underscore and backtick stay in), so Chinese
// identifiers count as names.
const QString cnName = QStringLiteral(R"re([^\~^\!^\@^\#^\$^\%^\^^\&^\*^\(^\)^\+^\{^\}^\|^\:^\"^\<^\>^\?^\,^\.^\/^\;^\'^\[^\]^\-^\=])re");

// The Lua step and the C step each keep their own open span in the line's
// block state, so an open "--[[" or "[[" carries on over the next lines and an
// open "/*" runs to its "*/", and neither step takes the other's span for its own.
constexpr int LuaStateShift = 0;
constexpr int LuaStateMask = 0x3;
constexpr int CppStateShift = 2;
constexpr int CppStateMask = 0x1;

} // namespace

O_OAir724Highlighter::O_OAir724Highlighter(QTextDocument* document)
    : QStyleSyntaxHighlighter(document)
    , m_requirePattern(QStringLiteral(R"re(require\s*([("'][a-zA-Z0-9*._]+['")]))re"))
    , m_functionPattern(QStringLiteral(R"re(\s*(%1+(?:[\.\:]))*(%1+)(?=\())re").arg(cnName))
    , m_declarationPattern(QStringLiteral(R"re(\s*(%1+)\s)re").arg(cnName))
    , m_includePattern(QStringLiteral(R"re(^\s*#\s*include\s*([<"][^:?"<>\|]+[">]))re"))
    , m_commentStartPattern(QStringLiteral(R"re(/\*)re"))
    , m_commentEndPattern(QStringLiteral(R"re(\*/)re"))
{
    if (!appendLanguageRules(m_luaRules, QStringLiteral(":/languages/lua.xml"),
                             QStringLiteral(R"re(\b\s{0,1}%1\s{0,1}\b)re")))
        return;
    // The Chinese aliases have no word boundary to test: a Chinese character is
    // no word character to the pattern engine.
    if (!appendLanguageRules(m_luaRules, QStringLiteral(":/languages/air724.xml"),
                             QStringLiteral(R"re(\s{0,1}%1\s{0,1})re")))
        return;
    m_luaRules.append({QRegularExpression(QStringLiteral(R"re(\b(0b|0x){0,1}[\d.']+\b)re")), QStringLiteral("Number")});
    m_luaRules.append({QRegularExpression(QStringLiteral(R"re(["'][^\n"]*["'])re")), QStringLiteral("String")});
    m_luaRules.append({QRegularExpression(QStringLiteral(R"re(#\![a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    m_luaRules.append({QRegularExpression(QStringLiteral(R"re(--[^\n]*)re")), QStringLiteral("Comment")});

    m_luaBlockRules.append({QRegularExpression(QStringLiteral(R"re(--\[\[)re")),
                            QRegularExpression(QStringLiteral(R"re(--\]\])re")), QStringLiteral("Comment")});
    m_luaBlockRules.append({QRegularExpression(QStringLiteral(R"re(\[\[)re")),
                            QRegularExpression(QStringLiteral(R"re(\]\])re")), QStringLiteral("String")});

    m_cppRules.append({QRegularExpression(QStringLiteral(R"re(#[a-zA-Z_]+)re")), QStringLiteral("Preprocessor")});
    m_cppRules.append({QRegularExpression(QStringLiteral(R"re(//[^\n]*)re")), QStringLiteral("Comment")});
}

void O_OAir724Highlighter::highlightBlock(const QString& text)
{
    highlightBlockLua(text);
    highlightBlockCpp(text);
}

void O_OAir724Highlighter::highlightBlockLua(const QString& text)
{
    highlightPattern(m_declarationPattern, {{1, QStringLiteral("Field")}}, text);
    highlightPattern(m_requirePattern, {{0, QStringLiteral("Preprocessor")}, {1, QStringLiteral("String")}}, text);
    highlightPattern(m_functionPattern, {{0, QStringLiteral("Type")}, {2, QStringLiteral("Function")}}, text);
    highlightRules(m_luaRules, text);
    highlightBlockRules(m_luaBlockRules, text, false, {LuaStateShift, LuaStateMask});
}

void O_OAir724Highlighter::highlightBlockCpp(const QString& text)
{
    highlightPattern(m_includePattern, {{0, QStringLiteral("Preprocessor")}, {1, QStringLiteral("String")}}, text);
    highlightRules(m_cppRules, text);
    highlightComment(m_commentStartPattern, m_commentEndPattern, QStringLiteral("Comment"), text,
                     {CppStateShift, CppStateMask});
}
