/*
 * Turns the command line and the stored settings into endpoints, and starts one of several root
 * windows by name. parseStartOptions() collects option texts and their errors; Endpoints::store()
 * writes the given ones to the settings store, and Endpoints::apply() reads the store back, fills
 * gaps with defaults and hands the results to static setters of the classes that use them.
 * appRoots() is the table of roots, each with a start function and, for some, its own way of
 * showing messages, which sayInRoot() picks. The parsers of single values return an error text,
 * empty on success.
 */
#include "StartOptions.h"
#include "LightingPlan.h"
#include "DTUAutoUpdate.h"
#include "DtuCalls.h"
#include "O_OGlobal.h"
#include "O_OKeyValueModel.h"
#include "O_OLvgl.h"
#include "LvglSimulatorBuilders.h"
#include "O_OLvglSimulator.h"
#include "O_OMqttCloud.h"
#include "TestDTU.h"
#include "TestDTU1In1Out.h"
#include "O_OQmlDesigner.h"
#include "O_OQmlEngine.h"
#include "O_OLvglDesigner.h"
#include "O_OLvglEngine.h"
#include "PageDesignerRoot.h"
#include "WifiHC25.h"
#include "WifiHC25Setting.h"

#include "ApplicationLighting6In12Out.h"
#include "ApplicationLighting12_12_8_8.h"
#include "Application.h"
#include "ApplicationFont.h"
#include "ApplicationImage.h"
#include "XM_RIG_AgingEquipment.h"
#include "ControlMonitorQmlTypes.h"
#include "O_ODataAdmin.h"
#include "RegisterModelQmlTypes.h"
#include "O_ODeviceModel.h"
#include "O_OFileTask.h"
#include "QtMyFile.h"
#include "Tr.h"
#include "Ui.h"
#include "ApplicationPLCHistory.h"
#include "PageProgramPLCRoot.h"
#include "O_OBoundedFile.h"
#include "O_OJsonKeys.h"
#include "RootMessageLine.h"

#include <QSqlDatabase>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <cstdio>

namespace Endpoints {
// The names the settings store keeps the values under. store() writes and apply() reads them, so a
// changed name leaves values stored earlier unread.
const QString brokerHostKey = QStringLiteral("CloudBrokerHost");
const QString brokerPortKey = QStringLiteral("CloudBrokerPort");
const QString hc25Key = QStringLiteral("HC25Address");
const QString lightingListenKey = QStringLiteral("LightingListen");
const QString lightingSiteKey = QStringLiteral("LightingSite");
const QString lightingLabelKey = QStringLiteral("LightingLabel");
const QString dtuBrokerHostKey = QStringLiteral("DtuBrokerHost");
const QString dtuBrokerPortKey = QStringLiteral("DtuBrokerPort");
const QString rigZoneBaseKey = QStringLiteral("RigZoneBase");
} // namespace Endpoints

namespace {

const QString defaultHost = QStringLiteral("127.0.0.1");

// Takes --name=value or --name value. The result says whether the argument was this option, not
// whether its value was good: after an error it is still true, so the caller does not try the
// argument as something else. "--app=rig" and "--app rig" both give "rig"; "--apple" matches
// neither form. Given twice, the later value replaces the earlier.
bool takeValue(const QString& argument, const QString& name, int* index, int argc, char** argv, QString* value,
               QStringList* errors)
{
    const QString flag = QStringLiteral("--") + name;
    if (argument.startsWith(flag + QLatin1Char('='))) {
        *value = argument.mid(flag.size() + 1);
        // "--broker=" would otherwise be dropped without a word.
        if (value->isEmpty())
            errors->append(flag + QStringLiteral(" needs a value"));
        return true;
    }
    if (argument != flag)
        return false;
    if (*index + 1 >= argc) {
        errors->append(flag + QStringLiteral(" needs a value"));
        return true;
    }
    // The next option is no value: taken as one, "--broker --app list" would
    // store "--app" as the broker for every later start.
    const QString next = QString::fromLocal8Bit(argv[*index + 1]);
    // The index is left where it is, so the refused option is read next as an option of its own. A
    // value that does begin with two dashes can be given in the = form.
    if (next.startsWith(QLatin1String("--"))) {
        errors->append(flag + QStringLiteral(" needs a value, not the option ") + next);
        return true;
    }
    *value = next;
    ++*index;
    return true;
}

// Accepts 1 to 65535 and writes *port only then; 0, 65536 and an empty text come back as an error
// and leave the port as it was.
QString parsePort(const QString& text, quint16* port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value == 0 || value > 65535)
        return QStringLiteral("not a port number: ") + text;
    *port = static_cast<quint16>(value);
    return QString();
}

// A root that is one page in a window of its own, following its size.
template<class Page>
QObject* startPageWindow(const QString& title)
{
    auto* window = new QQuickWindow;
    window->setTitle(title);
    window->resize(800, 480);
    auto* page = new Page(window->contentItem());
    // The first size is set by hand, because the change signals below report later changes only.
    // The page is the connections' context, so they end with it.
    page->setSize(window->size());
    QObject::connect(window, &QQuickWindow::widthChanged, page, [page](int width) { page->setWidth(width); });
    QObject::connect(window, &QQuickWindow::heightChanged, page, [page](int height) { page->setHeight(height); });
    window->show();
    return window;
}

QObject* startLighting(const QStringList&)
{
    return new ApplicationLighting6In12Out;
}

// "a.b.c" or "a.b.c.0": the first three bytes of the gateways' addresses.
QString parseSiteNetwork(const QString& text, quint32* network)
{
    // Two dots mean the short form, which gets its last byte here. The low byte of the result has
    // to be 0, so the address of a single gateway, ending in .5 for example, is refused, as is an
    // IPv6 address. *network is written only on success and holds the network in its upper three
    // bytes.
    QString address = text.trimmed();
    if (address.count(QLatin1Char('.')) == 2)
        address += QStringLiteral(".0");
    QHostAddress parsed;
    if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv4Protocol
        || (parsed.toIPv4Address() & 0xFF) != 0)
        return QStringLiteral("not a network A.B.C: ") + text;
    *network = parsed.toIPv4Address();
    return QString();
}

// The simulator's reader ends at the close of the first JSON value: bytes
// behind it (a second description pasted on, a save written over a longer
// one) are not shown, and the user is told so, as the device list tells it.
QString bytesAfterTheDocument(const QByteArray& bytes)
{
    // Parses the text only for its error; the parsed document is thrown away. Errors other than
    // bytes behind the document give an empty text here, so an empty result does not mean that the
    // JSON is good.
    QJsonParseError error;
    QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::GarbageAtEnd)
        return QString();
    return QStringLiteral("%1 (at byte %2): only the description before it is shown")
        .arg(error.errorString())
        .arg(error.offset);
}

// The lvglsim root: the offline simulator on the JSON screen description
// named by the first plain argument.
QObject* startLvglSim(const QStringList& arguments)
{
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "lvglsim: name a JSON screen description to show\n");
        return nullptr;
    }
    const QString path = arguments.first();
    const O_OBoundedFile::Result file = O_OBoundedFile::read(path);
    if (!file.ok()) {
        std::fprintf(stderr, "lvglsim: cannot read %s: %s\n", qPrintable(path), qPrintable(file.error));
        return nullptr;
    }
    const QByteArray& bytes = file.bytes;
    // The simulator's reader would show one of the two members: which one
    // the author meant cannot be known.
    const QString repeated
        = IsScreenDescription(bytes.constData()) ? O_OJsonKeys::firstRepeatedText(bytes) : QString();
    // Only a text that passes as a screen description is searched for repeated keys; any other
    // leaves this empty and is left for simulate() below to judge.
    if (!repeated.isEmpty()) {
        std::fprintf(stderr, "lvglsim: %s: the key \"%s\" is given twice\n", qPrintable(path),
                     qPrintable(repeated));
        return nullptr;
    }
    const QString json = QString::fromUtf8(bytes);
    // The simulator needs the runtime and its clock and starts neither.
    O_OLvgl::instance();
    O_OLvgl::instance()->startTimer();
    // simulate() is static and takes no window, so the window is made first and deleted again,
    // never shown, when the description is refused.
    auto* window = new O_OLvglSimulator;
    if (!O_OLvglSimulator::simulate(json)) {
        std::fprintf(stderr, "lvglsim: %s is no screen description (a JSON object with a page \"quantity\")\n",
                     qPrintable(path));
        delete window;
        return nullptr;
    }
    // What was refused is said where the simulator is started from.
    for (const QString& problem : LvglSimulatorProblems())
        std::fprintf(stderr, "lvglsim: %s: %s\n", qPrintable(path), qPrintable(problem));
    window->show();
    const QString tail = bytesAfterTheDocument(bytes);
    if (!tail.isEmpty()) {
        std::fprintf(stderr, "lvglsim: %s: %s\n", qPrintable(path), qPrintable(tail));
        RootMessageLine::say(window, path + QStringLiteral(": ") + tail);
    }
    return window;
}

// The qmldesigner root: the QML designer's window; it needs no application
// object.
QObject* startQmlDesigner()
{
    // The window is the context of both connections below, so the singleton engine's signals stop
    // reaching the lambdas once the window is gone.
    auto* window = new O_OQmlDesigner;
    // Without the application there is no message window: what the
    // designer refuses is said at the window's foot and where it was
    // started from.
    QObject::connect(O_OQmlEngine::instance(), &O_OQmlEngine::message, window, [window](const QString& text) {
        RootMessageLine::say(window, text);
        std::fprintf(stderr, "qmldesigner: %s\n", qPrintable(text));
    });
    // The texts are compared: withdraw() takes the line away only if it ends in exactly the text
    // sent here, so it has to match the message() it ends.
    QObject::connect(O_OQmlEngine::instance(), &O_OQmlEngine::refusalOver, window,
                     [window](const QString& text) { RootMessageLine::withdraw(window, text); });
    window->show();
    return window;
}

// The LVGL designer is the process's one designer window; as the root, its
// closing ends the program.
QObject* startLvglDesigner()
{
    O_OLvglDesigner* window = O_OLvglDesigner::instance();
    window->isRoot = true;
    QObject::connect(window->engine, &O_OLvglEngine::message, window, [window](const QString& text) {
        RootMessageLine::say(window, text);
        std::fprintf(stderr, "lvgl: %s\n", qPrintable(text));
    });
    QObject::connect(window->engine, &O_OLvglEngine::refusalOver, window,
                     [window](const QString& text) { RootMessageLine::withdraw(window, text); });
    window->show();
    return window;
}

// Qt's own options that take the next argument as their value: that value
// is no plain argument of ours.
bool isQtOptionWithValue(const QString& argument)
{
    // Without this list "-platform offscreen" would leave "offscreen" as the first plain argument,
    // and lvglsim would try to open it as its file. The form -option=value needs no entry, since
    // it begins with a dash and takes no further argument.
    static const QStringList options{
        QStringLiteral("-platform"),    QStringLiteral("-platformpluginpath"), QStringLiteral("-platformtheme"),
        QStringLiteral("-plugin"),      QStringLiteral("-display"),            QStringLiteral("-geometry"),
        QStringLiteral("-qwindowgeometry"), QStringLiteral("-title"),          QStringLiteral("-qwindowtitle"),
        QStringLiteral("-qwindowicon"), QStringLiteral("-style"),              QStringLiteral("-stylesheet"),
        QStringLiteral("-session"),     QStringLiteral("-name"),               QStringLiteral("-dialogs")};
    return options.contains(argument);
}

// The rig root fills a 1280 x 720 window; closing the window ends the
// program, its notifications or history window open or not.
QObject* startRig()
{
    auto* window = new QQuickWindow;
    window->setTitle(QStringLiteral("老化测试"));
    window->resize(1280, 720);
    // sayInRig() finds this item again by a search from the content item; with another parent its
    // messages would go to the line at the window's foot instead.
    auto* root = new XM_RIG_AgingEquipment(window->contentItem());
    root->setSize(window->size());
    QObject::connect(window, &QQuickWindow::widthChanged, root, [root](int width) { root->setWidth(width); });
    QObject::connect(window, &QQuickWindow::heightChanged, root, [root](int height) { root->setHeight(height); });
    // A root has no bottom window: its messages go to the log.
    QObject::connect(root, &XM_RIG_AgingEquipment::message, window,
                     [](const QString& text) { qWarning().noquote() << text; });
    window->show();
    return window;
}

// The hc25at root: the AT-command set-up page in a window of its own; the
// user chooses the serial port on the page.
QObject* startHc25At(const QStringList&)
{
    return startPageWindow<WifiHC25Setting>(QStringLiteral("HC25 AT"));
}

// The older data object with its device list, made once, and published to
// the older documents as "dataAdmin".
void publishLegacyDataAdmin()
{
    // The types are registered before startLegacy() loads its document. The steps that follow look
    // for what is already there, so a second call makes no second device list or file task.
    O_ODataAdmin::registerQmlTypes();
    ControlMonitorQmlTypes::registerButtonsAndSettings();
    ControlMonitorQmlTypes::registerRegisterModels();
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    if (!admin)
        admin = new O_ODataAdmin(QCoreApplication::instance());
    if (!admin->deviceModel()) {
        auto* devices = new O_ODeviceModel;
        devices->setParent(admin);
        admin->set_deviceModel(devices);
    }
    // The links of the stored entries: the data object walked no table when
    // it was made without one.
    admin->addToSqlData();
    // The PLC page points its operations at entries of the device list.
    if (!admin->pointDeviceModel())
        admin->set_pointDeviceModel(admin->deviceModel());
    QQmlEngine* engine = Ui::instance()->engine;
    // The names go into the engine's root context, where its documents can see them, and are set
    // before startLegacy() creates its window from one.
    engine->rootContext()->setContextProperty(QStringLiteral("dataAdmin"), admin);
    engine->rootContext()->setContextProperty(QStringLiteral("TR"), Tr::instance());
    // The PLC page's program files; the open one is the data object's program.
    auto* files = admin->findChild<O_OFileTask*>(QString(), Qt::FindDirectChildrenOnly);
    if (!files) {
        files = new O_OFileTask;
        files->setParent(admin);
        admin->followFileTask(files);
    }
    engine->rootContext()->setContextProperty(QStringLiteral("o_oFileTask"), files);
}

// The legacy root: the older main window on the older data object, made
// here with its device list; no application object. The window shows the
// data object's messages itself.
QObject* startLegacy()
{
    // Has to come first: it provides the data object that is connected below and sets the context
    // names before the document is created.
    publishLegacyDataAdmin();
    // No application object: failures of the program files are said here.
    QObject::connect(QtMyFile::instance(), &QtMyFile::message, O_ODataAdmin::dataAdmin, &O_OData::popUpMsg,
                     Qt::UniqueConnection);
    QQmlEngine* engine = Ui::instance()->engine;
    // The component is local, but the object it creates outlives it. On failure create() gives
    // null, and the errors have to be read here, while the component still exists; the caller gets
    // the null.
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/main.qml")));
    QObject* window = component.create();
    if (!window)
        std::fprintf(stderr, "legacy: %s\n", qPrintable(component.errorString()));
    return window;
}

} // namespace

// "plc" takes the default port, "plc:502" brings its own, and "[::1]:99" needs the brackets for
// its port. Several colons without brackets are taken as a bare IPv6 address with the default
// port. The host is not looked up. *endpoint is written last, so on error it keeps what it held.
QString parseEndpoint(const QString& text, quint16 defaultPort, Endpoint* endpoint)
{
    QString host = text.trimmed();
    quint16 port = defaultPort;
    if (host.startsWith(QLatin1Char('['))) {
        // For "[::1]:99" the bracket is at 4: the host is the 3 characters after the first, "::1",
        // and rest is ":99". An empty rest keeps the default port; anything else has to start with
        // a colon.
        const int close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return QStringLiteral("no closing ] in ") + text;
        const QString rest = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return QStringLiteral("not HOST[:PORT]: ") + text;
            const QString error = parsePort(rest.mid(1), &port);
            if (!error.isEmpty())
                return error;
        }
    } else if (host.count(QLatin1Char(':')) == 1) {
        // "plc:502" has its colon at 3: 502 is the port and the text is cut to "plc". "plc:" is
        // refused, since the empty port is no number.
        const int colon = host.indexOf(QLatin1Char(':'));
        const QString error = parsePort(host.mid(colon + 1), &port);
        if (!error.isEmpty())
            return error;
        host.truncate(colon);
    }
    // Catches what the steps above leave empty, such as "[]" or ":80".
    if (host.isEmpty() || host.contains(QLatin1Char(' ')))
        return QStringLiteral("not HOST[:PORT]: ") + text;
    endpoint->host = host;
    endpoint->port = port;
    return QString();
}

// Goes through the whole command line without stopping at an error; the errors are collected in
// options.errors for the caller. Plain arguments, those without a leading dash, go to
// options.arguments in their order, for the root to use. Nothing is stored or applied here.
StartOptions parseStartOptions(int argc, char** argv)
{
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (takeValue(argument, QStringLiteral("app"), &i, argc, argv, &options.app, &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("broker"), &i, argc, argv, &options.broker, &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("lighting-listen"), &i, argc, argv, &options.lightingListen,
                      &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("lighting-site"), &i, argc, argv, &options.lightingSite,
                      &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("lighting-label"), &i, argc, argv, &options.lightingLabel,
                      &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("hc25"), &i, argc, argv, &options.hc25, &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("rig-base"), &i, argc, argv, &options.rigBase, &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("dtu-broker"), &i, argc, argv, &options.dtuBroker, &options.errors))
            continue;
        if (argument == QLatin1String("--own-folder")) {
            options.ownFolder = true;
            continue;
        }
        // The value of a Qt option is stepped over. Other arguments with a leading dash are passed
        // by without an error and do not count as plain ones.
        if (isQtOptionWithValue(argument))
            ++i;
        else if (!argument.startsWith(QLatin1Char('-')))
            options.arguments << argument;
    }
    // Parsed only for the error; the endpoint is thrown away. store() parses the broker and HC25
    // texts again with the same default ports and does not look at the error, so it counts on
    // options that passed here.
    Endpoint unused;
    if (!options.broker.isEmpty()) {
        const QString error = parseEndpoint(options.broker, Endpoints::defaultBrokerPort, &unused);
        if (!error.isEmpty())
            options.errors << QStringLiteral("--broker: ") + error;
    }
    if (!options.hc25.isEmpty()) {
        const QString error = parseEndpoint(options.hc25, WifiHC25::defaultConfigPort, &unused);
        if (!error.isEmpty())
            options.errors << QStringLiteral("--hc25: ") + error;
    }
    if (!options.lightingListen.isEmpty()) {
        const QString error = parseEndpoint(options.lightingListen, LightingPlan::defaultListenPort, &unused);
        if (!error.isEmpty())
            options.errors << QStringLiteral("--lighting-listen: ") + error;
    }
    quint32 network = 0;
    if (!options.lightingSite.isEmpty()) {
        const QString error = parseSiteNetwork(options.lightingSite, &network);
        if (!error.isEmpty())
            options.errors << QStringLiteral("--lighting-site: ") + error;
    }
    if (!options.dtuBroker.isEmpty()) {
        const QString error = parseEndpoint(options.dtuBroker, DtuCalls::defaultTestBrokerPort, &unused);
        if (!error.isEmpty())
            options.errors << QStringLiteral("--dtu-broker: ") + error;
    }
    return options;
}

namespace Endpoints {

// Writes only what was given, so options left out keep the values stored by an earlier start. With
// none given it succeeds without needing a store; otherwise a missing or closed store is an error.
// Expects options that passed parseStartOptions() without errors.
bool store(O_OKeyValueModel* store, const StartOptions& options, QStringList* errors)
{
    if (options.broker.isEmpty() && options.hc25.isEmpty() && options.dtuBroker.isEmpty()
        && options.lightingListen.isEmpty() && options.lightingSite.isEmpty() && options.lightingLabel.isEmpty()
        && options.rigBase.isEmpty())
        return true;
    // Not stored into a store that could not be opened: given again with the
    // next start, they are no edit the end owes.
    if (!store || !store->database().isOpen()) {
        errors->append(QStringLiteral("the settings store is not open: the endpoints were not stored"));
        return false;
    }
    // In the lines below the write stands left of && ok: the other way round, one failed write
    // would skip all that follow.
    bool ok = true;
    // Stored as host and port, so each can be read back alone.
    const auto storeBroker = [store](const QString& text, quint16 defaultPort, const QString& hostKey,
                                     const QString& portKey) {
        Endpoint broker;
        parseEndpoint(text, defaultPort, &broker);
        // The host's result is kept so that the port is written even if the host was not; both
        // have to succeed.
        const bool hostStored = store->updateText(hostKey, broker.host);
        return store->updateText(portKey, QString::number(broker.port)) && hostStored;
    };
    if (!options.broker.isEmpty())
        ok = storeBroker(options.broker, defaultBrokerPort, brokerHostKey, brokerPortKey) && ok;
    if (!options.hc25.isEmpty()) {
        // The port is always written out, so "wifi" is stored with the default one behind it. An
        // IPv6 host needs its brackets back: "::1:99" has several colons and would be read as a
        // bare address with the default port.
        Endpoint page;
        parseEndpoint(options.hc25, WifiHC25::defaultConfigPort, &page);
        // Kept as given, port included, so the store reads back what was typed.
        const QString text = page.host.contains(QLatin1Char(':'))
                                 ? QStringLiteral("[%1]:%2").arg(page.host).arg(page.port)
                                 : QStringLiteral("%1:%2").arg(page.host).arg(page.port);
        ok = store->updateText(hc25Key, text) && ok;
    }
    if (!options.lightingListen.isEmpty())
        ok = store->updateText(lightingListenKey, options.lightingListen.trimmed()) && ok;
    if (!options.lightingSite.isEmpty())
        ok = store->updateText(lightingSiteKey, options.lightingSite.trimmed()) && ok;
    // Not trimmed, neither here nor on reading: blanks around the label are kept.
    if (!options.lightingLabel.isEmpty())
        ok = store->updateText(lightingLabelKey, options.lightingLabel) && ok;
    if (!options.dtuBroker.isEmpty())
        ok = storeBroker(options.dtuBroker, DtuCalls::defaultTestBrokerPort, dtuBrokerHostKey, dtuBrokerPortKey) && ok;
    if (!options.rigBase.isEmpty())
        ok = store->updateText(rigZoneBaseKey, options.rigBase.trimmed()) && ok;
    if (!ok)
        errors->append(QStringLiteral("the endpoints could not be written to the settings store"));
    return ok;
}

// The lighting server's endpoint, the gateways' network and the site's name;
// the built-in defaults where none is stored.
QStringList applyLighting(O_OKeyValueModel* store)
{
    // Each setting stands alone: one that cannot be read adds a problem and leaves the value in
    // use as it was, and the next is still applied. Without a store there is nothing to read and
    // no problem.
    QStringList problems;
    if (!store)
        return problems;
    const QString listen = store->getText(lightingListenKey).trimmed();
    if (!listen.isEmpty()) {
        Endpoint endpoint;
        const QString error = parseEndpoint(listen, LightingPlan::defaultListenPort, &endpoint);
        // The server listens on this address, so it has to be a numeric one: "localhost" passes
        // parseEndpoint() but not setAddress(), which looks up no names.
        QHostAddress address;
        if (!error.isEmpty())
            problems << QStringLiteral("LightingListen: ") + error;
        else if (!address.setAddress(endpoint.host))
            problems << QStringLiteral("LightingListen: not an address: ") + endpoint.host;
        else {
            LightingPlan::setListenAddress(address);
            LightingPlan::setListenPort(endpoint.port);
            ApplicationLighting12_12_8_8::setListenAddress(address);
            ApplicationLighting12_12_8_8::setListenPort(endpoint.port);
        }
    }
    const QString site = store->getText(lightingSiteKey).trimmed();
    if (!site.isEmpty()) {
        quint32 network = 0;
        const QString error = parseSiteNetwork(site, &network);
        if (error.isEmpty())
            LightingPlan::setSiteNetwork(network);
        else
            problems << QStringLiteral("LightingSite: ") + error;
    }
    const QString label = store->getText(lightingLabelKey);
    if (!label.isEmpty())
        LightingPlan::setProjectLabel(label);
    return problems;
}

namespace {

// A broker kept as host and port under two keys; a stored port that is no
// port falls back to the default and is reported.
void readBroker(O_OKeyValueModel* store, const QString& hostKey, const QString& portKey, Endpoint* broker,
                QStringList* problems)
{
    // broker comes in holding the defaults. Host and port replace them separately, so a stored
    // host with no stored port keeps the default port.
    const QString host = store->getText(hostKey).trimmed();
    if (!host.isEmpty())
        broker->host = host;
    const QString port = store->getText(portKey).trimmed();
    if (port.isEmpty())
        return;
    const quint16 fallback = broker->port;
    const QString error = parsePort(port, &broker->port);
    if (!error.isEmpty()) {
        *problems << portKey + QStringLiteral(": ") + error;
        broker->port = fallback;
    }
}

} // namespace

// The three endpoints are set in any case: without a store, or with entries that cannot be read,
// the defaults are used. A problem does not stop the rest; the texts are returned for the caller
// to show.
QStringList apply(O_OKeyValueModel* store)
{
    QStringList problems;
    Endpoint broker{defaultHost, defaultBrokerPort};
    Endpoint page{defaultHost, WifiHC25::defaultConfigPort};
    Endpoint dtu{defaultHost, DtuCalls::defaultTestBrokerPort};
    if (store) {
        readBroker(store, brokerHostKey, brokerPortKey, &broker, &problems);
        const QString address = store->getText(hc25Key).trimmed();
        if (!address.isEmpty()) {
            // The address is one text, unlike the brokers' two keys, so one error puts both host
            // and port back to the default.
            const QString error = parseEndpoint(address, WifiHC25::defaultConfigPort, &page);
            if (!error.isEmpty()) {
                problems << QStringLiteral("HC25Address: ") + error;
                page = Endpoint{defaultHost, WifiHC25::defaultConfigPort};
            }
        }
        readBroker(store, dtuBrokerHostKey, dtuBrokerPortKey, &dtu, &problems);
    }
    problems += applyLighting(store);
    if (store) {
        const QString rigBase = store->getText(rigZoneBaseKey).trimmed();
        // A text that is no address is reported and leaves zoneBase as it was, as does an empty
        // entry.
        if (!rigBase.isEmpty() && QHostAddress(rigBase).isNull())
            problems << QStringLiteral("RigZoneBase: not an address: ") + rigBase;
        else if (!rigBase.isEmpty())
            XM_RIG_AgingEquipment::options().zoneBase = rigBase;
    }
    O_ODEBUG << "cloud broker" << broker.host << broker.port << "HC25 page" << page.host << page.port
             << "DTU test broker" << dtu.host << dtu.port;
    O_OMqttCloud::setBroker(broker.host, broker.port);
    WifiHC25::setConfigAddress(page.host, page.port);
    DtuCalls::setTestBroker(dtu.host, dtu.port);
    return problems;
}

} // namespace Endpoints

// Tries the root itself, then a window that is its direct child, then its "window" property, and
// last a visible Quick window of the process. A null root goes straight to the last step. The
// result can be null, for which RootMessageLine::say() does nothing.
QQuickWindow* rootWindowOf(QObject* root)
{
    if (auto* window = qobject_cast<QQuickWindow*>(root))
        return window;
    if (root) {
        if (auto* window = root->findChild<QQuickWindow*>(QString(), Qt::FindDirectChildrenOnly))
            return window;
        const QVariant property = root->property("window");
        if (auto* window = qobject_cast<QQuickWindow*>(property.value<QObject*>()))
            return window;
    }
    // A root object that keeps its window apart: the one it has shown.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The first one in Qt's list wins, so this is certain only while a single Quick window is
        // visible. qobject_cast has checked the type before the static_cast.
        if (window->isVisible() && qobject_cast<QQuickWindow*>(window))
            return static_cast<QQuickWindow*>(window);
    }
    return nullptr;
}

namespace {

// A root that is no window leaves window null; there is then no rig to find, and
// RootMessageLine::say() drops the text.
void sayInRig(QObject* root, const QString& text)
{
    QQuickWindow* window = qobject_cast<QQuickWindow*>(root);
    auto* rig = window ? window->contentItem()->findChild<XM_RIG_AgingEquipment*>() : nullptr;
    if (rig)
        rig->showMessage(text);
    else
        RootMessageLine::say(window, text);
}

void sayInBottomWindow(QObject* root, const QString& text)
{
    if (app)
        app->popUpMessage(0, text);
    else
        RootMessageLine::say(rootWindowOf(root), text);
}

void sayInDataAdmin(QObject* root, const QString& text)
{
    if (O_ODataAdmin::dataAdmin)
        O_ODataAdmin::dataAdmin->popUpMsg(text);
    else
        RootMessageLine::say(rootWindowOf(root), text);
}

} // namespace

// Made at the first call and kept until the process ends, so the pointers findAppRoot() gives out
// stay valid. A root's name is what findAppRoot() compares and what enterOwnFolder() uses as a
// folder name, so it has to be unique and fit for a path. A start function can return null, as
// those of lvglsim and inkjet do for an argument they cannot use.
const QList<AppRoot>& appRoots()
{
    static const QList<AppRoot> roots{
        {QStringLiteral("hc25at"), QStringLiteral("HC25 WiFi module set-up by AT commands on a serial port"),
         startHc25At},
        {QStringLiteral("lighting"), QStringLiteral("Lighting control of the plant's distribution boxes"),
         startLighting, nullptr, true},
        {QStringLiteral("lvglsim"), QStringLiteral("LVGL offline simulator on a JSON screen description (a file)"),
         startLvglSim},
        {QStringLiteral("dtu485"), QStringLiteral("DTU production test of the two RS485 ports over MQTT"),
         [](const QStringList&) { return startPageWindow<TestDTU>(QStringLiteral("DTU RS485")); }},
        {QStringLiteral("dtu1in1out"), QStringLiteral("DTU production test of Y1, X1 and Ao over MQTT"),
         [](const QStringList&) { return startPageWindow<TestDTU1In1Out>(QStringLiteral("DTU 1in1out")); }},
        {QStringLiteral("dtuupdate"), QStringLiteral("DTU auto-update: every message DTUs publish on the test broker"),
         [](const QStringList&) { return startPageWindow<DTUAutoUpdate>(QStringLiteral("DTU update")); }},
        {QStringLiteral("qmldesigner"), QStringLiteral("QML screen designer: palette, canvas, object tree and undo"),
         [](const QStringList&) { return startQmlDesigner(); }},
        {QStringLiteral("lvgl"), QStringLiteral("LVGL screen designer: palette, canvas, attribute panel and undo"),
         [](const QStringList&) { return startLvglDesigner(); }},
        {QStringLiteral("lighting2"), QStringLiteral("Lighting control of four relay modules behind one gateway"),
         [](const QStringList&) -> QObject* { return new ApplicationLighting12_12_8_8; }},
        {QStringLiteral("speedtest"),
         QStringLiteral("Speed test: a 921600-baud serial stream plotted live (the port named after it)"),
         [](const QStringList& arguments) {
             // The port may be named after the root; else the test port.
             if (!arguments.isEmpty())
                 Application::setTestPort(arguments.first());
             return Application::ApplicationTest();
         }},
        {QStringLiteral("font"), QStringLiteral("Font tool: 32 font blocks sent to a controller over a serial port"),
         [](const QStringList&) { return new ApplicationFont; }},
        {QStringLiteral("image"), QStringLiteral("Image screen: five pictures chosen by click or by a byte on a serial port"),
         [](const QStringList&) { return new ApplicationImage; }},
        {QStringLiteral("pagedesigner"), QStringLiteral("Page designer: page files, tool bar, canvas and shortcuts"),
         [](const QStringList&) { return startPageDesigner(); }, sayInBottomWindow},
        {QStringLiteral("rig"), QStringLiteral("Burn-in rig: 16 zone controllers on Modbus TCP, port 8080"),
         [](const QStringList&) { return startRig(); }, sayInRig, true, true},
        {QStringLiteral("inkjet"),
         QStringLiteral("Ink-jet line history: the PLC's records and ink levels in live charts (Modbus TCP or serial)"),
         [](const QStringList& arguments) -> QObject* {
             // The PLC may be named after the root, HOST[:PORT]; else the line's address.
             if (!arguments.isEmpty()) {
                 // Without an argument the class keeps its own endpoint. A given one takes the
                 // class's port as its default, and on an error no root object is made.
                 Endpoint plc;
                 const QString error = parseEndpoint(arguments.first(), ApplicationPLCHistory::plcPort(), &plc);
                 if (!error.isEmpty()) {
                     std::fprintf(stderr, "inkjet: %s\n", qPrintable(error));
                     return nullptr;
                 }
                 ApplicationPLCHistory::setPlcEndpoint(plc.host, plc.port);
             }
             return new ApplicationPLCHistory;
         }},
        {QStringLiteral("legacy"),
         QStringLiteral("Older main window: device centre and control monitor on the older data object"),
         [](const QStringList&) { return startLegacy(); }, sayInDataAdmin},
        {QStringLiteral("legacyplc"),
         QStringLiteral("Older PLC programming page: program files, task switcher, task tables and palette"),
         [](const QStringList&) -> QObject* {
             // The page's tool bar needs the application's dialogs and message window.
             Application::forRoot();
             // Comes before the page is started, which works on the data object's device list and
             // program files.
             publishLegacyDataAdmin();
             return startPageProgramPLC();
         },
         sayInBottomWindow},
    };
    return roots;
}

// The one call for showing a text whatever the root: the entry's own function if it has one, else
// the line at the foot of the window that rootWindowOf() finds.
void sayInRoot(const AppRoot& entry, QObject* root, const QString& text)
{
    if (entry.say)
        entry.say(root, text);
    else
        RootMessageLine::say(rootWindowOf(root), text);
}

// With "/data" and the root "rig" the working folder becomes "/data/rig". It changes for the whole
// process, so relative paths used afterwards start from there. On failure the process stays in the
// folder it was in, and the returned text names it.
QString enterOwnFolder(const AppRoot& root, const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return QStringLiteral("there is no user data folder: %1 works in %2").arg(root.name, QDir::currentPath());
    const QString folder = dataFolder + QLatin1Char('/') + root.name;
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        return QStringLiteral("%1 cannot be made or entered: %2 works in %3")
            .arg(folder, root.name, QDir::currentPath());
    return QString();
}

// The name has to match exactly, case included. The pointer leads into the static list of
// appRoots() and must not be deleted; null means no such root.
const AppRoot* findAppRoot(const QString& name)
{
    for (const AppRoot& root : appRoots()) {
        if (root.name == name)
            return &root;
    }
    return nullptr;
}

QString appRootList()
{
    QString text;
    for (const AppRoot& root : appRoots())
        text += root.name + QStringLiteral("  ") + root.description + QLatin1Char('\n');
    return text;
}
