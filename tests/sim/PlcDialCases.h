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
