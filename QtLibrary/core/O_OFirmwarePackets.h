#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QRandomGenerator;

// The controller's firmware update packets, cut from a firmware file: EE EE
// 00, the packet number's low byte, 6144 data bytes, the controller check
// code of all that, high byte first. Packets are numbered from 1; packets 1
// and 10 carry random bytes while more than one packet of file is left, so
// that a recorded update cannot be replayed byte for byte. The last file
// bytes are filled up with FF.
class O_OFirmwarePackets
{
public:
    static constexpr int PayloadSize = 6144;
    static constexpr int PacketSize = PayloadSize + 6;

    // Reads a firmware file given as a path or as a "file:" URL, as the
    // QML file dialogs give it. On failure, the page's message says why.
    static bool readFile(QString path, QByteArray* data, QString* failure);

    // Every packet of a file in sending order; none for an empty file.
    static QList<QByteArray> cut(const QByteArray& file, QRandomGenerator* random);
    // Packet n of a payload of at most PayloadSize bytes (filled up with FF).
    static QByteArray packet(int n, const QByteArray& payload);
    // Packet n of PayloadSize random bytes.
    static QByteArray randomPacket(int n, QRandomGenerator* random);
};
