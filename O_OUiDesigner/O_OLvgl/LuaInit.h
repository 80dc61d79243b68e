#pragma once

#include <QByteArray>
#include <QObject>

// The bridge that hands text from native code to the Qt side; toConsole
// goes to the most recently made object.
class LuaInit : public QObject
{
    Q_OBJECT
public:
    LuaInit();
    ~LuaInit() override;

    // An empty text is dropped.
    void sendToConsole(const char* text);

signals:
    // Emitted on the calling thread; the text is a copy the receiver keeps.
    void luaToConsole(QByteArray msg);
};
