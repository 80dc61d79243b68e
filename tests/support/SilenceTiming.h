#pragma once
// When a link found its far end silent, measured against the link's own
// reply time-out: a device is gone once a request has waited that long with
// nothing heard. So the link must not say so sooner than the time-out after
// the last bytes it heard, nor only after a second request has waited it
// out too. Both bounds are counted from events, not from a window of time,
// and a watch that keeps any one period of its own fails one of them for
// some time-out.

#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QString>

#include "QtComAdministrator.h"

namespace TestSupport {

class SilenceTiming : public QObject
{
public:
    // `carrier` brings the far end's bytes to `handler`.
    SilenceTiming(QIODevice* carrier, QtComAdministrator* handler)
    {
        m_clock.start();
        connect(carrier, &QIODevice::readyRead, this, [this] {
            m_heardAt = m_clock.elapsed();
            m_written = 0;
        });
        connect(handler, &QtComAdministrator::write, this, [this] { ++m_written; });
    }

    // Taken at the link's first answeringChanged(false) from now on, as it
    // happens: a test that notices it later must not count what came after.
    template <typename Link>
    void takeWhenSilent(Link* link)
    {
        connect(link, &Link::answeringChanged, this, [this](bool answering) {
            if (answering || m_foundAfter >= 0)
                return;
            m_foundAfter = m_heardAt < 0 ? -1 : m_clock.elapsed() - m_heardAt;
            m_writtenThen = m_written;
        });
    }

    // Empty when the silence taken agrees with a reply time-out of
    // `replyMs`; otherwise what does not. A coarse timer may end a twentieth
    // early, so the lower bound leaves a tenth.
    QString check(int replyMs) const
    {
        if (m_foundAfter < 0)
            return QStringLiteral("not found silent after bytes were heard");
        if (m_foundAfter < replyMs * 9 / 10)
            return QStringLiteral("found silent %1 ms after the last bytes, before the %2 ms reply time-out")
                    .arg(m_foundAfter)
                    .arg(replyMs);
        // The first request waited out the time-out; the one written when
        // it was given up may be on its way, no third.
        if (m_writtenThen > 2)
            return QStringLiteral("%1 requests went unanswered before it was found silent (reply time-out %2 ms)")
                    .arg(m_writtenThen)
                    .arg(replyMs);
        return QString();
    }

    // Silence is measured from bytes heard since this was made: a test
    // waits for some before it silences the far end.
    bool heardAny() const { return m_heardAt >= 0; }
    qint64 foundAfterMs() const { return m_foundAfter; }

private:
    QElapsedTimer m_clock;
    qint64 m_heardAt = -1;
    int m_written = 0; // since the last bytes heard
    qint64 m_foundAfter = -1;
    int m_writtenThen = 0;
};

} // namespace TestSupport
