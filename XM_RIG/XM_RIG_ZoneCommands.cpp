/*
 * Turns an editor request into writes to the zone devices and keeps the tallies from which the
 * closing messages are built. For a download, selectedChannels gives the map that plan() takes and
 * sendParams the counts for start(); report() and finish() then move the progress until over()
 * holds and summary() can be said. For a run command, sendStart returns the zones without a link,
 * and answer() sorts the reached ones into took and refused. Zones are indexes from 0 here and
 * shown from 1, while request channels are numbered from 1.
 */
#include "XM_RIG_ZoneCommands.h"

#include "O_OComAdminPlus.h"
#include "XM_RIG_Device.h"

#include <algorithm>

namespace {

using Editor = XM_RIG_ModelEditDeviceTable;

// A channel in these states is in a burn-in: writing it a new status or
// work mode ends or changes the run.
bool inBurnIn(ushort status)
{
    return status == 1 || status == 2;  // 运行, 暂停
}

QString zoneName(int zone)
{
    return QString::number(zone + 1) + QStringLiteral("区");
}

// Zone indexes in rising order as one name: a run of three or more as the
// rig writes its channel ranges ("2~16区"), the rest one by one ("1区、3区").
QString zoneNames(const QList<int>& zones)
{
    QStringList names;
    for (int i = 0; i < zones.size();) {
        int last = i;
        while (last + 1 < zones.size() && zones.at(last + 1) == zones.at(last) + 1)
            ++last;
        // Zones 0, 2, 3 and 4 give "1区、3~5区"; a pair such as 0 and 1 stays "1区、2区". The zones must
        // come in rising order, since a run is found by comparing neighbours.
        if (last - i >= 2) {
            names << QString::number(zones.at(i) + 1) + QLatin1Char('~') + zoneName(zones.at(last));
        } else {
            for (int z = i; z <= last; ++z)
                names << zoneName(zones.at(z));
        }
        i = last + 1;
    }
    return names.join(QStringLiteral("、"));
}

void writeGlobals(XM_RIG_Device* device, const QList<qint32>& globals)
{
    using Writer = void (XM_RIG_Device::*)(ushort);
    // The position in globals picks the writer, so this order must match the list's. A shorter
    // list leaves the remaining globals unwritten.
    static const Writer writers[XM_RIG_Device::globalCount] = {
        &XM_RIG_Device::writeKeepWarning, &XM_RIG_Device::write0x0007, &XM_RIG_Device::write0x0008,
        &XM_RIG_Device::write0x0009,      &XM_RIG_Device::write0x000A, &XM_RIG_Device::write0x000B,
        &XM_RIG_Device::write0x000C};
    for (int g = 0; g < globals.size() && g < XM_RIG_Device::globalCount; ++g)
        (device->*writers[g])(ushort(globals.at(g)));
}

} // namespace

QList<int> XM_RIG_ZoneCommands::enabledZones(const Request& request)
{
    QList<int> zones;
    for (int z = 0; z < request.zoneEnabled.size(); ++z) {
        // Any nonzero value enables a zone; walking by index gives the rising order that zoneNames
        // needs.
        if (request.zoneEnabled.at(z) != 0)
            zones << z;
    }
    return zones;
}

QString XM_RIG_ZoneCommands::commandName(int running)
{
    static const QString commands[] = {QStringLiteral("全部停止"), QStringLiteral("全部启动"),
                                       QStringLiteral("全部暂停")};
    // Out-of-range values are clamped: -1 reads as a stop, 5 as a pause.
    return commands[qBound(0, running, 2)];
}

// A zone without a link is not written to: the command's end names it with
// the others it did not reach, rather than one line per zone.
QList<int> XM_RIG_ZoneCommands::sendStart(const QList<XM_RIG_Device*>& devices, const Request& request)
{
    QList<int> unreached;
    for (int z : enabledZones(request)) {
        // value() gives null for an index past the list, so such a zone counts as unreached too.
        XM_RIG_Device* device = devices.value(z);
        if (!device || !device->comAdminPlus)
            unreached << z;
        else
            device->writeStart(ushort(request.running));
    }
    return unreached;
}

// Works zone by zone: writes first, then the read-back of the written channels, then the restart.
// A zone without a link gets no entry in the result, and it is by that absence that summary()
// later names it as not reached.
QMap<int, int> XM_RIG_ZoneCommands::sendParams(const QList<XM_RIG_Device*>& devices, const Request& request)
{
    QMap<int, int> counted;
    for (auto zone = request.selection.cbegin(); zone != request.selection.cend(); ++zone) {
        XM_RIG_Device* device = devices.value(zone.key());
        if (!device || !device->comAdminPlus)
            continue;
        device->comAdminPlus->clear();
        device->setCounting();
        QList<int> readBack;
        for (auto channel = zone->cbegin(); channel != zone->cend(); ++channel) {
            if (!channel.value() || channel.key() < 1 || channel.key() > XM_RIG_Device::channelCount)
                continue;
            // Inside the channel loop, so a zone with no valid selected channel gets no globals.
            writeGlobals(device, request.model.globals);
            // keepRunning holds channel numbers from 1 per zone index. For such a channel the
            // status and work mode are skipped, while the other parameters are still written.
            const bool keepRun = request.keepRunning.value(zone.key()).contains(channel.key());
            for (auto value = request.writeData.cbegin(); value != request.writeData.cend(); ++value) {
                if (keepRun && (value.key() == Editor::statusIndex || value.key() == Editor::workModeIndex))
                    continue;
                // Keys past the channel's parameters name nothing to write.
                if (value.key() >= 0 && value.key() < XM_RIG_Device::parameterCount)
                    device->writeIndex(value.key(), channel.key(), value.value());
            }
            // writeIndex takes the channel number from 1, getAllData the index from 0: channel 5
            // is read back as 4.
            readBack.append(channel.key() - 1);
        }
        for (int c : qAsConst(readBack))
            device->getAllData(c);
        device->tryStartBind();
        counted.insert(zone.key(), device->countTotal);
    }
    return counted;
}

QMap<int, int> XM_RIG_ZoneCommands::selectedChannels(const Request& request)
{
    QMap<int, int> channels;
    for (auto zone = request.selection.cbegin(); zone != request.selection.cend(); ++zone) {
        int n = 0;
        for (auto channel = zone->cbegin(); channel != zone->cend(); ++channel) {
            if (channel.value() && channel.key() >= 1 && channel.key() <= XM_RIG_Device::channelCount)
                ++n;
        }
        // The filter matches the one in sendParams, and a zone with nothing selected is left out
        // so that summary() does not call it unreached.
        if (n > 0)
            channels.insert(zone.key(), n);
    }
    return channels;
}

XM_RIG_ZoneCommands::RunningChannels
XM_RIG_ZoneCommands::runningChannels(const Request& request, const QList<bool>& online,
                                     const QList<QList<XM_RIG_Device::AllSender*>>& records)
{
    RunningChannels running;
    const bool writesStatus = request.writeData.contains(Editor::statusIndex);
    const bool writesMode = request.writeData.contains(Editor::workModeIndex);
    for (auto zone = request.selection.cbegin(); zone != request.selection.cend(); ++zone) {
        if (!online.value(zone.key()) || zone.key() >= records.size())
            continue;
        for (auto channel = zone->cbegin(); channel != zone->cend(); ++channel) {
            const XM_RIG_Device::AllSender* record = records.at(zone.key()).value(channel.key() - 1);
            if (!channel.value() || !record || record->uint16Values.size() < 2)
                continue;
            const ushort mode = record->uint16Values.at(0);
            const ushort status = record->uint16Values.at(1);
            if (!inBurnIn(status))
                continue;
            // Writing the value a channel already has is no change: a channel at status 1 that is
            // sent status 1 is not counted for it. Both sides are compared as ushort, the type the
            // record is read into.
            const bool changesStatus = writesStatus && ushort(request.writeData.value(Editor::statusIndex)) != status;
            const bool changesMode = writesMode && ushort(request.writeData.value(Editor::workModeIndex)) != mode;
            if (changesStatus || changesMode) {
                running.channels[zone.key()].append(channel.key());
                ++running.count;
            }
        }
    }
    return running;
}

QString XM_RIG_ZoneCommands::RunningChannels::zoneNames() const
{
    QStringList names;
    // Unlike the free zoneNames, this forms no ranges: zones 0, 1 and 2 give "1区、2区、3区".
    for (auto zone = channels.cbegin(); zone != channels.cend(); ++zone)
        names << zoneName(zone.key());
    return names.join(QStringLiteral("、"));
}

void XM_RIG_DownloadProgress::plan(const QMap<int, int>& channels)
{
    m_channels = channels;
}

void XM_RIG_DownloadProgress::start(const QMap<int, int>& counted)
{
    m_counts = counted;
    m_finished.clear();
    // A zone with nothing to answer is over from the start.
    for (auto zone = counted.cbegin(); zone != counted.cend(); ++zone) {
        if (zone.value() == 0)
            m_finished.insert(zone.key());
    }
    m_done.clear();
    m_failed.clear();
    m_counted = 0;
    m_answered = 0;
    for (int count : counted)
        m_counted += count;
}

void XM_RIG_DownloadProgress::report(int zone, double ratio)
{
    const int count = m_counts.value(zone);
    // The ratio is of the whole zone, so the new figure replaces the zone's old one: with 40
    // writes, going from 0.25 to 0.5 adds 20 - 10 = 10 to m_answered. A zone without counted
    // writes stays at 0.
    const int done = qBound(0, qRound(ratio * count), count);
    m_answered += done - m_done.value(zone);
    m_done[zone] = done;
}

double XM_RIG_DownloadProgress::ratio() const
{
    return m_counted > 0 ? double(m_answered) / m_counted : 0.0;
}

void XM_RIG_DownloadProgress::finish(int zone, int failed)
{
    m_finished.insert(zone);
    if (failed > 0)
        m_failed[zone] = failed;
    else
        m_failed.remove(zone);
}

QStringList XM_RIG_DownloadProgress::failures() const
{
    QStringList lines;
    for (auto zone = m_failed.cbegin(); zone != m_failed.cend(); ++zone)
        lines << XM_RIG_Device::unfinishedText(zone.key(), zone.value());
    return lines;
}

bool XM_RIG_DownloadProgress::over() const
{
    // With no counted zone at all, the download is over at once.
    for (auto zone = m_counts.cbegin(); zone != m_counts.cend(); ++zone) {
        if (!m_finished.contains(zone.key()))
            return false;
    }
    return true;
}

// A zone's channels count as written only if none of its writes failed. With three zones of 4
// channels, one with 2 failed writes and one without a link, written is 4.
QString XM_RIG_DownloadProgress::summary() const
{
    int written = 0;
    QList<int> unreached;
    for (auto zone = m_channels.cbegin(); zone != m_channels.cend(); ++zone) {
        if (!m_counts.contains(zone.key()))
            unreached << zone.key();
        else if (m_failed.value(zone.key()) == 0)
            written += zone.value();
    }
    // Fifteen zones without a link are one clause, not fifteen: the
    // summary stays on the rig's message line.
    QStringList lines = failures();
    if (!unreached.isEmpty())
        lines << QStringLiteral("%1未连接,参数未下发").arg(zoneNames(unreached));
    lines.prepend(QStringLiteral("参数下发结束: 已写入%1个通道").arg(written));
    return lines.join(QStringLiteral("; "));
}

// Failures become known through finish(), so this can read true while writes are still out; its
// result holds once over() is true.
bool XM_RIG_DownloadProgress::complete() const
{
    for (auto zone = m_channels.cbegin(); zone != m_channels.cend(); ++zone) {
        if (!m_counts.contains(zone.key()) || m_failed.value(zone.key()) != 0)
            return false;
    }
    return true;
}

void XM_RIG_RunCommandProgress::start(const QString& command, const QList<int>& reached,
                                      const QList<int>& unreached)
{
    m_command = command;
    m_waiting = QSet<int>(reached.cbegin(), reached.cend());
    m_took.clear();
    m_refused.clear();
    m_unreached = unreached;
    // zoneNames finds ranges only in rising indexes.
    std::sort(m_unreached.begin(), m_unreached.end());
    m_running = true;
}

bool XM_RIG_RunCommandProgress::answer(int zone, bool taken)
{
    // remove() is false for a zone not awaited, so a second answer from the same zone is not
    // counted twice.
    if (!m_running || !m_waiting.remove(zone))
        return false;
    (taken ? m_took : m_refused).append(zone);
    return true;
}

bool XM_RIG_RunCommandProgress::complete() const
{
    // Zones still awaited are not looked at, so the result holds once over() is true.
    return m_refused.isEmpty() && m_unreached.isEmpty();
}

QString XM_RIG_RunCommandProgress::summary() const
{
    const int zones = m_took.size() + m_refused.size() + m_unreached.size();
    if (complete())
        return QStringLiteral("%1结束: %2个区均已接收").arg(m_command).arg(zones);
    // Answers may arrive in any order; the copy is sorted because this method is const.
    QList<int> refused = m_refused;
    std::sort(refused.begin(), refused.end());
    QStringList lines{QStringLiteral("%1结束: %2个区中%3个区已接收").arg(m_command).arg(zones).arg(m_took.size())};
    if (!refused.isEmpty())
        lines << QStringLiteral("%1未接收").arg(zoneNames(refused));
    if (!m_unreached.isEmpty())
        lines << QStringLiteral("%1未连接,未发送").arg(zoneNames(m_unreached));
    return lines.join(QStringLiteral("; "));
}
