#pragma once
// The cases of a Wi-Fi direct server that one controller dials (both
// stacks): two controller simulators dial in turn, each from its own
// loopback address (another host), answering the identification or not.
// `holder` is the one that must hold the link (1 or 2); the other is closed.

#include <QString>
#include <QTest>

inline void addPlcDialCases()
{
    QTest::addColumn<QString>("firstFrom");
    QTest::addColumn<bool>("firstAnswers");
    QTest::addColumn<QString>("secondFrom");
    QTest::addColumn<bool>("secondAnswers");
    QTest::addColumn<int>("holder");
    const QString controller = QStringLiteral("127.0.0.5");
    const QString stranger = QStringLiteral("127.0.0.7");
    QTest::newRow("silent first host, then the controller") << stranger << false << controller << true << 2;
    QTest::newRow("another host while the controller holds it") << controller << true << stranger << true << 1;
    QTest::newRow("the controller's re-dial replaces its connection") << controller << true << controller << true << 2;
    QTest::newRow("a silent re-dial from the controller's address") << controller << true << controller << false << 1;
}

// Silent strangers on a Wi-Fi direct port (both stacks): `connections` dials
// spread over `addresses` source addresses, each closed connection dialled
// again or not (`redial`). The controller dials once they are there and must
// get the link and be polled.
inline void addStrangerCrowdCases()
{
    QTest::addColumn<int>("connections");
    QTest::addColumn<int>("addresses");
    QTest::addColumn<bool>("redial");
    QTest::newRow("30 silent connections from one address") << 30 << 1 << false;
    QTest::newRow("30 silent connections from 30 addresses") << 30 << 30 << false;
    QTest::newRow("300 silent connections from one address") << 300 << 1 << false;
    QTest::newRow("300 silent connections from 60 addresses") << 300 << 60 << false;
    QTest::newRow("a stranger re-dialling each closed connection") << 8 << 1 << true;
    QTest::newRow("strangers re-dialling from 40 addresses") << 80 << 40 << true;
}

// What the server may hold against a crowd of `connections` dials from
// `addresses` addresses: `kept`, how many of them stay open once it has
// settled (up to `perAddress` of each address, `inAll` in all), and
// `descriptors`, the bound on the process's descriptors less the crowd's own
// ends (those before, the pool, the controller's two ends and those of the
// dials under way).
struct CrowdBounds
{
    int kept = 0;
    int descriptors = 0;
};

inline CrowdBounds crowdBounds(int connections, int addresses, int perAddress, int inAll, int descriptorsBefore,
                               int dialsInFlight)
{
    CrowdBounds bounds;
    for (int address = 0; address < addresses; ++address) {
        const int fromIt = connections / addresses + (address < connections % addresses ? 1 : 0);
        bounds.kept += qMin(fromIt, perAddress);
    }
    bounds.kept = qMin(bounds.kept, inAll);
    bounds.descriptors = descriptorsBefore + bounds.kept + 2 + dialsInFlight + 4;
    return bounds;
}
