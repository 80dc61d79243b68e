#include "O_OUiToolBar.h"

#include <QStringList>

namespace {
// The base fills none of its button lists.
QStringList textsEdit;
QStringList sourcesEdit;
QStringList textsLayout;
QStringList sourcesLayout;
}

O_OUiToolBar::O_OUiToolBar(QQuickItem* parent)
    : QQuickItem(parent)
{
    Q_UNUSED(textsEdit)
    Q_UNUSED(sourcesEdit)
    Q_UNUSED(textsLayout)
    Q_UNUSED(sourcesLayout)
}
