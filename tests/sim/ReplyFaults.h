#pragma once
// The faults a simulated field device shows when it answers on demand:
// silence, a late reply, a reply in pieces, noise in front, a flipped last
// byte (the check code or CRC goes wrong) and a reply cut short. Each fault
// takes the number of requests it applies to: -1 = every request from now on,
// 0 = off. A simulator owns one of these, forwards its setters to it and runs
// every reply through it.

#include <QByteArray>
#include <QList>

#include <functional>

class QObject;

// A countdown of the requests a fault still applies to.
struct SimFault {
    int left = 0;
    // True when the fault applies to this request (and counts it).
    bool take();
};

class ReplyFaults
{
public:
    void setSilent(int requests) { m_silent.left = requests; }
    void setReplyDelay(int ms, int requests);
    void setSplit(const QList<int>& sizes, int gapMs, int requests);
    void setNoise(const QByteArray& bytes, int requests);
    void setBadCheck(int requests) { m_badCheck.left = requests; }
    void setShortReply(int bytes, int requests);
    // The replies to that many requests wait until releaseHeld(): a test
    // acts while the device has not answered, however slow the machine.
    void setHeld(int requests) { m_held.left = requests; }
    // The held replies go out, in order; no further reply is held.
    void releaseHeld();

    // True when this request goes unanswered.
    bool takeSilent() { return m_silent.take(); }
    // The last byte flipped, then the reply cut short, where those apply.
    void corrupt(QByteArray& bytes);
    void addNoise(QByteArray& bytes);
    // Hands `bytes` to `write`: at once, or late and in pieces on timers
    // that die with `context`.
    void deliver(QObject* context, const QByteArray& bytes,
                 const std::function<void(const QByteArray&)>& write);

private:
    SimFault m_silent;
    SimFault m_held;
    QList<std::function<void()>> m_heldReplies;
    SimFault m_delay;
    int m_delayMs = 0;
    SimFault m_split;
    QList<int> m_splitSizes;
    int m_splitGapMs = 0;
    SimFault m_noise;
    QByteArray m_noiseBytes;
    SimFault m_badCheck;
    SimFault m_short;
    int m_shortBytes = 0;
};
