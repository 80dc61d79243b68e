/*
 * Translates between command kinds and their texts, using the word set that
 * O_OCommandVocabulary::current returns for the language in force. nameToKind matches a whole
 * display name, detailToKind goes by how a command line begins, and compatibleKind tries the first
 * and then the second. The explain functions turn the resulting kind back into a command name.
 * Nothing is kept between calls, so the public functions differ mainly in whether they fetch the
 * words or are handed them.
 */
#include "O_OCommandTableModel.h"

#include "O_OCommandVocabulary.h"

namespace {

bool validKind(int type)
{
    return type >= O_OCommandTableModel::Undefined && type <= O_OCommandTableModel::End;
}

// A letter for the "H" test: ASCII letters, and above 127 whatever Unicode
// calls a letter; the punctuation between 'Z' and 'a' is not one.
bool isLetter(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    return u > 127 && c.isLetter();
}

// An empty word would match every text, because startsWith accepts an empty prefix. The same holds
// for each vocabulary word tested in detailToKind.
bool startsWithAny(const QString& text, const QStringList& words)
{
    for (const QString& w : words) {
        if (text.startsWith(w))
            return true;
    }
    return false;
}

} // namespace

O_OCommandTableModel::O_OCommandTableModel(QObject* parent)
    : O_OTableBaseModel(parent, true)
{
}

QString O_OCommandTableModel::attributeTypeEnumToString(AttributeType type)
{
    if (!validKind(type))
        return QString();
    return O_OCommandVocabulary::current()->display.at(type);
}

QString O_OCommandTableModel::attributeTypeEnumToCommand(AttributeType type)
{
    return kindToCommand(*O_OCommandVocabulary::current(), type);
}

// End gives "END" without the dashes of its display name. Undefined and EmptyLine pass validKind,
// but their display entries are empty, so they give an empty string as an out-of-range kind does.
QString O_OCommandTableModel::kindToCommand(const O_OCommandVocabulary& words, AttributeType type)
{
    if (type == End)
        return words.endCommand;
    return validKind(type) ? words.display.at(type) : QString();
}

QString O_OCommandTableModel::attributeTypeEnumToOldString(AttributeType type)
{
    if (!validKind(type))
        return QString();
    return O_OCommandVocabulary::current()->oldName.at(type);
}

O_OCommandTableModel::AttributeType O_OCommandTableModel::stringToAttributeTypeEnum(const QString& name)
{
    return nameToKind(*O_OCommandVocabulary::current(), name);
}

O_OCommandTableModel::AttributeType O_OCommandTableModel::nameToKind(const O_OCommandVocabulary& words,
                                                                    const QString& name)
{
    // Starts at Delay because the display entry of Undefined is empty and would claim an empty
    // name. EmptyLine and End lie beyond History and have their own tests below.
    for (int kind = Delay; kind <= History; ++kind) {
        if (name == words.display.at(kind))
            return AttributeType(kind);
    }
    if (name.isEmpty() || name == words.emptyLine)
        return EmptyLine;
    if (name == words.display.at(End))
        return End;
    return Undefined;
}

O_OCommandTableModel::AttributeType O_OCommandTableModel::analysisCommandAttributeType(const QString& detail)
{
    return detailToKind(*O_OCommandVocabulary::current(), detail);
}

// The order of the tests is part of the grammar: "Coder" before "C", the
// timer test before "TX", "TW" and the word for a task.
O_OCommandTableModel::AttributeType O_OCommandTableModel::detailToKind(const O_OCommandVocabulary& w,
                                                                      const QString& h)
{
    // These characters are matched whatever the language in force, so lines that open with them
    // are recognised under any vocabulary.
    static const QChar waitChar(0x7B49);  // 等
    static const QChar ifChar(0x82E5);    // 若
    static const QChar dateChar(0x5B9A);  // 定
    static const QChar axisChar(0x8F74);  // 轴

    if (h.startsWith(w.output))
        return Output;
    // Both ':' and '.' are required, so "T1:0.5" is a Timer_T, while a "TX" line without them goes
    // on to its own test.
    if (h.startsWith(QLatin1Char('T')) && h.contains(QLatin1Char(':')) && h.contains(QLatin1Char('.')))
        return Timer_T;
    if (h.startsWith(w.delay))
        return Delay;
    if (h.startsWith(waitChar) || h.startsWith(w.wait))
        return Wait;
    if (h.startsWith(w.jump))
        return Jump;
    if (h.startsWith(w.loop))
        return Loop;
    if (h.startsWith(w.scan))
        return Scan;
    if (h.startsWith(w.ifWord) || h.startsWith(ifChar))
        return If;
    if (h.startsWith(dateChar) || h.startsWith(w.dater) || startsWithAny(h, w.dateWords))
        return Date;
    if (h.startsWith(QLatin1Char('M')))
        return Timer_M;
    if (h.startsWith(w.coder))
        return Coder;
    if (h.startsWith(QLatin1Char('C')))
        return Counter;
    if (h.startsWith(QLatin1Char('A')))
        return And;
    // "H" alone or "H 1" is a Huo, but a letter in second place, as in "History", sends the text
    // on to the later tests.
    if (h.startsWith(QLatin1Char('H')) && (h.size() == 1 || !isLetter(h.at(1))))
        return Huo;
    if (h.startsWith(QLatin1String("TX")))
        return TX;
    if (h.startsWith(QLatin1String("TW")))
        return TW;
    if (h.startsWith(QLatin1String("Y ")))
        return CombinedOutputY;
    if (h.startsWith(axisChar) || h.startsWith(w.pulse))
        return Pulse;
    if (h.startsWith(w.task))
        return TaskControl;
    if (h.startsWith(w.readExternalHardware) || h.startsWith(w.readAddHw))
        return ReadExternalHardware;
    if (h.startsWith(w.history))
        return History;
    if (h.isEmpty())
        return EmptyLine;
    if (h.startsWith(w.endTitle) || h.startsWith(w.endUpper))
        return End;
    return Undefined;
}

O_OCommandTableModel::AttributeType O_OCommandTableModel::analysisCommandAttributeTypeCompatible(const QString& text)
{
    return compatibleKind(*O_OCommandVocabulary::current(), text);
}

// The exact name has to come first, since a name can look like another kind's detail. With
// untranslated words "CombinedOutputY" is its own kind by name, but detailToKind would stop at its
// 'C' and answer Counter.
O_OCommandTableModel::AttributeType O_OCommandTableModel::compatibleKind(const O_OCommandVocabulary& words,
                                                                        const QString& text)
{
    const AttributeType byName = nameToKind(words, text);
    return byName != Undefined ? byName : detailToKind(words, text);
}

QString O_OCommandTableModel::explainToCommand(const QString& detail)
{
    // One set serves both steps, so a language change between them cannot mix two vocabularies.
    const auto words = O_OCommandVocabulary::current();
    return kindToCommand(*words, compatibleKind(*words, detail));
}

QString O_OCommandTableModel::explainToCmd(int taskNumber, const QString& detail, bool task67)
{
    const auto words = O_OCommandVocabulary::current();
    // detailToKind has no test that yields ShortcutVariable, so the task number decides: 65 with
    // task67, otherwise 21. A line there is not classified by its text unless it is empty, and
    // then the result is an empty string.
    const int shortcutTask = task67 ? 65 : 21;
    if (taskNumber == shortcutTask && !detail.isEmpty())
        return words->display.at(ShortcutVariable);
    return kindToCommand(*words, compatibleKind(*words, detail));
}
