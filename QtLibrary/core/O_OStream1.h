#pragma once

class QDataStream;

// A versioned header for data streams: a magic number, then the caller's value.
class O_OStream1
{
public:
    static QDataStream& inStream(QDataStream& stream, unsigned int value);
    // 0 when the stream does not start with the magic number.
    static unsigned int outStream(QDataStream& stream);

    O_OStream1() = delete;
};
