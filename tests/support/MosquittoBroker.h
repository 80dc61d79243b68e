#pragma once
// A real mosquitto broker on a free loopback port, for tests of the MQTT link.
// It can be stopped and started again on the same port, so that clients see a
// lost connection and a broker to come back to.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace TestSupport {

class MosquittoBroker
{
public:
    MosquittoBroker();
    ~MosquittoBroker();

    // The broker program, or an empty text when it is not installed.
    static QString program();

    // Before the first start: only this user, with this password, may
    // connect (the file is written by mosquitto_passwd); anonymous otherwise.
    void setLogin(const QString& user, const QString& password);

    // Picks a free port on the first start and keeps it; true once the broker
    // accepts connections.
    bool start();
    void stop();
    bool isRunning() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return brokerPort; }
    QString errorString() const { return error; }

private:
    bool writeConfig();
    bool launch();
    bool waitUntilListening();
    bool writePasswordFile();

    QTemporaryDir dir;
    std::unique_ptr<QProcess> process;
    quint16 brokerPort = 0;
    QString error;
    QString loginUser;
    QString loginPassword;
    // The login the password file holds: a restart keeps it, since
    // mosquitto_passwd's hashing is slow on purpose.
    QString writtenLogin;
};

}
