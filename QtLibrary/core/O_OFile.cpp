/*
 * Passes on QFile::flush and its result; nothing here syncs to disk.
 */
#include "O_OFile.h"

#include <QFile>

bool O_OFile::flush(QFile* file)
{
    return file->flush();
}
