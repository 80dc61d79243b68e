#include "O_OAir724Device.h"

#include "Kv.h"
#include "O_OAir724.h"
#include "O_OAir724ChineseHeader.h"
#include "O_OAir724ToolBar.h"
#include "O_OBoundedFile.h"
#include "O_OComAdminPlus.h"
#include "O_OFileWriter.h"
#include "O_ODocumentLink.h"
#include "O_ODeviceAir724.h"
#include "O_ODeviceAir724Search.h"
#include "O_ODictionary.h"
#include "O_OGlobal.h"
#include "O_OKvMqttClient2.h"
#include "O_OSerialPortCreator.h"
#include "PagePointDevice.h"
#include "QtMyFile.h"
#include "Tr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

namespace {

const QString ownPreprocessor = QStringLiteral("./bin/x86_64-w64-mingw32-g++");
const QString pointOwner = QStringLiteral("MKRAir724Point");
const QString searchOwner = QStringLiteral("MKRAir724");
constexpr int portsPerSearch = 10;

// "chinese.h" is written whole, never appended in place: a short write
// would leave a broken header that every later build includes.
bool saveWhole(const QString& path, const QByteArray& bytes)
{
    return O_OFileWriter::write(path, bytes, nullptr);
}

// Calls fn on the tool bar in the GUI thread, when the page has one.
template<typename F>
void onToolBar(F fn)
{
    O_OAir724* page = O_OAir724::instance();
    QMetaObject::invokeMethod(
        page,
        [page, fn] {
            if (page->toolBar)
                fn(page->toolBar);
        },
        Qt::QueuedConnection);
}

} // namespace

O_OAir724Device::O_OAir724Device()
{
    serialSettings = {{0, QStringLiteral("COM1")},
                      {1, QStringLiteral("115200")},
                      {2, QStringLiteral("8")},
                      {3, QStringLiteral("N")},
                      {4, QStringLiteral("1")}};
    // The user data folder, not the working folder the program was started
    // in; the file state is read here, on the GUI thread, before the move.
    const QString dataFolder = QtMyFile::instance()->genericSaveDir;
    if (!dataFolder.isEmpty())
        chineseHeaderPath = dataFolder + QStringLiteral("/chinese.h");
    chineseHeaderText = O_OAir724ChineseHeader::text();
    // A child: it moves to worker thread 0 with the controller.
    awaitTimer = new QTimer(this);
    awaitTimer->setSingleShot(true);
    connect(awaitTimer, &QTimer::timeout, this, [this] {
        const QString where = serialPortPlcType == 0 ? serialSettings.value(0) : QString();
        awaitFailed(where.isEmpty() ? tr("no module answered within %1 s", "%1 秒内没有模块应答")
                                          .arg((moduleWaitMs + 999) / 1000)
                                    : tr("no module answered on %1", "%1 上没有模块应答").arg(where));
    });
    // Queued, so that the process is made in the thread the controller is
    // moved to right after construction.
    QMetaObject::invokeMethod(this, [this] { createProcess(); }, Qt::QueuedConnection);
}

O_OAir724Device::~O_OAir724Device() = default;

void O_OAir724Device::createProcess()
{
    if (gccProcess)
        return;
    gccProcess = new QProcess;
    connect(gccProcess, &QProcess::readyReadStandardError, this, [this] {
        const QByteArray errors = gccProcess->readAllStandardError();
        O_ODEBUG << "gcc进程=标准出错===" << errors;
        gccErrors += errors;
        if (errors.contains("compilation terminated."))
            buildFailed = 1;
    });
    connect(gccProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this](int exitCode, QProcess::ExitStatus status) { gccFinished(exitCode, status); });
    connect(gccProcess, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            buildFailedWith(tr("The preprocessor could not be started", "预处理器无法启动") + QStringLiteral(": ")
                            + gccProcess->program());
    });
}

// ------------------------------------------------------------------ build

QString O_OAir724Device::preprocessorProgram() const
{
    return QFileInfo::exists(ownPreprocessor) ? ownPreprocessor : QStringLiteral("g++");
}

void O_OAir724Device::compile(const QString& source, const QString& output, const QStringList& resources,
                              bool download)
{
    // A request that a failed start left standing is honoured by the next
    // build, a plain one included; every failure clears it.
    if (download)
        downloadRequested = true;
    sourcePath = source;
    outputPath = output;
    resourcePaths = resources;
    lastAdded.clear();
    compileGcc();
}

void O_OAir724Device::compileGcc()
{
    createProcess();
    if (gccProcess->state() != QProcess::NotRunning) {
        O_ODEBUG << "    正在编译中!====";
        emit message(tr("A compile is running: this one is not started", "正在编译中"));
        return;
    }
    QStringList arguments{QStringLiteral("-E"), sourcePath, QStringLiteral("-o"), outputPath};
    if (chineseHeaderPath.isEmpty()) {
        buildFailedWith(tr("File save failed", "文件保存失败") + QStringLiteral(": chinese.h (")
                        + tr("there is no user data folder", "没有用户数据文件夹") + QLatin1Char(')'));
        return;
    }
    if (!QFileInfo::exists(chineseHeaderPath) && !saveWhole(chineseHeaderPath, chineseHeaderText)) {
        buildFailedWith(tr("File save failed", "文件保存失败") + QLatin1Char(':') + chineseHeaderPath);
        return;
    }
    arguments << QStringLiteral("-include") << chineseHeaderPath;
    const QString program = preprocessorProgram();
    // Without -undef GCC predefines "linux" and "unix" as 1, and a script's
    // "linux = unix" would become "1 = 1".
    if (program != ownPreprocessor)
        arguments << QStringLiteral("-undef");
    buildFailed = 0;
    gccErrors.clear();
    gccProcess->start(program, arguments, QIODevice::ReadWrite);
}

void O_OAir724Device::gccFinished(int exitCode, int exitStatus)
{
    gccErrors += gccProcess->readAllStandardError();
    if (gccErrors.contains("compilation terminated."))
        buildFailed = 1;
    if (buildFailed || exitStatus != QProcess::NormalExit || exitCode != 0) {
        O_ODEBUG << "编译终止,提示错误!";
        QString text = tr("Compile failed", "编译失败");
        const QString errors = QString::fromUtf8(gccErrors).trimmed();
        if (!errors.isEmpty())
            text += QStringLiteral(":\n") + errors;
        else
            text += QStringLiteral(": ") + tr("exit code", "退出码") + QLatin1Char(' ') + QString::number(exitCode);
        buildFailedWith(text);
        return;
    }
    compileNext();
}

void O_OAir724Device::buildFailedWith(const QString& text)
{
    O_ODEBUG << text;
    downloadRequested = false;
    // Said here: the search for the module goes on, but owes no line.
    if (awaited == Download)
        awaited = NoRequest;
    emit message(text);
    emit buildFinished(false);
}

void O_OAir724Device::compileNext()
{
    QFile file(outputPath);
    if (!file.exists()) {
        O_ODEBUG << "不存在文件:" << outputPath;
        buildFailedWith(tr("No compiled file exists", "不存在编译后的文件") + QLatin1Char(':') + outputPath);
        return;
    }
    bool preprocessed = false;
    // Bounded: what stands in the output's place may be no file at all.
    const O_OBoundedFile::Result generated = O_OBoundedFile::read(outputPath);
    if (!generated.ok()) {
        buildFailedWith(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + outputPath
                        + QStringLiteral(": ") + generated.error);
        return;
    }
    QString text = O_OAir724ScriptText::readGenerated(generated.bytes, &preprocessed);
    text = O_OAir724ScriptText::removeComments(text);
    if (preprocessed) {
        O_ODEBUG << "将unicode转为中文";
        text = O_OAir724ScriptText::decodeUniversalNames(text);
        if (!O_OFileWriter::write(outputPath, text.toUtf8(), nullptr)) {
            // The file still holds the preprocessor's raw text: never send that.
            O_ODEBUG << "清除文件多余的2 #号内容=打开文件失败===";
            buildFailedWith(tr("File save failed", "文件保存失败") + QLatin1Char(':') + outputPath);
            return;
        }
    }
    compileVar(text);
}

void O_OAir724Device::compileVar(const QString& text)
{
    QHash<QString, QString> known;
    QByteArray headerBytes = chineseHeaderText;
    if (QFileInfo::exists(chineseHeaderPath)) {
        // A header that cannot be read is not written over with the
        // defaults and what this pass adds.
        const O_OBoundedFile::Result header = O_OBoundedFile::read(chineseHeaderPath);
        if (!header.ok()) {
            buildFailedWith(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + chineseHeaderPath
                            + QStringLiteral(": ") + header.error);
            return;
        }
        headerBytes = header.bytes;
    }
    known = O_OAir724ScriptText::readDefinitions(headerBytes);
    O_ODEBUG << "=读取翻来的宏定义===" << known.size();
    const O_ODictionary& words = dictionary ? *dictionary : *O_ODictionary::i();
    const O_OAir724ScriptText::Definitions added =
        O_OAir724ScriptText::nameWords(O_OAir724ScriptText::words(text), known, words);
    if (added.isEmpty()) {
        emit message(tr("Compile succeeded", "编译成功") + QStringLiteral(": ") + outputPath);
        emit buildFinished(true);
        download();
        return;
    }
    // The preprocessor did not apply what the last pass appended (a word it
    // does not take as a macro name): another pass would only repeat it.
    if (added == lastAdded) {
        QStringList names;
        for (const auto& definition : added)
            names << definition.first;
        buildFailedWith(tr("These words cannot be named", "这些词无法命名") + QStringLiteral(": ")
                        + names.join(QLatin1Char(' ')));
        return;
    }
    lastAdded = added;
    if (!saveWhole(chineseHeaderPath, headerBytes + O_OAir724ScriptText::definitionLines(added))) {
        buildFailedWith(tr("File save failed", "文件保存失败") + QLatin1Char(':') + chineseHeaderPath);
        return;
    }
    compileGcc();
}

void O_OAir724Device::download()
{
    O_ODEBUG << "下载程序====" << downloadRequested;
    if (!downloadRequested)
        return;
    // The press that asked for it still waits for its module.
    if (awaited != NoRequest) {
        downloadHeld = true;
        return;
    }
    downloadRequested = false;
    if (!deviceAir724) {
        emit message(tr("No module is connected: search the serial ports or choose a module first",
                        "未连接模块:请先搜索串口或选择模块"));
        return;
    }
    QFile file(outputPath);
    if (!file.exists()) {
        emit message(tr("No compiled file exists", "不存在编译后的文件") + QLatin1Char(':') + outputPath);
        return;
    }
    const O_OBoundedFile::Result compiled = O_OBoundedFile::read(outputPath);
    if (!compiled.ok()) {
        emit message(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + outputPath
                     + QStringLiteral(": ") + compiled.error);
        return;
    }
    QByteArray bytes = compiled.bytes;
    if (bytes.isEmpty()) {
        emit message(tr("The compiled program file is empty!", "编译后的程序文件为空!"));
        return;
    }
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    deviceAir724->script = QString::fromUtf8(bytes);
    deviceAir724->resourcePaths = resourcePaths;
    deviceAir724->pendingName = O_ODeviceAir724::CompileDownload;
    // Sent once the module answers on its port again (deviceOnlineAir724).
    if (renewSerialLink(deviceAir724))
        return;
    deviceAir724->doing(O_ODeviceAir724::GetInformation);
}

// ------------------------------------------------------------ connections

O_ODeviceAir724* O_OAir724Device::makeDriver(int mode)
{
    auto* driver = new O_ODeviceAir724;
    driver->communicationMode = mode;
    connect(driver, &O_ODeviceAir724::message, this, &O_OAir724Device::message);
    QPointer<O_ODeviceAir724> guard(driver);
    connect(driver, &O_ODevice::isOnlineChanged, this, [this, guard] {
        if (guard && guard->isOnline)
            deviceOnlineAir724(guard);
    });
    return driver;
}

// Made on first use, in worker thread 0, as the controller's child.
O_ODocumentLink* O_OAir724Device::documentLink()
{
    if (linkHelper)
        return linkHelper;
    O_ODocumentLink::Options options;
    options.pointFlag = pointOwner;
    options.searchPrefix = searchOwner;
    options.searchSettings = {{"8", "N", "1"}};
    options.searchStepMs = searchStep;
    options.searchPorts = portsPerSearch;
    options.shownFlag = &Kv::luaUiVisible;
    options.shownSignal = &Kv::luaUiVisibleChanged;
    linkHelper = new O_ODocumentLink(options, this);
    linkHelper->makeDriver = [this](O_ODocumentLink::Kind kind) -> O_ODevice* {
        O_ODeviceAir724* driver = makeDriver(kind == O_ODocumentLink::Point    ? O_ODeviceAir724::SerialPortPoint
                                             : kind == O_ODocumentLink::Search ? O_ODeviceAir724::SerialPortSearch
                                                                               : O_ODeviceAir724::Mqtt4G);
        if (kind == O_ODocumentLink::Cloud)
            cloudDevice = driver;
        return driver;
    };
    linkHelper->makeProbe = [this] {
        auto* probe = new O_ODeviceAir724Search;
        probe->setFirstTimeout(searchProbeTimeout);
        return probe;
    };
    linkHelper->report = [this](const QString& text) { emit message(text); };
    linkHelper->showPort = [this](bool open, const QString& name) { showPort(open, name); };
    linkHelper->mirror = [this](O_ODevice* device) {
        QList<QMetaObject::Connection> connections;
        connections << connect(static_cast<O_ODeviceAir724*>(device), &O_ODeviceAir724::downloadingChanged, this,
                               &O_OAir724Device::mirrorDownloading);
        mirrorDownloading();
        return connections;
    };
    linkHelper->cloudBound = [this](O_ODevice* device) { deviceOnlineAir724(static_cast<O_ODeviceAir724*>(device)); };
    linkHelper->searchStarted = [this] {
        searchPending = 0;
        if (awaited == NoRequest)
            return;
        awaitedSearch = linkHelper->searchedPorts();
        awaitedPorts = awaitedSearch;
    };
    linkHelper->searchMissed = [this](const QString& port) { searchMissed(port); };
    return linkHelper;
}

void O_OAir724Device::startSerialPort()
{
    if (serialPortPlcType == 1)
        searchPending = 1;
    createDeviceAir724();
    O_OSerialPortCreator::i()->startSearch();
}

void O_OAir724Device::createDeviceAir724()
{
    O_ODEBUG << "==指定串口==" << serialSettings << "==O_OAir724Device当前线程==" << QThread::currentThread();
    O_ODocumentLink* link = documentLink();
    if (serialPortPlcType == 0) {
        connectFailure.clear();
        link->bindPoint(serialSettings, &connectFailure);
        return;
    }
    link->listenToSearch(searchPending == 1);
}

// A download held for a port taken back is not sent to a module that no
// longer answers there, nor later out of the blue.
void O_OAir724Device::searchMissed(const QString& com)
{
    O_ODocumentLink* link = documentLink();
    const QList<O_ODevice*> drivers = link->serialDrivers();
    for (O_ODevice* device : drivers) {
        auto* driver = static_cast<O_ODeviceAir724*>(device);
        if (link->portOf(driver) == com && driver->communicationMode == O_ODeviceAir724::SerialPortSearch
            && !driver->comAdminPlus && driver->pendingName == O_ODeviceAir724::CompileDownload) {
            driver->pendingName = -1;
            emit message(tr("The module did not answer", "模块无应答") + QStringLiteral(": ") + com);
        }
    }
    searchEndedFor(com);
}

// ------------------------------------------------------------ module presses

bool O_OAir724Device::serveOrConnect(int request)
{
    if (currentServes())
        return true;
    const bool seeking = awaited != NoRequest;
    awaited = qMax(awaited, request);
    if (!seeking)
        connectForRequest();
    return false;
}

// The current driver serves a press when it is the one the chosen mode
// reaches: a searched module in search mode, the module on the typed port in
// fixed mode, or the cloud module the user pointed at.
bool O_OAir724Device::currentServes()
{
    O_ODeviceAir724* driver = deviceAir724;
    if (!driver)
        return false;
    if (driver->communicationMode == O_ODevice::Mqtt4G)
        return true;
    O_ODocumentLink* link = documentLink();
    // Its port lost (the module unplugged) or never answering: sought anew.
    // A port that another page took is taken back by the request itself.
    if (!driver->comAdminPlus && link->holdsPort(driver))
        return false;
    if (serialPortPlcType == 1)
        return driver->communicationMode == O_ODevice::SerialPortSearch;
    const QString port = serialSettings.value(0);
    return driver->communicationMode == O_ODevice::SerialPortPoint
           && (port.isEmpty() || link->portOf(driver) == port);
}

void O_OAir724Device::connectForRequest()
{
    awaitedSearch.clear();
    awaitedPorts.clear();
    awaitTimer->start(moduleWaitMs);
    startSerialPort();
    if (awaited == NoRequest)
        return;
    if (serialPortPlcType == 0) {
        if (!connectFailure.isEmpty()) {
            awaitFailed(connectFailure);
            return;
        }
        // Still online on the port it kept: no new answer would come.
        auto* point = static_cast<O_ODeviceAir724*>(documentLink()->pointDriver());
        if (point && point->isOnline && point->comAdminPlus)
            deviceOnlineAir724(point);
        return;
    }
    // The creator reports a list only when it has ports to list.
    if (documentLink()->searchPending())
        awaitFailed(tr("no serial port is listed", "没有列出串口"));
}

void O_OAir724Device::searchEndedFor(const QString& port)
{
    if (awaited == NoRequest || awaitedPorts.removeAll(port) == 0 || !awaitedPorts.isEmpty())
        return;
    awaitFailed(tr("no module answered on %1", "%1 上没有模块应答").arg(awaitedSearch.join(QStringLiteral(", "))));
}

int O_OAir724Device::takeAwaited()
{
    const int request = awaited;
    awaited = NoRequest;
    awaitTimer->stop();
    awaitedPorts.clear();
    return request;
}

void O_OAir724Device::runAwaited(O_ODeviceAir724* driver)
{
    const int request = takeAwaited();
    if (request == Detect) {
        driver->doing(O_ODeviceAir724::GetInformation);
        return;
    }
    // A build still running downloads when it ends.
    if (request == Download && downloadHeld) {
        downloadHeld = false;
        download();
    }
}

void O_OAir724Device::awaitFailed(const QString& why)
{
    const int request = takeAwaited();
    if (request == NoRequest)
        return;
    QString text;
    if (request == Download) {
        downloadRequested = false;
        downloadHeld = false;
        text = tr("The script was not sent", "脚本未发送");
    } else {
        text = tr("No module is connected", "未连接模块");
    }
    text += QStringLiteral(": ") + why;
    // The search reaches only the ports the system lists, and the device
    // list holds the device centre's modules: a module on a cable elsewhere
    // is reached by its port name.
    if (serialPortPlcType == 1) {
        const QString pointer = tr("a module on a cable: %1 under %2, with its port name",
                                   "线缆连接的模块:在%2中选%1并填写端口名称")
                                    .arg(PagePointDevice::pointSerialText(), Tr::instance()->pointDevice);
        text += QStringLiteral(" (") + pointer + QLatin1Char(')');
    }
    emit message(text);
}

void O_OAir724Device::deviceOnlineAir724(O_ODeviceAir724* device)
{
    O_ODEBUG << "deviceOnlineAir724====" << deviceAir724 << device;
    O_ODocumentLink* link = documentLink();
    if (!device) {
        link->follow(nullptr);
        if (deviceAir724) {
            deviceAir724 = nullptr;
            emit deviceAir724Changed();
        }
        return;
    }
    if (device == deviceAir724) {
        link->follow(device);
        // A download held while the port was taken back goes out now.
        if (device->pendingName == O_ODeviceAir724::CompileDownload && !device->downloading)
            device->doing(O_ODeviceAir724::GetInformation);
        runAwaited(device);
        return;
    }
    deviceAir724 = device;
    emit deviceAir724Changed();
    link->follow(device);
    runAwaited(device);
}

bool O_OAir724Device::renewSerialLink(O_ODeviceAir724* driver)
{
    return driver && documentLink()->renew(driver);
}

void O_OAir724Device::mirrorDownloading()
{
    if (!deviceAir724)
        return;
    const bool downloading = deviceAir724->downloading;
    onToolBar([downloading](O_OAir724ToolBar* toolBar) {
        if (toolBar->downloading == downloading)
            return;
        toolBar->downloading = downloading;
        toolBar->setDownloading();
        emit toolBar->downloadingChanged();
    });
}

void O_OAir724Device::showPort(bool open, const QString& portName)
{
    onToolBar([open, portName](O_OAir724ToolBar* toolBar) { toolBar->setSerialPort(open, portName); });
}

void O_OAir724Device::relinkCloud()
{
    documentLink()->relinkCloud();
}

void O_OAir724Device::pointDevice(const QString& id)
{
    O_ODEBUG << "pointDevice====" << id;
    if (id.isEmpty())
        return;
    cloudId = id;
    documentLink()->pointCloud(id);
}
