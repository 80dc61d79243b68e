#include "O_OTableAttributeItem.h"

#include "Designer.h"
#include "DesignerDropArea.h"
#include "O_ODragBorder1.h"
#include "O_OTableBaseModel.h"
#include "O_OUi.h"

#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquicktextedit_p.h>
#include <QtQuick/private/qquicktextinput_p.h>

#include <limits>

namespace {
enum AttributeRow { RowX, RowY, RowZ, RowWidth, RowHeight };

// Marks the script window's share of a script cell's editing: what is typed
// there and what is typed in the cell are steps of their own.
constexpr quint64 windowEdit = quint64(1) << 63;

quint64 nextEdit()
{
    static quint64 edits = 0;
    return ++edits;
}
}

O_OTableAttributeItem::O_OTableAttributeItem(QQuickItem* parent)
    : O_OTableItemText(parent)
{
    // The label column is 50 px wide: with the inputs' own padding inside
    // the cell's margin, "height:" at the smallest size was cut at its left.
    textInput->setLeftPadding(0);
    textInput->setRightPadding(0);
}

void O_OTableAttributeItem::reused()
{
    // A cell given another model cell without pooling drops its old links
    // before the new text arrives, so it never acts for the old cell.
    if (delegateModelItem) {
        const int nextRow = delegateModelItem->property("row").toInt();
        const int nextColumn = delegateModelItem->property("column").toInt();
        if (nextRow != boundRow || nextColumn != boundColumn)
            unbind();
    }
    O_OTableItemText::reused();
    if (row >= 0 && (row != boundRow || column != boundColumn))
        bind();
    // The base has just shown the model's text.
    blank = false;
    showCurrent();
}

void O_OTableAttributeItem::pooled()
{
    // Emptying the text below must apply nothing.
    unbind();
    O_OTableItemText::pooled();
}

void O_OTableAttributeItem::bind()
{
    boundRow = row;
    boundColumn = column;
    cellEdit = nextEdit();
    Designer* designer = Designer::last();
    if (row == scriptRow && column == 0) {
        scriptNameArea = new QQuickMouseArea(this);
        O_OUi::anchorsFill(scriptNameArea, this);
        connect(scriptNameArea, &QQuickMouseArea::clicked, this, [] {
            if (Designer* d = Designer::last())
                d->showScriptWindow();
        });
    }
    if (row == scriptRow && column == 1 && designer && designer->scriptText) {
        QQuickTextEdit* editor = designer->scriptText;
        links << connect(textInput, &QQuickTextInput::textChanged, editor,
                         [this, editor] { echo([this, editor] { editor->setText(textInput->text()); }); });
        links << connect(editor, &QQuickTextEdit::textChanged, this,
                         [this, editor] { echo([this, editor] { textInput->setText(editor->text()); }); });
        echo([this, editor] { editor->setText(textInput->text()); });
    }
    if (column == 0) {
        textInput->setReadOnly(true);
        return;
    }
    textInput->setReadOnly(false);
    textInput->setObjectName(QStringLiteral("attributeValue%1").arg(row));
    if (DesignerDropArea* area = designer ? designer->designerDropArea.data() : nullptr)
        links << connect(area, &DesignerDropArea::currentDragBorderChanged, this, &O_OTableAttributeItem::showCurrent);
    // Each visit of the cell is one editing, one history step.
    links << connect(textInput, &QQuickItem::activeFocusChanged, this, [this] { cellEdit = nextEdit(); });
    links << connect(textInput, &QQuickTextInput::textChanged, this, &O_OTableAttributeItem::valueEdited);
}

void O_OTableAttributeItem::showCurrent()
{
    if (column != 1 || boundRow < 0)
        return;
    Designer* designer = Designer::last();
    DesignerDropArea* area = designer ? designer->designerDropArea.data() : nullptr;
    // The cell being typed in keeps its text while the canvas rebuilds.
    if (area && area->keepCells)
        return;
    const bool none = !area || !area->currentDragBorder;
    textInput->setReadOnly(none);
    if (none == blank)
        return;
    blank = none;
    // Neither text is an edit: the model may still hold the element of
    // before until the canvas announces the new one's values.
    showing = true;
    if (none) {
        textInput->setText(QString());
    } else {
        O_OTableBaseModel* model = area->tableBaseModel;
        textInput->setText(model->data(model->index(row, column), Qt::DisplayRole).toString());
    }
    showing = false;
}

void O_OTableAttributeItem::echo(const std::function<void()>& copy)
{
    if (linking)
        return;
    linking = true;
    copy();
    linking = false;
}

void O_OTableAttributeItem::unbind()
{
    for (const QMetaObject::Connection& link : qAsConst(links))
        disconnect(link);
    links.clear();
    delete scriptNameArea;
    scriptNameArea = nullptr;
    boundRow = -1;
    boundColumn = -1;
    textInput->setObjectName(QString());
}

void O_OTableAttributeItem::valueEdited()
{
    if (showing)
        return;
    textInput->setCursorVisible(false);
    const QString text = textInput->text();
    if (row == scriptRow) {
        applyScript(text);
        return;
    }
    bool ok = false;
    const int value = text.toInt(&ok);
    // While the text is no 16-bit number (empty, a lone "-", letters, out of
    // range), the element keeps its geometry: typing on will make one.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return;
    applyGeometry(value);
}

void O_OTableAttributeItem::applyGeometry(int value)
{
    Designer* designer = Designer::last();
    DesignerDropArea* area = designer ? designer->designerDropArea.data() : nullptr;
    O_ODragBorder1* border = area ? area->currentDragBorder : nullptr;
    QQuickItem* item = border ? border->attached : nullptr;
    if (!item)
        return;
    const QList<QString> idsBefore = area->getSelectList();
    const QString textBefore = area->getUiDatas();
    switch (row) {
    case RowX:
        border->setX(value);
        break;
    case RowY:
        border->setY(value);
        break;
    case RowZ:
        // The frame stays above its element.
        border->setZ(value + 1);
        item->setZ(value);
        break;
    case RowWidth:
        border->setWidth(value);
        break;
    case RowHeight:
        border->setHeight(value);
        break;
    default:
        return;
    }
    // The other selected frames may have followed this one: the page text
    // holds what is shown.
    for (O_ODragBorder1* frame : qAsConst(area->dragBorders)) {
        if (frame == border || frame->rectVisible)
            area->dragMovedSaveItem(frame->attached);
    }
    area->tableBaseModel->setData(row, column, textInput->text());
    // A refresh that shows the values the page already has records nothing.
    if (area->getUiDatas() == textBefore)
        return;
    area->uiChanged();
    area->pushStep(idsBefore, textBefore, false, cellEdit);
}

void O_OTableAttributeItem::applyScript(const QString& script)
{
    Designer* designer = Designer::last();
    DesignerDropArea* area = designer ? designer->designerDropArea.data() : nullptr;
    O_ODragBorder1* border = area ? area->currentDragBorder : nullptr;
    QQuickItem* item = border ? border->attached : nullptr;
    if (!item || area->getScript(item) == script)
        return;
    const QList<QString> idsBefore = area->getSelectList();
    const QString textBefore = area->getUiDatas();
    // While the window's text is echoed here, the change is the window's.
    if (!area->setScript(item, script))
        return;
    area->pushStep(idsBefore, textBefore, false, linking ? cellEdit | windowEdit : cellEdit);
    // The canvas shows what the script sets as soon as it builds.
    area->showEditedText();
}
