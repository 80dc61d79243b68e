#pragma once

#include <QCompleter>

// A plain completer over the Lua words, in the language file's order.
class QLuaCompleter : public QCompleter
{
    Q_OBJECT
public:
    explicit QLuaCompleter(QObject* parent = nullptr);
};
