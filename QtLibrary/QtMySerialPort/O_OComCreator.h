#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QSerialPort;
class QTimer;
class O_ODeviceBase;
class O_OSerialPort;
class PriorityGroup;
class QtComAdmin;
struct Senders;
struct SerialPortInfo;

// One serial port of the older stack: the port and the request administrator
// all its traffic goes through (priority group 0).
class ComAdmin : public QObject
{
    Q_OBJECT
public:
    enum Status { NotUsed = 0, HadPointed = 1, HadSearched = 2, Searching = 3 };
    Q_ENUM(Status)

    ComAdmin();
    ~ComAdmin() override;

    QtComAdmin* qtComAdmin = nullptr;
    QSerialPort* serialPort = nullptr;
    QHash<SerialPortInfo*, QList<Senders*>> searchInfo;
    Status status = NotUsed;
    QSet<O_ODeviceBase*> searchedDevices;
    O_OSerialPort* pointLink = nullptr;
    QSet<O_OSerialPort*> pointLinks;

    void setStatus(Status value);
    void clearSearch();
    // Drops the probes queued in group 0, all but the one in flight when
    // keepHead (its reply is being handled). Probes of a finished search only:
    // other traffic of the port stays queued.
    void dropQueuedProbes(bool keepHead);

signals:
    void statusChanged();
};

// The process-wide owner of the serial ports of the older stack: one record
// per port seen by the scans, devices registered on fixed ports through their
// O_OSerialPort links, progress and failures said through message. Lives in
// the thread that first asks for it (the GUI thread, as the application
// object does so first), and every call must come from there.
class O_OComCreator : public QObject
{
    Q_OBJECT
public:
    enum Priority { CheckDevice = 0, SearchRule = 1 };
    Q_ENUM(Priority)

    using PortLister = std::function<QStringList()>;

    static O_OComCreator* instance();

    QMap<QString, ComAdmin*> comAdmins;
    QTimer* timer = nullptr;

    // The system's ports by default; pseudo-terminals are not among them, so
    // tests hand in their own list.
    void setPortLister(PortLister lister);
    // The ports the lister gives now (the controller search lists by it too).
    QStringList portNames() const { return m_portLister(); }
    // The progress line of a search trying `port` (listed as `name`).
    static QString tryOpenText(const QSerialPort* port, const QString& name);

    void init();
    void getSerialPort();
    void startSearchCom();
    void pointComInfo(O_OSerialPort* link);
    // The record of the port a link names, made for a typed name the system
    // does not list (a pseudo-terminal, a port typed as its path) and kept
    // through later scans; null for a text that names no port.
    ComAdmin* portFor(const QString& typed);

    // The search (see the source for its rules).
    void addSearchInfo(const QString& com, Senders* senders, const SerialPortInfo& info);
    void startSearchCom(const QString& com);
    // Asks the links in search mode for their candidates of `com`
    // (getSearchInfo) and starts that port's search.
    void searchCom(const QString& com);
    void hadSearchCom(const QString& com);
    static SerialPortInfo* findHighestBaudRate(QHash<SerialPortInfo*, QList<Senders*>>& infos);
    static int baudRateDelay(unsigned baud);
    // One wait for every probe instead of the wait by baud rate (0: by
    // baud rate), for a line whose far end answers at once.
    void setProbeWait(int ms) { m_probeWait = qMax(0, ms); }

    void serialPortAction(const QString& com, bool open);
    QString locatePriorityGroup(PriorityGroup* group) const;
    QtComAdmin* locateQtComAdmin(PriorityGroup* group) const;
    // A link that goes leaves its port's record; the last one frees the port.
    void forgetLink(O_OSerialPort* link);
    // The system lists a Linux port by its name ("ttyUSB0"), a user may give
    // its path ("/dev/ttyUSB0"): both name the same port.
    static bool samePort(const QString& a, const QString& b);
    // The record of a port, by any of its names; null for none.
    ComAdmin* record(const QString& com) const;

signals:
    void message(QString message);
    // A pointed link's port would not open, with the system's reason; and
    // when it opened: a device's card says it.
    void pointOpenFailed(QString com, QString why);
    void pointOpened(QString com);
    void getPointInfo(QString com);
    void newSeachCom(QString com);
    void getSearchInfo(QString com);
    void missCom(QString com);

public slots:
    void timeoutOccurred();
    void writed();

private:
    O_OComCreator();
    bool openPoint(ComAdmin* record, O_OSerialPort* link, const QString& com);
    void searchOpenFailed(ComAdmin* record, const QString& com);
    // The next settings group of `com`, after the group's signals returned.
    void moveSearchOn(const QString& com);

    PortLister m_portLister;
    int m_probeWait = 0;
    // Ports made for a typed name: no scan lists them, none drops them.
    QSet<QString> m_typed;
};
