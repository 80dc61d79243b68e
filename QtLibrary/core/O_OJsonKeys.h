#pragma once
// JSON readers keep one member of a key given twice and drop the other
// without a word (QJsonDocument the last, cJSON's look-up the first). A text
// edited by hand is checked with this first, so that the loss is said
// instead.

#include <QByteArray>
#include <QStringList>

namespace O_OJsonKeys {

// The keys down to the first key an object gives twice ("3" / "name" for
// the second "name" of the object under "3"), an array entry as "[n]";
// empty when no object repeats a key. Keys compare as decoded text, as the
// readers compare them ("\u0041" is "A"). Meant for a text a JSON parser
// has taken: on anything else the answer means nothing, but it is safe.
QStringList firstRepeated(const QByteArray& json);

// The path above joined with "/", for a message.
QString firstRepeatedText(const QByteArray& json);

} // namespace O_OJsonKeys
