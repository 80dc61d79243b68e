/*
 * Drives the request queue of the administrator over a fake link and checks what is written, when,
 * and who frees the requests. A request starts in the list of due senders, whose head is the one
 * in flight; when it ends it is either dropped or moved to the loop list, from which it comes due
 * again, and a sleeping list holds loop requests that are paused. Received bytes are only recorded
 * here, so the tests end requests themselves with popAndWrite or moveToLastAndWrite. Intervals are
 * short, and outcomes that depend on timers are waited for.
 */
#include <QTest>
#include <QSignalSpy>
#include <QTimer>

#include "EventWait.h"
#include "FakeTransport.h"
#include "QtComAdministrator.h"

#include <QSharedPointer>

// Lets track() store its token in a QVariant.
Q_DECLARE_METATYPE(QSharedPointer<int>)

namespace {

// Keeps what each reception left in the receive text instead of framing it.
class Keeper : public QtComAdministrator
{
public:
    // One entry per checkData call, in order of arrival. Bytes that the administrator discards add
    // no entry, which is how the tests tell them apart.
    QStringList seen;
    void checkData() override { seen.append(receiveData); }
};

// The administrator on a fake link, with short intervals.
struct Rig {
    Keeper admin;
    FakeTransport link;
    explicit Rig(int overtime = 300, int loopInterval = 60)
    {
        // The intervals are in place before init(), so whatever it sets up already finds the short
        // values. The discard window of 150 ms is shorter than the default time-out of 300 ms.
        admin.overtime = overtime;
        admin.loopInterval = loopInterval;
        admin.discardWindow = 150;
        admin.init();
        QObject::connect(&admin, &QtComAdministrator::write, &link, &FakeTransport::write);
        QObject::connect(&link, &FakeTransport::received, &admin,
                         [this](const QByteArray& bytes) { admin.slot_dealWithData(bytes); });
    }
    // Lower-case hex of each write in order, so expected frames can be given as plain text.
    QStringList written() const
    {
        QStringList texts;
        for (const QByteArray& bytes : link.writtenBytes())
            texts.append(QString::fromLatin1(bytes.toHex()));
        return texts;
    }
};

// The two ones make the text go out as the bytes it spells in hex and the reply come in as hex
// text; a plain text request passes zeros there. With check 0 nothing is added to the bytes.
Sender* hexRequest(int kind, const char* text, int check = 0)
{
    return new Sender(kind, QString::fromLatin1(text), 1, 1, check);
}

// Once this returns, the sender's variant holds the only strong reference. The weak pointer
// therefore turns null when the sender is deleted together with its variant, and a test can see
// that without touching the freed sender.
QWeakPointer<int> track(Sender* sender)
{
    QSharedPointer<int> token(new int(0));
    sender->variant = new QVariant(QVariant::fromValue(token));
    return token.toWeakRef();
}

} // namespace

class tst_QtComAdministrator : public QObject
{
    Q_OBJECT

private slots:
    void writesTheHeadAndWaitsBetweenRequests();
    void checkKindsCloseTheFrame_data();
    void checkKindsCloseTheFrame();
    void equalTextIsDroppedAndWakesItsKind();
    void clearedHeadIsWrittenByTheNextCall();
    void plainRepliesKeepEveryByte();
    void oneShotTimeoutIsSaidLoopRequestRepeats();
    void loopAndSleepByKind();
    void clearingTheRequestInFlightDiscardsLateBytes();
    void clearAllFreesEachRequestOnce();
};

void tst_QtComAdministrator::writesTheHeadAndWaitsBetweenRequests()
{
    Rig rig;
    rig.admin.writeSender(hexRequest(1, "0103000a0001"));
    QCOMPARE(rig.link.writeCount(), 1); // idle: written at once
    rig.admin.writeSender(hexRequest(2, "0103000b0001"));
    QCOMPARE(rig.link.writeCount(), 1); // waits for the first
    // Taken before the first request is ended, so the measured gap covers the whole delay. The
    // check below allows 2 ms for timer rounding.
    const qint64 ended = rig.link.elapsedMs();
    rig.admin.popAndWrite();
    WAIT_COMPARE(rig.link.writeCount(), 2);
    QVERIFY(rig.link.writes().at(1).atMs - ended >= rig.admin.nextWriteDelay - 2);
    QCOMPARE(rig.written().last(), QStringLiteral("0103000b0001"));
    // Ending the last request leaves nothing in flight, so the time-out timer has to stop.
    rig.admin.popAndWrite();
    QVERIFY(!rig.admin.administratorTimer->isActive());
}

void tst_QtComAdministrator::checkKindsCloseTheFrame_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("sent");
    QTest::newRow("0: the bytes alone") << 0 << "0103000a0001";
    // The CRC follows the data with its low byte first: 0x08a4 goes out as a4 08.
    QTest::newRow("1: Modbus CRC") << 1 << "0103000a0001a408";
    QTest::newRow("unknown: nothing sent") << 7 << QString();
}

void tst_QtComAdministrator::checkKindsCloseTheFrame()
{
    QFETCH(int, check);
    QFETCH(QString, sent);
    Rig rig;
    rig.admin.writeSender(hexRequest(1, "01 03 00 0a 00 01", check));
    QCOMPARE(rig.written(), sent.isEmpty() ? QStringList() : QStringList{sent});
    // Holds for the unknown check too: although nothing was sent, the request still runs into its
    // time-out and cannot block the queue.
    QVERIFY(rig.admin.administratorTimer->isActive());
}

void tst_QtComAdministrator::equalTextIsDroppedAndWakesItsKind()
{
    Rig rig;
    // Put straight into the sleeping list, as if it had been paused earlier. Comparing pointers
    // below shows that this very request goes back to the loop and that the newcomer is the one
    // freed.
    Sender* sleeper = hexRequest(5, "0103000a0001");
    rig.admin.sleepSendersList.append(sleeper);
    Sender* equal = hexRequest(5, "0103000a0001");
    const QWeakPointer<int> equalAlive = track(equal);
    rig.admin.writeSender(equal);
    QVERIFY(equalAlive.isNull());
    QVERIFY(rig.admin.sendersList.isEmpty());
    QCOMPARE(rig.admin.loopSendersList, QList<Sender*>{sleeper});
    QVERIFY(rig.admin.loopTimer->isActive());
    // The woken request comes round at the next tick.
    WAIT_COMPARE(rig.written(), QStringList{"0103000a0001"});
}

// A clear by kind takes the request in flight away; the next call writes
// the waiting head at once instead of timing it out unwritten.
void tst_QtComAdministrator::clearedHeadIsWrittenByTheNextCall()
{
    Rig rig;
    QSignalSpy timeouts(&rig.admin, &QtComAdministrator::timeoutOccurred);
    rig.admin.writeSender(hexRequest(1, "01"));
    rig.admin.writeSender(hexRequest(2, "02"));
    rig.admin.sendersClear(1);
    QCOMPARE(rig.written(), QStringList{"01"});
    rig.admin.writeSender(hexRequest(3, "03"));
    QCOMPARE(rig.written(), (QStringList{"01", "02"}));
    // The second request is now in flight and the third waits behind it.
    QCOMPARE(rig.admin.sendersList.size(), 2);
    QCOMPARE(timeouts.size(), 0);
}

void tst_QtComAdministrator::plainRepliesKeepEveryByte()
{
    Rig rig;
    rig.admin.writeSender(new Sender(1, QStringLiteral("get information"), 0, 0, 0));
    QCOMPARE(rig.link.writtenBytes().value(0), QByteArray("get information"));
    // The literal is split because \067 would be read as one octal character, the digit 7. The
    // explicit length of 9 keeps the zero byte and the two digits after it.
    rig.link.deliver(QByteArray("Model:\0" "67", 9));
    QCOMPARE(rig.admin.seen.value(0).size(), 9);
    QCOMPARE(rig.admin.seen.value(0).mid(7), QStringLiteral("67"));
    // A clear of everything opens no discard window here: the bytes delivered right after the next
    // request are received.
    rig.admin.sendersClear(-1);
    rig.admin.writeSender(hexRequest(2, "0103"));
    rig.link.deliver(QByteArray::fromHex("00ff10"));
    QCOMPARE(rig.admin.seen.value(1), QStringLiteral("00ff10"));
}

void tst_QtComAdministrator::oneShotTimeoutIsSaidLoopRequestRepeats()
{
    // Nothing ever answers here: a shorter time-out shows the same turns.
    Rig rig(60, 20);
    QSignalSpy timeouts(&rig.admin, &QtComAdministrator::timeoutOccurred);
    Sender* repeating = hexRequest(4, "04");
    rig.admin.writeSender(repeating);
    // Ends the request as an answered one would be and puts it in the loop list, which is what
    // makes its later time-outs silent.
    rig.admin.moveToLastAndWrite(); // now a repeating request
    QCOMPARE(rig.admin.loopSendersList, QList<Sender*>{repeating});
    rig.admin.writeSender(hexRequest(9, "09"));
    WAIT_COMPARE_WITHIN(timeouts.size(), 1, 5000);
    QCOMPARE(timeouts.at(0).at(0).toInt(), 9);
    QCOMPARE(timeouts.at(0).at(1).toString(), QStringLiteral("09"));
    // The repeating one times out again and again without a word.
    WAIT_VERIFY_WITHIN(rig.written().count("04") >= 3, 10000);
    QCOMPARE(timeouts.size(), 1);
    QCOMPARE(rig.admin.loopSendersList, QList<Sender*>{repeating});
}

void tst_QtComAdministrator::loopAndSleepByKind()
{
    Rig rig(300, 20);
    // Answer every write at once: the handler ends it as a repeating request.
    connect(&rig.link, &FakeTransport::written, &rig.admin, [&rig] {
        // The zero timer ends the request after the write has returned, not from inside it.
        QTimer::singleShot(0, &rig.admin, [&rig] { rig.admin.moveToLastAndWrite(); });
    });
    rig.admin.writeSender(hexRequest(1, "aa"));
    rig.admin.writeSender(hexRequest(2, "bb"));
    WAIT_VERIFY(rig.written().count("aa") >= 3 && rig.written().count("bb") >= 3);
    // Switch between ticks, with nothing due: a request asleep while queued
    // would come back into the loop when it ends.
    WAIT_VERIFY(rig.admin.sendersList.isEmpty());
    rig.admin.sleepALLSender();
    rig.admin.awakenOneSender(2);
    QCOMPARE(rig.admin.sleepSendersList.size(), 1);
    // Forgets the earlier writes, so the counts below cover only the time after the switch.
    rig.link.reset();
    WAIT_VERIFY(rig.written().count("bb") >= 3);
    QCOMPARE(rig.written().count("aa"), 0);
    // Kind 1 is asleep and kind 2 awake at this point, so the call has to wake the one as well as
    // pause the other.
    rig.admin.sleepOtherSenderExceptOne(1);
    QCOMPARE(rig.admin.loopSendersList.size(), 1);
    QCOMPARE(rig.admin.loopSendersList.first()->name, 1);

    Rig quiet;
    quiet.admin.awakenOneSender(1); // nothing asleep: no loop timer
    QVERIFY(!quiet.admin.loopTimer->isActive());
}

void tst_QtComAdministrator::clearingTheRequestInFlightDiscardsLateBytes()
{
    Rig rig;
    rig.admin.writeSender(hexRequest(3, "03"));
    rig.admin.sendersClear(3);
    QVERIFY(rig.admin.isDiscard);
    // A new request does not end the discard window: the late bytes must not be taken for its
    // answer.
    rig.admin.writeSender(hexRequest(4, "04"));
    rig.link.deliver(QByteArray::fromHex("0303")); // the late reply of the cleared request
    QVERIFY(rig.admin.seen.isEmpty());
    WAIT_VERIFY(!rig.admin.isDiscard);
    rig.link.deliver(QByteArray::fromHex("0404"));
    // Only the new reply is there; the discarded bytes were not left in front of it in the receive
    // text.
    QCOMPARE(rig.admin.seen, QStringList{"0404"});
}

void tst_QtComAdministrator::clearAllFreesEachRequestOnce()
{
    Rig rig;
    Sender* both = hexRequest(1, "01");
    const QWeakPointer<int> bothAlive = track(both);
    rig.admin.writeSender(both);
    // The same pointer is now in two lists, so clearing list by list would delete it twice.
    rig.admin.loopSendersList.append(both); // due and repeating: in two lists
    Sender* asleep = hexRequest(2, "02");
    const QWeakPointer<int> asleepAlive = track(asleep);
    rig.admin.sleepSendersList.append(asleep);
    rig.admin.sendersClear(-1);
    QVERIFY(bothAlive.isNull());
    QVERIFY(asleepAlive.isNull());
    QVERIFY(rig.admin.sendersList.isEmpty() && rig.admin.loopSendersList.isEmpty()
            && rig.admin.sleepSendersList.isEmpty());
    QVERIFY(!rig.admin.administratorTimer->isActive());
}

QTEST_GUILESS_MAIN(tst_QtComAdministrator)
#include "tst_qtcomadministrator.moc"
