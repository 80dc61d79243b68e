// The serial search the older device centre starts, and the link it leaves
// behind: the controller found is reached under its port's name, as a
// pointed device and from its entry in the device list.
#include "O_ODataAdmin.h"

#include "O_OComAdmin.h"
#include "O_OComCreator.h"
#include "O_ODeviceModel.h"
#include "O_OLinkHost.h"
#include "O_OSerialPortComAdmin.h"
#include "O_OSerialPortDevice.h"
#include "O_OSerialPortPLC.h"

#include <QTimer>

bool O_ODataAdmin::isSearchingSerial() const
{
    return serialSearch && serialSearch->searchTimer && serialSearch->searchTimer->isActive();
}

QString O_ODataAdmin::searchSerialController()
{
    if (isSearchingSerial())
        return tr("A search for a controller is already running.", "正在搜索控制器");
    const int ports = O_OComCreator::instance()->portNames().size();
    if (ports == 0)
        return tr("No serial port on this computer: connect the controller's cable first.",
                  "本机没有串口: 请先连接控制器的数据线");
    // A controller found earlier holds its port: the search asks the others.
    if (!serialSearch) {
        serialSearch = new O_OSerialPortPLC;
        serialSearch->setParent(this);
        serialSearch->init();
    }
    popUpMsg(tr("Searching %1 serial port(s) for a controller…", "正在%1个串口上搜索控制器…").arg(ports));
    serialSearch->startSearch();
    return QString();
}

void O_ODataAdmin::openFoundSerialLink(const QString& portName)
{
    // The search's own port and handler go with it: the link below takes
    // the port with the setting the controller answered at.
    qint32 baudRate = 0;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    if (serialSearch && serialSearch->foundPort) {
        baudRate = serialSearch->foundPort->baudRate();
        dataBits = serialSearch->foundPort->dataBits();
        parity = serialSearch->foundPort->parity();
        stopBits = serialSearch->foundPort->stopBits();
    }
    delete serialSearch.data();
    if (baudRate == 0)
        return;
    O_OSerialPortDevice* link = serialPortDevices.value(portName);
    if (!link) {
        link = new O_OSerialPortDevice(this);
        link->setPortName(portName);
        serialPortDevices.insert(portName, link);
        // A cable pulled or an adapter unplugged: the link closes, its entry
        // goes grey and the messages say so.
        connect(link, &QSerialPort::errorOccurred, this, [this, link, portName](QSerialPort::SerialPortError error) {
            if (error != QSerialPort::ResourceError || !link->isOpen())
                return;
            const QString reason = link->errorString();
            if (link->handler)
                link->handler->sendersClear(-1);
            link->close();
            if (link->statusInterface)
                link->statusInterface->setProperty("online", 0);
            emit monitorOnlineChanged();
            // Named as when it was found: the port's own name drops "/dev/".
            popUpMsg(tr("The controller on %1 has gone away: %2", "%1上的控制器已断开: %2")
                                  .arg(portName, reason));
        });
        // A cable pulled from a plain port: the port stays open and the
        // controller goes quiet. The monitor shows no state while it is, and
        // polls on, so the controller's next answer brings it back.
        connect(link, &O_OSerialPortDevice::answeringChanged, this, [this, link, portName](bool answering) {
            if (link->statusInterface)
                link->statusInterface->setProperty("online", answering ? 1 : 0);
            emit monitorOnlineChanged();
            if (answering) {
                popUpMsg(tr("The controller on %1 answers again", "%1上的控制器重新应答").arg(portName));
                return;
            }
            popUpMsg(tr("The controller on %1 has gone away: it answered nothing for %2 s; the port stays open "
                        "for it to answer again",
                        "%1上的控制器已断开: %2秒内没有应答; 串口保持打开, 等待它重新应答")
                         .arg(portName)
                         .arg(link->handler ? link->handler->overtime / 1000.0 : 0.0));
        });
    }
    if (link->isOpen())
        link->close();
    link->setBaudRate(baudRate);
    link->setDataBits(dataBits);
    link->setParity(parity);
    link->setStopBits(stopBits);
    if (!link->open(QIODevice::ReadWrite)) {
        popUpMsg(tr("The controller was found on %1, but the port cannot be opened: %2",
                    "在%1找到控制器, 但无法打开该串口: %2")
                         .arg(portName, link->errorString()));
        return;
    }
    link->init();
    emit monitorOnlineChanged();
    // The entries read their link when they are made: made again, the found
    // one shows its open link.
    if (O_ODeviceModel* devices = deviceModel())
        devices->select();
    popUpMsg(tr("Controller found on %1 (%2 baud)", "在%1找到控制器 (%2 波特)")
                     .arg(portName, QString::number(baudRate)));
}
