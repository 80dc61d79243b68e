#pragma once
// The rule of a TCP server that one controller dials and that speaks to that
// controller only (the Wi-Fi direct links of both stacks). Any host on the
// network can dial the port, and whoever holds the link receives the next
// download, password frames included. So a newcomer holds the link only once
// it has answered the controller's identification ("get information") within
// the identification time; one that has not by then is closed. While a
// controller holds the link, every other host is refused; the controller's
// own re-dial (the same address, after a drop the PC may not have seen yet)
// replaces its old connection once the new one has answered.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpSocket;
class QTimer;

class O_OTcpSingleController : public QObject
{
    Q_OBJECT
public:
    // The time a request of the current stack waits for its reply.
    static constexpr int defaultIdentifyMs = 3000;

    explicit O_OTcpSingleController(QObject* parent = nullptr);

    // How long a newcomer has to answer; read as each one is offered.
    int identifyMs = defaultIdentifyMs;

    // The connection that holds the link; null while none does.
    QTcpSocket* holder() const { return m_holder; }

    // A connection just accepted, before anything else reads it. False while
    // another host holds the link: the caller closes it. Otherwise the
    // identification request goes out on it and this object reads it until
    // it has answered (`identified`) or is closed here (abort).
    bool offer(QTcpSocket* socket);
    // The owner saw `socket` go (or closed it): the link is free if it held it.
    void release(QTcpSocket* socket);
    // Every connection forgotten (the owner's server is made anew).
    void reset();

    // The address as the link shows it to the user (an IPv4 address mapped
    // into IPv6 shown as IPv4).
    static QString shown(const QHostAddress& address);

signals:
    // `socket` answered and holds the link now; `replaced` is the earlier
    // holder (the same host dialling again) that the owner closes, or null.
    void identified(QTcpSocket* socket, QTcpSocket* replaced);
    // A connection from `address` refused or closed because another host
    // holds the link.
    void refused(const QString& address);

private:
    struct Newcomer
    {
        QByteArray received;
        QTimer* deadline = nullptr;
    };

    void take(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    bool heldByAnother(const QTcpSocket* socket) const;

    QPointer<QTcpSocket> m_holder;
    QHash<QTcpSocket*, Newcomer> m_newcomers;
};
