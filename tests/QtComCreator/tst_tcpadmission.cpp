// The admission of a server that one device dials, with an identification
// of the test's own making (the library knows no device): what the owner
// gives goes on the wire and decides, newcomers wait in a pool bounded per
// address and in all; and the controllers' answer rule the PLC layer gives.

#include "EventWait.h"
#include "O_OPlcProtocol.h"
#include "O_OTcpAdmission.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int waitMs = 3000;

// "WHO?\n" asked, "ME:<name>\n" answered.
O_OTcpAdmission::Identification pumpIdentification(int timeMs)
{
    O_OTcpAdmission::Identification identification;
    identification.request = "WHO?\n";
    identification.answer = [](const QByteArray& received) {
        const int start = received.indexOf("ME:");
        const int end = received.indexOf('\n', start);
        return start < 0 || end < 0 ? QString() : QString::fromLatin1(received.mid(start + 3, end - start - 3));
    };
    identification.timeMs = timeMs;
    identification.maxBytes = 64;
    return identification;
}

// A plain server in the test's thread whose every connection is offered.
struct Rig {
    QTcpServer server;
    O_OTcpAdmission admission;
    QSignalSpy identified{&admission, &O_OTcpAdmission::identified};

    explicit Rig(int timeMs = 60000)
        : admission(pumpIdentification(timeMs))
    {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket* next = server.nextPendingConnection()) {
                QObject::connect(next, &QAbstractSocket::disconnected, next, &QObject::deleteLater);
                if (!admission.offer(next))
                    next->abort();
            }
        });
    }
    bool listen() { return server.listen(QHostAddress::LocalHost); }
};

struct Dialler {
    QTcpSocket socket;
    bool dial(quint16 port, const QString& from)
    {
        if (!socket.bind(QHostAddress(from)))
            return false;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(waitMs);
    }
    bool open() const { return socket.state() == QAbstractSocket::ConnectedState; }
};

} // namespace

class tst_TcpAdmission : public QObject
{
    Q_OBJECT

private slots:
    void theOwnersIdentificationDecides_data();
    void theOwnersIdentificationDecides();
    void newcomersWaitWithinTheirBounds_data();
    void newcomersWaitWithinTheirBounds();
    void controllersAnswerRule_data();
    void controllersAnswerRule();
    void askedAgainAndAnsweredLate_data();
    void askedAgainAndAnsweredLate();
};

void tst_TcpAdmission::theOwnersIdentificationDecides_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("timeMs");
    QTest::addColumn<QString>("identity"); // empty: closed, never holds the link
    QTest::newRow("answers: holds the link") << QByteArray("noise ME:pump-7\n") << 60000 << "pump-7";
    QTest::newRow("wrong answer: closed when its time is up") << QByteArray("I AM pump\n") << 150 << QString();
    QTest::newRow("streams more than an answer takes: closed at once")
        << QByteArray(200, 'x') << 60000 << QString();
}

void tst_TcpAdmission::theOwnersIdentificationDecides()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, timeMs);
    QFETCH(QString, identity);
    Rig rig(timeMs);
    QVERIFY(rig.listen());
    Dialler device;
    QVERIFY(device.dial(rig.server.serverPort(), QStringLiteral("127.0.0.5")));
    // The owner's request, as it gave it.
    WAIT_COMPARE_WITHIN(device.socket.bytesAvailable(), qint64(5), waitMs);
    QCOMPARE(device.socket.readAll(), QByteArray("WHO?\n"));
    device.socket.write(answer);

    if (identity.isEmpty()) {
        WAIT_VERIFY_WITHIN(!device.open(), waitMs);
        QCOMPARE(rig.identified.count(), 0);
        QVERIFY(!rig.admission.holder());
        return;
    }
    WAIT_COMPARE_WITHIN(rig.identified.count(), 1, waitMs);
    QCOMPARE(rig.identified.at(0).at(2).toString(), identity);
    QCOMPARE(rig.admission.holderIdentity(), identity);
    QCOMPARE(rig.admission.waiting(), 0);
    QVERIFY(device.open());
}

// Each row dials in turn from the addresses given (by the last digit of
// 127.0.0.x) and names which connections are still open afterwards.
void tst_TcpAdmission::newcomersWaitWithinTheirBounds_data()
{
    QTest::addColumn<int>("perAddress");
    QTest::addColumn<int>("inAll");
    QTest::addColumn<QList<int>>("from");
    QTest::addColumn<QList<int>>("open"); // indexes into `from`
    QTest::newRow("one address over its bound: its oldest closed")
        << 2 << 10 << QList<int>{1, 1, 1} << QList<int>{1, 2};
    QTest::newRow("pool full: the address with most gives way")
        << 3 << 4 << QList<int>{2, 1, 1, 1, 3} << QList<int>{0, 2, 3, 4};
    QTest::newRow("a single dialler outlasts a crowd of others")
        << 10 << 3 << QList<int>{2, 1, 1, 1, 1, 1} << QList<int>{0, 4, 5};
    // Address 1 had one closed already: it weighs more than the device that
    // dialled before it, each with one waiting.
    QTest::newRow("a re-dialler's closed connections count against it")
        << 1 << 2 << QList<int>{2, 1, 1, 3} << QList<int>{0, 3};
}

void tst_TcpAdmission::newcomersWaitWithinTheirBounds()
{
    QFETCH(int, perAddress);
    QFETCH(int, inAll);
    QFETCH(QList<int>, from);
    QFETCH(QList<int>, open);
    Rig rig;
    rig.admission.bounds.perAddress = perAddress;
    rig.admission.bounds.inAll = inAll;
    QVERIFY(rig.listen());
    std::vector<std::unique_ptr<Dialler>> diallers;
    for (int host : qAsConst(from)) {
        diallers.push_back(std::make_unique<Dialler>());
        QVERIFY(diallers.back()->dial(rig.server.serverPort(), QStringLiteral("127.0.0.%1").arg(host)));
        // Each is offered (and asked) before the next dials: the order is the row's.
        WAIT_VERIFY_WITHIN(diallers.back()->socket.bytesAvailable() > 0, waitMs);
    }
    WAIT_COMPARE_WITHIN(rig.admission.waiting(), open.size(), waitMs);
    for (int n = 0; n < int(diallers.size()); ++n) {
        const bool kept = open.contains(n);
        WAIT_VERIFY2(diallers.at(n)->open() == kept,
            qPrintable(QStringLiteral("connection %1 should be %2").arg(n).arg(kept ? "open" : "closed")));
    }
    // A kept newcomer still takes the link by answering.
    diallers.at(open.first())->socket.write("ME:pump\n");
    WAIT_COMPARE_WITHIN(rig.identified.count(), 1, waitMs);
}

void tst_TcpAdmission::controllersAnswerRule_data()
{
    QTest::addColumn<QByteArray>("received");
    QTest::addColumn<QString>("identity");
    const QByteArray reply = "Model:PLC\r\nType:PLC-20x12\r\nVer:5.7Y\r\nID:0123456789AB\r\n";
    QTest::newRow("the whole reply") << reply << "PLC PLC-20x12 5.7Y";
    QTest::newRow("noise before the reply") << QByteArray("\x01\x02junk") + reply << "PLC PLC-20x12 5.7Y";
    QTest::newRow("another model") << QByteArray("Model:AX7\r\nType:T3\r\nVer:6.1\r\nID:0123456789AB\r\n")
                                   << "AX7 T3 6.1";
    QTest::newRow("the reply still on its way") << reply.left(reply.size() - 2) << QString();
    QTest::newRow("no model line") << QByteArray("Type:PLC\r\nVer:5.7\r\nID:x\r\nmore\r\n") << QString();
    QTest::newRow("nothing") << QByteArray() << QString();
}

void tst_TcpAdmission::controllersAnswerRule()
{
    QFETCH(QByteArray, received);
    QFETCH(QString, identity);
    QCOMPARE(O_OPlcProtocol::identityAnswered(received), identity);
}

void tst_TcpAdmission::askedAgainAndAnsweredLate_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<int>("timeMs");
    QTest::newRow("the first request answered after the third went") << QByteArray("ME:0\n") << true << 60000;
    QTest::newRow("an answer to a request never sent: closed in time") << QByteArray("ME:99\n") << false << 300;
}

// A device asked in turns ("WHO?0", "WHO?1", ...) that answers slowly: its
// answer to an earlier request still counts; one to no request sent does
// not, however often it is asked.
void tst_TcpAdmission::askedAgainAndAnsweredLate()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, holds);
    QFETCH(int, timeMs);
    Rig rig(timeMs);
    rig.admission.identification.requestAt = [](int turn) { return "WHO?" + QByteArray::number(turn) + '\n'; };
    // The device stays silent until asked three times: short turns show the same.
    rig.admission.identification.resendMs = 30;
    rig.admission.identification.answerToAny = [](QByteArray& received, const QList<QByteArray>& sent) {
        for (const QByteArray& request : sent) {
            if (received.contains("ME:" + request.mid(4)))
                return QStringLiteral("pump");
        }
        return QString();
    };
    QVERIFY(rig.listen());
    Dialler device;
    QVERIFY(device.dial(rig.server.serverPort(), QStringLiteral("127.0.0.5")));
    QByteArray asked;
    WAIT_VERIFY_WITHIN((asked += device.socket.readAll()).count('\n') >= 3, waitMs);
    QVERIFY2(asked.startsWith("WHO?0\nWHO?1\nWHO?2\n"), asked.constData());
    device.socket.write(answer);
    if (holds) {
        WAIT_COMPARE_WITHIN(rig.identified.count(), 1, waitMs);
        QVERIFY(device.open());
        return;
    }
    WAIT_VERIFY_WITHIN(!device.open(), waitMs);
    QCOMPARE(rig.identified.count(), 0);
}

QTEST_MAIN(tst_TcpAdmission)
#include "tst_tcpadmission.moc"
