// The program-file helper both PLC program documents share: a file that is no
// program is refused untouched, a reading that dropped something holds the
// automatic save, the way out of the open file saves, else copies, else keeps
// the document where it is, and an upload copies first. Writes go through a
// writer the test controls, which refuses the paths it is told to.
#include "O_OBoundedFile.h"
#include "O_OProgramFile.h"
#include "O_OUnsavedEdits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

// A stand-in for a document's own judgement: its programs begin with "Task".
bool startsWithTask(const QString& text)
{
    // The match is case-sensitive and starts at the first character, so "Task67" is taken, while
    // an empty text and "milk" are not.
    return text.startsWith(QLatin1String("Task"));
}

// A missing file and an empty one both come back as empty bytes, so tests that care about the
// difference ask QFile::exists as well.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The most memory the process has held so far, in MiB.
long peakMiB()
{
    // Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that does
    // not fall when memory is freed, so a difference of two calls shows growth above the earlier
    // peak and nothing below it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Test files are laid down here directly, past writer(), so they neither raise writes nor meet the
// refused set. The file closes on return, which flushes it before the next read.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// The helper under test reaches this object through callbacks: messages land in said, and writes
// pass through writer(), which consults refused. init() resets those three before each row, but
// dir lives as long as the object, so the rows need file names of their own.
class tst_O_OProgramFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // One entry per message in the order told, so a test can check both the wording and that
    // nothing more was said.
    QStringList said;
    // Paths the writer refuses, as a full disk or a locked folder would.
    QSet<QString> refused;
    // Counts attempts, refused ones included: zero means that the helper did not even try to
    // write.
    int writes = 0;

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    O_OProgramFile::Write writer()
    {
        // The lambda captures this, so the paths a test adds to refused count even after the
        // writer was made.
        return [this](const QByteArray& bytes, const QString& to, QString* error) {
            ++writes;
            // Paths are compared as plain strings, so a test must refuse a path spelled exactly as
            // the helper will build it; path() gives both the same folder prefix.
            if (refused.contains(to)) {
                *error = QStringLiteral("refused");
                return false;
            }
            // QSaveFile writes to a temporary file and replaces the target at commit(), so a write
            // that fails halfway leaves the former content standing.
            QSaveFile file(to);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
        };
    }
    O_OProgramFile make()
    {
        // The third callback marks a blank program: a text that is "Task" alone once trimmed, as
        // "Task\r\n" is. The first and third judge the text alone; the second captures this to
        // record messages.
        return O_OProgramFile(&startsWithTask, [this](const QString& text) { said << text; },
                              [](const QString& text) { return text.trimmed() == QLatin1String("Task"); });
    }

private slots:
    void init()
    {
        // A failure here makes QTest skip the row, so no test runs against a folder that could not
        // be made.
        QVERIFY(dir.isValid());
        said.clear();
        refused.clear();
        writes = 0;
    }
    void read_data();
    void read();
    void fileOverTheBoundIsRefusedUnread_data();
    void fileOverTheBoundIsRefusedUnread();
    void holdOfAnIncompleteReading();
    void leave_data();
    void leave();
    void copiesCountOnBesideTheFile();
    void uploadCopiesFirst_data();
    void uploadCopiesFirst();
};

void tst_O_OProgramFile::read_data()
{
    // Enum results travel as int, which QTest can store and print without knowing the enum.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("saidNotAProgram");
    using R = O_OProgramFile::Read;
    QTest::newRow("a program") << QByteArray("Task67") << false << int(R::Read) << false;
    QTest::newRow("a shopping list: refused and said")
            << QByteArray("milk\neggs\nbread\n") << false << int(R::NotProgram) << true;
    QTest::newRow("an empty file: no program") << QByteArray() << false << int(R::NotProgram) << true;
    // The length 9 is needed: built from the bare literal, the array would end at the zero byte
    // and hold the four letters of "Task", and the row would test nothing.
    QTest::newRow("a zero byte does not cut the text")
            << QByteArray("Task\0tail", 9) << false << int(R::Read) << false;
    QTest::newRow("a folder: unreadable, said by the document") << QByteArray() << true << int(R::Unreadable) << false;
}

void tst_O_OProgramFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    QFETCH(int, result);
    QFETCH(bool, saidNotAProgram);
    // The row's tag becomes the file name, so a folder made by one row cannot stand in the way of
    // another row's file.
    const QString file = path(QStringLiteral("%1.txt").arg(QTest::currentDataTag()));
    if (isFolder)
        QVERIFY(QDir().mkpath(file));
    else
        QVERIFY(writeAll(file, content));
    const O_OProgramFile programFile = make();
    QString text;
    QString error;
    QCOMPARE(int(programFile.read(file, &text, &error)), result);
    // Turning the text back into UTF-8 must give the same bytes, so a text cut at the zero byte or
    // with changed line ends fails here.
    if (result == int(O_OProgramFile::Read::Read))
        QCOMPARE(text.toUtf8(), content);
    else
        QVERIFY(text.isEmpty());
    if (result == int(O_OProgramFile::Read::Unreadable))
        QVERIFY(!error.isEmpty());
    // An unreadable path fills error but says nothing, leaving the message to the document; a file
    // that is no program is told through the callback, once.
    QCOMPARE(said.size(), saidNotAProgram ? 1 : 0);
    if (saidNotAProgram)
        QCOMPARE(said.first(), QStringLiteral("%1 is not a program file: nothing was opened").arg(file));
    // Judged only: nothing is ever written over what was read.
    if (!isFolder)
        QCOMPARE(readAll(file), content);
}

void tst_O_OProgramFile::fileOverTheBoundIsRefusedUnread_data()
{
    // The size needs 64 bits: 3 GiB is 3221225472, more than an int holds.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("refused");
    // The largest first: the memory a row holds shows only above the
    // highest mark of the rows before it.
    QTest::newRow("a few gigabytes chosen by mistake") << qint64(3) * 1024 * 1024 * 1024 << true;
    QTest::newRow("a hundred MiB over the bound") << O_OBoundedFile::textLimit + 100 * 1024 * 1024 << true;
    QTest::newRow("one byte over the bound") << O_OBoundedFile::textLimit + 1 << true;
    // The bound itself is still allowed: the same file is taken at textLimit bytes and refused at
    // textLimit + 1.
    QTest::newRow("exactly at the bound: read and judged") << O_OBoundedFile::textLimit << false;
}

void tst_O_OProgramFile::fileOverTheBoundIsRefusedUnread()
{
    QFETCH(qint64, size);
    QFETCH(bool, refused);
    // A program's start, then zeros: sparse, so the size costs no disk.
    const QString file = path(QStringLiteral("big.txt"));
    // Every row reuses big.txt: the write truncates it to six bytes before the resize, so no row
    // inherits the size of the one before.
    QVERIFY(writeAll(file, "Task67"));
    QVERIFY(QFile::resize(file, size));
    // Taken after the file is built, so that only what the helper does counts as growth.
    const long before = peakMiB();
    const O_OProgramFile programFile = make();
    QString text;
    QCOMPARE(int(programFile.read(file, &text)),
             int(refused ? O_OProgramFile::Read::NotProgram : O_OProgramFile::Read::Read));
    // "Task67" and the zero bytes decode to one character each, so a file taken whole gives as
    // many characters as it has bytes.
    QCOMPARE(text.size(), refused ? 0 : int(size));
    QCOMPARE(said, refused ? QStringList{QStringLiteral("%1 is not a program file: nothing was opened").arg(file)}
                           : QStringList());
    // Before an upload the file as it is cannot be copied either: the
    // caller holds the automatic save, and nothing is written.
    said.clear();
    // With pending false the copy has to come from the file, not from the empty bytes passed in.
    // At the bound that is one write; above it the call returns false before the writer is
    // reached.
    QCOMPARE(programFile.keepCopyBeforeUpload(file, QByteArray(), false, writer()), !refused);
    QCOMPARE(writes, refused ? 0 : 1);
    // Refused unread: no more memory than a page of the file would take.
    if (refused)
        QVERIFY2(peakMiB() - before < 32, qPrintable(QStringLiteral("%1 MiB more").arg(peakMiB() - before)));
    QCOMPARE(QFileInfo(file).size(), size);
}

void tst_O_OProgramFile::holdOfAnIncompleteReading()
{
    O_OProgramFile programFile = make();
    // The argument tells whether the reading was incomplete: false leaves the automatic save free
    // and says nothing.
    programFile.opened(false);
    QVERIFY(programFile.mayAutoSave());
    QVERIFY(said.isEmpty());

    programFile.opened(true);
    // The message belongs to this question, not to opened(): leave() opens a held file too and
    // finds no such message in said.
    QVERIFY(!programFile.mayAutoSave());
    QCOMPARE(said, QStringList{QStringLiteral("The program read from the file was not complete: it is not saved "
                                              "automatically. Save it to keep the changes")});
    // A save the user asked for lifts the hold.
    programFile.saved();
    QVERIFY(programFile.mayAutoSave());
    // The next file read whole starts unheld, whatever came before.
    programFile.holdForUpload();
    // held() reads the state without a message, unlike mayAutoSave(), which explains its refusal.
    QVERIFY(programFile.held());
    programFile.opened(false);
    QVERIFY(!programFile.held());
}

void tst_O_OProgramFile::leave_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("noFile");
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("fileRefused");
    QTest::addColumn<bool>("copyRefused");
    QTest::addColumn<int>("left");
    // %1 the open file, %2 the copy; empty: nothing said.
    QTest::addColumn<QString>("told");
    using L = O_OProgramFile::Leave;
    QTest::newRow("nothing waits: nothing written")
            << false << false << false << false << false << int(L::Clean) << QString();
    QTest::newRow("an edit: saved to its file") << true << false << false << false << false << int(L::Saved) << QString();
    QTest::newRow("no file open: dropped and said")
            << true << true << false << false << false << int(L::NoFile)
            << QStringLiteral("No program file is open: the changes are not saved");
    // The writer would accept the open file here, so the unchanged content checked in leave()
    // shows that the hold, not a failed write, sent the edit to the copy.
    QTest::newRow("read incompletely: kept in a copy")
            << true << false << true << false << false << int(L::Copied)
            << QStringLiteral("%1 was read incompletely and is not saved over: the changes are kept in %2");
    QTest::newRow("the save fails: kept in a copy")
            << true << false << false << true << false << int(L::Copied)
            << QStringLiteral("The program could not be saved to %1: the changes are kept in %2");
    QTest::newRow("neither file nor copy: no switch, said")
            << true << false << false << true << true << int(L::Kept)
            << QStringLiteral("The changes could not be saved to %1 nor kept beside it: the program stays open");
    QTest::newRow("read incompletely, no copy: no switch, said")
            << true << false << true << false << true << int(L::Kept)
            << QStringLiteral("The changes could not be saved to %1 nor kept beside it: the program stays open");
}

void tst_O_OProgramFile::leave()
{
    QFETCH(bool, pending);
    QFETCH(bool, noFile);
    QFETCH(bool, held);
    QFETCH(bool, fileRefused);
    QFETCH(bool, copyRefused);
    QFETCH(int, left);
    QFETCH(QString, told);
    // The part of the tag before the colon names the files: "the save fails: kept in a copy" gives
    // "the save fails.txt" and "the save fails(1).txt". These parts must differ between rows, or a
    // copy left by an earlier row would push the next one to (2).
    const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    const QString open = path(name + QStringLiteral(".txt"));
    const QString copy = path(name + QStringLiteral("(1).txt"));
    const QByteArray before("Task67 as it was");
    const QByteArray edited("Task67 with the edit");
    QVERIFY(writeAll(open, before));
    if (fileRefused)
        refused << open;
    if (copyRefused)
        refused << copy;

    O_OProgramFile programFile = make();
    programFile.opened(held);
    O_OUnsavedEdits::Outcome outcome;
    // Without an open file the helper gets an empty path, while the file still lies on disk, so
    // the later checks also show that it was left alone.
    const O_OProgramFile::Leave result =
            programFile.leave(noFile ? QString() : open, edited, pending, writer(), &outcome);
    QCOMPARE(int(result), left);
    QCOMPARE(O_OProgramFile::mayGoOn(result), result != O_OProgramFile::Leave::Kept);
    // What the end is told: a copy beside is the same edit, named with both
    // files; an edit on no file is owed whole, under its own file's name.
    using K = O_OUnsavedEdits::Outcome::Kind;
    // Clean, Saved and NoFile all count as Written; only the two results where the open file lacks
    // the edit get a kind of their own.
    const K kind = result == O_OProgramFile::Leave::Copied ? K::Beside
                 : result == O_OProgramFile::Leave::Kept   ? K::Unwritten
                                                           : K::Written;
    QCOMPARE(int(outcome.kind), int(kind));
    if (kind != K::Written) {
        QCOMPARE(outcome.file, open);
        // A hold gives its own reason; otherwise the reason begins with the writer's error text,
        // here "refused".
        QVERIFY2(outcome.reason.startsWith(held ? QStringLiteral("it was read incompletely")
                                                : QStringLiteral("refused")),
                 qPrintable(outcome.reason));
    }
    QCOMPARE(outcome.copy, kind == K::Beside ? copy : QString());
    // The edit's bytes are handed over only when no file holds them; for Beside the path of the
    // copy is enough.
    QCOMPARE(outcome.text, kind == K::Unwritten ? edited : QByteArray());

    QCOMPARE(readAll(open), result == O_OProgramFile::Leave::Saved ? edited : before);
    QCOMPARE(QFile::exists(copy), result == O_OProgramFile::Leave::Copied);
    if (result == O_OProgramFile::Leave::Copied)
        QCOMPARE(readAll(copy), edited);
    if (result == O_OProgramFile::Leave::Clean || result == O_OProgramFile::Leave::NoFile)
        QCOMPARE(writes, 0);
    // No message means an empty list, not a list holding an empty string. The text is copied first
    // because replace() changes the string it is called on.
    const QStringList expected = told.isEmpty() ? QStringList()
                                                : QStringList{QString(told)
                                                                      .replace(QStringLiteral("%1"), open)
                                                                      .replace(QStringLiteral("%2"), copy)};
    QCOMPARE(said, expected);
}

void tst_O_OProgramFile::copiesCountOnBesideTheFile()
{
    const QString open = path(QStringLiteral("counted.txt"));
    QVERIFY(writeAll(path(QStringLiteral("counted(1).txt")), "an older copy"));
    // counted.txt itself does not exist: the name is worked out from the path alone. As (1) is
    // taken, the copy goes to (2) and the older one stays as it was.
    QCOMPARE(O_OProgramFile::copyBeside(open, "Task", writer()), path(QStringLiteral("counted(2).txt")));
    QCOMPARE(readAll(path(QStringLiteral("counted(1).txt"))), QByteArray("an older copy"));
    QCOMPARE(readAll(path(QStringLiteral("counted(2).txt"))), QByteArray("Task"));
    // A path without the program ending gets it on the copy.
    QCOMPARE(O_OProgramFile::copyBeside(path(QStringLiteral("bare")), "Task", writer()),
             path(QStringLiteral("bare(1).txt")));
    // The call above made bare(1).txt, so (2) is next. Its refusal ends the attempt with an empty
    // path; (3) would have been accepted, so the result shows that no further number is tried.
    refused << path(QStringLiteral("bare(2).txt"));
    QVERIFY(O_OProgramFile::copyBeside(path(QStringLiteral("bare")), "Task", writer()).isEmpty());
}

void tst_O_OProgramFile::uploadCopiesFirst_data()
{
    QTest::addColumn<QByteArray>("onFile");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("copyRefused");
    // kept is the answer to the caller, copied whether a copy exists. They differ for a blank
    // program, where the upload may go on although nothing was copied.
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("copied");
    const QByteArray program("Task on the file");
    QTest::newRow("an edit waits: the edit is copied") << program << true << false << true << true;
    QTest::newRow("nothing waits: the file as it is is copied") << program << false << false << true << true;
    QTest::newRow("no copy can be made: the caller holds") << program << true << true << false << false;
    QTest::newRow("a blank new program: no copy of nothing")
            << QByteArray("Task\r\n") << false << false << true << false;
}

void tst_O_OProgramFile::uploadCopiesFirst()
{
    QFETCH(QByteArray, onFile);
    QFETCH(bool, pending);
    QFETCH(bool, copyRefused);
    QFETCH(bool, kept);
    QFETCH(bool, copied);
    // Static, because QTest calls the function anew for each row: the files become upload1,
    // upload2 and so on, and each row's first copy is (1).
    static int row = 0;
    const QString name = QStringLiteral("upload%1").arg(++row);
    const QString open = path(name + QStringLiteral(".txt"));
    const QString copy = path(name + QStringLiteral("(1).txt"));
    QVERIFY(writeAll(open, onFile));
    if (copyRefused)
        refused << copy;
    O_OProgramFile programFile = make();
    QCOMPARE(programFile.keepCopyBeforeUpload(open, "Task with the edit", pending, writer()), kept);
    QCOMPARE(readAll(open), onFile);
    QCOMPARE(QFile::exists(copy), copied);
    // Both a copy made and a copy that failed are told once; only the blank program passes in
    // silence.
    QCOMPARE(said.size(), kept && !copied ? 0 : 1);
    if (!kept) {
        QVERIFY(said.first().startsWith(QStringLiteral("The open program could not be copied before the upload")));
        // The caller's part after a failed copy is to set the hold. Clearing said then shows that
        // the one message left comes from mayAutoSave().
        programFile.holdForUpload();
        said.clear();
        QVERIFY(!programFile.mayAutoSave());
        QCOMPARE(said.size(), 1);
        return;
    }
    QVERIFY(programFile.mayAutoSave());
    if (copied) {
        // A waiting edit is what the upload would lose, so it is copied in place of the file's
        // content.
        QCOMPARE(readAll(copy), pending ? QByteArray("Task with the edit") : onFile);
        QVERIFY(said.first().endsWith(copy));
    }

    // No open file: nothing to keep, nothing said.
    said.clear();
    // An empty path returns true even with an edit pending, so an upload is not stopped for want
    // of a file to copy beside.
    QVERIFY(programFile.keepCopyBeforeUpload(QString(), "Task", true, writer()));
    QVERIFY(said.isEmpty());
}

// No test here needs a window, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(tst_O_OProgramFile)
#include "tst_o_oprogramfile.moc"
