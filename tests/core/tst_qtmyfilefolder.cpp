// QtMyFile: choice of the user data folder, its sub-folders and watcher, the
// open-file properties and the rules that tie them, and what happens when no
// folder can be made.

#include "KTry.h"
#include "QtMyFile.h"
#include "TempDocuments.h"
#include "WaitLimit.h"

#include <QTest>
#include <QFileSystemWatcher>
#include <QSignalSpy>

#include <functional>
#include <iterator>
#include <map>
#include <memory>

using FileOperation = std::function<bool(QtMyFile&)>;
// The macro lets QVariant carry the type, which QTest::addColumn and QFETCH need for the operation
// column. It must stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(FileOperation)

namespace {

// The order is part of the test: metaObjectOrder compares entry i with the i-th property, change
// signal and setter of QtMyFile. A property added there needs its name here at the same position.
const char* const propertyNames[] = {
    "currentFileName",        "absoluteFileName",        "selectFileName",
    "trashFileName",          "selectFileNameByHand",    "absoluteFileNameByHand",
    "selectFileNameD",        "currentFileNameD",        "absoluteFileNameD",
    "selectFileNameByHandD",  "absoluteFileNameByHandD", "selectFileNameAir",
    "currentFileNameAir",     "absoluteFileNameAir",     "selectFileNameByHandAir",
    "absoluteFileNameByHandAir", "absoluteFileNameAirLua", "absoluteFileNameByHandAirLua",
};

// A project name of this run only: the program's own folder is a candidate,
// and it is the build tree, shared with other runs.
QString uniqueProject()
{
    return QStringLiteral("QtKorvaneTest%1").arg(QCoreApplication::applicationPid());
}

// Puts a plain file where a candidate's project folder would go, so that the
// folder can be neither found nor made, whoever runs the test; removes it again.
class Blocker
{
public:
    ~Blocker()
    {
        // Only paths that block() managed to open are listed here, so a failed call leaves nothing
        // to remove.
        for (const QString& path : qAsConst(m_paths))
            QFile::remove(path);
    }
    bool block(const QString& path)
    {
        QFile file(path);
        // Opening for writing creates the empty file that does the blocking. It fails when the
        // path is an existing folder or its parent folder is missing, and the calling test then
        // stops at its QVERIFY.
        if (!file.open(QIODevice::WriteOnly))
            return false;
        m_paths.append(path);
        return true;
    }

private:
    QStringList m_paths;
};

// Removes what the program's folder received during a test.
struct AppFolderCleanup {
    QString path;
    ~AppFolderCleanup()
    {
        // The check leaves a plain file alone, since a blocking file at this path belongs to
        // Blocker. It also covers the runs in which the program folder was never chosen and
        // nothing was made.
        if (QFileInfo(path).isDir())
            QDir(path).removeRecursively();
    }
};

}

// QTest runs each private slot as a test, except that a slot ending in _data only fills the table
// for its namesake, which then runs once per row.
class tst_QtMyFileFolder : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void metaObjectOrder();
    void instanceIsShared();
    void folderChoice_data();
    void folderChoice();
    void emptyProjectNameMakesNothing();
    void propertyRules_data();
    void propertyRules();
    void setterWithSameTextEmitsNothing();
    void watcherRefreshesLists_data();
    void watcherRefreshesLists();
    void watcherIgnoresTrash();
    void noFolderRefusesOperations_data();
    void noFolderRefusesOperations();
};

void tst_QtMyFileFolder::construction()
{
    QtMyFile files;
    for (const char* name : propertyNames) {
        const QVariant value = files.property(name);
        QVERIFY2(value.isValid(), name);
        // An empty string and a null one differ here: the properties must start as "", for which
        // isEmpty() is true and isNull() false. The folder fields checked below must still be
        // null, because init has not run.
        QVERIFY2(value.toString().isEmpty() && !value.toString().isNull(), name);
    }
    for (const QString* folder : {&files.projectName, &files.privateSaveDir, &files.genericSaveDir,
                                  &files.genericTrashDir, &files.saveDirD, &files.saveDirAir})
        QVERIFY(folder->isNull());
}

// Checks the layout moc generates, where signals come before slots. With the 18 names above, the
// own methods are change signals 0 to 17, message at 18 and setters 19 to 36, which makes 37 in
// all. The offsets skip what is inherited from QObject.
void tst_QtMyFileFolder::metaObjectOrder()
{
    const QMetaObject& meta = QtMyFile::staticMetaObject;
    const int count = int(std::size(propertyNames));
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), count);
    for (int i = 0; i < count; ++i) {
        const QByteArray name = propertyNames[i];
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        QCOMPARE(property.name(), name.constData());
        QCOMPARE(property.notifySignal().name(), name + "Changed");
        QCOMPARE(meta.method(meta.methodOffset() + i).name(), name + "Changed");
        QCOMPARE(meta.method(meta.methodOffset() + i).methodType(), QMetaMethod::Signal);
    }
    // The message signal follows the change signals; the setters follow it in property order.
    QCOMPARE(meta.method(meta.methodOffset() + count).methodSignature(), QByteArray("message(QString)"));
    for (int i = 0; i < count; ++i) {
        const QMetaMethod setter = meta.method(meta.methodOffset() + count + 1 + i);
        QCOMPARE(setter.methodSignature(), "set_" + QByteArray(propertyNames[i]) + "(QString)");
        QCOMPARE(setter.methodType(), QMetaMethod::Slot);
    }
    // The exact total means that any further signal, slot or invokable method in QtMyFile fails
    // this test, even when the order above still holds.
    QCOMPARE(meta.methodCount() - meta.methodOffset(), 2 * count + 1);
    QCOMPARE(meta.enumeratorCount() - meta.enumeratorOffset(), 0);
}

void tst_QtMyFileFolder::instanceIsShared()
{
    QtMyFile* first = QtMyFile::instance();
    QVERIFY(first);
    QCOMPARE(QtMyFile::instance(), first);
    // Without a parent, no QObject tree deletes the shared object while others still hold the
    // pointer.
    QVERIFY(first->parent() == nullptr);
    QCOMPARE(first->thread(), QCoreApplication::instance()->thread());
}

// The words in "blocked" are keys that folderChoice turns into paths: "documents", "program" and
// "home" block the project folder inside that candidate, while "documents folder" replaces the
// documents folder itself by a file. "expected" names the winning candidate, and an empty text
// means that none is left.
void tst_QtMyFileFolder::folderChoice_data()
{
    QTest::addColumn<bool>("documentsExists");
    QTest::addColumn<QStringList>("blocked");
    QTest::addColumn<QString>("expected");

    QTest::newRow("documents folder holds the project") << true << QStringList() << "documents";
    QTest::newRow("missing documents folder is created") << false << QStringList() << "documents";
    QTest::newRow("project blocked in documents: program folder")
        << true << QStringList{"documents"} << "program";
    QTest::newRow("documents path is a file: program folder")
        << true << QStringList{"documents folder"} << "program";
    QTest::newRow("documents and program blocked: home folder")
        << true << QStringList{"documents", "program"} << "home";
    QTest::newRow("nothing can hold the project: no folder")
        << true << QStringList{"documents", "program", "home"} << "";
}

void tst_QtMyFileFolder::folderChoice()
{
    QFETCH(bool, documentsExists);
    QFETCH(QStringList, blocked);
    QFETCH(QString, expected);

    TempDocuments home;
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    const QString project = uniqueProject();
    const QString program = QCoreApplication::applicationDirPath();
    AppFolderCleanup cleanup{program + QLatin1Char('/') + project};
    // Declared after cleanup and so destroyed before it: the blocking file in the program folder
    // is already gone when cleanup looks at that path.
    Blocker blocker;

    // The folder has to go in both cases. One row wants it missing, so that init must create it,
    // and the other needs its path free, because a file cannot be opened where a folder stands.
    if (!documentsExists || blocked.contains(QLatin1String("documents folder")))
        QVERIFY(QDir(home.documents()).removeRecursively());
    if (blocked.contains(QLatin1String("documents folder")))
        QVERIFY(blocker.block(home.documents()));
    if (blocked.contains(QLatin1String("documents")))
        QVERIFY(blocker.block(home.documents() + QLatin1Char('/') + project));
    if (blocked.contains(QLatin1String("program")))
        QVERIFY(blocker.block(program + QLatin1Char('/') + project));
    if (blocked.contains(QLatin1String("home")))
        QVERIFY(blocker.block(home.home() + QLatin1Char('/') + project));

    QtMyFile files;
    // The spy must exist before init, which emits the message while it runs; one created later
    // would count nothing.
    QSignalSpy messages(&files, &QtMyFile::message);
    files.init(project);

    const QMap<QString, QString> candidates{{"documents", home.documents()}, {"program", program},
                                            {"home", home.home()}};
    if (expected.isEmpty()) {
        QVERIFY2(files.genericSaveDir.isEmpty(), qPrintable(files.genericSaveDir));
        QVERIFY(files.saveDirD.isEmpty());
        QVERIFY(files.saveDirAir.isEmpty());
        QVERIFY(files.genericTrashDir.isEmpty());
        QVERIFY(files.fileSystemWatcher.directories().isEmpty());
        QCOMPARE(messages.count(), 1);
        return;
    }
    const QString root = candidates.value(expected) + QLatin1Char('/') + project;
    QCOMPARE(files.projectName, project);
    QCOMPARE(files.genericSaveDir, root);
    QCOMPARE(files.saveDirD, root + "/Ui");
    QCOMPARE(files.saveDirAir, root + "/Air724");
    QCOMPARE(files.genericTrashDir, root + "/Trash");
    for (const QString& folder : {root, files.saveDirD, files.saveDirAir, files.genericTrashDir})
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    // The order of directories() is not fixed, so the list is sorted before it is compared. The
    // root is a prefix of the others and comes first, then Air724 before Ui. The trash folder must
    // be absent.
    QStringList watched = files.fileSystemWatcher.directories();
    watched.sort();
    QCOMPARE(watched, (QStringList{root, root + "/Air724", root + "/Ui"}));
    // The usual folder passed over is said, with the one used instead: the
    // user would otherwise look for the programs in vain.
    if (!blocked.contains(QLatin1String("documents"))) {
        QCOMPARE(messages.count(), 0);
        return;
    }
    QCOMPARE(messages.count(), 1);
    const QString said = messages.at(0).at(0).toString();
    QVERIFY2(said.contains(home.documents() + QLatin1Char('/') + project) && said.contains(root), qPrintable(said));
}

void tst_QtMyFileFolder::emptyProjectNameMakesNothing()
{
    TempDocuments home;
    QVERIFY(home.isValid());
    QtMyFile files;
    files.init(QString());
    QVERIFY(files.genericSaveDir.isNull());
    QVERIFY(files.projectName.isNull());
    QVERIFY(QDir(home.documents()).isEmpty());

    // No rule was installed.
    files.set_currentFileName(QStringLiteral("p"));
    // With the rules in place, this call would clear currentFileName. That it still reads "p"
    // shows that init left before connecting anything.
    files.set_selectFileNameByHand(QStringLiteral("q"));
    QCOMPARE(files.currentFileName, QStringLiteral("p"));
}

// "cleared" lists every other property that must become empty when "property" is set to "value".
// Whatever is not listed must keep its old text, so a rule that reaches too far fails as well.
void tst_QtMyFileFolder::propertyRules_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("cleared");

    QTest::newRow("program chosen by hand closes the listed program")
        << "selectFileNameByHand" << "q" << QStringList{"currentFileName", "absoluteFileName"};
    // Ignoring empty names keeps the opposite rules from undoing each other. Choosing "q" by hand
    // empties currentFileName; if that change counted as a choice, it would in turn clear the "q"
    // just set.
    QTest::newRow("empty by-hand program name clears nothing") << "selectFileNameByHand" << "" << QStringList();
    QTest::newRow("listed program clears the by-hand pair, not its own path")
        << "currentFileName" << "p" << QStringList{"selectFileNameByHand", "absoluteFileNameByHand"};
    QTest::newRow("empty program name clears nothing") << "currentFileName" << "" << QStringList();
    QTest::newRow("page chosen by hand closes the listed page")
        << "selectFileNameByHandD" << "q" << QStringList{"currentFileNameD", "absoluteFileNameD"};
    QTest::newRow("listed page clears the by-hand page pair")
        << "currentFileNameD" << "p" << QStringList{"selectFileNameByHandD", "absoluteFileNameByHandD"};
    QTest::newRow("script chosen by hand closes the listed script")
        << "selectFileNameByHandAir" << "q" << QStringList{"currentFileNameAir", "absoluteFileNameAir"};
    QTest::newRow("listed script clears the by-hand script pair")
        << "currentFileNameAir" << "p" << QStringList{"selectFileNameByHandAir", "absoluteFileNameByHandAir"};
    QTest::newRow("by-hand path alone clears nothing") << "absoluteFileNameByHand" << "/x/p.txt" << QStringList();
    QTest::newRow("Lua path takes part in no rule") << "absoluteFileNameAirLua" << "/x/s.lua" << QStringList();
    QTest::newRow("by-hand Lua path takes part in no rule")
        << "absoluteFileNameByHandAirLua" << "/x/o.lua" << QStringList();
    QTest::newRow("selection takes part in no rule") << "selectFileName" << "s" << QStringList();
}

void tst_QtMyFileFolder::propertyRules()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QStringList, cleared);

    TempDocuments home;
    QVERIFY(home.isValid());
    QtMyFile files;
    // Filled before init, while no rule runs, so that every property has something to lose.
    for (const char* name : propertyNames)
        files.setProperty(name, QStringLiteral("old ") + QLatin1String(name));
    files.init(QStringLiteral("QtKorvane"));

    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : propertyNames) {
        const QMetaProperty meta = files.metaObject()->property(files.metaObject()->indexOfProperty(name));
        // Made after init, so the counts start at zero for the single change below. QSignalSpy
        // cannot be copied, hence the pointers in the map.
        spies[QLatin1String(name)] = std::make_unique<QSignalSpy>(&files, meta.notifySignal());
    }

    // Goes through the property system to the same setter that code calls directly. No value in
    // the table equals the "old ..." text, so even the empty ones are a real change and must emit
    // once.
    QVERIFY(files.setProperty(property.toLatin1(), value));

    for (const char* name : propertyNames) {
        const QString key = QLatin1String(name);
        const int emitted = spies[key]->count();
        if (key == property) {
            QCOMPARE(files.property(name).toString(), value);
            QCOMPARE(emitted, 1);
        } else if (cleared.contains(key)) {
            QVERIFY2(files.property(name).toString().isEmpty(), name);
            // Exactly one signal: a second would mean that the property was set again on the way,
            // for instance by two rules running into each other.
            QVERIFY2(emitted == 1, name);
        } else {
            QVERIFY2(files.property(name).toString() == QStringLiteral("old ") + key, name);
            QVERIFY2(emitted == 0, name);
        }
    }
}

// The first call changes "" to the path and emits; the next two bring the same text, one by setter
// and one by property, and must stay silent. Only q.txt raises the count to 2.
void tst_QtMyFileFolder::setterWithSameTextEmitsNothing()
{
    QtMyFile files;
    QSignalSpy changed(&files, &QtMyFile::absoluteFileNameChanged);
    files.set_absoluteFileName(QStringLiteral("/x/p.txt"));
    files.set_absoluteFileName(QStringLiteral("/x/p.txt"));
    files.setProperty("absoluteFileName", QStringLiteral("/x/p.txt"));
    QCOMPARE(changed.count(), 1);
    files.setProperty("absoluteFileName", QStringLiteral("/x/q.txt"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(files.absoluteFileName, QStringLiteral("/x/q.txt"));
}

// The kind is the number that getFileInfos takes, and it also picks the matching add method in the
// test.
void tst_QtMyFileFolder::watcherRefreshesLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("extension");
    QTest::newRow("programs") << 0 << ".txt";
    QTest::newRow("designer pages") << 1 << ".qml";
    QTest::newRow("Air724 scripts") << 2 << ".h";
}

// The file lists refresh on the watcher's signal, as the pages do.
void tst_QtMyFileFolder::watcherRefreshesLists()
{
    QFETCH(int, kind);
    QFETCH(QString, extension);

    TempDocuments home;
    QVERIFY(home.isValid());
    QtMyFile files;
    files.init(QStringLiteral("QtKorvane"));

    QStringList shown;
    connect(&files.fileSystemWatcher, &QFileSystemWatcher::directoryChanged, this, [&] {
        // The list is rebuilt from the folder on each signal, so several signals for one change do
        // no harm and a removed file drops out.
        shown.clear();
        for (const QFileInfo& info : files.getFileInfos(kind))
            shown.append(info.fileName());
    });

    const QStringList adders = {"fileAdd", "fileAddUi", "fileAddAir"};
    bool added = false;
    switch (kind) {
    case 0: added = files.fileAdd(QStringLiteral("first"), 67); break;
    case 1: added = files.fileAddUi(QStringLiteral("first")); break;
    case 2: added = files.fileAddAir(QStringLiteral("first")); break;
    }
    QVERIFY2(added, qPrintable(adders.at(kind)));
    // The watcher reports through the event loop, some time after the file is made, so the result
    // is waited for instead of compared at once.
    KTRY_COMPARE_WITH_TIMEOUT(shown, QStringList{"first" + extension}, TestSupport::hangLimitMs);

    const QString folder = QFileInfo(files.getFileInfos(kind).first().absoluteFilePath()).absolutePath();
    // Removed directly on disk and not through QtMyFile, so that only the watcher can bring the
    // news. The wait above guarantees that the list had an entry for first().
    QVERIFY(QFile::remove(folder + "/first" + extension));
    KTRY_VERIFY_WITH_TIMEOUT(shown.isEmpty(), TestSupport::hangLimitMs);
}

void tst_QtMyFileFolder::watcherIgnoresTrash()
{
    TempDocuments home;
    QVERIFY(home.isValid());
    QtMyFile files;
    files.init(QStringLiteral("QtKorvane"));
    QSignalSpy changed(&files.fileSystemWatcher, &QFileSystemWatcher::directoryChanged);

    QFile trashed(files.genericTrashDir + "/gone.txt");
    QVERIFY(trashed.open(QIODevice::WriteOnly));
    trashed.close();
    // Changes arrive in order: once the later one in the user data folder is
    // seen, a signal for the trash would have been seen too.
    QVERIFY(files.fileAdd(QStringLiteral("marker"), 67));
    KTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), TestSupport::hangLimitMs);
    // The signal carries the path of the changed folder, so a watched trash would show up here
    // with its own path.
    for (const QList<QVariant>& arguments : qAsConst(changed))
        QCOMPARE(arguments.at(0).toString(), files.genericSaveDir);
}

void tst_QtMyFileFolder::noFolderRefusesOperations_data()
{
    QTest::addColumn<FileOperation>("operation");

    // Each would otherwise make or read a path in "/".
    const QString name = QStringLiteral("korvane-%1").arg(QCoreApplication::applicationPid());
    // The cast to FileOperation is needed because a row's value must have exactly the column's
    // type, and a bare lambda has its own. The name is captured by value since the row outlives
    // this function.
    QTest::newRow("add program") << FileOperation([name](QtMyFile& f) { return f.fileAdd(name, 67); });
    QTest::newRow("add page") << FileOperation([name](QtMyFile& f) { return f.fileAddUi(name); });
    QTest::newRow("add script") << FileOperation([name](QtMyFile& f) { return f.fileAddAir(name); });
    QTest::newRow("open program") << FileOperation([name](QtMyFile& f) {
        // Starts as Opened, so a fileOpen that leaves the status untouched returns true and fails
        // the test. As in the other rows, true means that the operation was not refused.
        QtMyFile::OpenStatus status = QtMyFile::OpenStatus::Opened;
        f.fileOpen(name, &status);
        return status != QtMyFile::OpenStatus::NoFolder;
    });
    QTest::newRow("save into the user data folder") << FileOperation([name](QtMyFile& f) {
        // With genericSaveDir empty, the path becomes "/korvane-<pid>.json", directly in the root
        // folder.
        return f.fileSaveInPath(QStringLiteral("{}"), f.genericSaveDir + "/" + name + ".json");
    });
    QTest::newRow("trash program") << FileOperation([name](QtMyFile& f) {
        // moveToTrash gets no file name; it works on the selected one, which must therefore be set
        // first on the same object. The backup and restore rows do likewise with their own
        // properties.
        f.set_selectFileName(name);
        return f.moveToTrash(0);
    });
    QTest::newRow("back up page") << FileOperation([name](QtMyFile& f) {
        f.set_selectFileNameD(name);
        return f.fileBackup(1);
    });
    QTest::newRow("restore program") << FileOperation([name](QtMyFile& f) {
        f.set_trashFileName(name);
        return f.moveToRestore();
    });
}

void tst_QtMyFileFolder::noFolderRefusesOperations()
{
    QFETCH(FileOperation, operation);

    TempDocuments home;
    QVERIFY(home.isValid());
    const QString project = uniqueProject();
    const QString program = QCoreApplication::applicationDirPath();
    AppFolderCleanup cleanup{program + QLatin1Char('/') + project};
    Blocker blocker;
    QVERIFY(blocker.block(home.documents() + QLatin1Char('/') + project));
    QVERIFY(blocker.block(program + QLatin1Char('/') + project));
    QVERIFY(blocker.block(home.home() + QLatin1Char('/') + project));

    QtMyFile files;
    files.init(project);
    QVERIFY(files.genericSaveDir.isEmpty());

    // A stray program in the working folder must not show up in an empty folder's list.
    const QString previous = QDir::currentPath();
    // QDir takes an empty path as the working folder, so a listing that does not check for a
    // missing folder would return stray.txt.
    QVERIFY(QDir::setCurrent(home.home()));
    QFile stray(QStringLiteral("stray.txt"));
    QVERIFY(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QStringList listed = files.allFileNameInDir();
    // Restored before the check, because a failing QVERIFY returns at once and would leave later
    // tests in a temporary folder.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY2(listed.isEmpty(), qPrintable(listed.join(',')));

    // Created after init, whose own message about the missing folder must not count. The one
    // message expected comes from the refused operation.
    QSignalSpy messages(&files, &QtMyFile::message);
    QVERIFY(!operation(files));
    QCOMPARE(messages.count(), 1);
    QVERIFY(!messages.first().first().toString().isEmpty());
    // The pattern matches the names built in the data function, so a file or folder that slipped
    // through into "/" is found whatever its extension.
    const QStringList inRoot = QDir(QStringLiteral("/")).entryList({"korvane-*"}, QDir::AllEntries | QDir::Hidden);
    QVERIFY2(inRoot.isEmpty(), qPrintable(inRoot.join(',')));
}

// Creates a QCoreApplication without any GUI, which the tests need for the program folder, the
// process id and the watcher's event loop.
QTEST_GUILESS_MAIN(tst_QtMyFileFolder)
#include "tst_qtmyfilefolder.moc"
