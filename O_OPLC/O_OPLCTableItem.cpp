/*
 * Shows a table cell as two texts side by side, the column's own text and a hint at the right
 * edge, and places both by hand. When the view hands the cell a new row, reused sets the width
 * rule and the size, then reads the hint and measures it. Each change of hint or geometry ends in
 * placeTexts, which shares out the width.
 */
#include "O_OPLCTableItem.h"

#include "La.h"
#include "O_OQTableModel.h"

#include <QtQuick/private/qquicktableview_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int clewRole = 1017;
constexpr int explainColumn = 1;
constexpr double textLeftMargin = 3;
const QColor deepPink(0xff, 0x14, 0x93);

// The share of the view's width each column takes: 3/16, 9/16 and 1/4.
double columnDivisor(int column)
{
    // The divisors are 16/3, 16/9 and 4, so the shares add up to the full width: a view 800 wide
    // gives about 150, 450 and 200. For other columns 0 tells reused to leave the width rule
    // alone.
    switch (column) {
    case 0: return 5.333;
    case 1: return 1.7778;
    case 2: return 4;
    default: return 0;
    }
}
} // namespace

O_OPLCTableItem::O_OPLCTableItem(QQuickItem* parent)
    : O_OPLCTableTextLeftItem(parent)
{
    theH->type = La::Fixed;
    theH->value = 30;
    initClewText();
}

void O_OPLCTableItem::initClewText()
{
    clewText = new QQuickText(this);
    clewText->setHAlign(QQuickText::AlignLeft);
    clewText->setVAlign(QQuickText::AlignVCenter);
    QFont font = clewText->font();
    font.setPixelSize(18);
    font.setCapitalization(QFont::MixedCase);
    clewText->setFont(font);
    clewText->setWrapMode(QQuickText::NoWrap);
    clewText->setColor(deepPink);
    clewText->setVisible(true);
    placeTexts();
}

// The layout places the texts: nothing anchors them.
void O_OPLCTableItem::initQuickText() {}

void O_OPLCTableItem::placeTexts()
{
    // The text takes what the hint leaves; a hidden hint takes no room.
    const double hint = clewText->isVisible() ? clewWidth : 0;
    // Example: a cell 400 wide with a hint of 60 puts the hint at 340 and gives the text 337,
    // starting at 3.
    clewText->setX(width() - hint);
    clewText->setY(0);
    clewText->setWidth(hint);
    clewText->setHeight(height());
    text->setX(textLeftMargin);
    text->setY(0);
    // A cell narrower than its hint, or one without a size yet, would give a negative width.
    text->setWidth(qMax(0.0, width() - textLeftMargin - hint));
    text->setHeight(height());
}

void O_OPLCTableItem::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    O_OPLCTableTextLeftItem::geometryChanged(newGeometry, oldGeometry);
    placeTexts();
}

void O_OPLCTableItem::reused()
{
    O_OPLCTableTextLeftItem::reused();
    const double divisor = columnDivisor(column);
    if (divisor > 0) {
        theW->type = La::WidthPart;
        theW->value = divisor;
    }
    setTheSize();
    setClewText();
}

void O_OPLCTableItem::setClewText()
{
    O_OQTableModel* model = cellModel();
    const bool lastRow = model && row == model->rowCount() - 1;
    if (column != explainColumn || lastRow || !model) {
        clewText->setVisible(false);
        placeTexts();
        return;
    }
    clewText->setVisible(true);
    const QVariant clew = model->data(row, column, clewRole);
    // Without a valid value the text and the measured width stay as they were.
    if (clew.isValid()) {
        clewText->setText(clew.toString());
        // Unwrapped text has the same content width whatever the item's width, so it can be
        // measured before it is placed.
        const double width = clewText->contentWidth();
        if (width != clewWidth)
            clewWidth = width;
    }
    placeTexts();
}

void O_OPLCTableItem::pooled()
{
    O_OPLCTableTextLeftItem::pooled();
    // Otherwise a cell reused for a row without a hint value would show the hint of its former
    // row.
    clewText->setText(QString());
}
