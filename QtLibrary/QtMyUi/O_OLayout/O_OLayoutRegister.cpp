#include "O_OLayoutRegister.h"

#include "O_OLayout.h"
#include "O_OLayoutMargin.h"

#include <QtQml/qqml.h>

void registerO_OLayoutTypes()
{
    // Start-up and tests may both call this; one registration per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<O_OLayout>("O_OLayout", 1, 0, "O_OLayout");
    qmlRegisterType<O_OLayoutMargin>("O_OLayoutMargin", 1, 0, "O_OLayoutMargin");
}
