#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Chinese words to ASCII identifiers for the script build: a whole word by
// the English table first, else character by character (longest match first)
// by the pinyin table, blanks and tone marks removed. The tables are loaded
// once and only read afterwards, so lookups are safe from any thread.
class O_ODictionary
{
public:
    // The process-wide instance over the program's eight resources.
    static O_ODictionary* i();

    // A dictionary over other enciphered table files: pinyin tables in order
    // (later ones win), then the English table. The program uses i().
    O_ODictionary(const QStringList& pinyinFiles, const QString& englishFile);

    QString CN2Letter(const QString& text) const;
    QString CN2EN(const QString& text, bool keepRaw) const;
    QString CN2Pinyin(const QString& text, bool keepRaw) const;
    QString CN2PinyinOnly(const QString& text, bool keepRaw) const;

    static bool isLetterDigit(QChar c);

    QHash<QString, QString> cn2en;
    QHash<QString, QString> pinyin;

    // The 63 characters an identifier is made of; any other counts as Chinese.
    static const QString letterDigit_;

private:
    static void load(const QString& path, QHash<QString, QString>& table);
};
