#include "O_OTextGroup.h"

#include "O_OTextFit.h"

#include <QTextLayout>
#include <QTimer>
#include <QtQuick/private/qquicktext_p.h>

#include <algorithm>

namespace {

// Whether the text fits the box at the font, laid out as the text item lays
// it out: its breaks, its wrapping, the lines of fallback fonts (a Chinese
// line is higher than the Latin font says) and a proportional line height.
bool fitsAt(const QQuickText* text, const QFont& font, qreal width, qreal height)
{
    QTextLayout layout(text->text(), font);
    QTextOption option;
    option.setWrapMode(text->wrapMode() == QQuickText::NoWrap ? QTextOption::NoWrap : QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal lineScale = text->lineHeightMode() == QQuickText::ProportionalHeight ? text->lineHeight() : 1.0;
    qreal used = 0;
    qreal widest = 0;
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        used += line.height() * lineScale;
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
    }
    layout.endLayout();
    return lines <= text->maximumLineCount() && widest <= width && used <= height;
}

// The largest size at which the text fits the text's own box; 0 when it
// does not fit even at the floor.
int ownFit(const QQuickText* text)
{
    const qreal width = text->width() - text->leftPadding() - text->rightPadding();
    const qreal height = text->height() - text->topPadding() - text->bottomPadding();
    QFont font = text->font();
    auto fits = [&](int size) {
        font.setPixelSize(size);
        return fitsAt(text, font, width, height);
    };
    if (!fits(O_OTextFit::lineFloor))
        return 0;
    // A larger size never fits where a smaller one does not: halve the range.
    int low = O_OTextFit::lineFloor;
    int high = O_OTextFit::lineCeiling + 1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle;
    }
    return low;
}

// A tool bar of Qt Quick Controls, or one of the program's own, which are
// named so.
bool isToolBar(const QQuickItem* item)
{
    return item->inherits("QQuickToolBar") || QByteArray(item->metaObject()->className()).endsWith("ToolBar");
}

QQuickItem* toolBarAround(QQuickItem* item)
{
    for (QQuickItem* at = item ? item->parentItem() : nullptr; at; at = at->parentItem()) {
        if (isToolBar(at))
            return at;
    }
    return nullptr;
}

} // namespace

O_OTextGroup::O_OTextGroup(QObject* parent)
    : QObject(parent)
{
}

void O_OTextGroup::add(QQuickText* text)
{
    if (!text || members.contains(text))
        return;
    members.append(text);
    connect(text, &QQuickItem::widthChanged, this, &O_OTextGroup::schedule);
    connect(text, &QQuickItem::heightChanged, this, &O_OTextGroup::schedule);
    connect(text, &QQuickItem::visibleChanged, this, &O_OTextGroup::schedule);
    connect(text, &QQuickText::textChanged, this, &O_OTextGroup::schedule);
    connect(text, &QObject::destroyed, this, &O_OTextGroup::schedule);
    schedule();
}

void O_OTextGroup::addText(QQuickItem* text)
{
    add(qobject_cast<QQuickText*>(text));
}

void O_OTextGroup::joinToolBar(QQuickText* caption)
{
    if (!caption)
        return;
    // Delegates of a list are put in their places after they are made: the
    // tool bar is known once the caption is in the window.
    auto tryJoin = [caption] {
        QQuickItem* bar = toolBarAround(caption);
        if (!bar)
            return;
        auto* group = bar->findChild<O_OTextGroup*>(QString(), Qt::FindDirectChildrenOnly);
        if (!group)
            group = new O_OTextGroup(bar);
        group->add(caption);
    };
    connect(caption, &QQuickItem::windowChanged, caption, [tryJoin](QQuickWindow* window) {
        if (window)
            tryJoin();
    });
    if (caption->window())
        tryJoin();
}

void O_OTextGroup::schedule()
{
    // Members change one by one as a layout settles: one pass after them.
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, this, [this] {
        pending = false;
        update();
    });
}

void O_OTextGroup::update()
{
    members.removeAll(nullptr);
    int size = 0;
    bool shown = false;
    for (const QPointer<QQuickText>& text : qAsConst(members)) {
        if (!text->isVisible() || text->text().isEmpty() || text->width() <= 0 || text->height() <= 0)
            continue;
        shown = true;
        // A member too long for its box even at the floor is cut at the
        // group's size and carries its whole text elsewhere: it neither
        // takes the others down with it nor shrinks alone (fitting, a cut
        // text goes below the floor).
        const int fit = ownFit(text);
        if (fit > 0)
            size = size == 0 ? fit : std::min(size, fit);
        text->setFontSizeMode(fit > 0 ? QQuickText::Fit : QQuickText::FixedSize);
    }
    if (!shown)
        return;
    if (size == 0)
        size = O_OTextFit::lineFloor;
    const bool changed = size != shared;
    shared = size;
    // Members that joined since the last pass take the size as well.
    for (const QPointer<QQuickText>& text : qAsConst(members)) {
        if (text->font().pixelSize() == shared)
            continue;
        QFont font = text->font();
        font.setPixelSize(shared);
        text->setFont(font);
    }
    if (changed)
        emit pixelSizeChanged(shared);
}
