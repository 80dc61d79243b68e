// The rig's history store on real files in a temporary working folder, its
// clock set by the test (midnight is crossed through it), driven in its own
// thread by blocking calls.

#include "KTry.h"
#include "O_OEndDeadline.h"
#include "O_OShutdown.h"
#include "O_OThread.h"
#include "RigTestSupport.h"
#include "ThreadSpy.h"
#include "WaitLimit.h"
#include "XM_RIG_History.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <utime.h>

namespace {

// Set in the test's thread and read by the clock in the history's thread, hence atomic.
std::atomic<qint64> nowMs{0};

// Date and time are local, and records hold milliseconds since local midnight: 10:00 is stored as
// 36000000.
void setNow(const QDate& date, const QTime& time)
{
    nowMs = QDateTime(date, time).toMSecsSinceEpoch();
}

// Two days in a row, so that one step of the clock crosses midnight.
const QDate day1(2024, 3, 7);
const QDate day2(2024, 3, 8);

using RigTest::History;
using RigTest::call;

// The clock reads nowMs anew at each call, so setNow() also moves the time of a history that is
// already running. The tests call timeSave() themselves and do not wait for the timer.
History makeHistory()
{
    return History(new XM_RIG_History(nullptr, [] { return QDateTime::fromMSecsSinceEpoch(nowMs); }, 60000));
}

// QDataStream writes big-endian by default, which is the byte order of the files.
QByteArray be32(qint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

QByteArray head()
{
    return QByteArray::fromHex("a0b0c0d0000000c8");
}

// 12 bytes without a count or a separator; a reader finds the records by their size alone.
QByteArray record(qint32 time, qint32 flag, qint32 value)
{
    return be32(time) + be32(flag) + be32(value);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Makes the day and area folders too, so a test can lay out a file before any history exists.
// Opening for writing drops what the file held.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// (flag, value) pairs of a channel file after its head.
QList<QPair<int, int>> storedPairs(const QString& path)
{
    QList<QPair<int, int>> pairs;
    // Skips the eight bytes of the head. The loop then needs whole records of 12 bytes, and the
    // times are left out because most tests fix the clock.
    const QByteArray bytes = fileBytes(path).mid(8);
    QDataStream stream(bytes);
    while (!stream.atEnd()) {
        qint32 time, flag, value;
        stream >> time >> flag >> value;
        pairs.append({flag, value});
    }
    return pairs;
}

// Each value gives away its register: 32-bit register i holds first + i and 16-bit register i
// holds 100 + i, except register 1, which holds the status. With first = 5000, register 10 is
// 5010.
XM_RIG_Device::ChannelValues channelValues(int area, quint32 first, quint16 status)
{
    XM_RIG_Device::ChannelValues values;
    values.area = area;
    for (int i = 0; i < 14; ++i)
        values.uint32Values.append(first + uint(i));
    for (int i = 0; i < 10; ++i)
        values.uint16Values.append(ushort(i == 1 ? status : 100 + i));
    return values;
}

// Sets the modification time in whole seconds. Call it after the folder is filled, since making an
// entry inside a folder sets that time again.
void setFolderTime(const QString& path, const QDateTime& time)
{
    const utimbuf stamp{time.toSecsSinceEpoch(), time.toSecsSinceEpoch()};
    ::utime(QFile::encodeName(path).constData(), &stamp);
}

using Pairs = QList<QPair<int, int>>;

} // namespace

// Each test sets the clock, makes a history and works on it through call(), which runs the lambda
// in the history's thread and waits for it. That is why the lambdas may capture locals by
// reference and the results can be read right after.
class tst_XM_RIG_History : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstSampleOpensTheWholeDay();
    void notifiedValuesBecomeRecords_data();
    void notifiedValuesBecomeRecords();
    void oneNotificationIsOneMoment();
    void presentCurrentAtMostOnceASecond();
    void statusChangesAreKeptPerChannel();
    void repairsBeforeAppending_data();
    void repairsBeforeAppending();
    void failedWritesAreSaidOnceAndTheirEnd();
    void aRecordCutByACrashIsNotRead();
    void samplesBeforeMidnightStayInTheirDay();
    void constructionRemovesTheOldestByAge_data();
    void constructionRemovesTheOldestByAge();
    void listingRemovesTheOldestDayButNeverToday_data();
    void listingRemovesTheOldestDayButNeverToday();
    void readingChannelFiles_data();
    void readingChannelFiles();
    void onlyTheDayShownKeepsItsSamples();
    void tryReadFileLeavesALoadedDayAlone();
    void aStuckHistoryThreadHoldsTheEndWithinItsBound();

private:
    std::unique_ptr<RigTest::WorkingFolder> folder;
};

void tst_XM_RIG_History::init()
{
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    // The clock is shared by all tests and some of them move it, so it is set back before each
    // one, ahead of the history that will read it.
    setNow(day1, QTime(10, 0));
}

void tst_XM_RIG_History::cleanup()
{
    folder.reset();
}

void tst_XM_RIG_History::firstSampleOpensTheWholeDay()
{
    History history = makeHistory();
    call(history.get(), [&] { history->save(2, 4, 5, 77); });
    // The sample is saved but not yet written: even its own file holds just the head. Opening the
    // day makes all 16 * 16 = 256 files at once.
    for (int a = 1; a <= 16; ++a) {
        for (int c = 1; c <= 16; ++c) {
            const QString path = QStringLiteral("history/2024-03-07/%1区/%2路.dat").arg(a).arg(c);
            QCOMPARE(fileBytes(path), head());
        }
    }
    // Writes the waiting samples. Areas and channels count from 0 in the calls and from 1 in the
    // paths, so (2, 4) is "3区/5路.dat".
    call(history.get(), [&] { history->timeSave(); });
    QCOMPARE(fileBytes(QStringLiteral("history/2024-03-07/3区/5路.dat")).toHex(),
             (head() + record(36000000, 5, 77)).toHex());
    // A restart on the same day appends without a second head.
    history.reset();
    // One second later, so the new record carries 36001000 and differs from the first in its time
    // too.
    setNow(day1, QTime(10, 0, 1));
    history = makeHistory();
    call(history.get(), [&] {
        history->save(2, 4, 6, 88);
        history->timeSave();
    });
    QCOMPARE(fileBytes(QStringLiteral("history/2024-03-07/3区/5路.dat")).toHex(),
             (head() + record(36000000, 5, 77) + record(36001000, 6, 88)).toHex());
}

// The flag of a 32-bit value is its register, and that of a 16-bit value is its register plus 14.
// Register -1 stands for the whole block.
void tst_XM_RIG_History::notifiedValuesBecomeRecords_data()
{
    QTest::addColumn<bool>("is32");
    QTest::addColumn<int>("reg");
    QTest::addColumn<quint32>("first");
    QTest::addColumn<Pairs>("stored");
    // Every first notification also records the channel's status (flag 15).
    QTest::newRow("four currents: present and maximum")
        << true << 0 << 1000u << Pairs{{15, 1}, {0, 1000}, {1, 1001}};
    // Register 1 holds 0 + 1 here, so the maximum is kept while the present current of 0 is
    // dropped.
    QTest::newRow("present current 0 is not kept") << true << 0 << 0u << Pairs{{15, 1}, {1, 1}};
    QTest::newRow("run time") << true << 10 << 5000u << Pairs{{15, 1}, {10, 5010}};
    // Registers 2 and 3 are not stored. The other twelve and the status make 13 records.
    QTest::newRow("whole 32-bit block") << true << -1 << 7u
                                        << Pairs{{15, 1}, {0, 7}, {1, 8}, {4, 11}, {5, 12}, {6, 13}, {7, 14},
                                                 {8, 15}, {9, 16}, {10, 17}, {11, 18}, {12, 19}, {13, 20}};
    // The status comes in its place as register 1, flag 15, and is not recorded a second time in
    // front of the block.
    QTest::newRow("whole 16-bit block") << false << -1 << 0u
                                        << Pairs{{14, 100}, {15, 1}, {16, 102}, {17, 103}, {18, 104}, {19, 105},
                                                 {20, 106}, {21, 107}, {22, 108}, {23, 109}};
    // Register 8 has the flag 14 + 8 = 22 and the value 100 + 8.
    QTest::newRow("over-voltage") << false << 8 << 0u << Pairs{{15, 1}, {22, 108}};
    QTest::newRow("status itself") << false << 1 << 0u << Pairs{{15, 1}};
}

void tst_XM_RIG_History::notifiedValuesBecomeRecords()
{
    QFETCH(bool, is32);
    QFETCH(int, reg);
    QFETCH(quint32, first);
    QFETCH(Pairs, stored);
    History history = makeHistory();
    call(history.get(), [&] {
        // The channel is the first argument, while the area travels inside the values: 6 and 11
        // lead to "12区/7路.dat".
        history->differentRegion(6, is32, reg, channelValues(11, first, 1));
        history->timeSave();
    });
    QCOMPARE(storedPairs(QStringLiteral("history/2024-03-07/12区/7路.dat")), stored);
}

// The values of one reply are stored at one time, the clock read once for
// them: a local-time read looks at the zone file, and the whole-block reply
// of each of 256 channels came with 14 of them.
void tst_XM_RIG_History::oneNotificationIsOneMoment()
{
    std::atomic<int> reads{0};
    // Each reading is 1 ms later than the one before, so values stamped by separate readings would
    // show different times.
    History history(new XM_RIG_History(nullptr, [&reads] {
        return QDateTime(day1, QTime(10, 0)).addMSecs(++reads);
    }, 60000));
    int readsOfTheReply = 0;
    call(history.get(), [&] {
        // Counted inside the call, around this one notification, so readings by the constructor or
        // by timeSave() do not count.
        const int before = reads;
        history->differentRegion(2, true, -1, channelValues(0, 7, 1));
        readsOfTheReply = reads - before;
        history->timeSave();
    });
    QCOMPARE(readsOfTheReply, 1);
    QList<qint32> times;
    QDataStream stream(fileBytes(QStringLiteral("history/2024-03-07/1区/3路.dat")).mid(8));
    while (!stream.atEnd()) {
        qint32 time, flag, value;
        stream >> time >> flag >> value;
        times.append(time);
    }
    // Twelve values and the first status. The status must share the moment of the values it came
    // with.
    QCOMPARE(times.size(), 13);
    QCOMPARE(int(std::count(times.cbegin(), times.cend(), times.first())), times.size());
}

void tst_XM_RIG_History::presentCurrentAtMostOnceASecond()
{
    History history = makeHistory();
    // The continuous poll answers every few ms; the maximum moves now and then.
    const QList<int> maxima = {5, 5, 6, 6, 6, 5, 5, 5, 5, 5};
    // One reply every 300 ms, each in a call of its own, because the clock has to move between
    // them.
    for (int i = 0; i < 10; ++i) {
        setNow(day1, QTime(10, 0).addMSecs(300 * i));
        XM_RIG_Device::ChannelValues values = channelValues(0, 40 + uint(i), 0);
        // Replaces register 1 by the chosen maximum; register 0 keeps 40 + i, so a stored present
        // current tells which reply it came from.
        values.uint32Values[1] = uint(maxima.at(i));
        call(history.get(), [&] { history->differentRegion(0, true, 0, values); });
    }
    call(history.get(), [&] { history->timeSave(); });
    // The present current is kept at 0 ms (40), at 1200 ms (44) and at 2400 ms (48); 900 ms and
    // 2100 ms come less than a second after the last one kept. The maximum is kept at each change
    // instead: 5 at the start, 6 at 600 ms and 5 again at 1500 ms.
    QCOMPARE(storedPairs(QStringLiteral("history/2024-03-07/1区/1路.dat")),
             (Pairs{{15, 0}, {0, 40}, {1, 5}, {1, 6}, {0, 44}, {1, 5}, {0, 48}}));
}

void tst_XM_RIG_History::statusChangesAreKeptPerChannel()
{
    History history = makeHistory();
    call(history.get(), [&] {
        // Two channels that both start running: each records its own status.
        history->differentRegion(0, true, 10, channelValues(0, 1, 1));
        history->differentRegion(1, true, 10, channelValues(0, 1, 1));
        history->differentRegion(0, true, 10, channelValues(0, 1, 1));
        history->differentRegion(0, true, 13, channelValues(0, 1, 3));
        history->timeSave();
    });
    // The third notification repeats status 1 and adds just its run time, even though that value
    // is unchanged. The fourth brings status 3, which is recorded ahead of its own value.
    QCOMPARE(storedPairs(QStringLiteral("history/2024-03-07/1区/1路.dat")),
             (Pairs{{15, 1}, {10, 11}, {10, 11}, {15, 3}, {13, 14}}));
    // The second channel gets its own status record although the first had reported the same
    // status just before.
    QCOMPARE(storedPairs(QStringLiteral("history/2024-03-07/1区/2路.dat")), (Pairs{{15, 1}, {10, 11}}));
}

// A damaged tail is cut off in place and an empty file is given its head. A head that is short or
// wrong sends the whole file aside and a new one is begun.
void tst_XM_RIG_History::repairsBeforeAppending_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // before the new record
    QTest::addColumn<bool>("movedAside");
    const QByteArray one = record(1, 5, 9);
    QTest::newRow("whole records") << head() + one << head() + one << false;
    // 7 of 12 bytes. They must go before the append, or every later record would be read from the
    // wrong offset.
    QTest::newRow("record cut short") << head() + one + one.left(7) << head() + one << false;
    QTest::newRow("empty file gets its head") << QByteArray() << head() << false;
    QTest::newRow("head cut short") << head().left(5) << head() << true;
    QTest::newRow("another magic") << QByteArray::fromHex("0102030400000000") + one << head() << true;
}

void tst_XM_RIG_History::repairsBeforeAppending()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, movedAside);
    const QString path = QStringLiteral("history/2024-03-07/1区/1路.dat");
    // Laid down before the history exists, at the path it will open for the day set in init().
    writeBytes(path, before);
    History history = makeHistory();
    call(history.get(), [&] {
        history->save(0, 0, 9, 1);
        history->timeSave();
    });
    QCOMPARE(fileBytes(path).toHex(), (after + record(36000000, 9, 1)).toHex());
    const QFileInfo info(path);
    // The copy lies beside the channel file, under its name with a suffix.
    const QStringList aside = info.dir().entryList({info.fileName() + QStringLiteral(".bad-*")});
    QCOMPARE(aside.size(), movedAside ? 1 : 0);
    if (movedAside)
        QCOMPARE(fileBytes(info.dir().filePath(aside.first())), before);
}

// A rig started where "history" cannot be made (here a file of that name):
// the first failure of the run is said, not every one, and so is the end
// of it once writing works again.
void tst_XM_RIG_History::failedWritesAreSaidOnceAndTheirEnd()
{
    writeBytes(QStringLiteral("history"), "not a folder");
    History history = makeHistory();
    QStringList said;
    // Emitted in the history thread while this one waits in call().
    connect(history.get(), &XM_RIG_History::message, history.get(), [&said](const QString& text) { said << text; },
            Qt::DirectConnection);
    // Two rounds of saving fail here, and one message is expected for both.
    call(history.get(), [&] {
        history->save(0, 0, 9, 1);
        history->timeSave();
        history->save(0, 0, 9, 2);
        history->timeSave();
    });
    QCOMPARE(said.size(), 1);
    // The absolute path tells the user which folder is meant, whatever the working folder is.
    QVERIFY2(said.first().contains(QDir::current().absoluteFilePath(QStringLiteral("history"))),
             qPrintable(said.first()));
    // The obstacle goes while the history keeps running; it must recover without a restart.
    QVERIFY(QFile::remove(QStringLiteral("history")));
    call(history.get(), [&] {
        history->save(0, 0, 9, 3);
        history->timeSave();
    });
    QCOMPARE(said.size(), 2);
    QVERIFY2(said.last().contains(QStringLiteral("恢复")), qPrintable(said.last()));
    // Values 1 and 2 fell into the failing time and are not written later.
    QCOMPARE(storedPairs(QStringLiteral("history/2024-03-07/1区/1路.dat")), (Pairs{{9, 3}}));
}

void tst_XM_RIG_History::aRecordCutByACrashIsNotRead()
{
    const QString path = QStringLiteral("history/2024-03-07/1区/1路.dat");
    // One byte, a cut inside the flag's bytes or the value's, and a record lacking its last byte:
    // 1, 7 and 11 of 12.
    for (int cut : {1, 7, 11}) {
        writeBytes(path, head() + record(1000, 5, 7) + record(2000, 6, 8).left(cut));
        XM_RIG_History::SaveList samples;
        // A cut tail is no failure: the call returns true and gives the whole records before it.
        // It is static, so no history thread is needed.
        QVERIFY(XM_RIG_History::readSamples(path, samples));
        QCOMPARE(samples.size(), 1);
        QCOMPARE(samples.first().value, 7);
    }
}

void tst_XM_RIG_History::samplesBeforeMidnightStayInTheirDay()
{
    History history = makeHistory();
    // Half a second before midnight, which is 86400000 - 500 = 86399500 in the record.
    setNow(day1, QTime(23, 59, 59, 500));
    call(history.get(), [&] { history->save(0, 0, 9, 1); });
    // The save timer has not fired yet when the day changes.
    setNow(day2, QTime(0, 0, 0, 200));
    // The first sample is still waiting when this save opens the new day. It must go to the files
    // of the day it was taken on, with its own time.
    call(history.get(), [&] {
        history->save(0, 0, 9, 2);
        history->timeSave();
    });
    QCOMPARE(fileBytes(QStringLiteral("history/2024-03-07/1区/1路.dat")).toHex(),
             (head() + record(86399500, 9, 1)).toHex());
    QCOMPARE(fileBytes(QStringLiteral("history/2024-03-08/1区/1路.dat")).toHex(),
             (head() + record(200, 9, 2)).toHex());
    // The new day is opened whole as well: a channel without samples has its head.
    QCOMPARE(fileBytes(QStringLiteral("history/2024-03-08/16区/16路.dat")), head());
}

// More than ten folders cost one, and one only: twelve leave eleven.
void tst_XM_RIG_History::constructionRemovesTheOldestByAge_data()
{
    QTest::addColumn<int>("folders");
    QTest::newRow("ten stay") << 10;
    QTest::newRow("eleven: one goes") << 11;
    QTest::newRow("twelve: still one") << 12;
}

void tst_XM_RIG_History::constructionRemovesTheOldestByAge()
{
    QFETCH(int, folders);
    // Names and ages disagree: the age decides.
    for (int i = 0; i < folders; ++i) {
        const QString path = QStringLiteral("history/2024-01-%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        QDir().mkpath(path);
        // The fifth folder, "2024-01-05", is dated ten days before the first of February and the
        // others on that day or later. It is neither the first nor the last by name, so sorting by
        // name would remove another one.
        setFolderTime(path, QDate(2024, 2, 1).startOfDay().addDays(i == 4 ? -10 : i));
    }
    History history = makeHistory();
    // Looked at right after the constructor, without a call() in between: this removal belongs to
    // construction.
    QDir days(QStringLiteral("history"));
    const QStringList left = days.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), folders > 10 ? folders - 1 : folders);
    QCOMPARE(left.contains(QStringLiteral("2024-01-05")), folders <= 10);
}

void tst_XM_RIG_History::listingRemovesTheOldestDayButNeverToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("removed");
    QTest::newRow("oldest date") << QDate(2024, 3, 7) << "2024-01-01";
    // The first day by name is today, so the next one goes in its place.
    QTest::newRow("today is the oldest name") << QDate(2024, 1, 1) << "2024-01-02";
}

// 32 folders are made. Construction removes "2024-02-20" as the oldest by age, the listing then
// removes one more by name, and 30 stay, "notes" among them.
void tst_XM_RIG_History::listingRemovesTheOldestDayButNeverToday()
{
    QFETCH(QDate, today);
    QFETCH(QString, removed);
    // Set before the history is made, because the constructor and the first listing already ask
    // for today.
    setNow(today, QTime(8, 0));
    // 31 days and a folder that is no date; all of the same age, so that
    // the rule of ten at construction takes the one aged on purpose.
    QStringList names{QStringLiteral("notes"), QStringLiteral("2024-02-20")};
    for (int i = 0; i < 30; ++i)
        names.append(QDate(2024, 1, 1).addDays(i).toString(QStringLiteral("yyyy-MM-dd")));
    for (const QString& name : names) {
        QDir().mkpath(QStringLiteral("history/") + name);
        setFolderTime(QStringLiteral("history/") + name,
                      QDate(2024, 3, 1).startOfDay().addDays(name == QLatin1String("2024-02-20") ? -5 : 0));
    }
    History history = makeHistory();
    // The listing is the first thing the history's thread does, and it may
    // be done before a spy made here could hear it: a call queued behind it
    // finds what it listed.
    QStringList days;
    call(history.get(), [&] { days = history->loaded.keys(); });
    const QStringList left = QDir(QStringLiteral("history")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(left.size(), 30);
    QVERIFY(!left.contains(QStringLiteral("2024-02-20")));
    QVERIFY(!left.contains(removed));
    QVERIFY(left.contains(QStringLiteral("notes")));
    QVERIFY(left.contains(today.toString(QStringLiteral("yyyy-MM-dd"))) || today != QDate(2024, 1, 1));
    days.sort();
    // Both lists are sorted, as the order of the listing is not what is checked here.
    QStringList expected = left;
    expected.sort();
    QCOMPARE(days, expected);
    // What the window is told: listed again, the same days, none removed.
    TestSupport::ThreadSpy listed(history.get(), &XM_RIG_History::dirInfoChanged);
    // With 30 folders left the limit is no longer exceeded, so a second listing must not take
    // another day.
    call(history.get(), [&] { history->refreshDirInfo(); });
    WAIT_COMPARE(listed.count(), 1);
    QStringList said = listed.first().at(0).toStringList();
    said.sort();
    QCOMPARE(said, expected);
}

void tst_XM_RIG_History::readingChannelFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("samples");
    QTest::newRow("shorter than a magic") << QByteArray::fromHex("a0b0c0") << false << 0;
    QTest::newRow("another magic") << QByteArray::fromHex("0102030400000000") << false << 0;
    // A head without records is a valid file: it counts as read, with no samples.
    QTest::newRow("head only") << head() << true << 0;
    QTest::newRow("two records") << head() + record(1, 15, 1) + record(2, 0, 900) << true << 2;
    // Cut by a crash: whole records only, no sample made of the rest.
    QTest::newRow("last record cut short") << head() + record(1, 15, 1) + be32(7) + QByteArray(1, 'x') << true << 1;
}

void tst_XM_RIG_History::readingChannelFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(int, samples);
    writeBytes(QStringLiteral("history/2024-03-01/2区/3路.dat"), bytes);
    History history = makeHistory();
    TestSupport::ThreadSpy spy(history.get(), &XM_RIG_History::readedFile);
    bool inLoaded = false;
    call(history.get(), [&] {
        // The last argument asks for the readedFile signal; the tests that pass false expect none
        // from the call.
        history->readFile(QStringLiteral("2024-03-01"), 1, 2, true);
        // Looks for the channel's key and not for samples, since a file with just a head is loaded
        // too, with an empty list.
        inLoaded = history->loaded.value(QStringLiteral("2024-03-01")).value(1).contains(2);
    });
    QCOMPARE(inLoaded, read);
    // The files are read once; a second request is served from memory.
    QFile::remove(QStringLiteral("history/2024-03-01/2区/3路.dat"));
    call(history.get(), [&] { history->readFile(QStringLiteral("2024-03-01"), 1, 2, true); });
    // One signal per request where the file was read, the second without any file on disk. A
    // refused file gives none at all.
    KTRY_COMPARE(spy.count(), read ? 2 : 0);
    if (!read)
        return;
    const auto list = spy.first().at(3).value<XM_RIG_History::SaveList>();
    QCOMPARE(list.size(), samples);
    // The signal carries day, area and channel as asked for, counted from 0, and then the samples.
    QCOMPARE(spy.first().mid(0, 3), (QList<QVariant>{QStringLiteral("2024-03-01"), 1, 2}));
    if (samples == 2) {
        QCOMPARE(list.at(0).flag, 15);
        QCOMPARE(list.at(1).time, 2 * int(bytes.size() == 32) + 7 * int(bytes.size() != 32));
        if (bytes.size() != 32) {
            QCOMPARE(list.at(1).flag, 0);
            QCOMPARE(list.at(1).value, 0);
        }
    }
}

void tst_XM_RIG_History::onlyTheDayShownKeepsItsSamples()
{
    writeBytes(QStringLiteral("history/2024-03-01/1区/1路.dat"), head() + record(1, 15, 1));
    writeBytes(QStringLiteral("history/2024-03-02/1区/1路.dat"), head() + record(1, 15, 2));
    History history = makeHistory();
    // Both start at -1, so a result that was not filled in cannot pass for the 0 expected below.
    int firstDayAreas = -1;
    int secondDaySamples = -1;
    call(history.get(), [&] {
        history->readFile(QStringLiteral("2024-03-01"), 0, 0, false);
        // Reading another day lets go of the samples of the day before, which keeps memory to the
        // day being shown.
        history->readFile(QStringLiteral("2024-03-02"), 0, 0, false);
        firstDayAreas = history->loaded.value(QStringLiteral("2024-03-01")).size();
        secondDaySamples = history->loaded.value(QStringLiteral("2024-03-02")).value(0).value(0).size();
    });
    QCOMPARE(firstDayAreas, 0);
    QCOMPARE(secondDaySamples, 1);
}

// The first day has a second file that has not been read. Because one channel of that day is
// loaded, tryReadFile() reads nothing there; for the second day it finds the one file and reports
// it.
void tst_XM_RIG_History::tryReadFileLeavesALoadedDayAlone()
{
    writeBytes(QStringLiteral("history/2024-03-01/1区/1路.dat"), head());
    writeBytes(QStringLiteral("history/2024-03-01/1区/2路.dat"), head());
    writeBytes(QStringLiteral("history/2024-03-02/4区/9路.dat"), head());
    History history = makeHistory();
    TestSupport::ThreadSpy spy(history.get(), &XM_RIG_History::readedFile);
    call(history.get(), [&] {
        history->readFile(QStringLiteral("2024-03-01"), 0, 0, false);
        history->tryReadFile(QStringLiteral("2024-03-01"));
        history->tryReadFile(QStringLiteral("2024-03-02"));
    });
    KTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().mid(0, 3), (QList<QVariant>{QStringLiteral("2024-03-02"), 3, 8}));
}

// A history thread stuck in a job (a write that does not return): its stop
// had no bound at all. The end now waits for it within its one bound, says
// so, and leaves it with its object, which no one may touch any more.
void tst_XM_RIG_History::aStuckHistoryThreadHoldsTheEndWithinItsBound()
{
    const int bound = O_OThread::quitWait();
    constexpr int endBoundMs = 300;
    O_OThread::setQuitWait(endBoundMs);
    // Restores the bound on an early return as well, since a failed check leaves the function at
    // once and the setting is shared.
    auto restore = qScopeGuard([bound] { O_OThread::setQuitWait(bound); });
    // A plain pointer on purpose: an owner would destroy the object at the end of the test while
    // its thread may still be using it.
    auto* history = new XM_RIG_History(nullptr, [] { return QDateTime::fromMSecsSinceEpoch(nowMs); }, 60000);
    QSemaphore entered;
    QSemaphore letGo;
    QMetaObject::invokeMethod(
            history, [&entered, &letGo] {
                entered.release();
                letGo.acquire();
            },
            Qt::QueuedConnection);
    // The thread has to be inside the job before the end begins; otherwise it could stop normally
    // and nothing would be tested.
    QVERIFY(entered.tryAcquire(1, TestSupport::hangLimitMs));

    QElapsedTimer took;
    took.start();
    QVERIFY2(!O_OShutdown::finish(), "a history thread stuck in a job was taken for stopped");
    const qint64 elapsed = took.elapsed();
    // The bound, the grace the deadline itself allows, and 400 ms of slack for a busy machine.
    const qint64 limit = endBoundMs + O_OEndDeadline::lateGraceMs + 400;
    QVERIFY2(elapsed < limit, qPrintable(QStringLiteral("the end took %1 ms, over its bound of %2 ms").arg(elapsed).arg(limit)));
    QVERIFY2(!history->stopThread(), "the object of a thread left running was handed back");

    // Let go, the thread never runs the stop given up on: the object stays
    // its own. The thread is ended here only so that the test leaves none.
    QThread* left = history->thread();
    // Released first, then asked to quit: the queued call runs in the thread's own event loop,
    // which it reaches only after the stuck job returns.
    letGo.release();
    QMetaObject::invokeMethod(history, [left] { left->quit(); }, Qt::QueuedConnection);
    QVERIFY(left->wait(TestSupport::hangLimitMs));
    // The object still belongs to that thread, so the stop that was given up on did not move it
    // afterwards.
    QCOMPARE(history->thread(), left);
}

// The history's thread and the queued signals need an application object, but no display.
QTEST_GUILESS_MAIN(tst_XM_RIG_History)
#include "tst_xm_rig_history.moc"
