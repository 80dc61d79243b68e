#include "O_OMouseAreaSelect.h"

O_OMouseAreaSelect::O_OMouseAreaSelect(QQuickItem* parent)
    : QQuickItem(parent)
{
}
