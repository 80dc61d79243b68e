#include "DesignerDropAreaPaste.h"

#include "Designer.h"
#include "DesignerDropArea.h"

DesignerDropAreaPaste::DesignerDropAreaPaste(DesignerDropArea* area, const QList<QString>& idsBefore,
                                             const QString& textBefore, bool redoOnPush, QUndoCommand* parent)
    : QUndoCommand(parent)
    , redoOnPush(redoOnPush)
    , area(area)
    , idsBefore(idsBefore)
    , textBefore(textBefore)
{
    if (area) {
        textAfter = area->getUiDatas();
        idsAfter = area->getSelectList();
        designer = area->designer;
    }
}

void DesignerDropAreaPaste::redo()
{
    if (!redoOnPush) {
        // The canvas has already made the change that this step records.
        redoOnPush = true;
        return;
    }
    restore(textAfter, idsAfter);
}

int DesignerDropAreaPaste::id() const
{
    // One id for every cell edit; mergeWith tells the edits apart.
    return cellEdit ? 1 : -1;
}

bool DesignerDropAreaPaste::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const DesignerDropAreaPaste*>(other);
    // Only a step that starts where this one ends: a change in between that
    // made no step of its own must not be taken back with the cell's.
    if (next->cellEdit != cellEdit || next->area != area || next->textBefore != textAfter
        || next->idsBefore != idsAfter)
        return false;
    textAfter = next->textAfter;
    idsAfter = next->idsAfter;
    // Typed back to where the editing started: no step at all.
    setObsolete(textAfter == textBefore && idsAfter == idsBefore);
    return true;
}

void DesignerDropAreaPaste::undo()
{
    restore(textBefore, idsBefore);
}

void DesignerDropAreaPaste::restore(const QString& text, const QList<QString>& ids)
{
    if (!area)
        return;
    area->setUiDatas(text);
    if (designer)
        designer->uiChanged();
    else
        area->uiChanged();
    area->refresh();
    area->selected(ids);
}
