#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Kv;
class O_ODevice;
class QSerialPort;

// The link of one program document to its device, shared by the PLC tab and
// the Lua tab so that both behave alike: the fixed-port and search modes of
// the serial ports, taking a port back from another page, the cloud pair of
// a device id (bound again when the tab is shown), and the current driver,
// whose state the tab mirrors through the connections the document makes.
// The document supplies its drivers and its tool bar's reports through the
// callbacks below. Worker thread 0, like the drivers and the port creator.
class O_ODocumentLink : public QObject
{
    Q_OBJECT
public:
    enum Kind { Point, Search, Cloud };

    struct SearchSetting
    {
        const char* dataBits;
        const char* parity;
        const char* stopBits;
    };

    struct Options
    {
        QString pointFlag;    // the port creator's flag of the fixed port
        QString searchPrefix; // a searched port's flag: prefix + port name
        QList<SearchSetting> searchSettings; // tried in order on every port
        int searchStepMs = 350;              // ports are tried this far apart
        int searchPorts = 10;                // ports tried per search
        // The registry flag of the document's tab and its change signal:
        // showing the tab binds the cloud driver again.
        bool Kv::*shownFlag = nullptr;
        void (Kv::*shownSignal)() = nullptr;
    };

    static const QString searchBaud;

    explicit O_ODocumentLink(const Options& options, QObject* parent = nullptr);
    ~O_ODocumentLink() override;

    // --- given by the document
    // A new driver of that kind; never freed (the creator, the cloud client
    // and the sockets keep pointers to their devices).
    std::function<O_ODevice*(Kind kind)> makeDriver;
    // The probe a searched port answers to.
    std::function<O_ODevice*()> makeProbe;
    // A line for the bottom message window.
    std::function<void(const QString& text)> report;
    // A serial driver's online state changed.
    std::function<void(O_ODevice* driver)> serialDriverChanged;
    // The tool bar's port field.
    std::function<void(bool open, const QString& portName)> showPort;
    // Connects the driver's own state (downloading, screen) to the tab.
    std::function<QList<QMetaObject::Connection>(O_ODevice* driver)> mirror;
    // The cloud driver was bound: the document makes it its current one.
    std::function<void(O_ODevice* driver)> cloudBound;
    // Before the cloud driver is paired with another id.
    std::function<void(O_ODevice* driver, const QString& id)> cloudRepaired;
    // A searched port where no device answered.
    std::function<void(const QString& port)> searchMissed;
    // The pending search took its list of ports.
    std::function<void()> searchStarted;

    // --- serial ports
    // The fixed-port driver on the port of `settings` (0 port, 1 baud rate,
    // 2 data bits, 3 parity, 4 stop bits), or the first one listed when no
    // port is given. The port is opened by the name given, listed or not;
    // the port it had before is given back. False when there is no port to
    // open or it cannot be opened: why goes to `why`, or is reported when
    // no `why` is asked for (a port that does not open is said by the
    // creator).
    bool bindPoint(const QMap<int, QString>& settings, QString* why = nullptr);
    // Listens to the port creator's search; with `ports`, the next list of
    // ports it reports is searched.
    void listenToSearch(bool ports);
    // A serial driver whose port another page took: the port goes back to
    // the driver's flag and the user is told. True while that renewal runs.
    bool renew(O_ODevice* driver);
    QString portOf(O_ODevice* driver) const { return ports.value(driver); }
    QString flagOf(O_ODevice* driver) const { return flags.value(driver); }
    bool isSerial(O_ODevice* driver) const { return flags.contains(driver); }
    // The port a serial driver's link runs on; null for other links.
    QSerialPort* serialPort(O_ODevice* driver) const;
    O_ODevice* pointDriver() const { return point; }
    QList<O_ODevice*> serialDrivers() const { return flags.keys(); }
    bool searchPending() const { return pending; }
    // The ports the last search probes, in the order it tries them.
    QStringList searchedPorts() const { return searched; }
    // A serial driver whose port is still its own, bound to it or not (an
    // unplugged module leaves it unbound); false once another page took it.
    bool holdsPort(O_ODevice* driver) const;

    // --- cloud
    // The cloud driver on the pair of that id ("$id/Send", "$id/Receive").
    // A new id clears the pair first, dropping what is queued there; what
    // another tab had queued is reported, not dropped without a word.
    void pointCloud(const QString& id);
    // On showing the tab: the cloud driver back on its pair if another tab
    // took it off, while it is the current driver or none is.
    void relinkCloud();
    O_ODevice* cloudDriver() const { return cloud; }
    QString cloudId() const { return lastCloudId; }

    // --- current driver
    // The driver the tab works with now; its former driver's state no longer
    // reaches the tab. True when it changed.
    bool follow(O_ODevice* driver);
    O_ODevice* current() const;

private:
    void portsDiscovered(const QList<QString>& names);
    void searchCompleted(const QString& port, const QString& flag, bool found);
    void watchOnline(O_ODevice* driver);
    void reportDroppedRequests(const QString& subscribeTopic, const QString& id);
    void dropConnections();

    Options options;
    QMap<int, QString> pointSettings;
    O_ODevice* point = nullptr;
    QHash<O_ODevice*, QString> ports; // the port of each serial driver
    QHash<O_ODevice*, QString> flags; // the creator's flag of each serial driver
    QSet<O_ODevice*> renewing;
    bool pending = false;
    QStringList searched;

    O_ODevice* cloud = nullptr;
    QString lastCloudId;
    QString pairedId;

    QPointer<O_ODevice> currentDriver;
    QList<QMetaObject::Connection> connections;
};
