#include "O_OCodeEditorResources.h"

#include <QtGlobal>

void initCodeEditorResources()
{
    // Q_INIT_RESOURCE must stand outside any namespace; registering twice only
    // bumps a reference count inside Qt.
    Q_INIT_RESOURCE(O_OCodeEditor);
}
