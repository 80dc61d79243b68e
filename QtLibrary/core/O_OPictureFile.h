#pragma once
// Pictures the user names are decoded in the GUI thread, whole. What they
// cost there is their pixels, not their bytes: a PNG of a megabyte can hold
// 20,000 x 20,000 pixels, a gigabyte and a half once decoded. What decoding
// allocates is read from the headers (for a GIF its logical screen, for an
// icon its largest embedded image, for a progressive JPEG the coefficients
// its decoder keeps for the whole picture as well) and a picture past the
// bound, or one whose size cannot be told before decoding, is refused before
// a pixel of it is decoded.

#include <QCoreApplication>
#include <QString>

class QSize;

class O_OPictureFile
{
    Q_DECLARE_TR_FUNCTIONS(O_OPictureFile)
public:
    // A 50-megapixel camera's photograph stays below this; decoded, the
    // bound is 256 MB.
    static constexpr qint64 pixelLimit = 64'000'000;

    // Whether the picture at path is not to be decoded: no regular file,
    // larger than O_OBoundedFile::imageLimit, more than pixelLimit pixels to
    // decode by its headers, a progressive JPEG whose decoding holds more
    // than the bound's 256 MB, or of a size its headers do not tell; with the
    // reason for a message. A file that is no picture at all is not refused
    // here: its decoder says it cannot read it.
    static bool refused(const QString& path, QString* error = nullptr);
    // "it is 20000 x 20000 pixels, more than 64 million", for a message.
    static QString tooManyPixelsText(const QSize& size);
    // "it is a progressive JPEG of 8000 x 8000 pixels: decoding it takes
    // 448 MB, more than 256 MB".
    static QString progressiveJpegText(const QSize& size, qint64 bytes);
    // "its size in pixels cannot be read before it is decoded".
    static QString unknownSizeText();
};
