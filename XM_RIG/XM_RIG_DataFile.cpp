#include "XM_RIG_DataFile.h"

#include "O_OBoundedFile.h"
#include "O_OExclusiveName.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>

std::function<QString()> XM_RIG_DataFile::asideNames(const QString& fileName, const QString& suffix)
{
    return O_OExclusiveName::numbered(fileName + suffix
                                      + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-hhmmss")));
}

bool XM_RIG_DataFile::writeHead(QFile& file, qint32 formatNumber)
{
    QDataStream stream(&file);
    stream << magic << formatNumber;
    return stream.status() == QDataStream::Ok && file.flush();
}

bool XM_RIG_DataFile::readHead(QDataStream& stream, qint32* formatNumber)
{
    quint32 head = 0;
    stream >> head;
    if (stream.status() != QDataStream::Ok || head != magic)
        return false;
    qint32 format = 0;
    stream >> format;
    if (formatNumber)
        *formatNumber = format;
    stream.setVersion(streamVersion);
    return true;
}

XM_RIG_DataFile::Opened XM_RIG_DataFile::openForAppend(QFile& file, qint32 formatNumber, int recordSize,
                                                       QString* aside, EmptyFile empty)
{
    file.close();
    const QString name = file.fileName();
    if (!QFile::exists(name)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return Failed;
        return writeHead(file, formatNumber) ? Created : Failed;
    }
    // A named pipe would take the head and every record into whoever reads
    // it, and block the window's thread once its buffer is full; a device or
    // a socket is no file to keep records in either.
    if (O_OBoundedFile::notAFile(name) || !file.open(QIODevice::ReadWrite))
        return Failed;
    const qint64 size = file.size();
    if (size == 0 && empty == HeadIntoEmpty) {
        file.seek(0);
        return writeHead(file, formatNumber) ? HeadWritten : Failed;
    }
    quint32 head = 0;
    {
        QDataStream stream(&file);
        stream >> head;
    }
    if (size < headSize || head != magic) {
        // Not ours to append to: appending would bury the records where no
        // reader looks. The old bytes stay for whoever wants them.
        file.close();
        const QString kept = O_OExclusiveName::create(asideNames(name), O_OExclusiveName::moved(name), nullptr);
        if (kept.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Append))
            return Failed;
        if (aside)
            *aside = kept;
        if (!writeHead(file, formatNumber))
            return Failed;
        return size == 0 ? EmptyMovedAside : MovedAside;
    }
    Opened result = Appending;
    const qint64 whole = headSize + (size - headSize) / recordSize * recordSize;
    if (whole != size) {
        // A record cut short (a crash mid-write) would shift every later one.
        if (!file.resize(whole))
            return Failed;
        result = Cut;
    }
    if (!file.seek(whole))
        return Failed;
    return result;
}
