// The legacyplc root opens programs where it shows them: a double click in
// its file list and its Open File put the program into the older data
// object's tables, on the open/switch/save rules of that object (a file that
// is no program is refused, the pending edit is on a file before the switch),
// and closing the window writes an edit still waiting for its save.
#include "Folder.h"
#include "FolderItem.h"
#include "ItemFind.h"
#include "KTry.h"
#include "O_OButtonCenterText.h"
#include "O_OButtonUnderText.h"
#include "O_ODelayedSave.h"
#include "O_OTaskTableModel.h"
#include "PageProgramPLCRig.h"
#include "PageProgramToolBar.h"
#include "SwitchTaskItem.h"
#include "TempDocuments.h"
#include "TestSupport.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QFileDialog>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {

// The folder is read from the QtMyFile singleton on each call, so the path follows the store the
// application itself works on. Pass the bare name: "first" gives the save folder's first.txt.
QString programPath(const QString& name)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
}

// A file that cannot be opened and an empty file both come back as empty bytes, so a failed read
// makes the content checks below fail instead of stopping the program.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. The byte count is compared so that a short write counts as failure,
// and the QFile closes on return, before the application opens the path.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Compares the whole Explain text of each row, so "Jump 002" does not match a longer text that
// merely contains it.
bool holds(O_OTaskTableModel* table, const QString& detail)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->data(table->index(row, Explain)).toString() == detail)
            return true;
    return false;
}

// Takes the bytes from the source tree's test data. The cases write copies under the temporary
// documents and leave these originals unchanged.
QByteArray golden(const QString& name)
{
    return readAll(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name);
}

} // namespace

// The cases share one window and one data object, so a program opened in one case is still open in
// the next. Their order matters too: the file "existing", written by the first row of the
// double-click case, is opened again by later cases.
class tst_LegacyPlcFiles : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageProgramPLCRig rig;
    O_ODataAdmin* admin = nullptr;
    QStringList messages;

    QtMyFile* files() const { return QtMyFile::instance(); }
    int stackIndex() const { return rig.page->plcStackLayout->property("currentIndex").toInt(); }
    // Matches the end of a line, so a message may carry other text in front of the expected one.
    bool said(const QString& text) const
    {
        for (const QString& line : messages)
            if (line.endsWith(text))
                return true;
        return false;
    }
    // The file list as the user sees it: back in file mode, the list
    // rebuilt, then a real double click on the entry of `name`.
    bool doubleClick(const QString& name)
    {
        rig.page->pageProgramToolBar->fileButton->root->setChecked(true);
        Folder* folder = rig.page->folder;
        folder->refresh();
        FolderItem* entry = nullptr;
        // The entries are looked up afresh on each poll, because the refreshed list may not be
        // laid out yet. An entry counts once it is visible and has a width; before that its centre
        // would be no usable place to click.
        const bool listed = QTest::qWaitFor([&] {
            for (FolderItem* item : folder->sections.value(0).fileItems)
                if (item && folder->programOf(item) == name && item->root && item->root->isVisible()
                    && item->root->width() > 0)
                    entry = item;
            return entry != nullptr;
        });
        if (!listed)
            return false;
        QQuickItem* button = entry->root;
        // The entry's own centre is turned into scene coordinates because the mouse event is sent
        // to the window, not to the entry.
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseDClick(rig.window, Qt::LeftButton, Qt::NoModifier, centre);
        // True means that the double click was delivered, not that the program opened. Callers
        // wait for programFilePath to change, or for the refusal message.
        return true;
    }
    void edit(const QString& detail)
    {
        // Goes through the table model of task 0, as an edit in the page would, and so starts the
        // autosave timer that the cases check. The second argument leaves the annotation empty.
        admin->taskTables.value(0)->addCommand(detail, QString());
    }

private slots:
    void initTestCase();
    void init();
    void attributeHeaderShowsItsTextsFromTheStart();
    void doubleClickOpensIntoTheDataObject_data();
    void doubleClickOpensIntoTheDataObject();
    void openFileOpensIntoTheDataObject();
    void aFileThatIsNoProgramIsRefused();
    void aSwitchSavesThePendingEditFirst();
    void runStopPairsFollowTheProgram();
    // Last: it closes the window.
    void closingTheWindowWritesTheEdit();
};

void tst_LegacyPlcFiles::initTestCase()
{
    // A failure here ends initTestCase, and Qt Test then runs none of the cases, so no program
    // file is written without a valid temporary home.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageProgramPLCRig::startUp();
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    admin = O_ODataAdmin::dataAdmin;
    QVERIFY(admin);
    // Far beyond any case: only a switch or the close writes.
    admin->autosaveInterval = 600000;
    // Both message signals feed one list, so said() finds a text whichever of the two carried it.
    connect(app, &Application::popUpMsgBottom, this, [this](const QString& line) { messages << line; });
    connect(app, &Application::addMsgBottom, this, [this](const QString& line) { messages << line; });
    // Qt's own dialog lives in this process, where the Open File case can see it become visible
    // and close it. A platform dialog might not follow those calls.
    app->programFileDialog.setOption(QFileDialog::DontUseNativeDialog);
    // Otherwise closing the last window would ask the application to quit while the last case
    // still has its checks to make.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void tst_LegacyPlcFiles::init()
{
    // Runs before each data row as well as each case, so said() cannot be satisfied by a message
    // from an earlier one.
    messages.clear();
}

// Before any command is chosen, the band under the palette names its columns.
void tst_LegacyPlcFiles::attributeHeaderShowsItsTextsFromTheStart()
{
    rig.showProgramming();
    const QStringList expected{QStringLiteral("Attribute"), QStringLiteral("AttributeValue")};
    for (int column = 0; column < 2; ++column) {
        auto* text = qobject_cast<QQuickText*>(
                TestSupport::findNamed(rig.window->contentItem(), QStringLiteral("attributeHeader_%1").arg(column)));
        QVERIFY(text);
        KTRY_VERIFY(text->isVisible());
        QCOMPARE(text->text(), expected.at(column));
    }
    // Puts the stack back on the file lists, where the following cases do their double clicks.
    rig.page->plcStackLayout->setProperty("currentIndex", 0);
}

void tst_LegacyPlcFiles::doubleClickOpensIntoTheDataObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("justAdded");
    QTest::addColumn<int>("numbering");
    QTest::newRow("an existing program") << "existing" << false << 67;
    QTest::newRow("a program just added") << "old1" << true << 23;
}

// Runs once for a prepared file and once for a file made by addProgramFile, which returns an empty
// string on success. The full67 copy gives task 0 five rows, while the program just added has a
// single row there.
void tst_LegacyPlcFiles::doubleClickOpensIntoTheDataObject()
{
    QFETCH(QString, name);
    QFETCH(bool, justAdded);
    QFETCH(int, numbering);
    if (justAdded)
        QCOMPARE(PageProgramPLC::addProgramFile(name, numbering), QString());
    else
        QVERIFY(writeAll(programPath(name), golden(QStringLiteral("full67.txt"))));

    QVERIFY(doubleClick(name));
    // Opening may finish after the click, so the path is waited for. The plain compares after it
    // require the name, the path and the numbering to be in place by then.
    KTRY_COMPARE(admin->programFilePath, programPath(name));
    QCOMPARE(files()->currentFileName, name);
    QCOMPARE(files()->absoluteFileName, programPath(name));
    QCOMPARE(admin->taskType, numbering);
    // The programming area shows the switcher and the tables.
    KTRY_COMPARE(stackIndex(), 1);
    KTRY_VERIFY(rig.switcher->listView->isVisible());
    O_OTaskTableModel* table = admin->taskTables.value(0);
    QCOMPARE(table->rowCount(), justAdded ? 1 : 5);
    if (!justAdded)
        QCOMPARE(table->data(table->index(0, Explain)).toString(), QStringLiteral("Output Y00 ON"));
}

void tst_LegacyPlcFiles::openFileOpensIntoTheDataObject()
{
    // This path is built from the documents folder and not by programPath(), so the case shows
    // that a chosen file is opened, and later saved, where it lies.
    const QString elsewhere = home.documents() + QStringLiteral("/chosen.txt");
    QVERIFY(writeAll(elsewhere, golden(QStringLiteral("full23.txt"))));
    PageProgramToolBar* bar = rig.page->pageProgramToolBar;
    bar->fileOpenOperation(PageProgramToolBar::OpenFile);
    QFileDialog* dialog = bar->programFileDialog();
    KTRY_VERIFY(dialog->isVisible());
    // Emitting the signal stands in for the user's choice. The reject() after it closes the dialog
    // without choosing a file a second time.
    emit dialog->fileSelected(elsewhere);
    dialog->reject();
    KTRY_COMPARE(admin->programFilePath, elsewhere);
    QCOMPARE(files()->absoluteFileName, elsewhere);
    QCOMPARE(admin->taskType, 23);
    KTRY_COMPARE(stackIndex(), 1);
    // An edit is saved to that file when another program is opened.
    edit(QStringLiteral("Jump 001"));
    QVERIFY(admin->autosaveTimer.isActive());
    QVERIFY(doubleClick(QStringLiteral("existing")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("existing")));
    // The tabs on both sides tie the match to one whole field of the saved line.
    QVERIFY(readAll(elsewhere).contains("\tJump 001\t"));
    QVERIFY(said(Tr::instance()->fileSavedText(elsewhere)));
}

void tst_LegacyPlcFiles::aFileThatIsNoProgramIsRefused()
{
    const QString list = programPath(QStringLiteral("shopping"));
    QVERIFY(writeAll(list, "milk\neggs\nbread\n"));
    QVERIFY(doubleClick(QStringLiteral("existing")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("existing")));
    edit(QStringLiteral("Jump 002"));

    QVERIFY(doubleClick(QStringLiteral("shopping")));
    // The refusal is waited for before anything else is compared. Without it the checks below
    // could pass simply because the double click had not been handled yet.
    KTRY_VERIFY2(said(QStringLiteral("%1 is not a program file: nothing was opened").arg(list)),
                 qPrintable(messages.join('\n')));
    QCOMPARE(readAll(list), QByteArray("milk\neggs\nbread\n"));
    QCOMPARE(admin->programFilePath, programPath(QStringLiteral("existing")));
    QCOMPARE(files()->currentFileName, QStringLiteral("existing"));
    QVERIFY(holds(admin->taskTables.value(0), QStringLiteral("Jump 002")));
    // A timer still running shows that the refused open neither wrote nor dropped the edit "Jump
    // 002": it stays pending on "existing".
    QVERIFY(admin->autosaveTimer.isActive());
}

void tst_LegacyPlcFiles::aSwitchSavesThePendingEditFirst()
{
    QVERIFY(writeAll(programPath(QStringLiteral("first")), golden(QStringLiteral("full67.txt"))));
    QVERIFY(writeAll(programPath(QStringLiteral("second")), golden(QStringLiteral("full23.txt"))));
    QVERIFY(doubleClick(QStringLiteral("first")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("first")));
    edit(QStringLiteral("Jump 003"));
    QVERIFY(doubleClick(QStringLiteral("second")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("second")));
    QVERIFY(readAll(programPath(QStringLiteral("first"))).contains("\tJump 003\t"));
    // The second file must equal its source byte for byte: the edit went to the path open before
    // the switch, and opening a program does not rewrite it.
    QCOMPARE(readAll(programPath(QStringLiteral("second"))), golden(QStringLiteral("full23.txt")));
}

// Each row's Rn/Stp pair shows its task's run/stop default, as the opened
// program gives it (full67: tasks 0, 5, 60 and 64 run, the others stop).
void tst_LegacyPlcFiles::runStopPairsFollowTheProgram()
{
    QVERIFY(writeAll(programPath(QStringLiteral("runstop")), golden(QStringLiteral("full67.txt"))));
    QVERIFY(doubleClick(QStringLiteral("runstop")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("runstop")));
    KTRY_COMPARE(rig.switcher->items.size(), 67);
    // The sample takes running rows together with their neighbours, so a shift by one would show:
    // 4 and 6 must stop while 5 runs, and 61 must stop while 60 runs.
    for (int row : {0, 1, 4, 5, 6, 17, 60, 61, 64}) {
        const bool runs = row == 0 || row == 5 || row == 60 || row == 64;
        SwitchTaskItem* item = rig.row(row);
        QVERIFY(item && item->run && item->stop);
        KTRY_COMPARE_WITH_TIMEOUT(item->run->root->isChecked(), runs, TestSupport::hangLimitMs);
        QCOMPARE(item->stop->root->isChecked(), !runs);
    }
}

void tst_LegacyPlcFiles::closingTheWindowWritesTheEdit()
{
    QVERIFY(writeAll(programPath(QStringLiteral("closing")), golden(QStringLiteral("full67.txt"))));
    QVERIFY(doubleClick(QStringLiteral("closing")));
    KTRY_COMPARE(admin->programFilePath, programPath(QStringLiteral("closing")));
    edit(QStringLiteral("Jump 004"));
    // The running timer shows that the edit is still waiting. With an interval of ten minutes it
    // cannot fire within the case, so the write checked below comes from the way out.
    QVERIFY(admin->autosaveTimer.isActive());
    // Closing the root's window ends the program; on the way out the
    // application flushes every pending save, as aboutToQuit does here.
    rig.window->close();
    O_ODelayedSave::flushAll();
    QVERIFY(readAll(programPath(QStringLiteral("closing"))).contains("\tJump 004\t"));
}

QTEST_MAIN(tst_LegacyPlcFiles)
#include "tst_legacyplcfiles.moc"
