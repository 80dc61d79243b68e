/*
 * Gathers made objects through guarded pointers and deletes the survivors on destruction.
 */
#include "UiMade.h"

#include <QObject>

UiMade::~UiMade()
{
    while (!objects.isEmpty())
        delete objects.takeLast().data();
}

QObject* UiMade::keep(QObject* object)
{
    if (object)
        objects.append(object);
    return object;
}
