#pragma once
// The requests a simulator received, each with the time it arrived (ms since
// the log was made), in order: what a test reads the polling cadence and the
// order of writes from.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>

class ModbusSim;

class SimRequestLog : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        qint64 ms;
        QByteArray pdu;  // unit and PDU, without CRC or header
    };

    explicit SimRequestLog(ModbusSim* sim, QObject* parent = nullptr);

    const QList<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // The requests that begin with these bytes, e.g. a read's unit, function
    // and start address.
    QList<Entry> matching(const QByteArray& prefix) const;
    int count(const QByteArray& prefix) const { return matching(prefix).size(); }
    // Entry pdus as spaced upper-case hex, with their RTU CRC when asked.
    QStringList hexFrames(bool withCrc = true) const;

private:
    QElapsedTimer m_clock;
    QList<Entry> m_entries;
};
