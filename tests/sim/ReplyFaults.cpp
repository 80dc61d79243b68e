/*
 * Turns per-fault countdowns into altered, postponed or missing replies. The setters store a count
 * and any parameters; takeSilent(), corrupt(), addNoise() and deliver() then use those counts up,
 * so a caller runs each of them once per request. Held replies wait as closures in a list until
 * releaseHeld() runs them.
 */
#include "ReplyFaults.h"

#include <QTimer>

#include <utility>

bool SimFault::take()
{
    // A count of -1 passes both tests unchanged and so never runs out; 2 gives true, true, then
    // false.
    if (left == 0)
        return false;
    if (left > 0)
        --left;
    return true;
}

void ReplyFaults::setReplyDelay(int ms, int requests)
{
    m_delayMs = ms;
    m_delay.left = requests;
}

void ReplyFaults::setSplit(const QList<int>& sizes, int gapMs, int requests)
{
    m_splitSizes = sizes;
    m_splitGapMs = gapMs;
    m_split.left = requests;
}

void ReplyFaults::setNoise(const QByteArray& bytes, int requests)
{
    m_noiseBytes = bytes;
    m_noise.left = requests;
}

void ReplyFaults::setShortReply(int bytes, int requests)
{
    m_shortBytes = bytes;
    m_short.left = requests;
}

void ReplyFaults::corrupt(QByteArray& bytes)
{
    // take() stands first, so an empty reply still uses up one count.
    if (m_badCheck.take() && !bytes.isEmpty())
        bytes[bytes.size() - 1] = char(bytes.at(bytes.size() - 1) ^ 0x5A);
    if (m_short.take())
        bytes = bytes.left(m_shortBytes);
}

void ReplyFaults::addNoise(QByteArray& bytes)
{
    if (m_noise.take())
        bytes.prepend(m_noiseBytes);
}

void ReplyFaults::releaseHeld()
{
    m_held.left = 0;
    // The list is emptied before any reply runs, so a reply that calls back into this object
    // cannot change the list being walked.
    const QList<std::function<void()>> replies = std::exchange(m_heldReplies, {});
    for (const std::function<void()>& reply : replies)
        reply();
}

void ReplyFaults::deliver(QObject* context, const QByteArray& bytes,
                          const std::function<void(const QByteArray&)>& write)
{
    // A held reply uses up no delay or split count and later goes out whole.
    if (m_held.take()) {
        m_heldReplies.append([write, bytes] { write(bytes); });
        return;
    }
    const int delay = m_delay.take() ? m_delayMs : 0;
    QList<QByteArray> pieces;
    if (m_split.take()) {
        int at = 0;
        for (int size : qAsConst(m_splitSizes)) {
            if (at >= bytes.size())
                break;
            pieces.append(bytes.mid(at, size));
            at += size;
        }
        // Bytes beyond the listed sizes form a last piece: sizes 3,2 on 8 bytes give 3, 2 and 3.
        if (at < bytes.size())
            pieces.append(bytes.mid(at));
    } else {
        pieces.append(bytes);
    }
    if (delay == 0 && pieces.size() == 1) {
        write(bytes);
        return;
    }
    // With delay 100 and gap 20, three pieces leave after 100, 120 and 140 ms.
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i);
        QTimer::singleShot(delay + i * m_splitGapMs, context, [write, piece] { write(piece); });
    }
}
