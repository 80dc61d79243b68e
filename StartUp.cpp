#include "StartUp.h"

#include "O_OCodeEditorResources.h"

#include "Application.h"
#include "O_OEndDeadline.h"
#include "O_OEndWrites.h"
#include "O_OGlobal.h"
#include "O_OMySql2.h"
#include "O_OMainWindow.h"
#include "O_OQuitSignals.h"
#include "O_ORecoveryCopies.h"
#include "O_OShutdown.h"
#include "O_OSerialPortCreator.h"
#include "O_OThread.h"
#include "O_OUnsavedEdits.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "RecoveryCopiesBanner.h"
#include "RootMessageLine.h"
#include "O_ODeviceCreator.h"
#include "StartOptions.h"
#include "Tr.h"
#include "WifiHC25Item.h"

#include <QAbstractSocket>
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QQmlDebuggingEnabler>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStringList>
#include <QSysInfo>
#include <QTcpSocket>
#include <QTextCodec>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTranslator>
#include <QWindow>


#include <cstdio>
#include <cstdlib>
#include <memory>

QThread* mainThread = nullptr;

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initQtKorvaneAppResource()
{
    Q_INIT_RESOURCE(QtKorvaneApp);
}

namespace {

// QML debugging stays available to a debugger that asks for it on the
// command line; without the argument nothing listens.
QQmlDebuggingEnabler qmlDebugging(false);

const QString projectName = QStringLiteral("QtKorvane");
// A short label in UTF-8 hex ("中文标签"), to see in the log whether the
// console shows Chinese.
const char labelHex[] = "e4 b8 ad e6 96 87 e6 a0 87 e7 ad be";
const QByteArray base64Sample = QByteArrayLiteral("123456");

// What the user folder and the settings store report before the message
// window exists; shown there once it does.
QStringList earlyMessages;
QList<QMetaObject::Connection> earlyConnections;

void keepEarly(const QString& text)
{
    O_ODEBUG << text;
    earlyMessages << text;
}

void registerMetaTypes()
{
    qRegisterMetaType<QList<uchar>>("QList<uchar>");
    qRegisterMetaType<QList<ushort>>("QList<ushort>");
    qRegisterMetaType<QList<bool>>("QList<bool>");
    qRegisterMetaType<QList<uint>>("QList<uint>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    qRegisterMetaType<QAbstractSocket::SocketError>("QAbstractSocket::SocketError");
}

// The creator's port-scan timer must be made in worker thread 0, so init()
// runs there, after the move.
void startSerialPortCreator()
{
    O_OSerialPortCreator* creator = O_OSerialPortCreator::i();
    creator->moveToThread(O_OThread::i(0));
    QMetaObject::invokeMethod(
        creator,
        [creator] {
            QThread* worker = O_OThread::i(0);
            O_ODEBUG << "当前次线程====" << QThread::currentThread() << worker
                     << (worker->isRunning() ? "true" : "false") << creator->thread();
            creator->init();
        },
        Qt::QueuedConnection);
}

// The end's last resort, past its deadline and the copies' margins: the
// thread that runs the end is held where no step's bound reaches it.
constexpr int endGuardMarginMs = 700;

[[noreturn]] void endOverdue()
{
    O_OEndWrites::takeTheEnd();
    std::fprintf(stderr, "QtKorvane: the end did not finish within %d ms: the program ends without it\n",
                 O_OThread::quitWait());
    const int said = O_OUnsavedEdits::reportOverdue();
    O_OEndWrites::sayLeftBehind();
    O_OEndWrites::removeUnfinishedTemporaries();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(said > 0 ? O_OUnsavedEdits::exitStatus : O_OShutdown::stuckWorkerStatus);
}

// The end begins with the close of the window that ends the program (the
// root's own, or the last one shown): its close path writes already, and
// those writes keep the end's one deadline.
class EndOnClose : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWindow> rootWindow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Close || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (!window->isVisible() || window->transientParent())
            return false;
        if (window != rootWindow && othersShown(window))
            return false;
        O_OEndDeadline::start();
        return false;
    }

private:
    static bool othersShown(const QWindow* closing)
    {
        for (const QWindow* other : QGuiApplication::topLevelWindows()) {
            if (other != closing && other->isVisible() && !other->transientParent())
                return true;
        }
        return false;
    }
};

EndOnClose* endOnClose = nullptr;

void showEarlyMessages()
{
    for (const QMetaObject::Connection& connection : qAsConst(earlyConnections))
        QObject::disconnect(connection);
    earlyConnections.clear();
    for (const QString& text : qAsConst(earlyMessages))
        app->popUpMessage(0, text);
    earlyMessages.clear();
}

} // namespace

int shutDown(int status)
{
    // Every wait from here on shares one bound (begun already when a
    // window's close began the end).
    O_OEndDeadline::start();
    O_OShutdown::closeModalWindows();
    O_OShutdown::closeShownWindows();
    // What the close paths handed to this thread's queue.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Every open document puts its edit where it must go and answers what
    // came of it, before anything is said: the workers still run for theirs.
    O_OUnsavedEdits::settleAll(O_OEndDeadline::current());
    // The pending saves, then the workers, which run the writes posted to
    // them before they stop.
    bool workersEnded = O_OShutdown::finish();
    // The writes handed to concurrent runs (the lighting groups' file).
    if (!QThreadPool::globalInstance()->waitForDone(O_OEndDeadline::remainingMs(O_OEndDeadline::current()))) {
        std::fprintf(stderr, "QtKorvane: a concurrent run did not end within %d ms: the program ends without it\n",
                     O_OThread::quitWait());
        workersEnded = false;
    }
    // A write its folder held past the deadline: said by its file, its edit
    // kept by the report like any other that did not reach its file.
    const bool writesLeft = O_OEndWrites::leftBehind() > 0;
    if (writesLeft)
        O_OEndWrites::sayLeftBehind();
    int end = workersEnded && !writesLeft ? status : O_OShutdown::stuckWorkerStatus;
    if (O_OUnsavedEdits::report() > 0)
        end = O_OUnsavedEdits::exitStatus;
    if (!workersEnded || writesLeft || O_OEndWrites::leftBehind() > 0) {
        // The stuck job or write still runs: the destruction of the objects
        // and statics it may use would race it, and the application's own
        // end waits for concurrent runs without a bound. Everything that
        // could be saved is; what the unfinished writes made beside their
        // files goes, and the process ends here.
        O_OEndWrites::removeUnfinishedTemporaries();
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(end);
    }
    O_OEndDeadline::disarm();
    return end;
}

void initApplicationResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    initQtKorvaneAppResource();
    // The code editor's schemes and language files live in a static library:
    // its resources exist only once registered.
    initCodeEditorResources();
}

int qMain(int argc, char** argv)
{
    // Our own options are read before Qt sees the arguments, so that a
    // listing or a refusal needs no display.
    // Debug lines come per request and per paint (the schedulers' queues,
    // the monitors): a running program writes none of them unless asked with
    // QT_LOGGING_RULES, which Qt applies after these rules.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const StartOptions options = parseStartOptions(argc, argv);
    if (!options.errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(options.errors.join(QLatin1Char('\n'))));
        return 2;
    }
    const AppRoot* root = nullptr;
    if (options.app == QLatin1String("list")) {
        std::fputs(qPrintable(appRootList()), stdout);
        return 0;
    }
    if (!options.app.isEmpty()) {
        root = findAppRoot(options.app);
        if (!root) {
            std::fprintf(stderr, "unknown app: %s\n", qPrintable(options.app));
            std::fputs(qPrintable(appRootList()), stdout);
            return 2;
        }
    }

    O_ODEBUG << "QSysInfo:: productType()====" << QSysInfo::productType() << QSysInfo::productVersion();
    qDebug() << "安装调试过滤器";
    qInstallMessageHandler(myMessageOutput);
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication application(argc, argv);
    // Whatever holds the end past its deadline, the program still ends.
    O_OEndDeadline::guard(endGuardMarginMs, endOverdue);
    endOnClose = new EndOnClose(&application);
    application.installEventFilter(endOnClose);
    // The quit is ours, in one order (shutDown), however the loop ends.
    O_OQuitSignals::setQuit([](int status) { QCoreApplication::exit(status); });
    // Every root ends through the same quit when the system ends the
    // program, its pending saves written.
    if (!O_OQuitSignals::install())
        keepEarly(QStringLiteral("SIGTERM, SIGINT and SIGHUP could not be caught: ending the program by a signal "
                                 "loses the edits not yet saved"));
    initApplicationResources();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    myQmlRegisterType();
    setGlobalFont(application);
    QCoreApplication::setOrganizationName(projectName);

    // Listing every codec costs each start milliseconds: only for a reader
    // of the debug lines, which are off unless asked for.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        QTextCodec* codec = QTextCodec::codecForLocale();
        O_ODEBUG << "当前编码====" << (codec ? codec->name() : QByteArray()) << QTextCodec::availableCodecs()
                 << QString::fromUtf8(QByteArray::fromHex(labelHex));
    }
    O_ODEBUG << "base编码测试====" << base64Sample.toBase64() << QByteArray::fromBase64(base64Sample.toBase64());

    // A root in a language of its own (the rig's words are Chinese) speaks
    // it throughout, Qt's own dialogs included.
    installTranslator(root && root->chinese);
    registerMetaTypes();
    O_OThread::i(0)->start(QThread::InheritPriority);

    QtMyFile* files = QtMyFile::instance();
    earlyConnections << QObject::connect(files, &QtMyFile::message, &application, keepEarly);
    files->init(projectName);
    O_OUnsavedEdits::setRecoveryFolder(files->genericSaveDir);
    O_ORecoveryCopies::setFolder(files->genericSaveDir);
    O_OMySql2* store = O_OMySql2::instance();
    earlyConnections << QObject::connect(store, &O_OMySql2::message, &application, keepEarly);
    store->init();
    QStringList endpointProblems;
    Endpoints::store(store->keyValue, options, &endpointProblems);
    endpointProblems << Endpoints::apply(store->keyValue);
    for (const QString& problem : qAsConst(endpointProblems))
        keepEarly(problem);
    // Before the root reads its first file: run.sh starts such roots in the
    // same folder wherever it is started from.
    if (root && options.ownFolder && root->keepsFilesInWorkingFolder) {
        const QString problem = enterOwnFolder(*root, files->genericSaveDir);
        if (!problem.isEmpty())
            keepEarly(problem);
    }

    qDebug() << "当前项目是====" << projectName;
    qDebug() << "myFile.saveGenericDir====" << files->genericSaveDir;
    qDebug() << "release mode";

    mainThread = QThread::currentThread();
    O_ODEBUG << "当前主线程====" << mainThread;
    startSerialPortCreator();

    if (root) {
        // A root of its own has no bottom window: what was kept for it is
        // said in its own message place once it is made.
        for (const QMetaObject::Connection& connection : qAsConst(earlyConnections))
            QObject::disconnect(connection);
        earlyConnections.clear();
        std::unique_ptr<QObject> window(root->start(options.arguments));
        // A refused root ends through the same quit as a closed one: worker
        // thread 0 already runs the port scan's start, and leaving it
        // running while the application is torn down crashed once.
        if (!window)
            return shutDown(1);
        QObject* shown = window.get();
        // Its main window is the program, whatever other windows it opened,
        // and its close begins the end.
        QQuickWindow* const main = rootWindowOf(shown);
        O_OMainWindow::endsProgram(main);
        endOnClose->rootWindow = main;
        const auto say = [root, shown](const QString& text) { sayInRoot(*root, shown, text); };
        for (const QString& text : qAsConst(earlyMessages))
            say(text);
        earlyMessages.clear();
        RecoveryCopiesBanner::show(rootWindowOf(shown));
        // The store says an unreadable file once the event loop runs, and
        // every failed write later.
        QObject::connect(store, &O_OMySql2::message, shown, say);
        // A device's write that cannot go out (no gateway has dialled in) is
        // said at the foot of the window too; a root with a message place of
        // its own hears the devices itself.
        if (!root->say) {
            QObject::connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::message, shown, say);
            // What succeeded, on the same line, not in red.
            QObject::connect(O_ODeviceCreator::instance(), &O_ODeviceCreator::note, shown,
                             [shown](const QString& text) { RootMessageLine::note(rootWindowOf(shown), text); });
        }
        return shutDown(O_OQuitSignals::exec());
    }

    MainPage::pages().append(WifiHC25Item::mainPage());
    myMain(nullptr);
    if (app)
        endOnClose->rootWindow = app->mainWindow;
    showEarlyMessages();
    RecoveryCopiesBanner::show(app->mainWindow);
    return shutDown(O_OQuitSignals::exec());
}

void myMain(QQuickWindow* startWindow)
{
    if (startWindow)
        startWindow->deleteLater();
    auto* application = new Application(nullptr);
    if (!startWindow)
        return;
    QPointer<QQuickWindow> start(startWindow);
    auto retire = [start] {
        if (!start)
            return;
        start->hide();
        start->deleteLater();
    };
    if (application->mainWindow)
        QObject::connect(application->mainWindow, &QQuickWindow::activeChanged, startWindow, retire);
    else
        retire();
}

void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    const QByteArray text = msg.toLocal8Bit();
    const char* file = context.file ? context.file : "";
    const char* function = context.function ? context.function : "";
    const unsigned line = static_cast<unsigned>(context.line);
    // One formatted write per line, so lines of several threads do not mix.
    switch (type) {
    case QtDebugMsg:
        std::fprintf(stderr, "%s\n", text.constData());
        break;
    case QtInfoMsg:
        std::fprintf(stderr, "Info: %s (%s:%u, %s)\n", text.constData(), file, line, function);
        break;
    case QtWarningMsg:
        std::fprintf(stderr, "Warning: %s (%s:%u, %s)\n", text.constData(), file, line, function);
        break;
    case QtCriticalMsg:
        std::fprintf(stderr, "Critical: %s (%s:%u, %s)\n", text.constData(), file, line, function);
        break;
    case QtFatalMsg:
        std::fprintf(stderr, "Fatal: %s (%s:%u, %s)\n", text.constData(), file, line, function);
        break;
    }
    std::fflush(stderr);
}

QString globalFontFamily(const QString& productType, const QString& productVersion)
{
    if (productType == QLatin1String("windows") && productVersion == QLatin1String("7"))
        return QStringLiteral("微软雅黑");
    // Not installed on Linux: fontconfig falls back to the CJK font.
    return QStringLiteral("等线");
}

void setGlobalFont(QApplication& app)
{
    QFont font = app.font();
    const QString family = globalFontFamily(QSysInfo::productType(), QSysInfo::productVersion());
    font.setFamily(family);
    O_ODEBUG << "设置字体====" << family;
    font.setWeight(75);
    font.setPointSize(12);
    QApplication::setFont(font);
}

void setEnableHighDpiScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

// Qt's own dialogs (a file dialog's buttons, labels and columns) speak
// Qt's words: without them a Chinese window opens an English Save As.
// Installed before the program's words, which are searched first and so
// keep the buttons the program names itself.
static void installQtTranslator()
{
    auto* qt = new QTranslator(QCoreApplication::instance());
    // "qt" gathers Qt's modules (the widgets' dialogs in qtbase, the Quick
    // controls, multimedia); "qtbase" alone where only it is installed.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const bool loaded = qt->load(chinese, QStringLiteral("qt"), QStringLiteral("_"), folder)
                        || qt->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    if (loaded && QCoreApplication::installTranslator(qt))
        return;
    O_ODEBUG << "Qt's Chinese words are not installed (qttranslations5-l10n): its dialogs stay in English";
    delete qt;
}

void installTranslator(bool load)
{
    if (load) {
        initApplicationResources();
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/QtKorvane_zh_CN.qm"))) {
            qDebug() << "QTranslator====加载失败!";
            load = false;
        } else {
            installQtTranslator();
            load = QCoreApplication::installTranslator(translator);
        }
        if (!load) {
            qDebug() << " qApp->installTranslator====加载失败!";
            delete translator;
        }
    }
    Tr::instance()->isTr = load;
}

AutoConnectTcpPeriods autoConnectTcpPeriods;

QTcpSocket* autoConnectTcp(const QString& host, quint16 port)
{
    static bool open = true;
    auto* socket = new QTcpSocket;
    auto* writeTimer = new QTimer;
    writeTimer->setInterval(autoConnectTcpPeriods.writeMs);
    auto* reconnectTimer = new QTimer;
    reconnectTimer->setInterval(autoConnectTcpPeriods.reconnectMs);

    const QByteArray allOnes = QByteArray::fromHex("0000 0000 000b 0110 0000 0002 04 ffff ffff");
    const QByteArray allZeros = QByteArray::fromHex("0000 0000 000b 0110 0000 0002 04 0000 0000");
    auto connectAgain = [socket, host, port] {
        socket->abort();
        socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    };

    QObject::connect(writeTimer, &QTimer::timeout, socket, [socket, allOnes, allZeros] {
        socket->write(open ? allOnes : allZeros);
        open = !open;
    });
    QObject::connect(reconnectTimer, &QTimer::timeout, socket, connectAgain);
    QObject::connect(socket, &QTcpSocket::connected, socket, [writeTimer, reconnectTimer] {
        reconnectTimer->stop();
        writeTimer->start();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [writeTimer, reconnectTimer, connectAgain] {
        writeTimer->stop();
        reconnectTimer->start();
        connectAgain();
    });
    socket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    return socket;
}

void dumpObject(QObject* root)
{
    static int depth = 0;
    if (!root)
        return;
    for (QObject* child : root->children()) {
        const QString indentation(depth * 4, QLatin1Char(' '));
        qDebug().noquote() << indentation << child;
        ++depth;
        dumpObject(child);
        --depth;
    }
}
