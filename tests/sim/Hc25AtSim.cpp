/*
 * Answers AT commands on a serial port. read() gathers bytes until they equal a known command or
 * m_gap fires; endCommand() then logs the command, checks for two run together, and picks silence,
 * an error or the reply from replyTo(). sendReply() writes it whole or in two pieces, with
 * m_replyPending set in between so that read() can report a master that didn't wait.
 */
#include "Hc25AtSim.h"

#include <QSerialPort>
#include <QTimer>

const QByteArray Hc25AtSim::readyText = QByteArrayLiteral("ENTERED LOCAL CONTROL MODE\r\n");

Hc25AtSim::Hc25AtSim(QObject* parent)
    : QObject(parent)
    , m_gap(new QTimer(this))
{
    m_gap->setSingleShot(true);
    m_gap->setInterval(defaultIdleGap);
    connect(m_gap, &QTimer::timeout, this, &Hc25AtSim::endCommand);
}

Hc25AtSim::~Hc25AtSim()
{
    close();
}

bool Hc25AtSim::open(const QString& path, qint32 baudRate)
{
    close();
    m_port = new QSerialPort(path, this);
    m_port->setBaudRate(baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = m_port->errorString();
        // A null m_port stands for closed, so a port that failed to open isn't kept; its error
        // text is copied first.
        delete m_port;
        m_port = nullptr;
        return false;
    }
    connect(m_port, &QSerialPort::readyRead, this, &Hc25AtSim::read);
    return true;
}

void Hc25AtSim::close()
{
    delete m_port;
    m_port = nullptr;
    m_gap->stop();
    m_buffer.clear();
}

void Hc25AtSim::setIdleGap(int ms)
{
    m_gap->setInterval(qMax(1, ms));
}

void Hc25AtSim::setKnownCommands(const QList<QByteArray>& commands)
{
    m_known = QSet<QByteArray>(commands.begin(), commands.end());
}

void Hc25AtSim::setSplit(int at, int gapMs)
{
    m_splitAt = at;
    m_splitGap = gapMs;
}

void Hc25AtSim::read()
{
    const QByteArray bytes = m_port->readAll();
    // Set only between the two pieces of a split reply. The last logged command is the one being
    // answered; value() gives an empty text if the log was cleared meanwhile.
    if (m_replyPending)
        m_errors << QStringLiteral("command bytes \"%1\" before the reply to \"%2\" was complete")
                        .arg(QString::fromLatin1(bytes), QString::fromLatin1(m_commands.value(m_commands.size() - 1)));
    m_buffer += bytes;
    // The whole buffer is compared, so an announced command shouldn't be the beginning of a longer
    // one: the longer would be cut if its first bytes came alone.
    if (m_known.contains(m_buffer)) {
        m_gap->stop();
        endCommand();
        return;
    }
    m_gap->start();
}

void Hc25AtSim::endCommand()
{
    const QByteArray command = m_buffer;
    m_buffer.clear();
    if (command.isEmpty())
        return;
    // A second command inside the first: the master did not wait for a reply.
    if (command.indexOf("AT+", 1) > 0 || (command.startsWith("+++") && command.size() > 3))
        m_errors << QStringLiteral("two commands without a reply between: \"%1\"").arg(QString::fromLatin1(command));
    // Commands run together, such as "+++AT+MAC", are logged as one and get one reply.
    m_commands << command;
    emit commandReceived(command);

    // The count is the log's size, so clearCommands() restarts it. setSilentFrom(3) answers two
    // commands and none after. Silence wins over "ERROR" when both match.
    const int number = m_commands.size();
    if ((m_silentFrom > 0 && number >= m_silentFrom) || (!m_silentAt.isEmpty() && command.startsWith(m_silentAt)))
        return;
    // Every command starts with an empty prefix, so emptiness has to be tested first.
    sendReply(!m_errorAt.isEmpty() && command.startsWith(m_errorAt) ? QByteArrayLiteral("ERROR\r\n")
                                                                   : replyTo(command));
}

QByteArray Hc25AtSim::replyTo(const QByteArray& command) const
{
    if (command == "+++")
        return readyText;
    if (command == "AT+MAC")
        return "OK\r\nMAC=" + m_mac;
    return QByteArrayLiteral("OK\r\n");
}

void Hc25AtSim::sendReply(const QByteArray& reply)
{
    // A split needs bytes on both sides: at 4, "OK\r\n" goes whole, while "ERROR\r\n" goes as
    // "ERRO" and "R\r\n".
    if (m_splitAt <= 0 || m_splitAt >= reply.size()) {
        m_port->write(reply);
        m_port->flush();
        return;
    }
    m_replyPending = true;
    m_port->write(reply.left(m_splitAt));
    m_port->flush();
    const QByteArray rest = reply.mid(m_splitAt);
    QTimer::singleShot(m_splitGap, this, [this, rest] {
        if (!m_port)
            return;
        m_port->write(rest);
        m_port->flush();
        m_replyPending = false;
    });
}
