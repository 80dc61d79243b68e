/*
 * Wrapping is switched on before the fit, so the size is sought for text that may break into
 * lines.
 */
#include "O_OTextAuto.h"

#include "O_OTextFit.h"

O_OTextAuto::O_OTextAuto(int minimumPixelSize, int pixelSize, QQuickItem* parent)
    : QQuickText(parent)
{
    setWrapMode(QQuickText::WrapAtWordBoundaryOrAnywhere);
    O_OTextFit::fit(this, minimumPixelSize, pixelSize);
}

QFont O_OTextAuto::scaledFont()
{
    return O_OTextFit::scaledFont(this);
}
