// The older PLC page's tool bar ("PageProgramToolBarQml.qml") in an
// offscreen window, with the application object as a root without main
// window makes it and the older data object holding the program: its lists,
// the mode switch, Open, Save As, Delete and Backup on real program files,
// the looks its state operations give the buttons, and setters that never
// wait.
#include "Application.h"
#include "KTry.h"
#include "O_OButtonUnderText.h"
#include "O_ODataAdmin.h"
#include "O_OListButtonUnderText.h"
#include "O_OTaskTableModel.h"
#include "PageProgramToolBar.h"
#include "ProgramToolBarWindow.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "EnumKeys.h"
#include "FullFileSystem.h"
#include "DrawnSizes.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "Ui.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QTest>
#include <QSignalSpy>
#include <QTranslator>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include <memory>

namespace {

const QColor gray(128, 128, 128);
const QColor red(255, 0, 0);
// A colour image with a fully transparent colour is drawn in its own colours, so this stands for
// the normal, enabled look; gray and red are tints laid over the picture.
const QColor untinted(Qt::transparent);
// Ends in a slash, so an icon's file name can be added directly. The form is a URL; a check for
// the file itself needs the ":/" path instead.
const QString iconFolder = QStringLiteral("qrc:/QtKorvane/QtKorvane/");

// Names the bar's four button lists for the helpers and the data tables, so that a row can say
// which list it means.
enum class List { File, FileOpen, Device, Edit };

QString golden(const QString& name)
{
    // The golden programs are found through KORVANE_SOURCE_DIR. If the variable is not set, the
    // path starts at "/tests", the copy fails and openFull() returns false.
    return qEnvironmentVariable("KORVANE_SOURCE_DIR") + QStringLiteral("/tests/O_OPLC/data/") + name;
}

bool copyFile(const QString& from, const QString& to)
{
    // The target's folder, such as "elsewhere", may not exist yet, and QFile::copy() does not
    // create it.
    QDir().mkpath(QFileInfo(to).absolutePath());
    // QFile::copy() refuses to overwrite, so an older target goes first. If the source is missing,
    // the old target is gone all the same and the result is false.
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString readText(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a null string, which compares equal to an empty one. The cases
    // therefore look for known lines in the text or check that the file exists.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Lets a List travel through QVariant, which addColumn and QFETCH need. It stands at global scope,
// after the type and before its first use.
Q_DECLARE_METATYPE(List)

class tst_PageProgramToolBar : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Null until initTestCase() makes it. As a child of the test object it lives until after the
    // tool bar's window is gone.
    O_ODataAdmin* admin = nullptr;
    ProgramToolBarWindow toolBar;
    // These two are references into toolBar, so they show what its show() creates later. They are
    // initialised from toolBar and so have to be declared after it.
    std::unique_ptr<QQuickWindow>& window = toolBar.window;
    PageProgramToolBar*& bar = toolBar.bar;
    // Collects the lines that the application sends to the message window; init() empties it
    // before each case and data row.
    QStringList messages;

    bool hasMessage(const QString& text) const
    {
        // Compares the end of a line, so text that may stand in front of the message does not
        // matter.
        for (const QString& line : messages)
            if (line.endsWith(text))
                return true;
        return false;
    }

    O_OListButtonUnderText* list(List which) const
    {
        switch (which) {
        case List::File: return bar->listViewOfFile;
        case List::FileOpen: return bar->listViewOfFileOpen;
        case List::Device: return bar->listViewOfDevice;
        case List::Edit: return bar->listViewOfEdit;
        }
        // Reached for a value outside the enumeration; button() turns the null list into a null
        // button.
        return nullptr;
    }
    O_OButtonUnderText* button(List which, int index) const
    {
        O_OListButtonUnderText* l = list(which);
        // The lists make their buttons over time. value() gives null for one not made yet, without
        // adding an entry to the map.
        return l ? l->buttons.value(index) : nullptr;
    }
    QColor tint(List which, int index) const
    {
        O_OButtonUnderText* b = button(which, index);
        // (1, 2, 3) matches none of the expected looks, so a missing button fails the comparison
        // with a visible value instead of crashing. icon() and label() do the same with "<no
        // button>".
        return b && b->image ? b->image->color() : QColor(1, 2, 3);
    }
    QString icon(List which, int index) const
    {
        O_OButtonUnderText* b = button(which, index);
        return b && b->image ? b->image->source().toString() : QStringLiteral("<no button>");
    }
    QString label(List which, int index) const
    {
        O_OButtonUnderText* b = button(which, index);
        return b && b->text ? b->text->text() : QStringLiteral("<no button>");
    }
    // The File button is the mode switch: checked is file mode, unchecked is programming mode.
    QQuickItemDelegate* fileControl() const { return bar->fileButton ? bar->fileButton->root : nullptr; }
    bool listShown(List which) const
    {
        O_OListButtonUnderText* l = list(which);
        // isVisible() takes the parents into account, so this is true only when the list and what
        // contains it are shown.
        return l && l->root && l->root->isVisible();
    }
    QtMyFile* files() const { return QtMyFile::instance(); }
    // The path of a program in the program folder, where Delete and Backup find it by its plain
    // name.
    QString inFolder(const QString& name) const { return files()->genericSaveDir + QLatin1Char('/') + name + ".txt"; }
    QString outside(const QString& fileName) const
    {
        // A folder beside the program folder but still inside the temporary documents, for
        // programs opened by their full path.
        return home.documents() + QStringLiteral("/elsewhere/") + fileName;
    }
    O_OTaskTableModel* table(int task) const { return admin->taskTables.value(task); }
    // Opens a copy of the full 67-task program by hand; the bar turns to
    // programming mode.
    bool openFull(const QString& path)
    {
        // A failed copy ends here, before the bar is asked to open a file that is not there.
        if (!copyFile(golden(QStringLiteral("full67.txt")), path) || !bar->openProgram(path))
            return false;
        // The file object, the data object and the mode switch each keep their own view of the
        // open program. Opening has worked only if the three agree.
        return files()->absoluteFileName == path && admin->programFilePath == path && !fileControl()->isChecked();
    }
    // Back to the start: no program open, file mode.
    void closeProgram()
    {
        // Stopped before the paths are cleared, so an edit still waiting is dropped and no delayed
        // save runs after the program is closed.
        admin->autosaveTimer.stop();
        admin->programFilePath.clear();
        files()->set_currentFileName(QString());
        files()->set_absoluteFileName(QString());
        files()->set_selectFileName(QString());
        // Comes last, when no program is open any more. From here on a switch to programming mode
        // is refused, which several cases expect at their start.
        fileControl()->setChecked(true);
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void enumerations_data();
    void enumerations();
    void listsShowTheirIconsAndLabels_data();
    void listsShowTheirIconsAndLabels();
    void listButtonsAreAsLargeAsTheFileButton();
    void programmingModeRefusedWithoutAFile();
    void settersReturnAtOnceAndButtonsMadeLaterAreWired();
    void programName_data();
    void programName();
    void openByPath();
    void pendingEditGoesToItsOwnFile();
    void unreadableFileOpensNothing();
    void openDialogWiredOncePerOpening();
    void saveAsWithoutAProgramSaysFileNotOpened();
    void saveAsWritesTheProgramAndOpensIt();
    void saveAsRescuesAnEditItsFolderCannotTake();
    void deleteTheOpenProgramEmptiesTheTables();
    void deleteAndBackupOfAnotherProgram();
    void editStates_data();
    void editStates();
    void serialPortButton_data();
    void serialPortButton();
    void screenAndDownloadLooks_data();
    void screenAndDownloadLooks();
    void withoutApplicationTheBarHasItsOwnDialog();
    void controllerButtonsSayThisWindowReachesNone_data();
    void controllerButtonsSayThisWindowReachesNone();
    void editButtonsEditTheOpenProgram();
    void keyboardRedo_data();
    void keyboardRedo();
    void editButtonsWithoutAProgramSayFileNotOpened();
    void messagesFollowTheChineseSetting();
    void captionsShowWhole();
    void shownCaptionsShareOneSize();
};

void tst_PageProgramToolBar::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // Makes the application object, so it has to come before the connections below, which use app.
    Application::forRoot();
    // Both message signals feed the same list, so a case need not know which of them the bar uses.
    // controllerButtonsSayThisWindowReachesNone() counts the lines, so one message must not arrive
    // twice.
    connect(app, &Application::popUpMsgBottom, this, [this](const QString& line) { messages << line; });
    connect(app, &Application::addMsgBottom, this, [this](const QString& line) { messages << line; });
    // Qt's own dialog is a widget that the cases can show, ask for its title and reject, with no
    // platform dialog involved.
    app->programFileDialog.setOption(QFileDialog::DontUseNativeDialog);

    // The steps are static and are set before the object is made, so that its start can use them.
    O_ODataAdmin::startUpSteps = {1, 2, 3, 4};
    admin = new O_ODataAdmin(this);
    // The data object fills its tables after construction. The bar is shown once they stand at the
    // 67 numbering.
    KTRY_COMPARE(admin->taskType, 67);

    const QString shown = toolBar.show();
    // show() reports a failure as text, so an empty string means that the window and the bar are
    // there.
    QVERIFY2(shown.isEmpty(), qPrintable(shown));
    QVERIFY(fileControl());
    // The lists make their buttons after the window is shown. The file list ends with three,
    // although it has four pictures.
    KTRY_COMPARE(bar->listViewOfFile->buttons.size(), 3);
    KTRY_COMPARE(bar->listViewOfFileOpen->buttons.size(), 2);
}

void tst_PageProgramToolBar::cleanupTestCase()
{
    // The reference empties toolBar's own pointer, so the window goes while the application and
    // the data object still exist.
    window.reset();
}

void tst_PageProgramToolBar::init()
{
    messages.clear();
}

void tst_PageProgramToolBar::enumerations_data()
{
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("file") << "FileOperation" << QStringList{"Add", "Delete", "Backup", "TrashCan"};
    QTest::newRow("file-open") << "FileOpenOperation" << QStringList{"OpenFile", "SaveAs"};
    // The order counts because the enumerator is the button's index: SaveNow is the seventh key,
    // value 6, and the seventh edit picture is save.png. A key put in between would shift the
    // operations behind the buttons after it.
    QTest::newRow("edit") << "EditOperation"
                          << QStringList{"Undo", "Redo", "Copy", "Cut", "Paste", "DeleteEdit", "SaveNow", "CloseCOM"};
    QTest::newRow("controller") << "PlcOperation"
                                << QStringList{"PointDevice", "DetectConnection", "DownloadCurrent",
                                               "DownloadNonEmpty", "DownloadAll", "UploadTask", "ForceRun", "Format",
                                               "Restart", "Screen", "CalibrationTime", "FirmwareUpdate"};
}

// A list's button index is the enumerator of its operation.
void tst_PageProgramToolBar::enumerations()
{
    QFETCH(QString, enumeration);
    QFETCH(QStringList, keys);
    // The keys are compared in the order of their values, so a changed number fails here even if
    // the names stay the same.
    QCOMPARE(TestSupport::enumKeysByValue(PageProgramToolBar::staticMetaObject, qPrintable(enumeration)), keys);
}

void tst_PageProgramToolBar::listsShowTheirIconsAndLabels_data()
{
    QTest::addColumn<List>("which");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<QStringList>("labels");
    const Tr* tr = Tr::instance();
    // Four pictures but three words: the trash can gets no button.
    QTest::newRow("file") << List::File << QStringList{"addBlue.png", "deleteFile.png", "backup.png", "TrashCan.png"}
                          << QStringList{tr->add, tr->Delete, tr->backup};
    QTest::newRow("file-open") << List::FileOpen << QStringList{"openFile.png", "SaveAs.png"}
                               << QStringList{"Open File", tr->saveAs};
    // Twelve operations, twelve pictures and twelve words have to line up by position: "Screen
    // Open" is the tenth in each, index 9, and so goes with PlcOperation's Screen.
    QTest::newRow("controller") << List::Device
                                << QStringList{"pointDevice.png", "DetectConnection.png", "downloadCurrent.png",
                                               "downloadNonEmpty.png", "downloadAll.png", "upload.png",
                                               "forceRun.png", "clear.png", "restart.png", "ScreenOpen.png",
                                               "calibrationTime.png", "FirmwareUpdate.png"}
                                << QStringList{tr->pointDevice, tr->detectConnection, tr->downloadCurrent,
                                               tr->downloadNonEmpty, tr->downloadAll, tr->uploadTask,
                                               tr->forceRun, tr->format, tr->restart, "Screen Open",
                                               "Calibration Time", "Firmware Update"};
    QTest::newRow("edit") << List::Edit
                          << QStringList{"undo.png", "redo.png", "copy.png", "cut.png", "paste.png", "delete.png",
                                         "save.png", "disconnected.png"}
                          << QStringList{tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete, tr->saveNow,
                                         "Close COM"};
}

void tst_PageProgramToolBar::listsShowTheirIconsAndLabels()
{
    QFETCH(List, which);
    QFETCH(QStringList, icons);
    QFETCH(QStringList, labels);
    O_OListButtonUnderText* l = list(which);
    QVERIFY(l);
    QCOMPARE(l->actions, labels);
    QCOMPARE(l->sources.size(), icons.size());
    // Runs over the pictures and not over the buttons, so the trash can's picture is checked for
    // the file list too, although it has no button.
    for (int i = 0; i < icons.size(); ++i) {
        QCOMPARE(l->sources.at(i), iconFolder + icons.at(i));
        // Every picture is in the resources.
        QVERIFY2(QFile::exists(QLatin1Char(':') + QUrl(l->sources.at(i)).path()), qPrintable(icons.at(i)));
    }
    QCOMPARE(l->root->orientation(), QQuickListView::Horizontal);
    QVERIFY(l->root->clip());
    // The number of words decides the number of buttons: the file list has four pictures and three
    // words, and so gets three buttons.
    KTRY_COMPARE(l->buttons.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) {
        QCOMPARE(label(which, i), labels.at(i));
        QCOMPARE(icon(which, i), iconFolder + icons.at(i));
    }
}

void tst_PageProgramToolBar::listButtonsAreAsLargeAsTheFileButton()
{
    QQuickItemDelegate* file = fileControl();
    // A button that has not been laid out has no height, and the proportion checked below would
    // then hold for 0 × 0 as well.
    QVERIFY(file->height() > 20);
    // A little wider than high: a square is too narrow for "Connection".
    QCOMPARE(file->width(), file->height() * 5 / 4);
    for (List which : {List::File, List::FileOpen, List::Device, List::Edit}) {
        // The lists take their item size from the File button after its layout, hence the waits.
        // The first button of each list shows that the size has reached the buttons.
        KTRY_COMPARE(list(which)->itemWidth, file->width());
        KTRY_COMPARE(list(which)->itemHeight, file->height());
        KTRY_COMPARE(button(which, 0)->root->size(), file->size());
    }
    QCOMPARE(fileControl()->isCheckable(), true);
    QCOMPARE(icon(List::File, 0), iconFolder + "addBlue.png");
    QCOMPARE(bar->fileButton->text->text(), Tr::instance()->file);
    QCOMPARE(bar->fileButton->image->source().toString(), iconFolder + "folder.png");
    QCOMPARE(bar->background->color(), QColor(255, 255, 255));
}

void tst_PageProgramToolBar::programmingModeRefusedWithoutAFile()
{
    QVERIFY(files()->absoluteFileName.isEmpty());
    QVERIFY(fileControl()->isChecked());
    // Unchecking asks for programming mode. With no program open the switch has to spring back
    // within the same call, so the next line does not wait.
    fileControl()->setChecked(false);
    QVERIFY(fileControl()->isChecked());
    QVERIFY(listShown(List::File));
    QVERIFY(listShown(List::FileOpen));
    QVERIFY(!listShown(List::Device));
    QVERIFY(!listShown(List::Edit));
}

// The lists are wired as they make their buttons: a setter never waits for
// them (no event is handled inside it), and a button made long after its
// list was handed over works.
void tst_PageProgramToolBar::settersReturnAtOnceAndButtonsMadeLaterAreWired()
{
    PageProgramToolBar other;
    O_OListButtonUnderText fileOpen;
    O_OListButtonUnderText edit;
    bool eventHandled = false;
    // A queued call runs only when events are handled. If a setter below ran an event loop of its
    // own, the flag would already be set when it returned.
    QMetaObject::invokeMethod(this, [&eventHandled] { eventHandled = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    other.set_listViewOfFileOpen(&fileOpen);
    other.set_listViewOfEdit(&edit);
    QVERIFY2(!eventHandled, "a setter ran the event loop");
    // Catches a setter that blocks without handling events, which the flag cannot see.
    QVERIFY(clock.elapsed() < 1000);
    // Shows that the queued call could run at all; without this, the flag staying false above
    // would prove nothing.
    KTRY_VERIFY(eventHandled);

    std::unique_ptr<QObject> made[2];
    // The buttons are made here by the QML factory and kept by unique_ptr, standing in for buttons
    // that a list makes long after the setters returned.
    for (auto& m : made) {
        m.reset(Ui::instance()->create(QUrl(QStringLiteral("qrc:/O_OButtonUnderTextQml.qml"))));
        QVERIFY(m);
    }
    auto* saveAs = made[0]->property("t_t").value<O_OButtonUnderText*>();
    auto* undo = made[1]->property("t_t").value<O_OButtonUnderText*>();
    QVERIFY(saveAs && undo);
    // Adding a button under its enumerator has to wire it at once: the next check finds the label
    // already set, without waiting.
    fileOpen.addButton(PageProgramToolBar::SaveAs, saveAs);
    edit.addButton(PageProgramToolBar::Undo, undo);
    QCOMPARE(saveAs->text->text(), Tr::instance()->saveAs);
    // Made late, still in the disabled look; pressed, it acts.
    QCOMPARE(undo->image->color(), gray);
    // No program is open, so a Save As that is properly wired answers with the "file not open"
    // message.
    emit saveAs->root->pressed();
    KTRY_VERIFY(hasMessage(Tr::instance()->fileNotOpen));
}

void tst_PageProgramToolBar::programName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    // The name ends at the first ".txt", even one in the middle of it, so "my.txtfile.txt" gives
    // "my" and not "my.txtfile".
    QTest::newRow("cut at the first .txt") << "/home/u/my.txtfile.txt" << "my";
    QTest::newRow("plain") << "/home/u/line 3.txt" << "line 3";
    QTest::newRow("no ending") << "/home/u/program" << "program";
    // The result is empty here, and openProgram() refuses such a name, as openByPath() checks.
    QTest::newRow("nothing before .txt") << "/home/u/.txt" << "";
}

void tst_PageProgramToolBar::programName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(PageProgramToolBar::programName(path), name);
}

void tst_PageProgramToolBar::openByPath()
{
    const QString path = outside(QStringLiteral("my.txtfile.txt"));
    QVERIFY(openFull(path));
    // The name shown is cut at the first ".txt" while the full path is kept whole, so saving still
    // goes to the right file.
    QCOMPARE(files()->currentFileName, QStringLiteral("my"));
    QCOMPARE(admin->programFilePath, path);
    QVERIFY(!listShown(List::File));
    QVERIFY(!listShown(List::FileOpen));
    // Opened, the program is read: the controller list; edited, the edit list.
    QVERIFY(listShown(List::Device));
    QVERIFY(!listShown(List::Edit));
    // set_editing() swaps the two lists of programming mode, so the controller list and the edit
    // list are not shown together.
    bar->set_editing(true);
    QVERIFY(!listShown(List::Device));
    QVERIFY(listShown(List::Edit));
    bar->set_editing(false);
    QVERIFY(listShown(List::Device));
    // An emptied table still has one row, so more than one row means that the program has been
    // read in.
    KTRY_VERIFY(table(0)->rowCount() > 1);
    QCOMPARE(admin->taskType, 67);

    // A name that is empty without its ".txt" opens nothing.
    QVERIFY(!bar->openProgram(outside(QStringLiteral(".txt"))));
    QCOMPARE(files()->absoluteFileName, path);

    // Back to file mode: allowed with a program open.
    fileControl()->setChecked(true);
    QVERIFY(listShown(List::File));
    QVERIFY(!listShown(List::Edit));
    closeProgram();
}

// Each opening of the dialog reaches the tool bar once: a choice after the
// dialog finished opens nothing.
// Opening another program first writes the pending edit to the file it
// belongs to; the file chosen is not written at all.
void tst_PageProgramToolBar::pendingEditGoesToItsOwnFile()
{
    const QString before = outside(QStringLiteral("before.txt"));
    const QString after = outside(QStringLiteral("after.txt"));
    QVERIFY(openFull(before));
    QVERIFY(copyFile(golden(QStringLiteral("full23.txt")), after));
    // Read before the program is opened, so that a write during the opening would show as a
    // difference.
    const QString afterText = readText(after);
    // Empties task 5 in the tables. The call after it reports the change, as an edit does, which
    // leaves a save waiting.
    table(5)->initRow();
    admin->hasTableChanged();
    QVERIFY(bar->openProgram(after));
    // "Wait X00 ON" belongs to task 5 and "Output Y00 ON" to task 0. The first gone and the second
    // still there means that the edit was written together with the rest of the program.
    QVERIFY(!readText(before).contains(QStringLiteral("Wait X00 ON")));
    QVERIFY(readText(before).contains(QStringLiteral("Output Y00 ON")));
    QCOMPARE(readText(after), afterText);
    QCOMPARE(admin->programFilePath, after);
    // The tables now hold the second program, which has the numbering 23. With the timer stopped,
    // no late save can put the old edit into its file.
    QCOMPARE(admin->taskType, 23);
    QVERIFY(!admin->autosaveTimer.isActive());
    closeProgram();
}

// A file that cannot be read opens nothing and says so.
void tst_PageProgramToolBar::unreadableFileOpensNothing()
{
    const QString missing = outside(QStringLiteral("missing.txt"));
    QVERIFY(!bar->openProgram(missing));
    // A failed opening leaves the three states as closeProgram() sets them: no path in either
    // object, and file mode.
    QVERIFY(files()->absoluteFileName.isEmpty());
    QVERIFY(admin->programFilePath.isEmpty());
    QVERIFY(fileControl()->isChecked());
    KTRY_VERIFY(hasMessage(Tr::instance()->openFile + Tr::instance()->fail + QLatin1Char(':') + missing));
}

void tst_PageProgramToolBar::openDialogWiredOncePerOpening()
{
    QFileDialog* dialog = bar->programFileDialog();
    // With an application object the bar uses its shared dialog, so a handler left over from one
    // opening would answer the next one as well.
    QCOMPARE(dialog, &app->programFileDialog);
    const QString first = outside(QStringLiteral("first.txt"));
    const QString second = outside(QStringLiteral("second.txt"));
    QVERIFY(copyFile(golden(QStringLiteral("full67.txt")), first));
    QVERIFY(copyFile(golden(QStringLiteral("full23.txt")), second));

    bar->fileOpenOperation(PageProgramToolBar::OpenFile);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Open File"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // The signal stands for the user's choice. reject() then finishes the dialog, which has to end
    // the bar's connection to it.
    emit dialog->fileSelected(first);
    dialog->reject();
    QCOMPARE(files()->absoluteFileName, first);
    QCOMPARE(admin->programFilePath, first);
    QVERIFY(!fileControl()->isChecked());

    // A handler would have taken the chosen name at once.
    QSignalSpy chosen(files(), &QtMyFile::selectFileNameByHandChanged);
    emit dialog->fileSelected(second);
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(files()->absoluteFileName, first);
    QCOMPARE(admin->programFilePath, first);
    closeProgram();
}

void tst_PageProgramToolBar::saveAsWithoutAProgramSaysFileNotOpened()
{
    QVERIFY(files()->absoluteFileName.isEmpty());
    QFileDialog* dialog = bar->programFileDialog();
    bar->fileOpenOperation(PageProgramToolBar::SaveAs);
    // The refusal comes before the dialog: the user is not asked for a name that could not be
    // used.
    QVERIFY(!dialog->isVisible());
    KTRY_VERIFY(hasMessage(Tr::instance()->fileNotOpen));
    // The same rule holds when saving is asked for directly with a path: it returns false and
    // makes no file.
    QVERIFY(!bar->saveProgramAs(outside(QStringLiteral("nothing.txt"))));
    QVERIFY(!QFile::exists(outside(QStringLiteral("nothing.txt"))));
}

// Save As writes the program the tables hold and goes on with the copy.
void tst_PageProgramToolBar::saveAsWritesTheProgramAndOpensIt()
{
    const QString source = outside(QStringLiteral("source.txt"));
    QVERIFY(openFull(source));
    // Save As writes what the tables hold, so the case waits until the program has been read into
    // them.
    KTRY_VERIFY(table(0)->rowCount() > 1);
    QFileDialog* dialog = bar->programFileDialog();
    bar->fileOpenOperation(PageProgramToolBar::SaveAs);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), Tr::instance()->saveAs);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The ending is added when the name has none.
    const QString target = outside(QStringLiteral("copy"));
    emit dialog->fileSelected(target);
    dialog->reject();
    // The chosen name "copy" has no ending, so the program is written to copy.txt and goes on
    // under that path, with "copy" as its name.
    const QString written = target + QStringLiteral(".txt");
    QCOMPARE(files()->absoluteFileName, written);
    QCOMPARE(admin->programFilePath, written);
    QCOMPARE(files()->currentFileName, QStringLiteral("copy"));
    const QString text = readText(written);
    QVERIFY(text.contains(QStringLiteral("Output Y00 ON")));
    // Nothing was edited, so writing the tables out has to give the source text back unchanged.
    QCOMPARE(text, readText(source));
    closeProgram();
}

// The open program's folder takes nothing any more (a stick made
// read-only): Save As into another folder writes the chosen file with the
// edit, and the program goes on there; the file left keeps what it had.
void tst_PageProgramToolBar::saveAsRescuesAnEditItsFolderCannotTake()
{
    const QString folder = home.documents() + QStringLiteral("/stick");
    // 512 × 1024 = 524288 bytes, a small file system mounted at the stick's folder. Making it
    // read-only later affects this folder alone.
    FullFileSystem stick(folder, 512 * 1024);
    // Not every machine lets a test mount a file system, so the case is skipped there with the
    // reason instead of failing.
    if (!stick.isMounted())
        QSKIP(qPrintable(QStringLiteral("no small file system of the test's own: ") + stick.reason()));
    const QString source = folder + QStringLiteral("/source.txt");
    QVERIFY(openFull(source));
    KTRY_VERIFY(table(0)->rowCount() > 1);
    const QString before = readText(source);
    table(5)->initRow();
    admin->hasTableChanged();
    // The text the tables give after the edit. It is kept now, since opening the copy reads the
    // tables again.
    const QString edited = admin->programText();
    QVERIFY(edited != before);
    // Done after the copy and the edit, because the source first had to be written to the stick.
    QVERIFY2(stick.makeReadOnly(), qPrintable(stick.reason()));

    const QString target = outside(QStringLiteral("rescued.txt"));
    // The pending edit cannot go to the source any more. That failure must not stop Save As, or
    // the edit would be lost with the folder.
    QVERIFY(bar->saveProgramAs(target));
    QCOMPARE(readText(target), edited);
    QCOMPARE(readText(source), before);
    QCOMPARE(admin->programFilePath, target);
    QCOMPARE(files()->absoluteFileName, target);
    closeProgram();
}

// Deleting the open program leaves no program open and the tables empty,
// so no later save brings the file back from the Trash.
void tst_PageProgramToolBar::deleteTheOpenProgramEmptiesTheTables()
{
    QVERIFY(openFull(inFolder(QStringLiteral("victim"))));
    KTRY_VERIFY(table(0)->rowCount() > 1);
    // Task 5 has content too, so the check for one row after the deletion says something about
    // tables other than the shown one.
    QVERIFY(table(5)->rowCount() > 1);
    // An edit waits for the delayed save: it goes along into the Trash.
    table(0)->initRow();
    admin->hasTableChanged();
    fileControl()->setChecked(true);
    // Delete works on the name selected in the folder, not on the open path. Here both mean the
    // same program, which is what makes the bar close it.
    files()->set_selectFileName(QStringLiteral("victim"));
    bar->fileOperation(PageProgramToolBar::Delete);
    QVERIFY(!QFile::exists(inFolder(QStringLiteral("victim"))));
    QVERIFY(files()->absoluteFileName.isEmpty());
    QVERIFY(files()->currentFileName.isEmpty());
    QVERIFY(files()->selectFileName.isEmpty());
    // One row is what an emptied table has, so the tables hold nothing that a later save could
    // write.
    QCOMPARE(table(0)->rowCount(), 1);
    QCOMPARE(table(5)->rowCount(), 1);
    const QString trashed = readText(files()->genericTrashDir + QStringLiteral("/victim.txt"));
    // Task 5's line is still there while task 0's is gone: the pending edit reached the file
    // before it was moved to the Trash.
    QVERIFY(trashed.contains(QStringLiteral("Wait X00 ON")));
    QVERIFY(!trashed.contains(QStringLiteral("Output Y00 ON")));
    KTRY_VERIFY(hasMessage(Tr::instance()->Delete + Tr::instance()->success + QStringLiteral(":victim")));
    // Nothing waits to be saved, and programming mode stays refused.
    QVERIFY(admin->programFilePath.isEmpty());
    QVERIFY(!admin->autosaveTimer.isActive());
    fileControl()->setChecked(false);
    QVERIFY(fileControl()->isChecked());
}

void tst_PageProgramToolBar::deleteAndBackupOfAnotherProgram()
{
    // Made through the file object with the numbering 23 and not opened, so Backup and Delete act
    // here on a program whose tables are not loaded.
    QVERIFY(files()->fileAdd(QStringLiteral("spare"), 23));
    files()->set_selectFileName(QStringLiteral("spare"));
    bar->fileOperation(PageProgramToolBar::Backup);
    KTRY_VERIFY(hasMessage(Tr::instance()->backup + Tr::instance()->success + QStringLiteral(":spare")));
    // The copy takes the name with a number in brackets, "spare" to "spare(1)", and stays when the
    // original is deleted.
    QVERIFY(QFile::exists(inFolder(QStringLiteral("spare(1)"))));
    bar->fileOperation(PageProgramToolBar::Delete);
    KTRY_VERIFY(hasMessage(Tr::instance()->Delete + Tr::instance()->success + QStringLiteral(":spare")));
    QVERIFY(!QFile::exists(inFolder(QStringLiteral("spare"))));
    // With nothing selected, nothing is deleted and the user is told.
    bar->fileOperation(PageProgramToolBar::Delete);
    KTRY_VERIFY(hasMessage(Tr::instance()->Delete + Tr::instance()->fail));
    QVERIFY(QFile::exists(inFolder(QStringLiteral("spare(1)"))));
    // The trash can has no button and does nothing.
    bar->fileOperation(PageProgramToolBar::TrashCan);
    QVERIFY(QFile::exists(inFolder(QStringLiteral("spare(1)"))));
}

void tst_PageProgramToolBar::editStates_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QColor>("expected");
    // An enabled edit button is drawn in the picture's own colours, a disabled one is tinted gray.
    QTest::newRow("undo on") << int(PageProgramToolBar::Undo) << true << untinted;
    QTest::newRow("undo off") << int(PageProgramToolBar::Undo) << false << gray;
    QTest::newRow("redo on") << int(PageProgramToolBar::Redo) << true << untinted;
    QTest::newRow("redo off") << int(PageProgramToolBar::Redo) << false << gray;
}

void tst_PageProgramToolBar::editStates()
{
    QFETCH(int, index);
    QFETCH(bool, enabled);
    QFETCH(QColor, expected);
    KTRY_COMPARE(list(List::Edit)->buttons.size(), 8);
    // With no program open, Save Now is gray and nothing here changes it.
    QCOMPARE(tint(List::Edit, PageProgramToolBar::SaveNow), gray);
    if (index == PageProgramToolBar::Undo)
        bar->setUndo(enabled);
    else
        bar->setRedo(enabled);
    QCOMPARE(tint(List::Edit, index), expected);
    // The other one keeps its look.
    const int other = index == PageProgramToolBar::Undo ? PageProgramToolBar::Redo : PageProgramToolBar::Undo;
    // Switches both off, so the next row starts from the disabled look again.
    bar->setUndo(false);
    bar->setRedo(false);
    QCOMPARE(tint(List::Edit, other), gray);
}

void tst_PageProgramToolBar::serialPortButton_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("expectedLabel");
    QTest::addColumn<QColor>("expectedTint");
    const QString close = Tr::instance()->close;
    QTest::newRow("open, no name") << true << "" << Tr::instance()->joined(close, "COM") << untinted;
    QTest::newRow("open, named") << true << "ttyUSB0" << Tr::instance()->joined(close, "ttyUSB0") << untinted;
    // A closed port's name is left out: although "ttyUSB0" is passed, the label goes back to "COM"
    // and the button is gray.
    QTest::newRow("closed, named") << false << "ttyUSB0" << Tr::instance()->joined(close, "COM") << gray;
}

void tst_PageProgramToolBar::serialPortButton()
{
    QFETCH(bool, open);
    QFETCH(QString, port);
    QFETCH(QString, expectedLabel);
    QFETCH(QColor, expectedTint);
    KTRY_COMPARE(list(List::Edit)->buttons.size(), 8);
    bar->setSerialPort(open, port);
    QCOMPARE(label(List::Edit, PageProgramToolBar::CloseCOM), expectedLabel);
    QCOMPARE(tint(List::Edit, PageProgramToolBar::CloseCOM), expectedTint);
    // Puts the button back to its closed look for the next row.
    bar->setSerialPort(false, QString());
}

void tst_PageProgramToolBar::screenAndDownloadLooks_data()
{
    QTest::addColumn<bool>("screen");
    // The one flag means "screen open" in the screen rows and "downloading" in the download rows.
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QString>("expectedIcon");
    QTest::addColumn<QColor>("expectedTint");
    QTest::addColumn<QString>("expectedLabel");
    const Tr* tr = Tr::instance();
    // The word table runs compound words together; a label shows words.
    QTest::newRow("screen open") << true << true << "ScreenOpen.png" << untinted << "Screen Open";
    QTest::newRow("screen closed") << true << false << "ScreenClose.png" << red << "Screen Close";
    // While a download runs, the Download All button turns into the stop button, so picture, tint
    // and label have to change together.
    QTest::newRow("downloading") << false << true << "stop.png" << red << "Stop Download";
    QTest::newRow("not downloading") << false << false << "downloadAll.png" << untinted << tr->downloadAll;
}

void tst_PageProgramToolBar::screenAndDownloadLooks()
{
    QFETCH(bool, screen);
    QFETCH(bool, flag);
    QFETCH(QString, expectedIcon);
    QFETCH(QColor, expectedTint);
    QFETCH(QString, expectedLabel);
    KTRY_COMPARE(list(List::Device)->buttons.size(), 12);
    const int index = screen ? PageProgramToolBar::Screen : PageProgramToolBar::DownloadAll;
    if (screen) {
        // The field is set first, and the call then brings the button's look into line with it;
        // setting the field alone is not expected to change the look.
        bar->screenIsOpened = flag;
        bar->setScreenIsOpened();
    } else {
        bar->downloading = flag;
        bar->setDownloading();
    }
    QCOMPARE(icon(List::Device, index), iconFolder + expectedIcon);
    QCOMPARE(tint(List::Device, index), expectedTint);
    QCOMPARE(label(List::Device, index), expectedLabel);
    // Back to the looks the lists start with, screen open and no download, so that a row does not
    // depend on the one before.
    bar->screenIsOpened = true;
    bar->setScreenIsOpened();
    bar->downloading = false;
    bar->setDownloading();
}

// Under a root without the application object the tool bar shows a program
// file dialog of its own, and a refusal goes to the log, not to a missing
// message window.
void tst_PageProgramToolBar::withoutApplicationTheBarHasItsOwnDialog()
{
    // app is a global pointer. It is kept aside for this case and put back at the end, since the
    // other cases send their messages through it.
    Application* application = app;
    app = nullptr;
    PageProgramToolBar lone;
    QFileDialog* dialog = lone.programFileDialog();
    QVERIFY(dialog);
    QVERIFY(dialog != &application->programFileDialog);
    // A second request gives the same dialog, so the bar makes its own once and keeps it.
    QCOMPARE(lone.programFileDialog(), dialog);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Text files (*.txt)")});
    // Has to come before the call that writes the warning. Qt Test also fails the case if the
    // announced warning does not appear, so this line is a check as well.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(Tr::instance()->fileNotOpen));
    lone.fileOpenOperation(PageProgramToolBar::SaveAs);
    QVERIFY(!dialog->isVisible());
    app = application;
}

void tst_PageProgramToolBar::controllerButtonsSayThisWindowReachesNone_data()
{
    QTest::addColumn<int>("operation");
    // The rows come from the enumeration itself, so an operation added later is tested without a
    // change to this table.
    const QMetaEnum operations = QMetaEnum::fromType<PageProgramToolBar::PlcOperation>();
    for (int i = 0; i < operations.keyCount(); ++i)
        QTest::newRow(operations.key(i)) << operations.value(i);
}

// No controller button of this page ends without a word: each says where
// the operation is run instead.
void tst_PageProgramToolBar::controllerButtonsSayThisWindowReachesNone()
{
    QFETCH(int, operation);
    bar->plcOperation(operation);
    // Exactly one line: an operation that says nothing fails here, and so does one that says it
    // twice.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("reaches no controller")), qPrintable(messages.first()));
    QVERIFY(messages.first().contains(QStringLiteral("--app legacy")));
}

// Delete and Undo act on the shown task of the open program; Save Now
// writes it and names the file.
void tst_PageProgramToolBar::editButtonsEditTheOpenProgram()
{
    const QString path = outside(QStringLiteral("edits.txt"));
    QVERIFY(openFull(path));
    // The edit buttons act on the task that taskIndex names, so it is set to the table the case
    // looks at.
    admin->set_taskIndex(0);
    O_OTaskTableModel* shown = table(0);
    KTRY_VERIFY(shown->rowCount() > 1);
    const int rows = shown->rowCount();
    const QString first = shown->index(0, 1).data().toString();
    // Delete works on the row selected in this model. The model is local, so the table has to let
    // go of it before the case ends.
    QItemSelectionModel selection(shown);
    shown->setItemSelectionModel(&selection);
    selection.setCurrentIndex(shown->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Save Now acts on the open program and looks so.
    QCOMPARE(tint(List::Edit, PageProgramToolBar::SaveNow), untinted);
    // One selected row goes, so the count falls by one; Undo brings it back, and the first row's
    // text shows that it returns to its old place.
    bar->editOperation(PageProgramToolBar::DeleteEdit);
    QCOMPARE(shown->rowCount(), rows - 1);
    QCOMPARE(tint(List::Edit, PageProgramToolBar::Undo), untinted);
    bar->editOperation(PageProgramToolBar::Undo);
    QCOMPARE(shown->rowCount(), rows);
    QCOMPARE(shown->index(0, 1).data().toString(), first);
    QCOMPARE(tint(List::Edit, PageProgramToolBar::Redo), untinted);
    QVERIFY(messages.isEmpty());

    // The keyboard's Redo and Undo take the same way, wherever the focus is.
    window->requestActivate();
    // The shortcuts work in the active window only, so the key clicks wait until this one has the
    // focus.
    KTRY_COMPARE(QGuiApplication::focusWindow(), window.get());
    // The row count shows which way each shortcut went: redo deletes the row again, rows - 1, and
    // undo brings it back to rows.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown->rowCount(), rows - 1);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown->rowCount(), rows);
    QVERIFY(messages.isEmpty());

    bar->editOperation(PageProgramToolBar::SaveNow);
    KTRY_VERIFY(hasMessage(Tr::instance()->fileSavedText(path)));
    // Taken away before the local selection model is destroyed, or the table would keep a pointer
    // to it.
    shown->setItemSelectionModel(nullptr);
    closeProgram();
    // Closing the program has to turn Save Now gray again without a call from here; editStates()
    // starts from this look.
    QCOMPARE(tint(List::Edit, PageProgramToolBar::SaveNow), gray);
}

void tst_PageProgramToolBar::keyboardRedo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inField");
    QTest::addColumn<bool>("redone");
    // Qt::KeyboardModifiers is carried through the data table as an int and turned back for the
    // key click.
    const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << ctrlShift << false << true;
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier) << false << true;
    // A field has no Ctrl+Y of its own: the table under it is not redone.
    QTest::newRow("Ctrl+Y while a field is typed in") << int(Qt::Key_Y) << int(Qt::ControlModifier) << true << false;
}

// Both redo keys users know redo the table's last undone edit, wherever the
// focus is but in a field.
void tst_PageProgramToolBar::keyboardRedo()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, inField);
    QFETCH(bool, redone);
    const QString path = outside(QStringLiteral("redo.txt"));
    QVERIFY(openFull(path));
    // The guard also runs when a failed check leaves the case early, so the next row does not
    // start with this program open.
    const auto closed = qScopeGuard([this] { closeProgram(); });
    admin->set_taskIndex(0);
    O_OTaskTableModel* shown = table(0);
    KTRY_VERIFY(shown->rowCount() > 1);
    const int rows = shown->rowCount();
    QItemSelectionModel selection(shown);
    shown->setItemSelectionModel(&selection);
    // Declared after the selection model, so it runs first on the way out: the table lets go of
    // the model before the model is destroyed, and then the program is closed.
    const auto unselected = qScopeGuard([shown] { shown->setItemSelectionModel(nullptr); });
    selection.setCurrentIndex(shown->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Deleting and undoing leaves one edit that can be redone, with the row count back at rows. A
    // redo that works then shows as rows - 1.
    bar->editOperation(PageProgramToolBar::DeleteEdit);
    bar->editOperation(PageProgramToolBar::Undo);
    QCOMPARE(shown->rowCount(), rows);

    std::unique_ptr<QObject> field;
    if (inField) {
        QQmlComponent component(Ui::instance()->engine);
        component.setData("import QtQuick 2.15\nTextInput { width: 100; height: 20; text: \"name\" }", QUrl());
        field.reset(component.create());
        auto* input = qobject_cast<QQuickItem*>(field.get());
        QVERIFY2(input, qPrintable(component.errorString()));
        // Puts the field into the window's scene, without which it could not take the focus. Being
        // the visual parent does not make the window its owner; the unique_ptr still deletes it.
        input->setParentItem(window->contentItem());
        input->forceActiveFocus();
        KTRY_VERIFY(input->hasActiveFocus());
    }
    window->requestActivate();
    KTRY_COMPARE(QGuiApplication::focusWindow(), window.get());
    QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // With 10 rows, a redo leaves 9. With the focus in the field, Ctrl+Y has to leave the 10
    // alone.
    QCOMPARE(shown->rowCount(), redone ? rows - 1 : rows);
    QVERIFY(messages.isEmpty());
}

void tst_PageProgramToolBar::editButtonsWithoutAProgramSayFileNotOpened()
{
    closeProgram();
    for (int operation : {int(PageProgramToolBar::Undo), int(PageProgramToolBar::DeleteEdit),
                          int(PageProgramToolBar::SaveNow)}) {
        // Emptied for each operation, or the first refusal would also satisfy the check for the
        // next two.
        messages.clear();
        bar->editOperation(operation);
        QVERIFY2(hasMessage(Tr::instance()->fileNotOpen), qPrintable(QString::number(operation)));
    }
}

// Under the Chinese setting the bar's own messages are Chinese.
void tst_PageProgramToolBar::messagesFollowTheChineseSetting()
{
    // The translation is loaded from a ":/" path, so the resources have to be registered before
    // the load.
    initApplicationResources();
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    // Takes the translator out again even if a check fails, so the cases after this one see the
    // English words they compare with.
    const auto english = qScopeGuard([&chinese] { QCoreApplication::removeTranslator(&chinese); });

    messages.clear();
    // One controller operation is enough for the language;
    // controllerButtonsSayThisWindowReachesNone() covers the rest.
    bar->plcOperation(QMetaEnum::fromType<PageProgramToolBar::PlcOperation>().value(0));
    QVERIFY2(hasMessage(QStringLiteral("本窗口不连接控制器: 请在旧版主窗口的PLC页中执行该操作 (--app legacy)。")),
             qPrintable(messages.join(QLatin1Char('|'))));
    messages.clear();
    bar->editOperation(PageProgramToolBar::CloseCOM);
    QVERIFY2(hasMessage(QStringLiteral("本页没有打开的串口。")), qPrintable(messages.join(QLatin1Char('|'))));
}

// "Detect Connection" was cut to "Detect Connect…" in square buttons: a
// command's caption shows whole inside its button, a tooltip is no excuse.
void tst_PageProgramToolBar::captionsShowWhole()
{
    KTRY_COMPARE(list(List::Device)->buttons.size(), 12);
    for (int i = 0; i < 12; ++i) {
        O_OButtonUnderText* b = button(List::Device, i);
        QVERIFY(b && b->text && b->root);
        // The text has no width until the layout has run, and the checks below would then say
        // nothing about the button.
        KTRY_VERIFY(b->text->width() > 0);
        // Kept in a variable because the macros take a plain char pointer, which has to stay valid
        // while they wait and report.
        const QByteArray name = b->text->text().toUtf8();
        KTRY_VERIFY2(!b->text->truncated(), name.constData());
        // Allows half a unit for rounding in the layout: in a width of 60, a text of 60.4 passes
        // and one of 60.6 does not.
        QVERIFY2(b->text->contentWidth() <= b->text->width() + 0.5, name.constData());
    }
}

// "File" and "Add" once drew large and bold beside small "Delete" and
// "Backup": the captions shown together in the bar share one size.
void tst_PageProgramToolBar::shownCaptionsShareOneSize()
{
    // File mode shows the File button, three file buttons and two file-open buttons together: 1 +
    // 3 + 2 = 6 captions.
    fileControl()->setChecked(true);
    KTRY_VERIFY(listShown(List::File) && listShown(List::FileOpen));
    // A function and not a value, so each try of the wait below measures the captions again while
    // the layout settles.
    auto sizes = [this] {
        QList<O_OButtonUnderText*> buttons{bar->fileButton};
        for (List which : {List::File, List::FileOpen, List::Device, List::Edit}) {
            // Hidden lists are left out: their captions are not seen beside the others and need
            // not have the same size.
            if (listShown(which))
                buttons += list(which)->buttons.values();
        }
        QList<QQuickText*> captions;
        for (O_OButtonUnderText* b : buttons) {
            if (b && b->text && b->text->isVisible() && !b->text->text().isEmpty())
                captions << b->text;
        }
        return TestSupport::drawnSizes(captions);
    };
    auto said = [&sizes] { return TestSupport::drawnSizesText(sizes()); };
    KTRY_VERIFY2(sizes().size() == 1, qPrintable(said()));
    QVERIFY2(sizes().first().size() >= 6, qPrintable(said()));
}

// The file dialog is a widget and needs a QApplication, which QTEST_MAIN makes when the test is
// built with Qt Widgets. The moc output follows because the class is defined in this .cpp.
QTEST_MAIN(tst_PageProgramToolBar)
#include "tst_pageprogramtoolbar.moc"
