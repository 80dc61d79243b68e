#include "O_OMqtt24G.h"

#include "O_ODeviceBase.h"
#include "PriorityGroup.h"
#include "QtComAdmin.h"

O_OMqtt24G::O_OMqtt24G(QObject* parent)
    : QObject(parent)
{
    init();
}

void O_OMqtt24G::init()
{
    qtComAdmin = new QtComAdmin(this);
    qtComAdmin->setCurrentIndex(0);
    connect(qtComAdmin, &QtComAdmin::write, this,
            [this](const QByteArray& bytes) { emit write(receiveTopic, bytes); });
}

void O_OMqtt24G::setDevice(O_ODeviceBase* device)
{
    if (!device)
        return;
    device->priorityGroup = qtComAdmin->addDevices(0, device);
    device->qtComAdmin = qtComAdmin;
}

void O_OMqtt24G::setImei(const QString& imei)
{
    this->imei = imei;
    sendTopic = QLatin1Char('$') + imei + QStringLiteral("/Send");
    receiveTopic = QLatin1Char('$') + imei + QStringLiteral("/Receive");
}

void O_OMqtt24G::setMqttInfo(const QString& imei, const QString& password, const QString& name)
{
    setImei(imei);
    this->password = password;
    this->name = name;
    verificationState = 0;
}

QString O_OMqtt24G::mergeInformation() const
{
    return name + QLatin1Char('(') + imei + QLatin1Char(')');
}
