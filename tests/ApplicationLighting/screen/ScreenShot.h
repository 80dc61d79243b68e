#pragma once
// Grabs a window into a PNG of the build's screens folder.

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QString>

inline QImage saveScreen(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    const QString folder = QStringLiteral(KORVANE_SCREEN_DIR);
    QDir().mkpath(folder);
    if (!image.save(folder + QLatin1Char('/') + name))
        qWarning("could not save %s", qPrintable(name));
    return image;
}
