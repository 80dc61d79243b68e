/*
 * Records each request a simulator announces, stamped with the milliseconds since construction,
 * and offers the record filtered by prefix or as hex text. Clearing the entries does not restart
 * the clock, so later times still count from construction.
 */
#include "SimRequestLog.h"

#include "ModbusSim.h"
#include "ReferenceCrc.h"

#include <QStringList>

SimRequestLog::SimRequestLog(ModbusSim* sim, QObject* parent)
    : QObject(parent)
{
    m_clock.start();
    connect(sim, &ModbusSim::requestReceived, this,
            [this](const QByteArray& pdu) { m_entries.append({m_clock.elapsed(), pdu}); });
}

QList<SimRequestLog::Entry> SimRequestLog::matching(const QByteArray& prefix) const
{
    QList<Entry> found;
    for (const Entry& entry : m_entries) {
        // An empty prefix matches every entry.
        if (entry.pdu.startsWith(prefix))
            found.append(entry);
    }
    return found;
}

QStringList SimRequestLog::hexFrames(bool withCrc) const
{
    QStringList frames;
    for (const Entry& entry : m_entries) {
        const QByteArray bytes = withCrc ? TestSupport::withReferenceCrc(entry.pdu) : entry.pdu;
        frames.append(QString::fromLatin1(bytes.toHex(' ').toUpper()));
    }
    return frames;
}
