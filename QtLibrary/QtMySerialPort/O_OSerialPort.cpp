/*
 * Keeps one device's serial settings and answers the port manager's announcements with them. For a
 * fixed port, getPointInfo registers the link, and the manager reads the stored settings from it.
 * For a search, addCom collects candidates and getSearchInfo turns them into probes; once one is
 * answered, hadSearchCom records the port and has the manager end the searches.
 * setSerialPortStatus works on that recorded port, so it does nothing before a port is found or
 * after missCom has cleared it.
 */
#include "O_OSerialPort.h"

#include "O_OComCreator.h"
#include "O_ODeviceBase.h"
#include "O_OGlobal.h"
#include "Senders.h"

O_OSerialPort::O_OSerialPort(O_ODeviceBase* device)
    : QObject(device)
    , device(device)
{
}

// The manager's port record must not read a link that is gone.
O_OSerialPort::~O_OSerialPort()
{
    // forgetLink finds the device's probes and queued requests through this link's device pointer,
    // so the pointer is cleared only afterwards.
    O_OComCreator::instance()->forgetLink(this);
    device = nullptr;
}

// Tests the prefix only, and case counts: "COM3" and "ttyUSB0" pass, "com3" and an empty text do
// not.
bool O_OSerialPort::isPortName(const QString& com)
{
    return com.startsWith(QLatin1String("COM")) || com.startsWith(QLatin1Char('/'))
           || com.startsWith(QLatin1String("tty"));
}

bool O_OSerialPort::setPointCom(const QString& com, int baudRate, QSerialPort::DataBits dataBits,
                                QSerialPort::Parity parity, QSerialPort::StopBits stopBits)
{
    if (!isPortName(com))
        return false;
    pointCom = com;
    pointBaudRate = baudRate;
    pointDataBits = dataBits;
    pointParity = parity;
    pointStopBits = stopBits;
    return true;
}

bool O_OSerialPort::setPointCom(const QString& com, const QString& baudRate, const QString& dataBits,
                                const QString& parity, const QString& stopBits)
{
    if (!isPortName(com))
        return false;
    pointCom = com;
    pointBaudRate = int(baudRate.toUInt());
    pointDataBits = dataBits.toShort();
    // Takes a word or letter ("Even", "E") or the number in QSerialPort's encoding ("2"); other
    // text leaves the earlier parity in place.
    if (parity.startsWith(QLatin1Char('N')) || parity == QLatin1String("0"))
        pointParity = QSerialPort::NoParity;
    else if (parity.startsWith(QLatin1Char('E')) || parity == QLatin1String("2"))
        pointParity = QSerialPort::EvenParity;
    else if (parity.startsWith(QLatin1Char('O')) || parity == QLatin1String("3"))
        pointParity = QSerialPort::OddParity;
    pointStopBits = stopBits.toShort();
    return true;
}

void O_OSerialPort::getPointInfo(const QString& com)
{
    // A port still free is announced again at each scan, so a failed opening is retried here;
    // pointComInfo ignores a link it already holds.
    if (device && !pointCom.isEmpty() && O_OComCreator::samePort(com, pointCom))
        O_OComCreator::instance()->pointComInfo(this);
}

bool O_OSerialPort::addCom(const QString& com, int baudRate, QSerialPort::DataBits dataBits,
                           QSerialPort::Parity parity, QSerialPort::StopBits stopBits)
{
    if (!isPortName(com))
        return false;
    SerialPortInfo info;
    info.baudRate = baudRate;
    info.dataBits = dataBits;
    info.parity = parity;
    info.stopBits = stopBits;
    // The key must be spelled as the port is announced, because getSearchInfo looks it up exactly
    // and not through samePort.
    searchCandidates[com].append(info);
    return true;
}

void O_OSerialPort::getSearchInfo(QString com)
{
    if (!device || !searchCandidates.contains(com))
        return;
    const QList<Senders*> requests = device->getSender(O_ODeviceBase::CheckDevice);
    if (requests.isEmpty())
        return;
    const Senders* model = requests.first();
    O_OComCreator* creator = O_OComCreator::instance();
    for (const SerialPortInfo& candidate : searchCandidates.value(com)) {
        // The copy names the device only; a device that goes takes its probes
        // with it (O_OComCreator::forgetLink from this link's destructor).
        auto* probe = new Senders;
        probe->device = model->device;
        probe->name = model->name;
        probe->name1 = model->name1;
        probe->data = model->data;
        probe->finished = model->finished;
        // The manager owns the probe from here on, and deletes it at once if it has no record of
        // the port.
        creator->addSearchInfo(com, probe, candidate);
    }
    // The device's own requests served only as the model, so they are freed after the last copy.
    qDeleteAll(requests);
}

void O_OSerialPort::hadSearchCom(PriorityGroup* group)
{
    O_OComCreator* creator = O_OComCreator::instance();
    const QString com = creator->locatePriorityGroup(group);
    if (com.isEmpty())
        return;
    // The port still runs with the settings that got the answer, so they are read from it; the
    // manager discards its copy of a candidate once the probes are queued.
    if (const ComAdmin* record = creator->record(com)) {
        const QSerialPort* port = record->serialPort;
        searchedInfo.baudRate = port->baudRate();
        searchedInfo.dataBits = port->dataBits();
        searchedInfo.parity = port->parity();
        searchedInfo.stopBits = port->stopBits();
    }
    if (searchedCom != com) {
        searchedCom = com;
        emit comChanged();
    }
    hadSearchCom();
}

void O_OSerialPort::hadSearchCom()
{
    if (!searchedCom.isEmpty())
        O_OComCreator::instance()->hadSearchCom(searchedCom);
}

void O_OSerialPort::setSerialPortStatus(int status)
{
    ComAdmin* record = O_OComCreator::instance()->record(searchedCom);
    if (!record || searchedCom.isEmpty())
        return;
    if (status == 2) {
        record->setStatus(ComAdmin::HadSearched);
        // A found port with a device in this set is passed over by startSearchCom, which would
        // otherwise reopen it with other settings.
        record->searchedDevices.insert(device);
    } else if (status == 0) {
        record->searchedDevices.remove(device);
        // With two devices found here, the first to leave changes nothing and the second frees the
        // port. It is not closed here: openPoint and startSearchCom close an open port before
        // reusing it.
        if (record->searchedDevices.isEmpty())
            record->setStatus(ComAdmin::NotUsed);
    }
}

// Only the devices reached on that port go offline: another port unplugged
// says nothing about this one.
void O_OSerialPort::missCom(QString com)
{
    const bool found = !searchedCom.isEmpty() && O_OComCreator::samePort(searchedCom, com);
    const bool pointed = pointStatus == 1 && !pointCom.isEmpty() && O_OComCreator::samePort(pointCom, com);
    // Offline first: the device still says where it was reached.
    if ((found || pointed) && device) {
        O_ODEBUG << "port gone" << com;
        device->setIsOnline(false);
    }
    // pointCom stays, so that getPointInfo can register the device again when the port returns.
    if (found)
        searchedCom.clear();
}
