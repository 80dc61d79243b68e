/*
 * Fills a centred header cell from the table model and sizes it by its lines. reused() runs the
 * base first, then sets text, font and height for the new row and column; pooled() puts back the
 * one-line height. The selection makes the text white and its font 30 pixels instead of 18.
 */
#include "O_OPLCTableTextCenterItem.h"

#include "O_OQTableModel.h"
#include "O_OTextCenterAuto.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

O_OPLCTableTextCenterItem::O_OPLCTableTextCenterItem(QQuickItem* parent)
    : O_OPLCTableItemBackground(parent)
    , text(new O_OTextCenterAuto(this))
{
    initText();
}

void O_OPLCTableTextCenterItem::initText()
{
    text->setHAlign(QQuickText::AlignHCenter);
    text->setVAlign(QQuickText::AlignVCenter);
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(this);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
    setFont();
}

void O_OPLCTableTextCenterItem::setFont()
{
    QFont font = text->font();
    font.setPixelSize(selected ? 30 : 18);
    text->setFont(font);
}

void O_OPLCTableTextCenterItem::lineCountChanged()
{
    if (text->lineCount() == lineCount)
        return;
    lineCount = text->lineCount();
    // Two lines give 25 * 2 + 5 = 55 pixels; an empty text without lines counts as one and gives
    // 30.
    setImplicitHeight(25 * qMax(1, lineCount) + 5);
}

void O_OPLCTableTextCenterItem::reused()
{
    O_OPLCTableItemBackground::reused();
    if (O_OQTableModel* model = cellModel())
        text->setText(model->data(row, column, Qt::DisplayRole).toString());
    setFont();
    lineCountChanged();
}

void O_OPLCTableTextCenterItem::pooled()
{
    O_OPLCTableItemBackground::pooled();
    setImplicitHeight(30);
    setFont();
}

void O_OPLCTableTextCenterItem::changeSize()
{
    lineCountChanged();
}

void O_OPLCTableTextCenterItem::refreshColor()
{
    O_OPLCTableItemBackground::refreshColor();
    text->setColor(selected ? Qt::white : Qt::black);
}
