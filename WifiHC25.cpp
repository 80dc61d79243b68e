/*
 * Reads the HC25 module's page over HTTP and posts a new network and broker configuration to it.
 * getAPList fetches the page and setStation posts a JSON body; both replies arrive in
 * receiveGetReply, which tells them apart by URL and hands them to scrapePage or
 * finishConfiguration. Results leave as signals. Host, port and timeout sit in one mutex-guarded
 * static shared by the instances, and the constructor builds the page request from them, so the
 * address must be set before an instance is made.
 */
#include "WifiHC25.h"

#include "O_OGlobal.h"
#include "O_OMqttCloud.h"
#include "Tr.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QUrl>

namespace {

const QString hc25PagePath = QStringLiteral("/hedhc25.html");
// The page's six-digit password and the module model, as the module expects them.
const QString hc25PageQuery = QStringLiteral("NSWJ=001468&VXWR=RR18");
const QString hc25ConfigPath = QStringLiteral("/config");
const QString hc25NoPassword = QStringLiteral("NONE");

// This marker and the next are matched as line prefixes. Each ends at the opening quote of its
// value, so it contains the key that hc25LineValue searches for.
const QString hc25ApMarker = QStringLiteral(R"(<input name="apN" id="apN" value=")");
const QString hc25StationMarker = QStringLiteral(R"(<input name="staN" type="text" id="staN" value=")");
// Compared with a whole line, not a prefix: every space and the closing bracket must match the
// page, or the network list is not found.
const QString hc25ChooserMarker = QStringLiteral(
    R"(<select name="Encry" style="width:92px" onchange="document.getElementById('staN').value=this.value;"   id="Encry"  >)");
constexpr int hc25MacLength = 12;

// The mutex must be held for each read or write of the other fields.
struct Hc25Address {
    QMutex mutex;
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = WifiHC25::defaultConfigPort;
    int transferTimeout = WifiHC25::defaultTransferTimeout;
};

Hc25Address& hc25Address()
{
    static Hc25Address value;
    return value;
}

// The text after the first `value="` of a marked line, up to the next quote.
QString hc25LineValue(const QString& line)
{
    static const QString valueStart = QStringLiteral("value=\"");
    const int start = line.indexOf(valueStart) + valueStart.size();
    const int end = line.indexOf(QLatin1Char('"'), start);
    // A value with no closing quote runs to the end of the line.
    return end < 0 ? line.mid(start) : line.mid(start, end - start);
}

// The access-point name is "<model>-<MAC>[-...]": the part after the first
// hyphen, when it has the MAC's length.
QString hc25MacOf(const QString& apName)
{
    const int first = apName.indexOf(QLatin1Char('-'));
    if (first < 0)
        return QString();
    // For "HC25-A1B2C3D4E5F6-x" the hyphens are at 4 and 17, so the part is mid(5, 12) and the
    // result "wifiA1B2C3D4E5F6".
    const int second = apName.indexOf(QLatin1Char('-'), first + 1);
    const QString part = second < 0 ? apName.mid(first + 1) : apName.mid(first + 1, second - first - 1);
    return part.size() == hc25MacLength ? QStringLiteral("wifi") + part : QString();
}

// The option line holds the chooser's options separated by line feeds; each
// option's text sits between its first '>' and its last '<'.
QList<QString> hc25Options(const QString& line)
{
    QList<QString> options;
    const QStringList pieces = line.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        // "<option>a<b</option>" gives start 8 and end 11, hence "a<b": searching from the back
        // keeps a '<' inside a name. With no '>' indexOf gives -1, so start is 0.
        const int start = piece.indexOf(QLatin1Char('>')) + 1;
        const int end = piece.lastIndexOf(QLatin1Char('<'));
        // When no '<' follows the text, as in "<option>abc" (start 8, end 0), the rest of the
        // piece is taken.
        options << (end < start ? piece.mid(start) : piece.mid(start, end - start));
    }
    return options;
}

} // namespace

QString WifiHC25::configHost()
{
    // The mutex is not recursive: a holder that called another of these accessors would deadlock.
    QMutexLocker lock(&hc25Address().mutex);
    return hc25Address().host;
}

quint16 WifiHC25::configPort()
{
    QMutexLocker lock(&hc25Address().mutex);
    return hc25Address().port;
}

void WifiHC25::setConfigAddress(const QString& host, quint16 port)
{
    QMutexLocker lock(&hc25Address().mutex);
    hc25Address().host = host;
    hc25Address().port = port;
}

int WifiHC25::transferTimeout()
{
    QMutexLocker lock(&hc25Address().mutex);
    return hc25Address().transferTimeout;
}

void WifiHC25::setTransferTimeout(int ms)
{
    QMutexLocker lock(&hc25Address().mutex);
    // Qt takes a transfer timeout of 0 as no timeout at all, so 0 and negative values become 1 ms.
    hc25Address().transferTimeout = qMax(1, ms);
}

QUrl WifiHC25::pageUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(configHost());
    url.setPort(configPort());
    url.setPath(hc25PagePath);
    url.setQuery(hc25PageQuery);
    return url;
}

QUrl WifiHC25::configUrl()
{
    QUrl url = pageUrl();
    url.setPath(hc25ConfigPath);
    // A null string removes the query altogether, '?' included. The different path is also what
    // lets receiveGetReply tell the two replies apart.
    url.setQuery(QString());
    return url;
}

QString WifiHC25::brokerIpv4()
{
    bool isIpv4 = false;
    // QHostAddress parses text and does no name lookup, so a host name leaves isIpv4 false even if
    // it would resolve.
    const quint32 address = QHostAddress(O_OMqttCloud::brokerHost()).toIPv4Address(&isIpv4);
    if (!isIpv4)
        return QString();
    // The first octet is in the top byte: 0x7F000001 gives 127, 0, 0 and 1.
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xff)
        .arg((address >> 16) & 0xff)
        .arg((address >> 8) & 0xff)
        .arg(address & 0xff);
}

QString WifiHC25::loopbackBrokerWarning()
{
    const QString linkIp = brokerIpv4();
    // A broker on this computer's loopback is right for a test bench, but a
    // module on the network would look for it on itself.
    if (linkIp.isEmpty() || !QHostAddress(linkIp).isLoopback())
        return QString();
    return Tr::instance()->loopbackBrokerWarning.arg(linkIp);
}

// An empty result can only mean refusal, since a filled object never serialises to nothing.
// Numbers go in as JSON strings too: a port of 1883 is sent as "1883".
QByteArray WifiHC25::configurationBody(const QString& ssid, const QString& password, QString* error)
{
    const QString linkIp = brokerIpv4();
    if (linkIp.isEmpty()) {
        // The module takes a dotted address only; a host name would leave it
        // pointing nowhere while the tab reported success.
        if (error)
            *error = Tr::instance()->brokerNotIpv4 + QLatin1Char(' ') + O_OMqttCloud::brokerHost();
        return QByteArray();
    }
    QJsonObject object;
    object.insert(QStringLiteral("baud"), QStringLiteral("115200"));
    object.insert(QStringLiteral("parity"), QStringLiteral("NONE"));
    object.insert(QStringLiteral("stop"), QStringLiteral("1"));
    object.insert(QStringLiteral("APMode"), QStringLiteral("3"));
    object.insert(QStringLiteral("IP_TYPE"), QStringLiteral("0"));
    object.insert(QStringLiteral("staN"), ssid);
    // The page's chooser is named "Encry" and carries the network name too.
    object.insert(QStringLiteral("Encry"), ssid);
    object.insert(QStringLiteral("staP"), password.isEmpty() ? hc25NoPassword : password);
    object.insert(QStringLiteral("sockttype"), QStringLiteral("1"));
    object.insert(QStringLiteral("transport"), QStringLiteral("3"));
    object.insert(QStringLiteral("link_ip"), linkIp);
    object.insert(QStringLiteral("link_port"), QString::number(O_OMqttCloud::brokerPort()));
    object.insert(QStringLiteral("Http_MODE"), QString());
    object.insert(QStringLiteral("Http_URL"), QString());
    object.insert(QStringLiteral("Http_HEAD"), QString());
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

WifiHC25::WifiHC25(QObject* parent)
    : QObject(parent)
    , pageRequest(pageUrl())
    , manager(new QNetworkAccessManager(this))
{
    pageRequest.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    pageRequest.setTransferTimeout(transferTimeout());
    // A redirect is an answer of its own: only a 200 means the module took it.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // One slot serves both kinds of request, as the manager emits finished for each reply it
    // creates.
    connect(manager, &QNetworkAccessManager::finished, this, &WifiHC25::receiveGetReply);
}

// receiveGetReply schedules the returned reply for deletion once it finishes, so callers must not
// delete it or keep the pointer beyond that.
QNetworkReply* WifiHC25::getAPList()
{
    return manager->get(pageRequest);
}

// A refused configuration is reported through message and setStationError before this call
// returns, and nothing is posted. Otherwise the outcome comes later, from finishConfiguration.
void WifiHC25::setStation(const QString& ssid, const QString& password)
{
    QString error;
    const QByteArray body = configurationBody(ssid, password, &error);
    if (body.isEmpty()) {
        O_ODEBUG << error;
        emit message(error);
        emit setStationError();
        return;
    }
    // A loopback broker only brings a warning; the post still goes out.
    const QString warning = loopbackBrokerWarning();
    if (!warning.isEmpty())
        emit message(warning);
    QNetworkRequest request(configUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(transferTimeout());
    manager->post(request, body);
}

void WifiHC25::receiveGetReply(QNetworkReply* reply)
{
    if (reply->request().url() == pageRequest.url())
        scrapePage(reply);
    else
        finishConfiguration(reply);
    // This runs inside the finished signal, so deletion has to wait for the event loop.
    reply->deleteLater();
}

void WifiHC25::finishConfiguration(QNetworkReply* reply)
{
    // Covers network failures, the transfer timeout and HTTP 4xx and 5xx answers, which Qt reports
    // as errors.
    if (reply->error() != QNetworkReply::NoError) {
        O_ODEBUG << "configuration failed:" << reply->errorString();
        emit setStationError();
        return;
    }
    // An unfollowed redirect, say 302, carries no error and is caught by this check; a missing
    // attribute converts to 0 and fails as well.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        O_ODEBUG << "configuration answered with status" << status;
        emit setStationError();
        return;
    }
    O_ODEBUG << "configuration accepted:" << reply->readAll();
    emit setStationSuccess();
}

void WifiHC25::scrapePage(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        emit message(tr("Reading the WiFi module's configuration page failed", "读取Wifi模块配置页失败")
                     + QStringLiteral(": ") + reply->errorString());
        return;
    }
    QByteArray body = reply->readAll();
    const int zero = body.indexOf('\0');
    if (zero >= 0)
        body.truncate(zero);
    // Splitting on CR LF keeps the options together: they are separated by bare line feeds, and
    // hc25Options must get them as one line.
    const QStringList lines = QString::fromUtf8(body).split(QStringLiteral("\r\n"));

    QString mac;
    QString station;
    bool chooserSeen = false;
    for (const QString& line : lines) {
        if (line.startsWith(hc25ApMarker)) {
            mac = hc25MacOf(hc25LineValue(line));
            if (!mac.isEmpty())
                continue;
        } else if (line.startsWith(hc25StationMarker)) {
            station = hc25LineValue(line);
        } else if (line == hc25ChooserMarker) {
            // The options are on the line after the chooser, so the flag takes effect from the
            // next line.
            chooserSeen = true;
            continue;
        }
        if (chooserSeen) {
            // Lines further down are not read; an id or station name not met by now is passed
            // empty.
            emit receiveAPList(mac, station, hc25Options(line));
            return;
        }
    }
    // Reached when no line follows a matching chooser; receiveAPList is not emitted then.
    emit message(QStringLiteral("无法识别Wifi模块配置页!"));
}
