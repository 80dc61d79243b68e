// Every file a root reads at start or on opening, damaged in each way it can
// be: the root is started through its real `--app` row on it, the user
// edits and closes. The damage is said where the user looks, naming the
// file, and the file is kept: in its place, or copied aside before the
// first save writes there; nothing is written over it unkept.
//
// Unreadable files: the tests run as root, whom file modes do not stop; a
// folder in the file's place is what cannot be read by anyone. A sealed
// file (mode 000) is read by a run without the power to override modes.

#include "TestSupport.h"
#include "ChildRuns.h"
#include "MultipleSceneWindow.h"
#include "StartOptions.h"
#include "XM_RIG_ModelEditFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QProcess>

#include <sys/stat.h>

namespace {

enum class Place { Documents, WorkingFolder };

struct Case
{
    QString name;
    QString root;
    QString file;
    Place place = Place::WorkingFolder;
    QByteArray bytes; // what is put in place of the file
    bool folder = false; // a folder instead
    bool pipe = false; // a named pipe instead: no writer ever comes
    QString row; // the probe's row, when not the root's own
    QStringList extra; // arguments after the root's name
    QStringList notSaid; // what must not be said: a consequence the cause explains, a false comfort
    QString saidToo; // said besides the file's name
    bool remade = false; // the file is made anew in its place, as said
    bool refusedRoot = false; // the root does not start on it: said on standard error, status 1
    bool sealed = false; // no one may read it: mode 000, the run without the power to override it
    bool editUnsaved = false; // the edit goes to the damaged file: kept in a recovery copy instead
    qint64 sparseSize = 0; // the bytes, then zeros up to this size (no disk)
    qint64 blocks = -1; // the disk blocks the file held when made
    ChildRun run;
};

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

qint64 diskBlocks(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_blocks) : -1;
}

// Whether the file at path is the case's file as it was made: its bytes, and
// for a sparse one its size, its head and no block written since.
bool isAsMade(const QString& path, const Case& c)
{
    if (!c.sparseSize)
        return readAll(path) == c.bytes;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == c.sparseSize && file.read(c.bytes.size()) == c.bytes
           && diskBlocks(path) == c.blocks;
}

bool isPipe(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// The pipe in its place, or moved aside under a name that begins with the
// file's own.
bool pipeKept(const QString& path)
{
    if (isPipe(path))
        return true;
    const QFileInfo info(path);
    const QStringList beside = info.dir().entryList({info.fileName() + QStringLiteral(".*")}, QDir::System);
    return std::any_of(beside.cbegin(), beside.cend(),
                       [&info](const QString& name) { return isPipe(info.dir().filePath(name)); });
}

// The bytes a writer of the program left in a scratch file, which goes.
QByteArray takeFile(const QString& path)
{
    const QByteArray bytes = readAll(path);
    QFile::remove(path);
    return bytes;
}

// A database made by the statements, as bytes.
QByteArray databaseOf(const QString& folder, const QStringList& statements)
{
    const QString path = folder + QStringLiteral("/made.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("maker"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery query(db);
        // The same bytes without a wait for the disk after every statement:
        // each is a transaction of its own, and a busy disk took seconds
        // over a store of a few hundred rows.
        query.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        for (const QString& statement : statements)
            query.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("maker"));
    return takeFile(path);
}

// A settings store with rows enough for several pages, as bytes.
QByteArray settingsStore(const QString& folder)
{
    QStringList statements{
        QStringLiteral("Create Table KeyValue (Key nvarchar(300) Primary Key Not NULL, Value nvarchar(300))")};
    for (int i = 0; i < 200; ++i)
        statements << QStringLiteral("Insert Into KeyValue Values ('key%1', '%2')").arg(i).arg(QString(100, 'v'));
    return databaseOf(folder, statements);
}

QByteArray modelFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << XM_RIG_ModelEditFile::magic << qint32(4175);
    return buffer.data();
}

QByteArray wholeModelFile(const QString& folder)
{
    const QString path = folder + QStringLiteral("/whole.dat");
    QString message;
    XM_RIG_ModelEditFile::saveEditFile(XM_RIG_ModelEditFile::defaults(), &message, path);
    return takeFile(path);
}

QByteArray wholeSceneFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QList<MultipleSceneWindow::MultipleSceneData> table = MultipleSceneWindow::emptyTable();
    table[0].times = {{QStringLiteral("01:00"), QStringLiteral("02:00")}};
    MultipleSceneWindow::writeTable(&buffer, table);
    return buffer.data();
}

// Entry 0 names row 0 twice with four columns each: every count is within
// its bound, the merged row holds eight columns where seven is the most.
QByteArray repeatedKeySceneFile()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out << MultipleSceneWindow::fileMagic << MultipleSceneWindow::fileVersion;
    out.setVersion(MultipleSceneWindow::streamVersion);
    out << quint32(2);
    for (int block = 0; block < 2; ++block) {
        out << qint32(0) << quint32(4);
        for (int c = 0; c < 4; ++c)
            out << qint32(block * 4 + c) << quint32(0);
    }
    out << quint32(0) << quint32(0) << qint32(0);
    for (int i = 1; i < MultipleSceneWindow::entryCount; ++i)
        out << quint32(0) << quint32(0) << quint32(0) << qint32(0);
    return buffer.data();
}

// A valid store whose KeyValue table lost its primary key and holds a key
// twice, as bytes.
QByteArray repeatedKeyStore(const QString& folder)
{
    return databaseOf(folder,
                      {QStringLiteral("Create Table KeyValue (Key nvarchar(300) Not NULL, Value nvarchar(300))"),
                       QStringLiteral("Insert Into KeyValue Values ('CloudBrokerHost', '127.0.0.1')"),
                       QStringLiteral("Insert Into KeyValue Values ('CloudBrokerHost', '127.0.0.2')")});
}

// Every root the program starts by name, and the main window (empty): the
// table `--app` reads, taken here rather than from a child's `--app list`,
// which every entry of this test started again for the same lines.
QStringList everyRoot()
{
    QStringList roots{QString()};
    for (const AppRoot& root : appRoots())
        roots << root.name;
    return roots;
}

// Record "0" given twice, as a list edited by hand may have it.
QByteArray repeatedKeyDeviceList()
{
    return QByteArray("{\n  \"0\": {\"SerialNumber\": \"0\", \"name\": \"pump\"},\n"
                      "  \"0\": {\"SerialNumber\": \"0\", \"name\": \"fan\"}\n}\n");
}

} // namespace

class tst_DamagedFiles : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    QList<Case> cases;
    QString pathOf(const Case& c) const
    {
        const QString folder = c.place == Place::Documents ? runs.documents(c.run.home) : c.run.home;
        return folder + QLatin1Char('/') + c.file;
    }

private slots:
    void initTestCase();
    void saidAndKept_data();
    void saidAndKept();
};

void tst_DamagedFiles::initTestCase()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QByteArray store = settingsStore(scratch.path());
    QVERIFY(store.size() > 4 * 4096);
    const QByteArray models = wholeModelFile(scratch.path());
    const QByteArray scenes = wholeSceneFile();
    const QString db = QStringLiteral("QtKorvane.db");
    const QString edit = QStringLiteral("editDatas.dat");
    const QString scene = MultipleSceneWindow::fileName;
    const QString notes = QStringLiteral("notification.dat");
    const auto add = [this](const QString& name, const QString& root, const QString& file, Place place,
                         const QByteArray& bytes, bool folder = false) {
        Case c;
        c.name = name;
        c.root = root;
        c.file = file;
        c.place = place;
        c.bytes = bytes;
        c.folder = folder;
        cases.append(c);
    };
    // The settings store: every root says it in its own place.
    add(QStringLiteral("store truncated, rig"), QStringLiteral("rig"), db, Place::Documents, store.left(2 * 4096));
    add(QStringLiteral("store cut inside a page, legacy"), QStringLiteral("legacy"), db, Place::Documents,
        store.left(store.size() - 100));
    add(QStringLiteral("store of random bytes, lighting"), QStringLiteral("lighting"), db, Place::Documents,
        randomBytes(8192, 1));
    add(QStringLiteral("store of random bytes, legacyplc"), QStringLiteral("legacyplc"), db, Place::Documents,
        randomBytes(8192, 2));
    add(QStringLiteral("store unreadable (a folder), font"), QStringLiteral("font"), db, Place::Documents, {}, true);
    // The font tool keeps its texts in the store: the edit cannot be saved.
    cases.last().editUnsaved = true;
    add(QStringLiteral("store unreadable (a folder), pagedesigner"), QStringLiteral("pagedesigner"), db,
        Place::Documents, {}, true);
    // The rig's models, read at start.
    add(QStringLiteral("models truncated"), QStringLiteral("rig"), edit, Place::WorkingFolder,
        models.left(models.size() / 2));
    add(QStringLiteral("models of random bytes"), QStringLiteral("rig"), edit, Place::WorkingFolder,
        randomBytes(3000, 3));
    add(QStringLiteral("models with a bad magic"), QStringLiteral("rig"), edit, Place::WorkingFolder,
        QByteArray::fromHex("01020304") + models.mid(4));
    add(QStringLiteral("models of a newer format"), QStringLiteral("rig"), edit, Place::WorkingFolder,
        modelFile() + models.mid(8));
    add(QStringLiteral("models empty"), QStringLiteral("rig"), edit, Place::WorkingFolder, QByteArray(" ", 0));
    add(QStringLiteral("models unreadable (a folder)"), QStringLiteral("rig"), edit, Place::WorkingFolder, {}, true);
    // The folder can be neither written over nor set aside: the edit is
    // kept in a recovery copy instead.
    cases.last().editUnsaved = true;
    // The rig's notifications, read at start.
    add(QStringLiteral("notifications with a bad head"), QStringLiteral("rig"), notes, Place::WorkingFolder,
        randomBytes(108, 4));
    add(QStringLiteral("notifications unreadable (a folder)"), QStringLiteral("rig"), notes, Place::WorkingFolder, {},
        true);
    // The lighting groups, read when the group window opens.
    add(QStringLiteral("groups truncated"), QStringLiteral("lighting"), scene, Place::WorkingFolder,
        scenes.left(scenes.size() / 2));
    add(QStringLiteral("groups of random bytes"), QStringLiteral("lighting"), scene, Place::WorkingFolder,
        randomBytes(2000, 5));
    add(QStringLiteral("groups with a bad magic"), QStringLiteral("lighting"), scene, Place::WorkingFolder,
        QByteArray::fromHex("01020304") + scenes.mid(4));
    add(QStringLiteral("groups empty"), QStringLiteral("lighting"), scene, Place::WorkingFolder, QByteArray(" ", 0));
    add(QStringLiteral("groups with a repeated key past the limits"), QStringLiteral("lighting"), scene,
        Place::WorkingFolder, repeatedKeySceneFile());
    add(QStringLiteral("groups unreadable (a folder)"), QStringLiteral("lighting"), scene, Place::WorkingFolder, {},
        true);
    // The folder is neither written over nor set aside: the edit is kept
    // in a recovery copy instead.
    cases.last().editUnsaved = true;

    // The older window reads many settings at start: each read fails for the
    // reason said once.
    add(QStringLiteral("store of random bytes, legacy: the cause said alone"), QStringLiteral("legacy"), db,
        Place::Documents, randomBytes(8192, 7));
    cases.last().notSaid = QStringList{QStringLiteral("数据读取失败")};
    // The device list, read by the main window at start.
    add(QStringLiteral("device list with a key given twice, main window"), QStringLiteral("lua"),
        QStringLiteral("deviceInfos.json"), Place::Documents, repeatedKeyDeviceList());
    // The roots that say it at their window's foot show the message whole,
    // at the window's own size.
    const QString description = qEnvironmentVariable("KORVANE_SOURCE_DIR")
                                + QStringLiteral("/tests/O_OUiDesigner/O_OLvglDesigner/O_OLvglSimulator/"
                                                 "fixtures/twoPages.json");
    for (const QString& root : {QStringLiteral("qmldesigner"), QStringLiteral("lvgl"), QStringLiteral("font"),
                                QStringLiteral("lvglsim")}) {
        add(QStringLiteral("store of random bytes, read whole at the foot of ") + root, root, db, Place::Documents,
            randomBytes(8192, 6));
        cases.last().row = QStringLiteral("foot");
        if (root == QLatin1String("lvglsim"))
            cases.last().extra << description;
    }

    // A named pipe in the place of a file read at start: no writer ever
    // comes. Refused at once and said, the window shown, the pipe kept, and
    // the quit not held by a reader waiting on it.
    const auto addPipe = [this, &add](const QString& name, const QString& root, const QString& file, Place place,
                                const QString& row = QString()) {
        add(name, root, file, place, {});
        cases.last().pipe = true;
        cases.last().row = row;
    };
    addPipe(QStringLiteral("models a named pipe"), QStringLiteral("rig"), edit, Place::WorkingFolder);
    addPipe(QStringLiteral("notifications a named pipe"), QStringLiteral("rig"), notes, Place::WorkingFolder);
    addPipe(QStringLiteral("groups a named pipe"), QStringLiteral("lighting"), scene, Place::WorkingFolder);
    // The groups are not kept there: the window must not say they are.
    cases.last().notSaid = QStringList{QStringLiteral("Groups kept in"), QStringLiteral("分组保存在")};
    addPipe(QStringLiteral("device list a named pipe, main window"), QStringLiteral("lua"),
            QStringLiteral("deviceInfos.json"), Place::Documents);
    add(QStringLiteral("screen description a named pipe, lvglsim"), QStringLiteral("lvglsim"),
        QStringLiteral("screen.json"), Place::WorkingFolder, {});
    cases.last().pipe = true;
    cases.last().refusedRoot = true;
    cases.last().extra << QStringLiteral("screen.json");
    cases.last().saidToo = QStringLiteral("it is a named pipe, not a regular file");
    // Bytes behind the description's JSON: shown as far as the JSON goes, and
    // said at the window's foot.
    QFile twoPages(description);
    QVERIFY(twoPages.open(QIODevice::ReadOnly));
    add(QStringLiteral("screen description with bytes after its JSON, lvglsim"), QStringLiteral("lvglsim"),
        QStringLiteral("tail.json"), Place::WorkingFolder, twoPages.readAll() + "\n{\"quantity\": 1}\n");
    cases.last().row = QStringLiteral("foot");
    cases.last().extra << QStringLiteral("tail.json");
    cases.last().saidToo = QStringLiteral("garbage at the end of the document");

    // A device list that can be neither read nor copied aside: a change of
    // the list is refused, the file stays as it is.
    add(QStringLiteral("device list unreadable and uncopyable, a device added"), QStringLiteral("lua"),
        QStringLiteral("deviceInfos.json"), Place::Documents,
        QByteArray("{\n  \"0\": {\"SerialNumber\": \"0\", \"name\": \"pump\"}\n}\n"));
    cases.last().row = QStringLiteral("devicelist");
    cases.last().sealed = true;

    // Damage hidden behind a valid head: a store whose table lost its
    // primary key and holds a key twice, a store with a 3 GiB zero tail,
    // under every root; the two data files with a zero tail. Said, kept as
    // they are, not written into.
    const QStringList roots = everyRoot();
    QVERIFY2(roots.size() > 10, qPrintable(roots.join(QLatin1Char(' '))));
    const QByteArray repeatedStore = repeatedKeyStore(scratch.path());
    constexpr qint64 zeroTail = qint64(3) * 1024 * 1024 * 1024;
    for (const QString& root : roots) {
        const QString shown = root.isEmpty() ? QStringLiteral("main window") : root;
        // The probe's row that reads the root's message place.
        static const QStringList ownRows{QStringLiteral("rig"), QStringLiteral("lighting"), QStringLiteral("legacy"),
                                         QStringLiteral("legacyplc"), QStringLiteral("pagedesigner")};
        const QString row = root.isEmpty() ? QStringLiteral("lua")
                            : ownRows.contains(root) ? root
                                                     : QStringLiteral("foot");
        QStringList extra;
        if (root == QLatin1String("lvglsim"))
            extra << description;
        else if (root == QLatin1String("speedtest"))
            extra << QStringLiteral("/dev/null");
        else if (root == QLatin1String("inkjet"))
            extra << QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
        add(QStringLiteral("store with a key given twice, ") + shown, root.isEmpty() ? QStringLiteral("lua") : root,
            db, Place::Documents, repeatedStore);
        cases.last().row = row;
        cases.last().extra = extra;
        add(QStringLiteral("store with a 3 GiB zero tail, ") + shown, root.isEmpty() ? QStringLiteral("lua") : root,
            db, Place::Documents, store);
        cases.last().row = row;
        cases.last().extra = extra;
        cases.last().sparseSize = zeroTail;
        add(QStringLiteral("store empty, ") + shown, root.isEmpty() ? QStringLiteral("lua") : root, db,
            Place::Documents, QByteArray(" ", 0));
        cases.last().row = row;
        cases.last().extra = extra;
        cases.last().saidToo = QStringLiteral("是空的");
        cases.last().remade = true;
        addPipe(QStringLiteral("store a named pipe, ") + shown, root.isEmpty() ? QStringLiteral("lua") : root, db,
                Place::Documents, row);
        cases.last().extra = extra;
    }
    add(QStringLiteral("models with a 3 GiB zero tail"), QStringLiteral("rig"), edit, Place::WorkingFolder, models);
    cases.last().sparseSize = zeroTail;
    add(QStringLiteral("groups with a 3 GiB zero tail"), QStringLiteral("lighting"), scene, Place::WorkingFolder,
        scenes);
    cases.last().sparseSize = zeroTail;

    keepThisPart(cases);
    std::vector<ChildRun*> all;
    for (Case& c : cases) {
        c.run.home = runs.newHome();
        c.run.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
        // The main window is the row without a root.
        if (c.root != QLatin1String("lua"))
            c.run.arguments = QStringList{QStringLiteral("--app"), c.root} + c.extra;
        if (c.root == QLatin1String("lighting"))
            c.run.arguments << QStringLiteral("--lighting-listen") << QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
        c.run.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), c.row.isEmpty() ? c.root : c.row},
            {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("look")}};
        const QString path = pathOf(c);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        if (c.folder) {
            QVERIFY(QDir().mkpath(path));
        } else if (c.pipe) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                QCOMPARE(file.write(c.bytes), qint64(c.bytes.size()));
            }
            if (c.sparseSize)
                QVERIFY(QFile::resize(path, c.sparseSize));
            c.blocks = diskBlocks(path);
        }
        if (c.sealed) {
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
            runWithoutModeOverride(&c.run);
        }
        all.push_back(&c.run);
    }
    runs.runAll(all);
}

void tst_DamagedFiles::saidAndKept_data()
{
    addCaseRows(cases);
}

void tst_DamagedFiles::saidAndKept()
{
    QFETCH(QString, name);
    const Case* c = caseNamed(cases, name);
    QVERIFY(c);
    if (c->refusedRoot) {
        // Refused where it was started from, at once, and kept.
        QVERIFY2(c->run.error.isEmpty() && c->run.status == QProcess::NormalExit && c->run.exitCode == 1,
                 qPrintable(QStringLiteral("status %1 %2\n").arg(c->run.exitCode).arg(c->run.error)
                            + c->run.err.right(2000)));
        QVERIFY2(c->run.err.contains(c->file) && c->run.err.contains(c->saidToo), qPrintable(c->run.err.right(2000)));
        QVERIFY2(pipeKept(pathOf(*c)), "the named pipe was not kept");
        return;
    }
    if (c->editUnsaved) {
        // Said at the end on standard error, the text kept aside, and the
        // program's own status.
        KORVANE_VERIFY_REPORT(c->run.status == QProcess::NormalExit && c->run.exitCode == 4
                && c->run.err.contains(QStringLiteral("could not be saved at the end"))
                && c->run.err.contains(QStringLiteral("the unsaved text is kept in")),
            QStringLiteral("status %1\n").arg(c->run.exitCode) + c->run.err.right(2000));
    } else {
        KORVANE_VERIFY_REPORT(c->run.whyNotClean().isEmpty(), c->run.whyNotClean());
    }
    // Said where the user looks, naming the file.
    const QString said = c->run.value(QStringLiteral("said"));
    QVERIFY2(said.contains(c->file), qPrintable(QStringLiteral("shown: ") + said));
    if (!c->saidToo.isEmpty())
        QVERIFY2(said.contains(c->saidToo), qPrintable(QStringLiteral("shown: ") + said));
    for (const QString& wrong : c->notSaid)
        QVERIFY2(!said.contains(wrong), qPrintable(QStringLiteral("shown: ") + said));
    if (c->row == QLatin1String("foot"))
        QCOMPARE(c->run.value(QStringLiteral("whole")), QStringLiteral("yes"));
    // Kept: in its place, or copied aside whole before a save wrote there.
    const QString path = pathOf(*c);
    if (c->pipe) {
        QVERIFY2(pipeKept(path), "the named pipe was not kept");
        return;
    }
    if (c->remade) {
        QVERIFY2(QFileInfo(path).size() > 0, "no store was made in the empty file");
        return;
    }
    if (c->folder) {
        QVERIFY2(QFileInfo(path).isDir(), "the folder in the file's place was replaced");
        return;
    }
    if (isAsMade(path, *c))
        return;
    const QFileInfo info(path);
    const QStringList copies = info.dir().entryList(
        {info.fileName() + QStringLiteral(".damaged-*"), info.fileName() + QStringLiteral(".bad-*")});
    QVERIFY2(!copies.isEmpty(), qPrintable(QStringLiteral("written over without a copy: ") + path));
    QVERIFY2(isAsMade(info.dir().filePath(copies.first()), *c), "the kept copy is not the file as it was");
}

QTEST_GUILESS_MAIN(tst_DamagedFiles)
#include "tst_damagedfiles.moc"
