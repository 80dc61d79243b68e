#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class O_ODictionary;

// The text steps of the script build, kept apart from the process and the
// files so that each can be checked on its own. They know Lua's lexical
// rules for strings and comments: a "--" or a "\U" inside a string literal is
// text, not a comment or a name.
namespace O_OAir724ScriptText {

using Definitions = QList<QPair<QString, QString>>;

// The preprocessor's output without its "#" lines (which mark the text as
// preprocessed), each line cut at its first NUL byte, line ends kept.
QString readGenerated(const QByteArray& bytes, bool* preprocessed);

// Removes Lua comments ("--" to the line end, "--[[ ]]" and "--[==[ ]==]"
// blocks) outside string literals; line breaks stay. A block comment without
// its end is removed to the end of its line.
QString removeComments(const QString& text);

// Turns the preprocessor's universal character names ("\U" and eight hex
// digits) outside string literals back into characters.
QString decodeUniversalNames(const QString& text);

// The distinct words of the text outside string literals, sorted.
QStringList words(const QString& text);

// "#define" lines of an identifier header: macro -> replacement, later lines
// replacing earlier ones.
QHash<QString, QString> readDefinitions(const QByteArray& header);

// Names the words that still hold characters outside the identifier set.
// `known` holds the header's definitions and gains the new ones; identifiers
// never repeat a replacement or a plain name that the script already uses.
// Returns the new word -> identifier pairs in the order they were made.
Definitions nameWords(const QStringList& words, QHash<QString, QString>& known,
                      const O_ODictionary& dictionary);

// "\r\n#define word identifier" for every pair.
QByteArray definitionLines(const Definitions& definitions);

}
