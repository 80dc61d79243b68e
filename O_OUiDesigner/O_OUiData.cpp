/*
 * Passes the parent on; a new node starts without kind or item.
 */
#include "O_OUiData.h"

O_OUiData::O_OUiData(QObject* parent)
    : QObject(parent)
{
}
