#include "StartOptions.h"

#include "O_OGlobal.h"
#include "O_OKeyValueModel.h"
#include "O_OMqttCloud.h"
#include "O_OQmlDesigner.h"
#include "WifiHC25.h"
#include "WifiHC25Setting.h"

#include <QHostAddress>
#include <QQuickItem>
#include <QQuickWindow>

namespace Endpoints {
const QString brokerHostKey = QStringLiteral("CloudBrokerHost");
const QString brokerPortKey = QStringLiteral("CloudBrokerPort");
const QString hc25Key = QStringLiteral("HC25Address");
} // namespace Endpoints

namespace {

const QString defaultHost = QStringLiteral("127.0.0.1");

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
    if (next.startsWith(QLatin1String("--"))) {
        errors->append(flag + QStringLiteral(" needs a value, not the option ") + next);
        return true;
    }
    *value = next;
    ++*index;
    return true;
}

QString parsePort(const QString& text, quint16* port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    if (!ok || value == 0 || value > 65535)
        return QStringLiteral("not a port number: ") + text;
    *port = static_cast<quint16>(value);
    return QString();
}

// The hc25at root: the AT-command set-up page in a window of its own; the
// user chooses the serial port on the page.
QObject* startHc25At()
{
    auto* window = new QQuickWindow;
    window->setTitle(QStringLiteral("HC25 AT"));
    window->resize(800, 480);
    auto* page = new WifiHC25Setting(window->contentItem());
    page->setSize(window->size());
    QObject::connect(window, &QQuickWindow::widthChanged, page, [page](int width) { page->setWidth(width); });
    QObject::connect(window, &QQuickWindow::heightChanged, page, [page](int height) { page->setHeight(height); });
    window->show();
    return window;
}

// The qmldesigner root: the QML designer's window; it needs no application
// object.
QObject* startQmlDesigner()
{
    auto* window = new O_OQmlDesigner;
    window->show();
    return window;
}

} // namespace

QString parseEndpoint(const QString& text, quint16 defaultPort, Endpoint* endpoint)
{
    QString host = text.trimmed();
    quint16 port = defaultPort;
    if (host.startsWith(QLatin1Char('['))) {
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
        const int colon = host.indexOf(QLatin1Char(':'));
        const QString error = parsePort(host.mid(colon + 1), &port);
        if (!error.isEmpty())
            return error;
        host.truncate(colon);
    }
    if (host.isEmpty() || host.contains(QLatin1Char(' ')))
        return QStringLiteral("not HOST[:PORT]: ") + text;
    endpoint->host = host;
    endpoint->port = port;
    return QString();
}

StartOptions parseStartOptions(int argc, char** argv)
{
    StartOptions options;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (takeValue(argument, QStringLiteral("app"), &i, argc, argv, &options.app, &options.errors))
            continue;
        if (takeValue(argument, QStringLiteral("broker"), &i, argc, argv, &options.broker, &options.errors))
            continue;
        takeValue(argument, QStringLiteral("hc25"), &i, argc, argv, &options.hc25, &options.errors);
    }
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
    return options;
}

namespace Endpoints {

bool store(O_OKeyValueModel* store, const StartOptions& options, QStringList* errors)
{
    if (options.broker.isEmpty() && options.hc25.isEmpty())
        return true;
    if (!store) {
        errors->append(QStringLiteral("the settings store is not open: the endpoints were not stored"));
        return false;
    }
    bool ok = true;
    if (!options.broker.isEmpty()) {
        Endpoint broker;
        parseEndpoint(options.broker, defaultBrokerPort, &broker);
        ok = store->updateText(brokerHostKey, broker.host) && ok;
        ok = store->updateText(brokerPortKey, QString::number(broker.port)) && ok;
    }
    if (!options.hc25.isEmpty()) {
        Endpoint page;
        parseEndpoint(options.hc25, WifiHC25::defaultConfigPort, &page);
        // Kept as given, port included, so the store reads back what was typed.
        const QString text = page.host.contains(QLatin1Char(':'))
                                 ? QStringLiteral("[%1]:%2").arg(page.host).arg(page.port)
                                 : QStringLiteral("%1:%2").arg(page.host).arg(page.port);
        ok = store->updateText(hc25Key, text) && ok;
    }
    if (!ok)
        errors->append(QStringLiteral("the endpoints could not be written to the settings store"));
    return ok;
}

QStringList apply(O_OKeyValueModel* store)
{
    QStringList problems;
    Endpoint broker{defaultHost, defaultBrokerPort};
    Endpoint page{defaultHost, WifiHC25::defaultConfigPort};
    if (store) {
        const QString host = store->getText(brokerHostKey).trimmed();
        if (!host.isEmpty())
            broker.host = host;
        const QString port = store->getText(brokerPortKey).trimmed();
        if (!port.isEmpty()) {
            const QString error = parsePort(port, &broker.port);
            if (!error.isEmpty()) {
                problems << QStringLiteral("CloudBrokerPort: ") + error;
                broker.port = defaultBrokerPort;
            }
        }
        const QString address = store->getText(hc25Key).trimmed();
        if (!address.isEmpty()) {
            const QString error = parseEndpoint(address, WifiHC25::defaultConfigPort, &page);
            if (!error.isEmpty()) {
                problems << QStringLiteral("HC25Address: ") + error;
                page = Endpoint{defaultHost, WifiHC25::defaultConfigPort};
            }
        }
    }
    O_ODEBUG << "cloud broker" << broker.host << broker.port << "HC25 page" << page.host << page.port;
    O_OMqttCloud::setBroker(broker.host, broker.port);
    WifiHC25::setConfigAddress(page.host, page.port);
    return problems;
}

} // namespace Endpoints

const QList<AppRoot>& appRoots()
{
    static const QList<AppRoot> roots{
        {QStringLiteral("hc25at"), QStringLiteral("HC25 WiFi module set-up by AT commands on a serial port"),
         startHc25At},
        {QStringLiteral("qmldesigner"), QStringLiteral("QML screen designer: palette, canvas, object tree and undo"),
         startQmlDesigner},
    };
    return roots;
}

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
