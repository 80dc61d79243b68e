/*
 * Prepares Lua scripts whose names hold characters outside the plain identifier set for renaming
 * by a C preprocessor, and cleans up its output. The scanners removeComments, decodeUniversalNames
 * and words ask stringEnd at each index whether a literal starts there and step over it whole. The
 * last two don't know comments, where an apostrophe would pass for an opening quote, so comments
 * have to be removed first. nameWords takes the words and a table such as readDefinitions returns,
 * and definitionLines writes the new pairs as header text.
 */
#include "O_OAir724ScriptText.h"

#include "O_ODictionary.h"
#include "O_OGlobal.h"

#include <QRegularExpression>

namespace {

bool isScriptLetter(QChar c)
{
    return O_ODictionary::isLetterDigit(c);
}

// The level of a long bracket "[", "=" * level, "[" opening at `at`, or -1.
int longBracketLevel(const QString& text, int at)
{
    if (at >= text.size() || text.at(at) != QLatin1Char('['))
        return -1;
    int level = 0;
    int i = at + 1;
    while (i < text.size() && text.at(i) == QLatin1Char('=')) {
        ++level;
        ++i;
    }
    // For "[==[" at index 0 the loop leaves level 2 and i 3, where the second "[" stands; "[=x"
    // ends on another character and gives -1.
    return i < text.size() && text.at(i) == QLatin1Char('[') ? level : -1;
}

// Index just past the "]", "=" * level, "]" closing a long bracket whose body
// starts at `from`, or -1 when there is none.
int longBracketEnd(const QString& text, int from, int level)
{
    const QString close = QLatin1Char(']') + QString(level, QLatin1Char('=')) + QLatin1Char(']');
    const int at = text.indexOf(close, from);
    return at < 0 ? -1 : at + close.size();
}

// Index just past the string literal that starts at `at` (a quote or a long
// bracket), or -1 when none starts there. An unterminated short string ends
// at its line break, as far as Lua reads it.
int stringEnd(const QString& text, int at)
{
    const QChar c = text.at(at);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        int i = at + 1;
        while (i < text.size()) {
            const QChar d = text.at(i);
            // The character after a backslash is skipped unread, so an escaped quote doesn't end
            // the string. A backslash at the very end moves i past the size, which ends the loop.
            if (d == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            if (d == c)
                return i + 1;
            if (d == QLatin1Char('\n'))
                return i;
            ++i;
        }
        return text.size();
    }
    const int level = longBracketLevel(text, at);
    if (level < 0)
        return -1;
    // The body starts after both brackets and the level's signs: "[=[x]=]" at 0 has level 1, is
    // searched from 3 and ends at 7. Without a close the literal takes the rest of the text.
    const int end = longBracketEnd(text, at + level + 2, level);
    return end < 0 ? text.size() : end;
}

// Index of the line break ending the line at `from` ("\r\n" or "\n"), or the
// text's size.
int lineBreak(const QString& text, int from)
{
    const int lf = text.indexOf(QLatin1Char('\n'), from);
    if (lf < 0)
        return text.size();
    // Pointing at the "\r" keeps both characters of the break for the caller. The test against
    // `from` prevents a look at a character before the range.
    return lf > from && text.at(lf - 1) == QLatin1Char('\r') ? lf - 1 : lf;
}

bool isHexDigits(const QString& text, int from, int count)
{
    if (from + count > text.size())
        return false;
    for (int i = from; i < from + count; ++i) {
        const ushort u = text.at(i).unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

bool startsWithDigit(const QString& word)
{
    return !word.isEmpty() && word.at(0).isDigit();
}

bool isPlainName(const QString& word)
{
    for (QChar c : word) {
        if (!isScriptLetter(c))
            return false;
    }
    return true;
}

// The identifier of a word by the dictionary, longest match first; empty
// when one of its characters has no entry (that character in `unknown`).
QString identifierOf(const QString& word, const O_ODictionary& dictionary, QChar* unknown)
{
    QString identifier;
    int at = 0;
    while (at < word.size()) {
        if (isScriptLetter(word.at(at))) {
            identifier += word.at(at++);
            continue;
        }
        // Takes the run up to the next plain character and tries its longest prefix first, one
        // character less each time. A run ABC with entries for AB and C misses at 3, hits at 2,
        // and the outer loop goes on with C.
        int run = 0;
        while (at + run < word.size() && !isScriptLetter(word.at(at + run)))
            ++run;
        int n = run;
        QString value;
        for (; n >= 1; --n) {
            value = dictionary.CN2Letter(word.mid(at, n));
            if (!value.isEmpty())
                break;
        }
        // Not even the single character has an entry: the part already built is dropped, and
        // nameWords makes up a numbered name.
        if (n == 0) {
            *unknown = word.at(at);
            return QString();
        }
        identifier += value;
        at += n;
    }
    return identifier;
}

} // namespace

namespace O_OAir724ScriptText {

QString readGenerated(const QByteArray& bytes, bool* preprocessed)
{
    *preprocessed = false;
    QString text;
    int from = 0;
    while (from < bytes.size()) {
        int end = bytes.indexOf('\n', from);
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray line = bytes.mid(from, end - from);
        from = end;
        // The "#" has to be the line's first byte, so an indented Lua length operator stays in the
        // script.
        if (line.startsWith('#')) {
            *preprocessed = true;
            continue;
        }
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        text += QString::fromUtf8(line);
    }
    return text;
}

QString removeComments(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int stringStop = stringEnd(text, i);
        if (stringStop > i) {
            out += text.midRef(i, stringStop - i);
            i = stringStop;
            continue;
        }
        if (text.midRef(i, 2) != QLatin1String("--")) {
            out += text.at(i++);
            continue;
        }
        const int level = longBracketLevel(text, i + 2);
        if (level >= 0) {
            // For "--[=[x]=]y" at 0 the body starts at 5 and the block ends at 9, so copying
            // resumes with the y.
            const int end = longBracketEnd(text, i + 2 + level + 2, level);
            if (end >= 0) {
                i = end;
                continue;
            }
            O_ODEBUG << "没有对应的 ]] ,出错 ===";
        }
        i = lineBreak(text, i);
    }
    return out;
}

QString decodeUniversalNames(const QString& text)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int stringStop = stringEnd(text, i);
        if (stringStop > i) {
            out += text.midRef(i, stringStop - i);
            i = stringStop;
            continue;
        }
        if (text.midRef(i, 2) == QLatin1String("\\U") && isHexDigits(text, i + 2, 8)) {
            const uint code = text.midRef(i + 2, 8).toUInt(nullptr, 16);
            // Only a code point a character can have; anything else stays as
            // written, for Lua to refuse.
            if (code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                out += QString::fromUcs4(&code, 1);
                i += 10;
                continue;
            }
        }
        out += text.at(i++);
    }
    return out;
}

QStringList words(const QString& text)
{
    // ASCII punctuation and white space separate words, but 0x5F, the underscore, is left out of
    // the ranges: "a.b_c" gives a and b_c.
    static const QRegularExpression separators(QStringLiteral("[\\x21-\\x2F\\x3A-\\x40\\x5B-\\x5E\\x60\\x7B-\\x7E\\s]+"));
    QString code;
    code.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        const int stringStop = stringEnd(text, i);
        if (stringStop > i) {
            // The space keeps the code on both sides of a literal from growing into one word.
            code += QLatin1Char(' ');
            i = stringStop;
            continue;
        }
        code += text.at(i++);
    }
    QStringList found = code.split(separators, Qt::SkipEmptyParts);
    // nameWords hands out identifiers in this order, so they depend on the set of words and not on
    // their places in the script.
    found.sort();
    found.removeDuplicates();
    return found;
}

QHash<QString, QString> readDefinitions(const QByteArray& header)
{
    QHash<QString, QString> definitions;
    for (const QByteArray& raw : header.split('\n')) {
        QByteArray line = raw.trimmed();
        const int nul = line.indexOf('\0');
        if (nul >= 0)
            line.truncate(nul);
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(QLatin1String("#define")))
            continue;
        const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A macro without a replacement is left out, and pieces after the third are ignored.
        if (pieces.size() >= 3)
            definitions.insert(pieces.at(1), pieces.at(2));
    }
    return definitions;
}

Definitions nameWords(const QStringList& words, QHash<QString, QString>& known, const O_ODictionary& dictionary)
{
    // Names the script writes itself: a new identifier equal to one of them
    // would turn two variables into one.
    QSet<QString> taken;
    for (const QString& word : words) {
        if (isPlainName(word) && !startsWithDigit(word))
            taken.insert(word);
    }
    for (auto k = known.cbegin(); k != known.cend(); ++k)
        taken.insert(k.value());

    Definitions added;
    // A word already in `known` keeps the identifier it has there.
    for (const QString& word : words) {
        if (word.isEmpty() || startsWithDigit(word) || isPlainName(word) || known.contains(word))
            continue;
        QChar unknown;
        QString identifier = identifierOf(word, dictionary, &unknown);
        if (identifier.isEmpty()) {
            O_ODEBUG << "没有找到的中文字?=赶紧加进去===" << unknown;
            // With v0 and v1 taken, the word becomes v2.
            int n = 0;
            while (taken.contains(QLatin1Char('v') + QString::number(n)))
                ++n;
            identifier = QLatin1Char('v') + QString::number(n);
        } else {
            // Two words can come out with the same spelling: if the first took ab, the second
            // becomes ab_.
            while (taken.contains(identifier))
                identifier += QLatin1Char('_');
        }
        taken.insert(identifier);
        known.insert(word, identifier);
        added.append({word, identifier});
    }
    O_ODEBUG << "翻译====" << added;
    return added;
}

QByteArray definitionLines(const Definitions& definitions)
{
    // The break comes first so that the lines can follow text that doesn't end in one; the last
    // line is left open.
    QByteArray lines;
    for (const auto& definition : definitions)
        lines += "\r\n#define " + definition.first.toUtf8() + ' ' + definition.second.toUtf8();
    return lines;
}

}
