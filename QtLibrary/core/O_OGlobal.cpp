/*
 * Builds the coloured location prefixes of the debug macros from a shared function-and-line tail.
 */
#include "O_OGlobal.h"

QString get__FILE__Name(const QString& path)
{
    // The later separator of either kind wins; with neither, both searches give -1 and the path is
    // returned whole.
    const int cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? path : path.mid(cut + 1);
}

namespace O_ODebugDetail {

namespace {
QByteArray tail(const char* function, int line)
{
    return QByteArray("\x1b[35m[") + function + "]\x1b[36m[" + QByteArray::number(line) + "]\x1b[0m";
}
}

QByteArray prefix(const char* file, const char* function, int line)
{
    // The tail ends in a colour reset, so blue must follow it.
    return QByteArray("\x1b[31m") + get__FILE__Name(QString::fromUtf8(file)).toUtf8() + "->\x1b[1m"
        + tail(function, line) + "\x1b[34m";
}

QByteArray prefixFullPath(const char* file, const char* function, int line)
{
    return QByteArray("\x1b[31m") + file + "->\x1b[1m" + tail(function, line);
}

QByteArray prefixNoFile(const char* function, int line)
{
    return tail(function, line);
}

}
