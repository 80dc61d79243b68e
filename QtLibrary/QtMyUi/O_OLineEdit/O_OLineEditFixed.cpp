/*
 * Applies the shared input settings and connects nothing that would refit the font.
 */
#include "O_OLineEditFixed.h"

#include "O_OInputSettings.h"

O_OLineEditFixed::O_OLineEditFixed(QQuickItem* parent)
    : QQuickTextInput(parent)
{
    O_OInputSettings::apply(this);
}
