/*
 * Turns Chinese text into identifiers with two hash tables that are filled from enciphered JSON
 * files. i() builds the shared instance at its first call, and the constructor loads the pinyin
 * files before the English one. CN2Letter() looks the whole text up in the English table and falls
 * back to CN2Pinyin(), which copies identifier characters and passes the stretches between them to
 * CN2PinyinOnly() in pieces. An empty string means "not found" at each of these steps.
 */
#include "O_ODictionary.h"

#include "O_O.h"
#include "O_OGlobal.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser, and a static library's resources are not registered by
// themselves.
static void initDictionaryResources()
{
    Q_INIT_RESOURCE(QtMyDictionary);
}

namespace {

// Tone-marked vowels, in the order they must be replaced: the four "ü" with a
// marked "e" first, so that they become "ue" before the marked "e" alone
// would become "e".
const QPair<QString, QString> toneMarks[] = {
    {QStringLiteral("üē"), QStringLiteral("ue")}, {QStringLiteral("üé"), QStringLiteral("ue")},
    {QStringLiteral("üě"), QStringLiteral("ue")}, {QStringLiteral("üè"), QStringLiteral("ue")},
    {QStringLiteral("ā"), QStringLiteral("a")},   {QStringLiteral("ē"), QStringLiteral("e")},
    {QStringLiteral("ī"), QStringLiteral("i")},   {QStringLiteral("ō"), QStringLiteral("o")},
    {QStringLiteral("ū"), QStringLiteral("u")},   {QStringLiteral("ǖ"), QStringLiteral("v")},
    {QStringLiteral("á"), QStringLiteral("a")},   {QStringLiteral("é"), QStringLiteral("e")},
    {QStringLiteral("í"), QStringLiteral("i")},   {QStringLiteral("ó"), QStringLiteral("o")},
    {QStringLiteral("ú"), QStringLiteral("u")},   {QStringLiteral("ǘ"), QStringLiteral("v")},
    {QStringLiteral("ǎ"), QStringLiteral("a")},   {QStringLiteral("ě"), QStringLiteral("e")},
    {QStringLiteral("ǐ"), QStringLiteral("i")},   {QStringLiteral("ǒ"), QStringLiteral("o")},
    {QStringLiteral("ǔ"), QStringLiteral("u")},   {QStringLiteral("ǚ"), QStringLiteral("v")},
    {QStringLiteral("à"), QStringLiteral("a")},   {QStringLiteral("è"), QStringLiteral("e")},
    {QStringLiteral("ì"), QStringLiteral("i")},   {QStringLiteral("ò"), QStringLiteral("o")},
    {QStringLiteral("ù"), QStringLiteral("u")},   {QStringLiteral("ǜ"), QStringLiteral("v")},
};

QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

// isLetterDigit() tests ranges and does not read this string, so a change to the character set has
// to be made in both.
const QString O_ODictionary::letterDigit_ =
    QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

O_ODictionary* O_ODictionary::i()
{
    // The language runs this initialiser once, even when several threads make the first call
    // together.
    static O_ODictionary* const dictionary = [] {
        // Has to come before the constructor opens the ":/" paths: load() returns quietly when a
        // file does not open, so unregistered resources would only show up as empty tables.
        initDictionaryResources();
        QStringList pinyinFiles;
        for (int n = 0; n <= 6; ++n)
            pinyinFiles << QStringLiteral(":/dictionary/dictionaryE_%1.utf8").arg(n);
        return new O_ODictionary(pinyinFiles, QStringLiteral(":/dictionary/cn2enE.utf8"));
    }();
    return dictionary;
}

O_ODictionary::O_ODictionary(const QStringList& pinyinFiles, const QString& englishFile)
{
    for (const QString& path : pinyinFiles)
        load(path, pinyin);
    load(englishFile, cn2en);
}

void O_ODictionary::load(const QString& path, QHash<QString, QString>& table)
{
    // A file that cannot be opened or parsed adds nothing, and the caller is not told. The log
    // line below is written after a successful parse too.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(O_O::decryptionByteAttach(file.readAll(), QByteArray()), &error);
    O_ODEBUG << "dictionary====error====" << error.errorString() << path;
    if (error.error != QJsonParseError::NoError)
        return;
    const QVariantMap entries = document.object().toVariantMap();
    // insert() replaces the value of an existing key, which is what lets a later file win.
    for (auto entry = entries.cbegin(); entry != entries.cend(); ++entry)
        table.insert(entry.key(), entry.value().toString());
}

bool O_ODictionary::isLetterDigit(QChar c)
{
    // Compares plain code values because QChar::isLetter() is true for Chinese characters as well.
    // Accented and full-width letters fall outside the ranges.
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

QString O_ODictionary::CN2Letter(const QString& text) const
{
    if (text.isEmpty())
        return QString();
    const QString english = CN2EN(text, false);
    return english.isEmpty() ? CN2Pinyin(text, false) : english;
}

QString O_ODictionary::CN2EN(const QString& text, bool keepRaw) const
{
    // A missing key gives an empty string, just like an entry with an empty value; CN2Letter()
    // goes on to pinyin in both cases.
    const QString value = cn2en.value(text);
    return keepRaw ? value : withoutBlanks(value);
}

QString O_ODictionary::CN2PinyinOnly(const QString& text, bool keepRaw) const
{
    const auto found = pinyin.constFind(text);
    if (found == pinyin.constEnd())
        return QString();
    if (keepRaw)
        return *found;
    // Blanks go first, then each mark in table order: "nǚ rén" becomes "nǚrén", then "nǚren", then
    // "nvren".
    QString value = withoutBlanks(*found);
    for (const auto& mark : toneMarks)
        value.replace(mark.first, mark.second);
    return value;
}

QString O_ODictionary::CN2Pinyin(const QString& text, bool keepRaw) const
{
    if (text.size() < 2)
        return CN2PinyinOnly(text, keepRaw);
    QString answer;
    int at = 0;
    // Everything before at is already in answer. Each pass moves at on by at least one character
    // or returns, so the loop ends.
    while (at < text.size()) {
        if (isLetterDigit(text.at(at))) {
            answer += text.at(at++);
            continue;
        }
        // The run stops at the next identifier character, so no lookup spans one: in "温度A1" the
        // run is 2 long.
        int run = 0;
        while (at + run < text.size() && !isLetterDigit(text.at(at + run)))
            ++run;
        int n = run;
        QString value;
        // Tries the longest piece first. With a run of 3 it looks up 3, 2, then 1 characters; if 2
        // match, at moves on by 2 and the third starts a new run.
        for (; n >= 1; --n) {
            value = CN2PinyinOnly(text.mid(at, n), keepRaw);
            if (!value.isEmpty())
                break;
        }
        // Not even the single character at this position has an entry. What was collected so far
        // is dropped, so callers never get a partly converted name.
        if (n == 0) {
            O_ODEBUG << "没有找到的中文字?=赶紧加进去===" << text.at(at);
            return QString();
        }
        answer += value;
        at += n;
    }
    return answer;
}
