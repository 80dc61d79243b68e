#include "ApplicationLighting12_12_8_8.h"

#include "La.h"
#include "LightingGatewayServer.h"
#include "LightingItems.h"
#include "O_OColor.h"
#include "O_OColors.h"
#include "O_ODeviceCreator.h"
#include "O_ODeviceModbusPlus.h"
#include "O_OGlobal.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextRect.h"
#include "O_OLayout.h"
#include "O_OTcpServer.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "O_OUi.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>

#include <memory>
#include <utility>

namespace {

constexpr int relayModuleCount = 4;
constexpr int relayPositions = 12;
constexpr int relayPollTimeoutMs = 250;
constexpr int relaySwitchTimeoutMs = 250;
constexpr int relaySwitchGapMs = 35;
constexpr ushort relayStatusRegister = 0;
// Qt's default: one gateway, its re-dials and what else dials the port.
constexpr int relayMaxConnections = 30;

quint16 relayListenPort = ApplicationLighting12_12_8_8::defaultListenPort;
int relayPollLoopMs = ApplicationLighting12_12_8_8::defaultPollLoopMs;
int relayPollGapMs = ApplicationLighting12_12_8_8::defaultPollGapMs;
QHostAddress relayListenAddress(QHostAddress::Any);
// A fixed address of the installation's LAN.
QHostAddress relayGateway(QStringLiteral("192.168.1.200"));

constexpr int legendHeight = 30;
// The band at the window's foot where the program says what happened (the
// root's message line, one line high at this window's width): the modules'
// frames end above it, not under it.
constexpr int footBandHeight = 26;
constexpr int windowMargin = 10;
const QColor notReadColor = QColorConstants::Svg::darkgray;

QString trRelay(const char* source, const char* chinese)
{
    return QCoreApplication::translate("ApplicationLighting12_12_8_8", source, chinese);
}

// What the buttons' colours say, and what a press does.
QQuickItem* buildLegend()
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    row->spacing = 8;
    const QList<QPair<QColor, QString>> keys{
        {notReadColor, trRelay("Not read yet", "未读到")},
        {switchOffColor, trRelay("Off", "关")},
        {switchOnColor, trRelay("On", "开")},
    };
    for (const auto& key : keys) {
        auto* swatch = new QQuickRectangle;
        swatch->setColor(key.first);
        row->push_back(swatch, La(La::Fixed, legendHeight), La());
        auto* label = new O_OTextLeftAuto;
        label->setText(key.second);
        row->push_back(label, La(La::WidthPart, 8), La());
    }
    auto* hint = new O_OTextLeftAuto;
    hint->setText(trRelay("Press an output to switch it on", "点击输出将其打开"));
    row->push_back(hint, La(), La());
    return row;
}

// Address and write in one call, so that no other request comes between
// them. In the master's thread.
void switchOn(O_ODeviceModbusPlus* modbus, int module, ushort coil)
{
    modbus->setModbusAddress(ushort(module));
    modbus->set05(QString(), coil, 1, relaySwitchTimeoutMs, relaySwitchGapMs);
}

// The outputs pressed while no gateway holds the link, each once, in the
// order pressed: module and coil. Touched in the master's thread only.
using HeldPresses = QVector<QPair<int, ushort>>;

} // namespace

ApplicationLighting12_12_8_8::ApplicationLighting12_12_8_8(QObject* parent)
    : QObject(parent)
{
    window = new QQuickWindow;
    connect(window, &QQuickWindow::closing, QCoreApplication::instance(), &QCoreApplication::quit);
    window->setTitle(titleText());
    window->resize(1280, 720);
    // What the link says under the legend: why the gateway cannot connect;
    // empty while the server listens.
    linkStatus = createLinkStatusLine();
    createDevice();
    createUi();
    connectSignal();
    window->showMaximized();
}

QString ApplicationLighting12_12_8_8::titleText()
{
    return trRelay("Intelligent control system", "智能控制系统");
}

quint16 ApplicationLighting12_12_8_8::listenPort()
{
    return relayListenPort;
}

void ApplicationLighting12_12_8_8::setListenPort(quint16 port)
{
    relayListenPort = port;
}

QHostAddress ApplicationLighting12_12_8_8::listenAddress()
{
    return relayListenAddress;
}

void ApplicationLighting12_12_8_8::setListenAddress(const QHostAddress& address)
{
    relayListenAddress = address;
}

QHostAddress ApplicationLighting12_12_8_8::gatewayAddress()
{
    return relayGateway;
}

void ApplicationLighting12_12_8_8::setGatewayAddress(const QHostAddress& address)
{
    relayGateway = address;
}

int ApplicationLighting12_12_8_8::pollLoopMs()
{
    return relayPollLoopMs;
}

void ApplicationLighting12_12_8_8::setPollLoopMs(int ms)
{
    relayPollLoopMs = ms;
}

int ApplicationLighting12_12_8_8::pollGapMs()
{
    return relayPollGapMs;
}

void ApplicationLighting12_12_8_8::setPollGapMs(int ms)
{
    relayPollGapMs = ms;
}

int ApplicationLighting12_12_8_8::outputCount(int module)
{
    return module == 1 || module == 2 ? 12 : module == 3 || module == 4 ? 8 : 0;
}

void ApplicationLighting12_12_8_8::createDevice()
{
    tcpServer = new O_OTcpServer;
    master = new O_ODeviceModbusPlus;
    // Its only write is a relay's switch-on, made without a note.
    master->setWriteWords([](const QString&, ushort coil, const QString&) {
        return QCoreApplication::translate("ApplicationLighting12_12_8_8", "switching relay %1 on", "打开继电器%1")
                .arg(coil + 1);
    });
    tcpServer->moveToThread(O_OThread::i(0));
    master->moveToThread(O_OThread::i(0));
    O_ODeviceModbusPlus* modbus = master;
    const quint32 gateway = relayGateway.toIPv4Address();
    gatewayServer = new LightingGatewayServer(tcpServer, [modbus, gateway](const QHostAddress& peer) {
        const quint32 ipv4 = peer.toIPv4Address();
        LightingGatewayServer::Gateway known;
        known.known = ipv4 == QHostAddress(QHostAddress::LocalHost).toIPv4Address() || (gateway != 0 && ipv4 == gateway);
        if (known.known)
            known.master = modbus;
        return known;
    });
    gatewayServer->moveToThread(O_OThread::i(0));
    connect(gatewayServer, &LightingGatewayServer::listenFailed, this,
            [this](const QString& text) { showLinkStatus(linkStatus, text, false); });
    connect(gatewayServer, &LightingGatewayServer::listening, this,
            [this](const QString& text) { showLinkStatus(linkStatus, text, true); });
    LightingGatewayServer* gateways = gatewayServer;
    const QHostAddress address = relayListenAddress;
    const quint16 port = relayListenPort;
    QMetaObject::invokeMethod(gateways, [gateways, address, port] { gateways->listen(address, port, relayMaxConnections); },
                              Qt::QueuedConnection);
}

void ApplicationLighting12_12_8_8::createUi()
{
    auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsMargins(column, window->contentItem(), windowMargin, windowMargin, windowMargin,
                                   windowMargin + footBandHeight);
    column->push_back(buildLegend(), La(), La(La::Fixed, legendHeight));
    // A line of its own, the window's width: beside the legend the reason
    // was cut to a few words at the smallest size.
    column->push_back(linkStatus, La(), La(La::Fixed, legendHeight));
    O_ODeviceModbusPlus* modbus = master;
    const int loopMs = relayPollLoopMs;
    const int gapMs = relayPollGapMs;
    // A gateway takes the link only once it has answered its admission
    // probe, and a write without a link is lost: a press before that is
    // held, said, and written once a gateway has the link.
    auto held = std::make_shared<HeldPresses>();
    // Queued: the link is set up whole before the first write goes on it.
    connect(modbus, &O_ODevice::connected, modbus, [modbus, held] {
        if (!modbus->comAdminPlus || held->isEmpty())
            return;
        const HeldPresses presses = std::exchange(*held, HeldPresses());
        for (const auto& press : presses) {
            switchOn(modbus, press.first, press.second);
            emit O_ODeviceCreator::instance()->note(
                    trRelay("The gateway answered: switching relay %1 of module %2 on", "网关已应答: 正在打开模块%2的继电器%1")
                            .arg(press.second + 1)
                            .arg(press.first));
        }
    }, Qt::QueuedConnection);
    for (int id = 1; id <= relayModuleCount; ++id) {
        QMetaObject::invokeMethod(modbus, [modbus, id, loopMs, gapMs] {
            modbus->setModbusAddress(ushort(id));
            modbus->bind03Bit(QString::number(id), relayStatusRegister, 1, loopMs, relayPollTimeoutMs, gapMs);
        }, Qt::QueuedConnection);
        auto* group = new O_OGroupBox(O_OColor::randomColor(), 1, La());
        group->title->setText(QString::number(id));
        auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = 6;
        O_OUi::setParentAnchorsMargins(row, group->content, 6);
        for (int p = 1; p <= relayPositions; ++p) {
            if (p > outputCount(id)) {
                row->push_back(new QQuickItem, La(), La());
                continue;
            }
            auto* button = new O_OItemDelegateTextRect;
            button->text->setText(QString::number(p));
            button->rect->setColor(notReadColor);
            buttons[id][p - 1] = button;
            if (auto* clickable = qobject_cast<QQuickAbstractButton*>(button->background)) {
                const ushort coil = ushort(p - 1);
                // A click only ever switches on.
                connect(clickable, &QQuickAbstractButton::clicked, modbus, [modbus, held, id, coil] {
                    if (modbus->comAdminPlus) {
                        switchOn(modbus, id, coil);
                        return;
                    }
                    if (!held->contains({id, coil}))
                        held->append({id, coil});
                    emit O_ODeviceCreator::instance()->message(
                            trRelay("No gateway holds the link yet: relay %1 of module %2 is switched on once the "
                                    "gateway answers",
                                    "网关尚未连接: 模块%2的继电器%1将在网关应答后打开")
                                    .arg(coil + 1)
                                    .arg(id));
                });
            }
            row->push_back(button, La(), La());
        }
        column->push_back(group, La(), La());
    }
}

void ApplicationLighting12_12_8_8::connectSignal()
{
    O_ODeviceModbusPlus* modbus = master;
    QMetaObject::invokeMethod(O_OThread::thread(0), [this, modbus] {
        connect(modbus, &O_ODeviceModbusPlus::received03Bit, this,
                [this](const QString& note, ushort reg, ushort, const QList<bool>& bits) { paint(note, reg, bits); });
    }, Qt::QueuedConnection);
}

void ApplicationLighting12_12_8_8::paint(const QString& note, ushort reg, const QList<bool>& bits)
{
    O_ODEBUG << "modbus接收测试====" << note << reg << bits.size() << bits;
    if (bits.size() != 16 || reg != relayStatusRegister)
        return;
    O_ODEBUG << "modbus接收测试=2===" << note << reg << bits.size() << bits;
    const auto module = buttons.constFind(note.toInt());
    if (module == buttons.constEnd())
        return;
    for (auto it = module->cbegin(); it != module->cend(); ++it)
        it.value()->rect->setColor(bits.at(it.key()) ? switchOnColor : switchOffColor);
}
