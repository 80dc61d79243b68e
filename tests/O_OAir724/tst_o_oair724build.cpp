/*
 * Posts compiles to O_OAir724Device on the device's own thread and checks what comes out: the Lua
 * file, the word header, the messages and the buildFinished result. Each case begins with a fresh
 * working folder, no header on disk and a new device, while the dictionary and the header's path
 * are shared by the cases. A case writes a source file, may put a shell script in the compiler's
 * place, and lets a helper start the compile and wait for its end. The device's members are read
 * on its thread, and the spies are set up before the build they watch.
 */
#include "KTry.h"
#include "O_O.h"
#include "O_OAir724ChineseHeader.h"
#include "O_OAir724Device.h"
#include "O_OBlockingCall.h"
#include "O_ODeviceAir724.h"
#include "O_ODictionary.h"
#include "O_OThread.h"
#include "QtMyFile.h"
#include "ReadOnlyFolder.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "WaitLimit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

using TestSupport::inThreadOf;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content, as WriteOnly truncates. A short write counts as failure, and empty
// bytes succeed with 0 == 0. The file is closed on return, so a program started next finds it
// complete.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The script build on worker thread 0: the real g++ and stand-in
// preprocessors in the working folder, "chinese.h" in the user data folder
// growing by the words it names, and every failure reported with the
// download request cleared.
class tst_O_OAir724Build : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void twoPassesThroughGcc();
    void deletedHeaderComesBack();
    void fakePreprocessor_data();
    void fakePreprocessor();
    void failedStartIsReported();
    void secondCompileWhileRunningIsDropped();
    void downloadStepMessages();
    void headerInTheUserDataFolderWrittenWhole();

private:
    void makeController();
    void fake(const QByteArray& body, bool executable = true);
    bool build(const QString& source, bool download, bool* succeeded);
    QString path(const QString& name) const { return work->filePath(name); }

    // Must not be the current folder when init() replaces it, because the old folder is deleted
    // then.
    std::unique_ptr<QTemporaryDir> work;
    std::unique_ptr<O_ODictionary> dictionary;
    // Lives on worker thread 0. Calls are posted to it and members are read through inThreadOf; it
    // is deleted on that thread too, hence the bare pointer.
    O_OAir724Device* device = nullptr;
    QString startFolder;
    QString headerFile;
};

void tst_O_OAir724Build::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // With an empty folder name headerFile would become "/chinese.h", a path that init() removes
    // before each case.
    QVERIFY(!QtMyFile::instance()->genericSaveDir.isEmpty());
    headerFile = QtMyFile::instance()->genericSaveDir + QStringLiteral("/chinese.h");
    startFolder = QDir::currentPath();
    // This folder and both tables are deleted when the function returns, so nothing can open them
    // by path later.
    QTemporaryDir tables;
    auto write = [&tables](const QString& name, const QJsonObject& entries) {
        const QString file = tables.filePath(name);
        writeFile(file, O_O::encryptionByteAttach(QJsonDocument(entries).toJson(), QByteArray()));
        return file;
    };
    // The cases expect names without tones or spaces: 获取温度 is put together from "huò qǔ" and "wēn
    // dù" as huoquwendu. The second table is empty, so the names come from the first.
    dictionary = std::make_unique<O_ODictionary>(
        QStringList{write(QStringLiteral("p"), {{QStringLiteral("温度"), QStringLiteral("wēn dù")},
                                                {QStringLiteral("获取"), QStringLiteral("huò qǔ")},
                                                {QStringLiteral("湿"), QStringLiteral("shī")}})},
        write(QStringLiteral("e"), {}));
}

void tst_O_OAir724Build::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    // What lies in this folder decides which preprocessor a case gets: the script that fake()
    // writes under bin, or the real g++ when there is none.
    QVERIFY(QDir::setCurrent(work->path()));
    // Each case starts from the built-in header.
    QFile::remove(headerFile);
    makeController();
}

void tst_O_OAir724Build::cleanup()
{
    // Null if init() stopped before makeController(). The deletion is queued behind calls already
    // posted to the device, and cleanup() does not wait for it.
    if (device)
        QMetaObject::invokeMethod(device, &QObject::deleteLater);
    device = nullptr;
    QDir::setCurrent(startFolder);
}

void tst_O_OAir724Build::makeController()
{
    device = new O_OAir724Device;
    // Set before the move: afterwards the device belongs to the worker thread, and a plain write
    // from here could race with it.
    device->dictionary = dictionary.get();
    O_OThread::moveToThread(device);
}

// The script first records its arguments in "args", overwriting those of the run before, and then
// runs body. There $2 is the source, $4 the output and $6 the header, following "-E source -o
// output -include header".
void tst_O_OAir724Build::fake(const QByteArray& body, bool executable)
{
    QDir(work->path()).mkpath(QStringLiteral("bin"));
    const QString program = path(QStringLiteral("bin/x86_64-w64-mingw32-g++"));
    QVERIFY(writeFile(program, "#!/bin/sh\necho \"$@\" > " + path(QStringLiteral("args")).toUtf8() + "\n" + body));
    // Set on each call, because rewriting an existing file keeps its old rights:
    // failedStartIsReported() turns the same file from not executable to executable.
    QFile::setPermissions(program, executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              : QFile::ReadOwner | QFile::WriteOwner);
}

// Runs one build to its end; false when it never ended.
bool tst_O_OAir724Build::build(const QString& source, bool download, bool* succeeded)
{
    // Made before the compile is posted, or a quick build could end unseen.
    QSignalSpy finished(device, &O_OAir724Device::buildFinished);
    const QString output = QString(source).replace(QStringLiteral(".h"), QStringLiteral(".lua"));
    // The paths are copied into the lambda, which runs later from the device's event queue,
    // possibly after this function has stopped waiting.
    QMetaObject::invokeMethod(device, [this, source, output, download] { device->compile(source, output, {}, download); });
    // On a time-out *succeeded keeps its old value, so callers check the returned value first.
    if (!finished.wait(10000))
        return false;
    *succeeded = finished.first().first().toBool();
    return true;
}

void tst_O_OAir724Build::twoPassesThroughGcc()
{
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    const QString source = path(QStringLiteral("main.h"));
    // 局部 and 串口1 are already in the built-in header; 温度2 and 获取温度 are new and need definitions.
    // The word inside the string must stay as it is. The last line guards against the names linux
    // and unix that g++ predefines as 1 on Linux, which would turn it into "1 = 1".
    QVERIFY(writeFile(source, "局部 温度2 = 获取温度(串口1) -- 注释\nprint(\"温度 C:\\\\Users\", 温度2)\nlinux = unix\n"));
    bool succeeded = false;
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    const QByteArray header = readAll(headerFile);
    QVERIFY(header.startsWith(O_OAir724ChineseHeader::text()));
    // Each definition is added with its line break in front. Two of them split into "\r" and two
    // #define pieces, and 3 - 1 gives 2.
    QCOMPARE(header.mid(O_OAir724ChineseHeader::text().size()).split('\n').size() - 1, 2);
    QVERIFY(header.contains("\r\n#define 温度2 wendu2"));
    QVERIFY(header.contains("\r\n#define 获取温度 huoquwendu"));
    const QByteArray lua = readAll(path(QStringLiteral("main.lua")));
    // The space before the line break is the one that stood in front of the removed comment.
    QVERIFY2(lua.contains("local wendu2 = huoquwendu(uart1) \n"), lua.constData());
    QVERIFY2(lua.contains("print(\"温度 C:\\\\Users\", wendu2)\n"), lua.constData());
    QVERIFY2(lua.contains("linux = unix"), lua.constData());
    // g++ -E writes line markers that begin with #, and none may be left in the Lua file.
    QVERIFY(!lua.contains('#'));
    QProcess luac;
    // With -p luac only parses the script and writes no file. If luac5.3 cannot be started,
    // waitForFinished() returns false and the case fails.
    luac.start(QStringLiteral("luac5.3"), {QStringLiteral("-p"), path(QStringLiteral("main.lua"))});
    QVERIFY(luac.waitForFinished());
    QCOMPARE(luac.exitCode(), 0);

    // A second build finds no new word: one pass, the header unchanged.
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    QCOMPARE(readAll(headerFile), header);
}

// With the header gone, the second build has to start from the built-in text again, find 湿
// undefined once more and arrive at the same bytes as the first.
void tst_O_OAir724Build::deletedHeaderComesBack()
{
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    const QString source = path(QStringLiteral("t.h"));
    QVERIFY(writeFile(source, "湿 = 1\n"));
    bool succeeded = false;
    QVERIFY(build(source, false, &succeeded));
    const QByteArray first = readAll(headerFile);
    QVERIFY(QFile::remove(headerFile));
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    QCOMPARE(readAll(headerFile), first);
    QCOMPARE(readAll(path(QStringLiteral("t.lua"))).trimmed(), QByteArray("shi = 1"));
}

void tst_O_OAir724Build::fakePreprocessor_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QByteArray>("lua");
    // The script's last command is an echo, so it exits with 0: the failure can be told only from
    // the text on stderr.
    QTest::newRow("compilation terminated")
        << QByteArray("echo 'main.h:1:10: fatal error: x.h: No such file' >&2\necho 'compilation terminated.' >&2\n")
        << QByteArray("a = 1\n") << false << "compilation terminated." << QByteArray();
    // The opposite case: nothing on stderr, so the message has to name the exit code.
    QTest::newRow("bare non-zero exit") << QByteArray("exit 3\n") << QByteArray("a = 1\n") << false << "exit code 3"
                                        << QByteArray();
    QTest::newRow("no output") << QByteArray("exit 0\n") << QByteArray("a = 1\n") << false << "No compiled file exists"
                               << QByteArray();
    // Text without line markers must pass through untouched, with the \U sequence and the trailing
    // comment still there.
    QTest::newRow("output without # lines") << QByteArray("cat \"$2\" > \"$4\"\n") << QByteArray("s = '\\U00006e29' -- c\n")
                                            << true << "" << QByteArray("s = '\\U00006e29' -- c\n");
    // Something puts the header back after every pass: each pass would
    // append the same definition again, for ever.
    QTest::newRow("definitions that never take")
        << QByteArray("cat \"$2\" > \"$4\"\nprintf '#define 与 and' > \"$6\"\n") << QByteArray("温度 = 1\n") << false
        << "温度" << QByteArray("温度 = 1\n");
    // The run lasts 0.3 s, so the result comes well after the start. The marker line is dropped
    // and only "b = 2" remains.
    QTest::newRow("slow run") << QByteArray("sleep 0.3\nprintf '# 1 \"x\"\\nb = 2\\n' > \"$4\"\n")
                              << QByteArray("b = 2\n") << true << "" << QByteArray("b = 2\n");
}

void tst_O_OAir724Build::fakePreprocessor()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, said);
    QFETCH(QByteArray, lua);
    fake(body);
    const QString source = path(QStringLiteral("main.h"));
    QVERIFY(writeFile(source, script));
    QSignalSpy messages(device, &O_OAir724Device::message);
    bool succeeded = false;
    // Each row asks for a download, so that the request can be seen to be cleared after success
    // and failure alike.
    QVERIFY(build(source, true, &succeeded));
    QCOMPARE(succeeded, succeeds);
    // Our own preprocessor gets the arguments as given, without -undef.
    QCOMPARE(readAll(path(QStringLiteral("args"))).trimmed(),
             ("-E " + source + " -o " + path(QStringLiteral("main.lua")) + " -include " + headerFile)
                 .toUtf8());
    QVERIFY(!inThreadOf(device, [this] { return device->downloadRequested; }));
    if (succeeds) {
        // What it built, then the download step: no module, said so.
        KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, TestSupport::hangLimitMs);
        QCOMPARE(messages.first().first().toString(),
                 QStringLiteral("Compile succeeded: ") + path(QStringLiteral("main.lua")));
        QVERIFY(messages.last().first().toString().contains(QStringLiteral("No module")));
    } else {
        KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 1, TestSupport::hangLimitMs);
        QVERIFY2(messages.first().first().toString().contains(said), qPrintable(messages.first().first().toString()));
    }
    // This covers a failed row too: where the definitions never take, the last pass has still left
    // its output on disk.
    if (!lua.isEmpty())
        QCOMPARE(readAll(path(QStringLiteral("main.lua"))), lua);
}

void tst_O_OAir724Build::failedStartIsReported()
{
    fake("exit 0\n", false);
    const QString source = path(QStringLiteral("main.h"));
    QVERIFY(writeFile(source, "a = 1\n"));
    QSignalSpy messages(device, &O_OAir724Device::message);
    // Starts as true, so the check below passes only if buildFinished really carried false.
    bool succeeded = true;
    QVERIFY(build(source, true, &succeeded));
    QVERIFY(!succeeded);
    QVERIFY(messages.first().first().toString().contains(QStringLiteral("could not be started")));
    QVERIFY(!inThreadOf(device, [this] { return device->downloadRequested; }));
    // A later plain build downloads nothing.
    fake("cp \"$2\" \"$4\"\n");
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    // One message for the failed start and one for this build. A request left over from the first
    // would bring in the download step's message as well.
    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, TestSupport::hangLimitMs);
    QVERIFY(messages.last().first().toString().startsWith(QStringLiteral("Compile succeeded: ")));
}

void tst_O_OAir724Build::secondCompileWhileRunningIsDropped()
{
    // Each run adds one x to "runs", so the file counts the starts. The sleep keeps the first
    // build going while the second request is handled.
    fake("sleep 0.4\necho x >> " + path(QStringLiteral("runs")).toUtf8() + "\ncp \"$2\" \"$4\"\n");
    const QString source = path(QStringLiteral("main.h"));
    QVERIFY(writeFile(source, "a = 1\n"));
    QSignalSpy finished(device, &O_OAir724Device::buildFinished);
    QSignalSpy messages(device, &O_OAir724Device::message);
    const QString output = path(QStringLiteral("main.lua"));
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, false); });
    QMetaObject::invokeMethod(device, [this, source, output] { device->compile(source, output, {}, false); });
    QVERIFY(finished.wait(5000));
    // Both presses were taken before the first build ended: a second build
    // started by either, now or queued behind the first, runs by now.
    QVERIFY(inThreadOf(device, [this] { return device->gccProcess->state() == QProcess::NotRunning; }));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(readAll(path(QStringLiteral("runs"))), QByteArray("x\n"));
    // The second press is said, the first build's result too.
    QCOMPARE(messages.count(), 2);
    // The refusal comes first, as it is said at once while the first build is still sleeping.
    QCOMPARE(messages.first().first().toString(), QStringLiteral("A compile is running: this one is not started"));
    QVERIFY(messages.last().first().toString().startsWith(QStringLiteral("Compile succeeded: ")));
}

void tst_O_OAir724Build::downloadStepMessages()
{
    fake("cp \"$2\" \"$4\"\n");
    const QString source = path(QStringLiteral("main.h"));
    QVERIFY(writeFile(source, ""));
    // A driver without link: the download step checks the file first.
    O_OBlockingCall::run(device, [this] {
        // Made on the device's thread, because a QObject and its parent must live in the same one.
        // The blocking call has the driver in place before the build is posted.
        device->deviceAir724 = new O_ODeviceAir724(device);
        connect(device->deviceAir724, &O_ODeviceAir724::message, device, &O_OAir724Device::message);
    });
    QSignalSpy messages(device, &O_OAir724Device::message);
    bool succeeded = false;
    QVERIFY(build(source, true, &succeeded));
    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 2, TestSupport::hangLimitMs);
    QCOMPARE(messages.last().first().toString(), QStringLiteral("The compiled program file is empty!"));
    QVERIFY(writeFile(source, "a = 1\n"));
    QVERIFY(build(source, true, &succeeded));
    // Each build adds two messages, its own result and the download step's, so the second build
    // brings the count to 4. With a file that is not empty the step gets as far as checking the
    // link.
    KTRY_COMPARE_WITH_TIMEOUT(messages.count(), 4, TestSupport::hangLimitMs);
    QVERIFY(messages.last().first().toString().contains(QStringLiteral("not connected")));
}

void tst_O_OAir724Build::headerInTheUserDataFolderWrittenWhole()
{
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is not installed");
    // Tells a replaced file from one rewritten in place: a new file put over the old name has
    // another inode number, while rewriting keeps it. 0 stands for a missing file.
    const auto inode = [this] {
        struct stat info {};
        return ::stat(QFile::encodeName(headerFile).constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    const QString source = path(QStringLiteral("w.h"));
    QVERIFY(writeFile(source, "温度 = 1\n"));
    bool succeeded = false;
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    // Nothing in the folder the program was started from.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("chinese.h"))));
    const QByteArray first = readAll(headerFile);
    QCOMPARE(first, O_OAir724ChineseHeader::text() + "\r\n#define 温度 wendu");
    const ino_t before = inode();
    QVERIFY(before != 0);

    // A new word: the header is composed anew and replaces the old one.
    QVERIFY(writeFile(source, "温度 = 1\n湿 = 2\n"));
    QVERIFY(build(source, false, &succeeded));
    QVERIFY(succeeded);
    QCOMPARE(readAll(headerFile), first + "\r\n#define 湿 shi");
    QVERIFY2(inode() != before, "the header was written in place");

    // Where the whole header cannot be written, the old one stays as it was
    // and the build says so.
    const QByteArray second = readAll(headerFile);
    // 获取 is not defined in the header yet, so this build cannot do without writing it.
    QVERIFY(writeFile(source, "获取 = 3\n"));
    QSignalSpy messages(device, &O_OAir724Device::message);
    {
        // Held for this one build only; the checks after the block run with the folder released.
        ReadOnlyFolder lock(QtMyFile::instance()->genericSaveDir);
        if (!lock.isLocked())
            QSKIP(qPrintable(lock.reason()));
        QVERIFY(build(source, false, &succeeded));
    }
    QVERIFY(!succeeded);
    // The save failure is the only message: no compile result may follow it.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("File save failed:") + headerFile);
    QCOMPARE(readAll(headerFile), second);
}

QTEST_MAIN(tst_O_OAir724Build)
#include "tst_o_oair724build.moc"
