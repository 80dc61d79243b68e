#pragma once

#include "QHighlightBlockRule.h"
#include "QHighlightRule.h"
#include "QStyleSyntaxHighlighter.h"

#include <QRegularExpression>
#include <QVector>

class QTextDocument;

// The script editor's highlighter: Lua with the Chinese keyword aliases of the
// Air724 dialect, then the C preprocessor lines and comments scripts may carry.
class O_OAir724Highlighter : public QStyleSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit O_OAir724Highlighter(QTextDocument* document = nullptr);

    void highlightBlockLua(const QString& text);
    void highlightBlockCpp(const QString& text);

protected:
    void highlightBlock(const QString& text) override;

private:
    QVector<QHighlightRule> m_luaRules;
    QVector<QHighlightBlockRule> m_luaBlockRules;
    QRegularExpression m_requirePattern;
    QRegularExpression m_functionPattern;
    QRegularExpression m_declarationPattern;
    QVector<QHighlightRule> m_cppRules;
    QRegularExpression m_includePattern;
    QRegularExpression m_commentStartPattern;
    QRegularExpression m_commentEndPattern;
};
