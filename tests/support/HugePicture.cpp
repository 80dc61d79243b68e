#include "HugePicture.h"

#include "PngFile.h"

bool HugePicture::writePng(const QString& path, int width, int height)
{
    PngFile::Header header{quint32(width), quint32(height)};
    header.bitDepth = 2;
    header.colourType = 3; // paletted
    // Every pixel the palette's one colour: rows of zeros, which the writer
    // leaves as it made them.
    return PngFile::write(path, header, QByteArray("\x20\x40\x60", 3), 1 + (width * header.bitDepth + 7) / 8,
                          [](int, QByteArray*) {});
}
