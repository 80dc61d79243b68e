#include "O_OTaskTableRegister.h"

#include "O_OTaskTableModel.h"

#include <QtQml/qqml.h>

void registerO_OTaskTableTypes()
{
    // Start-up and tests may both call this; one registration per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qmlRegisterType<O_OTaskTableModel>("O_OTaskTableModel", 1, 0, "O_OTaskTableModel");
}
