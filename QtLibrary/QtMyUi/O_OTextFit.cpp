#include "O_OTextFit.h"

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktext_p_p.h>

namespace O_OTextFit {

void fit(QQuickText* text, int minimumPixelSize, int pixelSize)
{
    text->setFontSizeMode(QQuickText::Fit);
    text->setMinimumPixelSize(minimumPixelSize);
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    font.setCapitalization(QFont::MixedCase);
    text->setFont(font);
}

QFont scaledFont(QQuickText* text)
{
    QFont font = text->font();
    // Fit mode draws at a size of its own choosing; the font information of
    // the laid-out text holds it, the item's font keeps the ceiling.
    const int drawn = QQuickTextPrivate::get(text)->fontInfo.pixelSize();
    if (drawn > 0)
        font.setPixelSize(drawn);
    return font;
}

}
