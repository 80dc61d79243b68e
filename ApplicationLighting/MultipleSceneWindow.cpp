#include "MultipleSceneWindow.h"

#include "LightingItems.h"
#include "O_OGlobal.h"

MultipleSceneWindow::MultipleSceneWindow(QWindow* parent)
    : QQuickWindow(parent)
{
    setTitle(QStringLiteral("分组设置"));
    resize(1200, 680);
    setColor(backgroundColor);
}

void MultipleSceneWindow::save(bool now)
{
    O_ODEBUG << "MultipleSceneWindow::save" << now;
}

void MultipleSceneWindow::sended(const QString& name)
{
    O_ODEBUG << "MultipleSceneWindow::sended" << name;
}
