/*
 * Hands the parent to the basic table and adds nothing else.
 */
#include "O_OGeneralTable.h"

O_OGeneralTable::O_OGeneralTable(QQuickItem* parent)
    : O_OTableBasic(parent)
{
}
