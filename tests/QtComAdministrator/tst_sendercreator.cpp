/*
 * Exercises the pool that lends out O_OSender records: createSender() hands back an idle record or
 * makes a new one, and recycle() resets a record and puts it at the end of the idle list. The
 * tests that lend records work on a local pool of their own, so none sees records left by another.
 * The reset is checked on the very record that comes back, and the last pool test lets two threads
 * draw and return records at the same time.
 */
#include "O_OSender.h"
#include "O_OSenderCreator.h"

#include <QTest>

#include <QSet>
#include <QThread>
#include <atomic>
#include <memory>

class tst_SenderCreator : public QObject
{
    Q_OBJECT
private slots:
    void newRecordsCarryDefaults();
    void idleRecordsComeBackOldestFirst();
    void recycledTwiceIsListedOnce();
    void recycleResetsTheRecord_data();
    void recycleResetsTheRecord();
    void instanceIsOnePool();
    void poolSurvivesTwoThreads();
};

void tst_SenderCreator::newRecordsCarryDefaults()
{
    O_OSenderCreator pool;
    O_OSender* a = pool.createSender();
    O_OSender* b = pool.createSender();
    QVERIFY(a && b);
    QVERIFY(a != b);
    for (O_OSender* s : {a, b}) {
        QCOMPARE(s->name, -1);
        QCOMPARE(s->timeout, 3000);
        QCOMPARE(s->intervalTime, 0);
        QVERIFY(s->data.isEmpty());
        QVERIFY(!s->device);
        QVERIFY(!s->variant.isValid());
        QCOMPARE(s->finished, O_OSender::OnlyRemove);
        QCOMPARE(s->retryLimit, 0);
        QCOMPARE(s->retryCount, 0);
        QVERIFY(!s->receiver);
    }
}

void tst_SenderCreator::idleRecordsComeBackOldestFirst()
{
    O_OSenderCreator pool;
    O_OSender* a = pool.createSender();
    O_OSender* b = pool.createSender();
    // The order of these two returns is what counts: a goes idle first and must come out first,
    // where a stack would give b.
    pool.recycle(a);
    pool.recycle(b);
    QCOMPARE(pool.createSender(), a);
    QCOMPARE(pool.createSender(), b);
}

void tst_SenderCreator::recycledTwiceIsListedOnce()
{
    O_OSenderCreator pool;
    O_OSender* a = pool.createSender();
    pool.recycle(a);
    pool.recycle(a);
    QCOMPARE(pool.createSender(), a);
    // The single idle entry is used up by now, so this call has to make a record.
    O_OSender* fresh = pool.createSender();
    QVERIFY2(fresh != a, "a record returned twice was lent out twice");
}

void tst_SenderCreator::recycleResetsTheRecord_data()
{
    QTest::addColumn<int>("retryCount");
    QTest::newRow("fresh count") << 0;
    QTest::newRow("count left from an unfinished series") << 2;
}

// The retry count of the last use must not shorten the next user's resends;
// the receiver is kept.
void tst_SenderCreator::recycleResetsTheRecord()
{
    QFETCH(int, retryCount);
    O_OSenderCreator pool;
    QObject topic;
    O_OSender* s = pool.createSender();
    s->name = 12;
    s->timeout = 50;
    s->intervalTime = 7;
    s->data = "x";
    // The cast only supplies a non-null value for the reset to clear. topic is no O_ODevice, so
    // nothing may follow this pointer.
    s->device = reinterpret_cast<O_ODevice*>(&topic);
    s->variant = QStringList{"note"};
    s->finished = O_OSender::MoveLast;
    s->retryLimit = 3;
    s->retryCount = retryCount;
    s->receiver = &topic;
    pool.recycle(s);
    // As the only idle record, s itself must come back, which lets the checks below read its reset
    // fields.
    QCOMPARE(pool.createSender(), s);
    QCOMPARE(s->name, -1);
    QCOMPARE(s->timeout, 3000);
    QCOMPARE(s->intervalTime, 0);
    QVERIFY(s->data.isEmpty());
    QVERIFY(!s->device);
    QVERIFY(!s->variant.isValid());
    QCOMPARE(s->finished, O_OSender::OnlyRemove);
    QCOMPARE(s->retryLimit, 0);
    QCOMPARE(s->retryCount, 0);
    QCOMPARE(s->receiver, &topic);
}

void tst_SenderCreator::instanceIsOnePool()
{
    QVERIFY(O_OSenderCreator::instance());
    QCOMPARE(O_OSenderCreator::instance(), O_OSenderCreator::instance());
}

// Devices made on the GUI thread take records while links on worker thread 0
// return them: no record may be lent to two users at once.
void tst_SenderCreator::poolSurvivesTwoThreads()
{
    O_OSenderCreator pool;
    std::atomic<int> clashes{0};
    auto work = [&pool, &clashes](int mark) {
        for (int round = 0; round < 20000; ++round) {
            O_OSender* held[4];
            for (O_OSender*& s : held) {
                s = pool.createSender();
                if (s->name != -1)
                    ++clashes;
                s->name = mark;
            }
            for (O_OSender* s : held) {
                // The other thread writes the other mark, so a changed name shows that both held
                // this record.
                if (s->name != mark)
                    ++clashes;
                pool.recycle(s);
            }
        }
    };
    std::unique_ptr<QThread> other(QThread::create(work, 2));
    other->start();
    work(1);
    QVERIFY(other->wait(30000));
    QCOMPARE(clashes.load(), 0);

    QSet<O_OSender*> seen;
    // Each thread held four records at a time, so eight are enough if new ones are made only when
    // none is idle. Drawing eight then empties the list.
    for (int i = 0; i < 8; ++i) {
        O_OSender* s = pool.createSender();
        QVERIFY2(!seen.contains(s), "the idle list holds a record twice");
        seen.insert(s);
    }
}

QTEST_GUILESS_MAIN(tst_SenderCreator)
#include "tst_sendercreator.moc"
