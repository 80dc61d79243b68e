#pragma once

#include <QString>
#include <QStringList>

// Position reads of the detail-text parsers. A piece that the text does not
// have reads as empty text, never as characters beyond it: program files and
// the clipboard carry hand-edited lines.
namespace O_OAttributeText {

// Piece i of the text split at sep (empty pieces kept); empty when there is none.
inline QString part(const QString& text, const QString& sep, int i)
{
    return text.split(sep).value(i);
}

// The text between the first sep and the next one (or the end); empty when
// the text has no sep.
inline QString pieceAfter(const QString& text, const QString& sep)
{
    const int at = text.indexOf(sep);
    if (at < 0)
        return QString();
    const QString rest = text.mid(at + sep.size());
    const int next = rest.indexOf(sep);
    return next < 0 ? rest : rest.left(next);
}

inline QString last(const QString& text, int n)
{
    return text.right(n);
}

inline QString first(const QString& text, int n)
{
    return text.left(n);
}

} // namespace O_OAttributeText
