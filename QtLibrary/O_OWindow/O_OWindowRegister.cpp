#include "O_OWindowRegister.h"

#include "O_OCenterWindow.h"

#include <QtQml>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initO_OWindowResources()
{
    Q_INIT_RESOURCE(O_OWindow);
}

void registerO_OWindowTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    initO_OWindowResources();
    qmlRegisterType<O_OCenterWindow>("O_OCenterWindow", 1, 0, "O_OCenterWindow");
}
