#pragma once
// A bench client for the HC25 configuration page: the page request and a full
// test configuration, each waited for in a local event loop. Not part of the
// program's start-up; for trying a module by hand and for tests.

#include <QByteArray>
#include <QObject>

class QNetworkReply;

class HttpTest : public QObject
{
    Q_OBJECT
public:
    explicit HttpTest(QObject* parent = nullptr);

    // Both give up after WifiHC25::transferTimeout() ms.
    void GetRequest();
    // The answer's body for a 200, otherwise empty.
    QByteArray PostRequest();
    // The test configuration as it goes on the wire.
    static QByteArray testBody();

    void receiveGetReply(QNetworkReply* reply);
};
