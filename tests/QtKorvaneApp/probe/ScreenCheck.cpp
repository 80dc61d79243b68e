#include "ScreenCheck.h"

#include "SoftwareElevation.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QMetaType>
#include <QImage>
#include <QMap>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QThreadPool>
#include <QTransform>
#include <QVector>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquickimagebase_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuick/private/qquicktext_p_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QtQuick/private/qquickwindow_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcontrol_p.h>
#include <QRegion>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Qt 5 converts a large image in several threads of its global pool and
// waits for them on a semaphore in the caller's frame, which the last of
// them may still write to after the wait returned: a bit of the caller's
// next frame is cleared ("stack smashing detected", or a value off by one
// bit). In a thread of that pool the conversion runs in that thread alone,
// and the caller waits for it on a semaphore on the heap, which the late
// write finds still its own. The probe's PNG writers run there too.
QImage convertedAlone(const QImage& image, QImage::Format format)
{
    auto converted = std::make_shared<QImage>();
    auto done = std::make_shared<QSemaphore>();
    QThreadPool::globalInstance()->start([image, format, converted, done] {
        *converted = image.convertToFormat(format);
        done->release();
    });
    done->acquire();
    return *converted;
}

// Font metrics round to whole pixels; a box a pixel short of its text shows
// the whole glyphs all the same.
constexpr qreal slack = 1.5;
// Line boxes hold some leading: rows that touch by less than this do not
// paint over each other.
constexpr qreal overlapSlack = 3.0;
// How far up from a text a tooltip may be attached (the text is usually the
// content item of a control, or a label inside a delegate).
constexpr int tooltipLevels = 5;

struct Shown
{
    QQuickItem* item = nullptr;
    QRectF box;       // the item's own rectangle, in the scene
    QRectF visible;   // the part of the scene that every clipping ancestor leaves
    QRectF fixedClip; // the same, counting only clips that are not scrolling views
};

void collect(QQuickItem* item, const QRectF& visible, const QRectF& fixedClip, QList<Shown>* out)
{
    // A view culls the delegates outside it: they are not drawn.
    if (!item->isVisible() || item->opacity() < 0.01 || QQuickItemPrivate::get(item)->culled)
        return;
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    out->append({item, box, visible, fixedClip});
    QRectF childVisible = visible;
    QRectF childFixed = fixedClip;
    if (item->clip()) {
        childVisible = visible.intersected(box);
        // A scrolling view clips its rows as they scroll by; what lies
        // inside it is judged against the clips within it.
        childFixed = qobject_cast<QQuickFlickable*>(item) ? QRectF(-1e6, -1e6, 2e6, 2e6) : fixedClip.intersected(box);
    }
    if (childVisible.isEmpty())
        return;
    for (QQuickItem* child : item->childItems())
        collect(child, childVisible, childFixed, out);
}

QString typeName(const QObject* object)
{
    static const QRegularExpression generated(QStringLiteral("_QML(TYPE)?_\\d+$"));
    QString name = QString::fromLatin1(object->metaObject()->className());
    name.remove(generated);
    if (name.startsWith(QLatin1String("QQuick")))
        name.remove(0, 6);
    if (!object->objectName().isEmpty())
        name += QLatin1Char('#') + object->objectName();
    return name;
}

QString plain(const QString& text)
{
    if (Qt::mightBeRichText(text))
        return QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
    return text.simplified();
}

bool hasWholeTextTooltip(const QQuickItem* item, const QString& text)
{
    const QString whole = plain(text);
    int level = 0;
    // Attached objects are children of their item; looked up by class, so
    // a tooltip attached through the style's type is found as well.
    auto carries = [&whole](const QQuickItem* at) {
        for (const QQuickToolTipAttached* tip :
             at->findChildren<QQuickToolTipAttached*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (plain(tip->text()).contains(whole))
                return true;
        }
        return false;
    };
    // On the text, on an item around it, or on the control that shares a
    // holder with it (a button drawn as a delegate under its own label).
    for (const QQuickItem* at = item; at && level <= tooltipLevels; at = at->parentItem(), ++level) {
        if (carries(at))
            return true;
        for (const QQuickItem* sibling : at->childItems()) {
            if (sibling != item && carries(sibling))
                return true;
        }
    }
    return false;
}

QString sizeText(const QSizeF& size)
{
    return QString::number(size.width(), 'f', 0) + QLatin1Char('x') + QString::number(size.height(), 'f', 0);
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + plain(text).left(60) + QLatin1Char('"');
}

// Whether an eliding text shows less than all of it. A text that fits
// itself to its box does not always say so (truncated() stays false), so
// the whole text is measured at the size it is drawn.
bool cutShort(QQuickText* text, qreal roomWidth)
{
    if (text->elideMode() == QQuickText::ElideNone || roomWidth <= 0)
        return false;
    QFont font = text->font();
    const int drawn = QQuickTextPrivate::get(text)->fontInfo.pixelSize();
    if (drawn > 0)
        font.setPixelSize(drawn);
    const qreal whole = QFontMetricsF(font).horizontalAdvance(plain(text->text()));
    const int lines = text->wrapMode() == QQuickText::NoWrap ? 1 : std::max(1, text->maximumLineCount());
    return whole > roomWidth * lines + slack;
}

bool isButton(const QQuickItem* item);

// Whether a text names what a button does: a caption of a button (the text
// or an item around it within a few levels is one), unless an item on the way
// is marked as showing the user's own data (a file name in a list), whose
// words may be cut with the whole name in a tooltip. A command's words must
// show whole: a tooltip comes only to those who already hover the button.
bool isCommandCaption(const QQuickItem* item)
{
    int level = 0;
    for (const QQuickItem* at = item; at && level <= tooltipLevels; at = at->parentItem(), ++level) {
        if (at->property(userDataProperty).toBool())
            return false;
        if (isButton(at))
            return true;
    }
    return false;
}

struct PaintedText
{
    const Shown* shown;
    QString text;
    QRectF painted; // in the scene, as far as it shows
};

// The size findings of one text item; its painted rectangle for the overlap
// check is appended to `texts`.
void checkText(const Shown& shown, QList<ScreenFinding>* findings, QList<PaintedText>* texts)
{
    QQuickItem* item = shown.item;
    if (auto* text = qobject_cast<QQuickText*>(item)) {
        if (plain(text->text()).isEmpty() || shown.visible.intersected(shown.box).isEmpty())
            return;
        const QSizeF room(text->width() - text->leftPadding() - text->rightPadding(),
                          text->height() - text->topPadding() - text->bottomPadding());
        const QSizeF content(text->contentWidth(), text->contentHeight());
        // Named only in a finding: most texts have none.
        const auto path = [item] { return itemPath(item); };
        if (text->truncated() || cutShort(text, room.width())) {
            if (isCommandCaption(item))
                findings->append({QStringLiteral("cut"), path(),
                                  quoted(text->text()) + QStringLiteral(" cut to fit ") + sizeText(room)
                                      + QStringLiteral(": a command's words show whole")});
            else if (!hasWholeTextTooltip(item, text->text()))
                findings->append({QStringLiteral("elided"), path(),
                                  quoted(text->text()) + QStringLiteral(" cut to fit ") + sizeText(room)
                                      + QStringLiteral(" without a tooltip")});
        } else if (content.width() > room.width() + slack || content.height() > room.height() + slack) {
            findings->append({QStringLiteral("overflow"), path(),
                              quoted(text->text()) + QStringLiteral(" needs ") + sizeText(content)
                                  + QStringLiteral(" in a box of ") + sizeText(room)});
        }
        QRectF painted = item->mapRectToScene(item->boundingRect());
        if (text->clip() || text->truncated())
            painted = painted.intersected(shown.box);
        const QRectF seen = painted.intersected(shown.visible);
        if (!seen.isEmpty() && !shown.fixedClip.adjusted(-slack, -slack, slack, slack).contains(painted)) {
            findings->append({QStringLiteral("clipped"), path(),
                              quoted(text->text()) + QStringLiteral(" shows ") + sizeText(seen.size())
                                  + QStringLiteral(" of ") + sizeText(painted.size())});
        }
        if (!seen.isEmpty())
            texts->append({&shown, text->text(), seen});
        return;
    }
    if (auto* input = qobject_cast<QQuickTextInput*>(item)) {
        const QString shownText = input->displayText();
        if (shownText.trimmed().isEmpty() || shown.visible.intersected(shown.box).isEmpty())
            return;
        // A value wider than its field scrolls as it is edited; one taller
        // than the field shows as fragments of glyphs.
        const qreal room = input->height() - input->topPadding() - input->bottomPadding();
        if (input->contentHeight() > room + slack) {
            findings->append({QStringLiteral("overflow"), itemPath(item),
                              quoted(shownText) + QStringLiteral(" is ")
                                  + QString::number(input->contentHeight(), 'f', 0)
                                  + QStringLiteral(" high in a field of ") + QString::number(room, 'f', 0)});
        }
        // Not being edited, a value wider than its field shows as a fragment.
        const qreal width = input->width() - input->leftPadding() - input->rightPadding();
        if (!input->hasActiveFocus() && input->contentWidth() > width + slack) {
            findings->append({QStringLiteral("overflow"), itemPath(item),
                              quoted(shownText) + QStringLiteral(" is ")
                                  + QString::number(input->contentWidth(), 'f', 0)
                                  + QStringLiteral(" wide in a field of ") + QString::number(width, 'f', 0)});
        }
        const QRectF seen = shown.box.intersected(shown.visible);
        if (!seen.isEmpty())
            texts->append({&shown, shownText, seen});
    }
}

// A caption drawn one pixel apart from its neighbour reads as the same size.
constexpr int captionSizeSlack = 1;

// A tool bar of Qt Quick Controls, or one of the program's own, named so.
bool isToolBar(const QQuickItem* item)
{
    return item->inherits("QQuickToolBar") || QByteArray(item->metaObject()->className()).endsWith("ToolBar");
}

// A button, or an item drawn over a button that fills it (a picture and
// caption over a delegate).
bool isButton(const QQuickItem* item)
{
    if (qobject_cast<const QQuickAbstractButton*>(item))
        return true;
    for (const QQuickItem* child : item->childItems()) {
        if (qobject_cast<const QQuickAbstractButton*>(child) && std::abs(child->width() - item->width()) < 1
            && std::abs(child->height() - item->height()) < 1)
            return true;
    }
    return false;
}

// The shown captions of the buttons in each tool bar, at the size they are
// drawn: a row of buttons whose captions differ in size reads as unrelated.
void checkToolBarCaptions(const QList<Shown>& shown, QList<ScreenFinding>* findings)
{
    QHash<QQuickItem*, QList<QQuickText*>> captions;
    for (const Shown& entry : shown) {
        auto* text = qobject_cast<QQuickText*>(entry.item);
        if (!text || plain(text->text()).isEmpty() || entry.visible.intersected(entry.box).isEmpty())
            continue;
        bool inButton = false;
        for (QQuickItem* at = text->parentItem(); at; at = at->parentItem()) {
            if (isToolBar(at)) {
                if (inButton)
                    captions[at].append(text);
                break;
            }
            inButton = inButton || isButton(at);
        }
    }
    for (auto bar = captions.cbegin(); bar != captions.cend(); ++bar) {
        int smallest = 0;
        int largest = 0;
        QStringList sizes;
        for (QQuickText* text : bar.value()) {
            const int drawn = QQuickTextPrivate::get(text)->fontInfo.pixelSize();
            smallest = smallest == 0 ? drawn : std::min(smallest, drawn);
            largest = std::max(largest, drawn);
            sizes << quoted(text->text()) + QLatin1Char(' ') + QString::number(drawn);
        }
        if (largest - smallest > captionSizeSlack) {
            findings->append({QStringLiteral("mixed"), itemPath(bar.key()),
                              QStringLiteral("captions of one tool bar from ") + QString::number(smallest)
                                  + QStringLiteral(" to ") + QString::number(largest)
                                  + QStringLiteral(" px: ") + sizes.join(QStringLiteral(", "))});
        }
    }
}

// Pixels further apart than this in a channel are drawn differently: a
// surface of the style may differ from the window by a few steps only
// (white on #fafafa), and a grab of the same scene is the same to the bit.
constexpr int pixelSlack = 2;
// A shadow lies around its item, outside its rectangle.
constexpr int shadowRoom = 3;
// Fewer changed pixels than this: the background drew nothing.
constexpr int drawnPixels = 4;

bool layered(QQuickItem* item)
{
    QQuickItemPrivate* d = QQuickItemPrivate::get(item);
    return d->extra.isAllocated() && d->extra->layer && d->extra->layer->enabled();
}

bool sameColour(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= pixelSlack && std::abs(qGreen(a) - qGreen(b)) <= pixelSlack
           && std::abs(qBlue(a) - qBlue(b)) <= pixelSlack;
}

// A raised background of the style: one given a layer effect (the
// elevation's shadow).
bool raised(QQuickItem* background)
{
    QQuickItemPrivate* d = QQuickItemPrivate::get(background);
    return d->extra.isAllocated() && d->extra->layer && d->extra->layer->effect();
}

// A raised background that must show: drawn through its layer (the shader
// a renderer may leave out), or, where the layer was taken away, as a
// rectangle with a frame. One at rest on its page (elevation 0, no frame) may
// blend into what lies behind it.
bool meansToDraw(QQuickItem* background)
{
    if (!raised(background))
        return false;
    if (layered(background))
        return true;
    auto* rectangle = qobject_cast<QQuickRectangle*>(background);
    return rectangle && rectangle->border()->isValid();
}

// A control whose own content lays an opaque rectangle over the whole of its
// background (a tool bar whose row sits on a white bar) is drawn by that.
bool coveredByContent(QQuickItem* control, QQuickItem* background, const QRectF& area, const QList<Shown>& shown)
{
    for (const Shown& entry : shown) {
        auto* rectangle = qobject_cast<QQuickRectangle*>(entry.item);
        if (!rectangle || rectangle == background || background->isAncestorOf(rectangle)
            || !control->isAncestorOf(rectangle) || rectangle->color().alpha() < 255 || rectangle->opacity() < 0.99)
            continue;
        if (entry.box.intersected(entry.visible).adjusted(-1, -1, 1, 1).contains(area))
            return true;
    }
    return false;
}

// A grab is read in the form the renderer gives it where that holds a pixel
// in 32 bits, as both renderers' do: a conversion would cost a pass over
// every pixel, twice a level, where the rule reads a few rectangles.
QImage readable(const QImage& grab)
{
    switch (grab.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return grab;
    default:
        return convertedAlone(grab, QImage::Format_RGB32);
    }
}

// A pixel's colour as an opaque one shows it (premultiplied, its colour
// scaled by its alpha).
QRgb colourOf(QRgb pixel, bool premultiplied)
{
    return premultiplied && qAlpha(pixel) != 255 ? qUnpremultiply(pixel) : pixel;
}

int changedPixels(const QImage& drawn, const QImage& behind, const QRect& area)
{
    const bool drawnPm = drawn.format() == QImage::Format_ARGB32_Premultiplied;
    const bool behindPm = behind.format() == QImage::Format_ARGB32_Premultiplied;
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(behind.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!sameColour(colourOf(a[x], drawnPm), colourOf(b[x], behindPm)) && ++changed >= drawnPixels)
                return changed;
        }
    }
    return changed;
}

// "undrawn": a control or a popup whose raised background is shown and
// means to draw, yet leaves its place as the window is behind it (but for the
// control's text): the window is grabbed as drawn and again with those
// backgrounds taken out, and compared around each. A background is taken
// out with the others at its depth (the count of such controls around it):
// a dialog taken out with its buttons would change their places itself.
// Returns how many backgrounds were compared: none where the platform gives
// no pixels, which a walk must not take for a pass. `toCompare` is set to
// how many there were to compare.
int checkDrawnBackgrounds(QQuickWindow* window, const QList<Shown>& shown, QList<ScreenFinding>* findings,
                          int* toCompare, QImage* shownGrab)
{
    QHash<QQuickItem*, const Shown*> shownItems;
    for (const Shown& entry : shown)
        shownItems.insert(entry.item, &entry);
    struct Backdrop
    {
        QQuickItem* control;
        QQuickItem* background;
        QRectF area;
        int depth;
    };
    QList<Backdrop> backdrops;
    for (const Shown& entry : shown) {
        auto* control = qobject_cast<QQuickControl*>(entry.item);
        QQuickItem* background = control ? control->background() : nullptr;
        const Shown* drawn = background ? shownItems.value(background) : nullptr;
        if (!drawn || !meansToDraw(background))
            continue;
        const QRectF area = drawn->box.intersected(drawn->visible);
        if (area.width() >= 4 && area.height() >= 4)
            backdrops.append({control, background, area, 0});
    }
    *toCompare = backdrops.size();
    if (backdrops.isEmpty())
        return 0;
    QMap<int, QList<int>> byDepth;
    for (int i = 0; i < backdrops.size(); ++i) {
        Backdrop& backdrop = backdrops[i];
        for (const Backdrop& other : qAsConst(backdrops))
            backdrop.depth += other.control != backdrop.control && other.control->isAncestorOf(backdrop.control) ? 1 : 0;
        byDepth[backdrop.depth] << i;
    }
    const QImage drawn = readable(window->grabWindow());
    if (drawn.isNull())
        return 0;
    if (shownGrab)
        *shownGrab = drawn;
    int compared = 0;
    const qreal scale = drawn.width() / qMax<qreal>(1, window->width());
    for (const QList<int>& level : qAsConst(byDepth)) {
        QList<qreal> opacities;
        for (int i : level) {
            opacities << backdrops.at(i).background->opacity();
            backdrops.at(i).background->setOpacity(0);
        }
        const QImage behind = readable(window->grabWindow());
        for (int k = 0; k < level.size(); ++k)
            backdrops.at(level.at(k)).background->setOpacity(opacities.at(k));
        // A grab of another size (the window resized between the two) says
        // nothing of this level; the others are still read.
        if (behind.size() != drawn.size())
            continue;
        for (int i : level) {
            const Backdrop& backdrop = backdrops.at(i);
            const QRectF scaled(backdrop.area.topLeft() * scale, backdrop.area.size() * scale);
            const QRect area = scaled.toAlignedRect()
                                   .adjusted(-shadowRoom, -shadowRoom, shadowRoom, shadowRoom)
                                   .intersected(drawn.rect());
            if (area.isEmpty())
                continue;
            ++compared;
            if (changedPixels(drawn, behind, area) >= drawnPixels
                || coveredByContent(backdrop.control, backdrop.background, backdrop.area, shown))
                continue;
            findings->append({QStringLiteral("undrawn"), itemPath(backdrop.control),
                              QStringLiteral("its background (") + typeName(backdrop.background)
                                  + (layered(backdrop.background) ? QStringLiteral(", a layer") : QString())
                                  + QStringLiteral(") leaves its ") + sizeText(backdrop.area.size())
                                  + QStringLiteral(" as the window behind it")});
        }
    }
    return compared;
}

// The popup an item is shown in, null on the page.
const QQuickItem* popupOf(const QQuickItem* item)
{
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (qobject_cast<QQuickPopup*>(at->parent()) && at->parentItem()
            && qobject_cast<const QQuickOverlay*>(at->parentItem()))
            return at;
    }
    return nullptr;
}

bool interactive(const QQuickItem* item)
{
    return item->isEnabled() && item->width() > 0 && item->height() > 0
           && (item->acceptedMouseButtons() != Qt::NoButton || qobject_cast<const QQuickTextInput*>(item)
               || qobject_cast<const QQuickTextEdit*>(item));
}

} // namespace

QString itemPath(const QQuickItem* item)
{
    QStringList parts;
    for (const QQuickItem* at = item; at; at = at->parentItem())
        parts.prepend(typeName(at));
    // The root and content items say nothing; the last levels say most.
    constexpr int kept = 9;
    if (parts.size() > kept)
        parts = QStringList{QStringLiteral("…")} + parts.mid(parts.size() - kept);
    return parts.join(QLatin1Char('/'));
}

namespace {

// "covered": a control of the page under the band at the window's foot
// where a root says what happened (objectName rootMessageLine): the band
// lies over the page, so the page must end above it.
void checkUnderFootLine(const QList<Shown>& shown, QList<ScreenFinding>* findings)
{
    const QQuickItem* band = nullptr;
    for (const Shown& entry : shown) {
        if (entry.item->objectName() == QLatin1String("rootMessageLine"))
            band = entry.item->parentItem();
    }
    if (!band)
        return;
    const QRectF over = band->mapRectToScene(QRectF(0, 0, band->width(), band->height()));
    for (const Shown& entry : shown) {
        // Buttons and fields: a canvas or a table that runs on under the
        // band keeps most of itself in reach.
        const bool control = qobject_cast<const QQuickAbstractButton*>(entry.item)
                             || qobject_cast<const QQuickTextInput*>(entry.item)
                             || qobject_cast<const QQuickTextEdit*>(entry.item);
        if (!control || !interactive(entry.item) || band->isAncestorOf(entry.item))
            continue;
        // A row of a scrolling view is scrolled up out from under it.
        bool scrolls = false;
        for (const QQuickItem* at = entry.item->parentItem(); at && !scrolls; at = at->parentItem())
            scrolls = qobject_cast<const QQuickFlickable*>(at) != nullptr;
        if (scrolls)
            continue;
        const QRectF seen = entry.box.intersected(entry.visible);
        const QRectF under = seen.intersected(over);
        // A control that loses a tenth of its face to the band is covered.
        if (under.width() > 2 && under.height() > 2 && under.height() * 10 >= seen.height())
            findings->append({QStringLiteral("covered"), itemPath(entry.item),
                              QStringLiteral("under the message line at the window's foot (")
                                  + QString::number(int(under.width())) + QLatin1Char('x')
                                  + QString::number(int(under.height())) + QStringLiteral(" of it)")});
    }
}

// "half-covered": the page's texts that an undimmed popup's edge cuts.
void checkHalfCovered(QQuickItem* page, const QList<QQuickItem*>& popups, const QRectF& scene,
                      QList<ScreenFinding>* findings)
{
    QList<Shown> shown;
    collect(page, scene, scene, &shown);
    QList<ScreenFinding> ignored;
    QList<PaintedText> texts;
    for (const Shown& entry : qAsConst(shown))
        checkText(entry, &ignored, &texts);
    for (const PaintedText& text : qAsConst(texts)) {
        for (QQuickItem* popup : popups) {
            const QRectF over = popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height()));
            const QRectF both = text.painted.intersected(over);
            if (both.width() <= overlapSlack || both.height() <= overlapSlack || both == text.painted)
                continue;
            // A sliver of the text beside the popup is no cut line.
            const QRectF beside = QRegion(text.painted.toAlignedRect()).subtracted(over.toAlignedRect()).boundingRect();
            if (beside.width() <= overlapSlack || beside.height() <= overlapSlack)
                continue;
            findings->append({QStringLiteral("half-covered"), itemPath(text.shown->item),
                              quoted(text.text) + QStringLiteral(" cut by the edge of ") + itemPath(popup)
                                  + QStringLiteral(", the page around it undimmed")});
            break;
        }
    }
}

} // namespace

QList<ScreenFinding> checkWindow(QQuickWindow* window, const QList<QWindow*>& above, int* backgroundsCompared,
                                 int* backgroundsToCompare, QImage* drawn)
{
    QList<ScreenFinding> findings;
    if (drawn)
        *drawn = QImage();
    if (backgroundsCompared)
        *backgroundsCompared = 0;
    if (backgroundsToCompare)
        *backgroundsToCompare = 0;
    if (!window || !window->isVisible())
        return findings;
    QQuickItem* root = window->contentItem();
    // An open popup takes the user's hand: only its layer is read then.
    QList<QQuickItem*> brightPopups;
    bool pageDimmed = false;
    if (QQuickOverlay* overlay = QQuickOverlay::overlay(window)) {
        for (QQuickItem* child : overlay->childItems()) {
            auto* popup = qobject_cast<QQuickPopup*>(child->parent());
            if (child->isVisible() && child->opacity() > 0.01 && popup) {
                root = overlay;
                pageDimmed = pageDimmed || popup->dim();
                // A menu or a box's list drops over the page on purpose;
                // a dialog stands apart from it.
                if (!popup->dim() && qobject_cast<QQuickDialog*>(popup))
                    brightPopups << child;
            }
        }
    }
    const QRectF scene(QPointF(0, 0), window->size());
    // Behind a dimmed page every edge reads as a dialog's.
    if (!brightPopups.isEmpty() && !pageDimmed)
        checkHalfCovered(window->contentItem(), brightPopups, scene, &findings);
    QList<Shown> shown;
    collect(root, scene, scene, &shown);

    QList<PaintedText> texts;
    for (const Shown& entry : qAsConst(shown))
        checkText(entry, &findings, &texts);
    checkToolBarCaptions(shown, &findings);
    int toCompare = 0;
    const int compared = checkDrawnBackgrounds(window, shown, &findings, &toCompare, drawn);
    if (backgroundsCompared)
        *backgroundsCompared = compared;
    if (backgroundsToCompare)
        *backgroundsToCompare = toCompare;

    // Every pair is looked at: the rectangles first, as most pairs lie
    // apart, and each text's popup once rather than once per pair.
    QVector<const QQuickItem*> popups(texts.size());
    for (int i = 0; i < texts.size(); ++i)
        popups[i] = popupOf(texts[i].shown->item);
    for (int i = 0; i < texts.size(); ++i) {
        for (int j = i + 1; j < texts.size(); ++j) {
            const QRectF both = texts[i].painted.intersected(texts[j].painted);
            if (both.width() <= overlapSlack || both.height() <= overlapSlack)
                continue;
            QQuickItem* a = texts[i].shown->item;
            QQuickItem* b = texts[j].shown->item;
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // A popup lies over another on purpose (a combo box's list over
            // its dialog's form): it covers what it overlaps.
            if (popups[i] != popups[j])
                continue;
            findings.append({QStringLiteral("overlap"), itemPath(a),
                             quoted(texts[i].text) + QStringLiteral(" and ") + quoted(texts[j].text) + QStringLiteral(" at ")
                                 + itemPath(b)});
        }
    }

    checkUnderFootLine(shown, &findings);

    QList<QWindow*> others;
    for (QWindow* other : above) {
        // A modal dialog holds the user: covering the page under it is its purpose.
        if (other != window && other->isVisible() && other->modality() == Qt::NonModal)
            others << other;
    }
    if (others.isEmpty())
        return findings;
    const QPoint offset = window->mapToGlobal(QPoint(0, 0));
    for (const Shown& entry : qAsConst(shown)) {
        if (!interactive(entry.item))
            continue;
        const QRectF seen = entry.box.intersected(entry.visible);
        if (seen.isEmpty())
            continue;
        const QRect global = seen.toAlignedRect().translated(offset);
        for (QWindow* other : qAsConst(others)) {
            const QRect under = global.intersected(other->geometry());
            if (under.width() > 2 && under.height() > 2) {
                findings.append({QStringLiteral("covered"), itemPath(entry.item),
                                 QStringLiteral("under the window \"") + other->title() + QStringLiteral("\" (")
                                     + QString::number(under.width()) + QLatin1Char('x')
                                     + QString::number(under.height()) + QStringLiteral(" of it)")});
                break;
            }
        }
    }
    return findings;
}

QList<ScreenFinding> settledFindings(QQuickWindow* window, const QList<QWindow*>& above,
                                     const std::function<bool(const ScreenFinding&)>& counts, int timeoutMs)
{
    constexpr int pollMs = 20;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QList<ScreenFinding> findings = checkWindow(window, above);
        if (counts)
            findings.erase(std::remove_if(findings.begin(), findings.end(),
                                          [&counts](const ScreenFinding& finding) { return !counts(finding); }),
                           findings.end());
        if (findings.isEmpty() || waited.elapsed() >= timeoutMs)
            return findings;
        QEventLoop loop;
        QTimer::singleShot(pollMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QImage drawnGrab(QQuickWindow* window, int timeoutMs)
{
    // A window not on screen draws nothing on its own: the grab draws it.
    if (!window->isExposed())
        return window->grabWindow();
    QEventLoop loop;
    bool drawn = false;
    // The render thread may swap: the connection queues to the loop's thread.
    const QMetaObject::Connection swapped = QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        drawn = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // update(), not requestUpdate(): a frame with no change is drawn too.
    window->update();
    loop.exec();
    QObject::disconnect(swapped);
    return drawn ? window->grabWindow() : QImage();
}

QString findingsText(const QList<ScreenFinding>& findings)
{
    QStringList text;
    for (const ScreenFinding& finding : findings)
        text << finding.line();
    return text.join(QLatin1Char('\n'));
}

namespace {

// What makes an item keep a screen from settling, told by meta-objects, not
// by class names compared letter by letter: a walk looks at every item of
// its windows at each poll while they settle.
const QMetaObject* loaderClass()
{
    // Qt Quick registers its loader but does not export the class.
    static const QMetaObject* loader = nullptr;
    if (!loader) {
        const int type = QMetaType::type("QQuickLoader*");
        loader = type == QMetaType::UnknownType ? nullptr : QMetaType::metaObjectForType(type);
    }
    return loader;
}

bool loadingItself(const QQuickItem* item)
{
    if (auto* image = qobject_cast<const QQuickImageBase*>(item))
        return image->status() == QQuickImageBase::Loading;
    const QMetaObject* loader = loaderClass();
    constexpr int loading = 2;
    return loader && item->metaObject()->inherits(loader) && item->property("status").toInt() == loading;
}

bool halfMadeItself(const QQuickItem* item)
{
    return qobject_cast<const SoftwareElevation*>(item) != nullptr;
}

template<typename Holds>
bool anyUnder(const QQuickItem* item, const Holds& holds)
{
    if (holds(item))
        return true;
    const QList<QQuickItem*>& children = QQuickItemPrivate::get(item)->childItems;
    return std::any_of(children.cbegin(), children.cend(),
                       [&holds](const QQuickItem* child) { return anyUnder(child, holds); });
}

} // namespace

bool anyLoading(const QQuickItem* item)
{
    return anyUnder(item, loadingItself);
}

bool anyHalfMade(const QQuickItem* item)
{
    return anyUnder(item, halfMadeItself);
}

bool halfMade(const QList<QQuickWindow*>& windows)
{
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](QQuickWindow* window) { return anyHalfMade(window->contentItem()); });
}

bool layoutsSettled(const QList<QQuickWindow*>& windows)
{
    bool settled = true;
    itemPlaces(windows, &settled);
    return settled;
}

void layOutNow(const QList<QQuickWindow*>& windows)
{
    for (QQuickWindow* window : windows)
        QQuickWindowPrivate::get(window)->polishItems();
}

QByteArray itemPlaces(const QList<QQuickWindow*>& windows, bool* settled)
{
    QByteArray places;
    // Whether something waits is looked for in the same walk of the trees.
    bool waiting = false;
    // In whole hundredths of a pixel, packed rather than printed: a screen
    // is polled many times while it settles, and no reader sees a finer move.
    const auto put = [&places](qreal value) {
        const qint64 hundredths = qRound64(value * 100);
        places.append(reinterpret_cast<const char*>(&hundredths), sizeof hundredths);
    };
    // A hidden item has no place to read, but a loader under it may still
    // be loading: only that is looked for there.
    std::function<void(const QQuickItem*)> look = [&](const QQuickItem* item) {
        if (waiting)
            return;
        if (loadingItself(item) || halfMadeItself(item)) {
            waiting = true;
            return;
        }
        for (const QQuickItem* child : QQuickItemPrivate::get(item)->childItems)
            look(child);
    };
    // Each item's place in the scene from its parent's, as mapRectToScene
    // finds it, without going up to the window again for every item.
    std::function<void(QQuickItem*, QTransform)> add = [&](QQuickItem* item, QTransform toScene) {
        if (!item->isVisible()) {
            if (settled)
                look(item);
            return;
        }
        if (settled && !waiting && (loadingItself(item) || halfMadeItself(item)))
            waiting = true;
        const QQuickItemPrivate* d = QQuickItemPrivate::get(item);
        d->itemToParentTransform(toScene);
        const QRectF box = toScene.mapRect(item->boundingRect());
        put(box.x());
        put(box.y());
        put(box.width());
        put(box.height());
        if (auto* text = qobject_cast<QQuickText*>(item))
            places += text->text().toUtf8() + '\0';
        for (QQuickItem* child : d->childItems)
            add(child, toScene);
    };
    for (QQuickWindow* window : windows) {
        places += '|';
        if (!QQuickWindowPrivate::get(window)->itemsToPolish.isEmpty())
            waiting = true;
        add(window->contentItem(), QTransform());
    }
    if (settled)
        *settled = !waiting;
    return places;
}
