#pragma once
// PNG files written with zlib alone, every row unfiltered and deflated at
// zlib's fastest level as it is made. The walks' pictures (opaque 8-bit RGB):
// a reader of a finding opens them as any PNG, and QImage::save, which tries
// a filter per row, costs several times as much for each screen of a walk.
// The pictures huge in pixels of HugePicture are made the same way.

#include <QByteArray>
#include <QString>

#include <functional>

class QImage;

namespace PngFile {
struct Header
{
    quint32 width = 0;
    quint32 height = 0;
    char bitDepth = 8;
    char colourType = 2; // truecolour; 3: paletted
};
// Fills `row` (sized by the writer: the filter byte, then the pixels) with
// row `y`.
using RowMaker = std::function<void(int y, QByteArray* row)>;

// Writes a PNG of `header`'s form, with `palette` (the PLTE chunk's data)
// when not empty, its rows of `rowBytes` bytes each (filter byte included)
// made by `makeRow`; false when the file cannot be written.
bool write(const QString& path, const Header& header, const QByteArray& palette, int rowBytes,
           const RowMaker& makeRow);
// Writes `image` (any format; its alpha dropped, as an opaque window shows
// it) to `path`; false when the image is null or the file cannot be written.
bool writeRgb(const QImage& image, const QString& path);
}
