#include "O_OUiEngine.h"

O_OUiEngine::O_OUiEngine(QObject* parent)
    : QObject(parent)
{
}
