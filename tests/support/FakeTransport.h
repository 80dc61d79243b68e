#pragma once
// A link without hardware: records every write with the time it happened and
// hands bytes back when the test says so (whole, in pieces, after a delay).
// Attach it to anything with a write(QByteArray) signal and a
// receive(QByteArray, QObject*) operation, such as a link's request scheduler.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <functional>

class FakeTransport : public QObject
{
    Q_OBJECT
public:
    struct Write
    {
        QByteArray bytes;
        qint64 atMs; // since the transport was made (or reset)
    };

    explicit FakeTransport(QObject* parent = nullptr);

    template<typename Link>
    void attach(Link* link)
    {
        connect(link, &Link::write, this, &FakeTransport::write);
        connect(this, &FakeTransport::received, link,
                [link](const QByteArray& bytes, QObject* source) { link->receive(bytes, source); });
    }

    const QList<Write>& writes() const { return m_writes; }
    QList<QByteArray> writtenBytes() const;
    int writeCount() const { return m_writes.size(); }
    qint64 elapsedMs() const { return m_clock.elapsed(); }
    void reset();

    // Answers each write after delayMs (0 = from the event loop at once, -1 =
    // inside the write call itself). Without an answerer the link stays silent.
    void setAnswerer(std::function<QByteArray(const QByteArray& request)> answerer, int delayMs = 0);

public slots:
    void write(const QByteArray& bytes);

    void deliver(const QByteArray& bytes, QObject* source = nullptr);
    // The bytes in consecutive chunks of the given sizes; the rest, if any, last.
    void deliverInPieces(const QByteArray& bytes, const QList<int>& sizes, QObject* source = nullptr);
    void deliverLater(const QByteArray& bytes, int delayMs, QObject* source = nullptr);

signals:
    void written(const QByteArray& bytes);
    void received(const QByteArray& bytes, QObject* source);

private:
    QElapsedTimer m_clock;
    QList<Write> m_writes;
    std::function<QByteArray(const QByteArray&)> m_answerer;
    int m_answerDelayMs = 0;
};
