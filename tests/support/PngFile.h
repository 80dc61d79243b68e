#pragma once
// The walks' pictures written as PNG with zlib alone: opaque 8-bit RGB, every
// row unfiltered, deflated at zlib's fastest level. A reader of a finding
// opens them as any PNG; QImage::save tries a filter per row and costs
// several times as much for each screen of a walk.

#include <QString>

class QImage;

namespace PngFile {
// Writes `image` (any format; its alpha dropped, as an opaque window shows
// it) to `path`; false when the image is null or the file cannot be written.
bool writeRgb(const QImage& image, const QString& path);
}
