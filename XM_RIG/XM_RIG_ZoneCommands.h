#pragma once
// The commands that act on many zone controllers at once: the run command
// (stop, start, pause) and the download of a model to the selected
// channels. Both run in the devices' thread on a copy of the editor's
// state taken with the request. The download's progress is summed over
// every zone it writes to.

#include "XM_RIG_Device.h"
#include "XM_RIG_ModelEditDeviceTable.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>

namespace XM_RIG_ZoneCommands {

using Request = XM_RIG_ModelEditDeviceTable::Request;

// Writes the run command to every enabled zone; a zone without a link is
// left to its device's not-connected message.
void sendStart(const QList<XM_RIG_Device*>& devices, const Request& request);

// Writes the model's globals and the request's channel values to every
// selected channel of every zone that has a link, but the status and work
// mode of the channels the request keeps running; reads the written
// channels back and restarts the zone's polling. Returns the writes
// counted per zone index.
QMap<int, int> sendParams(const QList<XM_RIG_Device*>& devices, const Request& request);

// The number of selected channels per zone index.
QMap<int, int> selectedChannels(const Request& request);

// The selected channels of online zones that are in a burn-in (running or
// paused) and whose status or work mode the download would change.
struct RunningChannels {
    int count = 0;
    QMap<int, QList<int>> channels; // zone index -> channel numbers
    // "1区、3区"
    QString zoneNames() const;
};
RunningChannels runningChannels(const Request& request, const QList<bool>& online,
                                const QList<QList<XM_RIG_Device::AllSender*>>& records);

} // namespace XM_RIG_ZoneCommands

// Answered over counted writes of one whole download, whichever zone
// answers last.
class XM_RIG_DownloadProgress
{
public:
    // The selected channels per zone index, before the writes are counted;
    // a planned zone without counted writes was not reached.
    void plan(const QMap<int, int>& channels);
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
    // Every counted zone has finished.
    bool over() const;
    // What the download did, once over: the channels written in full, the
    // zones that did not answer in full and those not reached.
    QString summary() const;

private:
    QMap<int, int> m_channels;
    QMap<int, int> m_counts;
    QSet<int> m_finished;
    QMap<int, int> m_failed;
    QMap<int, int> m_done;
    int m_counted = 0;
    int m_answered = 0;
};
