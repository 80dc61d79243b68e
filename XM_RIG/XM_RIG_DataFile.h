#pragma once
// The layout the rig's data files share: a big-endian stream that opens with
// the magic 0xA0B0C0D0 and a format number, then fixed-size records to the
// end of the file. The append-only files (history days, notifications) are
// opened here, with the repairs that keep later records aligned.

#include <QString>

#include <functional>

class QDataStream;
class QFile;

class XM_RIG_DataFile
{
public:
    static constexpr quint32 magic = 0xA0B0C0D0;
    static constexpr int headSize = 8;
    static constexpr int streamVersion = 19;

    enum Opened {
        Failed,     // could not be opened; nothing will be written
        Created,    // new file, head written
        Appending,  // whole records, appended to as they are
        Cut,        // a partial record at the end was cut off
        HeadWritten,// an empty file got its head
        MovedAside, // the old file had a bad head: kept as <name>.bad-<time>, a fresh one started
        EmptyMovedAside // the old file was empty (EmptyIsDamaged): kept and replaced as a bad head is
    };

    // What an empty file is: a file whose head was never written (a file a
    // writer creates as it goes), or one that lost what it held.
    enum EmptyFile { HeadIntoEmpty, EmptyIsDamaged };

    // Opens `file` (its name set) for appending records of `recordSize`
    // bytes, positioned at the end. `aside` gets the name the old file was
    // moved to (MovedAside, EmptyMovedAside).
    static Opened openForAppend(QFile& file, qint32 formatNumber, int recordSize, QString* aside = nullptr,
                                EmptyFile empty = HeadIntoEmpty);
    // Writes the head into an open, empty file.
    static bool writeHead(QFile& file, qint32 formatNumber);
    // Reads the head from the stream: true when the magic is there; the
    // format number is stored when asked for and the version set.
    static bool readHead(QDataStream& stream, qint32* formatNumber = nullptr);
    // "<name><suffix>-yyyyMMdd-hhmmss", then with "-2", "-3" ...: taken
    // exclusively (O_OExclusiveName), a second damaged file never takes the
    // place of the first one's copy.
    static std::function<QString()> asideNames(const QString& fileName,
                                               const QString& suffix = QStringLiteral(".bad"));
};
