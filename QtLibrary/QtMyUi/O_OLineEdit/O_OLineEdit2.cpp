#include "O_OLineEdit2.h"

#include "O_OGlobal.h"
#include "O_OInputSettings.h"

#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int startPixelSize = 20;
constexpr int smallestPixelSize = 10;
constexpr int maxSteps = 100;
// The first fit waits for the owner to give the input its size and text.
constexpr int firstFitDelay = 100;

// A line per text change, so per key typed: off unless the rule
// "korvane.lineedit.debug=true" turns it on.
Q_LOGGING_CATEGORY(lcLineEdit, "korvane.lineedit", QtInfoMsg)
}

O_OLineEdit2::O_OLineEdit2(QQuickItem* parent)
    : QQuickTextInput(parent)
{
    O_OInputSettings::apply(this);
    QFont f = font();
    f.setPixelSize(startPixelSize);
    setFont(f);

    connect(this, &QQuickItem::heightChanged, this, &O_OLineEdit2::fitFont);
    connect(this, &QQuickItem::widthChanged, this, &O_OLineEdit2::fitFont);
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (isVisible())
            fitFont();
    });
    connect(this, &QQuickTextInput::textChanged, this, [this] {
        qCDebug(lcLineEdit) << O_ODebugDetail::prefix(__FILE__, __func__, __LINE__).constData() << "text changed"
                            << text().size() << "characters, fitting the font";
        fitFont();
    });
    // The first character typed into an empty field changes the text before
    // its width is known: the fit then comes with the new width. Only into a
    // box of its own: a field whose height follows its font would grow with it.
    connect(this, &QQuickTextInput::contentSizeChanged, this, [this] {
        if (fitWaitsForLayout && contentWidth() > 0 && heightValid()) {
            fitWaitsForLayout = false;
            fitFont();
        }
    });
    // Bound to the input: an input destroyed sooner is never touched.
    QTimer::singleShot(firstFitDelay, this, [this] {
        if (isVisible())
            fitFont();
    });
}

qreal O_OLineEdit2::roomForText() const
{
    return width() - leftPadding() - rightPadding();
}

void O_OLineEdit2::setLargestPixelSize(int pixelSize)
{
    largestPixelSize = pixelSize;
    fitFont();
}

qreal O_OLineEdit2::roomForLine() const
{
    return height() - topPadding() - bottomPadding();
}

void O_OLineEdit2::fitFont()
{
    const qreal h = height();
    qreal k = contentWidth();
    qreal w = roomForText();
    fitWaitsForLayout = k <= 0 && !text().isEmpty();
    if (h < smallestPixelSize || k <= 0 || w <= 0)
        return;
    QFont f = font();
    int p = f.pixelSize();
    const qreal m = largestPixelSize > 0 ? std::min<qreal>(h - 1, largestPixelSize) : h - 1;
    bool grown = false;
    auto apply = [&](int size) {
        f.setPixelSize(size);
        setFont(f);
    };
    for (int step = 0; step < maxSteps; ++step) {
        if (p < m && k < w - 1) {
            k = contentWidth();
            w = roomForText();
            if (++p <= 0) {
                apply(smallestPixelSize);  // a font sized in points
                return;
            }
            apply(p);
            grown = true;
        } else if (grown || p <= smallestPixelSize || (k <= w && p <= m)) {
            break;
        } else {
            k = contentWidth();
            w = roomForText();
            apply(--p);
            grown = false;
        }
    }
    // The steps above decide on a width measured one step late, so the last
    // growth can leave the text wider than its room; take it back here,
    // where the width is measured after each change. A line is higher than
    // its pixel size: grown to the field's height, it showed its glyphs cut
    // at the field's edges.
    while (p > smallestPixelSize && (contentWidth() > roomForText() || contentHeight() > roomForLine()))
        apply(--p);
}
