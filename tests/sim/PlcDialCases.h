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

// A host that identified itself and holds the link (both stacks), then
// answers nothing (`quiet`) or goes on answering. The link polls it
// (`polled`: its requests are all that can find it out, the identification
// is not asked again) or leaves it idle (the identification is asked again
// after a quiet while). A quiet holder is released within the release time,
// and the controller that dials next takes the link; one that answers keeps
// it.
inline void addQuietHolderCases()
{
    QTest::addColumn<bool>("polled");
    QTest::addColumn<bool>("quiet");
    QTest::newRow("a stranger leaves the link's polls unanswered") << true << true;
    QTest::newRow("a stranger keeps quiet on an idle link") << false << true;
    QTest::newRow("the controller answers its polls") << true << false;
    QTest::newRow("the controller answers the identification asked again") << false << false;
}

// Short release times for those cases: a poll or a re-identification goes
// unanswered this long before the holder is released; an idle holder is
// asked again after recheckMs (0 where the link polls it).
struct QuietHolderTimes
{
    int releaseMs = 600;
    int recheckMs = 100;
    // Where the holder is meant to stay quiet nothing has to answer in time:
    // its release is waited for, so it comes sooner.
    int quietReleaseMs = 150;
};

// The identification time of a host that dials meant to stay silent: its
// close is waited for, and nothing has to answer.
constexpr int silentDialIdentifyMs = 200;
// That of a host that must answer: long enough for a loaded machine.
constexpr int answerDialIdentifyMs = 1000;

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
