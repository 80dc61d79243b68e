#include "Designer.h"

#include "DesignerDropArea.h"

Designer::Designer(QObject* parent)
    : QObject(parent)
{
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(saveDelay);
}

void Designer::uiChanged()
{
    saveTimer.start();
}

void Designer::set_designerDropArea(DesignerDropArea* value)
{
    if (designerDropArea == value)
        return;
    if (designerDropArea && designerDropArea->designer == this)
        designerDropArea->designer = nullptr;
    designerDropArea = value;
    // The canvas reaches its page's designer through this link.
    if (value)
        value->designer = this;
    emit designerDropAreaChanged();
}
