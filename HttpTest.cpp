/*
 * Talks to the module over HTTP in two blocking exchanges: one fetches the page and logs it, the
 * other posts a JSON configuration built from fixed values and hands back the answer. Both share
 * one wait helper that runs a nested event loop, so other events of the calling thread are still
 * handled while a call waits. The manager is local to each call, and no state is kept between
 * calls.
 */
#include "HttpTest.h"

#include "O_OGlobal.h"
#include "WifiHC25.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QString httpTestNetwork = QStringLiteral("KvTestAP");
const QString httpTestClientId = QStringLiteral("mkr-wifiTEST00000001");
const QString httpTestImei = QStringLiteral("860000000000001");

const char httpTestSample[] = R"({"btn":{"quantity":2,"child":["a","b"],"pos":[10,20],"size":[80,30],"what?=":null}})";

// Waits for the reply, at most the client's transfer time-out; false when it
// timed out (the reply is then aborted).
bool httpTestWait(QNetworkAccessManager& manager, QNetworkReply* reply)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection finished =
        QObject::connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    timer.start(WifiHC25::transferTimeout());
    // A reply that finished before the connection above was made sends no further signal, so
    // entering the loop would wait for the timer.
    if (!reply->isFinished())
        loop.exec();
    // A running timer means the reply ended the loop; one that finished just as the timer fired
    // counts too. True says only that the exchange ended, so the caller must still check for an
    // error.
    if (timer.isActive() || reply->isFinished()) {
        timer.stop();
        return true;
    }
    // Aborting emits finished at once. Only this loop's connection is cut, so receiveGetReply
    // still gets the aborted reply.
    QObject::disconnect(finished);
    reply->abort();
    return false;
}

} // namespace

HttpTest::HttpTest(QObject* parent)
    : QObject(parent)
{
    // The parse result is only logged; a failure does not stop construction.
    QJsonParseError error;
    const QJsonDocument sample = QJsonDocument::fromJson(httpTestSample, &error);
    O_ODEBUG << "sample:" << sample << error.errorString();
}

QByteArray HttpTest::testBody()
{
    // QJsonObject keeps its keys sorted, so the order of these inserts does not reach the wire.
    // Numbers are sent as strings, and empty values still appear as members.
    QJsonObject object;
    object.insert(QStringLiteral("baud"), QStringLiteral("115200"));
    object.insert(QStringLiteral("parity"), QStringLiteral("NONE"));
    object.insert(QStringLiteral("stop"), QStringLiteral("1"));
    object.insert(QStringLiteral("apP"), QStringLiteral("53726015"));
    object.insert(QStringLiteral("APMode"), QStringLiteral("3"));
    object.insert(QStringLiteral("IP_TYPE"), QStringLiteral("0"));
    object.insert(QStringLiteral("staN"), httpTestNetwork);
    object.insert(QStringLiteral("Encry"), httpTestNetwork);
    object.insert(QStringLiteral("staP"), QStringLiteral("48093125"));
    object.insert(QStringLiteral("sockttype"), QStringLiteral("1"));
    object.insert(QStringLiteral("transport"), QStringLiteral("3"));
    object.insert(QStringLiteral("link_ip"), WifiHC25::brokerIpv4());
    object.insert(QStringLiteral("link_port"), QStringLiteral("1884"));
    object.insert(QStringLiteral("Http_MODE"), QString());
    object.insert(QStringLiteral("Http_URL"), QString());
    object.insert(QStringLiteral("Http_HEAD"), QString());
    object.insert(QStringLiteral("CID"), httpTestClientId);
    object.insert(QStringLiteral("UN"), QString());
    object.insert(QStringLiteral("PD"), QString());
    object.insert(QStringLiteral("SUBQOS"), QStringLiteral("0"));
    object.insert(QStringLiteral("SUB"), QStringLiteral("$") + httpTestImei + QStringLiteral("/R"));
    object.insert(QStringLiteral("PUBQOS"), QStringLiteral("0"));
    object.insert(QStringLiteral("PUB"), QStringLiteral("$") + httpTestImei + QStringLiteral("/S"));
    object.insert(QStringLiteral("PING"), QStringLiteral("60"));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void HttpTest::GetRequest()
{
    QNetworkAccessManager manager;
    QNetworkRequest request(WifiHC25::pageUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/plain"));
    // Connected before the wait adds its own connection, so the page is logged before the loop is
    // told to quit.
    connect(&manager, &QNetworkAccessManager::finished, this, &HttpTest::receiveGetReply);
    QNetworkReply* reply = manager.get(request);
    if (!httpTestWait(manager, reply)) {
        // The abort has delivered the reply to receiveGetReply already.
        O_ODEBUG << "page request timed out";
    }
}

QByteArray HttpTest::PostRequest()
{
    QNetworkAccessManager manager;
    QNetworkRequest request(WifiHC25::configUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = manager.post(request, testBody());
    QByteArray result;
    if (!httpTestWait(manager, reply)) {
        O_ODEBUG << "configuration timed out";
    } else if (reply->error() != QNetworkReply::NoError) {
        O_ODEBUG << "configuration failed:" << reply->errorString();
    } else {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        O_ODEBUG << "configuration status" << status;
        // Another success, such as 204, is logged but returns an empty body, just like a time-out.
        if (status == 200)
            result = reply->readAll();
    }
    delete reply;
    return result;
}

void HttpTest::receiveGetReply(QNetworkReply* reply)
{
    O_ODEBUG << "page:" << reply->readAll();
    // This runs inside the finished signal, so deletion must be deferred; PostRequest deletes
    // directly because its wait is over.
    reply->deleteLater();
}
