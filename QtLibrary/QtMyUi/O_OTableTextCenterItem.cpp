/*
 * Drives a text item that is handed to it. set_text anchors it, sets its font and puts off the
 * display text until the root and then the model item are known. From then on a change in line
 * count resizes the root and lays the table out again. Reuse reloads the text, and pooling
 * restores the starting height and font size.
 */
#include "O_OTableTextCenterItem.h"

#include "O_OTableBase.h"
#include "O_OTableBaseModel.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {
constexpr int fontPixels = 18;
constexpr int selectedFontPixels = 30;
// Has to equal the height lineCountChanged gives a single line, 25 * 1 + 5.
constexpr int rowHeight = 30;
}

O_OTableTextCenterItem::O_OTableTextCenterItem(QObject* parent)
    : O_OTableBaseItem(parent)
{
}

void O_OTableTextCenterItem::set_text(QQuickText* value)
{
    if (text == value)
        return;
    text = value;
    if (text) {
        if (QQuickItem* parent = text->parentItem()) {
            QQuickAnchors* anchors = QQuickItemPrivate::get(text)->anchors();
            anchors->setFill(parent);
            anchors->setLeftMargin(3);
            anchors->setRightMargin(3);
        }
        setFont();
        connect(this, &O_OTableBaseItem::selectedChanged, this, &O_OTableTextCenterItem::setFont,
                Qt::UniqueConnection);
        // The display text and the row height need the cell's table, found
        // through root; a document may hand the text over first.
        if (root)
            bindText();
        else
            connect(this, &O_OTableBaseItem::rootChanged, this, &O_OTableTextCenterItem::bindText,
                    Qt::UniqueConnection);
    }
    emit textChanged();
}

void O_OTableTextCenterItem::bindText()
{
    if (!root || !text)
        return;
    // The wait for the root ends here, so later root changes no longer call this through that
    // connection.
    disconnect(this, &O_OTableBaseItem::rootChanged, this, &O_OTableTextCenterItem::bindText);
    if (modelItem)
        showDisplayText();
    else
        connect(this, &O_OTableBaseItem::modelItemChanged, this,
                &O_OTableTextCenterItem::showDisplayText, Qt::UniqueConnection);
    connect(text, &QQuickText::lineCountChanged, this, &O_OTableTextCenterItem::lineCountChanged,
            Qt::UniqueConnection);
}

void O_OTableTextCenterItem::setFont()
{
    if (!text)
        return;
    QFont font = text->font();
    font.setPixelSize(selected ? selectedFontPixels : fontPixels);
    text->setFont(font);
}

void O_OTableTextCenterItem::showDisplayText()
{
    O_OTableBaseModel* model = tableModel();
    if (text && model)
        text->setText(model->data(row(), column(), Qt::DisplayRole).toString());
}

void O_OTableTextCenterItem::lineCountChanged()
{
    if (!text || !root)
        return;
    const int lines = text->lineCount();
    // Skips the costly table layout when the height already fits this line count.
    if (lines == shownLineCount)
        return;
    shownLineCount = lines;
    // One line gives 30 px, three lines give 80.
    root->setImplicitHeight(25 * lines + 5);
    if (tableBase)
        tableBase->forceLayout();
}

void O_OTableTextCenterItem::reused()
{
    O_OTableBaseItem::reused();
    if (!tableModel())
        return;
    showDisplayText();
    // Called directly because the text may send no signal: if the old and the new text both have
    // two lines, the count does not change, yet pooling has set the height back to 30 and it must
    // become 55.
    lineCountChanged();
}

void O_OTableTextCenterItem::pooled()
{
    O_OTableBaseItem::pooled();
    if (root)
        root->setImplicitHeight(rowHeight);
    // Goes with the height set above; a stale count would make lineCountChanged return early and
    // leave the row too low.
    shownLineCount = 1;
    if (text) {
        QFont font = text->font();
        font.setPixelSize(fontPixels);
        text->setFont(font);
    }
}

void O_OTableTextCenterItem::refreshColor()
{
    if (text)
        text->setColor(selected ? Qt::white : Qt::black);
    O_OTableBaseItem::refreshColor();
}
