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
