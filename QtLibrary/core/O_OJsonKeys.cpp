/*
 * Scans JSON text once, byte by byte, for a key repeated within one object. A stack holds a level
 * for each open object or array, and the same stack spells out the path when a repeat turns up.
 */
#include "O_OJsonKeys.h"

#include <QSet>
#include <QString>
#include <QVector>

namespace {

struct JsonLevel
{
    // Set by an opening brace or a comma in an object and cleared once the key is read, so string
    // values are not taken for keys.
    bool object = false;
    bool expectKey = false;
    int index = 0; // in an array
    QString key; // in an object: the member being read
    QSet<QString> keys;
};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The string whose opening quote is at *at, decoded; *at ends past its
// closing quote. A \u escape adds its UTF-16 unit as it is: a surrogate pair
// comes out as the pair.
QString readJsonString(const QByteArray& json, int* at)
{
    QString text;
    int i = *at + 1;
    int run = i;
    // Appends the plain bytes since the last escape in one piece, so a multi-byte UTF-8 character
    // is decoded whole.
    const auto flush = [&](int end) {
        if (end > run)
            text += QString::fromUtf8(json.constData() + run, end - run);
    };
    while (i < json.size() && json.at(i) != '"') {
        if (json.at(i) != '\\') {
            ++i;
            continue;
        }
        flush(i);
        const char escaped = i + 1 < json.size() ? json.at(i + 1) : '\0';
        // Skipping both bytes keeps an escaped quote from ending the string. After a backslash at
        // the very end, i passes the size, hence the qMin below.
        i += 2;
        switch (escaped) {
        case 'b': text += QLatin1Char('\b'); break;
        case 'f': text += QLatin1Char('\f'); break;
        case 'n': text += QLatin1Char('\n'); break;
        case 'r': text += QLatin1Char('\r'); break;
        case 't': text += QLatin1Char('\t'); break;
        case 'u': {
            int unit = 0;
            for (int k = 0; k < 4 && i < json.size(); ++k, ++i) {
                const int digit = hexValue(json.at(i));
                // "0041" runs 0, 0, 4, 65, which is "A"; a bad digit counts as 0.
                unit = unit * 16 + (digit < 0 ? 0 : digit);
            }
            text += QChar(ushort(unit));
            break;
        }
        default: text += QLatin1Char(escaped); break;
        }
        run = i;
    }
    flush(qMin(i, json.size()));
    *at = i + 1;
    return text;
}

} // namespace

namespace O_OJsonKeys {

QStringList firstRepeated(const QByteArray& json)
{
    // A stack, not recursion: the depth of a text is the text's to choose.
    QVector<JsonLevel> levels;
    const auto path = [&levels] {
        QStringList keys;
        for (const JsonLevel& level : qAsConst(levels))
            keys << (level.object ? level.key : QStringLiteral("[%1]").arg(level.index));
        return keys;
    };
    int i = 0;
    while (i < json.size()) {
        const char c = json.at(i);
        if (c == '"') {
            // Strings are consumed whole, so brackets and commas inside them never touch the
            // stack.
            const QString text = readJsonString(json, &i);
            if (levels.isEmpty() || !levels.last().object || !levels.last().expectKey)
                continue;
            JsonLevel& level = levels.last();
            level.key = text;
            level.expectKey = false;
            // The key is stored before this test, so the path ends in the repeated one:
            // {"3":{"name":1,"name":2}} gives "3", "name".
            if (level.keys.contains(text))
                return path();
            level.keys.insert(text);
            continue;
        }
        if (c == '{' || c == '[') {
            JsonLevel level;
            level.object = c == '{';
            level.expectKey = level.object;
            levels.append(level);
        } else if ((c == '}' || c == ']') && !levels.isEmpty()) {
            // The closed object's keys go with it, so sibling objects may share keys.
            levels.removeLast();
        } else if (c == ',' && !levels.isEmpty()) {
            JsonLevel& level = levels.last();
            level.expectKey = level.object;
            // Only arrays show the index: in [1,{"a":1,"a":2}] the path is "[1]", "a".
            ++level.index;
        }
        ++i;
    }
    return QStringList();
}

QString firstRepeatedText(const QByteArray& json)
{
    return firstRepeated(json).join(QLatin1Char('/'));
}

} // namespace O_OJsonKeys
