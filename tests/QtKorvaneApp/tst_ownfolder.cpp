// The roots that keep their files in the working folder, started as
// scripts/run.sh starts them (--own-folder): an edit made in a start from one
// folder is found by a start from another, the files lie in the root's own
// folder in the user data folder, and the root's windows name that folder by
// its absolute path. Started by hand without the option, the root works in
// the folder it is started from and names that one.

#include "TestSupport.h"
#include "ChildRuns.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

struct Case
{
    QString name;
    QString row;      // the keep-edit probe's row
    QString file;     // the file the edit is kept in
    bool ownFolder;   // --own-folder given
    QStringList arguments;
    ChildRun edit;
    ChildRun check;
    QString expectedFolder;
};

} // namespace

class tst_OwnFolder : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    QList<Case> cases;

private slots:
    void initTestCase();
    void editFoundFromAnotherFolder_data();
    void editFoundFromAnotherFolder();
};

void tst_OwnFolder::initTestCase()
{
    const QString lightingListen = QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
    const QStringList lighting{QStringLiteral("--lighting-listen"), lightingListen, QStringLiteral("--app"),
                               QStringLiteral("lighting")};
    const QStringList rig{QStringLiteral("--app"), QStringLiteral("rig")};
    cases = {
        {QStringLiteral("rig, as run.sh starts it"), QStringLiteral("rig"), QStringLiteral("editDatas.dat"), true,
         rig, {}, {}, {}},
        {QStringLiteral("lighting, as run.sh starts it"), QStringLiteral("lighting"),
         QStringLiteral("multipleScene.dat"), true, lighting, {}, {}, {}},
        {QStringLiteral("rig, by hand"), QStringLiteral("rig"), QStringLiteral("editDatas.dat"), false, rig, {}, {},
         {}},
    };
    std::vector<ChildRun*> first;
    for (Case& c : cases) {
        c.edit.home = runs.newHome();
        const QDir home(c.edit.home);
        QVERIFY(home.mkpath(QStringLiteral("first")) && home.mkpath(QStringLiteral("second")));
        c.edit.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
        c.edit.arguments = c.arguments;
        if (c.ownFolder)
            c.edit.arguments.prepend(QStringLiteral("--own-folder"));
        c.edit.folder = home.filePath(QStringLiteral("first"));
        c.edit.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), c.row},
                           {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("edit")}};
        c.check = c.edit;
        c.check.settings[QStringLiteral("KORVANE_KEEP_STEP")] = QStringLiteral("where");
        // By hand the second start is made from the same folder: the work
        // follows the working folder.
        if (c.ownFolder) {
            c.check.folder = home.filePath(QStringLiteral("second"));
            c.expectedFolder = runs.documents(c.edit.home) + QLatin1Char('/') + c.arguments.last();
        } else {
            c.expectedFolder = c.edit.folder;
        }
        c.edit.then = &c.check;
        first.push_back(&c.edit);
    }
    runs.runAll(first);
}

void tst_OwnFolder::editFoundFromAnotherFolder_data()
{
    addCaseRows(cases);
}

void tst_OwnFolder::editFoundFromAnotherFolder()
{
    QFETCH(QString, name);
    const Case* c = caseNamed(cases, name);
    QVERIFY(c);
    KORVANE_VERIFY_REPORT(c->edit.whyNotClean().isEmpty(), c->edit.whyNotClean());
    KORVANE_VERIFY_REPORT(c->check.whyNotClean().isEmpty(), c->check.whyNotClean());
    const QString expected = c->edit.value(QStringLiteral("expect"));
    KORVANE_VERIFY_REPORT(!expected.isEmpty(), c->edit.probeLines());
    QCOMPARE(c->check.value(QStringLiteral("value")), expected);

    // The file is in the expected folder, and in no other folder a start
    // was made from.
    QVERIFY2(QFileInfo::exists(c->expectedFolder + QLatin1Char('/') + c->file), qPrintable(c->expectedFolder));
    for (const QString& folder : {c->edit.folder, c->check.folder}) {
        if (folder != c->expectedFolder)
            QVERIFY2(!QFileInfo::exists(folder + QLatin1Char('/') + c->file), qPrintable(folder));
    }

    // Each of the root's places that name the folder names it whole.
    const QString where = c->check.value(QStringLiteral("where"));
    const QStringList lines = where.split(QLatin1Char('\n'));
    KORVANE_VERIFY_REPORT(!where.isEmpty(), c->check.probeLines());
    for (const QString& line : lines)
        QVERIFY2(line.contains(c->expectedFolder), qPrintable(QStringLiteral("shown: ") + where));
}

QTEST_GUILESS_MAIN(tst_OwnFolder)
#include "tst_ownfolder.moc"
