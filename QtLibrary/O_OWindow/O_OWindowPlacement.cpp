#include "O_OWindowPlacement.h"

#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace O_OWindowPlacement {

void centreOver(QWindow* window, const QWindow* over)
{
    if (!window || !over)
        return;
    const QRect area = over->frameGeometry();
    // Before its first showing a window has no frame yet: its size is all
    // there is to go by.
    const QSize size = window->frameGeometry().size().expandedTo(window->size());
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    if (const QScreen* screen = over->screen()) {
        const QRect screenArea = screen->availableGeometry();
        topLeft.setX(std::max(screenArea.left(), std::min(topLeft.x(), screenArea.right() + 1 - size.width())));
        topLeft.setY(std::max(screenArea.top(), std::min(topLeft.y(), screenArea.bottom() + 1 - size.height())));
    }
    window->setFramePosition(topLeft);
}

} // namespace O_OWindowPlacement
