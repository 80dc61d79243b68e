/*
 * Shows an entry name or its editable note and stores the note after a pause in typing. typed()
 * sets the text, the key and the notes view aside at each keystroke, and save() works from these
 * alone, so it does not matter which row the cell shows by then. The save comes from the timer,
 * from pooled() or from the destructor, whichever is first, and the notes view is then told with
 * hasChanged.
 */
#include "O_OPLCSettingNoteItem.h"

#include "La.h"
#include "O_OKeyValueModel.h"
#include "O_OLineEdit.h"
#include "O_OMySql2.h"
#include "O_OPLCRegisterPanel.h"
#include "O_OPLCSettingNote.h"
#include "O_OQTableModel.h"
#include "O_OTextCenterAuto.h"

#include <QPointer>
#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquicktableview_p.h>

namespace {

const QColor noteCellOddRow(255, 182, 193);
const QColor noteCellEvenRow(144, 238, 144);
constexpr int noteCellHeight = 30;

// Null without a view or with a model of another type; the cell then shows an empty text and takes
// no edits.
O_OQTableModel* noteModelOf(const QQuickTableView* view)
{
    return view ? qobject_cast<O_OQTableModel*>(view->model().value<QObject*>()) : nullptr;
}

} // namespace

O_OPLCSettingNoteItem::O_OPLCSettingNoteItem(QQuickItem* parent)
    : O_OTableBasicItemBackground(parent)
{
    darkRowNormal = noteCellOddRow;
    lightRowNormal = noteCellEvenRow;
    if (darkRow != noteCellOddRow) {
        darkRow = noteCellOddRow;
        emit darkRowChanged();
    }
    if (lightRow != noteCellEvenRow) {
        lightRow = noteCellEvenRow;
        emit lightRowChanged();
    }
    *theH = La(La::Fixed, noteCellHeight);
}

// The view goes with its notes view (hiding the page destroys both): the
// last note typed must still reach the store, before the base goes.
O_OPLCSettingNoteItem::~O_OPLCSettingNoteItem()
{
    saveTimer.flush();
}

void O_OPLCSettingNoteItem::reused()
{
    O_OTableBasicItemBackground::reused();
    O_OQTableModel* model = noteModelOf(view);
    const QString text = model ? model->data(row, column, 0).toString() : QString();
    if (column == 1) {
        if (!valueField) {
            *theW = La(La::WidthPart, 1.5);
            setTheSize();
            valueField = new O_OLineEdit(this);
            QQuickItemPrivate::get(valueField)->anchors()->setFill(this);
            valueField->setBackground(nullptr);
            // textEdited is emitted for typing and not for setText(), so showing a row starts no
            // save.
            connect(valueField, &QQuickTextInput::textEdited, this, &O_OPLCSettingNoteItem::typed);
            // The base class has already been through its reused() when the field is made, so the
            // new field is given its text colour here.
            refreshColor();
        }
        valueField->setText(text);
    } else if (column == 0) {
        if (!nameText) {
            *theW = La(La::WidthPart, 3.0);
            setTheSize();
            nameText = new O_OTextCenterAuto(this);
            QQuickItemPrivate::get(nameText)->anchors()->setFill(this);
            refreshColor();
        }
        nameText->setText(text);
    }
}

void O_OPLCSettingNoteItem::pooled()
{
    // The cell is about to show another row: the note typed for this one is
    // saved under this one's key now.
    if (savePending)
        save();
    O_OTableBasicItemBackground::pooled();
}

void O_OPLCSettingNoteItem::refreshColor()
{
    // White text on a selected cell, black otherwise. A cell has either a field or a name,
    // depending on its column.
    const QColor textColour = selected ? Qt::white : Qt::black;
    if (valueField)
        valueField->setColor(textColour);
    else if (nameText)
        nameText->setColor(textColour);
    O_OTableBasicItemBackground::refreshColor();
}

void O_OPLCSettingNoteItem::typed()
{
    O_OQTableModel* model = noteModelOf(view);
    O_OPLCSettingNote* notes = O_OPLCSettingNote::ofView(view);
    if (!model || !notes)
        return;
    pendingText = valueField->text();
    // The model is updated at once, so the row shows the new note again even if the cell goes
    // before the save.
    model->setData(row, 1, pendingText);
    // The key is fixed now, while row still belongs to this text: serial number "S1", prefix
    // "PLC_" and entry "Y07" give "S1PLC_Y07".
    pendingKey = notes->serialNumber + notes->keyPrefix + model->data(row, 0, 0).toString();
    savePending = true;
    pendingNotes = notes;
    // Each keystroke starts the delay anew, so a run of typing ends in one write.
    saveTimer.start(O_OPLCRegisterPanel::writeDelayMs());
}

void O_OPLCSettingNoteItem::save()
{
    // A save made by pooled() can come before the timer is due; stopping it here, and the flag
    // below, keep the note from being written twice.
    saveTimer.stop();
    if (!savePending)
        return;
    // Cleared before the signal goes out, so a listener that gets this cell pooled does not set
    // off a second save.
    savePending = false;
    if (O_OKeyValueModel* store = O_OMySql2::instance()->keyValue)
        store->updateText(pendingKey, pendingText);
    // Null once the notes view is gone: the note is kept, nobody is told.
    if (pendingNotes)
        emit pendingNotes->hasChanged();
}
