/*
 * Shows a list of names as a row of clickable "/name" segments, each as wide as its fitted word.
 * set() adds segments through appendSegment() when the list outgrows the row and hides the surplus
 * when it shrinks. Writing a changed text triggers the measuring lambda, which stores the new
 * width and refreshes the row. Segments stay in the list until the destructor, so an index keeps
 * meaning the same level.
 */
#include "Path.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OUi.h"

#include <QTextLayout>
#include <cmath>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

namespace {
constexpr int segmentPixelSize = 20;

// A segment's word as it is drawn in a bar `height` high: the text shrinks
// until its line (fallback glyphs included) fits the bar, and the segment
// is as wide as the word at that size, with the text's side room.
qreal segmentWidth(const QQuickText* text, qreal height)
{
    if (text->text().isEmpty())
        return 0;
    QFont font = text->font();
    qreal width = 0;
    // If even the smallest size is too high, the loop ends with the width measured at that size. A
    // height of 0, before the bar has been laid out, accepts the first size, 20.
    for (int size = segmentPixelSize; size >= O_OTextFit::lineFloor; --size) {
        font.setPixelSize(size);
        QTextLayout layout(text->text(), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        width = line.naturalTextWidth();
        if (height <= 0 || line.height() <= height)
            break;
    }
    return std::ceil(width) + 2 * O_OTextFit::sideMargin + 1;
}
} // namespace

Path::Path(QQuickItem* parent)
    : QQuickItem(parent)
{
    row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(row, this);
}

Path::~Path()
{
    // Frees the TheUi records; they hold plain pointers, so their items are not deleted here.
    qDeleteAll(segments);
}

void Path::set(const QList<QString>& names)
{
    O_ODEBUG << "进来====" << names;
    while (segments.size() < names.size())
        appendSegment(names);
    // With five segments and three names, segments 3 and 4 are hidden and kept for a longer path.
    for (int i = names.size(); i < segments.size(); ++i)
        segments.at(i)->mouseArea->setVisible(false);
    for (int i = 0; i < names.size(); ++i) {
        TheUi* segment = segments.at(i);
        segment->mouseArea->setVisible(true);
        const QString text = QStringLiteral("/") + names.at(i);
        if (segment->text->text() != text)
            segment->text->setText(text);
    }
    O_ODEBUG << "出去====";
}

void Path::appendSegment(const QList<QString>& names)
{
    const int k = segments.size();
    const QString name = names.value(k);
    auto* segment = new TheUi;
    segment->mouseArea = new QQuickMouseArea;
    segment->mouseArea->setHoverEnabled(true);
    segment->text = new O_OTextCenterAuto;
    O_OUi::setParentAnchorsFill(segment->text, segment->mouseArea);
    segment->text->setColor(QColorConstants::Svg::white);
    QFont font = segment->text->font();
    font.setPixelSize(segmentPixelSize);
    segment->text->setFont(font);
    // The text is still empty here, so the width starts at 0. The lambda below writes through this
    // pointer, so the La must live as long as the connections.
    auto* width = new La(La::Fixed, segmentWidth(segment->text, height()));
    row->push_back(segment->mouseArea, width, new La(), nullptr);
    O_ODEBUG << "=textSize=0==" << width->value << segment->text->text();
    QQuickText* text = segment->text;
    const auto measure = [this, text, width] {
        width->value = segmentWidth(text, height());
        row->refresh();
    };
    connect(text, &QQuickText::textChanged, this, measure);
    // The height decides the fitted font size, so a new height needs a new width even for the same
    // text.
    connect(this, &QQuickItem::heightChanged, text, measure);
    QQuickMouseArea* area = segment->mouseArea;
    connect(area, &QQuickMouseArea::hoveredChanged, this, [area, text, name] {
        O_ODEBUG << "hoveredChanged==" << name << (area->hovered() ? "true" : "false");
        QFont underlined = text->font();
        underlined.setUnderline(area->hovered());
        text->setFont(underlined);
    });
    connect(area, &QQuickMouseArea::clicked, this, [this, k, text, name] {
        O_ODEBUG << "clicked==" << name << " mouseArea->clicked()";
        // Reads the text at the click, since a reused segment may show another name than at its
        // creation; mid(1) turns "/Hall" into "Hall".
        emit textClicked(k, text->text().mid(1));
    });
    segments.append(segment);
}
