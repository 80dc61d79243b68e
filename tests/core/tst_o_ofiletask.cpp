/*
 * Runs the task-file helper against real files in a temporary user folder: creating, trashing,
 * restoring, deleting, backing up, opening, saving and moving them. initTestCase sets up the
 * QtMyFile singleton, whose save and trash folders are then used throughout, and init empties both
 * before each test function and data row. The tests act through O_OFileTask and look at the
 * outcome on disk with read(), which does not go through the helper. Program names are passed
 * without .txt, while the paths checked on disk carry it.
 */
#include <QTest>
#include <QSignalSpy>

#include "O_OFileTask.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

namespace {

// Stands for the older data object: the one property a new task file sets.
class DataObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int taskType MEMBER taskType NOTIFY taskTypeChanged)
public:
    // As a MEMBER property with NOTIFY, a write through the property system emits taskTypeChanged
    // only if the value differs. A direct assignment to the member emits nothing.
    int taskType = 67;
signals:
    void taskTypeChanged();
};

// The marker text keeps a file that cannot be opened apart from an empty one, so a comparison with
// the expected content fails visibly.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

}

// The task-file helper of the older file views on a temporary user folder.
class tst_O_OFileTask : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Asks the singleton on each call, so the result is meaningful only after initTestCase has run
    // QtMyFile's init.
    QString folder() const { return QtMyFile::instance()->genericSaveDir; }
    QString trash() const { return QtMyFile::instance()->genericTrashDir; }

private slots:
    void initTestCase();
    void init();
    void fileAdd_data();
    void fileAdd();
    void trashRestoreDeleteBackup();
    void openSetsThePath();
    void namesAsTheDocumentOperations_data();
    void namesAsTheDocumentOperations();
    void propertySignals();
    void moveFileNamesCopiesAsTaskFiles();
};

void tst_O_OFileTask::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    QVERIFY(QDir(folder()).exists());
    QVERIFY(QDir(trash()).exists());
}

// The tests count files and expect exact numbers in names, so both folders must start empty: a
// leftover a(1).txt would turn the next backup into another number.
void tst_O_OFileTask::init()
{
    for (const QString& dir : {folder(), trash()}) {
        for (const QString& name : QDir(dir).entryList(QDir::Files))
            QVERIFY(QFile::remove(dir + QLatin1Char('/') + name));
    }
}

// Content and task type go together: 67 gives Task67, while 23 and other numbers such as 5 give
// Task23 and a type of 23. The signal count is 1 only where the type really changes, and a refused
// creation leaves file, type and count alone.
void tst_O_OFileTask::fileAdd_data()
{
    QTest::addColumn<bool>("withDataObject");
    QTest::addColumn<int>("taskTypeBefore");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("taskType");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("taskTypeAfter");
    QTest::addColumn<int>("signals_");

    QTest::newRow("67 while 67: no signal") << true << 67 << false << 67 << true << "Task67" << 67 << 0;
    QTest::newRow("23 while 67") << true << 67 << false << 23 << true << "Task23" << 23 << 1;
    QTest::newRow("other numbers are 23") << true << 67 << false << 5 << true << "Task23" << 23 << 1;
    QTest::newRow("67 while 23") << true << 23 << false << 67 << true << "Task67" << 67 << 1;
    QTest::newRow("existing file kept") << true << 23 << true << 67 << false << "mine" << 23 << 0;
    QTest::newRow("no data object") << false << 0 << false << 67 << true << "Task67" << 0 << 0;
}

void tst_O_OFileTask::fileAdd()
{
    QFETCH(bool, withDataObject);
    QFETCH(int, taskTypeBefore);
    QFETCH(bool, exists);
    QFETCH(int, taskType);
    QFETCH(bool, result);
    QFETCH(QString, content);
    QFETCH(int, taskTypeAfter);
    QFETCH(int, signals_);

    DataObject data;
    // Set directly and before the spy exists, so preparing the row adds nothing to the signal
    // count.
    data.taskType = taskTypeBefore;
    // A static member, so the choice holds for the whole helper class and has to be made before
    // fileAdd is called.
    O_OFileTask::dataAdmin = withDataObject ? &data : nullptr;
    QSignalSpy changed(&data, &DataObject::taskTypeChanged);
    const QString path = folder() + QStringLiteral("/pump.txt");
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    O_OFileTask files;
    QCOMPARE(files.fileAdd(QStringLiteral("pump"), taskType), result);
    QCOMPARE(read(path), content);
    // Without a data object the local one must stay as it was prepared, which is what the second
    // value checks.
    QCOMPARE(data.taskType, withDataObject ? taskTypeAfter : taskTypeBefore);
    QCOMPARE(changed.size(), signals_);
    // Holds in the refused row as well, because the file that caused the refusal is there.
    QVERIFY(files.contains(QStringLiteral("pump")));
    O_OFileTask::dataAdmin = nullptr;
}

void tst_O_OFileTask::trashRestoreDeleteBackup()
{
    O_OFileTask files;
    QVERIFY(files.fileAdd(QStringLiteral("a"), 67));
    QVERIFY(files.fileAdd(QStringLiteral("b"), 23));
    QCOMPARE(files.allFileNameInDir().size(), 2);

    // The selected name serves both the backup and the move to the trash that follows.
    files.setSelectFileName(QStringLiteral("a"));
    QVERIFY(files.fileBackup());
    QCOMPARE(read(folder() + QStringLiteral("/a(1).txt")), QStringLiteral("Task67"));
    // Only a.txt leaves the folder; its backup a(1).txt stays, which decides the name of the
    // restored file further down.
    QVERIFY(files.moveToTrash());
    QVERIFY(!files.contains(QStringLiteral("a")));
    QCOMPARE(files.allTrashNameInDir(), QStringList{"a"});

    // A program of the same name came meanwhile: the restored one is a copy.
    QVERIFY(files.fileAdd(QStringLiteral("a"), 23));
    files.setTrashFileName(QStringLiteral("a"));
    QVERIFY(files.moveToRestore());
    // Both a.txt, newly created, and a(1).txt, the backup, are taken, so the restored program
    // becomes a(2).txt. Its Task67 tells it from the new file's Task23.
    QCOMPARE(read(folder() + QStringLiteral("/a(2).txt")), QStringLiteral("Task67"));
    QCOMPARE(read(folder() + QStringLiteral("/a.txt")), QStringLiteral("Task23"));
    QVERIFY(files.allTrashNameInDir().isEmpty());

    files.setSelectFileName(QStringLiteral("b"));
    QVERIFY(files.moveToTrash());
    files.setTrashFileName(QStringLiteral("b"));
    QVERIFY(files.fileDelete());
    QVERIFY(files.allTrashNameInDir().isEmpty());
    // The trash name is still set, but its file is gone, so a second delete reports failure.
    QVERIFY(!files.fileDelete());

    // Nothing selected: nothing done.
    O_OFileTask idle;
    QVERIFY(!idle.moveToTrash());
    QVERIFY(!idle.moveToRestore());
    QVERIFY(!idle.fileBackup());
    QVERIFY(!idle.fileOpen());
}

void tst_O_OFileTask::openSetsThePath()
{
    O_OFileTask files;
    QVERIFY(files.fileAdd(QStringLiteral("press"), 67));
    QSignalSpy changed(&files, &O_OFileTask::absoluteFileNameChanged);
    files.setCurrentFileName(QStringLiteral("press"));
    // A successful open turns the bare name into a full path in absoluteFileName and announces it
    // once.
    QVERIFY(files.fileOpen());
    QCOMPARE(files.absoluteFileName, folder() + QStringLiteral("/press.txt"));
    QCOMPARE(changed.size(), 1);
    // fileSave gets only the text: the target is the path set by the open before it, so the order
    // of the two calls matters.
    QVERIFY(files.fileSave(QStringLiteral("Task67\nmore")));
    QCOMPARE(read(files.absoluteFileName), QStringLiteral("Task67\nmore"));
    files.setCurrentFileName(QStringLiteral("missing"));
    QVERIFY(!files.fileOpen());
    // The application's own open program is not disturbed.
    QVERIFY(QtMyFile::instance()->absoluteFileName != files.absoluteFileName);
}

void tst_O_OFileTask::namesAsTheDocumentOperations_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "pump";
    QTest::newRow("empty") << "";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("colon") << "a:b";
    QTest::newRow("blank only") << " ";
    QTest::newRow("Chinese") << QStringLiteral("程序");
}

void tst_O_OFileTask::namesAsTheDocumentOperations()
{
    QFETCH(QString, name);
    O_OFileTask files;
    // Compared with QtMyFile's answer instead of a fixed one, so the rule for valid names may
    // change as long as both change together.
    QCOMPARE(files.checkFileNameIsValid(name), QtMyFile::instance()->checkFileNameIsValid(name));
}

void tst_O_OFileTask::propertySignals()
{
    O_OFileTask files;
    QSignalSpy current(&files, &O_OFileTask::currentFileNameChanged);
    QSignalSpy absolute(&files, &O_OFileTask::absoluteFileNameChanged);
    // setProperty returns true once the property is found and written, whether or not a signal
    // follows. This one changes its value without a signal.
    QVERIFY(files.setProperty("currentFileName", QStringLiteral("x")));
    QCOMPARE(files.currentFileName, QStringLiteral("x"));
    QCOMPARE(current.size(), 0);
    QVERIFY(files.setProperty("absoluteFileName", QStringLiteral("/p.txt")));
    QVERIFY(files.setProperty("absoluteFileName", QStringLiteral("/p.txt")));
    // Two writes of the same path count as one change.
    QCOMPARE(absolute.size(), 1);
}

void tst_O_OFileTask::moveFileNamesCopiesAsTaskFiles()
{
    O_OFileTask files;
    QVERIFY(files.fileAdd(QStringLiteral("q"), 67));
    QString from = folder() + QStringLiteral("/plain");
    {
        // The inner block closes the file, so its bytes have left QFile's buffer before moveFile
        // reads the source.
        QFile source(from);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("Task23");
    }
    QString to = folder() + QStringLiteral("/q.txt");
    // The target is passed as a variable because moveFile changes it: q.txt is taken, so it comes
    // back as q(1).txt. With false as the last argument the source stays where it was.
    QVERIFY(files.moveFile(from, to, false));
    QCOMPARE(to, folder() + QStringLiteral("/q(1).txt"));
    QCOMPARE(read(to), QStringLiteral("Task23"));
    QCOMPARE(read(folder() + QStringLiteral("/q.txt")), QStringLiteral("Task67"));
    QVERIFY(QFileInfo::exists(from));
}

QTEST_MAIN(tst_O_OFileTask)
#include "tst_o_ofiletask.moc"
