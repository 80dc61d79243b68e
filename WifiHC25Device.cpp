/*
 * Sets up the module with AT commands, one reusable sender per step. A connection queues "+++";
 * the ready text that answers it leads to a first MAC read. set() reads the MAC again, and that
 * reply queues the whole run, ending with the restart. createCondition describes the reply wanted
 * for the current step and dealWithDatas acts on it, both leaving other requests to the base
 * class. A timeout clears the queue, so a run stops at the first silent step.
 */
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

// Ties a step code to its command and to the text shown when no reply comes; the constructor makes
// one sender from each entry.
struct Hc25Step
{
    int code;
    const char* fixedCommand; // null: rebuilt from the fields each time it is queued
    struct
    {
        const char* english; // null: none
        const char* chinese;
    } timeoutText;
};

// One line per step code.
const Hc25Step hc25Steps[] = {
    {WifiHC25Device::EnterLocal, "+++",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "The module does not answer as a WiFi module!", "无法识别为Wifi模块!")},
    {WifiHC25Device::Reset, "AT+RESET",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Restarting the module timed out!", "模块重启超时!")},
    {WifiHC25Device::ReadMac, "AT+MAC",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Reading the MAC timed out!", "获取MAC超时!")},
    {WifiHC25Device::WorkMode, "AT+WMODE=APDELAY+STA",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the work mode timed out!", "设置工作模式超时!")},
    {WifiHC25Device::AccessPoint, nullptr,
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the Wi-Fi parameters timed out!", "设置Wi-Fi配置参数超时!")},
    // The station is a fixed commissioning network, whatever the fields hold.
    {WifiHC25Device::Station, "AT+WSTA=zrvv,64395032",
        QT_TRANSLATE_NOOP3(
            "WifiHC25Device", "Setting the Wi-Fi router parameters timed out!", "设置Wi-Fi路由器参数超时!")},
    {WifiHC25Device::Socket, nullptr,
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the socket timed out!", "设置Socket超时!")},
    {WifiHC25Device::SubQos, "AT+MQTTSUBQOS=0",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT SubQOS timed out!", "设置MQTT SubQOS超时!")},
    {WifiHC25Device::PubQos, "AT+MQTTPUBQOS=0",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT PubQOS timed out!", "设置MQTT PubQOS超时!")},
    {WifiHC25Device::ClientId, nullptr,
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT id timed out!", "设置MQTT id超时!")},
    {WifiHC25Device::UserName, "AT+MQTTUSERNAME=",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT user name timed out!", "设置MQTT 用户名超时!")},
    {WifiHC25Device::UserPassword, "AT+MQTTPASSWORD=",
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT password timed out!", "设置MQTT 密码超时!")},
    {WifiHC25Device::SubTopic, nullptr,
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT subscribe topic timed out!", "设置MQTT 订阅topic超时!")},
    {WifiHC25Device::PubTopic, nullptr,
        QT_TRANSLATE_NOOP3("WifiHC25Device", "Setting the MQTT publish topic timed out!", "设置MQTT 发布topic超时!")},
};

// Returns a pointer into the static table, or null for a code that is not a step, so callers must
// test it.
const Hc25Step* hc25Step(int code)
{
    for (const Hc25Step& step : hc25Steps) {
        if (step.code == code)
            return &step;
    }
    return nullptr;
}

// Relies on the order of the enumerators: a step declared outside Reset to PubTopic would be
// ignored by doning and left to the base class by createCondition and dealWithDatas.
bool hc25IsRunStep(int code)
{
    return code >= WifiHC25Device::Reset && code <= WifiHC25Device::PubTopic;
}

// A comma ends a parameter of "AT+WAP=" and a line break ends the command on
// modules that take one: either would let a field rewrite the module's set-up.
bool hc25BreaksCommand(const QByteArray& field)
{
    // A password "a,b" would end the password at "a" and pass "b" as a further parameter.
    return field.contains(',') || field.contains('\r') || field.contains('\n');
}

} // namespace

const QByteArray WifiHC25Device::readyText = QByteArrayLiteral("ENTERED LOCAL CONTROL MODE\r\n");

WifiHC25Device::WifiHC25Device(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    for (const Hc25Step& step : hc25Steps) {
        O_OSender* request = O_OSenderCreator::instance()->createSender();
        // The step code travels as the sender's name; overtimeOccurred uses it to find the step's
        // text.
        request->name = step.code;
        request->device = this;
        // The sender must outlive its exchange, because it is queued again on later runs and
        // recycled only in the destructor.
        request->finished = O_OSender::OnlyRemove;
        // Steps without a fixed command start empty; doning fills them in before queueing.
        request->data = step.fixedCommand ? QByteArray(step.fixedCommand) : QByteArray();
        steps.insert(step.code, request);
    }
    connect(this, &O_ODevice::connected, this, &WifiHC25Device::startRule);
}

WifiHC25Device::~WifiHC25Device()
{
    // The senders leave the queue before they are recycled, so the queue keeps no pointer to a
    // recycled one.
    if (comAdminPlus)
        comAdminPlus->clear(steps.values());
    for (O_OSender* request : qAsConst(steps))
        O_OSenderCreator::instance()->recycle(request);
}

// Takes the same address as the HTTP configuration; empty when the broker has no IPv4 address,
// which refusal() tests.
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
        // Name "Lab", MAC "A1B2C3D4E5F6" and no password give "AT+WAP=Lab-A1B2C3D4E5F6,NONE".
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

// An empty string means the run may go ahead. Asked both in set() and again in queueRun().
QString WifiHC25Device::refusal() const
{
    if (hc25BreaksCommand(wifiName) || hc25BreaksCommand(wifiPassword))
        return Tr::instance()->wifiNoCommaOrLineBreak;
    if (brokerAddress().isEmpty())
        return tr("The cloud server address is not an IPv4 address: the socket cannot be set!",
            "云服务器地址不是IPv4地址,无法设置Socket!");
    return QString();
}

// Stored unchecked; refusal() judges the value and command() reads it when the access-point step
// is next queued.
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
    // startRule runs on every connection, and the unique connection keeps a reconnect from
    // reporting each timeout twice.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &WifiHC25Device::overtimeOccurred,
        Qt::UniqueConnection);
    writeSender(steps.value(EnterLocal), false);
}

// Each step has a single sender, so queueing it again rewrites the data of that same object.
void WifiHC25Device::doning(int step)
{
    if (!hc25IsRunStep(step))
        return;
    O_OSender* request = steps.value(step);
    request->data = command(step);
    writeSender(request, false);
}

// Sends only the MAC request; the run itself starts from its reply, in dealWithMac, provided a MAC
// was already held.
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
        // The size is fixed here because dealWithMac takes the MAC from the end of the reply,
        // where extra bytes would shift it.
        expectSizes = {macReplySize};
        break;
    default:
        if (hc25IsRunStep(currentName)) {
            // For the other run steps a reply beginning with "OK" is enough.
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
        emit message(tr("WiFi module recognised", "已识别Wifi模块"));
        // Only a first recognition reads the MAC. With one already held, the reply would start a
        // run on a mere reconnect, without set() being called.
        if (mac.isEmpty())
            doning(ReadMac);
        break;
    case ReadMac:
        dealWithMac();
        break;
    case Reset:
        // Reset is queued last and a timeout clears the queue, so this message closes a run.
        emit message(tr("Set; the module restarts!", "设置成功,模块重启!"));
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
    // Must be noted before mac is overwritten: it separates the first read, which only records the
    // MAC, from a later one, which starts the run.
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
    // The id and topic commands contain the MAC, so the run is built only after dealWithMac has
    // stored the current one.
    for (int step = WorkMode; step <= PubTopic; ++step)
        doning(step);
    // The restart goes last, after all the settings have been sent.
    doning(Reset);
}

void WifiHC25Device::overtimeOccurred(O_OSender* request)
{
    // The signal comes from the shared admin, so requests of other devices are passed over.
    if (!request || request->device != this || !comAdminPlus)
        return;
    // The module is in an unknown state: nothing after the silent step may go.
    comAdminPlus->clear();
    // A request of this device that is not a step has no table entry: the queue is cleared but no
    // text is shown.
    const Hc25Step* step = hc25Step(request->name);
    // The table holds untranslated literals; translating here follows the language in force when
    // the timeout occurs.
    if (step && step->timeoutText.english)
        emit message(tr(step->timeoutText.english, step->timeoutText.chinese));
}
