/*
 * Builds a PNG in memory and writes it to disk in one go. writeRgb brings the image to 32-bit
 * pixels and passes write a row maker; deflateRows calls that from the top row down whenever zlib
 * has used up its input, so just one raw row exists at a time, while the compressed data is held
 * whole.
 */
#include "PngFile.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

namespace {

void appendBigEndian(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToBigEndian(value, word);
    bytes.append(word, 4);
}

// The length counts the data alone, the checksum covers type and data. For IHDR that is a length
// of 13, a checksum over 17 bytes and 25 bytes in all. The type must have four characters.
void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const int start = png.size();
    png.append(type, 4);
    png += data;
    const auto* typed = reinterpret_cast<const Bytef*>(png.constData() + start);
    appendBigEndian(png, quint32(crc32(0, typed, uInt(png.size() - start))));
}

// One row as PNG holds it: filter byte 0 (none), then red, green, blue.
void rowOf(const QImage& image, int y, QByteArray* row)
{
    // Premultiplied colours are scaled back before alpha is dropped: red 64 at alpha 128 becomes
    // about 128. At alpha 255 both forms are equal, so the conversion is skipped.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    char* out = row->data();
    *out++ = 0;
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb pixel = premultiplied && qAlpha(pixels[x]) != 255 ? qUnpremultiply(pixels[x]) : pixels[x];
        *out++ = char(qRed(pixel));
        *out++ = char(qGreen(pixel));
        *out++ = char(qBlue(pixel));
    }
}

bool deflateRows(int rowBytes, int height, const PngFile::RowMaker& makeRow, QByteArray* out)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    QByteArray row(rowBytes, '\0');
    char buffer[64 * 1024];
    int y = 0;
    int state = Z_OK;
    while (state != Z_STREAM_END) {
        // The one row buffer is refilled only once zlib has consumed it, because next_in points
        // straight into it.
        if (stream.avail_in == 0 && y < height) {
            makeRow(y++, &row);
            stream.next_in = reinterpret_cast<Bytef*>(row.data());
            stream.avail_in = uInt(row.size());
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        // Z_FINISH waits until the last row is consumed, then repeats until the stream ends, as
        // the remaining output may need several buffers.
        state = deflate(&stream, y == height && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it only means no progress in this call.
        if (state == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            return false;
        }
        out->append(buffer, int(sizeof buffer - stream.avail_out));
    }
    deflateEnd(&stream);
    return true;
}

} // namespace

bool PngFile::writeRgb(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    // Read in 32-bit pixels as the renderers' grabs come, with no copy;
    // any other form is converted first.
    const QImage::Format format = image.format();
    const QImage pixels = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                                  || format == QImage::Format_ARGB32_Premultiplied
                              ? image
                              : image.convertToFormat(QImage::Format_RGB32);
    const PngFile::Header header{quint32(pixels.width()), quint32(pixels.height())};
    // The filter byte plus three bytes per pixel, just what rowOf fills: 301 for a width of 100.
    return PngFile::write(path, header, QByteArray(), 1 + 3 * pixels.width(),
                          [&pixels](int y, QByteArray* row) { rowOf(pixels, y, row); });
}

bool PngFile::write(const QString& path, const Header& header, const QByteArray& palette, int rowBytes,
                    const RowMaker& makeRow)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray form;
    appendBigEndian(form, header.width);
    appendBigEndian(form, header.height);
    form += header.bitDepth;
    form += header.colourType;
    form += QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", form);
    // PNG requires the palette ahead of the image data.
    if (!palette.isEmpty())
        appendChunk(png, "PLTE", palette);
    QByteArray rows;
    if (!deflateRows(rowBytes, int(header.height), makeRow, &rows))
        return false;
    appendChunk(png, "IDAT", rows);
    appendChunk(png, "IEND", QByteArray());
    QFile file(path);
    // A short write counts as failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(png) == png.size();
}
