#pragma once
// The second lighting application: four relay modules (Modbus slaves 1 to
// 4 with 12, 12, 8 and 8 outputs) behind one gateway that dials in over
// TCP. One button per output: a click switches it on, a poll once a second
// colours it green (on) or red (off).

#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>

class LightingGatewayServer;
class O_ODeviceModbusPlus;
class O_OItemDelegateTextRect;
class O_OTcpServer;
class O_OTextLeftAuto;
class QQuickWindow;

class ApplicationLighting12_12_8_8 : public QObject
{
    Q_OBJECT
public:
    static constexpr quint16 defaultListenPort = 4000;
    static constexpr int defaultPollLoopMs = 1000;

    explicit ApplicationLighting12_12_8_8(QObject* parent = nullptr);

    void createDevice();
    void createUi();
    void connectSignal();

    // Settings read when the application starts.
    // The window's title, in the UI's language.
    static QString titleText();
    static quint16 listenPort();
    static void setListenPort(quint16 port);
    static QHostAddress listenAddress();
    static void setListenAddress(const QHostAddress& address);
    // The installation's gateway; loopback is accepted as well (the plan
    // allows nothing else).
    static QHostAddress gatewayAddress();
    static void setGatewayAddress(const QHostAddress& address);
    // The status poll's loop time; tests shorten it.
    static int pollLoopMs();
    static void setPollLoopMs(int ms);
    // The rest before each status poll; tests shorten it with the loop, so
    // that a poll still goes once per tick.
    static constexpr int defaultPollGapMs = 25;
    static int pollGapMs();
    static void setPollGapMs(int ms);
    // Outputs of module id 1 to 4.
    static int outputCount(int module);

    QQuickWindow* window = nullptr;
    // module id -> output index -> button
    QMap<int, QMap<int, O_OItemDelegateTextRect*>> buttons;
    O_OTcpServer* tcpServer = nullptr;
    // The gateway's rule on that server, in its thread.
    LightingGatewayServer* gatewayServer = nullptr;
    O_OTextLeftAuto* linkStatus = nullptr;
    O_ODeviceModbusPlus* master = nullptr;

private:
    void paint(const QString& note, ushort reg, const QList<bool>& bits);
};
