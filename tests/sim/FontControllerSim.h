#pragma once
// The controller that takes font frames over a serial line: a frame is
// ED DB, the 12-byte password area, 00 01, four 00, the number (2 bytes),
// four 00, the data and the check code. The simulator finds each frame's end
// where the check code over what came before matches (or, failing that, at
// an idle gap on the line, which makes the frame a bad one), records the
// frame and answers ED DB 00 00, or ED DB 00 01 for a wrong check code.
//
// Per test: every answer a check-code error, answers split in two writes,
// delayed, followed by a stray byte, or none at all. Lives in the thread
// that makes it.

#include <QByteArray>
#include <QList>
#include <QObject>

class QSerialPort;
class QTimer;

class FontControllerSim : public QObject
{
    Q_OBJECT
public:
    enum class Answer { Normal, Split, Silent, WithExtraByte };

    explicit FontControllerSim(QObject* parent = nullptr);
    ~FontControllerSim() override;

    bool open(const QString& path, qint32 baudRate = 115200);
    QString errorString() const { return m_error; }

    void setAnswer(Answer answer) { m_answer = answer; }
    void setCheckError(bool on) { m_checkError = on; }
    void setDelay(int ms) { m_delayMs = ms; }

    // The check code as the controller computes it: the big-endian 16-bit
    // words (a last odd byte left out) summed, shifted right by one, times 12.
    static quint16 checkCode(const QByteArray& bytes);

    QList<QByteArray> frames() const { return m_frames; }
    void clearFrames() { m_frames.clear(); }
    // Number carried by each frame, in arrival order.
    QList<int> numbers() const;
    // Bytes of every answer given so far, parts still held back by a delay
    // or a split included.
    qint64 bytesAnswered() const { return m_answered; }

signals:
    void frameReceived(const QByteArray& frame);

private:
    void read();
    void takeFrames();
    void endAtGap();
    void answer(bool good);
    void write(const QByteArray& bytes);

    QSerialPort* m_port = nullptr;
    QTimer* m_gap = nullptr;
    QString m_error;
    QByteArray m_buffer;
    QList<QByteArray> m_frames;
    Answer m_answer = Answer::Normal;
    bool m_checkError = false;
    int m_delayMs = 0;
    qint64 m_answered = 0;
};
