/*
 * Drives the Lua tab with mouse clicks in a running window and checks the outcome in button
 * properties, files on disk, message lines and the counters of a simulated module. initTestCase
 * starts the application once, and the cases share its window, page and bar, so what one case
 * leaves behind is what the next one finds. detectConnection makes the pseudo-terminal, the
 * simulator and the driver that the cases after it use, and those skip when there is no driver.
 * Objects that live in worker threads are read through inThreadOf, and texts gathered in lines
 * tell when work in the background has got somewhere. The last case takes the port away, so
 * nothing that needs the module can follow it.
 */
#include "Air724Sim.h"
#include "Application.h"
#include "FastAnimations.h"
#include "FolderAir724.h"
#include "KTry.h"
#include "ListedPorts.h"
#include "LuaTabStart.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724Device.h"
#include "O_OAir724ToolBar.h"
#include "O_OBlockingCall.h"
#include "O_OButtonTextImage.h"
#include "O_OComAdminPlus.h"
#include "O_ODeviceAir724.h"
#include "O_OLayout.h"
#include "O_OSerialPortCreator.h"
#include "O_OStackLayoutView.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OThread.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "Tr.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSerialPort>
#include <QtQuick/private/qquicklistview_p.h>

#include <algorithm>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

#include <algorithm>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using TestSupport::inThreadOf;

// Makes the parent folders first, because QFile::open creates a file but no folder. An existing
// file is truncated, and a short write counts as failure. The file is closed when the function
// returns, so a caller can read it at once.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison
// tells a missing file from an empty one and shows it in the failure message.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Tints are compared as exact colours: gray marks a button with nothing to act on, and transparent
// means that the icon is drawn in its own colours.
const QColor gray(0x80, 0x80, 0x80);
const QColor none(Qt::transparent);
// Given to the simulator and expected back in the online line, which shows that the answer came
// from this module.
const QString imei = QStringLiteral("861234567890123");

using Row = O_OAir724ToolBar::Row;

} // namespace

// The Lua tab's tool bar in the real page and window: its rows, the folder
// step, the edit actions on the current editor, the tints that show state,
// and the module actions against the simulated module on a pseudo-terminal.
class tst_Air724ToolBar : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // The current folder for the whole run, and the place of the files that openByHand opens from
    // outside the script folder.
    QTemporaryDir work;
    // Put back in cleanupTestCase, so that the process has left the temporary folder before the
    // member above removes it.
    QString startFolder;
    QQuickWindow* window = nullptr;
    O_OAir724* page = nullptr;
    O_OAir724ToolBar* bar = nullptr;
    // Message texts of the whole run, never cleared. A case notes lines.size() before it acts and
    // looks only from there on, so an equal line from an earlier case cannot satisfy it.
    QStringList lines;
    // Declared before module, so that the simulator, which has one end of the terminal open, is
    // destroyed first.
    std::unique_ptr<PtyPair> pty;
    // The port is listed and opened by a name of its own: a pseudo-terminal's
    // number is soon given to another test's, so only a name of our own can
    // vanish for good when the adapter is unplugged.
    QTemporaryDir linkFolder;
    // Path of a symbolic link to the terminal end that the application opens. detectConnection
    // makes it and thirdFailedReopeningSearchesAgain removes it.
    QString portLink;
    std::unique_ptr<Air724Sim> module;
    TestSupport::ListedPorts listed;

    O_OButtonTextImage* button(int row, int index);
    void press(int row, int index);
    // Goes through button(), so reading a tint may scroll the row to bring the button into being.
    QColor tint(int row, int index) { return button(row, index)->image->color(); }
    // The button's checkable part is its background item. The checked state is the step: checked
    // shows the folder tree, unchecked the editors.
    QQuickItemDelegate* folder() { return qobject_cast<QQuickItemDelegate*>(bar->folderButton->background); }
    void openScript(const QString& name, const QByteArray& text);
    bool waitForLine(const QString& part, int from, int ms = 8000);
    // Null until a search has found the module. The pointer is read in the controller's own
    // thread, because that thread may be changing it while a case runs.
    O_ODeviceAir724* driver()
    {
        return inThreadOf(page->device, [this] { return page->device->deviceAir724; });
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rows_data();
    void rows();
    void folderStepWithoutScript();
    void folderStepWithScript();
    void openByHand_data();
    void openByHand();
    void editActions();
    void undoRedoAndSaveTints();
    void downloadButtonShowsTheState();
    // Qt Test runs the slots in the order of their declaration, and from here on the cases need
    // it: this one finds the module, the following ones use it, and the last one unplugs it.
    void detectConnection();
    void compileWithoutDownload();
    void stopDownload();
    void closePort();
    void thirdFailedReopeningSearchesAgain();
};

void tst_Air724ToolBar::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    startFolder = QDir::currentPath();
    // The build writes its identifier header into the working folder.
    QVERIFY(QDir::setCurrent(work.path()));
    listed.start();
    // The call fills in window and page. Both message signals end in the one list, so a case need
    // not know which of them carries a text. With this as the context object the slots run in the
    // test's thread, even for a signal emitted by a worker, so lines needs no lock.
    TestSupport::startOnLuaTab(window, page, [this] {
        connect(app, &Application::popUpMsgBottom, this, [this](const QString& line) { lines << line; });
        connect(app, &Application::addMsgBottom, this, [this](const QString& line) { lines << line; });
    });
    // A failed check inside a helper returns only from that helper, so page may still be null here
    // and must not be used.
    if (QTest::currentTestFailed())
        return;
    bar = page->toolBar;
}

void tst_Air724ToolBar::cleanupTestCase()
{
    // The simulator goes before the terminal it has opened.
    module.reset();
    pty.reset();
    QDir::setCurrent(startFolder);
}

// A list view makes its delegates only around the visible part, so a button further along may not
// exist yet. It is then scrolled into view and looked up once more. The result can still be null
// while the view is being laid out, so callers that come early retry.
O_OButtonTextImage* tst_Air724ToolBar::button(int row, int index)
{
    if (!bar->button(row, index))
        bar->listView(row)->positionViewAtIndex(index, QQuickItemView::Contain);
    return bar->button(row, index);
}

// Sends a real click through the window, so the item must be visible and within the scene. A
// failed check ends only this helper, and the calling case runs on.
void tst_Air724ToolBar::press(int row, int index)
{
    O_OButtonTextImage* target = button(row, index);
    QVERIFY(target);
    QVERIFY2(target->isVisible(), "the button's row is hidden");
    // Aims at the middle across and a third of the way down: on a button 60 by 60 that is the
    // point (30, 20).
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 3)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

// Puts a script into the application's own script folder, opens it and steps to the editors. The
// file has to exist before openScript, and the script has to be open before the folder button is
// unchecked, since without one the button checks itself again.
void tst_Air724ToolBar::openScript(const QString& name, const QByteArray& text)
{
    QVERIFY(writeFile(QtMyFile::instance()->saveDirAir + QLatin1Char('/') + name + QStringLiteral(".h"), text));
    QVERIFY(page->folder->openScript(name));
    folder()->setChecked(false);
    QCOMPARE(page->stackViewContent->currentIndex, 1);
}

// Polls the lines from index from onwards until one contains part. qWait runs the event loop
// between two looks, which is what delivers the queued messages; a plain sleep would never see
// them. On timeout the lines that did come are logged and false is returned.
bool tst_Air724ToolBar::waitForLine(const QString& part, int from, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        for (const QString& line : lines.mid(from))
            if (line.contains(part))
                return true;
        QTest::qWait(20);
    }
    qWarning() << "waited for" << part << "got" << lines.mid(from);
    return false;
}

// One data row for each tool bar row. grayAtStart lists button indices, and the captions are taken
// from Tr so that they match whatever language is in use.
void tst_Air724ToolBar::rows_data()
{
    Tr* tr = Tr::instance();
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("icons");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<int>>("grayAtStart");
    QTest::newRow("file") << int(Row::FileAdd) << QStringList{"addBlue.png", "deleteFile.png", "backup.png"}
                          << QStringList{tr->add, tr->Delete, tr->backup} << QList<int>{};
    QTest::newRow("open") << int(Row::FileOpen) << QStringList{"openFile.png"} << QStringList{"Open File"}
                          << QList<int>{};
    QTest::newRow("module") << int(Row::Air724)
                            << QStringList{"pointDevice.png", "DetectConnection.png", "lua.png", "downloadAll.png",
                                   "restart.png"}
                            << QStringList{tr->pointDevice, tr->detectConnection, tr->compile,
                                   QStringLiteral("Compile Download"), tr->restart}
                            << QList<int>{};
    // At the start there is nothing to undo, redo or save and no port is open, hence gray at 0, 1,
    // 6 and 7. The buttons from copy to delete carry no tint.
    QTest::newRow("edit") << int(Row::Edit)
                          << QStringList{"undo.png", "redo.png", "copy.png", "cut.png", "paste.png", "delete.png",
                                 "save.png", "disconnected.png"}
                          << QStringList{tr->undo, tr->redo, tr->copy, tr->cut, tr->paste, tr->Delete, tr->saveNow,
                                 tr->joined(tr->close, "COM")}
                          << QList<int>{0, 1, 6, 7};
    QTest::newRow("debug") << int(Row::Debug)
                           << QStringList{"Debug.png", "Up1All.png", "Down1All.png", "ForceJumpAll.png",
                                  "QuickenAll.png", "Up1.png", "Down1.png", "ForceJump.png", "Quicken.png"}
                           << tr->debugRowCaptions()
                           << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
}

void tst_Air724ToolBar::rows()
{
    QFETCH(int, row);
    QFETCH(QStringList, icons);
    QFETCH(QStringList, captions);
    QFETCH(QList<int>, grayAtStart);
    QQuickListView* view = bar->listView(row);
    QVERIFY(view);
    QCOMPARE(view->count(), icons.size());
    QCOMPARE(view->orientation(), QQuickListView::Horizontal);
    QCOMPARE(view->spacing(), 2.0);
    // The module, edit and debug rows show with the editors; debug never.
    if (row >= Row::Air724) {
        QVERIFY(!view->isVisible());
        bar->editGroup->setVisible(true);
    }
    QCOMPARE(view->isVisible(), row != Row::Debug);
    // Shown only for the checks below, so that its buttons are laid out, and hidden again after
    // the loop.
    if (row == Row::Debug)
        view->setVisible(true);
    for (int i = 0; i < icons.size(); ++i) {
        KTRY_VERIFY(button(row, i));
        O_OButtonTextImage* b = button(row, i);
        QCOMPARE(b->image->source(), QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/") + icons.at(i)));
        QVERIFY2(!b->image->image().isNull() || b->image->status() == QQuickImageBase::Ready,
            qPrintable(icons.at(i) + QStringLiteral(" not loaded")));
        QCOMPARE(b->text->text(), captions.at(i));
        QCOMPARE(b->image->color(), grayAtStart.contains(i) ? gray : none);
        // Buttons as high as the bar, square unless a word of the caption
        // needs more ("Connection"): the caption shows whole.
        QCOMPARE(b->height(), 60.0);
        // A caption whose widest word needs 74 gives a width of 74, one that needs 40 gives 60.
        // Retried because the layout may settle later than the button appears.
        KTRY_COMPARE(b->width(), std::max(60.0, b->captionWordsWidth()));
        KTRY_VERIFY2(!b->text->truncated(), qPrintable(b->text->text()));
        // Holding a button down repeats it only in the debug row, and there not for the first
        // button.
        const bool repeats = qobject_cast<QQuickAbstractButton*>(b->background)->autoRepeat();
        QCOMPARE(repeats, row == Row::Debug && i > 0);
    }
    if (row == Row::Debug)
        view->setVisible(false);
    // The next data row begins by checking that these rows are hidden, so the group must not stay
    // visible.
    if (row >= Row::Air724)
        bar->editGroup->setVisible(false);
}

void tst_Air724ToolBar::folderStepWithoutScript()
{
    // An empty path means that no script is open, whatever an earlier case or a stored setting
    // left.
    QtMyFile::instance()->set_absoluteFileNameAir(QString());
    QVERIFY(folder()->isChecked());
    // The signal serves as the sign that the tree was rebuilt. The spy has to exist before the
    // button is unchecked, as the answer comes within setChecked.
    QSignalSpy rebuilt(page->folder, &FolderAir724::sectionSizeChanged);
    folder()->setChecked(false);
    // No script: the tree stays, the button checked again, the tree rebuilt.
    QVERIFY(folder()->isChecked());
    QVERIFY(rebuilt.count() >= 1);
    QCOMPARE(page->stackViewContent->currentIndex, 0);
    QVERIFY(bar->fileGroup->isVisible());
    QVERIFY(!bar->editGroup->isVisible());
}

// Goes to the editors and back. Highlight, visible button group and stack page have to change
// together: index 0 is the tree with the file group, index 1 the editors with the edit group.
void tst_Air724ToolBar::folderStepWithScript()
{
    openScript(QStringLiteral("step"), "x = 1\n");
    QVERIFY(!folder()->isHighlighted());
    QVERIFY(!bar->fileGroup->isVisible());
    QVERIFY(bar->editGroup->isVisible());
    QCOMPARE(page->stackViewContent->currentIndex, 1);
    folder()->setChecked(true);
    QVERIFY(folder()->isHighlighted());
    QCOMPARE(page->stackViewContent->currentIndex, 0);
    QVERIFY(bar->fileGroup->isVisible());
    QVERIFY(!bar->editGroup->isVisible());
}

// An empty name marks the rows in which nothing may be opened. In the others only the last ".h" is
// replaced: "p/v1.hi.h" gives the name "v1.hi" and the Lua file "p/v1.hi.lua", and a ".h" inside a
// folder's name stays.
void tst_Air724ToolBar::openByHand_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("lua");
    QTest::newRow("main.h of any folder") << "p/main.h"
                                          << "main"
                                          << "p/main.lua";
    QTest::newRow("a folder holding .h") << "p/my.hobby/main.h"
                                         << "main"
                                         << "p/my.hobby/main.lua";
    QTest::newRow("a name holding .h") << "p/v1.hi.h"
                                       << "v1.hi"
                                       << "p/v1.hi.lua";
    QTest::newRow("nothing before .h") << "p/.h" << QString() << QString();
    QTest::newRow("unreadable") << "p/locked.h" << QString() << QString();
}

void tst_Air724ToolBar::openByHand()
{
    QFETCH(QString, relative);
    QFETCH(QString, name);
    QFETCH(QString, lua);
    // The project open so far has an unsaved edit: it is written to its own
    // file before anything else is opened.
    openScript(QStringLiteral("before"), "a = 1\n");
    O_OAir724CodeEditor* editor = page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask);
    // Typed into the editor but not saved, so the file still holds "a = 1" until opening another
    // one forces the write.
    editor->textArea->insert(0, QStringLiteral("b = 2\n"));
    const QString beforePath = QtMyFile::instance()->absoluteFileNameAir;

    const QString path = work.filePath(relative);
    QVERIFY(writeFile(path, "print('by hand')\n"));
    const bool unreadable = relative.contains(QLatin1String("locked"));
    if (unreadable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // Some users, root for one, may read a file whatever its permission bits say. The row could
    // not bring about the failure then, so it is skipped.
    if (unreadable && QFile(path).open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");

    folder()->setChecked(true);
    QFileDialog& dialog = app->scriptFileDialog;
    press(Row::FileOpen, 0);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Open File"));
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    const int from = lines.size();
    // Stands for the user's choice in the dialog. Emitting the signal does not close the dialog,
    // so it is dismissed separately; otherwise it would stay open over the following cases.
    emit dialog.fileSelected(path);
    dialog.reject();
    KTRY_VERIFY(!dialog.isVisible());

    QtMyFile* files = QtMyFile::instance();
    if (name.isEmpty()) {
        // Nothing opened: the project and its edit are as they were.
        QCOMPARE(files->absoluteFileNameAir, beforePath);
        QVERIFY(page->codeEditorAll->fileChanged);
        // The file that cannot be read is reported with a message, while the one with nothing
        // before ".h" is passed over without a word.
        QCOMPARE(lines.size() > from, unreadable);
        // Writes the pending edit, so that the next data row does not begin with a changed
        // project.
        page->codeEditorAll->saveNow();
        return;
    }
    // The insertion at position 0 puts the new line in front of the old one.
    QCOMPARE(readAll(beforePath), QByteArray("b = 2\na = 1\n"));
    QCOMPARE(files->absoluteFileNameAir, path);
    // The Lua file lies beside the chosen file, not in the script folder: "p/main.h" builds into
    // "p/main.lua".
    QCOMPARE(files->absoluteFileNameByHandAirLua, work.filePath(lua));
    QCOMPARE(files->currentFileNameAir, name);
    QCOMPARE(page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask)->textArea->text(),
        QStringLiteral("print('by hand')\n"));
    QVERIFY(!folder()->isChecked());
    QCOMPARE(page->stackViewContent->currentIndex, 1);
    // A later open from the tree builds into its own Lua file again.
    QVERIFY(page->folder->openScript(QStringLiteral("before")));
    QCOMPARE(files->absoluteFileNameByHandAirLua, QString());
}

// Each step starts from the text the one before it left, so the order matters. Cutting "hello"
// leaves the line break with the cursor at 0, and pasting there restores the text. The selection
// from 1 to 3 covers "el", as the end is exclusive, so deleting gives "hlo"; undo and redo then
// move between the two texts.
void tst_Air724ToolBar::editActions()
{
    openScript(QStringLiteral("edit"), "hello\n");
    O_OAir724CodeEditor* editor = page->codeEditorAll->currentCodeEditor();
    QVERIFY(editor);
    QQuickTextArea* area = editor->textArea;
    QCOMPARE(area->text(), QStringLiteral("hello\n"));
    area->select(0, 5);
    press(Row::Edit, 2); // copy
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
    press(Row::Edit, 3); // cut
    QCOMPARE(area->text(), QStringLiteral("\n"));
    press(Row::Edit, 4); // paste
    QCOMPARE(area->text(), QStringLiteral("hello\n"));
    area->select(1, 3);
    press(Row::Edit, 5); // delete the selection
    QCOMPARE(area->text(), QStringLiteral("hlo\n"));
    press(Row::Edit, 0); // undo
    QCOMPARE(area->text(), QStringLiteral("hello\n"));
    press(Row::Edit, 1); // redo
    QCOMPARE(area->text(), QStringLiteral("hlo\n"));
    page->codeEditorAll->saveNow();
}

void tst_Air724ToolBar::undoRedoAndSaveTints()
{
    openScript(QStringLiteral("tints"), "t = 1\n");
    QQuickTextArea* area = page->codeEditorAll->currentCodeEditor()->textArea;
    // Only the first look is retried, to let the freshly opened script settle. The later tints
    // must be right as soon as the edit or click returns.
    KTRY_COMPARE(tint(Row::Edit, 0), gray);
    QCOMPARE(tint(Row::Edit, 1), gray);
    QCOMPARE(tint(Row::Edit, 6), gray);
    area->insert(0, QStringLiteral("-- note\n"));
    QCOMPARE(tint(Row::Edit, 0), none);
    QCOMPARE(tint(Row::Edit, 1), gray);
    QCOMPARE(tint(Row::Edit, 6), QColor(0x00, 0x80, 0x00));
    // The insertion is the only step in the history. Undoing it leaves nothing more to undo and
    // one step to redo, so the two tints change places.
    press(Row::Edit, 0);
    QCOMPARE(tint(Row::Edit, 0), gray);
    QCOMPARE(tint(Row::Edit, 1), none);
    // Brings the note back, as the saved file is expected to contain it.
    press(Row::Edit, 1);
    const int from = lines.size();
    press(Row::Edit, 6); // save now
    QCOMPARE(tint(Row::Edit, 6), gray);
    const QString path = QtMyFile::instance()->saveDirAir + QStringLiteral("/tints.h");
    QCOMPARE(readAll(path), QByteArray("-- note\nt = 1\n"));
    QVERIFY(waitForLine(Tr::instance()->fileSavedText(path), from));
}

void tst_Air724ToolBar::downloadButtonShowsTheState()
{
    bar->editGroup->setVisible(true);
    KTRY_VERIFY(button(Row::Air724, 3));
    Tr* tr = Tr::instance();
    const struct
    {
        bool downloading;
        const char* icon;
        QColor tint;
        QString caption;
    } states[] = {
        {true, "stop.png", QColor(0xff, 0x00, 0x00), tr->stopDownload},
        {false, "downloadAll.png", none, tr->downloadAll},
    };
    for (const auto& state : states) {
        // The flag alone changes nothing on screen; setDownloading carries it over to the button.
        // The idle state comes last, so the bar is left as it was.
        bar->downloading = state.downloading;
        bar->setDownloading();
        O_OButtonTextImage* b = button(Row::Air724, 3);
        QCOMPARE(b->image->source().fileName(), QString::fromLatin1(state.icon));
        QCOMPARE(b->image->color(), state.tint);
        QCOMPARE(b->text->text(), state.caption);
    }
    // The close-port button: the port's name while open, "COM" otherwise.
    bar->setSerialPort(true, QStringLiteral("ttyUSB3"));
    QCOMPARE(button(Row::Edit, 7)->text->text(), tr->joined(tr->close, "ttyUSB3"));
    QCOMPARE(tint(Row::Edit, 7), none);
    bar->setSerialPort(true, QString());
    QCOMPARE(button(Row::Edit, 7)->text->text(), tr->joined(tr->close, "COM"));
    // The first argument decides: with the port closed the name is ignored.
    bar->setSerialPort(false, QStringLiteral("ttyUSB3"));
    QCOMPARE(button(Row::Edit, 7)->text->text(), tr->joined(tr->close, "COM"));
    QCOMPARE(tint(Row::Edit, 7), gray);
}

void tst_Air724ToolBar::detectConnection()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lua5.3")).isEmpty())
        QSKIP("lua5.3 is needed by the module simulator");
    pty = std::make_unique<PtyPair>();
    QVERIFY(pty->isOpen());
    // The simulator takes one end of the terminal and the application the other, through the link,
    // so their bytes cross as on a cable.
    module = std::make_unique<Air724Sim>(imei);
    QVERIFY(module->openSerial(pty->pathB()));
    portLink = linkFolder.filePath(QStringLiteral("ttyAir724"));
    // QFile::link fails when the name already exists.
    QFile::remove(portLink);
    QVERIFY(QFile::link(pty->pathA(), portLink));
    listed.set({portLink});
    openScript(QStringLiteral("detect"), "x = 1\n");
    QVERIFY(!driver());
    // No driver yet: the button starts the serial search, which finds it,
    // and then asks the module.
    const QString portName = QSerialPort(portLink).portName();
    const QString online
        = QLatin1Char('[') + portName + QStringLiteral("]:Air724UG-1.0.5(") + imei + QStringLiteral(") Online");
    const int first = lines.size();
    press(Row::Air724, 1);
    QVERIFY(waitForLine(online, first));
    QVERIFY(driver());
    // The port's state reaches the button separately from the online line, so it is awaited on its
    // own.
    KTRY_COMPARE_WITH_TIMEOUT(button(Row::Edit, 7)->text->text(), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(portName)), 10000);
    // With the driver: the port closed and opened again, then the query.
    O_ODeviceAir724* found = driver();
    QSerialPort* port
        = inThreadOf(found, [found] { return qobject_cast<QSerialPort*>(found->comAdminPlus->transport); });
    // Counted in the port's own thread.
    std::atomic<int> closes{0};
    // The lambda runs in another thread and refers to a local variable, so the counter is atomic
    // and the connection is cut before the case ends.
    QMetaObject::Connection watch = connect(port, &QSerialPort::aboutToClose, port, [&closes] { ++closes; });
    const int from = lines.size();
    // A higher count afterwards proves that the module was asked again and the line does not come
    // from an earlier answer.
    const int requests = module->requestCount();
    press(Row::Air724, 1);
    QVERIFY(waitForLine(online, from));
    KTRY_COMPARE(closes.load(), 1);
    disconnect(watch);
    QVERIFY(module->requestCount() > requests);
    QVERIFY(inThreadOf(found, [port] { return port->isOpen(); }));
}

void tst_Air724ToolBar::compileWithoutDownload()
{
    if (!driver())
        QSKIP("needs the module found by detectConnection");
    if (QStandardPaths::findExecutable(QStringLiteral("g++")).isEmpty())
        QSKIP("g++ is needed");
    openScript(QStringLiteral("build"), "x = 1\n");
    QQuickTextArea* area = page->codeEditorAll->currentCodeEditor()->textArea;
    // Chinese words that the build has to turn into Lua: the line is expected as "local
    // temperature = 3" in the output.
    area->insert(0, QStringLiteral("局部 温度 = 3\n"));
    const QString lua = QtMyFile::instance()->saveDirAir + QStringLiteral("/build.lua");
    // Removes any earlier output, so the text found at the end must come from this build.
    QFile::remove(lua);
    std::atomic<int> built{0};
    // A good build adds 1 and a failed one 100, so exactly 1 means one build that succeeded; 100
    // is one failure and 2 would be two successes.
    QMetaObject::Connection watch = connect(
        page->device, &O_OAir724Device::buildFinished, page->device, [&built](bool ok) { built += ok ? 1 : 100; });
    const int downloads = module->downloadCount();
    // Saved first, then built from the saved file into the script's Lua file.
    press(Row::Air724, 2);
    QCOMPARE(
        readAll(QtMyFile::instance()->saveDirAir + QStringLiteral("/build.h")), QByteArray("局部 温度 = 3\nx = 1\n"));
    // The preprocessor is a process of its own: slow to start on a loaded
    // machine. A failed build is said at once, with what the window showed.
    KTRY_VERIFY_WITH_TIMEOUT(built.load() != 0, 30000);
    QVERIFY2(built.load() == 1, qPrintable(lines.mid(qMax(0, lines.size() - 5)).join(QLatin1String(" | "))));
    disconnect(watch);
    QVERIFY(readAll(lua).contains("local temperature = 3"));
    // The build's last step has run in the controller's thread: nothing
    // was handed to the driver to send.
    O_ODeviceAir724* found = driver();
    QCOMPARE(inThreadOf(found, [found] { return found->pendingName; }) == O_ODevice::CompileDownload, false);
    QCOMPARE(module->downloadCount(), downloads);
}

void tst_Air724ToolBar::stopDownload()
{
    O_ODeviceAir724* found = driver();
    if (!found)
        QSKIP("needs the module found by detectConnection");
    // The length of this list is compared before and after the press, as a sign that no build was
    // added.
    const int builds = inThreadOf(page->device, [this] { return page->device->sourcePath.size(); });
    // The running download is only pretended: flag, button and signal are set by hand so that the
    // press finds the stop state.
    bar->downloading = true;
    bar->setDownloading();
    emit bar->downloadingChanged();
    const int from = lines.size();
    // Made after the signal emitted by hand, so it counts only the change that the press causes.
    QSignalSpy changed(bar, &O_OAir724ToolBar::downloadingChanged);
    press(Row::Air724, 3);
    QVERIFY(!bar->downloading);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(button(Row::Air724, 3)->text->text(), Tr::instance()->downloadAll);
    QVERIFY(waitForLine(Tr::instance()->stopDownload, from));
    // The link emptied, and no build started.
    KTRY_COMPARE(inThreadOf(found, [found] { return found->comAdminPlus->queue().size(); }), 0);
    QCOMPARE(inThreadOf(page->device, [this] { return page->device->sourcePath.size(); }), builds);
}

void tst_Air724ToolBar::closePort()
{
    O_ODeviceAir724* found = driver();
    if (!found)
        QSKIP("needs the module found by detectConnection");
    // The device's own report of the open port is in before the press.
    const QString portName = inThreadOf(found, [found] {
        auto* port = qobject_cast<QSerialPort*>(found->comAdminPlus->transport);
        return port ? port->portName() : QString();
    });
    KTRY_COMPARE(button(Row::Edit, 7)->text->text(), Tr::instance()->joined(Tr::instance()->close, O_OTextFit::captionName(portName)));
    press(Row::Edit, 7);
    // The press returns before the driver's thread has closed the port, so the state is asked for
    // again and again.
    KTRY_VERIFY(!inThreadOf(found, [found] {
        auto* port = qobject_cast<QSerialPort*>(found->comAdminPlus->transport);
        return port && port->isOpen();
    }));
    // Whatever the link reported before, the button ends as closed.
    KTRY_COMPARE(button(Row::Edit, 7)->text->text(), Tr::instance()->joined(Tr::instance()->close, "COM"));
    QCOMPARE(tint(Row::Edit, 7), gray);
}

void tst_Air724ToolBar::thirdFailedReopeningSearchesAgain()
{
    O_ODeviceAir724* found = driver();
    if (!found)
        QSKIP("needs the module found by detectConnection");
    // The port vanishes (the adapter unplugged): it cannot be opened again.
    module.reset();
    pty.reset();
    QFile::remove(portLink);
    listed.set({});
    O_OAir724Device* device = page->device;
    const QString again = QStringLiteral("Search serial port again.");
    // Counts, from a given line on, how many openings failed and how many new searches were
    // announced.
    auto failures = [this, again](int from) {
        int opens = 0;
        int searches = 0;
        for (const QString& line : lines.mid(from)) {
            opens += line.contains(Tr::instance()->open + Tr::instance()->fail) ? 1 : 0;
            searches += line.contains(again) ? 1 : 0;
        }
        return qMakePair(opens, searches);
    };
    const int from = lines.size();
    // Three attempts: the search the third one starts may end before a
    // fourth (finding no port, it unbinds the driver), so later attempts
    // would test the search's outcome, not the count.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        O_OBlockingCall::run(device, [device, found] { O_OAir724ToolBar::reconnect(device, found); });
        // Both lines are posted from the worker: wait for the pair, not one then the other.
        KTRY_COMPARE(failures(from), qMakePair(attempt, attempt / 3));
    }
}

QTEST_MAIN(tst_Air724ToolBar)
#include "tst_air724toolbar.moc"
