#pragma once
// The commands that act on many zone controllers at once: the run command
// (stop, start, pause) and the download of a model to the selected
// channels. Both run in the devices' thread on a copy of the editor's
// state taken with the request. The download's progress is summed over
// every zone it writes to.

#include "XM_RIG_ModelEditDeviceTable.h"

#include <QList>
#include <QMap>
#include <QStringList>

class XM_RIG_Device;

namespace XM_RIG_ZoneCommands {

using Request = XM_RIG_ModelEditDeviceTable::Request;

// Writes the run command to every enabled zone; a zone without a link is
// left to its device's not-connected message.
void sendStart(const QList<XM_RIG_Device*>& devices, const Request& request);

// Writes the model's globals and the request's channel values to every
// selected channel of every zone that has a link, reads the written
// channels back and restarts the zone's polling. Returns the writes
// counted per zone index.
QMap<int, int> sendParams(const QList<XM_RIG_Device*>& devices, const Request& request);

} // namespace XM_RIG_ZoneCommands

// Answered over counted writes of one whole download, whichever zone
// answers last.
class XM_RIG_DownloadProgress
{
public:
    void start(const QMap<int, int>& counted);
    // A zone's device reports its own ratio (answered / counted).
    void report(int zone, double ratio);
    double ratio() const;
    int counted() const { return m_counted; }
    int answered() const { return m_answered; }
    // A zone's part is over with `failed` writes unanswered.
    void finish(int zone, int failed);
    // One line per zone of this download that left writes unanswered.
    QStringList failures() const;

private:
    QMap<int, int> m_counts;
    QMap<int, int> m_failed;
    QMap<int, int> m_done;
    int m_counted = 0;
    int m_answered = 0;
};
