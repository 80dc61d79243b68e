#pragma once

#include <QString>

// Number patterns shared by the language highlighters.
namespace QHighlightPatterns {
// Digits, dots and separators, with an optional 0b or 0x.
QString shortNumber();
// C++ number literals: bases 10, 8, 16 and 2 with separators and suffixes,
// decimal and hexadecimal floating literals.
QString longNumber();
}
