/*
 * Supplies small helpers for the lighting screens: ready-made frames, titles and status lines, a
 * time conversion, and three ways to handle text that lacks room. Such text is faded out, cut
 * short with a tooltip holding the whole, or brought to one size shared with its neighbours. These
 * text rules are set up once per item and then run from its size and text signals, so callers need
 * not call them again after a layout or text change.
 */
#include "LightingItems.h"

#include "O_O.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "LightingPlan.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"

#include <QCoreApplication>
#include <algorithm>
#include <QFontMetricsF>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>

#include <QPointer>
#include <QStringList>
#include <QTimer>

O_OFrame* createFrame()
{
    return new O_OFrame(purpleYG, 1);
}

QQuickRectangle* createShadow(QQuickItem* parent)
{
    auto* shadow = new QQuickRectangle(parent);
    shadow->setZ(1);
    shadow->setOpacity(0.15);
    shadow->setColor(QColorConstants::Svg::lightgreen);
    return shadow;
}

// Puts the number before the first colon in byte 0 and the next one in byte 1: "12:30" gives 12
// and 30. A missing or non-numeric part becomes 0, so "7" gives 7 and 0, and only the low 8 bits
// of each number are kept.
unsigned short timeWord(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    QByteArray bytes(2, '\0');
    bytes[0] = char(parts.value(0).toInt() & 0xFF);
    bytes[1] = char(parts.value(1).toInt() & 0xFF);
    O_ODEBUG << "timer时间设置list====" << parts << quint8(bytes.at(0)) << quint8(bytes.at(1));
    return O_O::bytesToUShort(bytes);
}

// `layout` must not be null. Only the title is translated; the suffix is appended as it stands.
QString workshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context)
{
    return QCoreApplication::translate(context, layout->title, layout->disambiguation)
           + QString::fromUtf8(layout->suffix);
}

// Judges the text at its minimum pixel size, so it fades only when even the smallest permitted
// size does not fit. One pixel of slack is allowed: a 41 px name passes in a width of 40, a 42 px
// one does not. Changing only the font or the minimum size does not trigger a new judgement, so
// set those first.
void hideWhileUnreadable(QQuickText* text)
{
    const auto judge = [text] {
        QFont font = text->font();
        font.setPixelSize(std::max(1, text->minimumPixelSize()));
        const QFontMetricsF metrics(font);
        const bool readable = metrics.horizontalAdvance(text->text()) <= text->width() + 1
                              && metrics.height() <= text->height() + 1;
        text->setOpacity(readable ? 1.0 : 0.0);
    };
    QObject::connect(text, &QQuickItem::widthChanged, text, judge);
    QObject::connect(text, &QQuickItem::heightChanged, text, judge);
    QObject::connect(text, &QQuickText::textChanged, text, judge);
    judge();
}

void tipWholeText(QQuickText* text)
{
    auto* tip = qobject_cast<QQuickToolTipAttached*>(qmlAttachedPropertiesObject<QQuickToolTip>(text, true));
    if (!tip)
        return;
    tip->setText(text->text());
    QObject::connect(text, &QQuickText::textChanged, tip, [text, tip] { tip->setText(text->text()); });
    auto* hover = new QQuickMouseArea(text);
    hover->setParent(text);
    hover->setHoverEnabled(true);
    // Accepting no buttons lets clicks through to whatever lies beneath; the area is there for
    // hovering alone.
    hover->setAcceptedMouseButtons(Qt::NoButton);
    O_OUi::anchorsFill(hover, text);
    QObject::connect(hover, &QQuickMouseArea::hoveredChanged, tip,
                     [text, tip, hover] { tip->setVisible(hover->hovered() && text->truncated()); });
}

namespace {

// The largest pixel size, floor at least, at which `text` fits its room.
int largestFitting(const QQuickText& text, int floor, int ceiling)
{
    const qreal width = text.width() - text.leftPadding() - text.rightPadding();
    const qreal height = text.height() - text.topPadding() - text.bottomPadding();
    const int flags = text.wrapMode() == QQuickText::NoWrap ? 0 : int(Qt::TextWordWrap);
    QFont font = text.font();
    // The floor is returned without being measured: with floor 6 and ceiling 9 the sizes 9, 8 and
    // 7 are tried, and 6 is the answer even if it overflows.
    for (int size = ceiling; size > floor; --size) {
        font.setPixelSize(size);
        // The huge height leaves wrapping limited by the width alone; the height needed is
        // compared with the real room afterwards.
        const QRectF needed = QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), flags, text.text());
        if (needed.width() <= width && needed.height() <= height)
            return size;
    }
    return floor;
}

} // namespace

// Gives all texts the smallest of their individual best sizes: with a ceiling of 16 and best fits
// of 14, 11 and 16, each is set to 11. The timer belongs to the first text, so the sharing ends
// when that one is deleted; the others may go at any time, as the pointers are guarded.
void shareOneSize(const QList<QQuickText*>& texts, int floor, int ceiling)
{
    if (texts.isEmpty())
        return;
    // One pass after a burst of changes: a layout moves every box at once.
    auto* pass = new QTimer(texts.first());
    pass->setSingleShot(true);
    pass->setInterval(0);
    QList<QPointer<QQuickText>> shared;
    for (QQuickText* text : texts)
        shared << text;
    QObject::connect(pass, &QTimer::timeout, pass, [shared, floor, ceiling] {
        int size = ceiling;
        for (const QPointer<QQuickText>& text : shared) {
            // Texts without a size yet, or without words, have no say in the shared size but still
            // receive it below.
            if (text && text->width() > 0 && text->height() > 0 && !text->text().isEmpty())
                size = qMin(size, largestFitting(*text, floor, ceiling));
        }
        for (const QPointer<QQuickText>& text : shared) {
            if (!text || text->font().pixelSize() == size)
                continue;
            QFont font = text->font();
            font.setPixelSize(size);
            text->setFont(font);
        }
    });
    for (QQuickText* text : texts) {
        // Turns off the text's own fitting, which would otherwise shrink each one separately from
        // the shared size.
        text->setFontSizeMode(QQuickText::FixedSize);
        QObject::connect(text, &QQuickItem::widthChanged, pass, qOverload<>(&QTimer::start));
        QObject::connect(text, &QQuickItem::heightChanged, pass, qOverload<>(&QTimer::start));
        QObject::connect(text, &QQuickText::textChanged, pass, qOverload<>(&QTimer::start));
    }
    pass->start();
}

O_OTextLeftAuto* createLinkStatusLine()
{
    auto* line = new O_OTextLeftAuto;
    line->setObjectName(QStringLiteral("linkStatus"));
    line->setColor(QColorConstants::Svg::red);
    // The tooltip depends on this: it shows only while the text is truncated.
    line->setElideMode(QQuickText::ElideRight);
    tipWholeText(line);
    return line;
}

void showLinkStatus(O_OTextLeftAuto* line, const QString& text, bool listening)
{
    line->setColor(listening ? QColorConstants::Svg::darkgreen : QColorConstants::Svg::red);
    line->setText(text);
}

O_OFrame* createWorkshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context)
{
    O_OFrame* frame = createFrame();
    auto* title = new O_OTextCenterAuto;
    title->setObjectName(QStringLiteral("workshopTitle"));
    // Without a layout the title starts empty; text set later also reaches the tooltip through
    // `textChanged`.
    if (layout)
        title->setText(workshopTitle(layout, context));
    title->setColor(QColorConstants::Svg::white);
    QFont font = title->font();
    font.setUnderline(true);
    title->setFont(font);
    // The narrow workshops of the middle band cannot hold their whole name.
    title->setElideMode(QQuickText::ElideRight);
    tipWholeText(title);
    // The group window's title rows are 17 px high: margins of 6 above and
    // below left a 5 px strip for the name.
    O_OUi::setParentAnchorsMargins(title, frame, 6, 6, 1, 1);
    return frame;
}
