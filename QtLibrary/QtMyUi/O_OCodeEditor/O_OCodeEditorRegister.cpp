/*
 * Guards two QML type registrations with a function-local flag, set before they run, so they
 * happen once per process however many callers ask.
 */
#include "O_OCodeEditorRegister.h"

#include "O_OAir724CompleterItem.h"
#include "O_OCodeEditorLineNumItem.h"

#include <QtQml>

void registerCodeEditorTypes()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<O_OCodeEditorLineNumItem>("O_OCodeEditorLineNumItem", 1, 0,
                                              "O_OCodeEditorLineNumItem");
    qmlRegisterType<O_OAir724CompleterItem>("O_OAir724CompleterItem", 1, 0, "O_OAir724CompleterItem");
}
