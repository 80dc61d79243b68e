/*
 * Implements the cell's setters, each of which stores and signals only when the value differs, so
 * a binding that writes the same value back causes no further signals. Setting the row also picks
 * the background from the two row colours.
 */
#include "O_OTaskTableItem.h"

O_OTaskTableItem::O_OTaskTableItem(QObject* parent)
    : QObject(parent)
{
}

// The signal's name is pasted from the member's, so a member x must have a signal xChanged.
#define O_O_TASK_ITEM_SETTER(Setter, member, Type)                                                          \
    void O_OTaskTableItem::Setter(Type value)                                                               \
    {                                                                                                       \
        if (member == value)                                                                                \
            return;                                                                                         \
        member = value;                                                                                     \
        emit member##Changed();                                                                             \
    }

O_O_TASK_ITEM_SETTER(setImplicitWidth, implicitWidth, int)
O_O_TASK_ITEM_SETTER(setImplicitHeight, implicitHeight, int)
O_O_TASK_ITEM_SETTER(setColumn, column, int)
O_O_TASK_ITEM_SETTER(setSelected, selected, bool)
O_O_TASK_ITEM_SETTER(setDarkColor, darkColor, const QColor&)
O_O_TASK_ITEM_SETTER(setLightColor, lightColor, const QColor&)
O_O_TASK_ITEM_SETTER(setBackgroundColor, backgroundColor, const QColor&)
O_O_TASK_ITEM_SETTER(setText, text, const QString&)

#undef O_O_TASK_ITEM_SETTER

// Rows alternate their shade so long programs stay readable.
void O_OTaskTableItem::setRow(int value)
{
    if (row == value)
        return;
    row = value;
    emit rowChanged();
    // Row 0 gets the light colour, row 1 the dark one. The colours are read at this moment:
    // changing either later leaves the background as it is until the row changes.
    setBackgroundColor(row % 2 != 0 ? darkColor : lightColor);
}
