#pragma once
// Keeps one socket connected to one host: while it is not connected, every
// tick of its timer drops an attempt that has hung for a whole interval and
// makes a new one; a drop starts the timer and reconnects at once. The
// socket is never replaced. Serves the TCP links of both device stacks.

#include <QObject>
#include <QString>

class QAbstractSocket;
class QTimer;

class O_OReconnect : public QObject
{
    Q_OBJECT
public:
    // The timer is a child of this object, which is a child of parent.
    O_OReconnect(QAbstractSocket* socket, int interval, QObject* parent);

    QTimer* timer = nullptr;

    // Remembers where to go; the retries go there too.
    void setTarget(const QString& hostName, quint16 port);
    // Connects now (unless connected or connecting) and starts the retries.
    void connectNow();

private:
    void retry();
    void onDisconnected();

    QAbstractSocket* m_socket;
    QString m_hostName;
    quint16 m_port = 0;
};
