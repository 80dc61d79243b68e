/*
 * Stands in for a link: write() logs the bytes with their time, announces them, then asks the
 * optional answerer for a reply. Replies and test-made input alike leave through deliver(), which
 * emits received().
 */
#include "FakeTransport.h"

#include <QTimer>

FakeTransport::FakeTransport(QObject* parent)
    : QObject(parent)
{
    m_clock.start();
}

QList<QByteArray> FakeTransport::writtenBytes() const
{
    QList<QByteArray> bytes;
    for (const Write& w : m_writes)
        bytes.append(w.bytes);
    return bytes;
}

// The answerer stays set, and deliveries already scheduled still arrive.
void FakeTransport::reset()
{
    m_writes.clear();
    m_clock.restart();
}

void FakeTransport::setAnswerer(std::function<QByteArray(const QByteArray&)> answerer, int delayMs)
{
    m_answerer = std::move(answerer);
    m_answerDelayMs = delayMs;
}

void FakeTransport::write(const QByteArray& bytes)
{
    m_writes.append({bytes, m_clock.elapsed()});
    emit written(bytes);
    if (!m_answerer)
        return;
    const QByteArray answer = m_answerer(bytes);
    if (answer.isEmpty())
        return;
    // Only a negative delay answers before write() returns; 0 still goes through a timer.
    if (m_answerDelayMs < 0)
        deliver(answer);
    else
        deliverLater(answer, m_answerDelayMs);
}

void FakeTransport::deliver(const QByteArray& bytes, QObject* source)
{
    emit received(bytes, source);
}

void FakeTransport::deliverInPieces(const QByteArray& bytes, const QList<int>& sizes, QObject* source)
{
    int at = 0;
    // Sizes {2, 3} on 8 bytes deliver 2, 3 and the remaining 3; a size past the end is cut short
    // by mid().
    for (int size : sizes) {
        if (at >= bytes.size())
            return;
        deliver(bytes.mid(at, size), source);
        at += size;
    }
    if (at < bytes.size())
        deliver(bytes.mid(at), source);
}

void FakeTransport::deliverLater(const QByteArray& bytes, int delayMs, QObject* source)
{
    QTimer::singleShot(delayMs, this, [this, bytes, source] { deliver(bytes, source); });
}
