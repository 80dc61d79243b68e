/*
 * Draws a colour from Qt's global random generator, whose bounded() excludes its upper limit.
 */
#include "O_OColor.h"

#include <QRandomGenerator>

QColor O_OColor::randomColor()
{
    QRandomGenerator* random = QRandomGenerator::global();
    const int red = random->bounded(255);
    const int green = random->bounded(255);
    const int blue = random->bounded(255);
    return QColor(red, green, blue);
}
