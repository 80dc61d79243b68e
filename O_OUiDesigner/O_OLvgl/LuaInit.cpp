#include "LuaInit.h"

#include "O_OLvglOs.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// Native threads call toConsole while the GUI thread may make or drop the
// bridge: the pointer is read and used under this lock (recursive: a direct
// receiver may write again).
QRecursiveMutex& bridgeMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

LuaInit* luaInitObjtPtr = nullptr;

} // namespace

LuaInit::LuaInit()
{
    QMutexLocker lock(&bridgeMutex());
    luaInitObjtPtr = this;
}

LuaInit::~LuaInit()
{
    QMutexLocker lock(&bridgeMutex());
    if (luaInitObjtPtr == this)
        luaInitObjtPtr = nullptr;
}

void LuaInit::sendToConsole(const char* text)
{
    if (!text || !*text)
        return;
    emit luaToConsole(QByteArray(text));
}

void toConsole(const char* text)
{
    QMutexLocker lock(&bridgeMutex());
    if (!luaInitObjtPtr) {
        qDebugC("toConsole without a LuaInit: %s", text ? text : "");
        return;
    }
    luaInitObjtPtr->sendToConsole(text);
}
