#include "O_OSerialPort.h"

#include "O_OComCreator.h"
#include "O_ODeviceBase.h"

O_OSerialPort::O_OSerialPort(O_ODeviceBase* device)
    : QObject(device)
    , device(device)
{
}

// The manager's port record must not read a link that is gone.
O_OSerialPort::~O_OSerialPort()
{
    O_OComCreator::instance()->forgetLink(this);
    device = nullptr;
}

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
    if (device && !pointCom.isEmpty() && O_OComCreator::samePort(com, pointCom))
        O_OComCreator::instance()->pointComInfo(this);
}

void O_OSerialPort::getSearchInfo(QString)
{
}

void O_OSerialPort::missCom(QString com)
{
    if (searchedCom == com)
        searchedCom.clear();
    if (device)
        device->setIsOnline(false);
}
