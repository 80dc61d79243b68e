/*
 * Hands Qt's light gray to O_OFrameGradient as the base colour.
 */
#include "O_OFrameGradientLightgray.h"

O_OFrameGradientLightgray::O_OFrameGradientLightgray(const QList<quint16>& steps, QQuickItem* parent)
    : O_OFrameGradient(QColor(Qt::lightGray), steps, parent)
{
}
