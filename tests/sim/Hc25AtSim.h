#pragma once
// The HC25 WiFi module's AT-command side for tests, on a serial path (one end
// of a PtyPair). "+++" is answered "ENTERED LOCAL CONTROL MODE\r\n", "AT+MAC"
// "OK\r\nMAC=" and the module's twelve MAC characters, every other command
// "OK\r\n".
//
// Commands carry no terminator, so a command ends at an idle gap on the line
// (or at once when it equals one the test has announced). The simulator logs
// every command and records an error when a command arrives before the
// reply to the one before has been written, or two arrive as one.
//
// Faults on demand: silence from the n-th command or at one command, "ERROR"
// at one command, replies in two pieces, another MAC (the next module put on
// the line). Lives in the thread that makes it.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

class QSerialPort;
class QTimer;

class Hc25AtSim : public QObject
{
    Q_OBJECT
public:
    static const QByteArray readyText;
    static constexpr int defaultIdleGap = 15;

    explicit Hc25AtSim(QObject* parent = nullptr);
    ~Hc25AtSim() override;

    bool open(const QString& path, qint32 baudRate = 115200);
    void close();
    QString errorString() const { return m_error; }

    void setMac(const QByteArray& mac) { m_mac = mac; }
    QByteArray mac() const { return m_mac; }
    void setIdleGap(int ms);
    // Commands equal to one of these end at once, without waiting for a gap.
    void setKnownCommands(const QList<QByteArray>& commands);

    // Counting from 1; 0 switches it off.
    void setSilentFrom(int command) { m_silentFrom = command; }
    // Commands beginning with the prefix get no answer / "ERROR\r\n".
    void setSilentAt(const QByteArray& prefix) { m_silentAt = prefix; }
    void setErrorAt(const QByteArray& prefix) { m_errorAt = prefix; }
    // Each reply goes in two pieces: the first `at` bytes, the rest `gapMs`
    // later. 0 switches it off.
    void setSplit(int at, int gapMs);

    QList<QByteArray> commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }
    QStringList errors() const { return m_errors; }

signals:
    void commandReceived(const QByteArray& command);

private:
    void read();
    void endCommand();
    QByteArray replyTo(const QByteArray& command) const;
    void sendReply(const QByteArray& reply);

    QSerialPort* m_port = nullptr;
    QTimer* m_gap = nullptr;
    QString m_error;
    QByteArray m_buffer;
    QByteArray m_mac = QByteArrayLiteral("A1B2C3D4E5F6");
    QSet<QByteArray> m_known;
    int m_silentFrom = 0;
    QByteArray m_silentAt;
    QByteArray m_errorAt;
    int m_splitAt = 0;
    int m_splitGap = 0;
    bool m_replyPending = false;
    QList<QByteArray> m_commands;
    QStringList m_errors;
};
