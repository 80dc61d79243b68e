/*
 * Adds only construction: the parent passed on to QObject is the link to the parent node and also
 * owns this one.
 */
#include "O_OZoomObject.h"

O_OZoomObject::O_OZoomObject(QObject* parent)
    : QObject(parent)
{
}
