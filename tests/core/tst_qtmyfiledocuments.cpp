// QtMyFile document operations: names, add, list, open, save, copy to a free
// name, trash, restore, delete, backup and the desktop launcher, in a
// temporary documents folder.

#include "KTry.h"
#include "QtMyFile.h"
#include "ReadOnlyFolder.h"
#include "TempDocuments.h"
#include "WaitLimit.h"

#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A fresh home with the user data folder chosen in it.
struct Workspace {
    // Declared before files, so it is constructed first and destroyed last: the object under test
    // does not outlive its folder.
    TempDocuments home;
    QtMyFile files;
    QString root;

    // root is put together here and not read back from files, which lets isValid() compare the
    // two.
    Workspace()
    {
        files.init(QStringLiteral("QtKorvane"));
        root = home.documents() + QStringLiteral("/QtKorvane");
    }
    // Also checks that init() chose the folder inside the temporary home. Tests verify this before
    // they write, so a wrong folder stops them early.
    bool isValid() const { return home.isValid() && files.genericSaveDir == root; }
};

// Replaces an existing file and does not create missing folders. A short write counts as failure;
// the file is closed when the function returns.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// The marker text keeps a missing file apart from an empty one. Without it, a test that expects an
// empty document would pass when none was created.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Hidden entries are included so that leftover temporary files show, and sorting by name makes two
// listings comparable. A folder that does not exist also gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Kind 0 is a program, 1 a designer page, 2 an Air724 script. Any other value also ends up in the
// script folder, so callers pass 0 to 2.
QString folderOf(const QtMyFile& files, int kind)
{
    return kind == 0 ? files.genericSaveDir : kind == 1 ? files.saveDirD : files.saveDirAir;
}

// Writes beyond a few bytes fail for this process (root too) while it lives:
// a write that breaks off half-way.
class FileSizeLimit
{
public:
    // The limit holds for the whole process, not just for the file under test, so the object
    // should live only around the write that has to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write return an error instead, so this has to happen before the limit is lowered.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_valid = ::getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        m_valid = m_valid && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        // The handler returns after the limit is lifted, the reverse of the constructor's order,
        // so no write can hit the limit with the default handler in place.
        std::signal(SIGXFSZ, m_handler);
    }
    // False if the old limit could not be read or the new one not set; a test has to check this,
    // or its write would simply succeed.
    bool isValid() const { return m_valid; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_valid = false;
};

}

// Tests share no members: each one creates its own QtMyFile, with a Workspace around it where
// documents are needed. The kind column found in many tables is 0 for programs, 1 for designer
// pages and 2 for Air724 scripts.
class tst_QtMyFileDocuments : public QObject
{
    Q_OBJECT

private slots:
    void checkFileNameIsValid_data();
    void checkFileNameIsValid();
    void addCreatesDocument_data();
    void addCreatesDocument();
    void addKeepsExistingDocument();
    void listsProgramsByFullName();
    void openReportsWhyNothingCame_data();
    void openReportsWhyNothingCame();
    void openScriptAgainAndSetLuaPath();
    void openByHandThenSave();
    void saveWithNothingOpen_data();
    void saveWithNothingOpen();
    void saveReadBackKeepsBytes_data();
    void saveReadBackKeepsBytes();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void workerSavesToPathTakenOnGuiThread();
    void fileSaveAs_data();
    void fileSaveAs();
    void moveFileTakesFreeName_data();
    void moveFileTakesFreeName();
    void moveFileFailureKeepsSource_data();
    void moveFileFailureKeepsSource();
    void moveFileUnremovableSource();
    void trashRestoreDeleteProgram();
    void trashTakesLuaAlong_data();
    void trashTakesLuaAlong();
    void trashListsOnlyPrograms();
    void backupMakesNumberedCopy_data();
    void backupMakesNumberedCopy();
    void unknownKindOrNoSelectionTouchesNothing();
    void createLink_data();
    void createLink();
};

void tst_QtMyFileDocuments::checkFileNameIsValid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << "" << false;
    // A dot is refused in names given to this check, although a file such as a.b.txt that is
    // already on disk is listed and opened.
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("star") << "a*" << false;
    QTest::newRow("question mark") << "a?" << false;
    QTest::newRow("quote") << "a\"b" << false;
    QTest::newRow("angle brackets") << "<a>" << false;
    QTest::newRow("bar") << "a|b" << false;
    QTest::newRow("blank inside") << "Program 1" << true;
    QTest::newRow("Chinese") << QStringLiteral("程序一") << true;
    QTest::newRow("brackets") << "a(1)" << true;
}

// No init() here: the check looks at the name alone and needs no documents folder.
void tst_QtMyFileDocuments::checkFileNameIsValid()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QtMyFile files;
    QCOMPARE(files.checkFileNameIsValid(name), valid);
}

// A new program starts with the line of its task number, while pages and scripts start empty. The
// taskType column has no effect for kinds 1 and 2.
void tst_QtMyFileDocuments::addCreatesDocument_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("taskType");
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("program numbered 67") << 0 << 67 << "a.txt" << QByteArray("Task67");
    QTest::newRow("program numbered 23") << 0 << 23 << "a.txt" << QByteArray("Task23");
    // 65 is neither 67 nor 23 and falls back to Task23.
    QTest::newRow("any other number gives Task23") << 0 << 65 << "a.txt" << QByteArray("Task23");
    QTest::newRow("designer page is empty") << 1 << 0 << "Ui/a.qml" << QByteArray();
    QTest::newRow("Air724 script is empty") << 2 << 0 << "Air724/a.h" << QByteArray();
}

void tst_QtMyFileDocuments::addCreatesDocument()
{
    QFETCH(int, kind);
    QFETCH(int, taskType);
    QFETCH(QString, relativePath);
    QFETCH(QByteArray, content);

    Workspace w;
    QVERIFY(w.isValid());
    const QString name = QStringLiteral("a");
    // Only fileAdd() takes a task number; the other two get just the name.
    const bool added = kind == 0 ? w.files.fileAdd(name, taskType)
                     : kind == 1 ? w.files.fileAddUi(name)
                                 : w.files.fileAddAir(name);
    QVERIFY(added);
    const QString path = w.root + QLatin1Char('/') + relativePath;
    QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
    QCOMPARE(readFile(path), content);
    // No temporary file of the atomic write is left behind.
    QCOMPARE(entries(QFileInfo(path).absolutePath()).filter(QStringLiteral("a.")).size(), 1);
}

// Adding a name that exists reports success and leaves the document as it was. Had it been written
// anew, the program would read "Task67" and the page would be empty.
void tst_QtMyFileDocuments::addKeepsExistingDocument()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(writeFile(w.root + "/a.txt", "my program"));
    QVERIFY(writeFile(w.root + "/Ui/a.qml", "my page"));
    QVERIFY(w.files.fileAdd(QStringLiteral("a"), 67));
    QVERIFY(w.files.fileAddUi(QStringLiteral("a")));
    QCOMPARE(readFile(w.root + "/a.txt"), QByteArray("my program"));
    QCOMPARE(readFile(w.root + "/Ui/a.qml"), QByteArray("my page"));
}

// "a.b.txt" was listed as "a", and opening "a" read a.txt instead.
void tst_QtMyFileDocuments::listsProgramsByFullName()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(writeFile(w.root + "/a.b.txt", "dotted"));
    QVERIFY(writeFile(w.root + "/a.txt", "plain"));
    QVERIFY(writeFile(w.root + "/B.txt", "upper"));
    QVERIFY(writeFile(w.root + "/C.TXT", "wrong case"));
    QVERIFY(writeFile(w.root + "/.hidden.txt", "hidden"));
    QVERIFY(writeFile(w.root + "/page.qml", "not a program"));
    QVERIFY(QDir(w.root).mkdir(QStringLiteral("folder.txt")));

    // The order is that of the full file names without regard to case: "a.b.txt" comes before
    // "a.txt" because b sorts before t. Left out are C.TXT, the hidden file, the page and the
    // folder, although its name ends in .txt.
    QCOMPARE(w.files.allFileNameInDir(), (QStringList{"a.b", "a", "B"}));
    QVERIFY(w.files.contains(QStringLiteral("a.b")));
    // The listing holds "B", so looking up "b" fails: names are compared with regard to case.
    QVERIFY(!w.files.contains(QStringLiteral("b")));
    QVERIFY(!w.files.contains(QStringLiteral("C")));

    QStringList listed;
    for (const QFileInfo& info : w.files.getFileInfos(0))
        listed.append(info.fileName());
    // The file list orders by the name without extension, so "a" precedes "a.b", the other way
    // round from the name list above.
    QCOMPARE(listed, (QStringList{"a.txt", "a.b.txt", "B.txt"}));
    // 3 is no known kind and gives an empty list.
    QVERIFY(w.files.getFileInfos(3).isEmpty());

    // Only the last extension belongs to the file type, so "a.b" must lead to a.b.txt and not to
    // a.txt, which exists beside it.
    QCOMPARE(w.files.fileOpen(QStringLiteral("a.b")), QStringLiteral("dotted"));
    QCOMPARE(w.files.absoluteFileName, w.root + "/a.b.txt");
}

// The status column tells apart outcomes that all give an empty text. The messages column counts
// the message signals of the last open only: an unreadable file is reported once, while an empty
// name or a file already open is not.
void tst_QtMyFileDocuments::openReportsWhyNothingCame_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("onDisk");
    QTest::addColumn<bool>("openTwice");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("messages");

    // The statuses travel as int, so the enum class needs no meta-type registration.
    const int opened = int(QtMyFile::OpenStatus::Opened);
    const int alreadyOpen = int(QtMyFile::OpenStatus::AlreadyOpen);
    const int unreadable = int(QtMyFile::OpenStatus::Unreadable);
    const int emptyName = int(QtMyFile::OpenStatus::EmptyName);
    QTest::newRow("program: empty name") << 0 << "" << "none" << false << emptyName << 0;
    QTest::newRow("program: no such file") << 0 << "p" << "none" << false << unreadable << 1;
    QTest::newRow("program: a folder in place of the file") << 0 << "p" << "folder" << false << unreadable << 1;
    QTest::newRow("program: empty file opens") << 0 << "p" << "empty" << false << opened << 0;
    // Opening the open file again gives no text, just the status AlreadyOpen. Scripts have no such
    // row because they are read anew, as openScriptAgainAndSetLuaPath() shows.
    QTest::newRow("program: second open of the open file") << 0 << "p" << "text" << true << alreadyOpen << 0;
    QTest::newRow("page: no such file") << 1 << "p" << "none" << false << unreadable << 1;
    QTest::newRow("page: empty file opens") << 1 << "p" << "empty" << false << opened << 0;
    QTest::newRow("page: second open of the open page") << 1 << "p" << "text" << true << alreadyOpen << 0;
    QTest::newRow("script: no such file") << 2 << "p" << "none" << false << unreadable << 1;
    // Chosen by mistake: refused before it is read, and said.
    QTest::newRow("program: gigabytes") << 0 << "p" << "gigabytes" << false << unreadable << 1;
    QTest::newRow("page: gigabytes") << 1 << "p" << "gigabytes" << false << unreadable << 1;
    QTest::newRow("script: gigabytes") << 2 << "p" << "gigabytes" << false << unreadable << 1;
    // No one writes into it: opened, it would hold the window for good.
    QTest::newRow("program: a named pipe") << 0 << "p" << "pipe" << false << unreadable << 1;
    QTest::newRow("page: a named pipe") << 1 << "p" << "pipe" << false << unreadable << 1;
    QTest::newRow("script: a named pipe") << 2 << "p" << "pipe" << false << unreadable << 1;
}

// All of these used to give the same empty text.
void tst_QtMyFileDocuments::openReportsWhyNothingCame()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    QFETCH(QString, onDisk);
    QFETCH(bool, openTwice);
    QFETCH(int, status);
    QFETCH(int, messages);

    Workspace w;
    QVERIFY(w.isValid());
    // The kind is the index: .txt for 0, .qml for 1, .h for 2.
    const QString extension = QStringList{".txt", ".qml", ".h"}.at(kind);
    const QString path = folderOf(w.files, kind) + "/p" + extension;
    if (onDisk == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (onDisk == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (onDisk != QLatin1String("none"))
        QVERIFY(writeFile(path, onDisk == QLatin1String("empty") ? "" : "Task67"));
    // Sparse: the size costs no disk.
    if (onDisk == QLatin1String("gigabytes"))
        QVERIFY(QFile::resize(path, qint64(3) * 1024 * 1024 * 1024));

    // The three open calls differ in return type; turning the program text into UTF-8 lets one
    // comparison serve all kinds.
    const auto open = [&](QtMyFile::OpenStatus* result) {
        return kind == 0 ? w.files.fileOpen(name, result).toUtf8()
             : kind == 1 ? w.files.fileOpenUi(name, result)
                         : w.files.fileOpenAir(name, result);
    };
    // No row expects NoFolder, so a call that forgets to set the status is noticed.
    QtMyFile::OpenStatus result = QtMyFile::OpenStatus::NoFolder;
    if (openTwice) {
        // The first open has to succeed, or the second one would not be a repeat.
        QCOMPARE(open(&result), QByteArray("Task67"));
        QCOMPARE(result, QtMyFile::OpenStatus::Opened);
    }
    const QString openPath = kind == 0 ? w.files.absoluteFileName : w.files.absoluteFileNameD;

    // The spies are attached after the first open, so they count only the signals of the call
    // under test.
    QSignalSpy messageSpy(&w.files, &QtMyFile::message);
    QSignalSpy currentSpy(&w.files, kind == 0 ? &QtMyFile::currentFileNameChanged
                                   : kind == 1 ? &QtMyFile::currentFileNameDChanged
                                               : &QtMyFile::currentFileNameAirChanged);
    // The text is empty in all rows, even for the file that opens, because that one has no
    // content. What differs is the status on the next line.
    QCOMPARE(open(&result), QByteArray());
    QCOMPARE(int(result), status);
    QCOMPARE(messageSpy.count(), messages);
    if (onDisk == QLatin1String("pipe"))
        QVERIFY2(messageSpy.first().first().toString().endsWith(QLatin1String(": it is a named pipe, not a regular file")),
                 qPrintable(messageSpy.first().first().toString()));
    if (status == int(QtMyFile::OpenStatus::Opened)) {
        // A successful open announces the new current file once. In the other branch no signal may
        // come, since the document that was open before stays open.
        QCOMPARE(currentSpy.count(), 1);
    } else {
        QCOMPARE(currentSpy.count(), 0);
        QCOMPARE(kind == 0 ? w.files.absoluteFileName : w.files.absoluteFileNameD, openPath);
    }
    // The old signature still answers with the empty text.
    if (kind == 0)
        QVERIFY(w.files.fileOpen(name).isEmpty());
}

// A script can be changed outside the program, so opening it again must read the disk. The second
// half follows where the generated Lua file goes.
void tst_QtMyFileDocuments::openScriptAgainAndSetLuaPath()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(writeFile(w.root + "/Air724/s.h", "int a;"));
    QCOMPARE(w.files.fileOpenAir(QStringLiteral("s")), QByteArray("int a;"));
    QVERIFY(writeFile(w.root + "/Air724/s.h", "int b;"));
    QtMyFile::OpenStatus status = QtMyFile::OpenStatus::NoFolder;
    // The same name a second time gives the new bytes and Opened, not AlreadyOpen.
    QCOMPARE(w.files.fileOpenAir(QStringLiteral("s"), &status), QByteArray("int b;"));
    QCOMPARE(status, QtMyFile::OpenStatus::Opened);
    QCOMPARE(w.files.currentFileNameAir, QStringLiteral("s"));
    QCOMPARE(w.files.absoluteFileNameAir, w.root + "/Air724/s.h");
    QCOMPARE(w.files.absoluteFileNameAirLua, w.root + "/Air724/s.lua");

    // Chosen by hand elsewhere: the Lua file is still generated in the Air724 folder.
    QVERIFY(QDir().mkpath(w.home.home() + "/x"));
    QVERIFY(writeFile(w.home.home() + "/x/t.h", "int c;"));
    // Choosing by hand takes both the name and the full path, and both are set before the open.
    w.files.set_selectFileNameByHandAir(QStringLiteral("t"));
    w.files.set_absoluteFileNameByHandAir(w.home.home() + "/x/t.h");
    QCOMPARE(w.files.fileOpenAir(QStringLiteral("t")), QByteArray("int c;"));
    QCOMPARE(w.files.absoluteFileNameAir, w.home.home() + "/x/t.h");
    // The folder comes from the documents and the name from the script: t.lua goes to Air724
    // although t.h lies in x.
    QCOMPARE(w.files.absoluteFileNameAirLua, w.root + "/Air724/t.lua");
}

void tst_QtMyFileDocuments::openByHandThenSave()
{
    Workspace w;
    QVERIFY(w.isValid());
    const QString path = w.home.home() + "/x/p.txt";
    QVERIFY(QDir().mkpath(w.home.home() + "/x"));
    QVERIFY(writeFile(path, "Task23"));
    // A second p in the documents folder. If the open or the save went by name instead of the
    // chosen path, this file would be read or overwritten.
    QVERIFY(writeFile(w.root + "/p.txt", "the listed p"));

    w.files.set_selectFileNameByHand(QStringLiteral("p"));
    w.files.set_absoluteFileNameByHand(path);
    QCOMPARE(w.files.fileOpen(QStringLiteral("p")), QStringLiteral("Task23"));
    QCOMPARE(w.files.absoluteFileName, path);
    QCOMPARE(w.files.currentFileName, QStringLiteral("p"));
    // The choice by hand is used up by the open: both properties are empty afterwards.
    QVERIFY(w.files.selectFileNameByHand.isEmpty());
    QVERIFY(w.files.absoluteFileNameByHand.isEmpty());

    // fileSave() takes no path and writes to the one the open has set, here the file outside the
    // documents folder.
    QVERIFY(w.files.fileSave(QStringLiteral("Task23\nLD X0\n")));
    QCOMPARE(readFile(path), QByteArray("Task23\nLD X0\n"));
    QCOMPARE(readFile(w.root + "/p.txt"), QByteArray("the listed p"));
}

void tst_QtMyFileDocuments::saveWithNothingOpen_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("program") << 0;
    QTest::newRow("designer page") << 1;
    QTest::newRow("Air724 script") << 2;
}

// With no open document there is no path to save to, so the call must return false and must not
// create a file under some made-up name.
void tst_QtMyFileDocuments::saveWithNothingOpen()
{
    QFETCH(int, kind);
    Workspace w;
    QVERIFY(w.isValid());
    const QStringList before = entries(folderOf(w.files, kind));
    const bool saved = kind == 0 ? w.files.fileSave(QStringLiteral("x"))
                     : kind == 1 ? w.files.fileSaveUi("x")
                                 : w.files.fileSaveAir("x");
    QVERIFY(!saved);
    QCOMPARE(entries(folderOf(w.files, kind)), before);
}

// The texts have line ends and characters that a text-mode write or a line-by-line read would
// change.
void tst_QtMyFileDocuments::saveReadBackKeepsBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("LF stays LF") << QStringLiteral("Task67\nLD X0\nOUT Y0");
    QTest::newRow("CR LF stays CR LF") << QStringLiteral("Task67\r\nLD X0\r\nOUT Y0\r\n");
    QTest::newRow("mixed line ends") << QStringLiteral("a\r\nb\nc\r\n");
    // The zero is inserted as a QChar so that it stands inside the text; code that treats the
    // bytes as a C string would stop after "ab".
    QTest::newRow("zero byte does not end the line") << QStringLiteral("ab") + QChar(0) + QStringLiteral("cd\nef");
    // The bytes are compared with toUtf8(), which adds no byte-order mark, so three extra bytes at
    // the front would fail the row.
    QTest::newRow("Chinese text, no byte-order mark") << QStringLiteral("注释\n输出");
}

void tst_QtMyFileDocuments::saveReadBackKeepsBytes()
{
    QFETCH(QString, text);
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(w.files.fileAdd(QStringLiteral("p"), 67));
    QVERIFY(w.files.fileAddUi(QStringLiteral("p")));
    const QString path = w.root + "/p.txt";

    // Saved by path before anything is open: fileSaveInPath() does not depend on a current
    // document.
    QVERIFY(w.files.fileSaveInPath(text, path));
    QCOMPARE(readFile(path), text.toUtf8());
    QCOMPARE(w.files.fileOpenInPath(path), text.toUtf8());
    const QString opened = w.files.fileOpen(QStringLiteral("p"));
    // Comparing the lengths first shows a text cut at its zero byte as two plain numbers.
    QCOMPARE(opened.size(), text.size());
    QCOMPARE(opened, text);

    // The page has to be opened before fileSaveUi() can write to it; it was just added and is
    // empty.
    QCOMPARE(w.files.fileOpenUi(QStringLiteral("p")), QByteArray());
    QVERIFY(w.files.fileSaveUi(text.toUtf8()));
    // Forgets the open page. Otherwise the next open would count as a repeat and return an empty
    // text instead of the saved one.
    w.files.set_absoluteFileNameD(QString(QLatin1String("")));
    QCOMPARE(w.files.fileOpenUi(QStringLiteral("p")), text.toUtf8());
}

// One row breaks the write itself, the others keep the file from being created or replaced. In all
// of them the old content must survive.
void tst_QtMyFileDocuments::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("write breaks off half-way") << "size limit";
    QTest::newRow("read-only folder") << "read-only folder";
    QTest::newRow("a file where the folder should be") << "file as folder";
    QTest::newRow("a folder where the file should be") << "folder as file";
}

// The file used to be emptied first and the write's outcome ignored.
void tst_QtMyFileDocuments::failedSaveKeepsOldFile()
{
    QFETCH(QString, obstacle);
    Workspace w;
    QVERIFY(w.isValid());
    const QByteArray old = "Task67\nold program\n";
    // 64 KiB and seven bytes, far over the limit of 4096 set below, so the write starts and then
    // breaks off.
    const QString newText = QStringLiteral("Task67\n") + QString(64 * 1024, QLatin1Char('x'));
    QString folder = w.root;
    QString path = w.root + "/p.txt";
    // survivor is the file whose bytes must not change and folder the one whose listing must not
    // change. The obstacle rows redirect them.
    QString survivor = path;

    // Held by pointers so that an obstacle is set up only in its row and can be removed before the
    // checks, or on an early return.
    std::unique_ptr<ReadOnlyFolder> lock;
    std::unique_ptr<FileSizeLimit> limit;
    if (obstacle == QLatin1String("file as folder")) {
        QVERIFY(writeFile(w.root + "/blocker", old));
        folder = w.root;
        // The path leads through an ordinary file, so no file can be created there.
        path = w.root + "/blocker/p.txt";
        survivor = w.root + "/blocker";
    } else if (obstacle == QLatin1String("folder as file")) {
        QVERIFY(QDir(w.root).mkdir(QStringLiteral("p.txt")));
        // With a file inside, the folder is not empty, and replacing it would lose that file. It
        // therefore serves as the survivor.
        QVERIFY(writeFile(w.root + "/p.txt/inside", old));
        survivor = w.root + "/p.txt/inside";
    } else {
        QVERIFY(writeFile(path, old));
    }
    // Taken once the old files exist and before the obstacle is put in place, so a temporary file
    // left by the save would show as a difference.
    const QStringList before = entries(folder);

    if (obstacle == QLatin1String("read-only folder")) {
        lock = std::make_unique<ReadOnlyFolder>(folder);
        // Where the folder cannot be made unwritable, the save would succeed and prove nothing, so
        // the row is skipped with the reason.
        if (!lock->isLocked())
            QSKIP(qPrintable(lock->reason()));
    } else if (obstacle == QLatin1String("size limit")) {
        limit = std::make_unique<FileSizeLimit>(4096);
        QVERIFY(limit->isValid());
    }

    QSignalSpy messages(&w.files, &QtMyFile::message);
    const bool saved = w.files.fileSaveInPath(newText, path);
    // Both obstacles go before the checks: the size limit would also hit output the test itself
    // writes to a file.
    limit.reset();
    lock.reset();

    QVERIFY(!saved);
    QCOMPARE(messages.count(), 1);
    // A single message has to name the file that could not be saved.
    QVERIFY(messages.first().first().toString().contains(path));
    QCOMPARE(readFile(survivor), old);
    QCOMPARE(entries(folder), before);
}

// The program document saves from worker thread 0 with the path it was given
// on the GUI thread; the GUI thread meanwhile goes on changing the properties.
void tst_QtMyFileDocuments::workerSavesToPathTakenOnGuiThread()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(w.files.fileAdd(QStringLiteral("p"), 67));
    QCOMPARE(w.files.fileOpen(QStringLiteral("p")), QStringLiteral("Task67"));
    // A copy taken on this thread before the worker starts, so later changes of the property do
    // not reach the worker.
    const QString target = w.files.absoluteFileName;
    // The folder does not exist, so this save fails and makes the worker emit a message.
    const QString badTarget = w.root + "/missing folder/q.txt";

    QThread* mainThread = QThread::currentThread();
    QThread* deliveredIn = nullptr;
    // With this as context object, the function runs in the thread this object lives in. A message
    // emitted by the worker is therefore queued to the main thread instead of being handled in the
    // worker.
    connect(&w.files, &QtMyFile::message, this, [&] { deliveredIn = QThread::currentThread(); });

    QAtomicInt saves(0);
    bool failedAsExpected = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        for (int i = 0; i < 20; ++i) {
            // Twenty saves, numbered 0 to 19, all to the path captured before the start.
            if (w.files.fileSaveInPath(QStringLiteral("Task67\nsave %1").arg(i), target))
                saves.fetchAndAddOrdered(1);
        }
        failedAsExpected = !w.files.fileSaveInPath(QStringLiteral("x"), badTarget);
    }));
    worker->start();
    for (int i = 0; !worker->isFinished(); ++i) {
        // Switches the property between other0.txt and other1.txt while the worker is saving. A
        // save that read the property would create one of these files.
        w.files.set_absoluteFileName(w.root + QStringLiteral("/other%1.txt").arg(i % 2));
        QCoreApplication::processEvents();
    }
    // After wait() returns, the plain bool written by the worker can be read without a lock.
    QVERIFY(worker->wait(5000));

    QCOMPARE(saves.loadAcquire(), 20);
    // The last of the twenty saves wins, complete and with nothing of the earlier ones left over.
    QCOMPARE(readFile(target), QByteArray("Task67\nsave 19"));
    QVERIFY(!QFileInfo::exists(w.root + "/other0.txt"));
    QVERIFY(failedAsExpected);
    // The queued message may still be waiting when the worker has ended, so the comparison is
    // retried until the time limit.
    KTRY_COMPARE_WITH_TIMEOUT(deliveredIn, mainThread, TestSupport::hangLimitMs);
}

// An empty answer means the path is accepted. A bare name without a folder gets the same reply as
// an empty path.
void tst_QtMyFileDocuments::fileSaveAs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("answer");
    QTest::newRow("a path is accepted") << "/x/p.txt" << "";
    QTest::newRow("empty path") << "" << "File name is empty!";
    QTest::newRow("bare name") << "p.txt" << "File name is empty!";
}

void tst_QtMyFileDocuments::fileSaveAs()
{
    QFETCH(QString, path);
    QFETCH(QString, answer);
    QtMyFile files;
    QCOMPARE(files.fileSaveAs(path), answer);
}

// The free name is found by counting: a single character in brackets at the end of the name is
// taken as a number and counted on, otherwise "(1)" is appended before the extension. The rows
// show where this rule starts and stops.
void tst_QtMyFileDocuments::moveFileTakesFreeName_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free target used as given") << QStringList{"b.txt"} << "b.txt" << "c.txt" << "c.txt";
    QTest::newRow("clash takes (1)") << QStringList{"a.txt"} << "a.txt" << "a.txt" << "a(1).txt";
    QTest::newRow("(1) and (2) taken: (3)")
        << QStringList{"a.txt", "a(1).txt", "a(2).txt"} << "a.txt" << "a.txt" << "a(3).txt";
    // a(1) becomes a(2), not a(1)(1).
    QTest::newRow("numbered source counts on") << QStringList{"a(1).txt"} << "a(1).txt" << "a(1).txt" << "a(2).txt";
    // The number comes from the target, not the source: b.txt copied to the taken a(3).txt ends up
    // as a(4).txt.
    QTest::newRow("existing numbered target counts on")
        << QStringList{"b.txt", "a(3).txt"} << "b.txt" << "a(3).txt" << "a(4).txt";
    QTest::newRow("letter in brackets counts as 0") << QStringList{"x(a).txt"} << "x(a).txt" << "x(a).txt" << "x(0).txt";
    // Brackets with two digits are part of the name, so n(12) gets a number of its own: n(12)(1).
    QTest::newRow("two digits are not taken apart")
        << QStringList{"n(12).txt"} << "n(12).txt" << "n(12).txt" << "n(12)(1).txt";
    QTest::newRow("dotted name keeps its dots") << QStringList{"v1.2.txt"} << "v1.2.txt" << "v1.2.txt" << "v1.2(1).txt";
    QTest::newRow("page keeps its extension") << QStringList{"p.qml"} << "p.qml" << "p.qml" << "p(1).qml";
}

void tst_QtMyFileDocuments::moveFileTakesFreeName()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);

    Workspace w;
    QVERIFY(w.isValid());
    // Each file holds its own name, so its content later tells which file it came from.
    for (const QString& name : existing)
        QVERIFY(writeFile(w.root + QLatin1Char('/') + name, name.toUtf8()));

    QString source = w.root + QLatin1Char('/') + from;
    QString target = w.root + QLatin1Char('/') + to;
    // With false as last argument the file is copied and the source stays.
    QVERIFY(w.files.moveFile(source, target, false));
    // moveFile() writes the name it really used back into target, so the caller's variable has to
    // be a separate, changeable string.
    QCOMPARE(target, w.root + QLatin1Char('/') + expected);
    QCOMPARE(readFile(target), from.toUtf8());
    QCOMPARE(readFile(source), from.toUtf8());
    for (const QString& name : existing)
        QCOMPARE(readFile(w.root + QLatin1Char('/') + name), name.toUtf8());
}

// A source without extension is turned down silently; the other failures send one message each.
void tst_QtMyFileDocuments::moveFileFailureKeepsSource_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("messages");
    QTest::newRow("source without extension") << "plain" << "Trash/plain" << 0;
    QTest::newRow("source missing") << "gone.txt" << "Trash/gone.txt" << 1;
    // blocker is a file, so nothing can be copied below it.
    QTest::newRow("copy fails: the source stays") << "a.txt" << "blocker/a.txt" << 1;
    QTest::newRow("source is a folder") << "folder.txt" << "Trash/folder.txt" << 1;
    QTest::newRow("source is a named pipe") << "pipe.txt" << "Trash/pipe.txt" << 1;
}

void tst_QtMyFileDocuments::moveFileFailureKeepsSource()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, messages);

    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(writeFile(w.root + "/plain", "plain"));
    QVERIFY(writeFile(w.root + "/a.txt", "a"));
    QVERIFY(writeFile(w.root + "/blocker", "not a folder"));
    QVERIFY(QDir(w.root).mkdir(QStringLiteral("folder.txt")));
    // Opening a pipe that nobody writes to would block, so the source has to be recognised as no
    // regular file before it is read.
    QCOMPARE(::mkfifo(QFile::encodeName(w.root + "/pipe.txt").constData(), 0600), 0);
    const QStringList before = entries(w.root);

    QSignalSpy messageSpy(&w.files, &QtMyFile::message);
    QString source = w.root + QLatin1Char('/') + from;
    QString target = w.root + QLatin1Char('/') + to;
    // True asks for the source to be removed after copying, which makes this the case where a
    // failed copy could lose the document.
    QVERIFY(!w.files.moveFile(source, target, true));
    QCOMPARE(messageSpy.count(), messages);
    QCOMPARE(entries(w.root), before);
    // No partial copy may be left in the trash either.
    QVERIFY(entries(w.files.genericTrashDir).isEmpty());
    QCOMPARE(readFile(w.root + "/a.txt"), QByteArray("a"));
}

// Removing the source failed and the move still reported success, leaving
// the file in both places.
void tst_QtMyFileDocuments::moveFileUnremovableSource()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(writeFile(w.root + "/Ui/p.qml", "page"));
    w.files.set_selectFileNameD(QStringLiteral("p"));

    // Removing a file needs write access to its folder, so locking the page folder lets the copy
    // to the trash succeed and the removal fail. The lock is declared after the workspace and thus
    // released before the temporary home goes.
    ReadOnlyFolder lock(w.files.saveDirD);
    if (!lock.isLocked())
        QSKIP(qPrintable(lock.reason()));
    QSignalSpy messages(&w.files, &QtMyFile::message);
    const bool moved = w.files.moveToTrash(1);
    QVERIFY(!moved);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(readFile(w.root + "/Ui/p.qml"), QByteArray("page"));
    // The copy already made is taken back, so the page exists in one place only.
    QVERIFY(entries(w.files.genericTrashDir).isEmpty());
}

void tst_QtMyFileDocuments::trashRestoreDeleteProgram()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(w.files.fileAdd(QStringLiteral("b"), 67));
    // The trash already holds a b.txt, so the program arriving next has to become b(1).txt and
    // must not replace it.
    QVERIFY(writeFile(w.files.genericTrashDir + "/b.txt", "older b"));

    w.files.set_selectFileName(QStringLiteral("b"));
    QVERIFY(w.files.moveToTrash(0));
    QCOMPARE(w.files.selectFileName, QStringLiteral("b"));
    QVERIFY(!w.files.contains(QStringLiteral("b")));
    // Sorted by full file name, "b(1).txt" comes before "b.txt" because the bracket sorts before
    // the dot.
    QCOMPARE(w.files.allTrashNameInDir(), (QStringList{"b(1)", "b"}));
    QCOMPARE(readFile(w.files.genericTrashDir + "/b(1).txt"), QByteArray("Task67"));
    QCOMPARE(readFile(w.files.genericTrashDir + "/b.txt"), QByteArray("older b"));

    // Restoring beside a program of the same name takes the next free name.
    QVERIFY(w.files.fileAdd(QStringLiteral("b"), 23));
    w.files.set_trashFileName(QStringLiteral("b(1)"));
    QVERIFY(w.files.moveToRestore());
    QCOMPARE(w.files.allFileNameInDir(), (QStringList{"b(1)", "b"}));
    // The restored file still reads Task67, while the b added in the meantime was created with 23;
    // the two were not mixed up.
    QCOMPARE(readFile(w.root + "/b(1).txt"), QByteArray("Task67"));
    QCOMPARE(w.files.allTrashNameInDir(), QStringList{"b"});

    w.files.set_trashFileName(QStringLiteral("b"));
    QVERIFY(w.files.fileDelete());
    QVERIFY(w.files.allTrashNameInDir().isEmpty());
    // The file is gone by now, so a second delete has nothing to remove and reports failure.
    QVERIFY(!w.files.fileDelete());
    // An empty name must be turned down by both calls, so that neither acts on a path without a
    // file name.
    w.files.set_trashFileName(QString(QLatin1String("")));
    QVERIFY(!w.files.moveToRestore());
    QVERIFY(!w.files.fileDelete());
}

void tst_QtMyFileDocuments::trashTakesLuaAlong_data()
{
    QTest::addColumn<QStringList>("inTrash");
    QTest::addColumn<bool>("hasLua");
    QTest::addColumn<QString>("trashedAs");
    QTest::newRow("script and its Lua") << QStringList() << true << "s";
    // With s.h and s.lua both in the trash, the pair arrives as s(1).h and s(1).lua and can still
    // be matched by name.
    QTest::newRow("trash holds the name: both numbered alike") << QStringList{"s.h", "s.lua"} << true << "s(1)";
    // A script without a Lua file is normal, so its absence must not make the move fail.
    QTest::newRow("script never built") << QStringList() << false << "s";
}

void tst_QtMyFileDocuments::trashTakesLuaAlong()
{
    QFETCH(QStringList, inTrash);
    QFETCH(bool, hasLua);
    QFETCH(QString, trashedAs);

    Workspace w;
    QVERIFY(w.isValid());
    for (const QString& name : inTrash)
        QVERIFY(writeFile(w.files.genericTrashDir + QLatin1Char('/') + name, "older"));
    QVERIFY(writeFile(w.files.saveDirAir + "/s.h", "script"));
    if (hasLua)
        QVERIFY(writeFile(w.files.saveDirAir + "/s.lua", "generated"));

    w.files.set_selectFileNameAir(QStringLiteral("s"));
    QVERIFY(w.files.moveToTrash(2));
    // Both files have to leave the script folder; a Lua file left behind would have no script.
    QVERIFY(entries(w.files.saveDirAir).isEmpty());
    QCOMPARE(readFile(w.files.genericTrashDir + QLatin1Char('/') + trashedAs + ".h"), QByteArray("script"));
    if (hasLua)
        QCOMPARE(readFile(w.files.genericTrashDir + QLatin1Char('/') + trashedAs + ".lua"), QByteArray("generated"));
    for (const QString& name : inTrash)
        QCOMPARE(readFile(w.files.genericTrashDir + QLatin1Char('/') + name), QByteArray("older"));
}

// Pages and scripts go to the same trash folder as programs, but listing, restoring and deleting
// there deal with .txt files only.
void tst_QtMyFileDocuments::trashListsOnlyPrograms()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(w.files.fileAddUi(QStringLiteral("page")));
    QVERIFY(w.files.fileAddAir(QStringLiteral("script")));
    w.files.set_selectFileNameD(QStringLiteral("page"));
    w.files.set_selectFileNameAir(QStringLiteral("script"));
    QVERIFY(w.files.moveToTrash(1));
    QVERIFY(w.files.moveToTrash(2));
    QCOMPARE(entries(w.files.genericTrashDir), (QStringList{"page.qml", "script.h"}));
    QVERIFY(w.files.allTrashNameInDir().isEmpty());

    // page.qml lies in the trash under this name, but restore and delete look for a program called
    // page and find none, so both fail and leave the files alone.
    w.files.set_trashFileName(QStringLiteral("page"));
    QVERIFY(!w.files.moveToRestore());
    QVERIFY(!w.files.fileDelete());
    QCOMPARE(entries(w.files.genericTrashDir), (QStringList{"page.qml", "script.h"}));
}

// The copy is named by the counting rule shown in moveFileTakesFreeName_data(). The existing files
// are given in the order the file list should show them, since the test compares that order too.
void tst_QtMyFileDocuments::backupMakesNumberedCopy_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copy");
    QTest::newRow("program a") << 0 << QStringList{"a.txt"} << "a" << "a(1).txt";
    QTest::newRow("program a beside a(1) and a(2)")
        << 0 << QStringList{"a.txt", "a(1).txt", "a(2).txt"} << "a" << "a(3).txt";
    QTest::newRow("program a(1) alone") << 0 << QStringList{"a(1).txt"} << "a(1)" << "a(2).txt";
    QTest::newRow("designer page") << 1 << QStringList{"p.qml"} << "p" << "p(1).qml";
    QTest::newRow("Air724 script") << 2 << QStringList{"s.h"} << "s" << "s(1).h";
}

void tst_QtMyFileDocuments::backupMakesNumberedCopy()
{
    QFETCH(int, kind);
    QFETCH(QStringList, existing);
    QFETCH(QString, selected);
    QFETCH(QString, copy);

    Workspace w;
    QVERIFY(w.isValid());
    const QString folder = folderOf(w.files, kind);
    for (const QString& name : existing)
        QVERIFY(writeFile(folder + QLatin1Char('/') + name, name.toUtf8()));
    // The selected name has its own property per kind, so the property name is chosen at run time.
    w.files.setProperty(QByteArray(kind == 0 ? "selectFileName" : kind == 1 ? "selectFileNameD" : "selectFileNameAir"),
                        selected);

    QVERIFY(w.files.fileBackup(kind));
    // Exactly one file more, hidden ones included, so a leftover temporary file would be noticed.
    // Folders are not counted because the program folder has subfolders.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), existing.size() + 1);
    // Anchored and followed by a dot, so "a" finds a.txt but not a(1).txt. The escape is needed
    // for "a(1)", whose brackets would otherwise form a group.
    const QString original = existing.filter(QRegularExpression('^' + QRegularExpression::escape(selected) + "\\.")).first();
    QCOMPARE(readFile(folder + QLatin1Char('/') + copy), original.toUtf8());
    QCOMPARE(readFile(folder + QLatin1Char('/') + original), original.toUtf8());

    // The file list shows the original first, then its copies by number
    // (each row names the existing files in that order).
    QStringList listed;
    for (const QFileInfo& info : w.files.getFileInfos(kind))
        listed.append(info.fileName());
    QCOMPARE(listed, existing + QStringList{copy});
}

void tst_QtMyFileDocuments::unknownKindOrNoSelectionTouchesNothing()
{
    Workspace w;
    QVERIFY(w.isValid());
    QVERIFY(w.files.fileAdd(QStringLiteral("a"), 67));
    // A program is selected, so the refusals that follow are due to the kind alone.
    w.files.set_selectFileName(QStringLiteral("a"));
    const QStringList before = entries(w.root);

    QVERIFY(!w.files.moveToTrash(3));
    QVERIFY(!w.files.moveToTrash(-1));
    QVERIFY(!w.files.fileBackup(-1));
    QVERIFY(!w.files.fileBackup(3));
    // Now the kind is valid and the selection is missing, the opposite case.
    w.files.set_selectFileName(QString(QLatin1String("")));
    QVERIFY(!w.files.moveToTrash(0));
    QVERIFY(!w.files.fileBackup(0));

    QCOMPARE(entries(w.root), before);
    QVERIFY(entries(w.files.genericTrashDir).isEmpty());
}

void tst_QtMyFileDocuments::createLink_data()
{
    QTest::addColumn<bool>("databaseInWorkingFolder");
    QTest::newRow("installed program gets a launcher") << false;
    QTest::newRow("run beside its database: no launcher") << true;
}

void tst_QtMyFileDocuments::createLink()
{
    QFETCH(bool, databaseInWorkingFolder);
    TempDocuments home;
    QVERIFY(home.isValid());
    // The working folder belongs to the whole process, so it is remembered here and put back right
    // after the call, before any check on the launcher can end the test.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home.home()));
    // An empty file is enough: what decides is whether QtKorvane.db is present in the working
    // folder.
    if (databaseInWorkingFolder)
        QVERIFY(writeFile(home.home() + "/QtKorvane.db", ""));

    QtMyFile files;
    files.createLink();
    QVERIFY(QDir::setCurrent(previous));

    const QString exe = QCoreApplication::applicationFilePath();
    // The launcher is named after the running program, here the test's own executable.
    const QString link = home.desktop() + QLatin1Char('/') + QFileInfo(exe).fileName() + ".desktop";
    if (databaseInWorkingFolder) {
        QVERIFY(entries(home.desktop()).isEmpty());
        return;
    }
    const QByteArray entry = readFile(link);
    QVERIFY2(entry.startsWith("[Desktop Entry]\n"), entry.constData());
    // The line breaks on both sides make sure that the whole line matches and not part of a longer
    // one.
    QVERIFY2(entry.contains("\nType=Application\n"), entry.constData());
    // The path is in quotes, so a blank in it does not split the command.
    QVERIFY2(entry.contains("\nExec=\"" + exe.toUtf8() + "\"\n"), entry.constData());
    QVERIFY(QFileInfo(link).isExecutable());

    // An existing launcher is not replaced.
    QVERIFY(writeFile(link, "mine"));
    // The second call finds the launcher and leaves it alone, so changes made by the user are
    // kept.
    files.createLink();
    QCOMPARE(readFile(link), QByteArray("mine"));
}

// Creates a QCoreApplication, which the worker test needs to process events and createLink() needs
// for the program's path. No display is required.
QTEST_GUILESS_MAIN(tst_QtMyFileDocuments)
#include "tst_qtmyfiledocuments.moc"
