/*
 * Shows a model value as wrapped text in one table cell and fits the row's height to it. set_text
 * styles the text item, then bindText holds back the first read until both the cell's root and its
 * model item are there. From then on, changes of the line count set the root's implicit height.
 * pooled returns the cell to its one-line state, and reused fills it again.
 */
#include "O_OTableTextLeftItem.h"

#include "O_OColors.h"
#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int fontPixels = 18;
constexpr int rowHeight = 30;
}

O_OTableTextLeftItem::O_OTableTextLeftItem(QObject* parent)
    : O_OTableBaseItem(parent)
{
    setDarkRow(darkColor);
    setLightRow(lightColor);
}

void O_OTableTextLeftItem::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    if (text) {
        initQuickText();
        text->setHAlign(QQuickText::AlignLeft);
        text->setVAlign(QQuickText::AlignVCenter);
        QFont font = text->font();
        font.setPixelSize(fontPixels);
        font.setCapitalization(QFont::MixedCase);
        text->setFont(font);
        text->setWrapMode(QQuickText::WrapAnywhere);
        // The display text and the row height need the cell's table, found
        // through root; a document may hand the text over first.
        if (root)
            bindText();
        else
            connect(this, &O_OTableBaseItem::rootChanged, this, &O_OTableTextLeftItem::bindText,
                    Qt::UniqueConnection);
    }
    emit textChanged();
}

void O_OTableTextLeftItem::bindText()
{
    if (!root || !text)
        return;
    // The wait for root is over, so a later change of root does not bind again.
    disconnect(this, &O_OTableBaseItem::rootChanged, this, &O_OTableTextLeftItem::bindText);
    if (modelItem)
        showDisplayText();
    else
        connect(this, &O_OTableBaseItem::modelItemChanged, this,
                &O_OTableTextLeftItem::showDisplayText, Qt::UniqueConnection);
    connect(text, &QQuickText::lineCountChanged, this, &O_OTableTextLeftItem::lineCountChanged,
            Qt::UniqueConnection);
}

void O_OTableTextLeftItem::showDisplayText()
{
    O_OTableBaseModel* model = tableModel();
    if (text && model)
        text->setText(model->data(row(), column(), Qt::DisplayRole).toString());
}

void O_OTableTextLeftItem::initQuickText()
{
    QQuickItem* parent = text->parentItem();
    if (!parent)
        return;
    QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
    anchors->setFill(parent);
    anchors->setLeftMargin(3);
    anchors->setRightMargin(3);
}

void O_OTableTextLeftItem::lineCountChanged()
{
    if (!text || !root)
        return;
    const int lines = text->lineCount();
    if (lines == shownLineCount)
        return;
    shownLineCount = lines;
    // One line gives 25 * 1 + 5 = 30, the same as rowHeight; three lines give 80.
    root->setImplicitHeight(25 * lines + 5);
    if (tableBase)
        tableBase->forceLayout();
}

void O_OTableTextLeftItem::reused()
{
    O_OTableBaseItem::reused();
    if (!tableModel())
        return;
    showDisplayText();
    // pooled has set shownLineCount back to 1, and a new text with the same number of lines emits
    // no signal. If the old and the new value both take three lines, it is this call that brings
    // the row from 30 back to 80.
    lineCountChanged();
}

void O_OTableTextLeftItem::pooled()
{
    O_OTableBaseItem::pooled();
    if (root)
        root->setImplicitHeight(rowHeight);
    shownLineCount = 1;
    if (text) {
        QFont font = text->font();
        font.setPixelSize(fontPixels);
        text->setFont(font);
    }
}

void O_OTableTextLeftItem::refreshColor()
{
    O_OTableBaseItem::refreshColor();
}
