#include "O_OTextFit.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktext_p_p.h>

namespace O_OTextFit {

void fit(QQuickText* text, int minimumPixelSize, int pixelSize)
{
    QQuickTextPrivate* d = QQuickTextPrivate::get(text);
    const bool polishAsked = d->polishSize;
    text->setFontSizeMode(QQuickText::Fit);
    text->setMinimumPixelSize(minimumPixelSize);
    QFont font = text->font();
    font.setPixelSize(pixelSize);
    font.setCapitalization(QFont::MixedCase);
    const QFont laidOut = d->font;
    text->setFont(font);
    // The mode and the floor leave the layout to the next polish: every
    // label of a screen was laid out once more before the screen's first
    // frame, after its texts and sizes had laid it out already. The label
    // is laid out here instead, once the three are set: a new font does it.
    if (!polishAsked && d->polishSize) {
        d->polishSize = false;
        if (d->font == laidOut)
            d->updateSize();
    }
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

QString unbroken(const QString& input)
{
    constexpr QChar wordJoiner(0x2060);
    // A layout breaks at a blank whatever follows it.
    const QString text = QString(input).replace(QLatin1Char(' '), QChar(QChar::Nbsp));
    QString joined;
    joined.reserve(text.size() * 2);
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    int from = 0;
    for (int at = lines.toNextBoundary(); at > 0 && at < text.size(); at = lines.toNextBoundary()) {
        joined += text.midRef(from, at - from);
        joined += wordJoiner;
        from = at;
    }
    joined += text.midRef(from);
    return joined;
}

QString captionName(const QString& name)
{
    return name.size() <= longestUnbrokenName ? unbroken(name) : name;
}

}
