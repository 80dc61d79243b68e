#include "TestSupport.h"

#include <QByteArray>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>

namespace TestSupport {
QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("KORVANE_SOURCE_DIR"));
}

quint16 freeLoopbackPort()
{
    // Linux hands out source ports from 32768 up; below it only listeners
    // are bound, so a port free now stays free unless another test picks the
    // same one, which a random pick over thousands makes rare (and a caller
    // that fails to listen picks again).
    constexpr quint16 first = 20000;
    constexpr quint16 last = 32000;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto port = static_cast<quint16>(QRandomGenerator::global()->bounded(first, last));
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}
}
