// Nothing typed is lost in any window: each root is started through its
// real `--app` row (the Lua script and the PLC program in the main window),
// edited, and closed at once, well within its save delay; started again, the
// edit is there. All first starts run side by side, each second one as soon
// as its first has ended.
// How the edit run ends is the column KORVANE_KEEP_END names, its roots
// dealt out over two CTest entries each: "close" (the default), "SIGTERM"
// (a logout, a shutdown) or "SIGINT twice" (a terminal's Ctrl+C, pressed
// again while the program quits), "SIGTERM over a modal dialog" (a logout
// while a question or the password window is open over the edited
// document) or "data folder unwritable" (closed with every folder the
// program writes to locked: the edit cannot be kept in its file, so the
// program says so on standard error, keeps the text in a recovery copy and
// ends with a status of its own) or "quit" (the application asked to quit
// without any window's close). "data folder full" and "SIGTERM with the
// data folder full" run the program over a user data folder and a working
// folder that are small file systems of their own, filled just after the
// edit: the old files stay byte for byte, the edit is said on standard
// error and kept whole in a copy only its user may read, in the home folder
// (the first writable place), and the status says it; on that column a
// legacy program is also saved as another name after its save failed, and
// then ends as if nothing had failed. "data folder read-only" starts every
// root with the usual user data folder read-only: the folder used instead,
// and why, is said at start.

#include "TestSupport.h"
#include "ChildRuns.h"
#include "FullFileSystem.h"
#include "probe/FolderListing.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QProcess>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

struct Root
{
    QString name;
    QStringList arguments;
    QString row; // the probe's row; empty: the main window's PLC walk
    QByteArray marker; // what a recovery copy of the edit holds; empty: any
    bool saveAs = false; // saved as another name after a failed save
    bool held = false; // its program file read in part: the edit goes beside it
};

struct Case
{
    QString name;
    QStringList arguments;
    QString row;
    QString end; // how the edit run ends: "close" or a signal (ProbeEnd.h)
    QByteArray marker;
    bool saveAs;
    bool held;
    ChildRun edit;
    ChildRun check;
    QString savedAs; // where saveAs puts the program
};

const char plcProgram[] = "alpha";
const QByteArray plcNote("note typed just before closing");
// The row the older window's edit adds; its held program has others only.
const QByteArray heldEdit("00:00:04");

// The status of an edit run that ended as asked: 0 after a close, 128 plus
// the signal's number after a signal, its saves written.
QString endColumn()
{
    const QString end = qEnvironmentVariable("KORVANE_KEEP_END");
    return end.isEmpty() ? QStringLiteral("close") : end;
}

const QString unwritable = QStringLiteral("data folder unwritable");
const QString readOnly = QStringLiteral("data folder read-only");
// Each of the two folders a small file system: room for what the program
// writes at start, filled after the edit anyway.
constexpr qint64 smallDiskBytes = 64 * 1024;

bool onFullDisk(const QString& end)
{
    return end.endsWith(QLatin1String("data folder full"));
}
// The status of a program that ended with edits it could not write.
constexpr int unsavedStatus = 4;

bool overModal(const QString& end)
{
    return end.contains(QLatin1String(" over a modal"));
}

int expectedStatus(const Case& c)
{
    const QString& end = c.end;
    if (onFullDisk(end) && c.saveAs)
        return 0;
    // Its file does not hold the edit, whatever ended the run.
    if (c.held)
        return unsavedStatus;
    if (end == unwritable || onFullDisk(end))
        return unsavedStatus;
    if (end.startsWith(QLatin1String("SIGTERM")))
        return 128 + SIGTERM;
    if (end.startsWith(QLatin1String("SIGINT")))
        return 128 + SIGINT;
    return 0;
}

QString whyNotEndedAsAsked(const ChildRun& run, const Case& c)
{
    const QString& end = c.end;
    const int status = expectedStatus(c);
    if (status == 0)
        return run.whyNotClean();
    if (!run.error.isEmpty() || run.status != QProcess::NormalExit || run.exitCode != status)
        return QStringLiteral("%1: expected to end with status %2, %3 with %4\n%5")
            .arg(end)
            .arg(status)
            .arg(run.status == QProcess::NormalExit ? QStringLiteral("ended") : QStringLiteral("crashed"))
            .arg(run.exitCode)
            .arg(run.error + run.probeLines());
    return QString();
}

// The edit run without the power to override file modes, its folders
// locked by the probe just after the edit; temporary
// files go to a folder of the run's own that stays writable.
void lockFolders(ChildRun* run)
{
    const QString temp = run->home + QStringLiteral("/tmp");
    QDir().mkpath(temp);
    runWithoutModeOverride(run);
    run->settings[QStringLiteral("KORVANE_PROBE_LOCK")] = QStringLiteral("1");
    run->settings[QStringLiteral("TMPDIR")] = temp;
}

// A line on standard error names the file that could not be saved and the
// recovery copy, which holds the edit.
void verifyRecoveryCopy(const Case& c)
{
    if (c.end == unwritable)
        KORVANE_VERIFY_REPORT(
            !c.edit.line(QStringLiteral("locked folders=")).startsWith(QLatin1Char('0')), c.edit.probeLines());
    const QRegularExpression said(QStringLiteral("^QtKorvane: (.+) could not be saved at the end \\((.+)\\); "
                                                 "the unsaved text is kept in (.+)$"),
                                  QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator lines = said.globalMatch(c.edit.err);
    KORVANE_VERIFY_REPORT(
        lines.hasNext(), QStringLiteral("no recovery line on standard error:\n") + c.edit.err.right(3000));
    QStringList copies;
    QStringList named;
    bool holdsTheEdit = false;
    while (lines.hasNext()) {
        const QRegularExpressionMatch line = lines.next();
        // One failed save is said once, under the document's own file: never
        // again under the copy beside it that could not be made either.
        const QString file = line.captured(1);
        KORVANE_VERIFY_REPORT(!named.contains(file), QStringLiteral("said twice:\n") + c.edit.err.right(3000));
        KORVANE_VERIFY_REPORT(!QRegularExpression(QStringLiteral("\\(\\d+\\)(\\.\\w+)?$")).match(file).hasMatch(),
                              QStringLiteral("said under a copy's name:\n") + c.edit.err.right(3000));
        named << file;
        QFile copy(line.captured(3));
        QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(line.captured(0)));
        const QByteArray text = copy.readAll();
        copies << line.captured(0);
        holdsTheEdit = holdsTheEdit || (!text.isEmpty() && (c.marker.isEmpty() || text.contains(c.marker)));
        if (!onFullDisk(c.end))
            continue;
        // Not in the full folders, not in the temporary folder: the home
        // is the first place left that a user finds after a restart.
        QCOMPARE(QFileInfo(copy.fileName()).absolutePath(), QDir(c.edit.home).absolutePath());
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(copy.fileName()).constData(), &st) == 0);
        QVERIFY2((st.st_mode & 0777) == 0600, qPrintable(QStringLiteral("%1 has mode %2")
                                                             .arg(copy.fileName())
                                                             .arg(st.st_mode & 0777, 0, 8)));
    }
    QVERIFY2(holdsTheEdit, qPrintable(QStringLiteral("no recovery copy holds the edit %1:\n%2")
                                          .arg(QString::fromUtf8(c.marker), copies.join(QLatin1Char('\n')))));
}

// The older window's program read in part, ended with the disk not full:
// the edit is in a copy beside the file, which is said once on standard
// error, naming both files, with the status of an edit its file lacks.
void verifyKeptBeside(const Case& c, const QString& program)
{
    const QRegularExpression said(QStringLiteral("^QtKorvane: (.+) could not be saved at the end \\((.+)\\); it keeps "
                                                 "its previous content, and the edit is kept beside it in (.+)$"),
                                  QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator lines = said.globalMatch(c.edit.err);
    KORVANE_VERIFY_REPORT(lines.hasNext(), QStringLiteral("the copy beside is not said:\n") + c.edit.err.right(3000));
    const QRegularExpressionMatch line = lines.next();
    KORVANE_VERIFY_REPORT(!lines.hasNext(), QStringLiteral("said twice:\n") + c.edit.err.right(3000));
    KORVANE_VERIFY_REPORT(!c.edit.err.contains(QLatin1String("the unsaved text is kept in")), c.edit.err.right(3000));
    QCOMPARE(line.captured(1), program);
    QFile copy(line.captured(3));
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(line.captured(0)));
    QVERIFY2(copy.readAll().contains(c.marker), qPrintable(line.captured(0)));
    QFile file(program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY2(!file.readAll().contains(c.marker), "the program read in part was saved over");
}

// On a full disk: every file there at the fill is still there, byte for
// byte (a save that failed renamed nothing over it).
void verifyOldFilesKept(const Case& c, const QStringList& folders)
{
    QVERIFY2(c.edit.line(QStringLiteral("filled folders=")) == QLatin1String("2"), qPrintable(c.edit.probeLines()));
    const QString atFill = c.edit.value(QStringLiteral("files at fill"));
    QVERIFY2(!atFill.isEmpty(), qPrintable(c.edit.probeLines()));
    const QStringList now = folderListing(folders);
    for (const QString& file : atFill.split(QLatin1Char('\n'))) {
        QVERIFY2(now.contains(file), qPrintable(QStringLiteral("changed after the disk was full: %1\nnow:\n%2")
                                                    .arg(file, now.join(QLatin1Char('\n')))));
    }
}

} // namespace

class tst_KeepEdits : public QObject
{
    Q_OBJECT

    ChildRuns runs;
    QList<Case> cases;
    // Unmounted before the homes below them go.
    std::vector<std::unique_ptr<FullFileSystem>> disks;
    QString noDisks; // why the small file systems could not be had

    // Mounts the small file systems of a run on a full disk; false when the
    // machine refuses (noDisks says why).
    bool prepareFullDisk(Case* c);
    bool prepareReadOnly(Case* c);

private slots:
    void initTestCase();
    void closedAtOnceTheEditIsKept_data();
    void closedAtOnceTheEditIsKept();
};

void tst_KeepEdits::initTestCase()
{
    // Children inherit an ignored signal, which the program then leaves
    // ignored (as under nohup): these runs must receive them.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        std::signal(signal, SIG_DFL);
    const QString lightingListen = QStringLiteral("127.0.0.1:%1").arg(TestSupport::freeLoopbackPort());
    // The rig's remark is kept as QDataStream writes a text: UTF-16, high byte first.
    const QString remark = QStringLiteral("保留的备注");
    QByteArray remarkBytes;
    for (const QChar c : remark)
        remarkBytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    const QList<Root> roots = {
        {QStringLiteral("current PLC program (main window)"), {}, QString(), plcNote},
        {QStringLiteral("Lua script (main window)"), {}, QStringLiteral("lua"), "b = 2"},
        {QStringLiteral("legacy"), {QStringLiteral("--app"), QStringLiteral("legacy")}, QStringLiteral("legacy"),
            "Delay"},
        {QStringLiteral("legacyplc"), {QStringLiteral("--app"), QStringLiteral("legacyplc")},
            QStringLiteral("legacyplc"), "Delay"},
        {QStringLiteral("page designer"), {QStringLiteral("--app"), QStringLiteral("pagedesigner")},
            QStringLiteral("pagedesigner"), {}},
        {QStringLiteral("rig model editor"), {QStringLiteral("--app"), QStringLiteral("rig")}, QStringLiteral("rig"),
            remarkBytes},
        {QStringLiteral("font tool"), {QStringLiteral("--app"), QStringLiteral("font")}, QStringLiteral("font"),
            "{0x07,0x70}"},
        {QStringLiteral("lighting groups"),
            {QStringLiteral("--lighting-listen"), lightingListen, QStringLiteral("--app"), QStringLiteral("lighting")},
            QStringLiteral("lighting"), {}},
    };
    const QString end = endColumn();
    for (const Root& root : roots) {
        // The main window's start is said in its Lua row.
        if (end == readOnly && root.row.isEmpty())
            continue;
        cases << Case{root.name + QStringLiteral(" / ") + end, root.arguments, root.row, end, root.marker, false,
                      false, {}, {}, {}};
    }
    if (end == QLatin1String("data folder full")) {
        cases << Case{QStringLiteral("legacy saved as another name after a failed save / ") + end,
                      {QStringLiteral("--app"), QStringLiteral("legacy")}, QStringLiteral("legacy"), end, "Delay",
                      true, false, {}, {}, {}};
        cases << Case{QStringLiteral("page designer saved as into the full folder, then elsewhere / ") + end,
                      {QStringLiteral("--app"), QStringLiteral("pagedesigner")}, QStringLiteral("pagedesigner"), end,
                      {}, true, false, {}, {}, {}};
    }
    // The older window's program read in part: its edit is meant for a copy
    // beside the file, made before the end speaks.
    if (end == QLatin1String("close") || end == QLatin1String("SIGTERM") || onFullDisk(end)) {
        for (const QString& root : {QStringLiteral("legacy"), QStringLiteral("legacyplc")})
            cases << Case{root + QStringLiteral(", program read in part / ") + end,
                          {QStringLiteral("--app"), root}, root, end, heldEdit, false, true, {}, {}, {}};
    }
    keepThisPart(cases);
    std::vector<ChildRun*> first;
    for (Case& c : cases) {
        c.edit.home = runs.newHome();
        c.edit.arguments = c.arguments;
        if (onFullDisk(c.end) && !prepareFullDisk(&c))
            return;
        if (c.end == readOnly && !prepareReadOnly(&c))
            return;
        if (c.row.isEmpty()) {
            // The start-up probe's walk: open the program, add a line with a
            // note to task 0, close at once.
            c.edit.program = QStringLiteral(KORVANE_STARTUP_PROBE);
            QDir folder(runs.documents(c.edit.home));
            QVERIFY(folder.mkpath(QStringLiteral(".")));
            QFile file(folder.filePath(QLatin1String(plcProgram) + QStringLiteral(".txt")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("Task67");
            c.edit.settings = {{QStringLiteral("KORVANE_PROBE_WALK"), QLatin1String(plcProgram)},
                {QStringLiteral("KORVANE_PROBE_EDIT_MS"), QStringLiteral("0")}};
        } else {
            c.edit.program = QStringLiteral(KORVANE_KEEPEDIT_PROBE);
            c.edit.settings = {{QStringLiteral("KORVANE_KEEP_ROW"), c.row},
                {QStringLiteral("KORVANE_KEEP_STEP"), QStringLiteral("edit")}};
        }
        if (c.held)
            c.edit.settings[QStringLiteral("KORVANE_KEEP_HELD")] = QStringLiteral("1");
        if (c.end == unwritable) {
            lockFolders(&c.edit);
        } else if (onFullDisk(c.end)) {
            c.edit.settings[QStringLiteral("KORVANE_PROBE_FILL")] =
                runs.documents(c.edit.home) + QLatin1Char(':') + c.edit.folder;
            // Temporary files go to a folder of the run's own, never the machine's.
            const QString temp = c.edit.home + QStringLiteral("/tmp");
            QDir().mkpath(temp);
            c.edit.settings[QStringLiteral("TMPDIR")] = temp;
            if (c.end.startsWith(QLatin1String("SIGTERM")))
                c.edit.settings[QStringLiteral("KORVANE_PROBE_END")] = QStringLiteral("SIGTERM");
            if (c.saveAs) {
                c.savedAs = c.edit.home + (c.row == QLatin1String("pagedesigner") ? QStringLiteral("/elsewhere/keep.qml")
                                                                                 : QStringLiteral("/elsewhere/keep.txt"));
                QVERIFY(QDir().mkpath(QFileInfo(c.savedAs).absolutePath()));
                c.edit.settings[QStringLiteral("KORVANE_KEEP_SAVE_AS")] = c.savedAs;
            }
        } else if (c.end == readOnly) {
            c.edit.settings[QStringLiteral("KORVANE_KEEP_STEP")] = QStringLiteral("look");
        } else if (c.end != QLatin1String("close")) {
            c.edit.settings[QStringLiteral("KORVANE_PROBE_END")] = c.end;
        }
        first.push_back(&c.edit);
        // The edit could not be kept in its file: the recovery copy holds it.
        if (c.row.isEmpty() || c.end == unwritable || onFullDisk(c.end) || c.end == readOnly || c.held)
            continue;
        // Started again as soon as its edit run has ended.
        c.check = c.edit;
        c.check.settings[QStringLiteral("KORVANE_KEEP_STEP")] = QStringLiteral("check");
        c.check.settings.remove(QStringLiteral("KORVANE_PROBE_END"));
        c.edit.then = &c.check;
    }
    runs.runAll(first);
}

bool tst_KeepEdits::prepareFullDisk(Case* c)
{
    const QString data = runs.documents(c->edit.home);
    const QString work = c->edit.home + QStringLiteral("/work");
    for (const QString& folder : {data, work}) {
        disks.push_back(std::make_unique<FullFileSystem>(folder, smallDiskBytes));
        if (!disks.back()->isMounted()) {
            noDisks = disks.back()->reason();
            return false;
        }
    }
    c->edit.folder = work;
    return true;
}

bool tst_KeepEdits::prepareReadOnly(Case* c)
{
    // The program's own folder comes before the home in the search: it is
    // read-only as installed programs are, so the home is taken.
    static bool programFolderReadOnly =
        FullFileSystem::readOnlyView(QFileInfo(QStringLiteral(KORVANE_KEEPEDIT_PROBE)).absolutePath(), &noDisks);
    if (!programFolderReadOnly)
        return false;
    disks.push_back(std::make_unique<FullFileSystem>(runs.documents(c->edit.home), smallDiskBytes));
    if (!disks.back()->isMounted() || !disks.back()->makeReadOnly()) {
        noDisks = disks.back()->reason();
        return false;
    }
    return true;
}

void tst_KeepEdits::closedAtOnceTheEditIsKept_data()
{
    addCaseRows(cases);
}

void tst_KeepEdits::closedAtOnceTheEditIsKept()
{
    QFETCH(QString, name);
    if (!noDisks.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no small file system of the test's own: ") + noDisks));
    const Case* c = caseNamed(cases, name);
    QVERIFY(c);
    KORVANE_VERIFY_REPORT(whyNotEndedAsAsked(c->edit, *c).isEmpty(), whyNotEndedAsAsked(c->edit, *c));
    if (overModal(c->end))
        KORVANE_VERIFY_REPORT(c->edit.line(QStringLiteral("modal open=")).startsWith(QLatin1Char('1')),
            QStringLiteral("no modal window was open at the signal\n") + c->edit.probeLines());
    // Ended by the quit itself, not by a window's close.
    if (c->end == QLatin1String("quit") && !c->row.isEmpty())
        KORVANE_VERIFY_REPORT(c->edit.err.contains(QStringLiteral("PROBE quit\n")), c->edit.probeLines());
    if (c->end == unwritable) {
        verifyRecoveryCopy(*c);
        return;
    }
    if (c->held && !onFullDisk(c->end)) {
        verifyKeptBeside(*c, runs.documents(c->edit.home) + QStringLiteral("/keep.txt"));
        return;
    }
    if (onFullDisk(c->end)) {
        verifyOldFilesKept(*c, {runs.documents(c->edit.home), c->edit.folder});
        if (c->saveAs && c->row == QLatin1String("pagedesigner")) {
            // The failed "save as" is said and owed by nobody; the one that
            // worked took the edit, and the page left owes nothing.
            KORVANE_VERIFY_REPORT(c->edit.line(QStringLiteral("failed save=")) == QLatin1String("1")
                    && c->edit.line(QStringLiteral("saved as=")) == QLatin1String("1"),
                c->edit.probeLines());
            KORVANE_VERIFY_REPORT(!c->edit.err.contains(QLatin1String("could not be saved at the end")), c->edit.err);
            QFile saved(c->savedAs);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(saved.readAll()), c->edit.value(QStringLiteral("expect")));
            return;
        }
        if (c->saveAs) {
            // The failed save is owed nothing once the program is under its
            // new name: no line, no copy.
            KORVANE_VERIFY_REPORT(c->edit.line(QStringLiteral("failed save=")) == QLatin1String("1")
                    && c->edit.line(QStringLiteral("saved as=")) == QLatin1String("1"),
                c->edit.probeLines());
            KORVANE_VERIFY_REPORT(!c->edit.err.contains(QLatin1String("could not be saved at the end")), c->edit.err);
            QFile saved(c->savedAs);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QVERIFY(saved.readAll().contains(c->marker));
            return;
        }
        verifyRecoveryCopy(*c);
        return;
    }
    if (c->end == readOnly) {
        const QString said = c->edit.value(QStringLiteral("said"));
        const QString instead = QDir(c->edit.home).absoluteFilePath(QStringLiteral("QtKorvane"));
        QVERIFY2(said.contains(runs.documents(c->edit.home)) && said.contains(instead),
                 qPrintable(QStringLiteral("the start does not say that %1 is used instead of %2:\n%3")
                                .arg(instead, runs.documents(c->edit.home), said)));
        return;
    }
    if (c->row.isEmpty()) {
        // A walk that stopped on its way closes the window too, with status 0.
        KORVANE_VERIFY_REPORT(c->edit.line(QStringLiteral("walk failed at ")).isNull()
                && !c->edit.line(QStringLiteral("edited ")).isNull(),
            c->edit.probeLines());
        // The program file holds the line typed just before the close.
        QFile saved(QDir(runs.documents(c->edit.home)).filePath(QLatin1String(plcProgram) + QStringLiteral(".txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY2(text.contains(plcNote), text.left(400).constData());
        return;
    }
    const QString expected = c->edit.value(QStringLiteral("expect"));
    KORVANE_VERIFY_REPORT(!expected.isEmpty() && expected != QStringLiteral("not opened"), c->edit.probeLines());
    KORVANE_VERIFY_REPORT(c->check.whyNotClean().isEmpty(), c->check.whyNotClean());
    QCOMPARE(c->check.value(QStringLiteral("value")), expected);
}

QTEST_GUILESS_MAIN(tst_KeepEdits)
#include "tst_keepedits.moc"
