#pragma once
// What the screen tests do with a grabbed window: save it where the build
// keeps its pictures, and tell a drawn screen from one flat colour.

#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>

namespace TestSupport {

// Most of the picture is drawn (text and frames), not one flat colour.
inline int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Qt maps a PNG's quality 80 to zlib's fastest level: the same pixels, the
// file somewhat larger, written in half the time of the default level.
inline constexpr int screenPngQuality = 80;

// Saves `image` as folder/name (the folder made if need be).
inline bool saveScreenImage(const QImage& image, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString file = folder + QLatin1Char('/') + name;
    qInfo("screen saved to %s", qPrintable(file));
    return !image.isNull() && image.save(file, "PNG", screenPngQuality);
}

} // namespace TestSupport
