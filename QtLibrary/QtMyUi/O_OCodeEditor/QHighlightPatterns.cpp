/*
 * Supplies number patterns as plain text, which the highlighters compile into their own rules.
 */
#include "QHighlightPatterns.h"

QString QHighlightPatterns::shortNumber()
{
    // Matches "42", "3.14" and "1'000".
    return QStringLiteral(R"re(\b(0b|0x){0,1}[\d.']+\b)re");
}

QString QHighlightPatterns::longNumber()
{
    // The (?i) switch ignores case for prefixes, digits, exponents and suffixes, so "0XFF" and
    // "10UL" match too.
    return QStringLiteral(
        R"re((?<=\b|\s|^)(?i)(?:(?:(?:(?:(?:\d+(?:'\d+)*)?\.(?:\d+(?:'\d+)*)(?:e[+-]?(?:\d+(?:'\d+)*))?)|(?:(?:\d+(?:'\d+)*)\.(?:e[+-]?(?:\d+(?:'\d+)*))?)|(?:(?:\d+(?:'\d+)*)(?:e[+-]?(?:\d+(?:'\d+)*)))|(?:0x(?:[0-9a-f]+(?:'[0-9a-f]+)*)?\.(?:[0-9a-f]+(?:'[0-9a-f]+)*)(?:p[+-]?(?:\d+(?:'\d+)*)))|(?:0x(?:[0-9a-f]+(?:'[0-9a-f]+)*)\.?(?:p[+-]?(?:\d+(?:'\d+)*))))[lf]?)|(?:(?:(?:[1-9]\d*(?:'\d+)*)|(?:0[0-7]*(?:'[0-7]+)*)|(?:0x[0-9a-f]+(?:'[0-9a-f]+)*)|(?:0b[01]+(?:'[01]+)*))(?:u?l{0,2}|l{0,2}u?)))(?=\b|\s|$))re");
}
