/*
 * Decides which accepted connection may hold the link of a server meant for one controller.
 * offer() sends the identification request and collects the reply for each socket apart; a full
 * answer leads to take(), which makes the socket the holder and emits identified(), while a
 * timeout or too long a reply leads to drop(). Both go through forget() first, which removes the
 * deadline and the signal connections, so that the later abort or hand-over does not come back
 * here. The owner reports closed connections through release().
 */
#include "O_OTcpSingleController.h"

#include "O_OGlobal.h"
#include "O_OPlcProtocol.h"
#include "PLC.h"

#include <QTcpSocket>
#include <QTimer>
#include <QVersionNumber>

namespace {

// More than an identification ever takes: what a stranger streams at the
// port is not kept beyond this.
constexpr int identificationLimit = 1024;
constexpr int identificationLines = 4;

// The controller's answer: "Model:", "Type:" and "Ver:" lines and its
// identifier, each closed by CR LF (read as the older handler reads it).
bool answersIdentification(const QByteArray& received)
{
    // Bytes ahead of the label are skipped. With "Model:A" and CR LF at the front, start is 0, the
    // line end is found at 7 and the next search begins at 9. Fewer than four line ends means the
    // answer is still incomplete, and the next bytes are tried with these.
    const int start = received.indexOf("Model:");
    if (start < 0)
        return false;
    int end = start;
    for (int line = 0; line < identificationLines; ++line) {
        end = received.indexOf("\r\n", end);
        if (end < 0)
            return false;
        end += 2;
    }
    O_OPlcProtocol::Identity identity;
    const QString hex = QString::fromLatin1(received.mid(start, end - start).toHex());
    return O_OPlcProtocol::parseIdentification(hex, QVersionNumber(), &identity, true);
}

} // namespace

O_OTcpSingleController::O_OTcpSingleController(QObject* parent)
    : QObject(parent)
{
}

QString O_OTcpSingleController::shown(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

bool O_OTcpSingleController::heldByAnother(const QTcpSocket* socket) const
{
    // The holder is a QPointer, so a destroyed one counts as a free link. The tolerant comparison
    // takes an IPv4 address and its IPv6-mapped form as the same host.
    return m_holder && !m_holder->peerAddress().isEqual(socket->peerAddress(), QHostAddress::TolerantConversion);
}

bool O_OTcpSingleController::offer(QTcpSocket* socket)
{
    if (heldByAnother(socket)) {
        O_ODEBUG << "connection from" << socket->peerAddress().toString() << "refused: the link is held by"
                 << m_holder->peerAddress().toString();
        emit refused(shown(socket->peerAddress()));
        return false;
    }
    Newcomer& newcomer = m_newcomers[socket];
    newcomer.deadline = new QTimer(this);
    newcomer.deadline->setSingleShot(true);
    connect(newcomer.deadline, &QTimer::timeout, this, [this, socket] {
        O_ODEBUG << "connection from" << socket->peerAddress().toString() << "closed: no identification";
        drop(socket);
    });
    connect(socket, &QIODevice::readyRead, this, [this, socket] {
        // Looked up anew at each signal, since other newcomers may have changed the hash. take()
        // and drop() erase the entry, so `found` is dead after either.
        auto found = m_newcomers.find(socket);
        if (found == m_newcomers.end())
            return;
        found->received += socket->readAll();
        if (answersIdentification(found->received))
            take(socket);
        else if (found->received.size() > identificationLimit)
            drop(socket);
    });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    newcomer.deadline->start(identifyMs);
    socket->write(PLC::GetInformation);
    return true;
}

void O_OTcpSingleController::take(QTcpSocket* socket)
{
    forget(socket);
    if (heldByAnother(socket)) {
        // Another host answered first.
        emit refused(shown(socket->peerAddress()));
        socket->abort();
        return;
    }
    QTcpSocket* replaced = m_holder;
    // Set before the signal: an owner that answers it with release(replaced) then leaves the new
    // holder in place.
    m_holder = socket;
    emit identified(socket, replaced);
}

void O_OTcpSingleController::drop(QTcpSocket* socket)
{
    forget(socket);
    socket->abort();
}

// Stops reading it: from here on its bytes are its owner's.
void O_OTcpSingleController::forget(QTcpSocket* socket)
{
    // A second call for the same socket finds nothing and returns, as when release() follows a
    // drop.
    const auto found = m_newcomers.find(socket);
    if (found == m_newcomers.end())
        return;
    delete found->deadline;
    m_newcomers.erase(found);
    disconnect(socket, nullptr, this, nullptr);
}

void O_OTcpSingleController::release(QTcpSocket* socket)
{
    forget(socket);
    if (m_holder == socket)
        m_holder = nullptr;
}

void O_OTcpSingleController::reset()
{
    // A copy of the keys, because forget() erases from the hash during the loop.
    const QList<QTcpSocket*> pending = m_newcomers.keys();
    for (QTcpSocket* socket : pending)
        forget(socket);
    m_holder = nullptr;
}
