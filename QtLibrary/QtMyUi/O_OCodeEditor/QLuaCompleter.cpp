/*
 * Gathers the words of all sections in the Lua language file into one sorted completion list. The
 * constructor does all the work; if the file cannot be opened or parsed, it returns before setting
 * a model.
 */
#include "QLuaCompleter.h"

#include "O_OCodeEditorResources.h"
#include "QLanguage.h"

#include <QFile>
#include <QStringListModel>

#include <algorithm>

QLuaCompleter::QLuaCompleter(QObject* parent)
    : QCompleter(parent)
{
    initCodeEditorResources();
    QFile file(QStringLiteral(":/languages/lua.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QLanguage language(&file);
    if (!language.isLoaded())
        return;
    QStringList words;
    // Duplicates are not removed: a word listed in two sections appears twice.
    for (const QString& section : language.keys())
        words += language.names(section);
    // Declared as sorted below, so it must be: the engine halves the list.
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    setModel(new QStringListModel(words, this));
    setCompletionColumn(0);
    setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    setCaseSensitivity(Qt::CaseSensitive);
    setWrapAround(true);
}
