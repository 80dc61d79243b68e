// The rig's notification file and model file ("notification.dat",
// "editDatas.dat") on real files in a temporary working folder; expected
// bytes are built here by hand from the file layouts.

#include "RigTestSupport.h"
#include "XM_RIG_ModelEditFile.h"
#include "XM_RIG_Notification.h"
#include "XM_RIG_NotificationWindow.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QSignalSpy>

namespace {

using Models = QList<XM_RIG_ModelEditFile::EditData>;

// Goes through QVector for its constructor that takes a count and a value; the lists of a model
// record are QLists.
QList<qint32> filled(int count, qint32 value)
{
    return QVector<qint32>(count, value).toList();
}

// Most significant byte first: the shifts run 24, 16, 8, 0, so 417 (0x1A1) becomes 00 00 01 A1.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// High half first, then the low half. 1700000000000 is 0x18BCFE56800 and gives 00 00 01 8B
// followed by CF E5 68 00.
QByteArray be64(qint64 value)
{
    return be32(quint32(quint64(value) >> 32)) + be32(quint32(value));
}

// The prefix counts bytes, not characters, and each UTF-16 unit follows high byte first. "型号1" has
// three units, so its prefix is 6 and the whole field takes 10 bytes.
QByteArray utf16(const QString& text)
{
    QByteArray bytes = be32(quint32(text.size() * 2));
    for (const QChar ch : text)
        bytes.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    return bytes;
}

// A list is its count followed by its numbers, four bytes each, so values({0, 0}) is 12 bytes: a 2
// and two zeros.
QByteArray values(const QList<qint32>& list, int count = -1)
{
    QByteArray bytes = be32(quint32(count < 0 ? list.size() : count));
    for (qint32 v : list)
        bytes += be32(quint32(v));
    return bytes;
}

// One model record as the full form lays it out; parts may be left out for
// the old form.
QByteArray modelRecord(int i, bool remark, bool globals, const QList<qint32>& params = filled(24, 0))
{
    // The index counts from 0 and the names from 1: record 15 is "型号16". The defaults use the same
    // names, which lets a whole default file be compared byte for byte.
    QByteArray bytes = utf16(QStringLiteral("型号%1").arg(i + 1));
    if (remark)
        bytes += utf16(QStringLiteral("备注%1").arg(i + 1));
    // Seven globals take 32 bytes with their count. The corrupt-file rows rely on that size to
    // step over them.
    if (globals)
        bytes += values(filled(7, 0));
    bytes += values(params);
    // The step count stands once, then each step is a list with a count of its own. That makes 4 +
    // 100 * 12 = 1204 bytes, the largest part of a record.
    bytes += be32(100);
    for (int s = 0; s < 100; ++s)
        bytes += values({0, 0});
    return bytes;
}

// Puts 16 records behind the magic and the version, with no model count between them. paramOf
// marks the models: each gets paramOf + i as its first parameter, so with 500 the model at index 9
// holds 509. A negative paramOf leaves zeros, as in the defaults. The version does not choose the
// layout; the caller must pass the flags that fit it.
QByteArray modelFile(qint32 version, bool remark, bool globals, int paramOf = -1)
{
    QByteArray bytes = be32(0xA0B0C0D0) + be32(quint32(version));
    for (int i = 0; i < 16; ++i) {
        QList<qint32> params = filled(24, 0);
        params[0] = paramOf < 0 ? 0 : paramOf + i;
        bytes += modelRecord(i, remark, globals, params);
    }
    return bytes;
}

// A file that cannot be opened reads as empty bytes, so a comparison with expected content fails
// instead of stopping the test.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Replaces the whole content. The QFile closes at the end of the function, so the bytes are in the
// file before the code under test opens it.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// One record is 8 + 3 * 4 = 20 bytes. The size check after appending and the cut at 11 bytes both
// depend on this.
QByteArray notificationBytes(qint64 time, qint32 zone, qint32 channel, qint32 kind)
{
    return be64(time) + be32(quint32(zone)) + be32(quint32(channel)) + be32(quint32(kind));
}

// The eight bytes in front of the first record; they are written once per file and not repeated
// when records are appended.
const QByteArray notificationHead = QByteArray::fromHex("a0b0c0d0000000c8");

} // namespace

// QTest runs init() and cleanup() around each test and around each row of its _data function.
// Every row therefore starts without the two files, and the tests can use their bare names,
// relative to the working folder.
class tst_XM_RIG_Files : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartWritesTheHeadOnly();
    void storedNotificationsAndAppending();
    void damagedNotificationFiles_data();
    void damagedNotificationFiles();
    void secondDamagedFileKeepsTheFirstCopy();
    void onlyTheNewestNotificationsStayInMemory();
    void failedAppendIsSaid();
    void detailTexts_data();
    void detailTexts();

    void defaultModelFileByteForByte();
    void modelFileVersions_data();
    void modelFileVersions();
    void corruptModelFiles_data();
    void corruptModelFiles();
    void failedSaveKeepsTheOldFile();
    void unreadableModelFileIsKeptAside_data();
    void unreadableModelFileIsKeptAside();

private:
    // Owned from init() to cleanup(); while it lives, relative paths lead into the temporary
    // folder.
    std::unique_ptr<RigTest::WorkingFolder> folder;
};

void tst_XM_RIG_Files::init()
{
    folder.reset(new RigTest::WorkingFolder);
    // A check that fails in init() keeps the test itself from running, so no test writes its files
    // elsewhere.
    QVERIFY(folder->isValid());
}

void tst_XM_RIG_Files::cleanup()
{
    // Also runs after a failed check, so leftovers of one row cannot reach the next.
    folder.reset();
}

void tst_XM_RIG_Files::firstStartWritesTheHeadOnly()
{
    XM_RIG_NotificationFile file;
    // A missing file is a first start and not damage: no records, and no message either.
    QVERIFY(file.open().isEmpty());
    QVERIFY(file.message().isEmpty());
    // Read while the file object is still open and without a flush, so open() itself must have
    // brought the head to the disk.
    QCOMPARE(readAll(QStringLiteral("notification.dat")).toHex(), notificationHead.toHex());
}

void tst_XM_RIG_Files::storedNotificationsAndAppending()
{
    // The two records differ in every field, so a field read from the wrong offset shows up.
    writeAll(QStringLiteral("notification.dat"), notificationHead + notificationBytes(1700000000000, 0, 15, 10)
                                                     + notificationBytes(1700000001000, 3, 2, 4));
    XM_RIG_NotificationFile file;
    const QList<XM_RIG_Notification> stored = file.open();
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.at(0).time, 1700000000000);
    QCOMPARE(stored.at(0).channel, 15);
    QCOMPARE(stored.at(0).kind, 10);
    QCOMPARE(stored.at(1).zone, 3);
    QVERIFY(file.append(XM_RIG_Notification{1700000002000, 5, 6, 1}));
    // Appended records may still be buffered; the bytes can be compared only after the flush.
    QVERIFY(file.flush());
    const QByteArray bytes = readAll(QStringLiteral("notification.dat"));
    // 68 bytes: one head and three records. A second head, or a record written over an old one,
    // would change the size.
    QCOMPARE(bytes.size(), 8 + 3 * 20);
    QCOMPARE(bytes.right(20).toHex(), notificationBytes(1700000002000, 5, 6, 1).toHex());
}

void tst_XM_RIG_Files::damagedNotificationFiles_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QByteArray>("kept"); // what the file holds before new records
    QTest::addColumn<bool>("aside");
    const QByteArray one = notificationBytes(1, 2, 3, 4);
    // 11 of 20 bytes end inside the zone field. The whole record before them survives in place, so
    // no copy is set aside.
    QTest::newRow("record cut short") << notificationHead + one + one.left(11) << 1 << notificationHead + one
                                      << false;
    // Only the first four bytes differ from a good head. Nothing behind them is taken as a record,
    // and the whole old content goes to the copy.
    QTest::newRow("bad head") << QByteArray::fromHex("00112233000000c8") + one << 0 << notificationHead << true;
    // A file of the rig is never empty once made: what it held is gone.
    QTest::newRow("empty file") << QByteArray() << 0 << notificationHead << true;
}

void tst_XM_RIG_Files::damagedNotificationFiles()
{
    QFETCH(QByteArray, before);
    QFETCH(int, stored);
    QFETCH(QByteArray, kept);
    QFETCH(bool, aside);
    writeAll(QStringLiteral("notification.dat"), before);
    XM_RIG_NotificationFile file;
    QCOMPARE(file.open().size(), stored);
    // Said for every row, including the one where the file is merely shortened and no copy exists.
    QVERIFY2(file.message().contains(QStringLiteral("notification.dat")), qPrintable(file.message()));
    file.append(XM_RIG_Notification{9, 1, 1, 1});
    // Closing brings the buffered record to the file before its bytes are compared.
    file.close();
    // Every start reads the same: nothing is written over from byte 4 on.
    QCOMPARE(readAll(QStringLiteral("notification.dat")).toHex(),
             (kept + notificationBytes(9, 1, 1, 1)).toHex());
    const QStringList copies = QDir().entryList({QStringLiteral("notification.dat.bad-*")});
    QCOMPARE(copies.size(), aside ? 1 : 0);
    if (aside) {
        QCOMPARE(readAll(copies.first()), before);
        // The message has to name the copy itself, since its suffix cannot be known in advance.
        QVERIFY2(file.message().contains(copies.first()), qPrintable(file.message()));
    }
    // The repair is lasting: the next open finds a whole file and has nothing to say. For the cut
    // record that is 1 stored + 1 appended = 2.
    XM_RIG_NotificationFile again;
    QCOMPARE(again.open().size(), stored + 1);
    QVERIFY(again.message().isEmpty());
}

void tst_XM_RIG_Files::secondDamagedFileKeepsTheFirstCopy()
{
    const QByteArray first = QByteArray::fromHex("0011223300000001") + notificationBytes(1, 1, 1, 1);
    const QByteArray second = QByteArray::fromHex("4455667700000002") + notificationBytes(2, 2, 2, 2);
    // Two starts in quick succession, each finding another bad head. The copies need different
    // names even so, or the second would replace the first.
    for (const QByteArray& bytes : {first, second}) {
        writeAll(QStringLiteral("notification.dat"), bytes);
        XM_RIG_NotificationFile file;
        file.open();
        file.close();
    }
    QStringList copies = QDir().entryList({QStringLiteral("notification.dat.bad-*")}, QDir::Files, QDir::Name);
    QCOMPARE(copies.size(), 2);
    // Looked up by content, because the order of the names need not be the order in which the
    // copies were made.
    QByteArrayList kept{readAll(copies.at(0)), readAll(copies.at(1))};
    QVERIFY(kept.contains(first));
    QVERIFY(kept.contains(second));
}

// Months of running: the log holds the newest records, the file all of them.
void tst_XM_RIG_Files::onlyTheNewestNotificationsStayInMemory()
{
    using Log = XM_RIG_NotificationLog;
    QByteArray bytes = notificationHead;
    // Five more than memory holds. Each record's time is its index, so the first time in the list
    // tells how many were dropped on loading.
    const int stored = Log::memoryLimit + 5;
    for (int i = 0; i < stored; ++i)
        bytes += notificationBytes(i, i % 16, 0, 1);
    writeAll(QStringLiteral("notification.dat"), bytes);
    {
        // Closed at the end of the block: the file gets the buffered record.
        Log log;
        QVERIFY(log.fileProblem.isEmpty());
        QCOMPARE(log.list.size(), Log::memoryLimit);
        QCOMPARE(log.list.first().time, qint64(5));
        QCOMPARE(log.list.last().time, qint64(stored - 1));
        // Connected after the constructor, so the count covers the addition below and not the
        // loading.
        QSignalSpy trimmed(&log, &Log::trimmed);
        // Far above the stored times, so the new record can be told from the loaded ones.
        log.clock = [] { return qint64(99999999); };
        log.addNotification(3, 4, 2);
        QCOMPARE(trimmed.count(), 1);
        QCOMPARE(log.list.size(), Log::trimTo);
        QCOMPARE(log.list.last().time, qint64(99999999));
        // With a limit of 10 and trimTo 8 this would read: 15 stored, 5 to 14 in memory, the new
        // one makes 11, and 8 stay. Those are 8 to 14 and the new one, and 15 + 1 - 8 = 8 is the
        // first.
        QCOMPARE(log.list.first().time, qint64(stored + 1 - Log::trimTo));
        QVERIFY(log.list.size() <= Log::memoryLimit);
    }
    XM_RIG_NotificationFile again;
    // Trimming touches memory alone: the file still has the five dropped on loading, those trimmed
    // later and the new one.
    QCOMPARE(again.open().size(), stored + 1);
}

void tst_XM_RIG_Files::failedAppendIsSaid()
{
    // A folder where the file belongs: nothing can be appended.
    QVERIFY(QDir().mkdir(QStringLiteral("notification.dat")));
    XM_RIG_NotificationLog log;
    // The constructor already tries the file, before anyone can be connected to message(); that
    // failure is therefore kept in a field.
    QVERIFY(log.fileProblem.contains(QStringLiteral("notification.dat")));
    QSignalSpy said(&log, &XM_RIG_NotificationLog::message);
    log.addNotification(0, 0, 1);
    log.addNotification(0, 1, 1);
    // The first failure of the run, not every one.
    QCOMPARE(said.count(), 1);
    QVERIFY2(said.first().first().toString().contains(QStringLiteral("notification.dat")),
             qPrintable(said.first().first().toString()));
    // Records that cannot reach the file still show in the running log.
    QCOMPARE(log.list.size(), 2);
}

// Kinds 0 to 7 name a state and 8 to 10 a change of mode. The neighbours on both sides, -1 and 11,
// must give an empty text.
void tst_XM_RIG_Files::detailTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "当前状态为[停止]";
    QTest::newRow("1") << 1 << "当前状态为[运行]";
    QTest::newRow("2") << 2 << "当前状态为[暂停]";
    QTest::newRow("3") << 3 << "当前状态为[合格]";
    QTest::newRow("4") << 4 << "当前状态为[过流]";
    QTest::newRow("5") << 5 << "当前状态为[无产品]";
    QTest::newRow("6") << 6 << "当前状态为[过压]";
    QTest::newRow("7") << 7 << "当前状态为[超时]";
    QTest::newRow("8") << 8 << "模式切换为静态";
    QTest::newRow("9") << 9 << "模式切换为动态";
    QTest::newRow("10") << 10 << "模式切换为离合器";
    QTest::newRow("11") << 11 << "";
    QTest::newRow("-1") << -1 << "";
}

void tst_XM_RIG_Files::detailTexts()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QCOMPARE(XM_RIG_Notification::detailText(kind), text);
}

void tst_XM_RIG_Files::defaultModelFileByteForByte()
{
    QString message;
    // No path is passed, so the save goes to "editDatas.dat" in the working folder, where the next
    // line looks for it.
    QVERIFY(XM_RIG_ModelEditFile::saveEditFile(XM_RIG_ModelEditFile::defaults(), &message));
    // Compared as hex so that a difference can be read in the test output.
    QCOMPARE(readAll(QStringLiteral("editDatas.dat")).toHex(), modelFile(417, true, true).toHex());
    Models models = XM_RIG_ModelEditFile::defaults();
    QVERIFY(XM_RIG_ModelEditFile::readEditFile(models, &message));
    QCOMPARE(models.at(15).name, QStringLiteral("型号16"));
    QCOMPARE(models.at(15).remark, QStringLiteral("备注16"));
    // The 100 steps of a model must come back in full, not just the texts around them.
    QCOMPARE(models.at(3).timers.size(), 100);
    QVERIFY(message.isEmpty());
}

// The rows sit on both sides of each limit: 200 is the last version without remarks and 201 the
// first with them, 4174 is the last one read and 4175 the first refused.
void tst_XM_RIG_Files::modelFileVersions_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    QTest::addColumn<bool>("remarkRead");
    QTest::newRow("100: name, params, timers") << modelFile(100, false, false, 500) << true << false;
    QTest::newRow("150: globals too") << modelFile(150, false, true, 500) << true << false;
    QTest::newRow("200: still the old form") << modelFile(200, false, true, 500) << true << false;
    QTest::newRow("201: full form") << modelFile(201, true, true, 500) << true << true;
    QTest::newRow("417") << modelFile(417, true, true, 500) << true << true;
    QTest::newRow("4174: last understood") << modelFile(4174, true, true, 500) << true << true;
    // The records are well formed, so the version number alone causes the refusal.
    QTest::newRow("4175: not understood") << modelFile(4175, true, true, 500) << false << false;
    // Whole, and something behind: the next save would drop it unkept.
    QTest::newRow("417 with bytes behind the 16th model") << modelFile(417, true, true, 500) + QByteArray(12, '\0')
                                                          << false << false;
    QTest::newRow("another magic") << QByteArray::fromHex("00000000") + modelFile(417, true, true, 500).mid(4)
                                   << false << false;
}

void tst_XM_RIG_Files::modelFileVersions()
{
    // The replaced remark includes its length prefix and keeps its size, so nothing behind it
    // moves. Files of the old form hold no remark and stay as they are.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    QFETCH(bool, remarkRead);
    // Remarks in the file differ from the defaults only where they are read.
    writeAll(QStringLiteral("editDatas.dat"), bytes.replace(utf16(QStringLiteral("备注7")), utf16(QStringLiteral("备忘7"))));
    Models models = XM_RIG_ModelEditFile::defaults();
    QString message;
    QCOMPARE(XM_RIG_ModelEditFile::readEditFile(models, &message), read);
    // A file not read is said, with its name.
    QCOMPARE(message.isEmpty(), read);
    if (!read)
        QVERIFY2(message.contains(QStringLiteral("editDatas.dat")), qPrintable(message));
    QCOMPARE(models.size(), 16);
    // 500 + 9 where the file was read, and the default 0 where it was refused.
    QCOMPARE(models.at(9).params.at(0), read ? 509 : 0);
    QCOMPARE(models.at(6).remark, remarkRead ? QStringLiteral("备忘7") : QStringLiteral("备注7"));
    // Version 100 has no globals in the file; the model must still end up with seven.
    QCOMPARE(models.at(6).globals.size(), 7);
}

void tst_XM_RIG_Files::corruptModelFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = modelFile(417, true, true, 500);
    // Everything up to the globals of the first model. The rows add one bad part behind it, so the
    // reader gets there through valid data.
    const QByteArray headAndNames = be32(0xA0B0C0D0) + be32(417) + utf16(QStringLiteral("型号1"))
                                    + utf16(QStringLiteral("备注1"));
    QTest::newRow("globals count 0xFFFFFFFF") << headAndNames + be32(0xFFFFFFFF);
    // The 32 bytes skipped are the seven good globals with their count. The parameters follow
    // intact, so the count of six is the one thing wrong.
    QTest::newRow("six globals") << headAndNames + values(filled(6, 1)) + good.mid(headAndNames.size() + 32);
    QTest::newRow("short params list")
        << headAndNames + values(filled(7, 0)) + values(filled(3, 9));
    QTest::newRow("99 steps") << headAndNames + values(filled(7, 0)) + values(filled(24, 0)) + be32(99);
    QTest::newRow("a step of three")
        << headAndNames + values(filled(7, 0)) + values(filled(24, 0)) + be32(100) + values({1, 2, 3});
    // Claims nearly 2 GiB of text with no byte behind it.
    QTest::newRow("name longer than the file") << be32(0xA0B0C0D0) + be32(417) + be32(0x7FFFFFF0);
    // Fifteen models are whole and the last lacks its final value and half of the one before. The
    // good ones must not be kept on their own.
    QTest::newRow("ends inside the last model") << good.left(good.size() - 6);
}

void tst_XM_RIG_Files::corruptModelFiles()
{
    QFETCH(QByteArray, bytes);
    writeAll(QStringLiteral("editDatas.dat"), bytes);
    Models models = XM_RIG_ModelEditFile::defaults();
    // An edit made before reading must be gone afterwards, which shows that the caller's list is
    // really reset and not merely left alone.
    models[2].remark = QStringLiteral("edited");
    QString message;
    QVERIFY(!XM_RIG_ModelEditFile::readEditFile(models, &message));
    QVERIFY(!message.isEmpty());
    // Every model falls back to its defaults, with the lengths the views need.
    const Models defaults = XM_RIG_ModelEditFile::defaults();
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(models.at(i).remark, defaults.at(i).remark);
        QCOMPARE(models.at(i).params, defaults.at(i).params);
        QCOMPARE(models.at(i).timers, defaults.at(i).timers);
    }
    // The damaged file is left for whoever wants to look at it.
    QCOMPARE(readAll(QStringLiteral("editDatas.dat")), bytes);
}

// Two targets that cannot be written, a missing folder and a folder in the file's place. Both must
// return false, and the file at the usual path must keep its bytes.
void tst_XM_RIG_Files::failedSaveKeepsTheOldFile()
{
    const QByteArray old = modelFile(417, true, true, 500);
    writeAll(QStringLiteral("editDatas.dat"), old);
    QString message;
    QVERIFY(!XM_RIG_ModelEditFile::saveEditFile(XM_RIG_ModelEditFile::defaults(), &message,
                                                QStringLiteral("no-such-folder/editDatas.dat")));
    QVERIFY(!message.isEmpty());
    // A folder where the file should be: nothing can be written there.
    QDir().mkdir(QStringLiteral("blocked"));
    QVERIFY(!XM_RIG_ModelEditFile::saveEditFile(XM_RIG_ModelEditFile::defaults(), &message,
                                                QStringLiteral("blocked")));
    QCOMPARE(readAll(QStringLiteral("editDatas.dat")), old);
}

void tst_XM_RIG_Files::unreadableModelFileIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = modelFile(417, true, true, 500);
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("bad magic") << QByteArray::fromHex("00000000") + good.mid(4);
    QTest::newRow("newer format") << modelFile(4175, true, true, 500);
    QTest::newRow("empty") << QByteArray();
    // A fixed pattern of 800 bytes, so each run reads the same input; it does not begin with the
    // magic.
    QTest::newRow("random bytes") << QByteArray::fromHex("5f3a9e01c4d27b88").repeated(100);
}

// Said on reading, copied aside whole before the defaults are saved there.
void tst_XM_RIG_Files::unreadableModelFileIsKeptAside()
{
    QFETCH(QByteArray, bytes);
    writeAll(QStringLiteral("editDatas.dat"), bytes);
    Models models = XM_RIG_ModelEditFile::defaults();
    QString message;
    QVERIFY(!XM_RIG_ModelEditFile::readEditFile(models, &message));
    QVERIFY2(message.contains(QStringLiteral("editDatas.dat")), qPrintable(message));
    // Returns the name of the copy. The original stays where it is, which is why the second call
    // below can copy it again.
    const QString kept = XM_RIG_ModelEditFile::keepAside(QStringLiteral("editDatas.dat"), &message);
    QVERIFY(kept.startsWith(QStringLiteral("editDatas.dat.damaged-")));
    QCOMPARE(readAll(kept), bytes);
    // A second damaged file gets a copy of its own.
    const QString again = XM_RIG_ModelEditFile::keepAside(QStringLiteral("editDatas.dat"), &message);
    // The calls follow at once, so the name must not rest on a coarse time alone.
    QVERIFY(!again.isEmpty() && again != kept);
    // A folder cannot be copied: no save may go there.
    QVERIFY(QDir().mkdir(QStringLiteral("blocked.dat")));
    // Cleared so that the text checked below can come only from the failed copy.
    message.clear();
    QVERIFY(XM_RIG_ModelEditFile::keepAside(QStringLiteral("blocked.dat"), &message).isEmpty());
    QVERIFY(!message.isEmpty());
}

// Runs with a QCoreApplication and so needs no display.
QTEST_GUILESS_MAIN(tst_XM_RIG_Files)
#include "tst_xm_rig_files.moc"
