#include "MosquittoBroker.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr int startLimit = 5000;

// A test that crashes must not leave its broker behind: the broker is told to
// end with the test process.
class BrokerProcess : public QProcess
{
protected:
    void setupChildProcess() override { prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

// Started as root, mosquitto would switch to its own user, and a change of
// user drops the death signal; it stays the user the test runs as.
QString currentUser()
{
    const passwd* entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Whether the socket listening on 127.0.0.1:`port` belongs to process `pid`:
// its inode in the kernel's table of TCP sockets is among the process's
// open files. False when it cannot be told.
bool listensOn(qint64 pid, quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (pid <= 0 || !table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QByteArray inode;
    table.readLine();
    while (inode.isEmpty() && !table.atEnd()) {
        const QList<QByteArray> fields = table.readLine().simplified().split(' ');
        // sl, local address, remote address, state (0A: listening), ..., inode
        if (fields.size() > 9 && fields.at(1) == local && fields.at(3) == "0A")
            inode = fields.at(9);
    }
    if (inode.isEmpty())
        return false;
    const QString socket = QStringLiteral("socket:[") + QString::fromLatin1(inode) + QLatin1Char(']');
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).endsWith(socket))
            return true;
    }
    return false;
}

}

MosquittoBroker::MosquittoBroker() = default;

MosquittoBroker::~MosquittoBroker()
{
    stop();
}

QString MosquittoBroker::program()
{
    const QString installed = QStringLiteral("/usr/sbin/mosquitto");
    if (QFile::exists(installed))
        return installed;
    return QStandardPaths::findExecutable(QStringLiteral("mosquitto"));
}

void MosquittoBroker::setLogin(const QString& user, const QString& password)
{
    loginUser = user;
    loginPassword = password;
}

bool MosquittoBroker::writePasswordFile()
{
    const QString login = loginUser + QLatin1Char('\n') + loginPassword;
    if (login == writtenLogin && QFile::exists(dir.filePath(QStringLiteral("passwd"))))
        return true;
    QString tool = QStringLiteral("/usr/bin/mosquitto_passwd");
    if (!QFile::exists(tool))
        tool = QStandardPaths::findExecutable(QStringLiteral("mosquitto_passwd"));
    if (tool.isEmpty()) {
        error = QStringLiteral("mosquitto_passwd is not installed");
        return false;
    }
    QProcess passwd;
    passwd.setProcessChannelMode(QProcess::MergedChannels);
    passwd.start(tool, {QStringLiteral("-c"), QStringLiteral("-b"), dir.filePath(QStringLiteral("passwd")), loginUser,
                        loginPassword});
    if (!passwd.waitForFinished(startLimit) || passwd.exitStatus() != QProcess::NormalExit || passwd.exitCode() != 0) {
        error = QStringLiteral("mosquitto_passwd failed: ") + QString::fromLocal8Bit(passwd.readAll());
        return false;
    }
    writtenLogin = login;
    return true;
}

bool MosquittoBroker::writeConfig()
{
    if (!loginUser.isEmpty() && !writePasswordFile())
        return false;
    QFile config(dir.filePath(QStringLiteral("mosquitto.conf")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("cannot write the broker configuration");
        return false;
    }
    const QString user = currentUser();
    if (!user.isEmpty())
        config.write(QStringLiteral("user %1\n").arg(user).toUtf8());
    config.write(QStringLiteral("listener %1 127.0.0.1\n"
                                "allow_anonymous %2\n"
                                "persistence false\n"
                                // Without it a reply written right behind
                                // another waits for the peer's delayed
                                // acknowledgement, up to 40 ms a step.
                                "set_tcp_nodelay true\n"
                                "log_dest stderr\n"
                                "log_type error\n"
                                "log_type warning\n")
                     .arg(brokerPort)
                     .arg(loginUser.isEmpty() ? QStringLiteral("true") : QStringLiteral("false"))
                     .toUtf8());
    if (!loginUser.isEmpty())
        config.write(QStringLiteral("password_file %1\n").arg(dir.filePath(QStringLiteral("passwd"))).toUtf8());
    return true;
}

bool MosquittoBroker::start()
{
    if (isRunning())
        return true;
    error.clear();
    if (program().isEmpty()) {
        error = QStringLiteral("mosquitto is not installed");
        return false;
    }
    if (!dir.isValid()) {
        error = QStringLiteral("no temporary folder for the broker");
        return false;
    }
    // A port picked here can still be taken by another test's broker in the
    // moment before ours binds it; ours then exits at once and another port
    // is tried. A port kept from an earlier start is not changed: clients
    // come back to it.
    const bool pickPort = brokerPort == 0;
    const int attempts = pickPort ? 5 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (pickPort)
            brokerPort = TestSupport::freeLoopbackPort();
        if (brokerPort == 0 || !writeConfig()) {
            if (error.isEmpty())
                error = QStringLiteral("no free loopback port");
            return false;
        }
        if (launch())
            return true;
        if (process == nullptr)
            return false;
        stop();
        error = QStringLiteral("the broker does not listen on port %1").arg(brokerPort);
    }
    if (pickPort)
        brokerPort = 0;
    return false;
}

// Starts the program; false with `process` reset when it cannot run at all,
// false with `process` kept when it runs but does not listen.
bool MosquittoBroker::launch()
{
    process = std::make_unique<BrokerProcess>();
    // Its own channels: an inherited output would hold the test runner's pipe.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program(), {QStringLiteral("-c"), dir.filePath(QStringLiteral("mosquitto.conf"))});
    if (!process->waitForStarted(startLimit)) {
        error = process->errorString();
        process.reset();
        return false;
    }
    return waitUntilListening();
}

bool MosquittoBroker::waitUntilListening()
{
    const QDeadlineTimer deadline(startLimit);
    while (!deadline.hasExpired()) {
        if (process->state() != QProcess::Running)
            return false;
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, brokerPort);
        if (probe.waitForConnected(100)) {
            // Another broker on the same port answers too while ours is
            // failing to bind it. Ours when the listening socket is its own;
            // otherwise, or when that cannot be read, ours is the one if it
            // still runs a moment later.
            if (listensOn(process->processId(), brokerPort))
                return true;
            return !process->waitForFinished(100);
        }
        // Refused at once while the broker is still starting up.
        QThread::msleep(10);
    }
    return false;
}

void MosquittoBroker::stop()
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(startLimit)) {
            process->kill();
            process->waitForFinished(startLimit);
        }
    }
    process.reset();
}

bool MosquittoBroker::isRunning() const
{
    return process && process->state() == QProcess::Running;
}

}
