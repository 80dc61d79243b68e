/*
 * Builds a text field with its own background and placeholder label, and refits the font on each
 * change of text, width or height. A fit compares the measured text width with the room and the
 * font size with a target taken from the height, then moves the size in steps of one pixel.
 * fitLength carries the text length of the last shrink from one run to the next, which limits
 * shrinking for width to one pixel per added character.
 */
#include "O_OLineEdit.h"

#include "O_OColors.h"
#include "O_OInputSettings.h"
#include "O_OTextFit.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

#include <algorithm>

namespace {
constexpr int smallestPixelSize = 10;
constexpr int maxSteps = 10;
constexpr qreal borderRadius = 6;
}

O_OLineEdit::O_OLineEdit(QQuickItem* parent)
    : QQuickTextField(parent)
{
    backgroundRect = new QQuickRectangle();
    O_OInputSettings::apply(this);
    setAcceptHoverEvents(true);
    setPlaceholderTextColor(QColor(Qt::gray));

    backgroundRect->setRadius(borderRadius);
    backgroundRect->setColor(Qt::transparent);
    backgroundRect->border()->setColor(materialPinkColor);
    backgroundRect->setZ(-1);
    O_OUi::setParentItem(backgroundRect, this);
    setBackground(backgroundRect);

    connect(this, &QQuickItem::heightChanged, this, &O_OLineEdit::fitFont);
    connect(this, &QQuickItem::widthChanged, this, &O_OLineEdit::fitFont);

    // The template base class only stores the placeholder text and leaves drawing it to a style,
    // so this label shows it.
    placeholder = new O_OTextLeftAuto(this);
    placeholder->setColor(placeholderTextColor());
    placeholder->setText(placeholderText());
    O_OUi::setParentAnchorsFill(placeholder, this);

    connect(this, &QQuickTextField::placeholderTextChanged, placeholder,
            [this] { placeholder->setText(placeholderText()); });
    connect(this, &QQuickTextField::placeholderTextColorChanged, placeholder,
            [this] { placeholder->setColor(placeholderTextColor()); });
    connect(this, &QQuickTextInput::textChanged, this, [this] {
        placeholder->setVisible(text().length() == 0);
        fitFont();
    });
}

void O_OLineEdit::setLargestPixelSize(int pixelSize)
{
    largestPixelSize = pixelSize;
    // The hint no larger than what is typed: filling a tall field, it stood
    // grey at several times the size of its labels.
    QFont hint = placeholder->font();
    // QFont refuses a pixel size of 0 or less, so having no bound still needs a real size here.
    hint.setPixelSize(pixelSize > 0 ? pixelSize : O_OTextFit::lineCeiling);
    placeholder->setFont(hint);
    // fitFont leaves an empty field alone, so the size is set here. A font above the bound also
    // drops to it at once instead of pixel by pixel.
    if (pixelSize > 0 && (text().isEmpty() || font().pixelSize() > pixelSize)) {
        QFont f = font();
        f.setPixelSize(pixelSize);
        setFont(f);
    }
    fitFont();
}

void O_OLineEdit::fitFont()
{
    // One measurement per run: the text width seen is the one before the
    // run changed the font.
    const qreal h = height();
    const qreal k = contentWidth();
    const qreal w = width() - leftPadding();
    // Empty text has a content width of 0, so its font stays as it is.
    if (h < smallestPixelSize || k <= 0 || w <= 0)
        return;
    QFont f = font();
    int p = f.pixelSize();
    // A height of 70 gives a target of 40; with largestPixelSize at 16 the target is 16.
    const qreal t = largestPixelSize > 0 ? std::min<qreal>(h * 4 / 7, largestPixelSize) : h * 4 / 7;
    auto apply = [&](int size) {
        f.setPixelSize(size);
        setFont(f);
    };
    // The limit bounds one run: at 30 pixels with a target of 40 and ample width, ten steps reach
    // 40.
    for (int step = 0; step < maxSteps; ++step) {
        bool grow = false;
        // Only text longer than at the last shrink may shrink for width. Twelve characters 210
        // wide in a room of 200 go from 20 to 19 pixels; fitLength becomes 12, so the next step
        // takes the other branch and the run ends.
        if (text().length() > fitLength) {
            if (p > smallestPixelSize && (k > w || p > t)) {
                apply(--p);
                fitLength = text().length();
                continue;
            }
            grow = p < t && k < w - 1;
        } else {
            // Growth needs more than one pixel to spare, so a text between w - 1 and w wide
            // neither grows nor shrinks.
            grow = p < t && k < w - 1;
            // Without new characters only the height can force a shrink, for example after the
            // field got lower.
            if (!grow && p > smallestPixelSize && p > t) {
                apply(--p);
                continue;
            }
        }
        if (!grow)
            return;
        if (++p <= 0) {
            // A font sized in points reports pixel size -1.
            apply(smallestPixelSize);
            return;
        }
        apply(p);
    }
}
