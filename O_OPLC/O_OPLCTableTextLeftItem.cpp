/*
 * Shows model text in a left-aligned cell whose implicit height follows the wrapped line count.
 * reused() loads the text for the cell's present row and column and measures it; pooled() goes
 * back to the height of one line, 30 pixels. changeSize() measures again as well.
 */
#include "O_OPLCTableTextLeftItem.h"

#include "O_OColors.h"
#include "O_OQTableModel.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int cellFontPixels = 18;
constexpr int lineHeight = 25;
constexpr int linePadding = 5;
} // namespace

O_OPLCTableTextLeftItem::O_OPLCTableTextLeftItem(QQuickItem* parent)
    : O_OPLCTableItemBackground(parent)
    , text(new QQuickText(this))
{
    initText();
    setRowColours(darkColor, lightColor);
}

void O_OPLCTableTextLeftItem::initText()
{
    text->setHAlign(QQuickText::AlignLeft);
    text->setVAlign(QQuickText::AlignVCenter);
    QFont font = text->font();
    font.setPixelSize(cellFontPixels);
    font.setCapitalization(QFont::MixedCase);
    text->setFont(font);
    text->setWrapMode(QQuickText::WrapAnywhere);
    // A new width can wrap the same text into more or fewer lines, so the height follows the
    // text's own signal, not just reused().
    connect(text, &QQuickText::lineCountChanged, this, &O_OPLCTableTextLeftItem::lineCountChanged);
}

void O_OPLCTableTextLeftItem::initQuickText()
{
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(this);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
}

void O_OPLCTableTextLeftItem::lineCountChanged()
{
    // Three lines give 25 * 3 + 5 = 80 pixels; a text without lines still gets the height of one.
    setImplicitHeight(lineHeight * qMax(1, text->lineCount()) + linePadding);
}

void O_OPLCTableTextLeftItem::reused()
{
    O_OPLCTableItemBackground::reused();
    if (O_OQTableModel* model = cellModel())
        text->setText(model->data(row, column, Qt::DisplayRole).toString());
    lineCountChanged();
}

void O_OPLCTableTextLeftItem::pooled()
{
    O_OPLCTableItemBackground::pooled();
    setImplicitHeight(lineHeight + linePadding);
    QFont font = text->font();
    font.setPixelSize(cellFontPixels);
    text->setFont(font);
}

void O_OPLCTableTextLeftItem::changeSize()
{
    lineCountChanged();
}

void O_OPLCTableTextLeftItem::refreshColor()
{
    O_OPLCTableItemBackground::refreshColor();
    text->setColor(selected ? Qt::white : Qt::black);
}
