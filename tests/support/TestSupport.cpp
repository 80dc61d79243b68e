#include "TestSupport.h"

#include <QByteArray>

namespace TestSupport {
QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("KORVANE_SOURCE_DIR"));
}
}
