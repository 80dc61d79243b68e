// The one file writer, on a real small file system: a full or read-only
// disk makes the save fail with the system's reason and leaves the old file
// byte for byte as it was, under and over QSaveFile's 16 KiB buffer. The
// ledger of unsaved edits keeps its recovery copies where the user will
// still find them, readable by the user alone.

#include "FullFileSystem.h"
#include "O_OFileWriter.h"
#include "O_OUnsavedEdits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray oldContent("old content\n");

// A file that cannot be opened gives a text that differs from the contents used here, so it is not
// mistaken for an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Prepares files with plain QFile, independent of the writer under test. The flush belongs to the
// result because QFile buffers: a write can seem complete before the system has accepted the
// bytes.
bool putFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// Returns the permission bits including setuid, setgid and sticky, without the file type. A failed
// stat gives 0, which matches none of the modes expected here.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Repeats a to z, so byte 26 is an a again and a lost or shifted piece shows up in a comparison.
// The loop sets every byte, which the uninitialized array needs; size 0 gives an empty array.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 26);
    return bytes;
}

} // namespace

// The temporary folder is shared by all rows, so each test either names its file or folder after
// the row or mounts a file system of its own inside it. Those disks are locals of the test
// functions and so are gone before the folder is removed.
class tst_O_OFileWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir temp;

private slots:
    void writesAndKeepsTheMode_data();
    void writesAndKeepsTheMode();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void readOnlyDiskKeepsTheOldFile_data();
    void readOnlyDiskKeepsTheOldFile();
    void recoveryCopyGoesToTheFirstWritableFolder_data();
    void recoveryCopyGoesToTheFirstWritableFolder();
};

void tst_O_OFileWriter::writesAndKeepsTheMode_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("access");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expectedMode"); // -1: the usual mode of a new file

    // The access values travel as plain ints, which saves declaring the enum as a metatype; the
    // test casts them back.
    const int ownerOnly = int(O_OFileWriter::Access::OwnerOnly);
    const int kept = int(O_OFileWriter::Access::Kept);
    QTest::newRow("new file") << false << kept << 100 << -1;
    QTest::newRow("over an existing 0640 file, over the buffer") << true << kept << 20000 << 0640;
    QTest::newRow("new owner-only file") << false << ownerOnly << 5768 << 0600;
    QTest::newRow("owner-only over a 0644 file") << true << ownerOnly << 100 << 0600;
}

void tst_O_OFileWriter::writesAndKeepsTheMode()
{
    QFETCH(bool, existing);
    QFETCH(int, access);
    QFETCH(int, size);
    QFETCH(int, expectedMode);

    // Each row gets a file named after its tag with the blanks replaced, so "new file" becomes
    // new_file and the rows do not meet.
    const QString path = temp.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    QFile::remove(path);
    if (existing) {
        QVERIFY(putFile(path, oldContent));
        // The owner-only row starts at 0644, so 0600 can only come from the writer narrowing it.
        // The other existing file starts at the expected 0640 and has to keep it.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), expectedMode == 0600 ? 0644 : mode_t(expectedMode)) == 0);
    }
    const QByteArray bytes = pattern(size);
    QString error;
    QVERIFY2(O_OFileWriter::write(path, bytes, &error, O_OFileWriter::Access(access)), qPrintable(error));
    QCOMPARE(readAll(path), bytes);
    if (expectedMode < 0) {
        // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
        // mask of 022 a new file is expected to have 0666 & ~022, that is 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(int(modeOf(path)), int(0666 & ~mask));
    } else {
        QCOMPARE(int(modeOf(path)), expectedMode);
    }
    // QSaveFile's temporary file has a name built from the target's, so one left behind would
    // match the filter as well and make the count 2.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).fileName()).size(), 1);
}

void tst_O_OFileWriter::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("noInodeEither");

    // Under the buffer, exactly it and over it: only the last reaches the
    // disk inside write(); the others wait for the flush.
    for (int size : {100, 5768, 16384, 20000})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size))) << size << false;
    // An empty file takes no block, but its temporary file takes an inode.
    QTest::newRow("0 bytes, no inode free either") << 0 << true;
    // Both the data and the temporary file lack room here, yet the error has to be the same as
    // with a shortage of blocks alone.
    QTest::newRow("100 bytes, no inode free either") << 100 << true;
}

void tst_O_OFileWriter::fullDiskKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, noInodeEither);

    FullFileSystem disk(temp.filePath(QStringLiteral("full")), 64 * 1024, noInodeEither ? 64 : 0);
    // Mounting may not be possible on the machine at hand; the row is then skipped with the reason
    // instead of counting as a failure.
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system of our own: ") + disk.reason()));
    const QString path = disk.folder() + QStringLiteral("/program.txt");
    // The old file must be written before the disk is filled, since afterwards there would be no
    // room for it.
    QVERIFY(putFile(path, oldContent));
    QVERIFY2(disk.fill(noInodeEither), qPrintable(disk.reason()));

    QString error;
    QVERIFY2(!O_OFileWriter::write(path, pattern(size), &error), "a write on a full disk reported success");
    // Checked after the failed write: the old text has to survive whole, neither cut short nor
    // mixed with the new pattern.
    QCOMPARE(readAll(path), oldContent);
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
    // The temporary file is gone: it would take the room of the next save.
    const QStringList left = QDir(disk.folder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("program"));
    QCOMPARE(left, QStringList{QStringLiteral("program.txt")});
}

void tst_O_OFileWriter::readOnlyDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    // Size 0 is included without special preparation, because a read-only disk refuses even an
    // empty file.
    for (int size : {0, 100, 20000})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes").arg(size))) << size;
}

void tst_O_OFileWriter::readOnlyDiskKeepsTheOldFile()
{
    QFETCH(int, size);

    FullFileSystem disk(temp.filePath(QStringLiteral("readonly")), 64 * 1024);
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system of our own: ") + disk.reason()));
    const QString path = disk.folder() + QStringLiteral("/page.qml");
    QVERIFY(putFile(path, oldContent));
    // Comes after putFile, which could not create the old file once the disk is read-only.
    QVERIFY2(disk.makeReadOnly(), qPrintable(disk.reason()));

    QString error;
    QVERIFY2(!O_OFileWriter::write(path, pattern(size), &error), "a write on a read-only disk reported success");
    QCOMPARE(readAll(path), oldContent);
    // QSaveFile refuses at open, in its own words or the system's.
    QVERIFY2(error.contains(QLatin1String("Read-only file system")) || error.contains(QLatin1String("not writable")),
             qPrintable(error));
}

// The folders are tried in the order data, file, home, and each row fills one more of them than
// the row before.
void tst_O_OFileWriter::recoveryCopyGoesToTheFirstWritableFolder_data()
{
    QTest::addColumn<bool>("dataFolderFull");
    QTest::addColumn<bool>("fileFolderFull");
    QTest::addColumn<QString>("expectedFolder"); // "data", "file" or "home"

    QTest::newRow("the user data folder") << false << false << QStringLiteral("data");
    QTest::newRow("data folder full: the edited file's folder") << true << false << QStringLiteral("file");
    QTest::newRow("both full: the home folder") << true << true << QStringLiteral("home");
}

void tst_O_OFileWriter::recoveryCopyGoesToTheFirstWritableFolder()
{
    QFETCH(bool, dataFolderFull);
    QFETCH(bool, fileFolderFull);
    QFETCH(QString, expectedFolder);

    // A hash of the row's tag gives each row its own root, so disks and copies of different rows
    // stay apart.
    const QString root = temp.filePath(QStringLiteral("recovery-") + QString::number(qHash(QString::fromLatin1(QTest::currentDataTag()))));
    const QString data = root + QStringLiteral("/data");
    const QString fileFolder = root + QStringLiteral("/elsewhere");
    const QString home = root + QStringLiteral("/home");
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(fileFolder) && QDir().mkpath(home));
    // Data and file folder are separate small disks that can be filled one by one. The home folder
    // stays on the ordinary file system and so still has room when both are full.
    FullFileSystem dataDisk(data, 64 * 1024);
    FullFileSystem fileDisk(fileFolder, 64 * 1024);
    if (!dataDisk.isMounted() || !fileDisk.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system of our own: ") + dataDisk.reason()));
    const QString file = fileFolder + QStringLiteral("/script.txt");
    QVERIFY(putFile(file, oldContent));
    if (dataFolderFull)
        QVERIFY2(dataDisk.fill(), qPrintable(dataDisk.reason()));
    if (fileFolderFull)
        QVERIFY2(fileDisk.fill(), qPrintable(fileDisk.reason()));

    // On Unix, Qt takes the home folder from HOME, so it is pointed into the temporary folder; the
    // last row would otherwise put its copy into the real home.
    const QByteArray home0 = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    O_OUnsavedEdits::setRecoveryFolder(data);
    // A text that a full disk cannot take even when the file's own folder
    // still has a few blocks left.
    const QByteArray edit = "password=secret\n" + pattern(5000);
    // A document of this thread whose save could not write it.
    O_OUnsavedEdits::Texts document(this);
    // The failure is only reported to the ledger, no save is tried here. That is why the file must
    // still hold the old content at the end.
    document.failed(file, QStringLiteral("No space left on device"), edit);
    O_OUnsavedEdits::settleAll(1000);

    // Text still buffered for stderr has to leave before descriptor 2 is redirected, or it would
    // land in the captured output.
    std::fflush(stderr);
    // A duplicate keeps the original stderr reachable, so that it can be put back after the
    // report.
    const int saved = ::dup(2);
    QTemporaryFile errors;
    QVERIFY(errors.open());
    ::dup2(errors.handle(), 2);
    const int kept = O_OUnsavedEdits::report();
    // Pushes the report's line into the temporary file while descriptor 2 still points there; a
    // later flush would send it to the real stderr.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // HOME and the recovery folder are put back before the results are compared, because a failing
    // QCOMPARE returns from the function at once.
    qputenv("HOME", home0);
    O_OUnsavedEdits::setRecoveryFolder(QString());

    QCOMPARE(kept, 1);
    // Opened anew by name, so reading starts at the beginning and not at the position the report's
    // output has reached.
    const QString line = QString::fromLocal8Bit(readAll(errors.fileName())).trimmed();
    const QString marker = QStringLiteral("the unsaved text is kept in ");
    QVERIFY2(line.contains(marker), qPrintable(line));
    // The rest of the line after the marker is the path: the marker has 28 characters, so if it
    // starts at 10 the path starts at 38.
    const QString copy = line.mid(line.indexOf(marker) + marker.size());
    const QString folder = expectedFolder == QLatin1String("data") ? data
        : expectedFolder == QLatin1String("file")                  ? fileFolder
                                                                    : home;
    QCOMPARE(QFileInfo(copy).absolutePath(), folder);
    QCOMPARE(readAll(copy), edit);
    // The unsaved text may hold secrets, as its first line does here, so the copy must be readable
    // by its owner alone in whichever folder it ends up.
    QCOMPARE(int(modeOf(copy)), 0600);
    QCOMPARE(readAll(file), oldContent);
    // Once the text has been kept and reported, the ledger no longer holds it, so nothing is
    // carried into the next row.
    QCOMPARE(O_OUnsavedEdits::count(), 0);
}

QTEST_GUILESS_MAIN(tst_O_OFileWriter)
#include "tst_o_ofilewriter.moc"
