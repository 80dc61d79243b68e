/*
 * Sends Lua requests and scripts, wrapped in JSON, to a module on a serial port or a cloud link,
 * and handles its answers. A download has two stages: doing() asks for the module's information,
 * then dealWithInformation() takes the IMEI from the reply and starts sendDownload(), which
 * encrypts the script with it. Between the stages the intent is kept in pendingName, and
 * downloading tells the interface that work is under way. Replies are told apart by currentName,
 * on which pretreatment(), createCondition() and dealWithDatas() base their choice. A lost link, a
 * port error or a timeout during a download ends in abandonDownload(), which resets both fields.
 */
#include "O_ODeviceAir724.h"

#include "O_O.h"
#include "O_OBoundedFile.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724Search.h"
#include "O_OGlobal.h"
#include "O_OMqtt2Data.h"
#include "O_OSender.h"
#include "O_OSenderCreator.h"
#include "Tr.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSerialPort>
#include <QTimer>

namespace {

// The class has a request name spelled the same way, so doing() has to write ::AT_CGMM to get
// these bytes.
const QByteArray AT_CGMM = QByteArrayLiteral("AT+CGMM\r\n");
// The JSON escape of a line feed inside the chunk.
const QString lineFeedEscape = QStringLiteral("\\n");

// Writes each pair as key=expression followed by a comma. The last comma stays for luaRequest() to
// remove, and the order of the pairs is that of the hash, which must not be relied on.
QString queryItems(const QHash<QString, QString>& query)
{
    QString items;
    for (auto pair = query.cbegin(); pair != query.cend(); ++pair) {
        QString expression = pair.value();
        // The text ends up inside a JSON string, where a bare quote would end it: f("a") becomes
        // f(\"a\"). Only quotes are escaped, so a backslash in an expression must already be in
        // JSON form.
        expression.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items += pair.key() + QLatin1Char('=') + expression + QLatin1Char(',');
    }
    return items;
}

// `{"key":"` + opening + items (last comma dropped) + closing + `"}`.
QByteArray luaRequest(const QString& key, const QHash<QString, QString>& query, const QString& opening,
                      const QString& closing)
{
    // Without pairs there is no trailing comma, and the chop below would cut into the opening text
    // instead.
    if (query.isEmpty())
        return QByteArray();
    QString text = QStringLiteral("{\"") + key + QStringLiteral("\":\"") + opening + queryItems(query);
    // For the single pair imei and misc.getImei() the items read "imei=misc.getImei()," and lose
    // the comma here, before the closing brace of the Lua table follows.
    text.chop(1);
    text += closing + QStringLiteral("\"}");
    return text.toUtf8();
}

} // namespace

O_ODeviceAir724::O_ODeviceAir724(QObject* parent)
    : O_ODeviceModbusPlus(parent)
{
    connect(this, &O_ODevice::connected, this, &O_ODeviceAir724::linkChanged);
    // The key is the name under which the module returns a value, the value is the Lua expression
    // it evaluates. dealWithInformation() reads "imei" by this key, so renaming it here would stop
    // downloads.
    query = {{QStringLiteral("firmwareName"), QStringLiteral("misc.getVersion()")},
             {QStringLiteral("serialNumber"), QStringLiteral("misc.getSn()")},
             {QStringLiteral("imei"), QStringLiteral("misc.getImei()")},
             {QStringLiteral("modelType"), QStringLiteral("misc.getModelType()")},
             {QStringLiteral("muid"), QStringLiteral("misc.getMuid()")},
             {QStringLiteral("o_oFirmwareName"), QStringLiteral("PROJECT")},
             {QStringLiteral("o_oVersion"), QStringLiteral("VERSION")},
             {QStringLiteral("kvScriptName"), QStringLiteral("KvProject")},
             {QStringLiteral("kvVersion"), QStringLiteral("KvVersion")}};
    // The two information requests are built once and sent again for each query. OnlyRemove
    // instead of Recycle keeps them with this object after an answer; the destructor gives them
    // back.
    infoRequestCloud = O_OSenderCreator::instance()->createSender();
    infoRequestCloud->name = GetInformation;
    infoRequestCloud->device = this;
    infoRequestCloud->data = jsonCommand(query);
    infoRequestCloud->finished = O_OSender::OnlyRemove;
    // Has the same name as the cloud request, so both replies take the same path; only the JSON
    // key and the spacing of the chunk differ.
    infoRequestSerial = O_OSenderCreator::instance()->createSender();
    infoRequestSerial->name = GetInformation;
    infoRequestSerial->device = this;
    infoRequestSerial->data = jsonCommandCom(query);
    infoRequestSerial->finished = O_OSender::OnlyRemove;
    O_ODEBUG << "jsonCommand4G====" << jsonCommand4G(query);
    // A serial link may echo the request, itself a JSON document: it is no
    // answer. The answer may begin as the request does ("{\"o_oMainLua\":").
    jsonScanner.accepts = [this](const QByteArray& text) {
        // The request is trimmed because the scanner's text carries no surrounding white space to
        // match. With no current request any document is accepted.
        return !currentSender || text != currentSender->data.trimmed();
    };
}

O_ODeviceAir724::~O_ODeviceAir724()
{
    // Requests are taken off the link before the two records are recycled; otherwise the link
    // could still hold a record that has been given to someone else.
    if (comAdminPlus)
        comAdminPlus->clear(this, -1, true);
    O_OSenderCreator::instance()->recycle(infoRequestCloud);
    O_OSenderCreator::instance()->recycle(infoRequestSerial);
}

// For the pair imei and misc.getImei() the chunk is: return json.encode({imei=misc.getImei()}),
// with an escaped line feed at either end. An empty query gives empty bytes.
QByteArray O_ODeviceAir724::jsonCommand(const QHash<QString, QString>& query) const
{
    return luaRequest(QStringLiteral("o_oRunLua"), query, lineFeedEscape + QStringLiteral(" return json.encode({"),
                      QStringLiteral("}) ") + lineFeedEscape);
}

QByteArray O_ODeviceAir724::jsonCommandCom(const QHash<QString, QString>& query) const
{
    return luaRequest(QStringLiteral("o_oRunLuaCom"), query,
                      lineFeedEscape + QStringLiteral(" return json.encode({"), QStringLiteral("})") + lineFeedEscape);
}

// Unlike the other two forms, the chunk returns nothing: it puts the encoded text into
// socketKv.queue on the module and publishes socketKv.kvSend.
QByteArray O_ODeviceAir724::jsonCommand4G(const QHash<QString, QString>& query) const
{
    return luaRequest(QStringLiteral("o_oRunLua"), query,
                      lineFeedEscape + QStringLiteral("table.insert(socketKv.queue,json.encode({"),
                      QStringLiteral("})) ") + lineFeedEscape + QStringLiteral(" sys.publish(socketKv.kvSend) ")
                          + lineFeedEscape);
}

// Builds the whole download as one compact JSON document: the script encrypted with the IMEI and
// in Base64, a checksum, and the resource files by name.
QByteArray O_ODeviceAir724::downloadMessage(const QString& script, const QString& imei,
                                            const QStringList& resources)
{
    const QByteArray plain = (QLatin1Char('\n') + script + QLatin1Char('\n')).toUtf8();
    const QByteArray b64 = O_O::encryptionByteAttach(plain, imei.toUtf8()).toBase64();
    // The checksum covers the Base64 text, not the plain script. Its 32 upper-case hex characters
    // are themselves put into Base64 below, giving 44 characters; a change of case or order
    // changes what is sent.
    const QByteArray md5 = QCryptographicHash::hash(b64, QCryptographicHash::Md5).toHex().toUpper();
    QJsonObject message{{QStringLiteral("o_oMainLua"), QString::fromLatin1(b64)},
                        {QStringLiteral("o_oMainLuaMD5"), QString::fromLatin1(md5.toBase64())}};
    QStringList sorted = resources;
    sorted.sort();
    QJsonObject files;
    for (const QString& path : qAsConst(sorted)) {
        QFile file(path);
        // A path that is no file or cannot be opened is left out without a message, and the
        // download goes on without it.
        if (O_OBoundedFile::notAFile(path) || !file.open(QIODevice::ReadOnly))
            continue;
        // Only the file name is the key, so two files of the same name in different folders
        // collide and the later path in sorted order replaces the earlier one.
        files.insert(QFileInfo(path).fileName(), QString::fromLatin1(file.readAll().toBase64()));
    }
    if (!files.isEmpty())
        message.insert(QStringLiteral("o_oResFile"), files);
    // QJsonObject keeps its keys sorted, which is the order the module reads:
    // o_oMainLua, o_oMainLuaMD5, o_oResFile.
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

// Returns true in every case, also when nothing was sent, so the result says nothing about
// success; failures are told through message().
bool O_ODeviceAir724::doing(int nameType)
{
    switch (nameType) {
    case GetInformation:
    case CheckDevice: {
        // Any mode other than Mqtt4G uses the serial form.
        O_OSender* request = communicationMode == Mqtt4G ? infoRequestCloud : infoRequestSerial;
        request->timeout = queryTimeout;
        if (!comAdminPlus) {
            abandonDownload(tr("The module is not connected", "模块未连接"));
            return true;
        }
        // With a download pending this query is its first stage, so the state shows from here on
        // and not only once the script is sent.
        if (pendingName == CompileDownload)
            setDownloading(true);
        writeSender(request, false);
        return true;
    }
    case CompileDownload:
        sendDownload();
        return true;
    case AT_CGMM: {
        O_OSender* request = O_OSenderCreator::instance()->createSender();
        request->name = AT_CGMM;
        request->device = this;
        request->data = ::AT_CGMM;
        request->finished = O_OSender::Recycle;
        request->timeout = queryTimeout;
        // A record that cannot be sent goes back to the creator at once, since no answer will ever
        // release it.
        if (comAdminPlus)
            writeSender(request, false);
        else
            O_OSenderCreator::instance()->recycle(request);
        return true;
    }
    default:
        return true;
    }
}

// Clearing pendingName keeps a late information reply from starting the download after all, and
// the half-received data is dropped so that it cannot mix with the next answer. Unlike
// abandonDownload() it gives no message.
void O_ODeviceAir724::stopDownload()
{
    pendingName = -1;
    isJson = false;
    receiveData.clear();
    if (comAdminPlus)
        comAdminPlus->clearDeviceRequests(this);
    setDownloading(false);
}

// Expects info.imei to be filled by an earlier information reply. An empty script ends quietly; a
// missing IMEI or link is reported to the user.
bool O_ODeviceAir724::sendDownload()
{
    if (script.isEmpty()) {
        setDownloading(false);
        return false;
    }
    // The IMEI keys the cipher: without it the module could not read the script.
    if (info.imei.isEmpty()) {
        abandonDownload(tr("The module did not report its IMEI: nothing was sent", "模块未报告IMEI,未发送"));
        return false;
    }
    if (!comAdminPlus) {
        abandonDownload(tr("The module is not connected", "模块未连接"));
        return false;
    }
    const QByteArray text = downloadMessage(script, info.imei, resourcePaths);
    emit message(tr("Writing Task", " 正在烧录程序 "));
    O_OSender* request = O_OSenderCreator::instance()->createSender();
    request->name = CompileDownload;
    request->device = this;
    request->data = text;
    request->variant = QVariant();
    request->finished = O_OSender::Recycle;
    request->timeout = downloadTimeout;
    request->intervalTime = downloadDelay;
    // Usually already true from the information stage, in which case setDownloading() sends no
    // second signal; it matters when the download is started directly.
    setDownloading(true);
    writeSender(request, false);
    return true;
}

void O_ODeviceAir724::linkChanged(bool isConnected)
{
    if (!isConnected) {
        // A loss is reported only if it interrupts work; an idle module just goes offline.
        if (downloading || pendingName != -1)
            abandonDownload(tr("The module's link was lost", "模块连接已断开"));
        isJson = false;
        set_isOnline(false);
        return;
    }
    // This runs at each new connection, and without UniqueConnection a second run on the same
    // administrator would make one timeout call the slot twice.
    connect(comAdminPlus, &O_OComAdminPlus::overtimeOccurred, this, &O_ODeviceAir724::timedOut,
            Qt::UniqueConnection);
    // The creator closes a port that went away but leaves its devices bound:
    // the module is gone all the same.
    if (auto* port = qobject_cast<QSerialPort*>(comAdminPlus->transport))
        connect(port, &QSerialPort::errorOccurred, this, &O_ODeviceAir724::portError, Qt::UniqueConnection);
    // The module counts as online only after it answers this probe or an information request. The
    // link may go during the delay, so comAdminPlus is checked again, and the timer is void if
    // this object is destroyed.
    QTimer::singleShot(probeDelay, this, [this] {
        if (comAdminPlus)
            doing(AT_CGMM);
    });
    conncectPriorityGroup();
}

void O_ODeviceAir724::portError(QSerialPort::SerialPortError error)
{
    // Other errors of the port are ignored; these two are taken as the loss of the module and lead
    // to the same offline state as a disconnect.
    if (error != QSerialPort::ResourceError && error != QSerialPort::ReadError)
        return;
    if (downloading || pendingName != -1)
        abandonDownload(tr("The module's link was lost", "模块连接已断开"));
    isJson = false;
    receiveData.clear();
    set_isOnline(false);
}

void O_ODeviceAir724::timedOut(O_OSender* sender)
{
    // The signal comes from the administrator, not from this device, so requests of other devices
    // on the same link are sorted out first.
    if (!sender || sender->device != this)
        return;
    const int name = sender->name;
    // The half reply must not be taken for the start of the next one.
    isJson = false;
    receiveData.clear();
    // A silent probe is no failure to report: the module simply is not set online.
    if (name == AT_CGMM)
        return;
    if (name == GetInformation || name == CompileDownload)
        abandonDownload(tr("The module did not answer", "模块无应答") + QStringLiteral(": ") + linkName());
}

// Both fields are reset before the message goes out, so a slot that starts a new download in
// response does not have it undone here.
void O_ODeviceAir724::abandonDownload(const QString& why)
{
    pendingName = -1;
    setDownloading(false);
    emit message(why);
}

void O_ODeviceAir724::setDownloading(bool value)
{
    // A signal is sent only for a real change: the two stages of one download set true twice but
    // announce it once.
    if (downloading == value)
        return;
    downloading = value;
    emit downloadingChanged();
}

bool O_ODeviceAir724::pretreatment()
{
    // The module answers with one JSON document, found by its structure:
    // what arrives in front of it is passed over. On a 4G module that also
    // relays a controller, the late answer of that controller (its request
    // dropped when this driver took the pair) comes first, and may well
    // hold a bracket (a register of 123 is 00 7B, "{").
    if (currentName == GetInformation || currentName == CheckDevice || currentName == CompileDownload) {
        isJson = true;
        return false;
    }
    // For other replies a possible echo is compared with the bytes of the current request; without
    // one there is nothing to compare.
    return currentSender && O_ODeviceAir724Search::skipEcho(receiveData, currentSender->data);
}

void O_ODeviceAir724::createCondition()
{
    switch (currentName) {
    case AT_CGMM:
        // The probe's answer is plain text, not JSON, so it is recognised by its marks: "+CGMM"
        // and "OK", each counted once.
        headBytes = {QByteArrayLiteral("\r\n"), QByteArrayLiteral("+"), QByteArrayLiteral("OK")};
        expectSizes = {-1, -1, -1};
        expectCounts = {{QByteArrayLiteral("+CGMM"), 1}, {QByteArrayLiteral("OK"), 1}};
        minSize = 2;
        backBytes.clear();
        break;
    case GetInformation:
    // A JSON answer is bounded by its own structure, so no heads or sizes are set for it.
    case CheckDevice:
        break;
    default:
        O_ODeviceModbusPlus::createCondition();
    }
}

void O_ODeviceAir724::dealWithDatas()
{
    switch (currentName) {
    case CompileDownload:
        // The module's verdict first: the stop button must not vanish before
        // the user can read whether the download took.
        if (jsonDocument.isObject() && jsonDocument.object().contains(QStringLiteral("o_oMainLua")))
            emit message(jsonDocument.object().value(QStringLiteral("o_oMainLua")).toString());
        setDownloading(false);
        break;
    case AT_CGMM:
        // The answer itself proves the module is there; the model text in it is not read.
        set_isOnline(true);
        break;
    case GetInformation:
    case CheckDevice:
        dealWithInformation();
        break;
    default:
        O_ODeviceModbusPlus::dealWithDatas();
    }
}

void O_ODeviceAir724::dealWithInformation()
{
    if (jsonDocument.isObject())
        info.setDeviceInfo(jsonDocument.object());
    // Set even when the reply is no JSON object: then info keeps its former values, but the module
    // did answer.
    set_isOnline(true);
    const QString name = linkName();
    const QString merged = info.mergeInformation() + QLatin1Char(' ') + Tr::instance()->online;
    // On a port COM3 the text starts with "[COM3]:"; without a link name the prefix is left out.
    emit message(name.isEmpty() ? merged : QLatin1Char('[') + name + QStringLiteral("]:") + merged);
    if (pendingName != -1) {
        // Copied and cleared before doing(): a value left in place would start the same operation
        // again at the next information reply.
        const int pending = pendingName;
        pendingName = -1;
        // The IMEI that keys the download must come from this reply: one
        // kept from an earlier answer may belong to another module.
        const QString imei = jsonDocument.object().value(QStringLiteral("imei")).toString();
        // A reply that is no JSON object gives an empty object and so an empty IMEI, which ends
        // the download here as well.
        if (pending == CompileDownload && imei.isEmpty()) {
            abandonDownload(tr("The module did not report its IMEI: nothing was sent", "模块未报告IMEI,未发送"));
            return;
        }
        doing(pending);
    }
}

// The port name of a serial link, the module id of a cloud link.
QString O_ODeviceAir724::linkName() const
{
    if (!comAdminPlus || !comAdminPlus->transport)
        return QString();
    if (auto* port = qobject_cast<QSerialPort*>(comAdminPlus->transport))
        return port->portName();
    if (auto* cloud = qobject_cast<O_OMqtt2Data*>(comAdminPlus->transport)) {
        const QString topic = cloud->subscribeTopic;
        // Takes the part before the first slash without its first character: "x123/reply" gives
        // "123".
        return topic.section(QLatin1Char('/'), 0, 0).mid(1);
    }
    return QString();
}

void O_ODeviceAir724::conncectPriorityGroup()
{
    O_ODEBUG << "conncectPriorityGroup====";
}

// Characters that are not digits count as 0. A result of any length other than 24 is dropped and
// the earlier passwordText stays.
void O_ODeviceAir724::textToPassword(const QString& first, const QString& second)
{
    QString text;
    for (QChar c : first + second)
        text += O_O::doubleLimitToQString(99, 0, 2, 0, c.isDigit() ? c.digitValue() : 0);
    if (text.size() == 24)
        passwordText = text;
}

void O_ODeviceAir724::passwordError(const QString& text)
{
    O_ODEBUG << "passwordError====" << text;
}

void O_ODeviceAir724::taskDataProcessing() {}
