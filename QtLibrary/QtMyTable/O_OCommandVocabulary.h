#pragma once

#include <QSharedPointer>
#include <QString>
#include <QVector>

// The words of the command vocabulary in the language in force. Building them
// costs some thirty translation lookups, and the task tables classify every
// row of every task on each shortcut-variable refresh, so one set is kept and
// built again when the application reports a change of language.
struct O_OCommandVocabulary
{
    enum { KindCount = 25 };

    QVector<QString> display;   // by kind: palette and "Command" column name
    QVector<QString> oldName;   // by kind: second field of a program-file row
    QString endCommand;         // "END" alone
    QString emptyLine;          // "EmptyLine", the name of an empty line

    // Opening words of detail texts, in the order the classifier tries them.
    QString output;
    QString delay;
    QString wait;
    QString jump;
    QString loop;
    QString scan;
    QString ifWord;
    QString dater;
    QStringList dateWords;      // DYear, DMonth, DDay, DWeek, DTime
    QString coder;
    QString pulse;
    QString task;
    QString readExternalHardware;
    QString readAddHw;
    QString history;
    QString endTitle;           // "End"
    QString endUpper;           // "END"

    // A word inside a detail text after its opening word ("ON", "Hn", "RegAdd"),
    // in the language in force. The codec compares and writes these, and the
    // attribute panel writes and reads them: one table for both.
    static QString lineWord(const char* source);

    // The set for the language in force; safe from any thread.
    static QSharedPointer<const O_OCommandVocabulary> current();
    // Changes with every language switch: words kept under an older value
    // are to be translated again.
    static int wordsGeneration();

private:
    static QSharedPointer<const O_OCommandVocabulary> build();
};
