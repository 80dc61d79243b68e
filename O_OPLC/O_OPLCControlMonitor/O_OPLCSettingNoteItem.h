#pragma once
// A cell of the notes view: the entry name in column 0, the editable note in
// column 1, saved a while after the last keystroke under the key of the row
// it was typed for. A save still pending when the cell is pooled for another
// row, or goes with its view, is made at once.

#include "O_OTableBasicItemBackground.h"

#include <QPointer>
#include <QString>

#include "O_ODelayedSave.h"

class O_OLineEdit;
class O_OPLCSettingNote;
class O_OTextCenterAuto;

class O_OPLCSettingNoteItem : public O_OTableBasicItemBackground
{
    Q_OBJECT
public:
    explicit O_OPLCSettingNoteItem(QQuickItem* parent = nullptr);
    ~O_OPLCSettingNoteItem() override;

    O_OLineEdit* valueField = nullptr;
    O_OTextCenterAuto* nameText = nullptr;
    QString pendingKey;
    QString pendingText;
    QPointer<O_OPLCSettingNote> pendingNotes;
    bool savePending = false;
    // Last: flushed at quit and when the cell goes, with the note still here.
    O_ODelayedSave saveTimer{[this] { save(); }};

public slots:
    void reused() override;
    void pooled() override;
    void refreshColor() override;

private:
    void typed();
    void save();
};
