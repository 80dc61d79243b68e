// Nothing the user typed is lost when the open program changes: every way out
// of it (the file list, the tool bar's Open and Save As, the window's close,
// an upload from the controller) goes through the real page with an edit
// still waiting for its autosave, and what lands on disk and in the message
// window is checked. Files that are no program are refused untouched.
#include "EventWait.h"
#include "PlcPageRig.h"
#include "PlcTransferSteps.h"
#include "WaitLimit.h"

#include "MainPage.h"
#include "O_OUnsavedEdits.h"
#include "O_OAttributeTableModel.h"
#include "O_OTaskMenu.h"
#include "PlcSim.h"
#include "SimThread.h"
#include "PtyPair.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QItemSelectionModel>

#include <memory>

namespace {
using Row = O_OPLCToolBar::Row;
using namespace PlcTransferSteps;

enum class Trigger { ListOpen, ToolBarOpen, SaveAs, Close };
enum class State { Clean, Pending, Held, HeldClean, SaveFails, FolderGone };

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString programFolder()
{
    return QtMyFile::instance()->genericSaveDir;
}

QString programPath(const QString& name)
{
    return programFolder() + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// Task 5 without its End row: the reading drops nothing the user sees, but
// the file was not read as it is and must not be written over unasked.
QByteArray incompleteProgram()
{
    return QByteArrayLiteral("Simple PLC All-in-one Machine Programming\nTask\n"
                             "Task:05      Stop\n0\tJump\tJump 001\t\nTotal Menu:\n");
}

// The program the page's tables and menu hold now, as a save writes it.
QByteArray shownProgram()
{
    O_OPLC* page = O_OPLC::instance();
    return O_OPLCDevice::composeProgram(page->taskMenu->taskType(), tables(), *page->taskMenu).toUtf8();
}

// Warnings Qt's models print while a case runs.
QStringList* seenWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;
void keepWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (seenWarnings && type == QtWarningMsg)
        seenWarnings->append(text);
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(State)

class tst_PlcFileSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<PlcPageRig> rig;
    QStringList warnings;

    QtMyFile* files() const { return QtMyFile::instance(); }
    // An edit of task 0, made while its autosave is still far away.
    bool edit(int first)
    {
        if (!showTask(*rig, 0))
            return false;
        fillTask(0, 2, first);
        return QTest::qWaitFor([this] { return rig->document->hasUnsavedChanges(); }, 3000);
    }
    // Everything queued to the document and back to this thread has run.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            inWorker([] { return 0; });
            QCoreApplication::processEvents();
        }
    }
    bool openThroughToolBar(const QString& path)
    {
        if (!rig->click(Row::FileOpenRow, 0) || app->programFileDialog.acceptMode() != QFileDialog::AcceptOpen)
            return false;
        emit app->programFileDialog.fileSelected(path);
        app->programFileDialog.reject();
        return true;
    }
    bool saveAsThroughToolBar(const QString& path)
    {
        if (!rig->click(Row::FileOpenRow, 1) || app->programFileDialog.acceptMode() != QFileDialog::AcceptSave)
            return false;
        emit app->programFileDialog.fileSelected(path);
        app->programFileDialog.reject();
        return true;
    }
    // The message window's lines since `from`, without their times. The
    // rig hears the document twice (its own wiring and the page's): a line
    // repeated at once is one line.
    QStringList messagesFrom(int from) const
    {
        static const QRegularExpression time(QStringLiteral("^\\[[^\\]]*\\]\\s*"));
        QStringList lines;
        for (QString line : rig->messages.mid(from)) {
            line.remove(time);
            if (lines.isEmpty() || lines.last() != line)
                lines << line;
        }
        return lines;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void switchPath_data();
    void switchPath();
    void notAProgramIsRefused_data();
    void notAProgramIsRefused();
    void uploadKeepsThePendingEdit();
};

void tst_PlcFileSwitch::initTestCase()
{
    rig = std::make_unique<PlcPageRig>();
    QVERIFY(QTest::qWaitForWindowExposed(rig->window));
    WAIT_VERIFY_WITHIN(rig->page->folder, 5000);
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::FileOpenRow, 1), TestSupport::hangLimitMs);
    app->programFileDialog.setOption(QFileDialog::DontUseNativeDialog);
    // Edits wait for their autosave through every case; the upload case
    // shortens it where the controller's program is to reach the file.
    rig->document->setAutoSaveInterval(600000);
    settle();
    // What these cases check is on disk and in the message window; the
    // buttons are pressed by their signals. Shown, the wide window drew a
    // frame at every change of the tables, some 35 s of CPU in all.
    rig->window->hide();
    seenWarnings = &warnings;
    previousHandler = qInstallMessageHandler(keepWarnings);
}

void tst_PlcFileSwitch::init()
{
    warnings.clear();
}

void tst_PlcFileSwitch::cleanup()
{
    // A refused file touches no table: no model complains of rows it lost.
    if (qstrcmp(QTest::currentTestFunction(), "notAProgramIsRefused") != 0)
        return;
    const QStringList model = warnings.filter(QStringLiteral("endRemoveRows"));
    QVERIFY2(model.isEmpty(), qPrintable(model.join(QLatin1Char('\n'))));
}

void tst_PlcFileSwitch::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
    seenWarnings = nullptr;
    rig.reset();
}

void tst_PlcFileSwitch::switchPath_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<State>("state");
    // The open file holds the edit afterwards.
    QTest::addColumn<bool>("onItsFile");
    // A copy beside it ("name(1).txt") holds the edit.
    QTest::addColumn<bool>("inACopy");
    // The line of the message window that tells the user; %1 the open
    // file, %2 the copy, %3 the file switched to. Empty: nothing is said.
    QTest::addColumn<QString>("told");

    const QString saved = QStringLiteral("File saved: %1");
    const QString heldLine = QStringLiteral("%1 was read incompletely and is not saved over: the changes are kept in %2");
    const QString failedLine = QStringLiteral("The program could not be saved to %1: the changes are kept in %2");
    const struct {
        const char* name;
        Trigger trigger;
    } triggers[] = {{"list open", Trigger::ListOpen},
                    {"tool-bar Open", Trigger::ToolBarOpen},
                    {"Save As", Trigger::SaveAs},
                    {"close", Trigger::Close}};
    for (const auto& t : triggers) {
        const auto row = [&t](const char* state) -> QTestData& {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(t.name), QLatin1String(state))));
        };
        if (t.trigger == Trigger::SaveAs) {
            // The chosen file is written first, whatever its own folder
            // can take: it holds the edit, and the file left keeps what it
            // had, a copy beside it unneeded.
            row("clean: the chosen file written") << t.trigger << State::Clean << false << false << QString();
            row("edit pending: the chosen file takes it") << t.trigger << State::Pending << false << false << QString();
            row("read incompletely, edit pending: the chosen file takes it")
                    << t.trigger << State::Held << false << false << QString();
            row("read incompletely, no edit: the chosen file written")
                    << t.trigger << State::HeldClean << false << false << QString();
            row("own file cannot be saved: the chosen file takes it")
                    << t.trigger << State::SaveFails << false << false << QString();
            row("own folder gone: the chosen file takes it")
                    << t.trigger << State::FolderGone << false << false << QString();
            continue;
        }
        row("clean: nothing written") << t.trigger << State::Clean << false << false << QString();
        row("edit pending: saved to its file") << t.trigger << State::Pending << true << false << saved;
        row("read incompletely, edit pending: kept in a copy")
                << t.trigger << State::Held << false << true << heldLine;
        row("read incompletely, no edit: nothing written") << t.trigger << State::HeldClean << false << false << QString();
        row("save fails: kept in a copy") << t.trigger << State::SaveFails << false << true << failedLine;
        // Neither the file nor a copy can be written: the program stays
        // open with its edit, and the user is told.
        row("folder gone: nothing switches, the edit stays")
                << t.trigger << State::FolderGone << false << false
                << QStringLiteral("The changes could not be saved to %1 nor kept beside it: the program stays open");
    }
}

void tst_PlcFileSwitch::switchPath()
{
    QFETCH(Trigger, trigger);
    QFETCH(State, state);
    QFETCH(bool, onItsFile);
    QFETCH(bool, inACopy);
    QFETCH(QString, told);

    // A fresh pair of files per row: the open one and the one switched to.
    static int rowNumber = 0;
    ++rowNumber;
    const QString from = QStringLiteral("from%1").arg(rowNumber);
    const QString to = QStringLiteral("to%1").arg(rowNumber);
    const bool gone = state == State::FolderGone;
    // A folder of its own that can be taken away, opened by hand.
    const QString away = rig->home.home() + QStringLiteral("/away%1").arg(rowNumber);
    const QString fromPath = gone ? away + QLatin1Char('/') + from + QStringLiteral(".txt") : programPath(from);
    const QString toPath = programPath(to);
    const QString copyPath = gone ? away + QLatin1Char('/') + from + QStringLiteral("(1).txt")
                                  : programPath(from + QStringLiteral("(1)"));
    if (gone)
        QVERIFY(QDir().mkpath(away));
    const bool held = state == State::Held || state == State::HeldClean;
    QVERIFY(writeAll(fromPath, held ? incompleteProgram() : QByteArrayLiteral("Task67")));
    if (trigger != Trigger::SaveAs)
        QVERIFY(writeAll(toPath, QByteArrayLiteral("Task23")));
    if (gone) {
        QVERIFY(openThroughToolBar(fromPath));
        WAIT_COMPARE_WITHIN(files()->absoluteFileName, fromPath, 5000);
        settle();
    } else {
        QVERIFY(rig->openProgram(from, held ? 23 : 67));
    }
    QCOMPARE(files()->absoluteFileName, fromPath);
    const QByteArray before = readAll(fromPath);

    QByteArray edited;
    if (state != State::Clean && state != State::HeldClean) {
        QVERIFY(edit(rowNumber % 9 + 1));
        edited = shownProgram();
        QVERIFY(edited != before);
    }
    if (state == State::SaveFails) {
        // The open file's name is taken by a folder: no write can replace it.
        QVERIFY(QFile::remove(fromPath));
        QVERIFY(QDir().mkpath(fromPath));
    }
    if (gone)
        QVERIFY(QDir(away).removeRecursively());
    const QByteArray shown = shownProgram();
    const int from0 = rig->messages.size();
    const int owedBefore = O_OUnsavedEdits::count();

    switch (trigger) {
    case Trigger::ListOpen:
        rig->page->folder->openFile(to);
        break;
    case Trigger::ToolBarOpen:
        QVERIFY(openThroughToolBar(toPath));
        break;
    case Trigger::SaveAs:
        QVERIFY(saveAsThroughToolBar(toPath));
        break;
    case Trigger::Close:
        MainPage::pages().at(0).saveOnClose();
        break;
    }
    if (gone && trigger != Trigger::SaveAs) {
        QVERIFY(rig->waitMessage(QString(told).replace(QStringLiteral("%1"), fromPath), from0, 5000));
        settle();
        QCOMPARE(files()->absoluteFileName, fromPath);
        // The window's close is the end's: the edit on no file is answered
        // for there, owed once; any other way out leaves it in the program.
        QCOMPARE(rig->document->hasUnsavedChanges(), trigger != Trigger::Close);
    } else if (trigger == Trigger::Close) {
        settle();
    } else {
        WAIT_COMPARE_WITHIN(files()->absoluteFileName, toPath, 5000);
        settle();
        QVERIFY(!rig->document->hasUnsavedChanges());
    }

    // At the close, what its file does not hold is said at the end: kept
    // beside it, or on no file.
    QCOMPARE(O_OUnsavedEdits::count() - owedBefore, trigger == Trigger::Close && (inACopy || gone) ? 1 : 0);

    // What is on disk.
    if (state != State::SaveFails && !gone)
        QCOMPARE(readAll(fromPath), onItsFile ? edited : before);
    QCOMPARE(QFileInfo::exists(copyPath), inACopy);
    if (inACopy)
        QCOMPARE(readAll(copyPath), edited);
    if (trigger == Trigger::SaveAs)
        QCOMPARE(readAll(toPath), shown);
    else if (trigger != Trigger::Close)
        QCOMPARE(readAll(toPath), QByteArrayLiteral("Task23"));

    // What the user is told.
    const QStringList lines = messagesFrom(from0);
    if (gone && trigger != Trigger::SaveAs) {
        // The file owner's own lines on the two failed writes come first.
        QVERIFY(lines.filter(QStringLiteral("File saved")).isEmpty());
        QCOMPARE(lines.last(), QString(told).replace(QStringLiteral("%1"), fromPath));
        // The next row's switch finds the folder again and saves the edit.
        QVERIFY(QDir().mkpath(away));
        return;
    }
    QStringList expected;
    if (state == State::SaveFails && trigger != Trigger::SaveAs)
        expected << QStringLiteral("Could not save \"%1\": Filename refers to a directory").arg(fromPath);
    if (!told.isEmpty())
        expected << QString(told).replace(QStringLiteral("%1"), fromPath).replace(QStringLiteral("%2"), copyPath);
    if (trigger == Trigger::SaveAs)
        expected << QStringLiteral("File saved: ") + toPath;
    QCOMPARE(lines.join(QLatin1Char('\n')), expected.join(QLatin1Char('\n')));
    if (state == State::SaveFails)
        QVERIFY(QDir(fromPath).removeRecursively());
}

void tst_PlcFileSwitch::notAProgramIsRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("byToolBar");
    QTest::addColumn<QString>("told");

    QRandomGenerator random(39);
    QByteArray noise(3000, 0);
    for (char& c : noise)
        c = char(random.bounded(256));
    const QByteArray image = readAll(QStringLiteral(":/QtKorvane/QtKorvane/folder.png"));
    QVERIFY(image.size() > 100);
    const QByteArray chinese = QStringLiteral("简易PLC一体机编程\n程序\n程序:00      停止\n").toUtf8();
    const QString notProgram = QStringLiteral("%1 is not a program file: nothing was opened");
    const QString otherLanguage = QStringLiteral("The program was written under the other language of the program; "
                                                 "switch the language to open it. Nothing was changed");
    QTest::newRow("random bytes, file list") << noise << false << notProgram;
    QTest::newRow("random bytes, tool-bar Open") << noise << true << notProgram;
    QTest::newRow("binary file, file list") << image << false << notProgram;
    QTest::newRow("binary file, tool-bar Open") << image << true << notProgram;
    QTest::newRow("empty file, file list") << QByteArray() << false << notProgram;
    QTest::newRow("program of the other language, file list") << chinese << false << otherLanguage;
}

void tst_PlcFileSwitch::notAProgramIsRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, byToolBar);
    QFETCH(QString, told);

    static int rowNumber = 0;
    ++rowNumber;
    const QString open = QStringLiteral("kept%1").arg(rowNumber);
    const QString other = QStringLiteral("notprogram%1").arg(rowNumber);
    QVERIFY(writeAll(programPath(open), QByteArrayLiteral("Task67")));
    QVERIFY(writeAll(programPath(other), content));
    QVERIFY(rig->openProgram(open, 67));
    // The user edits and looks at a row: both stay as they are.
    QVERIFY(edit(3));
    const QByteArray edited = shownProgram();
    O_OTaskTableModel* table = tables().value(0);
    table->itemSelectionModel->setCurrentIndex(table->index(1, 1), QItemSelectionModel::ClearAndSelect);
    O_OAttributeTableModel* panel = rig->document->attributeModel;
    WAIT_VERIFY_WITHIN(panel->rowCount() > 0, TestSupport::hangLimitMs);
    const int panelRows = panel->rowCount();
    const QString panelHeader = panel->headerData(0, Qt::Horizontal).toString();
    const int from0 = rig->messages.size();

    if (byToolBar)
        QVERIFY(openThroughToolBar(programPath(other)));
    else
        rig->page->folder->openFile(other);
    QVERIFY(rig->waitMessage(told.contains(QStringLiteral("%1")) ? told.arg(programPath(other)) : told, from0));
    settle();

    QCOMPARE(files()->absoluteFileName, programPath(open));
    QCOMPARE(readAll(programPath(other)), content);
    QCOMPARE(readAll(programPath(open)), QByteArrayLiteral("Task67"));
    QCOMPARE(shownProgram(), edited);
    QVERIFY(rig->document->hasUnsavedChanges());
    QCOMPARE(inWorker([this] { return rig->document->taskType; }), 67);
    QCOMPARE(panel->rowCount(), panelRows);
    QCOMPARE(panel->headerData(0, Qt::Horizontal).toString(), panelHeader);
    QCOMPARE(messagesFrom(from0).size(), 1);
}

void tst_PlcFileSwitch::uploadKeepsThePendingEdit()
{
    PtyPair line;
    QVERIFY(line.isOpen());
    SimThread<PlcSim> sim;
    QVERIFY(sim.call([&line](PlcSim& plc) {
        plc.setVersion(QStringLiteral("5.7Y"));
        return plc.openSerial(line.pathB());
    }));
    rig->setPorts({line.pathA()});
    const QString name = QStringLiteral("uploaded");
    const QString path = programPath(name);
    const QString copy = programPath(name + QStringLiteral("(1)"));
    QVERIFY(rig->openProgram(name, 67));
    QVERIFY(rig->choosePointPort(line.pathA()));
    WAIT_VERIFY_WITHIN(rig->bar->button(Row::PLCRow, 13), TestSupport::hangLimitMs);
    QVERIFY(rig->detectUntil([&] { return rig->current() != nullptr; }));
    O_ODevicePLCPlus* driver = rig->current();
    WAIT_VERIFY_WITHIN(inWorker([driver] { return driver->isOnline; }), 10000);
    inWorker([driver] {
        O_ODevicePLCPlus::Intervals waits = driver->intervals();
        waits.downloadDelay = 20;
        driver->setIntervals(waits);
    });

    // The controller's program of task 2, downloaded from the page.
    QVERIFY(showTask(*rig, 2));
    fillTask(2, 3, 1);
    QVERIFY(rig->click(Row::PLCRow, DownloadCurrent));
    WAIT_COMPARE_WITHIN(sim.call([](PlcSim& plc) { return plc.frameCount(PlcSim::Kind::TaskImage); }), 1, 15000);
    WAIT_VERIFY_WITHIN(downloadEnded(driver), 10000);
    const QStringList controllers = rowsOf(2);
    // The file gets another program, saved; then the user's edit waits.
    fillTask(2, 2, 5);
    QMetaObject::invokeMethod(rig->document, &O_OPLCDevice::saveNow, Qt::QueuedConnection);
    WAIT_VERIFY_WITHIN(!rig->document->hasUnsavedChanges(), 5000);
    const QByteArray onDisk = readAll(path);
    fillTask(2, 1, 8);
    WAIT_VERIFY_WITHIN(rig->document->hasUnsavedChanges(), TestSupport::hangLimitMs);
    const QByteArray edited = shownProgram();
    QVERIFY(edited != onDisk);
    // The upload's changes are saved soon after it, as every change is.
    rig->document->setAutoSaveInterval(300);

    const int from0 = rig->messages.size();
    QVERIFY(rig->click(Row::PLCRow, UploadOne));
    WAIT_COMPARE_WITHIN(rowsOf(2), controllers, 15000);
    QVERIFY(rig->waitMessage(QStringLiteral("the program with your unsaved changes is kept as ") + copy, from0));
    QCOMPARE(readAll(copy), edited);
    // The file then holds the controller's program, by the autosave.
    const QByteArray uploaded = shownProgram();
    WAIT_COMPARE_WITHIN(readAll(path), uploaded, 5000);
    QVERIFY(!QFileInfo::exists(programPath(name + QStringLiteral("(2)"))));
    rig->document->setAutoSaveInterval(600000);
}

QTEST_MAIN(tst_PlcFileSwitch)
#include "tst_plcfileswitch.moc"
