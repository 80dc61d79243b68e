/*
 * Writes and checks a stream's header, fixing the stream version on both sides so that what
 * follows is read as it was written.
 */
#include "O_OStream1.h"

#include <QDataStream>

namespace {
// "O_O1" in ASCII.
constexpr qint32 streamMagic = 0x4F5F4F31;
}

QDataStream& O_OStream1::inStream(QDataStream& stream, unsigned int value)
{
    stream.setVersion(QDataStream::Qt_5_13);
    stream << streamMagic << static_cast<qint32>(value);
    return stream;
}

unsigned int O_OStream1::outStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_5_13);
    qint32 magic = 0;
    stream >> magic;
    if (magic != streamMagic)
        return 0;
    qint32 value = 0;
    // A stream that ends here leaves 0, the same answer as a wrong magic number.
    stream >> value;
    return static_cast<unsigned int>(value);
}
