/*
 * Holds the broker's host and port for the process behind a mutex, and makes client ids. Host and
 * port are read under separate locks, so setBroker() belongs before a client's set-up.
 */
#include "O_OMqttCloud.h"

#include "O_OGlobal.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUuid>

namespace {

struct Endpoint {
    QMutex mutex;
    QString host = QString::fromLatin1(KvIP);
    quint16 port = KvPort.toUShort();
};

Endpoint& endpoint()
{
    static Endpoint value;
    return value;
}

}

namespace O_OMqttCloud {

QString brokerHost()
{
    QMutexLocker lock(&endpoint().mutex);
    return endpoint().host;
}

quint16 brokerPort()
{
    QMutexLocker lock(&endpoint().mutex);
    return endpoint().port;
}

void setBroker(const QString& host, quint16 port)
{
    QMutexLocker lock(&endpoint().mutex);
    endpoint().host = host;
    endpoint().port = port;
}

QString newClientId(const QString& prefix)
{
    // The UUID text has 36 characters, so the prefix "mkr-" gives an id of 40.
    return prefix + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}
