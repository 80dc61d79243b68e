#pragma once
// A 4G (or LAN) module with a PLC-Plus controller on its serial side, as the
// cloud link sees it: what arrives on "$<id>/Receive" goes to the controller
// simulator, and what the controller says is published on "$<id>/Send".
//
// The broker side is Mqtt4GModuleSim's plumbing (libmosquitto's own network
// thread, an independent peer), in its handler mode. The controller side is
// the PlcSim core: requests are fed to it in its own thread, its output is
// forwarded as the module forwards its serial input, in messages of at most
// `pieceSize` bytes (a module sends what its UART buffer holds, so a long
// upload stream arrives in many messages).

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>

class Mqtt4GModuleSim;
class PlcSim;

class PlcCloudRelay : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultPieceSize = 1024;

    // The relay lives in the simulator's thread.
    PlcCloudRelay(PlcSim* sim, const QString& id);
    ~PlcCloudRelay() override;

    // Connects and subscribes; true once the broker confirmed the subscription.
    bool start(const QString& host, quint16 port);
    void stop();

    void setPieceSize(int bytes) { pieceSize = qMax(1, bytes); }
    // Before start: the module verifies the older cloud channel with its
    // control words first (Mqtt4GModuleSim::setControlWords).
    void setControlWords(const QString& version, const QString& password)
    {
        controlVersion = version;
        controlPassword = password;
    }
    bool isAccepted() const;
    QString id() const { return moduleId; }
    // Messages taken from the broker and published to it.
    int requestCount() const { return requests.load(); }
    int publishedCount() const { return published.load(); }

private:
    void forward(const QByteArray& bytes);

    QPointer<PlcSim> sim;
    const QString moduleId;
    std::unique_ptr<Mqtt4GModuleSim> module;
    int pieceSize = defaultPieceSize;
    QString controlVersion;
    QString controlPassword;
    std::atomic<int> requests{0};
    std::atomic<int> published{0};
};
