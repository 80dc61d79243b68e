#pragma once
// The keys of a class's meta-enum in the order of their values, as a test
// compares them with the list a table of buttons or operations goes by.

#include <QMetaEnum>
#include <QMetaObject>
#include <QStringList>

namespace TestSupport {

// Empty when the class has no meta-enum of that name; a key valued out of
// the run 0, 1, 2, ... shows as "<gap>" where the run breaks.
inline QStringList enumKeysByValue(const QMetaObject& meta, const char* enumeration)
{
    const int at = meta.indexOfEnumerator(enumeration);
    if (at < 0)
        return {};
    const QMetaEnum e = meta.enumerator(at);
    QStringList keys;
    for (int value = 0; value < e.keyCount(); ++value) {
        const char* key = e.valueToKey(value);
        keys << (key ? QString::fromLatin1(key) : QStringLiteral("<gap>"));
    }
    return keys;
}

} // namespace TestSupport
