#include "O_OUiDragList.h"

#include <QQuickWindow>

namespace {
QQuickWindow* quickWindow = nullptr;
}

O_OUiDragList::O_OUiDragList(QQuickItem* parent)
    : QQuickItem(parent)
{
    if (quickWindow)
        return;
    quickWindow = new QQuickWindow;
    quickWindow->setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
    quickWindow->resize(100, 100);
}

QQuickWindow* O_OUiDragList::sampleWindow()
{
    return quickWindow;
}
