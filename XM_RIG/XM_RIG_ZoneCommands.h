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

// Writes the run command to every enabled zone that has a link; returns
// the enabled zone indexes without one, which the command cannot reach.
QList<int> sendStart(const QList<XM_RIG_Device*>& devices, const Request& request);
// The enabled zone indexes of a request.
QList<int> enabledZones(const Request& request);
// "全部停止", "全部启动" or "全部暂停": the press a run value comes from.
QString commandName(int running);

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
    // Every planned channel written: the summary says a success.
    bool complete() const;

private:
    QMap<int, int> m_channels;
    QMap<int, int> m_counts;
    QSet<int> m_finished;
    QMap<int, int> m_failed;
    QMap<int, int> m_done;
    int m_counted = 0;
    int m_answered = 0;
};

// One run command (stop, start, pause) sent to many zones: which took it,
// which refused it or did not answer, which it could not reach; over when
// every reached zone has answered or given up.
class XM_RIG_RunCommandProgress
{
public:
    void start(const QString& command, const QList<int>& reached, const QList<int>& unreached);
    // A reached zone's answer; false for another zone or a command not running.
    bool answer(int zone, bool taken);
    bool running() const { return m_running; }
    bool over() const { return m_running && m_waiting.isEmpty(); }
    // Every zone took it.
    bool complete() const;
    // What the command did, once over: "全部启动结束: 16个区均已接收", or how
    // many of how many took it and which zones did not, and why.
    QString summary() const;
    // The command is said: nothing more is awaited.
    void end() { m_running = false; }

private:
    QString m_command;
    QSet<int> m_waiting;
    QList<int> m_took;
    QList<int> m_refused;
    QList<int> m_unreached;
    bool m_running = false;
};
