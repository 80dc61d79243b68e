#include "Kv.h"

#include "Application.h"
#include "MainItem.h"
#include "O_O.h"
#include "O_ODevice.h"
#include "O_ODeviceQml.h"
#include "O_OComCreator.h"
#include "O_ODeviceUi.h"
#include "O_OBoundedFile.h"
#include "O_OExclusiveName.h"
#include "O_OGlobal.h"
#include "O_OJsonKeys.h"
#include "O_OSerialPort.h"
#include "O_OKvMqttClient2.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCIdentification.h"
#include "O_OStackLayoutView.h"
#include "O_OTcpServer.h"
#include "O_OTcpServerQml.h"
#include "O_OTcpSocket.h"
#include "O_OTcpSocketQml.h"
#include "O_OThread.h"
#include "O_OUi.h"
#include "PageDevice.h"
#include "QtMyFile.h"
#include "Ui.h"

#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

#include <algorithm>

const QString Kv::uiPath = QStringLiteral("uiPath");
const QString Kv::IMEI = QStringLiteral("IMEI");
const QString Kv::COM = QStringLiteral("COM");
const QString Kv::baudRate = QStringLiteral("baudRate");
const QString Kv::dataBit = QStringLiteral("dataBit");
const QString Kv::parityBit = QStringLiteral("parityBit");
const QString Kv::stopBit = QStringLiteral("stopBit");
const QString Kv::password = QStringLiteral("password");
const QString Kv::postscript = QStringLiteral("postscript");
const QString Kv::deviceTpye = QStringLiteral("deviceTpye");
const QString Kv::PLC_SerialPort = QStringLiteral("PLC-SerialPort");
const QString Kv::PLC_4G = QStringLiteral("PLC-4G");
const QString Kv::PLC_WiFi = QStringLiteral("PLC_WiFi");
const QString Kv::Modbus_4G = QStringLiteral("Modbus-4G");
const QString Kv::Modbus_COM = QStringLiteral("Modbus-COM");
const QString Kv::fileName = QStringLiteral("deviceInfos.json");

namespace {

const QString serialNumberKey = QStringLiteral("SerialNumber");
const QString fourGDocument = QStringLiteral(":/PLC_4G.qml");

// The greatest key's last character decides the next one; a character from
// code 255 on has no successor that stays a valid, greater key (the old
// "plus one modulo 256" went down, and the top of the UTF-16 range wraps or
// lands on a lone surrogate that does not survive the UTF-8 file), so such a
// key is extended instead, which is always greater and therefore unused.
QString successor(const QString& greatest)
{
    if (greatest.isEmpty())
        return QStringLiteral("0");
    const QChar last = greatest.back();
    QString next = greatest;
    if (last == QLatin1Char('z') || last.unicode() >= 255)
        next.append(QLatin1Char('0'));
    else if (last == QLatin1Char('9'))
        next.back() = QLatin1Char('A');
    else if (last == QLatin1Char('Z'))
        next.back() = QLatin1Char('a');
    else
        next.back() = QChar(last.unicode() + 1);
    return next;
}

// What a device's card line says besides its connection, by key (gone when
// empty); the card shows it at once.
void putCardText(const Kv* kv, QMap<QString, QString>& texts, const QString& key, const QString& text)
{
    if (text.isEmpty())
        texts.remove(key);
    else
        texts.insert(key, text);
    const int at = kv->row(key);
    if (at >= 0 && app && app->pageDevice)
        app->pageDevice->refreshCard(at);
}

} // namespace

Kv* Kv::instance()
{
    // Never freed: device pages may still read the flags while the process ends.
    static Kv* const registry = new Kv;
    return registry;
}

QString Kv::filePath()
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + fileName;
}

QString Kv::nextKey(const QStringList& keys)
{
    QString greatest;
    for (const QString& key : keys) {
        if (key > greatest)
            greatest = key;
    }
    // An empty greatest key with other keys cannot be: it is only the greatest
    // when it is the one key, and "0" is then free.
    return successor(greatest);
}

void Kv::refreshDeviceInfo()
{
    if (!heldList.isEmpty()) {
        newDeviceInfo = QJsonObject();
        writeFile();
        return;
    }
    const QString key = nextKey(deviceInfos.keys());
    newDeviceInfo.insert(serialNumberKey, key);
    for (auto it = newDeviceInfo.constBegin(); it != newDeviceInfo.constEnd(); ++it)
        addProperty(key, it.key(), it.value().toVariant().toString());
    const QJsonObject record = deviceInfos.value(key).toObject();
    createDevice(key, record);
    newDeviceInfo = QJsonObject();
    // A record whose page could not be made has been removed, and the
    // removal has written the list already.
    if (!deviceInfos.contains(key))
        return;
    emit deviceInfosChanged();
    writeFile();
}

void Kv::addProperty(QString property, QString value)
{
    newDeviceInfo.insert(property, value);
}

void Kv::addProperty(const QString& key, const QString& property, const QString& value)
{
    QJsonObject record = deviceInfos.value(key).toObject();
    record.insert(property, value);
    deviceInfos.insert(key, record);
}

bool Kv::writeFile()
{
    // A list that could be neither read nor kept aside is never written
    // over: that would replace every record with the few made since.
    if (!heldList.isEmpty()) {
        popUpMessage(tr("The device list \"%1\" cannot be read and no copy of it could be made, so the change "
                        "is not saved: the list on disk stays as it is. To start a new list, move or rename "
                        "that file and start the program again.")
                         .arg(heldList));
        return false;
    }
    const QByteArray text = QJsonDocument(deviceInfos).toJson(QJsonDocument::Indented);
    QString error;
    if (QtMyFile::instance()->fileSaveInPath(text, filePath(), &error)) {
        edits.written(filePath());
        return true;
    }
    edits.failed(filePath(), error, text);
    // The file layer has said why; the user must also know what is at stake.
    popUpMessage(tr("The device list was not saved: the change lasts only until the program ends."));
    return false;
}

void Kv::keepUnreadableCopy(const QString& path, const QString& why)
{
    const QString copy = O_OBoundedFile::keepAside(
            path, O_OExclusiveName::numbered(path + QLatin1Char('.')
                                                     + QDateTime::currentDateTime().toString(
                                                             QStringLiteral("yyyyMMdd-hhmmss-zzz")),
                                             QStringLiteral(".unreadable")));
    if (!copy.isEmpty()) {
        popUpMessage(tr("The device list \"%1\" cannot be read (%2); it is kept as \"%3\" "
                        "and the next change of the list replaces it.")
                         .arg(path, why, copy));
    } else {
        heldList = path;
        popUpMessage(tr("The device list \"%1\" cannot be read (%2) and no copy could be made; it is kept "
                        "as it is and no change of the list is saved. To start a new list, move or rename "
                        "that file and start the program again.")
                         .arg(path, why));
    }
}

void Kv::openFile()
{
    const QString path = filePath();
    // No file yet is the ordinary first start.
    if (!QFileInfo::exists(path))
        return;
    const O_OBoundedFile::Result file = O_OBoundedFile::read(path);
    if (!file.ok()) {
        keepUnreadableCopy(path, file.error);
        return;
    }
    const QByteArray& text = file.bytes;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        keepUnreadableCopy(path, text.isEmpty() ? tr("it is empty") : error.errorString());
        return;
    }
    if (!document.isObject()) {
        keepUnreadableCopy(path, tr("it holds no device records"));
        return;
    }
    // A list edited by hand may give a key twice: the reader would keep one
    // of the two records, and the next write would drop the other for good.
    const QString repeated = O_OJsonKeys::firstRepeatedText(text);
    if (!repeated.isEmpty()) {
        keepUnreadableCopy(path, tr("the key \"%1\" is given twice").arg(repeated));
        return;
    }
    deviceInfos = document.object();
    const QStringList keys = deviceInfos.keys();
    for (const QString& key : keys)
        createDevice(key, deviceInfos.value(key).toObject());
    emit deviceInfosChanged();
}

void Kv::createDevice(const QString& key, const QJsonObject& record)
{
    if (!record.contains(uiPath))
        return;
    QString path = record.value(uiPath).toString();
    if (path.isEmpty() && record.contains(IMEI))
        path = fourGDocument;
    uiItems.insert(key, nullptr);
    QQuickItem* item = createItem(key, path, record);
    if (item) {
        uiItems.insert(key, item);
        placeItem(item);
        return;
    }
    popUpMessage(tr("User Interface cannot be generated", "界面无法生成") + QStringLiteral("! ") + path);
    removeDevice(key);
}

void Kv::placeItem(QQuickItem* item)
{
    QQuickItem* area = app->mainItem->deviceUiArea;
    item->setParent(area);
    item->setParentItem(area);
    O_OUi::anchorsFill(item, area);
    item->setVisible(false);
}

QQuickItem* Kv::createItem(const QString& key, const QString& path, const QJsonObject& record)
{
    if (!app || !app->mainItem || key.isEmpty() || path.isEmpty())
        return nullptr;
    if (!path.startsWith(QStringLiteral(":/")))
        return nullptr;
    Ui* ui = Ui::instance();
    QQmlEngine* engine = ui->engine;
    auto* context = new QQmlContext(engine->rootContext(), engine);
    context->setContextProperty(QStringLiteral("UserData"), QVariant(record.toVariantMap()));
    QObject* created = ui->create(QUrl(QStringLiteral("qrc") + path), context);
    auto* item = qobject_cast<QQuickItem*>(created);
    if (!item) {
        delete created;
        delete context;
        return nullptr;
    }
    // The context goes with the item, never before it.
    context->setParent(item);
    return item;
}

void Kv::removeDevice(const QString& key)
{
    const auto found = uiItems.find(key);
    if (found != uiItems.end()) {
        if (QQuickItem* item = found.value())
            item->deleteLater();
        uiItems.erase(found);
    }
    if (!deviceInfos.contains(key))
        return;
    deviceInfos.remove(key);
    deviceLinks.remove(key);
    deviceFailures.remove(key);
    writeFile();
    emit deviceInfosChanged();
}

void Kv::removeDevice(int index)
{
    const QStringList keys = deviceInfos.keys();
    if (index < 0 || index >= keys.size())
        return;
    removeDevice(keys.at(index));
}

void Kv::showDevice(const QString& key)
{
    for (auto it = uiItems.constBegin(); it != uiItems.constEnd(); ++it) {
        if (QQuickItem* item = it.value())
            item->setVisible(it.key() == key);
    }
}

// The index is a card's row, and the cards follow the records; a record
// without a page has a card but no entry in uiItems, so counting uiItems
// would show another device's page.
void Kv::showDevice(int index)
{
    const QStringList keys = deviceInfos.keys();
    if (index < 0 || index >= keys.size())
        return;
    showDevice(keys.at(index));
}

int Kv::row(const QString& key) const
{
    return deviceInfos.keys().indexOf(key);
}

void Kv::setDeviceOnline(QString SerialNumber, bool ON)
{
    if (!uiItems.contains(SerialNumber))
        return;
    const int at = row(SerialNumber);
    if (at < 0)
        return;
    // SVG green lightened by 150 and SVG gray.
    const QColor colour = ON ? QColor(0, 128, 0).lighter(150) : QColor(128, 128, 128);
    if (app && app->pageDevice)
        app->pageDevice->setHeadPortraitColor(at, colour);
}

void Kv::setDeviceText(QString SerialNumber, QString text)
{
    if (!uiItems.contains(SerialNumber))
        return;
    const int at = row(SerialNumber);
    if (at >= 0 && app && app->pageDevice)
        app->pageDevice->setSignalIntensity(at, text);
}

void Kv::admitDialIn(QObject* tcpServer)
{
    auto* face = qobject_cast<O_OTcpServerQml*>(tcpServer);
    if (!face)
        return;
    const O_OTcpAdmission::Identification identification = O_OPLCIdentification::dialIn();
    QPointer<O_OTcpServer> server = face->tcpServer;
    // Queued before the page's listen, so no connection comes in unscreened.
    QMetaObject::invokeMethod(
        server,
        [server, identification] {
            if (server)
                server->setAdmission(new O_OTcpAdmission(identification));
        },
        Qt::QueuedConnection);
}

void Kv::setDeviceLink(QString SerialNumber, QString identity, QString address)
{
    putCardText(this, deviceLinks, SerialNumber,
                address.isEmpty() ? QString() : identity + QStringLiteral(" · ") + address);
}

void Kv::setDeviceFailure(QString SerialNumber, QString text)
{
    putCardText(this, deviceFailures, SerialNumber, text);
}

void Kv::setDeviceLinkReleased(QString SerialNumber, QString text)
{
    putCardText(this, deviceLinks, SerialNumber, text);
}

QString Kv::comName(QString com) const
{
    return O_O::checkComName(com.trimmed());
}

bool Kv::samePort(QString a, QString b) const
{
    return O_O::samePort(a, b);
}

QString Kv::portNotOpenText(QString why) const
{
    return tr("the port cannot be opened: %1", "串口无法打开: %1").arg(why);
}

QObject* Kv::createModbusCOM(QString com, QString baudRate, QString dataBits, QString parity, QString stopBits,
                             QObject* parent)
{
    auto* device = new O_ODeviceUi(parent);
    device->setCommunicationMode(O_ODeviceBase::SerialPortPoint);
    // One name as the other serial paths use it: "3" and "com3" are COM3,
    // a Linux name stays as it is (prefixing "COM" would name no port).
    const QString name = O_O::checkComName(com);
    if (!device->serialPort->setPointCom(name, baudRate, dataBits, parity, stopBits)) {
        popUpMessage(tr("COM name does not match", "COM名字不符合") + QLatin1Char(':') + com);
        return device;
    }
    // The port is had by the name typed, listed by the system or not (a
    // pseudo-terminal, "/dev/ttyS0"); a port that will not open is said, on
    // the card of the device whose page made the link too.
    O_OComCreator* creator = O_OComCreator::instance();
    watchPointPorts();
    const QString key = cardKeyOf(parent);
    if (!key.isEmpty())
        pointCards.append({device, key});
    creator->portFor(name);
    creator->pointComInfo(device->serialPort);
    return device;
}

QString Kv::cardKeyOf(QObject* object) const
{
    for (QObject* at = object; at; at = at->parent()) {
        for (auto it = uiItems.cbegin(); it != uiItems.cend(); ++it) {
            if (it.value() == at)
                return it.key();
        }
    }
    return QString();
}

void Kv::watchPointPorts()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    auto onCards = [this](const QString& com, const QString& text) {
        pointCards.erase(std::remove_if(pointCards.begin(), pointCards.end(),
                                        [](const PointCard& card) { return card.first.isNull(); }),
                         pointCards.end());
        for (const PointCard& card : qAsConst(pointCards)) {
            if (O_O::samePort(card.first->serialPort->pointCom, com))
                setDeviceFailure(card.second, text);
        }
    };
    O_OComCreator* creator = O_OComCreator::instance();
    connect(creator, &O_OComCreator::pointOpenFailed, this,
            [this, onCards](const QString& com, const QString& why) { onCards(com, portNotOpenText(why)); });
    connect(creator, &O_OComCreator::pointOpened, this,
            [onCards](const QString& com) { onCards(com, QString()); });
}

void Kv::popUpMessage(QString text)
{
    if (app)
        app->popUpMessage(0, text);
    else
        O_ODEBUG << text;
}

void Kv::setKvMqttDv(QObject* dv, QString SerialNumber, QString imei)
{
    auto* face = qobject_cast<O_ODeviceQml*>(dv);
    if (!face || imei.trimmed().size() < 15) {
        if (app)
            app->autoBottom(QStringLiteral("device = null Or imei's size < 15;"));
        return;
    }
    QPointer<O_ODevice> device = face->device;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [this, device, SerialNumber, imei] {
            if (!device)
                return;
            O_OKvMqttClient2* client = O_OKvMqttClient2::instance();
            // Read and set only here, on worker thread 0.
            static bool intensityConnected = false;
            if (!intensityConnected) {
                intensityConnected = true;
                connect(client, &O_OKvMqttClient2::signalIntensity, this,
                        [this](const QString& key, const QString& text) { setDeviceText(key, text); });
            }
            client->setKvMqttDv(device, SerialNumber, imei);
        },
        Qt::QueuedConnection);
}

void Kv::clearKvMqttDevice(QObject* device)
{
    auto* face = qobject_cast<O_ODeviceQml*>(device);
    if (!face)
        return;
    QPointer<O_ODevice> behind = face->device;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [behind] {
            if (behind)
                O_OKvMqttClient2::instance()->clearDevice(behind);
        },
        Qt::QueuedConnection);
}

void Kv::setKvMqttDvZombie(QObject* device)
{
    auto* face = qobject_cast<O_ODeviceQml*>(device);
    if (!face)
        return;
    QPointer<O_ODevice> behind = face->device;
    QMetaObject::invokeMethod(
        O_OThread::thread(0),
        [behind] {
            if (behind)
                O_OKvMqttClient2::instance()->zombieDevice(behind);
        },
        Qt::QueuedConnection);
}

void Kv::stackLayoutViewAndroidPop()
{
    if (app && app->mainItem && app->mainItem->phoneStack)
        app->mainItem->phoneStack->pop();
}

void Kv::setTcpSocket_PLCWiFi(QObject* tcpSocket)
{
    auto* face = qobject_cast<O_OTcpSocketQml*>(tcpSocket);
    QPointer<O_OTcpSocket> socket = face ? face->tcpSocket : nullptr;
    QPointer<O_OPLCDevice> document = O_OPLC::instance()->plcDevice;
    if (!socket || !document)
        return;
    // The program document takes the socket in its own thread.
    QMetaObject::invokeMethod(
        document,
        [document, socket] {
            if (document && socket)
                document->setTcpSocket_PLCWiFi(socket);
        },
        Qt::QueuedConnection);
}

QQuickItem* Kv::runDevice(const QString& key)
{
    const UiDevice entry = uiDevices.value(key);
    if (!entry.dv || !app || !app->mainItem)
        return nullptr;
    const QString path = deviceInfos.value(key).toObject().value(uiPath).toString();
    const QByteArray text = O_OBoundedFile::read(path).bytes;
    if (text.trimmed().isEmpty())
        return nullptr;
    Ui* ui = Ui::instance();
    auto* context = new QQmlContext(ui->engine->rootContext(), entry.dv.data());
    context->setContextProperty(QStringLiteral("Dv"), entry.dv.data());
    auto* item = qobject_cast<QQuickItem*>(ui->create(text, QUrl(path), context));
    if (!item)
        return nullptr;
    placeItem(item);
    uiDevices[key].item = item;
    return item;
}

void Kv::set_dvCenterVisible(bool value)
{
    if (dvCenterVisible == value)
        return;
    dvCenterVisible = value;
    emit dvCenterVisibleChanged();
}

void Kv::set_userCenterVisible(bool value)
{
    if (userCenterVisible == value)
        return;
    userCenterVisible = value;
    emit userCenterVisibleChanged();
}

void Kv::set_plcUiVisible(bool value)
{
    if (plcUiVisible == value)
        return;
    plcUiVisible = value;
    emit plcUiVisibleChanged();
}

void Kv::set_luaUiVisible(bool value)
{
    if (luaUiVisible == value)
        return;
    luaUiVisible = value;
    emit luaUiVisibleChanged();
}

void Kv::set_wifiUiVisible(bool value)
{
    if (wifiUiVisible == value)
        return;
    wifiUiVisible = value;
    emit wifiUiVisibleChanged();
}
