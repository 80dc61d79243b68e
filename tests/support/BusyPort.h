#pragma once
// A port another program holds when a server of ours listens, and the listen
// retry's period for the time of a test: the retry's own tries (a short
// period) and the user's request (a period no test waits out) are the two
// ways a freed port is taken.

#include "O_OListenRetry.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace TestSupport {

class BusyPort
{
public:
    // The retry's period while the object lives.
    static constexpr int retryShortMs = 50;
    static constexpr int retryNeverMs = 60000;

    BusyPort(int retryMs, const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0)
        : m_before(O_OListenRetry::intervalMs)
        , m_holder(std::make_unique<QTcpServer>())
    {
        O_OListenRetry::intervalMs = retryMs;
        m_held = m_holder->listen(address, port);
    }
    ~BusyPort() { O_OListenRetry::intervalMs = m_before; }
    BusyPort(const BusyPort&) = delete;
    BusyPort& operator=(const BusyPort&) = delete;

    bool held() const { return m_held; }
    quint16 port() const { return m_held ? m_holder->serverPort() : 0; }
    // The other program lets the port go.
    void free() { m_holder.reset(); }

    // The two rows of a busy-port test: columns "retryMs" and "asked", a row
    // for the retry's own try and one for the user's request.
    static void addRows(const char* byRetry, const char* byRequest)
    {
        QTest::addColumn<int>("retryMs");
        QTest::addColumn<bool>("asked");
        QTest::newRow(byRetry) << retryShortMs << false;
        // The retry would wait a minute: only the request takes the port.
        QTest::newRow(byRequest) << retryNeverMs << true;
    }

private:
    const int m_before;
    std::unique_ptr<QTcpServer> m_holder;
    bool m_held = false;
};

} // namespace TestSupport
