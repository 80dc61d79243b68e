#include "O_ODeviceAir724Search.h"

#include "O_OComAdminPlus.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"

namespace {

const QByteArray probeCommand = QByteArrayLiteral("AT+CGMM\r\n");

} // namespace

O_ODeviceAir724Search::O_ODeviceAir724Search(QObject* parent)
    : O_ODevice(parent)
{
    probe = O_OSenderCreator::instance()->createSender();
    probe->name = AT_CGMM;
    probe->device = this;
    probe->data = probeCommand;
    probe->timeout = firstTimeout;
    probe->finished = O_OSender::OnlyRemove;
    probe->intervalTime = 0;
    probe->retryLimit = 0;
    connect(this, &O_ODevice::connected, this, &O_ODeviceAir724Search::linkChanged);
}

O_ODeviceAir724Search::~O_ODeviceAir724Search()
{
    // The link must not keep a record that goes back to the pool.
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, false);
    O_OSenderCreator::instance()->recycle(probe);
}

void O_ODeviceAir724Search::changeTime()
{
    probe->timeout = laterTimeout;
}

void O_ODeviceAir724Search::setFirstTimeout(int ms)
{
    if (probe->timeout == firstTimeout)
        probe->timeout = ms;
    firstTimeout = ms;
}

void O_ODeviceAir724Search::linkChanged(bool isConnected)
{
    if (!isConnected) {
        probe->timeout = firstTimeout;
        return;
    }
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODeviceAir724Search::changeTime,
            Qt::UniqueConnection);
    writeSender(probe, false);
}

bool O_ODeviceAir724Search::skipEcho(QByteArray& buffer, const QByteArray& request)
{
    if (buffer.isEmpty() || request.isEmpty())
        return false;
    if (request.startsWith(buffer) && buffer.size() < request.size())
        return true;
    // The whole request came back, or all of it but the final line feed (the
    // AT echo); a shorter common beginning is the answer's own
    // ("{\"o_oMainLua\":").
    if (buffer.startsWith(request))
        buffer.remove(0, request.size());
    else if (request.endsWith('\n') && buffer.startsWith(request.left(request.size() - 1)))
        buffer.remove(0, request.size() - 1);
    return false;
}

bool O_ODeviceAir724Search::pretreatment()
{
    return currentSender && skipEcho(receiveData, currentSender->data);
}

void O_ODeviceAir724Search::createCondition()
{
    headBytes = {QByteArrayLiteral("\r\n"), QByteArrayLiteral("+")};
    expectSizes = {-1, -1};
    expectCounts = {{QByteArrayLiteral("+CGMM"), 1}, {QByteArrayLiteral("OK"), 1}};
    minSize = 5;
    backBytes.clear();
}

void O_ODeviceAir724Search::dealWithDatas()
{
    // Every answer counts: the creator reacts to the signal, not the value.
    isOnline = true;
    emit isOnlineChanged();
}
