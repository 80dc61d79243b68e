/*
 * Ties the rows of the attribute panel to the frame of the selected widget, in both directions. A
 * selection enters through dataSelectedChanged, which stores the frame in a pointer shared by all
 * panels and rewires the signals that refresh the rows. Typed text goes the other way, through the
 * engine of that frame. The pointer has to be set before showFrame runs, because valueText is
 * given nothing but a row number.
 */
#include "O_OLvglAttribute.h"

#include "O_OLvglAttributeBase.h"
#include "O_OLvglAttributeItem.h"
#include "O_OLvglDragBorder.h"
#include "O_OLvglData.h"
#include "O_OLvglEngine.h"
#include "O_OLineEdit2.h"
#include "O_OUi.h"

#include <QPointer>

namespace lvglattribute {
// One per designer: the page designer has its own selected frame.
QPointer<O_OLvglDragBorder> dragBorder;
}

namespace {
using Row = O_OLvglAttributeBase::Row;
}

O_OLvglAttribute::O_OLvglAttribute(QQuickItem* parent)
    : QQuickItem(parent)
{
    base = new O_OLvglAttributeBase;
    base->setParent(this);
    O_OUi::setParentAnchorsFill(base, this);
    // textEdited is emitted for user input only, so the setText calls in showFrame don't come back
    // here as edits.
    for (int row = Row::XRow; row < base->edits.size(); ++row) {
        if (row != Row::ZRow)
            connect(base->edits.at(row), &QQuickTextInput::textEdited, this, [this, row] { valueTyped(row); });
    }
    if (O_OLineEdit2* id = base->edits.value(Row::IdRow))
        connect(id, &QQuickTextInput::editingFinished, this, &O_OLvglAttribute::idEntered);
}

void O_OLvglAttribute::valueTyped(int row)
{
    O_OLvglDragBorder* frame = lvglattribute::dragBorder;
    if (!frame || !frame->engine)
        return;
    bool ok = false;
    const int value = base->edits.at(row)->text().toInt(&ok);
    // While the text is no number yet (empty, a lone "-"), the widget keeps
    // its place: typing on makes one.
    if (!ok)
        return;
    // Indexed by row: x is 1 and height is 5. The -1 entries stand for id and z, whose rows are
    // never connected to this method.
    static const int dimensions[] = {-1, O_OUiDragBorder::StepX, O_OUiDragBorder::StepY, -1,
                                     O_OUiDragBorder::StepWidth, O_OUiDragBorder::StepHeight};
    frame->engine->setFrameValue(frame, dimensions[row], value);
}

void O_OLvglAttribute::idEntered()
{
    O_OLvglDragBorder* frame = lvglattribute::dragBorder;
    O_OLineEdit2* edit = base->edits.value(Row::IdRow);
    if (!frame || !frame->engine || !frame->uiData || !edit)
        return;
    QString why;
    if (!frame->engine->renameWidget(frame->uiData, edit->text().trimmed(), &why))
        emit frame->engine->message(why);
    edit->setText(O_OLvglAttributeItem::valueText(Row::IdRow));
}

O_OLvglDragBorder* O_OLvglAttribute::dragBorder()
{
    return lvglattribute::dragBorder;
}

void O_OLvglAttribute::dataSelectedChanged(O_OLvglDragBorder* frame)
{
    // Connections to the previous frame go first. Otherwise its moves would still refresh the
    // rows, and its destruction would clear a newer selection.
    for (const QMetaObject::Connection& connection : qAsConst(frameConnections))
        disconnect(connection);
    frameConnections.clear();
    lvglattribute::dragBorder = frame;
    if (frame) {
        // The rows follow the frame while it is moved or resized.
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            frameConnections << connect(frame, signal, this, &O_OLvglAttribute::showFrame);
        frameConnections << connect(frame, &QObject::destroyed, this, [this] { dataSelectedChanged(nullptr); });
    }
    showFrame();
}

void O_OLvglAttribute::showFrame()
{
    // Also runs with no frame selected, so the rows don't keep the text of the last one.
    for (int row = 0; row < base->edits.size(); ++row)
        base->edits.at(row)->setText(O_OLvglAttributeItem::valueText(row));
}
