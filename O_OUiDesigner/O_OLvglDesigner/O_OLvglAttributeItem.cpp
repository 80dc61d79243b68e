/*
 * Builds one row of the attribute list, a label cell beside a value cell, and refills it when the
 * list reuses the item for another index. The constructor lays out the two cells once; reused()
 * then derives the stripe colour, label and value from index(). Values come from valueText(),
 * which asks O_OLvglAttribute for the current frame at that moment, so a row shows the frame as it
 * was at its last reuse.
 */
#include "O_OLvglAttributeItem.h"

#include "La.h"
#include "O_OColors.h"
#include "O_OLayout.h"
#include "O_OLineEdit2.h"
#include "O_OLvglAttribute.h"
#include "O_OLvglAttributeBase.h"
#include "O_OLvglData.h"
#include "O_OLvglDragBorder.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickrectangle_p.h>

namespace {
using Row = O_OLvglAttributeBase::Row;
constexpr int RowCount = O_OLvglAttributeBase::RowCount;

// Six significant digits: 120.0 reads "120" and 33.333333 reads "33.3333", while 1234567 turns
// into "1.23457e+06".
QString attributeNumber(double value)
{
    return QString::number(value, 'g', 6);
}
} // namespace

O_OLvglAttributeItem::O_OLvglAttributeItem(QQuickItem* parent)
    : O_OListViewItem(parent)
{
    setLayout(new La(La::Fill, 1.0), new La(La::Fixed, 30));
    auto* line = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, this);
    line->spacing = 1;
    O_OUi::anchorsFill(line, this);
    for (int i = 0; i < 2; ++i) {
        auto* rect = new QQuickRectangle;
        rect->setColor(darkColor);
        rects.append(rect);
    }
    // The order in rects matters from here on: 0 carries the label, 1 the editor.
    label = new O_OTextCenterAuto(rects.at(0));
    O_OUi::anchorsFill(label, rects.at(0));
    edit = new O_OLineEdit2(rects.at(1));
    O_OUi::anchorsFill(edit, rects.at(1));
    connect(edit, &QQuickTextInput::textEdited, this, [] {});
    line->push_back(rects.at(0), La(La::WidthPart, 3.0), La(La::Fill));
    line->push_back(rects.at(1), La(La::Fill), La(La::Fill));
}

QString O_OLvglAttributeItem::valueText(int row)
{
    const O_OLvglDragBorder* frame = O_OLvglAttribute::dragBorder();
    if (!frame)
        return QString();
    switch (row) {
    case Row::IdRow: return frame->uiData ? frame->uiData->id : QString();
    case Row::XRow: return attributeNumber(frame->x());
    case Row::YRow: return attributeNumber(frame->y());
    case Row::ZRow: return QStringLiteral("0");
    case Row::WidthRow: return attributeNumber(frame->width());
    case Row::HeightRow: return attributeNumber(frame->height());
    default: return QString();
    }
}

void O_OLvglAttributeItem::reused()
{
    O_OListViewItem::reused();
    const int row = index();
    // Even rows are dark, odd ones light; an index of -1 gives -1 % 2 == -1 and so the light
    // colour.
    const QColor color = row % 2 == 0 ? darkColor : lightColor;
    for (QQuickRectangle* rect : qAsConst(rects)) {
        if (rect->color() != color)
            rect->setColor(color);
    }
    // Outside 0 to 5 there is no label to look up, so the old one stays.
    if (row >= 0 && row < RowCount)
        label->setText(O_OLvglAttributeBase::labels().at(row));
    // A row past the six keeps its text while a frame is current.
    if (!O_OLvglAttribute::dragBorder() || row < RowCount)
        edit->setText(valueText(row));
}

void O_OLvglAttributeItem::pooled() {}
