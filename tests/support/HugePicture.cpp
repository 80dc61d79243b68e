#include "HugePicture.h"

#include <QByteArray>
#include <QFile>
#include <QtEndian>

#include <zlib.h>

namespace {
void appendBigEndian(QByteArray& bytes, quint32 value)
{
    char word[4];
    qToBigEndian(value, word);
    bytes.append(word, 4);
}

void appendChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// The zlib stream of height rows of zeros (filter byte 0, then the pixels).
bool compressZeroRows(int rowBytes, int height, QByteArray* out)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    const QByteArray row(rowBytes, '\0');
    char buffer[64 * 1024];
    int rowsIn = 0;
    int state = Z_OK;
    while (state != Z_STREAM_END) {
        if (stream.avail_in == 0 && rowsIn < height) {
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
            stream.avail_in = uInt(row.size());
            ++rowsIn;
        }
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        state = deflate(&stream, rowsIn == height && stream.avail_in == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (state == Z_STREAM_ERROR) {
            deflateEnd(&stream);
            return false;
        }
        out->append(buffer, int(sizeof buffer - stream.avail_out));
    }
    deflateEnd(&stream);
    return true;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
}

bool HugePicture::writePng(const QString& path, int width, int height)
{
    constexpr int bitDepth = 2;
    constexpr char paletted = 3;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header += char(bitDepth);
    header += paletted;
    header += QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", QByteArray("\x20\x40\x60", 3));
    QByteArray rows;
    if (!compressZeroRows(1 + (width * bitDepth + 7) / 8, height, &rows))
        return false;
    appendChunk(png, "IDAT", rows);
    appendChunk(png, "IEND", QByteArray());
    return writeWhole(path, png);
}
