/*
 * Creates a bare QObject with no parent, so no parent will delete it.
 */
#include "QtAndroids.h"

QtAndroids::QtAndroids()
    : QObject(nullptr)
{
}
