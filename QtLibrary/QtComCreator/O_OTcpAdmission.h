#pragma once
// Who may hold a TCP server's link when one device dials in and any host on
// the network can dial the same port. The device's owner says how the device
// is recognised (the request a newcomer is sent, the rule its answer is read
// by, the time it has): a newcomer holds the link only once it has answered;
// one that has not by then is closed. While one host holds the link, every
// other host is refused; the holder's own re-dial (the same address, after a
// drop the computer may not have seen yet) replaces its old connection once
// the new one has answered. A holder must go on answering: one that the
// owner's polls (or the identification asked again when nothing has polled
// it for a while) get nothing back from is released, so a host that answered
// once and then fell silent cannot keep the device out.
//
// Newcomers wait in a pool of their own, bounded per source address and in
// all: a host that dials and keeps silent, or re-dials each connection as it
// is closed, only ever displaces its own oldest connections, and never takes
// the device's place.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <functional>

class O_OAnswerWatch;
class QTimer;

class O_OTcpAdmission : public QObject
{
    Q_OBJECT
public:
    struct Identification
    {
        // Sent on each newcomer as soon as it is offered.
        QByteArray request;
        // The identity the bytes received so far answer with; empty while
        // they do not (yet).
        std::function<QString(const QByteArray& received)> answer;
        // How long a newcomer has to answer (ms).
        int timeMs = 3000;
        // More than an answer ever takes: what a stranger streams at the
        // port is not kept beyond this.
        int maxBytes = 1024;
        // A device that may miss a request (one of its modules is out) is
        // asked again: `requestAt(turn)` is sent at once and every
        // `resendMs` after (an empty request: nothing to ask yet, the next
        // turn looks again). Null: `request`, once.
        std::function<QByteArray(int turn)> requestAt;
        int resendMs = 0;
        // Reads what was received against every request sent so far: a
        // slow device may answer an earlier one. It may drop from
        // `received` what can no longer grow into an answer. Set, it takes
        // the place of `answer`.
        std::function<QString(QByteArray& received, const QList<QByteArray>& sent)> answerToAny;
        // A holder that sends nothing back for this long after something
        // was sent to it is released (ms); 0: held while connected.
        int releaseMs = 0;
        // With releaseMs: a holder that nothing has been sent to nor heard
        // from for this long is sent the request again, and then has
        // releaseMs to answer (ms); 0: never asked again.
        int recheckMs = 0;
    };
    struct Bounds
    {
        // Newcomers waiting from one source address; its oldest goes first.
        int perAddress = 4;
        // Newcomers waiting in all; when full, the oldest of the address
        // that weighs most goes first: its connections waiting, plus those
        // it had closed unanswered before. So neither a crowd nor a fast
        // re-dialler pushes out a device that dials once.
        int inAll = 32;
    };

    explicit O_OTcpAdmission(Identification identification, QObject* parent = nullptr);

    // Read as each newcomer is offered; the owner may shorten the time
    // (tests), never what goes on the wire.
    Identification identification;
    Bounds bounds;
    // Whether a newcomer from `address` is the holder's own host, which may
    // replace it once it has answered; any other is refused while the link
    // is held. Null: the same address. A device known by several addresses
    // (a gateway reached from two networks) says so here.
    std::function<bool(const QHostAddress& holder, const QHostAddress& address)> sameHost;

    // The connection that holds the link; null while none does.
    QTcpSocket* holder() const { return m_holder; }
    // The identity the holder answered with; empty while none holds.
    QString holderIdentity() const { return m_holder ? m_holderIdentity : QString(); }
    int waiting() const { return int(m_newcomers.size()); }

    // A connection just accepted, before anything else reads it. False while
    // another host holds the link: the caller closes it. Otherwise the
    // request goes out on it and this object reads it until it has answered
    // (`identified`) or is closed here (abort).
    bool offer(QTcpSocket* socket);
    // The owner saw `socket` go (or closed it): the link is free if it held it.
    void release(QTcpSocket* socket);
    // Every connection forgotten (the owner's server is made anew).
    void reset();
    // Every newcomer still unanswered closed: the device has answered on
    // another connection.
    void dropWaiting();

    // The address as the link shows it to the user (an IPv4 address mapped
    // into IPv6 shown as IPv4).
    static QString shown(const QHostAddress& address);
    // What the place that names the holder says once it was released.
    static QString releasedText(const QString& identity, const QString& address);

signals:
    // `socket` answered with `identity` and holds the link now; `replaced`
    // is the earlier holder (the same host dialling again) that the owner
    // closes, or null.
    void identified(QTcpSocket* socket, QTcpSocket* replaced, const QString& identity);
    // A connection from `address` refused or closed because another host
    // holds the link.
    void refused(const QString& address);
    // The holder that answered as `identity` from `address` stopped
    // answering and was closed; the link is free for the next that
    // identifies itself. Emitted after the owner has seen it disconnect.
    void released(const QString& identity, const QString& address);

private:
    struct Newcomer
    {
        QTcpSocket* socket = nullptr;
        QHostAddress address;
        QByteArray received;
        qint64 receivedInAll = 0;
        QTimer* deadline = nullptr;
        QList<QByteArray> sent;
        int turn = 0;
        QTimer* resend = nullptr;
    };

    void makeRoomFor(const QHostAddress& address);
    void strike(const QHostAddress& address);
    void read(QTcpSocket* socket);
    void ask(QTcpSocket* socket);
    void take(QTcpSocket* socket, const QString& identity);
    void drop(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    int indexOf(const QTcpSocket* socket) const;
    bool heldByAnother(const QHostAddress& address) const;
    void watchHolder();
    void unwatchHolder();
    void releaseSilentHolder();

    QPointer<QTcpSocket> m_holder;
    QString m_holderIdentity;
    O_OAnswerWatch* m_holderWatch = nullptr;
    // Oldest first.
    QList<Newcomer> m_newcomers;
    // Connections closed unanswered, by address (as shown); forgotten when
    // the address answers, and all at once when too many are kept.
    QHash<QString, int> m_strikes;
};
