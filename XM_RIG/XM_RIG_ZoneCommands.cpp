#include "XM_RIG_ZoneCommands.h"

#include "O_OComAdminPlus.h"
#include "XM_RIG_Device.h"

namespace {

void writeGlobals(XM_RIG_Device* device, const QList<qint32>& globals)
{
    using Writer = void (XM_RIG_Device::*)(ushort);
    static const Writer writers[XM_RIG_Device::globalCount] = {
        &XM_RIG_Device::writeKeepWarning, &XM_RIG_Device::write0x0007, &XM_RIG_Device::write0x0008,
        &XM_RIG_Device::write0x0009,      &XM_RIG_Device::write0x000A, &XM_RIG_Device::write0x000B,
        &XM_RIG_Device::write0x000C};
    for (int g = 0; g < globals.size() && g < XM_RIG_Device::globalCount; ++g)
        (device->*writers[g])(ushort(globals.at(g)));
}

} // namespace

void XM_RIG_ZoneCommands::sendStart(const QList<XM_RIG_Device*>& devices, const Request& request)
{
    for (int z = 0; z < request.zoneEnabled.size() && z < devices.size(); ++z) {
        if (request.zoneEnabled.at(z) != 0)
            devices.at(z)->writeStart(ushort(request.running));
    }
}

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
            writeGlobals(device, request.model.globals);
            for (auto value = request.writeData.cbegin(); value != request.writeData.cend(); ++value) {
                // Keys past the channel's parameters name nothing to write.
                if (value.key() >= 0 && value.key() < XM_RIG_Device::parameterCount)
                    device->writeIndex(value.key(), channel.key(), value.value());
            }
            readBack.append(channel.key() - 1);
        }
        for (int c : qAsConst(readBack))
            device->getAllData(c);
        device->tryStartBind();
        counted.insert(zone.key(), device->countTotal);
    }
    return counted;
}

void XM_RIG_DownloadProgress::start(const QMap<int, int>& counted)
{
    m_counts = counted;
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
