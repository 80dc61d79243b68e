#include "O_OPictureFile.h"

#include "O_OBoundedFile.h"

#include <QFile>
#include <QImageReader>
#include <QSize>
#include <QtEndian>

namespace {
// GIF: "GIF87a"/"GIF89a", then the logical screen's width and height.
constexpr int gifScreenOffset = 6;
constexpr int gifHeaderSize = 13;
constexpr char gifImage = 0x2C;
constexpr char gifExtension = 0x21;
// ICO and CUR: reserved 0, type 1 or 2, the count, then 16-byte entries.
constexpr int iconHeaderSize = 6;
constexpr int iconEntrySize = 16;
constexpr int pngIhdrWidthOffset = 16;
const QByteArray pngSignature = QByteArrayLiteral("\x89PNG\r\n\x1a\n");
// JPEG: markers FF xx, most with a two-byte length that counts itself.
constexpr quint8 jpegSoi = 0xD8;
constexpr quint8 jpegEoi = 0xD9;
constexpr quint8 jpegSos = 0xDA;
constexpr int jpegBlock = 8;
// A block's 64 coefficients, two bytes each.
constexpr qint64 jpegBlockBytes = 64 * 2;
// What the bound allows a decoded picture: its pixels at four bytes.
constexpr qint64 decodedByteLimit = O_OPictureFile::pixelLimit * 4;

quint16 little16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// Skips a chain of GIF data sub-blocks (a size byte, that many bytes, up to
// a size of 0). False at the end of the file.
bool skipSubBlocks(QFile& file)
{
    for (;;) {
        char size = 0;
        if (!file.getChar(&size))
            return false;
        if (size == 0)
            return true;
        if (!file.seek(file.pos() + quint8(size)))
            return false;
    }
}

// Qt's GIF decoder allocates the logical screen, not the frame that
// QImageReader::size() reports; a screen of 0 becomes the first frame's
// right and bottom edge. A frame that hangs past the screen is counted too,
// so that no decoder's way of placing it costs more than the bound.
QSize gifAllocation(QFile& file)
{
    const QByteArray head = file.read(gifHeaderSize);
    if (head.size() < gifHeaderSize)
        return QSize();
    int width = little16(head, gifScreenOffset);
    int height = little16(head, gifScreenOffset + 2);
    const quint8 flags = quint8(head.at(10));
    qint64 next = gifHeaderSize + ((flags & 0x80) ? 3 * (2 << (flags & 7)) : 0);
    if (!file.seek(next))
        return QSize(width, height);
    for (;;) {
        char kind = 0;
        if (!file.getChar(&kind))
            break;
        if (kind == gifExtension) {
            char label = 0;
            if (!file.getChar(&label) || !skipSubBlocks(file))
                break;
            continue;
        }
        if (kind != gifImage)
            break;
        const QByteArray frame = file.read(8);
        if (frame.size() < 8)
            break;
        width = qMax(width, little16(frame, 0) + little16(frame, 4));
        height = qMax(height, little16(frame, 2) + little16(frame, 6));
        break;
    }
    return QSize(width, height);
}

// An icon's directory names each image's size in a byte (0 for 256), but the
// decoder makes the image as large as the embedded PNG or bitmap header says:
// the largest of them is what decoding may allocate.
QSize iconAllocation(QFile& file)
{
    const QByteArray head = file.read(iconHeaderSize);
    if (head.size() < iconHeaderSize)
        return QSize();
    const int count = little16(head, 4);
    qint64 width = 0;
    qint64 height = 0;
    for (int i = 0; i < count; ++i) {
        if (!file.seek(iconHeaderSize + qint64(i) * iconEntrySize))
            break;
        const QByteArray entry = file.read(iconEntrySize);
        if (entry.size() < iconEntrySize)
            break;
        width = qMax<qint64>(width, quint8(entry.at(0)) ? quint8(entry.at(0)) : 256);
        height = qMax<qint64>(height, quint8(entry.at(1)) ? quint8(entry.at(1)) : 256);
        const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
        if (!file.seek(offset))
            continue;
        const QByteArray image = file.read(pngIhdrWidthOffset + 8);
        if (image.startsWith(pngSignature) && image.size() == pngIhdrWidthOffset + 8) {
            width = qMax<qint64>(width, qFromBigEndian<quint32>(image.constData() + pngIhdrWidthOffset));
            height = qMax<qint64>(height, qFromBigEndian<quint32>(image.constData() + pngIhdrWidthOffset + 4));
        } else if (image.size() >= 12) {
            // A bitmap's height counts its colour and its mask rows.
            width = qMax<qint64>(width, qAbs(qint64(qFromLittleEndian<qint32>(image.constData() + 4))));
            height = qMax<qint64>(height, qAbs(qint64(qFromLittleEndian<qint32>(image.constData() + 8))) / 2);
        }
    }
    // Past int, the pixel count alone refuses it.
    return QSize(int(qMin<qint64>(width, 1 << 30)), int(qMin<qint64>(height, 1 << 30)));
}

bool isFrameMarker(quint8 marker)
{
    // SOF0 to SOF15 but DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(quint8 marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The frame header of a JPEG file (its marker and fields), empty when there
// is none before the first scan.
QByteArray jpegFrame(QFile& file, quint8* marker)
{
    const QByteArray start = file.read(2);
    if (start.size() < 2 || quint8(start.at(0)) != 0xFF || quint8(start.at(1)) != jpegSoi)
        return QByteArray();
    for (;;) {
        char byte = 0;
        if (!file.getChar(&byte))
            return QByteArray();
        if (quint8(byte) != 0xFF)
            continue;
        char code = 0;
        do {
            if (!file.getChar(&code))
                return QByteArray();
        } while (quint8(code) == 0xFF); // fill bytes
        const quint8 kind = quint8(code);
        if (kind == jpegSoi || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7))
            continue; // no length
        if (kind == jpegEoi || kind == jpegSos)
            return QByteArray();
        const QByteArray length = file.read(2);
        if (length.size() < 2)
            return QByteArray();
        const int size = qFromBigEndian<quint16>(length.constData()) - 2;
        if (size < 0)
            return QByteArray();
        if (isFrameMarker(kind)) {
            *marker = kind;
            return file.read(size);
        }
        if (!file.seek(file.pos() + size))
            return QByteArray();
    }
}

// What libjpeg holds to decode a progressive frame: every component's
// coefficients for the whole picture (64 of two bytes a block, the blocks
// rounded up to whole units of the component's sampling), beside the
// decoded picture. -1 for a frame that is not progressive or not read.
qint64 progressiveJpegBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    quint8 marker = 0;
    const QByteArray frame = jpegFrame(file, &marker);
    // Precision, height, width, component count, then three bytes a component.
    if (frame.size() < 6 || !isProgressive(marker))
        return -1;
    const qint64 height = qFromBigEndian<quint16>(frame.constData() + 1);
    const qint64 width = qFromBigEndian<quint16>(frame.constData() + 3);
    const int components = quint8(frame.at(5));
    if (frame.size() < 6 + 3 * components)
        return -1;
    int maxH = 1;
    int maxV = 1;
    for (int c = 0; c < components; ++c) {
        const quint8 sampling = quint8(frame.at(6 + 3 * c + 1));
        maxH = qMax(maxH, sampling >> 4);
        maxV = qMax(maxV, sampling & 0x0F);
    }
    const auto roundedUp
        = [](qint64 value, qint64 unit) { return unit > 0 ? (value + unit - 1) / unit * unit : value; };
    qint64 blocks = 0;
    for (int c = 0; c < components; ++c) {
        const quint8 sampling = quint8(frame.at(6 + 3 * c + 1));
        const int h = sampling >> 4;
        const int v = sampling & 0x0F;
        const qint64 across = roundedUp(width * h, qint64(jpegBlock) * maxH) / (qint64(jpegBlock) * maxH);
        const qint64 down = roundedUp(height * v, qint64(jpegBlock) * maxV) / (qint64(jpegBlock) * maxV);
        blocks += roundedUp(across, h) * roundedUp(down, v);
    }
    return blocks * jpegBlockBytes + width * height * 4;
}

// What decoding the picture would allocate, from its headers alone; invalid
// when that cannot be told before decoding. A file no reader knows gives an
// empty format and is left to its decoder.
QSize allocationOf(const QString& path, QByteArray* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QSize();
    const QByteArray magic = file.peek(4);
    if (magic.startsWith("GIF8")) {
        *format = QByteArrayLiteral("gif");
        return gifAllocation(file);
    }
    if (magic == QByteArray("\0\0\1\0", 4) || magic == QByteArray("\0\0\2\0", 4)) {
        *format = QByteArrayLiteral("ico");
        return iconAllocation(file);
    }
    file.close();
    QImageReader reader(path);
    *format = reader.format();
    return reader.size();
}
}

bool O_OPictureFile::refused(const QString& path, QString* error)
{
    // No picture chosen: nothing to read, and nothing to refuse.
    if (path.isEmpty())
        return false;
    if (O_OBoundedFile::refused(path, O_OBoundedFile::imageLimit, error))
        return true;
    // Only the headers are read here.
    QByteArray format;
    const QSize size = allocationOf(path, &format);
    if (format.isEmpty())
        return false;
    if (!size.isValid() || size.isEmpty()) {
        if (error)
            *error = unknownSizeText();
        return true;
    }
    if (qint64(size.width()) * size.height() > pixelLimit) {
        if (error)
            *error = tooManyPixelsText(size);
        return true;
    }
    if (format != "jpeg")
        return false;
    const qint64 decoding = progressiveJpegBytes(path);
    if (decoding <= decodedByteLimit)
        return false;
    if (error)
        *error = progressiveJpegText(size, decoding);
    return true;
}

QString O_OPictureFile::progressiveJpegText(const QSize& size, qint64 bytes)
{
    return tr("it is a progressive JPEG of %1 \u00d7 %2 pixels: decoding it takes %3 MB, more than %4 MB")
        .arg(size.width())
        .arg(size.height())
        .arg((bytes + 999'999) / 1'000'000) // past the bound by a byte: not "256 MB, more than 256 MB"
        .arg(decodedByteLimit / 1'000'000);
}

QString O_OPictureFile::tooManyPixelsText(const QSize& size)
{
    return tr("it is %1 \u00d7 %2 pixels, more than %3 million")
        .arg(size.width())
        .arg(size.height())
        .arg(pixelLimit / 1'000'000);
}

QString O_OPictureFile::unknownSizeText()
{
    return tr("its size in pixels cannot be read before it is decoded");
}
