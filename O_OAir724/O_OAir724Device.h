#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include "O_OAir724ScriptText.h"

class O_ODeviceAir724;
class O_ODictionary;
class O_ODocumentLink;
class QProcess;
class QTimer;

// The device controller of the Lua tab: keeps the current module driver,
// builds the open script and downloads it. One instance, made without parent
// by the workspace page and moved to worker thread 0 at once; every operation
// runs there. The GUI side reaches it by queued calls only and hands it a
// copy of what a build needs.
class O_OAir724Device : public QObject
{
    Q_OBJECT
public:
    // What a module button of the tool bar asks of the module.
    enum ModuleRequest { NoRequest, Reconnect, Detect, Download };

    O_OAir724Device();
    ~O_OAir724Device() override;

    // A module button pressed: true when the current driver serves it.
    // Otherwise the serial connection of the chosen mode is started and the
    // request runs once a module comes online there (a download once its
    // build is done); when none does, one line says what was not done and
    // why. A press while a module is being sought joins that search.
    bool serveOrConnect(int request);
    // The press waiting for a module; NoRequest when none waits.
    int awaitedRequest() const { return awaited; }

    void startSerialPort();
    void createDeviceAir724();
    void deviceOnlineAir724(O_ODeviceAir724* device);
    // Connects to the module with this IMEI through the cloud.
    void pointDevice(const QString& id);
    // On showing the Lua tab: the cloud driver back on its module's pair if
    // another tab took it off.
    void relinkCloud();
    // Builds the script at `source` into `output`; with `download` the result
    // then goes to the current module with the resource files.
    void compile(const QString& source, const QString& output, const QStringList& resources, bool download);
    void compileGcc();
    void compileNext();
    void compileVar(const QString& text);
    void download();
    void addCommand(const QString&) {}
    void setModelVisible(int) {}

    // The preprocessor: our own beside the program when present, else the
    // system's GCC.
    QString preprocessorProgram() const;

    // Fixed-port settings: 0 port, 1 baud rate, 2 data bits, 3 parity, 4 stop bits.
    QMap<int, QString> serialSettings;
    // 1 search, 0 fixed port.
    int serialPortPlcType = 1;
    int searchPending = 0;
    O_ODeviceAir724* cloudDevice = nullptr;
    QString cloudId;
    O_ODeviceAir724* deviceAir724 = nullptr;

    int buildFailed = 0;
    QProcess* gccProcess = nullptr;
    QString sourcePath;
    QString outputPath;
    QString chineseHeaderPath;
    QByteArray chineseHeaderText;
    bool downloadRequested = false;
    QStringList resourcePaths;
    // Null: the program's dictionary. Tests hand in their own tables.
    const O_ODictionary* dictionary = nullptr;
    // Ports are tried this far apart (ms) during a search.
    int searchStep = 350;
    // How long a search's probe waits for a port's first answer (ms).
    int searchProbeTimeout = 1000;
    // How long a press waits for a module to come online (ms): a search of
    // ten ports, the module's answer to the probe and to the driver's own.
    int moduleWaitMs = 15000;

signals:
    void serialPortPlcTypeChanged();
    void deviceAir724Changed();
    // A line for the bottom message window.
    void message(const QString& text);
    // A build ended: it reached the download step (true) or failed (false).
    void buildFinished(bool succeeded);

private:
    void createProcess();
    void gccFinished(int exitCode, int exitStatus);
    void buildFailedWith(const QString& text);
    O_ODeviceAir724* makeDriver(int mode);
    O_ODocumentLink* documentLink();
    void searchMissed(const QString& com);
    void mirrorDownloading();
    void showPort(bool open, const QString& portName);
    // A serial driver whose port another page took: the port goes back to
    // the driver's flag and the user is told. True when a renewal started.
    bool renewSerialLink(O_ODeviceAir724* driver);
    bool currentServes();
    void connectForRequest();
    // The waiting press, which no longer waits.
    int takeAwaited();
    void runAwaited(O_ODeviceAir724* driver);
    void awaitFailed(const QString& why);
    void searchEndedFor(const QString& port);

    QByteArray gccErrors;
    O_OAir724ScriptText::Definitions lastAdded;
    // The serial, cloud and current-driver logic the PLC tab shares.
    O_ODocumentLink* linkHelper = nullptr;

    // The press that waits for a module to come online.
    int awaited = NoRequest;
    // Its build is done: the download goes out when the module answers.
    bool downloadHeld = false;
    // The ports of its search, and those still being probed.
    QStringList awaitedSearch;
    QStringList awaitedPorts;
    QTimer* awaitTimer = nullptr;
    // Why the fixed port did not open, from the last start.
    QString connectFailure;
};
