/*
 * Decides which of several incoming connections becomes the link. An offered socket waits in a
 * list with its own timers while requests go out and its bytes are collected. Once the
 * identification rule returns a non-empty identity, the socket leaves the list and becomes the
 * holder; running out of time or bytes closes it with a strike against its address, and strikes
 * count later when a full list must lose someone. Sockets leave the list only through forget,
 * which also cuts this object's signals from them, so a socket is always forgotten before it is
 * aborted.
 */
#include "O_OTcpAdmission.h"

#include "O_OAnswerWatch.h"
#include "O_OGlobal.h"

#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace {
// Addresses whose closed connections are remembered at most.
constexpr int rememberedAddresses = 1024;
} // namespace

O_OTcpAdmission::O_OTcpAdmission(Identification identification, QObject* parent)
    : QObject(parent)
    , identification(std::move(identification))
    , m_holderWatch(new O_OAnswerWatch(this))
{
    connect(m_holderWatch, &O_OAnswerWatch::silent, this, &O_OTcpAdmission::releaseSilentHolder);
}

QString O_OTcpAdmission::shown(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

QString O_OTcpAdmission::releasedText(const QString& identity, const QString& address)
{
    // Both values go in with one arg call: an identity that itself contains %2 is not filled in a
    // second time.
    return tr("%1 (%2) stopped answering: link freed", "%1 (%2) 不再应答: 连接已释放")
        .arg(identity, address);
}

bool O_OTcpAdmission::heldByAnother(const QHostAddress& address) const
{
    if (!m_holder)
        return false;
    if (sameHost)
        return !sameHost(m_holder->peerAddress(), address);
    // The tolerant comparison matches an IPv4 address with the same address mapped into IPv6, so a
    // re-dial over the other form is still the holder's.
    return !m_holder->peerAddress().isEqual(address, QHostAddress::TolerantConversion);
}

int O_OTcpAdmission::indexOf(const QTcpSocket* socket) const
{
    for (int i = 0; i < m_newcomers.size(); ++i) {
        if (m_newcomers.at(i).socket == socket)
            return i;
    }
    return -1;
}

bool O_OTcpAdmission::offer(QTcpSocket* socket)
{
    const QHostAddress address = socket->peerAddress();
    if (heldByAnother(address)) {
        O_ODEBUG << "connection from" << address.toString() << "refused: the link is held by"
                 << m_holder->peerAddress().toString();
        emit refused(shown(address));
        return false;
    }
    makeRoomFor(address);
    Newcomer newcomer;
    newcomer.socket = socket;
    newcomer.address = address;
    newcomer.deadline = new QTimer(this);
    newcomer.deadline->setSingleShot(true);
    connect(newcomer.deadline, &QTimer::timeout, this, [this, socket] {
        O_ODEBUG << "connection from" << socket->peerAddress().toString() << "closed: no identification";
        strike(socket->peerAddress());
        drop(socket);
    });
    connect(socket, &QIODevice::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    newcomer.deadline->start(identification.timeMs);
    if (identification.requestAt && identification.resendMs > 0) {
        newcomer.resend = new QTimer(this);
        connect(newcomer.resend, &QTimer::timeout, this, [this, socket] { ask(socket); });
        newcomer.resend->start(identification.resendMs);
    }
    m_newcomers.append(newcomer);
    // Only after the append: ask looks the socket up in the list and would send nothing for one
    // that is not there yet.
    ask(socket);
    return true;
}

void O_OTcpAdmission::ask(QTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0)
        return;
    Newcomer& newcomer = m_newcomers[at];
    // The turn advances even when the request comes back empty, so the first call gets 0 and each
    // later tick the next number.
    const QByteArray request
        = identification.requestAt ? identification.requestAt(newcomer.turn++) : identification.request;
    if (request.isEmpty())
        return;
    // The requests an answer is read against: the latest few distinct ones.
    constexpr int remembered = 8;
    // A repeated request takes no second place: two requests sent in alternation keep the list at
    // two entries, and only a ninth distinct one pushes out the oldest.
    if (!newcomer.sent.contains(request)) {
        if (newcomer.sent.size() >= remembered)
            newcomer.sent.removeFirst();
        newcomer.sent.append(request);
    }
    socket->write(request);
}

// Strangers displace their own kind: the oldest of the newcomer's own
// address first, then, with the pool full, the oldest of the address that
// weighs most.
void O_OTcpAdmission::makeRoomFor(const QHostAddress& address)
{
    int fromAddress = 0;
    QTcpSocket* oldestOfAddress = nullptr;
    for (const Newcomer& waiting : qAsConst(m_newcomers)) {
        if (!waiting.address.isEqual(address, QHostAddress::TolerantConversion))
            continue;
        if (!oldestOfAddress)
            oldestOfAddress = waiting.socket;
        ++fromAddress;
    }
    // With a limit of 4, the fifth connection from an address closes the first of the four
    // waiting. A limit below 1 works as 1, so the newest can still wait.
    if (oldestOfAddress && fromAddress >= qMax(1, bounds.perAddress)) {
        O_ODEBUG << "connection from" << address.toString() << "closed: its address holds" << fromAddress
                 << "unidentified connections";
        strike(address);
        drop(oldestOfAddress);
    }
    while (!m_newcomers.isEmpty() && m_newcomers.size() >= qMax(1, bounds.inAll)) {
        QHash<QString, int> weights;
        for (const Newcomer& waiting : qAsConst(m_newcomers)) {
            const QString shownAddress = shown(waiting.address);
            // An address starts from its strikes and gains one per waiting connection: one
            // connection with 5 strikes weighs 6 and loses to nobody with four connections and no
            // strikes, who weighs 4. The heavier one is closed.
            if (!weights.contains(shownAddress))
                weights.insert(shownAddress, m_strikes.value(shownAddress));
            ++weights[shownAddress];
        }
        const Newcomer* victim = nullptr;
        int most = 0;
        for (const Newcomer& waiting : qAsConst(m_newcomers)) {
            const int weight = weights.value(shown(waiting.address));
            // Each weight is at least 1, so a victim is always found in a list that is not empty.
            // The strict comparison keeps the earliest entry among equals, which is the oldest.
            if (weight > most) {
                most = weight;
                victim = &waiting;
            }
        }
        O_ODEBUG << "connection from" << victim->address.toString() << "closed: the newcomers' pool is full";
        strike(victim->address);
        drop(victim->socket);
    }
}

void O_OTcpAdmission::strike(const QHostAddress& address)
{
    // At the limit the whole table is emptied, even if this address is already in it; its count
    // then starts again at 1.
    if (m_strikes.size() >= rememberedAddresses)
        m_strikes.clear();
    ++m_strikes[shown(address)];
}

void O_OTcpAdmission::read(QTcpSocket* socket)
{
    const int at = indexOf(socket);
    if (at < 0)
        return;
    Newcomer& newcomer = m_newcomers[at];
    // These bytes are consumed here: an owner that reads the socket after identified gets only
    // what arrives later.
    const QByteArray bytes = socket->readAll();
    // Counted apart from the buffer, because answerToAny may shorten the buffer; a stream that is
    // trimmed each time still reaches maxBytes.
    newcomer.receivedInAll += bytes.size();
    newcomer.received += bytes;
    QString identity;
    if (identification.answerToAny)
        identity = identification.answerToAny(newcomer.received, newcomer.sent);
    else if (identification.answer)
        identity = identification.answer(newcomer.received);
    // The identity is tested before the size, so an answer that arrives together with too many
    // bytes still counts. Both take and drop remove the list entry, so the newcomer reference must
    // not be used after them.
    if (!identity.isEmpty())
        take(socket, identity);
    else if (newcomer.receivedInAll > identification.maxBytes) {
        O_ODEBUG << "connection from" << socket->peerAddress().toString() << "closed: it sent"
                 << newcomer.receivedInAll << "bytes without identifying itself";
        strike(socket->peerAddress());
        drop(socket);
    }
}

void O_OTcpAdmission::take(QTcpSocket* socket, const QString& identity)
{
    forget(socket);
    // Asked again although offer asked already: several hosts may wait while the link is free, and
    // one may have taken it since.
    if (heldByAnother(socket->peerAddress())) {
        // Another host answered first.
        emit refused(shown(socket->peerAddress()));
        socket->abort();
        return;
    }
    m_strikes.remove(shown(socket->peerAddress()));
    QTcpSocket* replaced = m_holder;
    unwatchHolder();
    m_holder = socket;
    m_holderIdentity = identity;
    watchHolder();
    // Emitted last, with the new holder in place: when the owner closes the replaced socket and
    // releases it, release finds another holder and leaves the link alone.
    emit identified(socket, replaced, identity);
}

// The holder's bytes are its owner's to read; only that they come, and that
// something went out to it, is watched, by the rule every silent device is
// found out by.
void O_OTcpAdmission::watchHolder()
{
    if (!m_holder)
        return;
    // Copied as a holder takes the link; a later change to identification reaches the watch only
    // with the next holder.
    m_holderWatch->silenceMs = identification.releaseMs;
    m_holderWatch->quietMs = identification.recheckMs;
    m_holderWatch->request = identification.request;
    m_holderWatch->watch(m_holder);
}

void O_OTcpAdmission::unwatchHolder()
{
    m_holderWatch->stop();
}

void O_OTcpAdmission::releaseSilentHolder()
{
    QTcpSocket* silent = m_holder;
    if (!silent)
        return;
    // Identity and address are copied first, since the abort may lead the owner to call release,
    // which clears the identity, and a closed socket no longer reports its peer.
    const QString identity = m_holderIdentity;
    const QString address = shown(silent->peerAddress());
    O_ODEBUG << "holder" << address << "released: nothing answered in" << identification.releaseMs << "ms";
    // Aborted while it still holds the link, so the owner's own path for a
    // holder that goes (its disconnected handler) runs as for a drop; then
    // the link is free whatever the owner did.
    silent->abort();
    release(silent);
    emit released(identity, address);
}

void O_OTcpAdmission::drop(QTcpSocket* socket)
{
    // Forgotten first, so the abort's disconnected signal does not come back into this object; the
    // owner's handlers on the socket still run.
    forget(socket);
    socket->abort();
}

// Stops reading it: from here on its bytes are its owner's.
void O_OTcpAdmission::forget(QTcpSocket* socket)
{
    // A socket not in the list is left untouched, so repeated calls and calls for the holder do
    // nothing.
    const int at = indexOf(socket);
    if (at < 0)
        return;
    // Later: this may run inside the deadline's own timeout.
    QTimer* deadline = m_newcomers.at(at).deadline;
    deadline->stop();
    deadline->deleteLater();
    if (QTimer* resend = m_newcomers.at(at).resend) {
        resend->stop();
        resend->deleteLater();
    }
    m_newcomers.removeAt(at);
    disconnect(socket, nullptr, this, nullptr);
}

void O_OTcpAdmission::release(QTcpSocket* socket)
{
    // Works for either role: a newcomer leaves the list, the holder frees the link, and a socket
    // that is neither changes nothing.
    forget(socket);
    if (m_holder == socket) {
        unwatchHolder();
        m_holder = nullptr;
        m_holderIdentity.clear();
    }
}

void O_OTcpAdmission::dropWaiting()
{
    // Each drop removes the first entry, which ends the loop. No strike is given: these hosts lost
    // to the device rather than failing to answer in time.
    while (!m_newcomers.isEmpty()) {
        QTcpSocket* socket = m_newcomers.first().socket;
        O_ODEBUG << "connection from" << socket->peerAddress().toString()
                 << "closed: the device answered on another connection";
        drop(socket);
    }
}

void O_OTcpAdmission::reset()
{
    // Only forgotten, not aborted: newcomers and holder stay open, and closing them is left to the
    // owner.
    while (!m_newcomers.isEmpty())
        forget(m_newcomers.first().socket);
    unwatchHolder();
    m_holder = nullptr;
    m_holderIdentity.clear();
    m_strikes.clear();
}
