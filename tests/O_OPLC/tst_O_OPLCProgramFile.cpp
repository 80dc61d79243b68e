#include "ChineseFramedProgram.h"
#include "EventWait.h"
#include "O_O.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCProgramText.h"
#include "O_OPLCTableAll.h"
#include "O_OTaskMenu.h"
#include "O_OTaskTableModel.h"
#include "O_ODelayedSave.h"
#include "O_OThread.h"
#include "O_OUnsavedEdits.h"
#include "QtMyFile.h"
#include "ReadOnlyFolder.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "ThreadCall.h"
#include "ThreadFlush.h"
#include "ThreadSpy.h"
#include "TimerRestart.h"
#include "WaitLimit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTest>

#include <chrono>
#include <thread>

using Text = O_OPLCProgramText;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString golden(const QString& name)
{
    return TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Signals of the document come from its thread and are recorded here once
// this thread's events run. After the first, a round trip through the
// document's thread brings in whatever it emitted along with it.
bool arrived(TestSupport::ThreadSpy& spy, int timeout = 2000)
{
    (void)TestSupport::waitFor([&spy] { return !spy.isEmpty(); }, timeout);
    TestSupport::flushThread(O_OThread::i(0));
    return !spy.isEmpty();
}

using TestSupport::inThreadOf;

// A program text of the given task blocks (already with their header lines)
// and no menu.
QString programOf(const QString& blocks)
{
    return QStringLiteral("Simple PLC All-in-one Machine Programming\nTask\n") + blocks + QStringLiteral("Total Menu:\n");
}

} // namespace

// The program document: the program file both ways, byte for byte, the dirty
// mark with its autosave, failed saves, and the annotation blob.
class tst_O_OPLCProgramFile : public QObject
{
    Q_OBJECT
    TempDocuments m_home;

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void numbering_data();
    void numbering();
    void readingMends_data();
    void readingMends();
    void crlfFileReadsAsLf();
    void otherLanguageChangesNothing();
    void olderNumbering_data();
    void olderNumbering();
    void olderReadingOfAChineseFile();
    void fullTableWithCommandInEndSlot();
    void menuPagesTheFileLacksAreDefaults();
    void readOnlyFolderKeepsFileAndMark();
    void dirtyCycleSavesAfterTheLastEdit();
    void noOpenFileKeepsTheMark();
    void lossyReadingIsNotAutosavedOver();
    void annotationBlob();
    void titleMark_data();
    void titleMark();
    void shownTable();
    void closeSavesWhatWaits_data();
    void closeSavesWhatWaits();
    void endBehindAStuckWorker_data();
    void endBehindAStuckWorker();
    // Last: it stops worker thread 0.
    void closeWritesBeforeTheWorkerStops();

private:
    bool open(const QString& text);
    bool save(const QString& path);
    void markChanged();
    O_OPLC* page = nullptr;
    O_OPLCDevice* doc = nullptr;
    QtMyFile files;
};

void tst_O_OPLCProgramFile::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    page = O_OPLC::instance();
    page->init();
    doc = page->plcDevice;
    O_OPLCDevice::setFileState(&files);
    QCOMPARE(doc->autoSaveInterval, 15000);
    WAIT_VERIFY_WITHIN(
        inThreadOf(doc, [this] { return doc->autoSaveTimer != nullptr; }), TestSupport::hangLimitMs);
    QCOMPARE(doc->autoSaveTimer->thread(), doc->thread());
}

bool tst_O_OPLCProgramFile::open(const QString& text)
{
    TestSupport::ThreadSpy opened(doc, &O_OPLCDevice::opened);
    // As the file list does: queued to the document's thread.
    QMetaObject::invokeMethod(doc, [this, text] { doc->openFile(text); }, Qt::QueuedConnection);
    return arrived(opened) && opened.first().first().toBool();
}

bool tst_O_OPLCProgramFile::save(const QString& path)
{
    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    doc->saveFile(path);
    return arrived(saved) && saved.first().first().toBool();
}

void tst_O_OPLCProgramFile::markChanged()
{
    QMetaObject::invokeMethod(doc, [this] { doc->hasTableChanged(); }, Qt::QueuedConnection);
}

void tst_O_OPLCProgramFile::roundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("numbering");
    QTest::newRow("empty program, 67") << "empty67.txt" << 67;
    QTest::newRow("empty program, 23") << "empty23.txt" << 23;
    QTest::newRow("every task class and a menu, 67") << "full67.txt" << 67;
    QTest::newRow("every task class and a menu, 23") << "full23.txt" << 23;
}

void tst_O_OPLCProgramFile::roundTrip()
{
    QFETCH(QString, file);
    QFETCH(int, numbering);
    const QByteArray bytes = readBytes(golden(file));
    QVERIFY(!bytes.isEmpty());
    QVERIFY(open(QString::fromUtf8(bytes)));
    QCOMPARE(inThreadOf(doc, [this] { return doc->taskType; }), numbering);
    QCOMPARE(page->taskMenu->taskDefault.size(), numbering == 67 ? 65 : 21);

    const QString path = m_home.documents() + QStringLiteral("/") + file;
    QVERIFY(save(path));
    const QByteArray written = readBytes(path);
    if (written != bytes) {
        const QList<QByteArray> a = written.split('\n');
        const QList<QByteArray> b = bytes.split('\n');
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            QVERIFY2(a.at(i) == b.at(i), qPrintable(QStringLiteral("line %1: written \"%2\", golden \"%3\"")
                                                            .arg(i + 1)
                                                            .arg(QString::fromUtf8(a.at(i)), QString::fromUtf8(b.at(i)))));
        QCOMPARE(a.size(), b.size());
    }
    // Open what was written and save again: the same bytes.
    QVERIFY(open(QString::fromUtf8(written)));
    QVERIFY(save(path));
    QCOMPARE(readBytes(path), bytes);
}

void tst_O_OPLCProgramFile::numbering_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numbering");
    QTest::newRow("new file Task67") << "Task67" << 67;
    QTest::newRow("new file Task23") << "Task23" << 23;
    QTest::newRow("any other text") << "hello" << 23;
    QTest::newRow("ordinary 18 tells 67") << programOf("Task:18      Stop\n0\tEND\tEND----------------\t\n") << 67;
    QTest::newRow("scan 18 tells 23") << programOf("Task:18(ScanType)Stop\n0\tEND\tEND----------------\t\n") << 23;
    QTest::newRow("scan 60 tells 67") << programOf("Task:60(ScanType)Stop\n0\tEND\tEND----------------\t\n") << 67;
    QTest::newRow("ordinary 61 tells 23") << programOf("Task:61      Stop\n0\tEND\tEND----------------\t\n") << 23;
    QTest::newRow("no marker, task line: 23") << programOf("Task:00      Stop\n0\tEND\tEND----------------\t\n") << 23;
}

void tst_O_OPLCProgramFile::numbering()
{
    QFETCH(QString, text);
    QFETCH(int, numbering);
    QCOMPARE(Text::parse(text).taskType, numbering);
}

void tst_O_OPLCProgramFile::readingMends_data()
{
    QTest::addColumn<QString>("blocks");
    QTest::addColumn<int>("task");
    QTest::addColumn<QStringList>("details");   // End row included
    QTest::addColumn<int>("problems");

    const QString end = QStringLiteral("END----------------");
    const QString endLine = QStringLiteral("1\tEND\tEND----------------\t\n");
    QTest::newRow("Task:9X is skipped, not task 0")
            << "Task:9X      Stop\n0\tDelay\tDelay 00:00:01.00\t\n" + endLine << 0 << QStringList() << 1;
    QTest::newRow("Task:123 is skipped, not task 12")
            << "Task:123      Stop\n0\tDelay\tDelay 00:00:01.00\t\n" + endLine << 12 << QStringList() << 1;
    QTest::newRow("a repeated header keeps the first block")
            << "Task:03      Stop\n0\tJump\tJump 001\t\n" + endLine + "Task:03      Stop\n0\tDelay\tDelay 00:00:01.00\t\n"
                       + endLine
            << 3 << QStringList {"Jump 001", end} << 1;
    QTest::newRow("a short row line is skipped")
            << "Task:04      Stop\n0\tJump\n1\tDelay\tDelay 00:00:01.00\t\n" + endLine << 4
            << QStringList {"Delay 00:00:01.00", end} << 1;
    QTest::newRow("a block without End ends at the next header")
            << "Task:05      Stop\n0\tJump\tJump 001\t\nTask:06      Stop\n0\tDelay\tDelay 00:00:01.00\t\n" + endLine << 5
            << QStringList {"Jump 001", end} << 1;
    QTest::newRow("a block without End ends at Total Menu")
            << "Task:07      Stop\n0\tJump\tJump 001\t\n" << 7 << QStringList {"Jump 001", end} << 1;
    QTest::newRow("header of the system time task takes no rows")
            << "Task:63      Stop\n" + endLine << 63 << QStringList() << 0;
}

void tst_O_OPLCProgramFile::readingMends()
{
    QFETCH(QString, blocks);
    QFETCH(int, task);
    QFETCH(QStringList, details);
    QFETCH(int, problems);
    // Numbering 67: a scan header first.
    const Text::Reading r = Text::parse(programOf("Task:60(ScanType)Stop\n0\tEND\tEND----------------\t\n" + blocks));
    QCOMPARE(r.taskType, 67);
    QCOMPARE(r.problems.size(), problems);
    QCOMPARE(r.lossy, problems > 0);
    QStringList got;
    for (const Text::Row& row : r.tasks.value(task))
        got << row.first;
    QCOMPARE(got, details);
    // Nothing of the menu was swallowed by an open block.
    QVERIFY(!r.tasks.value(task).isEmpty() || details.isEmpty());
}

void tst_O_OPLCProgramFile::crlfFileReadsAsLf()
{
    QString text = QString::fromUtf8(readBytes(golden(QStringLiteral("full67.txt"))));
    const Text::Reading lf = Text::parse(text);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const Text::Reading crlf = Text::parse(text);
    QCOMPARE(crlf.taskType, 67);
    QCOMPARE(crlf.tasks, lf.tasks);
    QCOMPARE(crlf.tasks.value(0).first().second, QStringLiteral("first note"));
    QVERIFY(crlf.problems.isEmpty());
    QVERIFY(open(text));
    // "Run\r" and "English\r" read as the words they are.
    QCOMPARE(page->taskMenu->taskDefault.at(0), ushort(1));
    QCOMPARE(page->taskMenu->language, 31);
    QCOMPARE(page->tableAll->tables.value(0)->data(0, Annotation).toString(), QStringLiteral("first note"));
}

void tst_O_OPLCProgramFile::otherLanguageChangesNothing()
{
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("full67.txt"))))));
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    TestSupport::ThreadSpy opened(doc, &O_OPLCDevice::opened);
    const QString chinese = QStringLiteral("简易PLC一体机编程\n程序\n程序:00      停止\n0\t结束\t结束----------------\t\n");
    QMetaObject::invokeMethod(doc, [this, chinese] { doc->openFile(chinese); }, Qt::QueuedConnection);
    QVERIFY(arrived(opened));
    QCOMPARE(opened.first().first().toBool(), false);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(page->tableAll->tables.value(0)->data(0, Explain).toString(), QStringLiteral("Output Y00 ON"));
}

void tst_O_OPLCProgramFile::olderNumbering_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("numbering");
    const QString end = QStringLiteral("0\tEND\tEND----------------\t\n");
    QTest::newRow("new file Task67") << "Task67" << 67;
    QTest::newRow("new file Task23") << "Task23" << 23;
    QTest::newRow("ordinary 18 tells 67") << programOf("Task:18      Run\n" + end) << 67;
    QTest::newRow("scan 18 tells 23") << programOf("Task:18(ScanType)Run\n" + end) << 23;
    // Only task 18 speaks for the numbering on the older pages.
    QTest::newRow("scan 60 alone: 23") << programOf("Task:60(ScanType)Stop\n" + end) << 23;
    QTest::newRow("scan 60, then ordinary 18: 67")
            << programOf("Task:60(ScanType)Stop\n" + end + "Task:18      Stop\n" + end) << 67;
    QTest::newRow("blanks before a header: no header") << programOf("  Task:18      Stop\n" + end) << 23;
}

void tst_O_OPLCProgramFile::olderNumbering()
{
    QFETCH(QString, text);
    QFETCH(int, numbering);
    Text::ReadOptions older;
    older.numberingBy18Only = true;
    older.otherLanguageWords = true;
    QCOMPARE(Text::parse(text, older).taskType, numbering);
}

void tst_O_OPLCProgramFile::olderReadingOfAChineseFile()
{
    for (const QString& name : {QStringLiteral("full67.txt"), QStringLiteral("full23.txt")}) {
        const QString english = QString::fromUtf8(readBytes(golden(name)));
        QString chinese = TestSupport::chineseFramedProgram(english);
        QVERIFY2(!chinese.contains(QStringLiteral("\nTask")), qPrintable(name));
        chinese.replace(QStringLiteral("\tDelay\tDelay 00:00:01.00\t\n"), QStringLiteral("\t\t延时 00:00:01.00\t\n"));

        // The current page refuses it, the older reader takes it.
        QVERIFY(Text::parse(chinese).tasks.isEmpty());
        Text::ReadOptions older;
        older.numberingBy18Only = true;
        older.otherLanguageWords = true;
        const Text::Reading r = Text::parse(chinese, older);
        const Text::Reading e = Text::parse(english, older);
        QVERIFY(r.otherLanguage);
        QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
        QCOMPARE(r.taskType, e.taskType);
        QCOMPARE(r.tasks.keys(), e.tasks.keys());
        for (auto it = e.tasks.constBegin(); it != e.tasks.constEnd(); ++it) {
            QList<Text::Row> expected = it.value();
            for (Text::Row& row : expected) {
                if (row.first == QStringLiteral("Delay 00:00:01.00"))
                    row.first = QStringLiteral("延时 00:00:01.00");
            }
            QCOMPARE(r.tasks.value(it.key()), expected);
        }
        // Run/stop defaults in this language's words; the other pages by
        // their titles.
        QCOMPARE(r.menuPages.size(), e.menuPages.size());
        QCOMPARE(r.menuPages.first().second, e.menuPages.first().second);
    }
}

void tst_O_OPLCProgramFile::fullTableWithCommandInEndSlot()
{
    // An uploaded full task keeps a command in its last slot, written with
    // the End word.
    QString block = QStringLiteral("Task:02      Stop\n");
    for (int r = 0; r < 179; ++r)
        block += QStringLiteral("%1\tJump\tJump 001\t\n").arg(r);
    block += QStringLiteral("179\tEND\tDelay 00:00:01.00\t\n");
    const Text::Reading r = Text::parse(programOf(block));
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
    QCOMPARE(r.tasks.value(2).size(), 180);
    QCOMPARE(r.tasks.value(2).last().first, QStringLiteral("Delay 00:00:01.00"));

    // 200 rows and no End: 179 commands and the End row; the rest is named.
    block = QStringLiteral("Task:02      Stop\n");
    for (int r = 0; r < 200; ++r)
        block += QStringLiteral("%1\tJump\tJump 001\t\n").arg(r);
    const Text::Reading cut = Text::parse(programOf(block));
    QCOMPARE(cut.tasks.value(2).size(), 180);
    QCOMPARE(cut.tasks.value(2).last().first, QStringLiteral("END----------------"));
    QCOMPARE(cut.problems.size(), 2);
    QVERIFY(cut.problems.last().contains(QStringLiteral("21 rows")));
}

void tst_O_OPLCProgramFile::menuPagesTheFileLacksAreDefaults()
{
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("full67.txt"))))));
    QCOMPARE(page->taskMenu->backlightMinutes, 5);
    QCOMPARE(page->taskMenu->pulseSettings.at(0).subdivision, QStringLiteral("06400"));
    // A 67 file: set once, no detour through 23 that would lose defaults.
    TestSupport::ThreadSpy numbering(doc, &O_OPLCDevice::taskTypeChanged);
    QVERIFY(open(programOf("Task:60(ScanType)Run\n0\tEND\tEND----------------\t\n")
                 + QStringLiteral("Task Run Or Stop by default\n\tTask:00\tRun\n")));
    QCOMPARE(numbering.size(), 0);
    QCOMPARE(page->taskMenu->taskDefault.size(), 65);
    QCOMPARE(page->taskMenu->taskDefault.at(0), ushort(1));
    QCOMPARE(page->taskMenu->taskDefault.at(60), ushort(0));
    QCOMPARE(page->taskMenu->backlightMinutes, 0);
    QCOMPARE(page->taskMenu->pulseSettings.at(0).subdivision, QStringLiteral("03200"));
    QCOMPARE(page->taskMenu->language, 25);
}

void tst_O_OPLCProgramFile::readOnlyFolderKeepsFileAndMark()
{
    const QString folder = m_home.documents() + QStringLiteral("/locked");
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/program.txt");
    QVERIFY(writeBytes(path, "previous program"));
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("full67.txt"))))));
    files.absoluteFileName = path;

    TestSupport::ThreadSpy titles(doc, &O_OPLCDevice::titleMarkChanged);
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    markChanged();
    WAIT_COMPARE_WITHIN(titles.size(), 1, TestSupport::hangLimitMs);
    {
        ReadOnlyFolder lock(folder);
        if (!lock.isLocked())
            QSKIP(qPrintable(lock.reason()));
        QMetaObject::invokeMethod(doc, [this] { doc->saveNow(); }, Qt::QueuedConnection);
        QVERIFY(arrived(saved));
    }
    QCOMPARE(saved.first().first().toBool(), false);
    QCOMPARE(readBytes(path), QByteArray("previous program"));
    QVERIFY(inThreadOf(doc, [this] { return doc->fileChanged; }));
    QCOMPARE(titles.size(), 1);   // the "*" stays
    QCOMPARE(titles.first().first().toBool(), true);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().at(1).toString().contains(path));

    // With the folder writable again the save goes through and says so.
    messages.clear();
    saved.clear();
    markChanged();
    QMetaObject::invokeMethod(doc, [this] { doc->saveNow(); }, Qt::QueuedConnection);
    QVERIFY(arrived(saved));
    QCOMPARE(saved.first().first().toBool(), true);
    QCOMPARE(readBytes(path), readBytes(golden(QStringLiteral("full67.txt"))));
    QCOMPARE(messages.last().at(1).toString(), QStringLiteral("File saved: ") + path);
    QVERIFY(!inThreadOf(doc, [this] { return doc->fileChanged; }));
    files.absoluteFileName.clear();
}

void tst_O_OPLCProgramFile::dirtyCycleSavesAfterTheLastEdit()
{
    const QString path = m_home.documents() + QStringLiteral("/cycle.txt");
    files.absoluteFileName = path;
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("empty67.txt"))))));
    // Nothing saves before the edits below, however late this thread sees
    // the first.
    inThreadOf(doc, [this] { return doc->autoSaveInterval = 60000; });

    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    TestSupport::ThreadSpy titles(doc, &O_OPLCDevice::titleMarkChanged);
    // An edit of a table reaches the document queued and starts the delay.
    page->tableAll->tables.value(1)->addCommandStr(QStringLiteral("Delay"));
    WAIT_COMPARE_WITHIN(titles.size(), 1, TestSupport::hangLimitMs);
    QVERIFY(inThreadOf(doc, [this] { return doc->fileChanged; }));
    // Edits keep postponing the save: each starts the delay afresh. They run
    // in one go in the document's thread, its events held meanwhile, so that
    // no pause of a busy machine lets the delay run out between them.
    QVERIFY(inThreadOf(doc, [this] {
        doc->autoSaveInterval = 100;
        doc->hasTableChanged();
        bool afresh = true;
        for (int i = 0; i < 3; ++i)
            afresh = TestSupport::startsAfresh(*doc->autoSaveTimer, [this] { doc->hasTableChanged(); }) && afresh;
        return afresh;
    }));
    QVERIFY(arrived(saved));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().first().toBool(), true);
    QCOMPARE(titles.last().first().toBool(), false);
    QVERIFY(!inThreadOf(doc, [this] { return doc->fileChanged; }));
    QVERIFY(readBytes(path).contains("Task:01      Stop\n0\tDelay\t"));
    // saveNow right after a save does nothing.
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    saved.clear();
    QMetaObject::invokeMethod(doc, [this] { doc->saveNow(); }, Qt::QueuedConnection);
    // A save would be composed here and written there: two round trips
    // through the document's thread bring in what it would emit.
    for (int round = 0; round < 2; ++round)
        QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(saved.isEmpty());
    QCOMPARE(messages.size(), 0);
    inThreadOf(doc, [this] { return doc->autoSaveInterval = O_OPLCDevice::AutoSaveInterval; });
    files.absoluteFileName.clear();
}

void tst_O_OPLCProgramFile::noOpenFileKeepsTheMark()
{
    files.absoluteFileName.clear();
    inThreadOf(doc, [this] { return doc->autoSaveInterval = 50; });
    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    markChanged();
    QVERIFY(arrived(saved));
    QCOMPARE(saved.first().first().toBool(), false);
    QCOMPARE(messages.size(), 1);
    QVERIFY(inThreadOf(doc, [this] { return doc->fileChanged; }));
    inThreadOf(doc, [this] { return doc->autoSaveInterval = O_OPLCDevice::AutoSaveInterval; });
}

void tst_O_OPLCProgramFile::lossyReadingIsNotAutosavedOver()
{
    const QString path = m_home.documents() + QStringLiteral("/lossy.txt");
    const QByteArray original = programOf("Task:05      Stop\n0\tJump\tJump 001\t\n").toUtf8();
    QVERIFY(writeBytes(path, original));
    files.absoluteFileName = path;
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    QVERIFY(open(QString::fromUtf8(original)));
    QCOMPARE(messages.size(), 1);   // task 5 has no End row
    inThreadOf(doc, [this] { return doc->autoSaveInterval = 50; });
    messages.clear();
    markChanged();
    WAIT_COMPARE_WITHIN(messages.size(), 1, TestSupport::hangLimitMs);
    QCOMPARE(readBytes(path), original);
    // The user's own save writes, and autosaves go on from there.
    QVERIFY(save(QString()));
    QVERIFY(readBytes(path) != original);
    inThreadOf(doc, [this] { return doc->autoSaveInterval = O_OPLCDevice::AutoSaveInterval; });
    files.absoluteFileName.clear();
}

void tst_O_OPLCProgramFile::annotationBlob()
{
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("empty67.txt"))))));
    QByteArray blob = inThreadOf(doc, [this] { return doc->dataToMap(); });
    QCOMPARE(qUncompress(blob), QByteArray("{}"));
    QVERIFY(inThreadOf(doc, [this] { return doc->ANT_MD5; }).isEmpty());
    inThreadOf(doc, [this] {
        doc->refreshMD5();
        return 0;
    });
    QCOMPARE(inThreadOf(doc, [this] { return doc->ANT_MD5; }).toHex(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));

    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("full67.txt"))))));
    const QByteArray ant = "{0:{0:first note,2:gap},5:{0:second note},60:{0:scan note},65:{0:a}}";
    QCOMPARE(inThreadOf(doc, [this] { return doc->ANT_MD5; }), QCryptographicHash::hash(ant, QCryptographicHash::Md5));
    blob = inThreadOf(doc, [this] { return doc->dataToMap(); });
    QCOMPARE(qUncompress(blob), "{ANT:" + ant + "}");
    // qCompress: four bytes of plain length, big-endian, then zlib.
    const QByteArray plainLength = QByteArray::fromHex(QByteArray::number(ant.size() + 6, 16).rightJustified(8, '0'));
    QCOMPARE(blob.left(4), plainLength);

    // A note typed into a table reaches the copy the driver reads.
    O_OTaskTableModel* t = page->tableAll->tables.value(7);
    t->addCommand(QStringLiteral("Delay 00:00:01.00"), QStringLiteral("typed"));
    WAIT_VERIFY_WITHIN(inThreadOf(doc, [this] { return doc->combineAllAnnotation(); })
                                     .contains(QStringLiteral("7:{0:typed}")),
                             1000);
}

void tst_O_OPLCProgramFile::titleMark_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("unmarked");
    QTest::newRow("program") << "QtKorvane - a.txt" << "QtKorvane - a.txt*" << "QtKorvane - a.txt";
    QTest::newRow("already marked") << "a.txt*" << "a.txt*" << "a.txt";
    QTest::newRow("no program") << "QtKorvane" << "QtKorvane" << "QtKorvane";
    QTest::newRow("upper-case TXT") << "a.TXT" << "a.TXT" << "a.TXT";
}

void tst_O_OPLCProgramFile::titleMark()
{
    QFETCH(QString, title);
    QFETCH(QString, marked);
    QFETCH(QString, unmarked);
    QCOMPARE(O_OPLCDevice::markedTitle(title), marked);
    QCOMPARE(O_OPLCDevice::unmarkedTitle(O_OPLCDevice::markedTitle(title)), unmarked);
}

void tst_O_OPLCProgramFile::shownTable()
{
    auto tableOf = [this](int shown) {
        return inThreadOf(doc, [this, shown] {
            doc->setShownPage(shown);
            return doc->currentTable();
        });
    };
    QCOMPARE(tableOf(-1), static_cast<O_OTaskTableModel*>(nullptr));
    QCOMPARE(tableOf(66), static_cast<O_OTaskTableModel*>(nullptr));
    QCOMPARE(tableOf(65), page->tableAll->tables.value(65));
    O_OTaskTableModel* shown = tableOf(3);
    QCOMPARE(shown, page->tableAll->tables.value(3));
    shown->initRow();
    // The palette's command reaches the shown table on its own thread.
    QMetaObject::invokeMethod(doc, [this] { doc->addCommand(QStringLiteral("Delay")); }, Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(shown->rowCount(), 2, TestSupport::hangLimitMs);
    inThreadOf(doc, [this] {
        doc->setShownPage(page->tableAll->currentIndex());
        return 0;
    });
}

void tst_O_OPLCProgramFile::closeSavesWhatWaits_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("busyMs");
    QTest::addColumn<bool>("lossy");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("copied");
    QTest::newRow("no edit: nothing written") << false << 0 << false << false << false;
    QTest::newRow("edit waiting for the autosave: written") << true << 0 << false << true << false;
    // The edit's notice is still in the document's queue when the window closes.
    QTest::newRow("edit behind a busy worker: written") << true << 300 << false << true << false;
    QTest::newRow("file read incompletely: not written over, edit in a copy") << true << 0 << true << false << true;
    QTest::newRow("file read incompletely, no edit: nothing written") << false << 0 << true << false << false;
}

void tst_O_OPLCProgramFile::closeSavesWhatWaits()
{
    QFETCH(bool, edited);
    QFETCH(int, busyMs);
    QFETCH(bool, lossy);
    QFETCH(bool, written);
    QFETCH(bool, copied);

    // Earlier cases may leave the mark set: settled by a save elsewhere.
    QVERIFY(save(m_home.documents() + QStringLiteral("/scratch.txt")));
    const QString path = m_home.documents() + QStringLiteral("/close.txt");
    // Task 5 without its End row is a reading that drops nothing but holds.
    const QByteArray original = lossy ? programOf("Task:05      Stop\n0\tJump\tJump 001\t\n").toUtf8()
                                      : readBytes(golden(QStringLiteral("empty67.txt")));
    QVERIFY(writeBytes(path, original));
    const QString copy = m_home.documents() + QStringLiteral("/close(1).txt");
    QFile::remove(copy);
    files.absoluteFileName = path;
    QVERIFY(open(QString::fromUtf8(original)));
    TestSupport::ThreadSpy saved(doc, &O_OPLCDevice::saved);
    TestSupport::ThreadSpy messages(doc, &O_OPLCDevice::message);
    if (busyMs > 0)
        QMetaObject::invokeMethod(doc, [busyMs] { QThread::msleep(busyMs); }, Qt::QueuedConnection);
    if (edited)
        page->tableAll->tables.value(2)->addCommandStr(QStringLiteral("Delay"));
    doc->saveOnClose();
    // Everything queued to the document so far has run, and what it
    // emitted has been recorded.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QCOMPARE(saved.size(), written ? 1 : 0);
    const QByteArray after = readBytes(path);
    QCOMPARE(after != original, written);
    if (written)
        QVERIFY(after.contains("Task:02      Stop\n0\tDelay\t"));
    QCOMPARE(QFile::exists(copy), copied);
    // Kept beside its file at the close, the edit is still said at the end
    // (the window that said it is closing), once; written or never waiting,
    // the end has nothing to say.
    QCOMPARE(O_OUnsavedEdits::count(), copied ? 1 : 0);
    QCOMPARE(O_OUnsavedEdits::report(), copied ? 1 : 0);
    if (copied) {
        QVERIFY(readBytes(copy).contains("Task:02      Stop\n0\tDelay\t"));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().at(1).toString(),
                 path + QStringLiteral(" was read incompletely and is not saved over: the changes are kept in ") + copy);
    }
    files.absoluteFileName.clear();
}

// The document's thread is stuck in a job at the end of the run: the end
// cannot wait for the write, so an edit the document holds is owed to its
// file and kept in a recovery copy; a document with no edit owes nothing.
// The settlement the end gave up on is called off: once the thread runs
// again, neither it nor the document's delayed save writes the file behind
// the end's word. A thread freed just after the deadline may have taken its
// settlement or not; either way what is said is what the file holds.
void tst_O_OPLCProgramFile::endBehindAStuckWorker_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<int>("freedAfterMs"); // past the deadline; -1: not during the end
    QTest::newRow("edited: owed and kept") << true << -1;
    QTest::newRow("nothing edited: owes nothing") << false << -1;
    QTest::newRow("edited, worker freed 50 ms after the deadline") << true << 50;
}

void tst_O_OPLCProgramFile::endBehindAStuckWorker()
{
    QFETCH(bool, edited);
    QFETCH(int, freedAfterMs);
    QVERIFY(save(m_home.documents() + QStringLiteral("/scratch.txt")));
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(!doc->hasUnsavedChanges());
    const QString path = m_home.documents() + QStringLiteral("/stuck.txt");
    const QByteArray original = readBytes(golden(QStringLiteral("empty67.txt")));
    QVERIFY(writeBytes(path, original));
    files.absoluteFileName = path;
    QVERIFY(open(QString::fromUtf8(original)));
    const QString recovery = m_home.documents() + QStringLiteral("/recovery");
    QVERIFY(QDir().mkpath(recovery));
    O_OUnsavedEdits::setRecoveryFolder(recovery);

    auto stuck = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(doc, [stuck] { stuck->acquire(); }, Qt::QueuedConnection);
    // The worker goes on whatever this case finds.
    auto unstick = qScopeGuard([stuck] { stuck->release(); });
    if (edited)
        page->tableAll->tables.value(2)->addCommandStr(QStringLiteral("Delay"));
    // The end's wait for a worker, shortened: it is the stuck one's for sure.
    const QDeadlineTimer deadline(50);
    std::thread freer;
    if (freedAfterMs >= 0) {
        unstick.dismiss();
        freer = std::thread([stuck, deadline, freedAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(deadline.remainingTime() + freedAfterMs));
            stuck->release();
        });
    }
    // The end's steps in their order, under one deadline.
    O_OUnsavedEdits::settleAll(deadline);
    O_ODelayedSave::flushAll(deadline);
    const int owed = O_OUnsavedEdits::count();
    if (freedAfterMs < 0)
        QCOMPARE(owed, edited ? 1 : 0);
    QCOMPARE(O_OUnsavedEdits::report(), owed);
    const QStringList copies = QDir(recovery).entryList(QDir::Files);
    QCOMPARE(copies.size(), owed);
    if (owed)
        QVERIFY2(readBytes(recovery + QLatin1Char('/') + copies.first()).contains("Task:02      Stop\n0\tDelay\t"),
                 "the recovery copy lacks the edit");

    if (freer.joinable()) {
        freer.join();
    } else {
        unstick.dismiss();
        stuck->release();
    }
    // Whatever the freed worker still had queued (the settlement, a
    // delayed save's flush) has run by now.
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    if (owed)
        QVERIFY2(readBytes(path) == original, "the settlement called off, or the document's delayed save, wrote "
                                              "the file after the end said it did not hold the edit");
    else
        QCOMPARE(readBytes(path).contains("Task:02      Stop\n0\tDelay\t"), edited);
    // The test goes on with the same document.
    O_OUnsavedEdits::endOver();
    QCOMPARE(O_OUnsavedEdits::count(), 0);
    for (const QString& copy : copies)
        QFile::remove(recovery + QLatin1Char('/') + copy);
    O_OUnsavedEdits::setRecoveryFolder(QString());
    files.absoluteFileName.clear();
}

void tst_O_OPLCProgramFile::closeWritesBeforeTheWorkerStops()
{
    const QString path = m_home.documents() + QStringLiteral("/closing.txt");
    files.absoluteFileName = path;
    QVERIFY(open(QString::fromUtf8(readBytes(golden(QStringLiteral("full23.txt"))))));
    TestSupport::ThreadSpy titles(doc, &O_OPLCDevice::titleMarkChanged);
    markChanged();
    QVERIFY(arrived(titles));
    // The close handler on the GUI thread, then the exit's stop of the
    // workers: the queued write runs first.
    doc->saveOnClose();
    O_OThread::quitAll();
    QCOMPARE(readBytes(path), readBytes(golden(QStringLiteral("full23.txt"))));
}

QTEST_MAIN(tst_O_OPLCProgramFile)
#include "tst_O_OPLCProgramFile.moc"
