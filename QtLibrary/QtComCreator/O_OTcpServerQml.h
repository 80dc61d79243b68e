#pragma once
// The QML face of a TCP server that lives in worker thread 0. Every call runs
// in the server's thread: the changes are posted and return at once. The
// queries answer from a copy of the server's state kept here, in the face's
// thread, from the server's reports: worker thread 0 may be busy for several
// frames (a serial search opening ports), and a query that waited for it
// would stall the GUI. Only a query made while this face's own changes are
// still on their way waits for them, so that it reflects them.

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <utility>

class O_OTcpServer;

class O_OTcpServerQml : public QObject
{
    Q_OBJECT
public:
    O_OTcpServerQml(O_OTcpServer* tcpServer, QObject* parent = nullptr);
    // The server lives as long as its face; it is deleted in its own thread.
    ~O_OTcpServerQml() override;

    O_OTcpServer* tcpServer = nullptr;

    // A failure to listen (a busy port, an address that is not ours) reaches
    // the TCP factory's message signal; a port that cannot be had is tried
    // again every few seconds until it can (listened).
    Q_INVOKABLE void listen(QString address, ushort port);
    Q_INVOKABLE void listen(QString address);
    Q_INVOKABLE void listen();
    Q_INVOKABLE void close();
    // Tries a failed listen again at once (the user asks for the link).
    Q_INVOKABLE void retryListen();
    Q_INVOKABLE bool isListening();
    Q_INVOKABLE void setMaxPendingConnections(int numConnections);
    Q_INVOKABLE int maxPendingConnections();
    Q_INVOKABLE ushort serverPort();
    Q_INVOKABLE QString serverAddress();
    Q_INVOKABLE QString errorString();
    Q_INVOKABLE void pauseAccepting();
    Q_INVOKABLE void resumeAccepting();

signals:
    void tcpConnected(QObject* tcpSocket);
    // The text of a failed listen, as the message window has it.
    void listenFailed(const QString& text);
    // Listens on `port` after a failed listen.
    void listened(quint16 port);
    // A server with an admission: who holds its link (the identity it
    // answered with, and its address); both empty once it has gone.
    void holderChanged(const QString& identity, const QString& address);
    // The holder stopped answering and was freed: what to say where it was
    // shown.
    void holderReleased(const QString& text);

private:
    struct Copy
    {
        bool listening = false;
        int maxPendingConnections = 30;
        quint16 port = 0;
        QString address;
        QString errorString;
    };

    // Runs the change in the server's thread, then has the server report.
    template<typename Call>
    void post(Call call);
    // The copy's value when it holds everything this face's changes did,
    // else the server's own answer, waited for.
    template<typename Read>
    auto read(Read fromCopy) -> decltype(fromCopy(std::declval<const Copy&>()));
    bool copyIsCurrent();

    Copy m_copy;
    // Changes posted by this face, and those the server has finished (counted
    // in its thread, shared so that nothing freed is touched after the face
    // is gone).
    quint64 m_posted = 0;
    std::shared_ptr<std::atomic<quint64>> m_finished = std::make_shared<std::atomic<quint64>>(0);
};
