#pragma once

#include "O_OTcpAdmission.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>

class O_OAnswerWatch;
class O_OComAdmin;
class O_OListenRetry;
class QTcpServer;
class QTcpSocket;
struct Sender;

// The Wi-Fi direct link of the first generation: the controller joins the
// PC's access point and dials a TCP server here. One connection is the
// controller at a time, by the rule of its O_OTcpAdmission (a newcomer
// answers the identification its owner gives first; its own re-dial replaces
// it; newcomers wait in a bounded pool); the data object's wifiDirectOnline
// follows it.
//
// A controller out of the radio's reach often leaves its connection open for
// a while: the link finds it gone when what was sent to it goes unanswered
// for the handler's reply time-out, as a serial link finds a pulled cable,
// and keeps the connection, so its next answer brings it back. Whether a
// holder that stays silent is released is the admission's rule, on its own
// longer time.
class O_OPLCWifiDirectDevice : public QObject
{
    Q_OBJECT
public:
    // The controller's firmware dials this port.
    static constexpr quint16 defaultPort = 5000;

    // `identification`: how the controller is recognised, given by the
    // controller's protocol.
    explicit O_OPLCWifiDirectDevice(const O_OTcpAdmission::Identification& identification,
                                    QObject* parent = nullptr);
    ~O_OPLCWifiDirectDevice() override;

    QTcpServer* server = nullptr;
    // The active connection; null while none is open.
    QTcpSocket* socket = nullptr;
    // Made by init; a child of the link.
    O_OComAdmin* handler = nullptr;
    // Who may hold the link; its identification time and bounds are the
    // owner's to change (tests).
    O_OTcpAdmission* admission = nullptr;
    // The status object of the Wi-Fi direct row in the device list, set by
    // that row; a row that goes leaves null behind.
    QPointer<QObject> statusInterface;

    // Where createServer listens; the owner may narrow it (tests: loopback,
    // a free port).
    QHostAddress listenAddress = QHostAddress::Any;
    quint16 listenPort = defaultPort;
    // ms from a finished download to the run command.
    int runDelay = 2500;

    // The connected controller's address and the identity it answered with;
    // both empty while none is connected. The identity is set before
    // peerChanged is emitted.
    QString peer;
    QString identity;
    // Said where the holder is shown once a holder that stopped answering
    // was freed; empty again when the next takes the link. Set before
    // peerChanged is emitted.
    QString released;
    // Why the server does not listen, as said to the user; empty while it
    // listens. Emptied (listenErrorChanged) when a later try takes the port.
    QString listenError;

    void init();
    // False, and said, when the server cannot listen; it is then tried
    // again every few seconds until the port can be had (listenErrorChanged
    // to empty, and said).
    bool createServer();
    // Tries a failed listen again at once (the user asks for the link);
    // true when the server listens.
    bool retryListen();
    // False from a request left unanswered by the connected controller for
    // the handler's reply time-out until its next byte, or until the next
    // controller takes the link. Offline says more while none holds it.
    bool isAnswering() const;
    void dealWithData(const QByteArray&) {}

signals:
    void write(const QByteArray& data);
    void writeSender(Sender* sender);
    void peerChanged(const QString& address);
    // A connection from another address while a controller is connected.
    void refused(const QString& address);
    void listenErrorChanged(const QString& text);
    void answeringChanged(bool answering);

private:
    void takeConnections();
    void takeController(QTcpSocket* next, QTcpSocket* replaced, const QString& answered);
    void setOnline(bool online);
    void forgetController();
    void setPeer(const QString& address, const QString& answered);
    void setListenError(const QString& text);
    QString listenFailureText(const QString& reason) const;
    void runAfterDownload();

    O_OListenRetry* m_retry = nullptr;
    O_OAnswerWatch* m_watch = nullptr;
};
