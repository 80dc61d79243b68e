// The older declarative PLC page in the PLC tab of the legacy root's window:
// adding, opening, trashing and restoring program files, the stack guard,
// the read/edit toggle, the task switcher, the password boxes, and
// "Download Current" of an edited task written to the controller simulator
// over the Wi-Fi direct link.
#include <QTest>
#include <QSignalSpy>

#include <QDir>
#include <QFile>
#include <QJSValue>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickswipeview_p.h>

#include "FastAnimations.h"
#include "ItemFind.h"
#include "KTry.h"
#include "MainWindow.h"
#include "O_OCommandTableModel.h"
#include "O_OComAdmin.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OFileTask.h"
#include "O_OMySql2.h"
#include "O_OPLCWifiDirectDevice.h"
#include "O_OPlcPasswordModel.h"
#include "O_OTaskImageCodec.h"
#include "O_OTaskTableModel.h"
#include "LegacyRootRig.h"
#include "PlcSim.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <QTcpServer>
#include <memory>

namespace {

// Records what the password dialog hands over; QML calls the most derived
// invokable of that name.
class RecordingPasswords : public O_OPlcPasswordModel
{
    Q_OBJECT
public:
    // Holds the last pair handed over, the admin password first and the command password second.
    // It stays empty while the dialog has called nothing.
    QStringList received;
    Q_INVOKABLE void changePassword(QString adminPassword, QString cmdPassword)
    {
        received = QStringList{adminPassword, cmdPassword};
    }
};

QString programPath(const QString& name)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// Same name and extension as programPath(), in the trash folder. A move is proved by one of the
// two paths disappearing and the other one appearing.
QString trashPath(const QString& name)
{
    return QtMyFile::instance()->genericTrashDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// Gives the word that names the numbering, such as Task67, without its line end. A file that
// cannot be opened gives empty bytes, which is what the case of an illegal name expects.
QByteArray firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readLine().trimmed();
}

} // namespace

// The window, the data object, the file store and the message helpers used below come from the
// LegacyRootRig base. All cases work on the one page it starts, so each leaves its state to
// cleanup() or resets it itself.
class tst_LegacyPlcPage : public QObject, LegacyRootRig
{
    Q_OBJECT
    QObject* page = nullptr;

    // The cases look under the PLC page unless told otherwise.
    QObject* find(const QString& name, QObject* under = nullptr)
    {
        // The stack view that holds this page is not found from here, so cases that need it search
        // from the root object, made, instead.
        return TestSupport::findNamed(under ? under : page, name);
    }
    QQuickItem* item(const QString& name, QObject* under = nullptr)
    {
        // A missing object and one that is no visual item both give null, which click() answers
        // with false.
        return qobject_cast<QQuickItem*>(find(name, under));
    }
    // At once, wherever the target is: some cases click what slides.
    bool click(QQuickItem* target)
    {
        // Visibility is checked but not whether the target is enabled or has stopped moving. A
        // case that depends on either waits for it before calling.
        if (!target || !target->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    // 0 is the file lists and 1 the task tables. The value is read from the page each time, so it
    // shows where the page's own guard has put the stack.
    int stackIndex() { return find(QStringLiteral("plcStackLayout"))->property("currentIndex").toInt(); }
    QStringList listedNames(QObject* list)
    {
        // Reads the names through the list model's count and get(), in model order. The position
        // of a name in the result is therefore also its row in the view, which openByDoubleClick()
        // relies on.
        QStringList names;
        auto* view = qobject_cast<QQuickItem*>(list);
        const QVariant model = view->property("model");
        auto* entries = model.value<QObject*>();
        const int count = entries->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QJSValue entry;
            // The return argument has to name QJSValue, the type get() returns, because the call
            // by name checks the types while the program runs.
            QMetaObject::invokeMethod(entries, "get", Q_RETURN_ARG(QJSValue, entry), Q_ARG(int, i));
            names << entry.property(QStringLiteral("name")).toString();
        }
        return names;
    }
    // A program file of numbering 67 with task 3 holding `detail`.
    void writeProgram(const QString& name, const QString& detail)
    {
        QFile file(programPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The shared data object is used as the writer, so whatever it held is lost. Call this
        // before opening a program, not while one with a pending edit is open.
        admin->clearModel();
        admin->set_taskType(67);
        O_OTaskTableModel* table = admin->taskTables.value(3);
        // Task 3 gets two rows, the given detail and the END row, which is why cases that open
        // such a file expect a row count of 2.
        table->fileToCentral({{detail, QStringLiteral("note")},
                              {O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End),
                               QString()}},
                             true);
        // The text comes from the application's own writer, so the file has the format that
        // opening expects.
        file.write(admin->programText().toUtf8());
        // Empties the tables again, so rows seen after a later open must have come from the file
        // and cannot be left over from writing it.
        admin->clearModel();
    }
    // Opens a listed program by a double click on its row.
    bool openByDoubleClick(const QString& name)
    {
        QObject* view = find(QStringLiteral("fileView"));
        // The file may have been written a moment ago; without the refresh its name would be
        // missing from the model and the row would be -1.
        QMetaObject::invokeMethod(view, "refresh");
        const int row = listedNames(view).indexOf(name);
        if (row < 0)
            return false;
        // A list view creates items for the rows in and near its visible part. Without scrolling
        // there first, itemAtIndex() could return null for a row further down.
        QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 0));
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, row));
        if (!entry)
            return false;
        const QPointF centre = entry->mapToScene(QPointF(entry->width() / 2, entry->height() / 2));
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        // Reports that the click was sent. The open itself is checked by the caller, since a
        // double click on a file that is no program also returns true here.
        return true;
    }
    void backToFiles()
    {
        // Editing is switched off before the stack goes back to the file lists, so the next case
        // does not begin in edit mode. The name and tables of the open program are left as they
        // are.
        find(QStringLiteral("readEditToggle"))->setProperty("checked", false);
        find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 0);
    }

private slots:
    void initTestCase();
    void cleanup();
    void addingAFile_data();
    void addingAFile();
    void openingShowsTheProgramsTables();
    void aFileThatCannotBeOpenedIsSaid();
    void aFileThatIsNoProgramIsRefused();
    void noTablesWithoutAnOpenFile();
    void readEditToggle_data();
    void readEditToggle();
    void switcherRows_data();
    void switcherRows();
    void trashingTheOpenProgramEmptiesTheTables();
    void restoringFromTheTrash();
    void passwordBoxesGoByTheirTitles();
    void pointingADevice();
    void downloadLabelsDrawDForDown();
    void downloadCurrentSendsTheEditedTask();
};

void tst_LegacyPlcPage::initTestCase()
{
    // The home is prepared before the root starts. Both helpers return the reason for a failure,
    // and an empty string when all went well.
    const QString homeFailure = prepareHome();
    QVERIFY2(homeFailure.isEmpty(), qPrintable(homeFailure));
    // Pages slide and dialogs fade in at every case; no case reads a
    // position part-way through a transition.
    TestSupport::speedUpAnimations();
    const QString failure = startLegacyRoot();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // The PLC tab's page is shown shortly after start, not with the window.
    QVERIFY(plcStackShownLate);
    tabs->swipeView->setCurrentIndex(1);
    // find() searches from this object by default, so it has to be set before the first lookup by
    // name.
    page = plcPage;
    QCOMPARE(admin->itemPLC, qobject_cast<QQuickItem*>(page));
    // Lets the events already queued by the change of tab be handled before the first case starts.
    QTest::qWait(0);
}

// Runs after each data row too, including a failed one. It closes a message, takes pushed pages
// off the stack and returns to the file lists, so cases such as pointingADevice() may end with
// their page still on top.
void tst_LegacyPlcPage::cleanup()
{
    QVERIFY(closeMessage());
    QObject* stack = TestSupport::findNamed(made.get(), QStringLiteral("plcStackView"));
    if (stack->property("depth").toInt() > 1) {
        // pop() belongs to the QML stack view, so it is called through an expression. With null it
        // unwinds to the first page in one call, however many pages lie above it.
        QQmlExpression pop(qmlContext(stack), stack, QStringLiteral("pop(null)"));
        pop.evaluate();
        KTRY_COMPARE(stack->property("depth").toInt(), 1);
    }
    // The page slides back in before the next case clicks on it.
    KTRY_VERIFY(!stack->property("busy").toBool());
    backToFiles();
}

void tst_LegacyPlcPage::addingAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("typeIndex");
    QTest::addColumn<QByteArray>("firstWord");
    QTest::addColumn<int>("taskType");
    QTest::addColumn<QString>("warning");

    // The index in the type box decides the numbering: 0 writes Task23 and 1 writes Task67.
    QTest::newRow("21 tasks") << "pump" << 0 << QByteArray("Task23") << 23 << QString();
    QTest::newRow("65 tasks") << "press" << 1 << QByteArray("Task67") << 67 << QString();
    // No file may appear for a refused name, hence the empty first word. The -1 is not compared: a
    // row with a warning is checked against the numbering held before the dialog was accepted.
    QTest::newRow("illegal characters") << "a.b" << 0 << QByteArray() << -1
                                        << "The file name contains illegal characters";
    // Needs the file made by the first row. It asks for the other type under the same name, so a
    // first word still reading Task23 shows that the existing file was not overwritten.
    QTest::newRow("already exists") << "pump" << 1 << QByteArray("Task23") << -1
                                    << "File\"pump\"Already exists";
}

void tst_LegacyPlcPage::addingAFile()
{
    QFETCH(QString, name);
    QFETCH(int, typeIndex);
    QFETCH(QByteArray, firstWord);
    QFETCH(int, taskType);
    QFETCH(QString, warning);

    // The button is looked up inside the file list because names are searched from the object
    // given, and other lists of the page have buttons of their own.
    QVERIFY(click(item(QStringLiteral("Add"), find(QStringLiteral("fileList")))));
    QObject* dialog = find(QStringLiteral("fileAdd"));
    KTRY_VERIFY(dialog->property("opened").toBool());
    // Each Add starts a new name: the row before left one in the field.
    QObject* field = dialog->property("nameField").value<QObject*>();
    QCOMPARE(field->property("text").toString(), QString());
    dialog->property("typeBox").value<QObject*>()->setProperty("currentIndex", typeIndex);
    field->setProperty("text", name);
    // Kept so that a refusal can be shown to leave the data object's numbering as it was.
    const int before = admin->taskType;
    QMetaObject::invokeMethod(dialog, "accept");

    QCOMPARE(firstLine(programPath(name)), firstWord);
    QObject* box = dialog->property("warning").value<QObject*>();
    // An empty warning marks the rows that must succeed. They end inside this branch, with the new
    // name listed and highlighted; the rest of the case is for refused names.
    if (warning.isEmpty()) {
        QCOMPARE(admin->taskType, taskType);
        QCOMPARE(box->property("visible").toBool(), false);
        QObject* view = find(QStringLiteral("fileView"));
        QVERIFY(listedNames(view).contains(name));
        QCOMPARE(view->property("highLightText").toString(), name);
        KTRY_VERIFY(!dialog->property("visible").toBool());
        return;
    }
    QCOMPARE(admin->taskType, before);
    KTRY_VERIFY(box->property("opened").toBool());
    QCOMPARE(box->property("text").toString(), warning);
    // The warning's OK brings the dialog back, the refused name in it to be
    // corrected.
    KTRY_VERIFY(!dialog->property("visible").toBool());
    QMetaObject::invokeMethod(box, "accept");
    KTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(field->property("text").toString(), name);
    // Leaves the dialog closed for the next row, which opens it again and expects an empty name
    // field.
    QMetaObject::invokeMethod(dialog, "reject");
    KTRY_VERIFY(!dialog->property("visible").toBool());
}

void tst_LegacyPlcPage::openingShowsTheProgramsTables()
{
    writeProgram(QStringLiteral("opened"), QStringLiteral("Delay 00:00:02.00"));
    QVERIFY(openByDoubleClick(QStringLiteral("opened")));
    KTRY_COMPARE(stackIndex(), 1);
    QCOMPARE(files->currentFileName, QStringLiteral("opened"));
    QCOMPARE(admin->programFilePath, programPath(QStringLiteral("opened")));
    O_OTaskTableModel* table = admin->taskTables.value(3);
    // The Delay row and the END row. writeProgram() has emptied the tables, so both were read back
    // from the file.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->index(0, Explain).data().toString(), QStringLiteral("Delay 00:00:02.00"));
    QObject* view = find(QStringLiteral("fileView"));
    // The selected row is compared with the name's place in the model, because the number depends
    // on which files earlier cases left in the list.
    QCOMPARE(view->property("selectIndex").toInt(), listedNames(view).indexOf(QStringLiteral("opened")));
}

void tst_LegacyPlcPage::aFileThatCannotBeOpenedIsSaid()
{
    const QString before = files->currentFileName;
    QObject* view = find(QStringLiteral("fileView"));
    // The view's signal is raised directly, since a file that does not exist has no row to double
    // click.
    QMetaObject::invokeMethod(view, "doubleClicked", Q_ARG(QString, QStringLiteral("nowhere")));
    KTRY_COMPARE(shownMessage(), QStringLiteral("File\"nowhere\"Open failed!"));
    // The program open before stays the open one.
    QCOMPARE(files->currentFileName, before);
    QCOMPARE(stackIndex(), 0);
}

// A text file that is no program is refused untouched; the program open
// before keeps its tables and its pending edit.
void tst_LegacyPlcPage::aFileThatIsNoProgramIsRefused()
{
    writeProgram(QStringLiteral("kept open"), QStringLiteral("Delay 00:00:06.00"));
    QVERIFY(openByDoubleClick(QStringLiteral("kept open")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("kept open")));
    backToFiles();
    // Makes three rows in task 3: the Delay from the file, this one and the END row. The count is
    // checked again after the refusal.
    admin->taskTables.value(3)->addCommand(QStringLiteral("Delay 00:00:07.00"), QString());
    QVERIFY(admin->autosaveTimer.isActive());
    QFile list(programPath(QStringLiteral("shopping")));
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write("milk\neggs\n");
    // Closed before the open is tried, so the bytes are on disk and the same QFile can be opened
    // again for reading.
    list.close();
    // Created after the first program is open, so its count covers the refused open alone. The
    // page's box names the file while this signal carries the full path and the reason.
    QSignalSpy said(admin, &O_OData::popUpMessage);

    QVERIFY(openByDoubleClick(QStringLiteral("shopping")));
    KTRY_COMPARE(shownMessage(), QStringLiteral("File\"shopping\"Open failed!"));
    QCOMPARE(said.size(), 1);
    QVERIFY(said.first().first().toString().endsWith(
            QStringLiteral("%1 is not a program file: nothing was opened").arg(programPath(QStringLiteral("shopping")))));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(list.readAll(), QByteArray("milk\neggs\n"));
    QCOMPARE(admin->programFilePath, programPath(QStringLiteral("kept open")));
    QCOMPARE(files->currentFileName, QStringLiteral("kept open"));
    QCOMPARE(files->absoluteFileName, programPath(QStringLiteral("kept open")));
    QCOMPARE(admin->taskTables.value(3)->rowCount(), 3);
    QVERIFY(admin->autosaveTimer.isActive());
}

void tst_LegacyPlcPage::noTablesWithoutAnOpenFile()
{
    files->currentFileName.clear();
    QObject* stack = find(QStringLiteral("plcStackLayout"));
    stack->setProperty("currentIndex", 1);
    // Read straight after asking for index 1: without a name for the open file, the page's guard
    // has already put the stack back to 0.
    QCOMPARE(stackIndex(), 0);
    // Unchecking the folder button asks for the tables: refused the same way.
    QQuickItem* folder = item(QStringLiteral("folderButton"));
    QVERIFY(click(folder));
    QCOMPARE(stackIndex(), 0);
    // The click would uncheck the button. Finding it checked again shows that the button follows
    // the refused change and still stands for the file lists.
    QCOMPARE(folder->property("checked").toBool(), true);
}

void tst_LegacyPlcPage::readEditToggle_data()
{
    QTest::addColumn<bool>("fileOpen");
    QTest::addColumn<int>("stack");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("message");

    QTest::newRow("on the file view") << true << 0 << false << "(Read)" << QString();
    QTest::newRow("no file open") << false << 1 << false << "(Read)" << "you need to open a file before editing.";
    QTest::newRow("tables of an open file") << true << 1 << true << "(Edit)" << QString();
}

void tst_LegacyPlcPage::readEditToggle()
{
    QFETCH(bool, fileOpen);
    QFETCH(int, stack);
    QFETCH(bool, checked);
    QFETCH(QString, label);
    QFETCH(QString, message);

    // The name has to be set before the stack moves, or the guard would send index 1 back to 0.
    // The row without an open file therefore clears it again once the stack stands where the row
    // wants it.
    files->currentFileName = QStringLiteral("pump");
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", stack);
    QCOMPARE(stackIndex(), stack);
    if (!fileOpen)
        files->currentFileName.clear();
    QObject* toggle = find(QStringLiteral("readEditToggle"));
    QObject* bar = find(QStringLiteral("toolBar"));
    // These signals are looked up by their text because the tool bar is held as a plain QObject
    // here, with no C++ type that declares them.
    QSignalSpy editing(bar, SIGNAL(editing()));
    QSignalSpy reading(bar, SIGNAL(reading()));
    QVERIFY(click(item(QStringLiteral("readEditToggle"))));

    QCOMPARE(toggle->property("checked").toBool(), checked);
    QCOMPARE(toggle->property("textName").toString(), label);
    QCOMPARE(editing.count(), checked ? 1 : 0);
    QCOMPARE(find(QStringLiteral("editModePLC"))->property("visible").toBool(), checked);
    QCOMPARE(find(QStringLiteral("editList"))->property("visible").toBool(), checked);
    // The controller's operations need the tables in view and the switch on (Read). In the row
    // without an open file both hold, so the list stays visible although editing was refused.
    QCOMPARE(find(QStringLiteral("controllerList"))->property("visible").toBool(), !checked && stack == 1);
    QCOMPARE(shownMessage(), message);
    // On the file view the switch falls back to (Read) and says so at least once; the number of
    // times is left open.
    if (stack == 0 && fileOpen)
        QVERIFY(reading.count() >= 1);
    if (checked) {
        QVERIFY(click(item(QStringLiteral("readEditToggle"))));
        QCOMPARE(toggle->property("textName").toString(), QStringLiteral("(Read)"));
        // A count of exactly one, taken after the second click, also shows that going into edit
        // mode did not raise reading().
        QCOMPARE(reading.count(), 1);
    }
    files->currentFileName.clear();
}

void tst_LegacyPlcPage::switcherRows_data()
{
    QTest::addColumn<int>("numbering");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("menu");

    // The last row of a numbering is the menu: 22 of 23 and 66 of 67. Row 22 is tested under both,
    // once as "(M)" and once as an ordinary task. The label of row 5 has a leading zero.
    QTest::newRow("23: row 5") << 23 << 5 << "05" << false;
    for (int row = 18; row <= 21; ++row)
        QTest::addRow("23: row %d shows its table", row) << 23 << row << QString::number(row) << false;
    QTest::newRow("23: row 22 is the menu") << 23 << 22 << "(M)" << true;
    QTest::newRow("67: row 22 is a task") << 67 << 22 << "22" << false;
    QTest::newRow("67: row 66 is the menu") << 67 << 66 << "(M)" << true;
}

void tst_LegacyPlcPage::switcherRows()
{
    QFETCH(int, numbering);
    QFETCH(int, row);
    QFETCH(QString, label);
    QFETCH(bool, menu);

    admin->set_taskType(numbering);
    files->currentFileName = QStringLiteral("pump");
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 1);
    auto* switcher = item(QStringLiteral("switcher"));
    KTRY_COMPARE(switcher->property("count").toInt(), numbering);
    // Scrolls the row into view so that its button exists; the lookup below is repeated until the
    // view has created it.
    QMetaObject::invokeMethod(switcher, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, 1));
    QQuickItem* button = nullptr;
    KTRY_VERIFY((button = item(QStringLiteral("row%1").arg(row), switcher)));
    QCOMPARE(button->property("text").toString(), label);

    QSignalSpy limit(admin, &O_ODataAdmin::limitButton);
    QVERIFY(click(button));
    QCOMPARE(admin->taskIndex, row);
    QCOMPARE(limit.count(), 1);
    QCOMPARE(admin->menuVisible, menu);
    QCOMPARE(button->property("checked").toBool(), true);
    QCOMPARE(find(QStringLiteral("menuTable"))->property("visible").toBool(), menu);
    // All 66 tables exist whatever the numbering. For row 5 just table5 may be visible, and for a
    // menu row none of them.
    for (int task = 0; task < 66; ++task) {
        QObject* table = find(QStringLiteral("table%1").arg(task));
        QVERIFY(table);
        QCOMPARE(table->property("visible").toBool(), !menu && task == row);
    }
    // The handler shows a task while it downloads: the switcher follows.
    emit admin->setModelVisible(3);
    QCOMPARE(admin->taskIndex, 3);
    QCOMPARE(find(QStringLiteral("table3"))->property("visible").toBool(), true);
    // Puts numbering 67 back, as the rows with 23 have changed the data object that all cases
    // share.
    admin->set_taskType(67);
    files->currentFileName.clear();
}

void tst_LegacyPlcPage::trashingTheOpenProgramEmptiesTheTables()
{
    writeProgram(QStringLiteral("doomed"), QStringLiteral("Delay 00:00:03.00"));
    QVERIFY(openByDoubleClick(QStringLiteral("doomed")));
    KTRY_COMPARE(stackIndex(), 1);
    QCOMPARE(admin->taskTables.value(3)->rowCount(), 2);
    // Back to the file lists, where the Delete button can be clicked. The program itself stays
    // open.
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 0);
    // An edit waiting to be saved must not bring the file back.
    admin->taskTables.value(3)->addCommand(QStringLiteral("Delay 00:00:04.00"), QString());
    // Makes sure that a save really is pending; without one the case would say nothing about the
    // file being written again.
    QVERIFY(admin->autosaveTimer.isActive());

    // Delete acts on the selected name, which is set directly here instead of by a click on the
    // row.
    files->selectFileName = QStringLiteral("doomed");
    QVERIFY(click(item(QStringLiteral("Delete"), find(QStringLiteral("fileList")))));
    QVERIFY(!QFile::exists(programPath(QStringLiteral("doomed"))));
    QVERIFY(QFile::exists(trashPath(QStringLiteral("doomed"))));
    QCOMPARE(files->currentFileName, QString());
    QCOMPARE(files->selectFileName, QString());
    QCOMPARE(admin->programFilePath, QString());
    // With the timer stopped and the path emptied, no delayed save is left that could write the
    // trashed program again. Task 3 is down from three rows to one.
    QVERIFY(!admin->autosaveTimer.isActive());
    QCOMPARE(admin->taskTables.value(3)->rowCount(), 1);
    QVERIFY(!listedNames(find(QStringLiteral("fileView"))).contains(QStringLiteral("doomed")));
}

void tst_LegacyPlcPage::restoringFromTheTrash()
{
    writeProgram(QStringLiteral("kept"), QStringLiteral("Delay 00:00:01.00"));
    // moveToTrash() works on the selected name. It is cleared afterwards so that the trash page
    // starts without a selection left over from this preparation.
    files->selectFileName = QStringLiteral("kept");
    QVERIFY(files->moveToTrash());
    files->selectFileName.clear();

    QObject* stack = TestSupport::findNamed(made.get(), QStringLiteral("plcStackView"));
    QVERIFY(click(item(QStringLiteral("TrashCan"), find(QStringLiteral("fileList")))));
    KTRY_COMPARE(stack->property("depth").toInt(), 2);
    // Clicked once it has slid in.
    KTRY_VERIFY(!stack->property("busy").toBool());
    QObject* trash = find(QStringLiteral("trashView"));
    // Searched under the trash page, not the whole PLC page, so a list or button of the page below
    // cannot be picked up by mistake.
    QObject* list = find(QStringLiteral("trashList"), trash);
    KTRY_VERIFY(listedNames(list).contains(QStringLiteral("kept")));
    QMetaObject::invokeMethod(list, "clicked", Q_ARG(QString, QStringLiteral("kept")));
    QCOMPARE(files->trashFileName, QStringLiteral("kept"));
    // The restore button is waited for after a name has been chosen, because click() refuses an
    // item that is not visible.
    KTRY_VERIFY(item(QStringLiteral("restore"), trash)->isVisible());
    QVERIFY(click(item(QStringLiteral("restore"), trash)));
    QVERIFY(QFile::exists(programPath(QStringLiteral("kept"))));
    QVERIFY(!QFile::exists(trashPath(QStringLiteral("kept"))));
    QVERIFY(!listedNames(list).contains(QStringLiteral("kept")));
    QCOMPARE(files->trashFileName, QString());
    QCOMPARE(shownMessage(), QString());
    // "Select All" only turns into "Deselect All" and back.
    QObject* all = find(QStringLiteral("selectAll"), trash);
    QVERIFY(click(qobject_cast<QQuickItem*>(all)));
    QCOMPARE(all->property("textName").toString(), QStringLiteral("Deselect All"));
    // The return bar takes the trash off the stack.
    QMetaObject::invokeMethod(find(QStringLiteral("trashToolBar"), trash), "returnPop");
    KTRY_COMPARE(stack->property("depth").toInt(), 1);
}

void tst_LegacyPlcPage::passwordBoxesGoByTheirTitles()
{
    RecordingPasswords passwords;
    // The data object is given the address of a local object, so it has to be detached at the end
    // of the case, before that object is destroyed.
    admin->set_plcPasswordModel(&passwords);
    QObject* dialog = find(QStringLiteral("passwordDialog"));
    emit passwords.qmlInputPassword(QStringLiteral("password error"));
    KTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("password error"));
    // The two boxes get different values, so handing them over in the wrong order would show in
    // the compare below.
    dialog->property("taskPassword").value<QObject*>()->setProperty("text", QStringLiteral("111111"));
    dialog->property("adminPassword").value<QObject*>()->setProperty("text", QStringLiteral("222222"));
    QSignalSpy said(admin, &O_OData::popUpMessage);
    QMetaObject::invokeMethod(dialog, "accept");
    // changePassword(adminPassword, cmdPassword): the task box is the command's.
    QCOMPARE(passwords.received, (QStringList{QStringLiteral("222222"), QStringLiteral("111111")}));
    // The store keeps nothing, and the Ok says so.
    QCOMPARE(said.count(), 1);
    QVERIFY(said.first().first().toString().contains(QStringLiteral("passwords were not sent")));
    KTRY_VERIFY(!dialog->property("visible").toBool());
    admin->set_plcPasswordModel(nullptr);
}

// The point-device view lists the device entries; a click marks the entry
// the operations go to, a second click takes the mark away.
void tst_LegacyPlcPage::pointingADevice()
{
    const QString imei = QStringLiteral("860000000000007");
    admin->deviceModel()->insertRow4G(imei, QString(), QStringLiteral("pump house"));
    files->currentFileName = QStringLiteral("pump");
    // The stack can go to the tables because a name was set just before. The controller's
    // operations, Point Device among them, are shown there.
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 1);
    QObject* stack = TestSupport::findNamed(made.get(), QStringLiteral("plcStackView"));
    QVERIFY(click(item(QStringLiteral("Point Device"), find(QStringLiteral("controllerList")))));
    KTRY_COMPARE(stack->property("depth").toInt(), 2);
    KTRY_VERIFY(!stack->property("busy").toBool());
    QObject* view = find(QStringLiteral("pagePointDevice"));
    QQuickItem* entry = nullptr;
    // The entry is assigned inside the wait: the pushed page may still be creating its list, and
    // each try looks it up again.
    KTRY_VERIFY((entry = item(QStringLiteral("point0"), view)));
    QCOMPARE(entry->property("imei").toString(), imei);
    QVERIFY(click(entry));
    QVERIFY(admin->containsDevice(imei));
    QCOMPARE(entry->property("pointed").toBool(), true);
    // A second click, not the second half of a double click: QTest dates
    // each click a double-click interval after the one before.
    QVERIFY(click(entry));
    QVERIFY(!admin->containsDevice(imei));
    // The device page is still on the stack here; cleanup() pops it.
    files->currentFileName.clear();
}

// Just the drawn label is shortened. The button's textName and code keep the full words, so
// whatever goes by those still finds "Download All" or "Stop Download".
void tst_LegacyPlcPage::downloadLabelsDrawDForDown()
{
    files->currentFileName = QStringLiteral("pump");
    find(QStringLiteral("plcStackLayout"))->setProperty("currentIndex", 1);
    QObject* list = find(QStringLiteral("controllerList"));
    QObject* all = find(QStringLiteral("Download All"), list);
    QVERIFY(all);
    QCOMPARE(find(QStringLiteral("label"), all)->property("text").toString(), QStringLiteral("Dload All"));
    // A label without the word Download is drawn unchanged.
    QCOMPARE(find(QStringLiteral("label"), find(QStringLiteral("Format"), list))->property("text").toString(),
             QStringLiteral("Format"));
    emit admin->downLoading();
    QCOMPARE(all->property("textName").toString(), QStringLiteral("Stop Download"));
    QCOMPARE(all->property("code").toString(), QStringLiteral("Stop Download"));
    QCOMPARE(find(QStringLiteral("label"), all)->property("text").toString(), QStringLiteral("Stop Dload"));
    // Both signals are emitted by hand, so the button goes to "Stop Download" and back without a
    // device or a transfer.
    emit admin->downLoadCompleted();
    QCOMPARE(all->property("textName").toString(), QStringLiteral("Download All"));
    files->currentFileName.clear();
}

void tst_LegacyPlcPage::downloadCurrentSendsTheEditedTask()
{
    // The controller dials the data object's own Wi-Fi direct server.
    admin->wifiDirectListenAddress = QHostAddress::LocalHost;
    // Port 0 lets the system choose a free port, so the simulator has to ask the server for the
    // real one. Address and port must be set before the server is created.
    admin->wifiDirectListenPort = 0;
    admin->createPLCWifiDirect();
    QVERIFY(admin->wifiDirectDevice && admin->wifiDirectDevice->server);
    PlcSim controller;
    QVERIFY2(controller.connectTcp(admin->wifiDirectDevice->server->serverPort()),
             qPrintable(controller.errorString()));
    // The link has to be accepted as online before it is pointed at; the download below goes to
    // the pointed device.
    KTRY_VERIFY(admin->wifiDirectOnline);
    admin->pointDevice(O_ODeviceModel::WifiDirect);

    writeProgram(QStringLiteral("edited"), QStringLiteral("Delay 00:00:02.00"));
    QVERIFY(openByDoubleClick(QStringLiteral("edited")));
    KTRY_COMPARE(stackIndex(), 1);
    auto* switcher = item(QStringLiteral("switcher"));
    // The file has its command in task 3. Task 7 is chosen because it has just one row, so what is
    // added and sent can come from the edit alone.
    QVERIFY(click(item(QStringLiteral("row7"), switcher)));
    QCOMPARE(admin->taskIndex, 7);

    // Edit mode: the palette's Delay goes into task 7, then its text is typed.
    QVERIFY(click(item(QStringLiteral("readEditToggle"))));
    QObject* palette = find(QStringLiteral("editModePLC"));
    // The palette's buttons are named by the number of their command kind, so the name is built
    // from the enum value.
    QQuickItem* delay = item(QStringLiteral("command%1").arg(O_OCommandTableModel::Delay), palette);
    KTRY_VERIFY(delay && delay->isVisible() && delay->isEnabled());
    // Clicked where the laid-out palette has put it.
    auto* paletteItem = qobject_cast<QQuickItem*>(palette);
    QQuickItem* below = item(QStringLiteral("switcherHead"));
    // The palette pushes the switcher down while it is laid out. Waiting until the switcher's head
    // lies at or below the palette's lower edge keeps the click from landing where the button no
    // longer is.
    KTRY_VERIFY(paletteItem->height() > 30
                && below->mapToScene(QPointF()).y() >= paletteItem->mapToScene(QPointF(0, paletteItem->height())).y());
    QVERIFY(click(delay));
    O_OTaskTableModel* table = admin->taskTables.value(7);
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(!table->index(0, Command).data().toString().isEmpty());
    QObject* widget = find(QStringLiteral("table7"));
    // Calls the table's QML commit function as the cell editor would, for row 0. Its arguments are
    // passed as QVariant, the type QML functions take for untyped parameters.
    QMetaObject::invokeMethod(widget, "commit", Q_ARG(QVariant, 0), Q_ARG(QVariant, 1),
                              Q_ARG(QVariant, QStringLiteral("Delay 00:00:05.00")));
    QCOMPARE(table->index(0, Explain).data().toString(), QStringLiteral("Delay 00:00:05.00"));
    QVERIFY(admin->autosaveTimer.isActive());
    // Back to (Read), because the controller's operations, with Download Current among them, are
    // hidden while editing.
    QVERIFY(click(item(QStringLiteral("readEditToggle"))));

    QVERIFY(click(item(QStringLiteral("Download Current"), find(QStringLiteral("controllerList")))));
    // Exactly one task image: the current task is sent and not the other tasks of the program.
    KTRY_COMPARE(controller.frameCount(PlcSim::Kind::TaskImage), 1);
    const QByteArray image = controller.image(7);
    // The byte at offset 15 of the image carries the task number, so this ties the frame to task
    // 7.
    QCOMPARE(quint8(image.at(15)), quint8(7));
    // Read back as the controller would send it: the typed command is there.
    O_OTaskImageContext context;
    // The decoder has to be told the same numbering and task the image was made for; 67 is what
    // writeProgram() put into the file.
    context.numbering = 67;
    context.task = 7;
    context.olderBase = true;
    const O_OTaskImageCodec::Decoded decoded =
        O_OTaskImageCodec::decode(QString::fromLatin1(controller.uploadImage(7).toHex().toUpper()), context);
    // The check code and the task number are tested before the rows, so a damaged or misplaced
    // image is reported as such and not as a wrong command text.
    QVERIFY(decoded.checkCodeOk);
    QCOMPARE(decoded.taskNumber, 7);
    QVERIFY2(!decoded.rows.isEmpty(), qPrintable(decoded.messages.join(QLatin1Char('\n'))));
    // simplified() strips and joins white space, so padding in the decoded line does not matter
    // and the typed text alone is compared.
    QCOMPARE(decoded.rows.first().simplified(), QStringLiteral("Delay 00:00:05.00"));

    // The delayed save writes what was typed into the open file.
    admin->centralToFile();
    // The save was called directly instead of waiting for the timer, so the file can be read at
    // once.
    QFile saved(programPath(QStringLiteral("edited")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(saved.readAll().contains("Delay 00:00:05.00"));
    // Takes the mark off the Wi-Fi direct entry, as the simulated controller goes away when the
    // case returns.
    admin->clearDevice(O_ODeviceModel::WifiDirect);
}

QTEST_MAIN(tst_LegacyPlcPage)
#include "tst_legacyplcpage.moc"
