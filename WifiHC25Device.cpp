#include "WifiHC25Device.h"

#include "O_OComAdminPlus.h"
#include "O_OGlobal.h"
#include "O_OMqttCloud.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "Tr.h"
#include "WifiHC25.h"

#include <QList>

namespace {

const QByteArray hc25OkHead = QByteArrayLiteral("OK");
const QByteArray hc25MacHead = QByteArrayLiteral("OK\r\nMAC=");
const QByteArray hc25AtNoPassword = QByteArrayLiteral("NONE");

struct Hc25Step {
    int code;
    const char* fixedCommand; // null: rebuilt from the fields each time it is queued
    const char* timeoutText;  // null: none
};

// One line per step code.
const Hc25Step hc25Steps[] = {
    {WifiHC25Device::EnterLocal, "+++", "无法识别为Wifi模块!"},
    {WifiHC25Device::Reset, "AT+RESET", "模块重启超时!"},
    {WifiHC25Device::ReadMac, "AT+MAC", "获取MAC超时!"},
    {WifiHC25Device::WorkMode, "AT+WMODE=APDELAY+STA", "设置工作模式超时!"},
    {WifiHC25Device::AccessPoint, nullptr, "设置Wi-Fi配置参数超时!"},
    // The station is a fixed commissioning network, whatever the fields hold.
    {WifiHC25Device::Station, "AT+WSTA=zrvv,64395032", "设置Wi-Fi路由器参数超时!"},
    {WifiHC25Device::Socket, nullptr, "设置Socket超时!"},
    {WifiHC25Device::SubQos, "AT+MQTTSUBQOS=0", "设置MQTT SubQOS超时!"},
    {WifiHC25Device::PubQos, "AT+MQTTPUBQOS=0", "设置MQTT PubQOS超时!"},
    {WifiHC25Device::ClientId, nullptr, "设置MQTT id超时!"},
    {WifiHC25Device::UserName, "AT+MQTTUSERNAME=", "设置MQTT 用户名超时!"},
    {WifiHC25Device::UserPassword, "AT+MQTTPASSWORD=", "设置MQTT 密码超时!"},
    {WifiHC25Device::SubTopic, nullptr, "设置MQTT 订阅topic超时!"},
    {WifiHC25Device::PubTopic, nullptr, "设置MQTT 发布topic超时!"},
};

const Hc25Step* hc25Step(int code)
{
    for (const Hc25Step& step : hc25Steps) {
        if (step.code == code)
            return &step;
    }
    return nullptr;
}

bool hc25IsRunStep(int code)
{
    return code >= WifiHC25Device::Reset && code <= WifiHC25Device::PubTopic;
}

// A comma ends a parameter of "AT+WAP=" and a line break ends the command on
// modules that take one: either would let a field rewrite the module's set-up.
bool hc25BreaksCommand(const QByteArray& field)
{
    return field.contains(',') || field.contains('\r') || field.contains('\n');
}

} // namespace

const QByteArray WifiHC25Device::readyText = QByteArrayLiteral("ENTERED LOCAL CONTROL MODE\r\n");

WifiHC25Device::WifiHC25Device(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    for (const Hc25Step& step : hc25Steps) {
        O_OSender* request = O_OSenderCreator::instance()->createSender();
        request->name = step.code;
        request->device = this;
        request->finished = O_OSender::OnlyRemove;
        request->data = step.fixedCommand ? QByteArray(step.fixedCommand) : QByteArray();
        steps.insert(step.code, request);
    }
    connect(this, &O_ODevice::connected, this, &WifiHC25Device::startRule);
}

WifiHC25Device::~WifiHC25Device()
{
    if (comAdminPlus)
        comAdminPlus->clear(steps.values());
    for (O_OSender* request : qAsConst(steps))
        O_OSenderCreator::instance()->recycle(request);
}

QByteArray WifiHC25Device::brokerAddress()
{
    return WifiHC25::brokerIpv4().toLatin1();
}

QByteArray WifiHC25Device::brokerPort()
{
    return QByteArray::number(O_OMqttCloud::brokerPort());
}

QByteArray WifiHC25Device::command(int step) const
{
    switch (step) {
    case AccessPoint:
        return "AT+WAP=" + wifiName + '-' + mac + ',' + (wifiPassword.isEmpty() ? hc25AtNoPassword : wifiPassword);
    case Socket:
        return "AT+SOCK=MQTT," + brokerAddress() + ',' + brokerPort();
    case ClientId:
        return "AT+MQTTCID=mkr-wifi" + mac;
    case SubTopic:
        return "AT+MQTTSUBTOPIC=$wifi" + mac + "/Receive";
    case PubTopic:
        return "AT+MQTTPUBTOPIC=$wifi" + mac + "/Send";
    default: {
        const Hc25Step* fixed = hc25Step(step);
        return fixed && fixed->fixedCommand ? QByteArray(fixed->fixedCommand) : QByteArray();
    }
    }
}

QString WifiHC25Device::refusal() const
{
    if (hc25BreaksCommand(wifiName) || hc25BreaksCommand(wifiPassword))
        return Tr::instance()->wifiNoCommaOrLineBreak;
    if (brokerAddress().isEmpty())
        return QStringLiteral("云服务器地址不是IPv4地址,无法设置Socket!");
    return QString();
}

void WifiHC25Device::setWifiName(const QByteArray& name)
{
    wifiName = name;
}

void WifiHC25Device::setWifiPassword(const QByteArray& password)
{
    wifiPassword = password;
}

void WifiHC25Device::setStepTimeout(int ms)
{
    for (O_OSender* request : qAsConst(steps))
        request->timeout = ms;
}

void WifiHC25Device::setStepTimeout(Step step, int ms)
{
    if (O_OSender* request = steps.value(step))
        request->timeout = ms;
}

void WifiHC25Device::startRule(bool isConnected)
{
    if (!isConnected || !comAdminPlus)
        return;
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &WifiHC25Device::overtimeOccurred,
            Qt::UniqueConnection);
    writeSender(steps.value(EnterLocal), false);
}

void WifiHC25Device::doning(int step)
{
    if (!hc25IsRunStep(step))
        return;
    O_OSender* request = steps.value(step);
    request->data = command(step);
    writeSender(request, false);
}

void WifiHC25Device::set()
{
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        emit message(refused);
        return;
    }
    doning(ReadMac);
}

void WifiHC25Device::createCondition()
{
    switch (currentName) {
    case EnterLocal:
        minSize = readyText.size();
        headBytes = {readyText};
        expectSizes = {-1};
        break;
    case ReadMac:
        minSize = macReplySize;
        headBytes = {hc25MacHead};
        expectSizes = {macReplySize};
        break;
    default:
        if (hc25IsRunStep(currentName)) {
            minSize = hc25OkHead.size();
            headBytes = {hc25OkHead};
            expectSizes = {-1};
        } else {
            O_ODeviceModbusPlus::createCondition();
        }
        break;
    }
}

void WifiHC25Device::dealWithDatas()
{
    switch (currentName) {
    case EnterLocal:
        emit message(QStringLiteral("已识别Wifi模块"));
        if (mac.isEmpty())
            doning(ReadMac);
        break;
    case ReadMac:
        dealWithMac();
        break;
    case Reset:
        emit message(QStringLiteral("设置成功,模块重启!"));
        break;
    default:
        if (!hc25IsRunStep(currentName))
            O_ODeviceModbusPlus::dealWithDatas();
        break;
    }
}

// Every reply carries the MAC of the module on the line now: a swapped module
// must get its own id, never the one read from the module before it.
void WifiHC25Device::dealWithMac()
{
    const bool wasKnown = !mac.isEmpty();
    const QByteArray received = eligibleData.right(macLength);
    if (received != mac) {
        mac = received;
        emit macChanged(QString::fromLatin1(mac));
    }
    if (wasKnown)
        queueRun();
}

void WifiHC25Device::queueRun()
{
    // The fields may have changed since Set was pressed.
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        emit message(refused);
        return;
    }
    for (int step = WorkMode; step <= PubTopic; ++step)
        doning(step);
    doning(Reset);
}

void WifiHC25Device::overtimeOccurred(O_OSender* request)
{
    if (!request || request->device != this || !comAdminPlus)
        return;
    // The module is in an unknown state: nothing after the silent step may go.
    comAdminPlus->clear();
    const Hc25Step* step = hc25Step(request->name);
    if (step && step->timeoutText)
        emit message(QString::fromUtf8(step->timeoutText));
}
