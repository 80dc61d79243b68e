/*
 * Turns a firmware file into numbered packets of fixed size. The reader normalises the path and
 * hands back the bytes or a message; cutting then walks those bytes, and both real and random
 * payloads go through the same packet builder.
 */
#include "O_OFirmwarePackets.h"

#include "O_O.h"
#include "O_OBoundedFile.h"

#include <QRandomGenerator>
#include <QUrl>

bool O_OFirmwarePackets::readFile(QString path, QByteArray* data, QString* failure)
{
    if (path.isEmpty()) {
        *failure = QStringLiteral("文件路径不能为空!");
        return false;
    }
    // A "file:" URL opens at its local path: cutting "file:///" alone would
    // lose the leading slash of an absolute Linux path.
    if (path.startsWith(QLatin1String("file:")))
        path = QUrl(path).toLocalFile();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    O_OBoundedFile::Result file = O_OBoundedFile::read(path);
    if (file.status == O_OBoundedFile::Status::TooLarge || file.status == O_OBoundedFile::Status::NotAFile) {
        *failure = QStringLiteral("文件打开失败! ") + file.error;
        return false;
    }
    if (!file.ok()) {
        *failure = QStringLiteral("文件打开失败!");
        return false;
    }
    *data = std::move(file.bytes);
    return true;
}

QByteArray O_OFirmwarePackets::packet(int n, const QByteArray& payload)
{
    // Three fixed bytes and the number make 4, so a full payload gives 6148, PacketSize - 2, and
    // needs no filling; 100 payload bytes get 6044 of FF. The number wraps at 256.
    QByteArray bytes = QByteArray::fromHex("EEEE00") + char(n & 0xFF) + payload.left(PayloadSize);
    bytes.append(QByteArray(PacketSize - 2 - bytes.size(), char(0xFF)));
    return O_O::byte_plcCheckCode(QString::fromLatin1(bytes.toHex()));
}

QByteArray O_OFirmwarePackets::randomPacket(int n, QRandomGenerator* random)
{
    QByteArray filler(PayloadSize, Qt::Uninitialized);
    for (int i = 0; i < PayloadSize; ++i)
        filler[i] = char(random->generate() >> 24);
    return packet(n, filler);
}

QList<QByteArray> O_OFirmwarePackets::cut(const QByteArray& file, QRandomGenerator* random)
{
    QList<QByteArray> packets;
    int offset = 0;
    for (int n = 1;; ++n) {
        const int left = file.size() - offset;
        // Tested before the random case, so a file of up to 6144 bytes goes out as real data in
        // packet 1.
        if (left <= PayloadSize) {
            if (left > 0)
                packets.append(packet(n, file.mid(offset)));
            break;
        }
        if (n == 1 || n == 10) {
            // The offset stays put, so no file bytes are lost: 12288 bytes give random packet 1,
            // then data in 2 and 3.
            packets.append(randomPacket(n, random));
        } else {
            packets.append(packet(n, file.mid(offset, PayloadSize)));
            offset += PayloadSize;
        }
    }
    return packets;
}
