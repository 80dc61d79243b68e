#pragma once
// Grabs a window into a PNG of the build's screens folder.

#include "ScreenGrab.h"

#include <QImage>
#include <QQuickWindow>
#include <QString>

inline QImage saveScreen(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (!TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name))
        qWarning("could not save %s", qPrintable(name));
    return image;
}
