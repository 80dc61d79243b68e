#pragma once
// The HC25 WiFi module's configuration web server for tests: HTTP/1.1 on
// 127.0.0.1 at a free port. GET "/hedhc25.html" serves the page a test gives;
// "/config" gets the answer a test chooses. Every request is recorded with
// its method, path, query, headers and body bytes.
//
// Lives in the thread that makes it and works from its event loop.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class Hc25HttpSim : public QObject
{
    Q_OBJECT
public:
    enum Answer {
        Status200,
        Status302,
        Status404,
        Status500,
        Close,  // the connection is closed without an answer
        Silent  // the request is read and never answered
    };

    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray query;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The first header of that name (case-insensitive), empty if none.
        QByteArray header(const QByteArray& name) const;
    };

    static const QByteArray pagePath;
    static const QByteArray configPath;

    explicit Hc25HttpSim(QObject* parent = nullptr);
    ~Hc25HttpSim() override;

    bool listen();
    quint16 port() const;
    // Stops listening and drops every connection: the address refuses then.
    void close();

    void setPage(const QByteArray& page) { m_page = page; }
    void setPageAnswer(Answer answer) { m_pageAnswer = answer; }
    void setConfigAnswer(Answer answer) { m_configAnswer = answer; }

    QList<Request> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    // A page as the module writes it (CR LF lines): the access-point line,
    // the station line, the chooser line and one option line holding the
    // options separated by line feeds.
    static QByteArray modulePage(const QString& apName, const QString& stationName, const QStringList& options);
    static const QString apMarker;
    static const QString stationMarker;
    static const QString chooserMarker;

signals:
    void requestReceived();

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);

    QTcpServer* m_server = nullptr;
    QByteArray m_page;
    Answer m_pageAnswer = Status200;
    Answer m_configAnswer = Status200;
    QList<Request> m_requests;
};
