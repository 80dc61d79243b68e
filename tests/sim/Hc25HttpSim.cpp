/*
 * Serves two paths over HTTP on loopback. accept() wires each connection to readFrom(), which
 * collects bytes per socket, cuts out complete requests, records each one and passes it to
 * answer(). That picks the outcome by path from the answers a test has set, and requestReceived
 * follows once the answer has been handled. modulePage() stands apart and only builds page text
 * for a test to serve.
 */
#include "Hc25HttpSim.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

const QByteArray Hc25HttpSim::pagePath = QByteArrayLiteral("/hedhc25.html");
const QByteArray Hc25HttpSim::configPath = QByteArrayLiteral("/config");
// Stops inside the value attribute; modulePage() adds the name and the closing quote.
const QString Hc25HttpSim::apMarker = QStringLiteral(R"(<input name="apN" id="apN" value=")");
const QString Hc25HttpSim::stationMarker = QStringLiteral(R"(<input name="staN" type="text" id="staN" value=")");
const QString Hc25HttpSim::chooserMarker = QStringLiteral(
    R"(<select name="Encry" style="width:92px" onchange="document.getElementById('staN').value=this.value;"   id="Encry"  >)");

namespace {

QByteArray hc25SimStatusLine(Hc25HttpSim::Answer answer)
{
    switch (answer) {
    case Hc25HttpSim::Status302:
        return "HTTP/1.1 302 Found\r\nLocation: /hedhc25.html\r\n";
    case Hc25HttpSim::Status404:
        return "HTTP/1.1 404 Not Found\r\n";
    case Hc25HttpSim::Status500:
        return "HTTP/1.1 500 Internal Server Error\r\n";
    // Status200 is what gets here, as answer() returns earlier for Close and Silent. The header
    // block is left open for the caller to finish.
    default:
        return "HTTP/1.1 200 OK\r\n";
    }
}

} // namespace

QByteArray Hc25HttpSim::Request::header(const QByteArray& name) const
{
    for (const auto& pair : headers) {
        if (pair.first.toLower() == name.toLower())
            return pair.second;
    }
    return QByteArray();
}

Hc25HttpSim::Hc25HttpSim(QObject* parent)
    : QObject(parent)
{
}

Hc25HttpSim::~Hc25HttpSim() = default;

bool Hc25HttpSim::listen()
{
    close();
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &Hc25HttpSim::accept);
    // Port 0 lets the system pick a free one, which port() reports afterwards.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 Hc25HttpSim::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

void Hc25HttpSim::close()
{
    if (!m_server)
        return;
    m_server->close();
    // Accepted sockets are children of the server, so they are found through it and deleted with
    // it.
    for (QTcpSocket* socket : m_server->findChildren<QTcpSocket*>())
        socket->abort();
    delete m_server;
    m_server = nullptr;
}

void Hc25HttpSim::accept()
{
    // One signal may stand for several connections, so all that are waiting are taken.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Requests may come several to a connection (keep-alive); each is taken
// once its head and its Content-Length bytes are in.
void Hc25HttpSim::readFrom(QTcpSocket* socket)
{
    // An unfinished request waits in a property of its socket, so connections don't mix their
    // bytes.
    QByteArray buffer = socket->property("hc25Buffer").toByteArray() + socket->readAll();
    // Each pass takes one request. Without a Content-Length the length is 0 and the request ends
    // at its blank line; with the head ending at 60 and a length of 5, it needs 60 + 4 + 5 = 69
    // bytes. Anything less stays in the buffer for the next read.
    forever {
        const int headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QByteArray target = first.value(1);
        const int question = target.indexOf('?');
        request.path = question < 0 ? target : target.left(question);
        request.query = question < 0 ? QByteArray() : target.mid(question + 1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        const int length = request.header("Content-Length").toInt();
        if (buffer.size() < headEnd + 4 + length)
            break;
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        m_requests.append(request);
        answer(socket, request);
        emit requestReceived();
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    // Stored even when empty, or the next read would see requests already taken again.
    socket->setProperty("hc25Buffer", buffer);
}

void Hc25HttpSim::answer(QTcpSocket* socket, const Request& request)
{
    const bool isPage = request.path == pagePath;
    // The method isn't looked at: a POST to the page path gets the page as well. Other paths get a
    // 404.
    const Answer chosen = isPage ? m_pageAnswer : request.path == configPath ? m_configAnswer : Status404;
    // The request is already recorded and the connection stays open, so a client runs into its own
    // timeout.
    if (chosen == Silent)
        return;
    if (chosen == Close) {
        // Leaves the socket unconnected, which is what makes readFrom() stop its loop.
        socket->abort();
        socket->deleteLater();
        return;
    }
    QByteArray body;
    // Other statuses go out with Content-Length 0, so a client knows where the answer ends while
    // the connection stays open.
    if (chosen == Status200)
        body = isPage ? m_page : QByteArrayLiteral("{\"result\":\"ok\"}");
    const QByteArray contentType = isPage ? "text/html" : "application/json";
    socket->write(hc25SimStatusLine(chosen) + "Content-Type: " + contentType + "\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

QByteArray Hc25HttpSim::modulePage(const QString& apName, const QString& stationName, const QStringList& options)
{
    QStringList optionPieces;
    for (const QString& option : options)
        optionPieces << QStringLiteral("<option value=\"%1\">%1</option>").arg(option);
    // The options form a single element, so splitting the page at CR LF gives the same seven lines
    // of markup for two options as for twenty.
    const QStringList lines{
        QStringLiteral("<html><head><title>HC25</title></head><body>"),
        apMarker + apName + QStringLiteral("\" maxlength=\"32\" />"),
        stationMarker + stationName + QStringLiteral("\" maxlength=\"32\" />"),
        chooserMarker,
        optionPieces.join(QLatin1Char('\n')),
        QStringLiteral("</select>"),
        QStringLiteral("</body></html>"),
    };
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}
