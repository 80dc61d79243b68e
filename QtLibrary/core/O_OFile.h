#pragma once

class QFile;

class O_OFile
{
public:
    // Hands the file's buffered writes to the operating system; file must be valid.
    static bool flush(QFile* file);

    O_OFile() = delete;
};
