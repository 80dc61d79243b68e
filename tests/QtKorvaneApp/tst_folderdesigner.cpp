// The page designer's folder of page files over a temporary user folder, and
// the page file's way from the folder onto the canvas and back into its file.
#include <QTest>
#include <QFileSystemWatcher>
#include <QSignalSpy>

#include <QDesktopServices>
#include <memory>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "FolderListRig.h"
#include "KTry.h"
#include "PageDesignerRig.h"
#include "TempDocuments.h"

namespace {

// Takes the folder URL the header asks for, instead of a file browser.
class PageUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler looks this slot up by the string "open", so renaming it would break the
    // connection without a compile error.
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// The cases share one rig, which holds the folder list, the canvas, the tool bar and the designer
// with its save timer. home is declared first and so destroyed last, after the rig that works in
// its folder.
class tst_FolderDesigner : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageDesignerRig rig;
    PageUrlCatcher catcher;

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void firstBuildWaitsItsDelay();
    void pagesOnlyWithTheirSizes_data();
    void pagesOnlyWithTheirSizes();
    void emptyFolderSaysHowToStart();
    void rebuildsOnUiChangesOnly();
    void clickSelectsByPageName();
    void doubleClickOpensItsOwnFile();
    void reopeningKeepsThePageAndItsEdits();
    void tenChangesGiveOneSave();
    void switchingSavesFirstAndLeavesNoForeignHistory();
    void folderOpenIgnoresTheFileChosenByHand();
    void unreadablePageKeepsTheOpenOne();
    void headerOpensTheFolder();

private:
    void deleteSelected();
};

// The URL handler is set before the rig exists, so no header click can reach a real file browser.
void tst_FolderDesigner::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageDesignerRig::startUp();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QString error;
    QVERIFY2(rig.create(QSize(1280, 720), &error), qPrintable(error));
}

// Runs before each case. The message line is cleared after the reset, so that a message from the
// reset cannot be taken for the case's own.
void tst_FolderDesigner::init()
{
    rig.reset();
    app->bottomText->clear();
}

// An edit as a user makes it: every element selected and deleted.
void tst_FolderDesigner::deleteSelected()
{
    // deleted() acts on the selection, so the order matters; after selectElement(0) the same call
    // removes one element only.
    rig.area->selectedAll();
    rig.area->deleted();
}

void tst_FolderDesigner::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("page");
    QTest::newRow("plain") << "main.qml" << "main" << "main";
    // Dots alone do not cut a name; only .qml does.
    QTest::newRow("dotted") << "a.b.qml" << "a.b" << "a.b";
    // The shown name ends at the first .qml, the page name loses only the last one: x.qml.qml is
    // shown as x but is the page x.qml.
    QTest::newRow(".qml twice") << "x.qml.qml" << "x" << "x.qml";
    // The first .qml need not be an ending: the one inside .qmlx cuts the shown name to v.
    QTest::newRow("inner .qml") << "v.qmlx.qml" << "v" << "v.qmlx";
}

void tst_FolderDesigner::names()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    QFETCH(QString, page);
    QCOMPARE(FolderDesigner::shownName(fileName), shown);
    QCOMPARE(FolderDesigner::pageName(fileName), page);
}

// A folder of its own, timed from its root's setting.
void tst_FolderDesigner::firstBuildWaitsItsDelay()
{
    // The folder watch's report of the write comes first: it would fill the
    // folder below at once.
    QSignalSpy reported(&QtMyFile::instance()->fileSystemWatcher, &QFileSystemWatcher::directoryChanged);
    writePage(QStringLiteral("p.qml"), QByteArray());
    // Waited for before the folder is made, so this report cannot reach it and start a build ahead
    // of the delay.
    KTRY_VERIFY(reported.count() >= 1);
    QQuickWindow window;
    QQuickFlickable* flickable = nullptr;
    QElapsedTimer clock;
    // Started before the folder is placed, so the measured time covers the whole delay and the
    // lower bound below holds however slow the machine is.
    clock.start();
    FolderDesigner* folder = placeFolderList<FolderDesigner>(window, QStringLiteral("qrc:/FolderDesignerQml.qml"), flickable);
    // Takes over the document when the case ends. It is declared after window and so deleted
    // before it.
    std::unique_ptr<QQuickFlickable> document(flickable);
    QVERIFY(folder);
    // Nothing is listed yet right after placing, which shows that the first build really is put
    // off.
    QCOMPARE(folder->sectionSize, 0);
    KTRY_COMPARE(folder->sectionSize, 1);
    // Only a lower bound: a busy machine may build later, but never sooner than the delay.
    QVERIFY2(clock.elapsed() >= FolderDesigner::firstBuildDelayMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(folder->fileInfoSize, QList<int>{1});
}

void tst_FolderDesigner::pagesOnlyWithTheirSizes_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("none") << QStringList{} << QStringList{};
    // The shown names stand in sorted order because the case sorts the listed names before
    // comparing.
    QTest::newRow("dots and .qml twice") << QStringList{"a.b.qml", "x.qml.qml", "main.qml"}
                                         << QStringList{"a.b", "main", "x"};
    // page.qml.bak contains .qml but does not end in it, and UPPER.QML fails the case-sensitive
    // match, so p.qml alone remains.
    QTest::newRow("not pages") << QStringList{"notes.txt", "page.qml.bak", "UPPER.QML", "script.h", "p.qml"}
                               << QStringList{"p"};
}

void tst_FolderDesigner::pagesOnlyWithTheirSizes()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, shown);
    for (const QString& name : files)
        writePage(name, "x");
    rig.rebuild();
    QQuickFlickable* flickable = rig.folder->root;
    checkFolderListPlacement(rig.folder, flickable, shown.size());
    // The helper's failed check leaves only the helper, so the case stops here itself.
    if (QTest::currentTestFailed())
        return;
    QStringList names = folderListShownNames(rig.folder);
    // Sorted so that this case does not depend on the listing order.
    names.sort();
    QCOMPARE(names, shown);
    QCOMPARE(FolderDesigner::localTitle(), QStringLiteral("uiFile(Double click to open the file)"));
    if (!shown.isEmpty())
        KTRY_COMPARE(rig.folder->sections.value(0).button->text(), QStringLiteral("uiFile(Double click to open the file)"));
}

// A new user's folder is empty: it says what makes the first page, and the
// words go once a page is there.
void tst_FolderDesigner::emptyFolderSaysHowToStart()
{
    rig.rebuild();
    auto* hint = rig.folder->root->findChild<QQuickText*>(QStringLiteral("emptyHint"));
    QVERIFY(hint);
    KTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("No pages yet: press Add to make one"));
    QVERIFY(!hint->truncated());
    // The hint's right edge has to lie inside the folder's width, or its end would be out of view.
    QVERIFY(hint->x() + hint->width() <= rig.folder->root->width());
    writePage(QStringLiteral("first.qml"), "x");
    rig.rebuild();
    KTRY_VERIFY(!hint->isVisible());
}

void tst_FolderDesigner::rebuildsOnUiChangesOnly()
{
    QtMyFile* files = QtMyFile::instance();
    QSignalSpy rebuilt(rig.folder, &FolderDesigner::sectionSizeChanged);
    // From outside the program: the watcher alone brings the entry.
    writePage(QStringLiteral("new.qml"), QByteArray());
    // Two steps make one rebuild; more may come if the write is reported more than once.
    KTRY_VERIFY(rebuilt.count() >= 2);
    KTRY_COMPARE(folderListShownNames(rig.folder), QStringList{QStringLiteral("new")});

    // Other folders' changes leave the folder as it is.
    QSignalSpy reports(&files->fileSystemWatcher, &QFileSystemWatcher::directoryChanged);
    // Waits until the entry itself is there, so that the steps of the first rebuild are not
    // counted after the clear.
    KTRY_COMPARE(rig.folder->sections.value(0).fileItems.size(), 1);
    rebuilt.clear();
    QVERIFY(files->fileAddAir(QStringLiteral("script")));
    QVERIFY(files->fileAdd(QStringLiteral("program"), 67));
    // The other folders' reports are in before the Ui folder changes, so a rebuild wrongly started
    // by them would be counted below.
    KTRY_VERIFY(reports.count() >= 2);
    QVERIFY(files->fileAddUi(QStringLiteral("later")));
    KTRY_COMPARE(rig.folder->fileInfoSize, QList<int>{2});
    int uiReports = 0;
    // Adds 1 for each report whose folder path ends in /Ui.
    for (const QList<QVariant>& report : reports)
        uiReports += report.value(0).toString().endsWith(QLatin1String("/Ui"));
    QVERIFY(uiReports >= 1);
    KTRY_VERIFY(rebuilt.count() >= 2);
    // One Ui report allows 2 steps. A rebuild for the script or the program folder as well would
    // make at least 4 and fail.
    QVERIFY2(rebuilt.count() <= 2 * uiReports,
             qPrintable(QStringLiteral("%1 steps for %2 reports of Ui").arg(rebuilt.count()).arg(uiReports)));
}

void tst_FolderDesigner::clickSelectsByPageName()
{
    writePage(QStringLiteral("x.qml.qml"), "x");
    // Both files are shown as x, so only the page name can tell which one is selected: x.qml for
    // x.qml.qml, x for this one.
    writePage(QStringLiteral("x.qml"), "x");
    rig.rebuild();
    FolderItem* twice = rig.entryOf(QStringLiteral("x.qml.qml"));
    QVERIFY(twice);
    emit twice->root->clicked();
    QCOMPARE(twice->fileName->text(), QStringLiteral("x"));
    QCOMPARE(QtMyFile::instance()->selectFileNameD, QStringLiteral("x.qml"));
    // Delete acts on that very file.
    emit rig.toolBar->listViewOfFile->buttons.value(PageDesignerToolBar::Delete)->root->pressed();
    // Delete puts .qml behind the selected page name, x.qml, and so removes x.qml.qml. Working
    // from the shown name would have removed x.qml.
    QVERIFY(!QFileInfo::exists(pagePath(QStringLiteral("x.qml.qml"))));
    QVERIFY(QFileInfo::exists(pagePath(QStringLiteral("x.qml"))));
}

void tst_FolderDesigner::doubleClickOpensItsOwnFile()
{
    writePage(QStringLiteral("x.qml"), buttonPage().toUtf8());
    writePage(QStringLiteral("x.qml.qml"), twoButtonsPage().toUtf8());
    rig.rebuild();
    emit rig.entryOf(QStringLiteral("x.qml.qml"))->root->doubleClicked();
    QCOMPARE(QtMyFile::instance()->absoluteFileNameD, pagePath(QStringLiteral("x.qml.qml")));
    // The canvas gives back exactly the text that was read, so page texts can be compared directly
    // throughout these cases.
    QCOMPARE(rig.area->getUiDatas(), twoButtonsPage());
    // One drag border for each element on the canvas, here the two buttons.
    QCOMPARE(rig.area->dragBorders.size(), 2);
    // The tool bar turns to the canvas.
    KTRY_VERIFY(!rig.fileButton()->isChecked());
    // Index 1 is the canvas and index 0 the folder list.
    QCOMPARE(rig.stackIndex(), 1);
    QVERIFY(rig.toolBar->listViewOfEdit->root->isVisible());
    QVERIFY(!rig.toolBar->listViewOfFile->root->isVisible());
}

// The page open already is brought up with its edits: never a blank page,
// and nothing written over its file.
void tst_FolderDesigner::reopeningKeepsThePageAndItsEdits()
{
    writePage(QStringLiteral("p.qml"), twoButtonsPage().toUtf8());
    rig.rebuild();
    emit rig.entryOf(QStringLiteral("p.qml"))->root->doubleClicked();
    KTRY_COMPARE(rig.stackIndex(), 1);
    rig.selectElement(0);
    rig.area->deleted();
    const QString edited = rig.area->getUiDatas();
    QVERIFY(edited != twoButtonsPage());
    // An active timer means the edit is still only on the canvas; the second double click has to
    // write it.
    QVERIFY(rig.designer->saveTimer.isActive());

    rig.fileButton()->setChecked(true);
    QCOMPARE(rig.stackIndex(), 0);
    emit rig.entryOf(QStringLiteral("p.qml"))->root->doubleClicked();
    QCOMPARE(rig.area->getUiDatas(), edited);
    // One of the two buttons was deleted, so one border is left. Two would mean the page had been
    // read from its file again.
    QCOMPARE(rig.area->dragBorders.size(), 1);
    KTRY_COMPARE(rig.stackIndex(), 1);
    // The edit went to its own file on the way, and stays undoable.
    QCOMPARE(readPage(QStringLiteral("p.qml")), edited.toUtf8());
    // Works only because reopening the same page keeps its undo history; opening a different page
    // drops it.
    rig.area->undo();
    QCOMPARE(rig.area->getUiDatas(), twoButtonsPage());
}

void tst_FolderDesigner::tenChangesGiveOneSave()
{
    writePage(QStringLiteral("p.qml"), twoButtonsPage().toUtf8());
    rig.rebuild();
    emit rig.entryOf(QStringLiteral("p.qml"))->root->doubleClicked();
    // The program's own delay: ten edits fit in it on any machine.
    QCOMPARE(rig.designer->saveTimer.interval(), Designer::saveDelay);
    QSignalSpy saves(&rig.designer->saveTimer, SIGNAL(timeout()));
    // Delete one, undo, ..., and at last delete all.
    for (int i = 0; i < 10; ++i) {
        // Steps 0, 2, 4, 6 and 8 delete the first button, and steps 1, 3, 5 and 7 bring it back.
        // Step 8 leaves one button, which step 9 deletes, so the last state differs from the file.
        if (i == 9) {
            deleteSelected();
        } else if (i % 2 == 0) {
            rig.selectElement(0);
            rig.area->deleted();
        } else {
            rig.area->undo();
        }
        // Checked after each step: the file keeps its first text while the edits go on.
        QCOMPARE(readPage(QStringLiteral("p.qml")), twoButtonsPage().toUtf8());
    }
    const QString last = rig.area->getUiDatas();
    QVERIFY(last != twoButtonsPage());
    // The one pending save, due at once instead of after the user's pause.
    QVERIFY(rig.designer->saveTimer.isActive());
    QCOMPARE(saves.count(), 0);
    // Setting the interval of a running QTimer restarts it with the new value, so the pending save
    // comes after 1 ms.
    rig.designer->saveTimer.setInterval(1);
    KTRY_COMPARE(readPage(QStringLiteral("p.qml")), last.toUtf8());
    // Ten edits share one timeout, as each further edit uses the same timer instead of adding a
    // save.
    QCOMPARE(saves.count(), 1);
    QVERIFY(!rig.designer->saveTimer.isActive());
    // The rig is shared, so the program's delay is put back for the cases that follow.
    rig.designer->saveTimer.setInterval(Designer::saveDelay);
}

void tst_FolderDesigner::switchingSavesFirstAndLeavesNoForeignHistory()
{
    writePage(QStringLiteral("a.qml"), twoButtonsPage().toUtf8());
    writePage(QStringLiteral("b.qml"), buttonPage().toUtf8());
    rig.rebuild();
    emit rig.entryOf(QStringLiteral("a.qml"))->root->doubleClicked();
    deleteSelected();
    const QString editedA = rig.area->getUiDatas();
    // The edit of a.qml is still unsaved here, so its text on disk below comes from opening b.qml.
    QVERIFY(rig.designer->saveTimer.isActive());

    emit rig.entryOf(QStringLiteral("b.qml"))->root->doubleClicked();
    // A's edit is on A's file before B shows, and not on B's.
    QCOMPARE(readPage(QStringLiteral("a.qml")), editedA.toUtf8());
    QCOMPARE(rig.area->getUiDatas(), buttonPage());
    QVERIFY(!rig.designer->saveTimer.isActive());
    // A's history does not reach B.
    QVERIFY(!rig.area->undoStack.canUndo());
    // With nothing to undo, this must neither change the page nor start the save timer, as the
    // next lines check.
    rig.area->undo();
    QCOMPARE(rig.area->getUiDatas(), buttonPage());
    QVERIFY(!rig.designer->saveTimer.isActive());
    QCOMPARE(readPage(QStringLiteral("b.qml")), buttonPage().toUtf8());
}

void tst_FolderDesigner::folderOpenIgnoresTheFileChosenByHand()
{
    writePage(QStringLiteral("tree.qml"), buttonPage().toUtf8());
    rig.rebuild();
    QTemporaryDir elsewhere;
    // The same file name in another folder, but with two buttons instead of one, so the canvas
    // shows which of the two files was opened.
    const QString byHand = elsewhere.filePath(QStringLiteral("tree.qml"));
    writeFileAt(byHand, twoButtonsPage().toUtf8());
    QtMyFile* files = QtMyFile::instance();
    files->set_selectFileNameByHandD(QStringLiteral("tree"));
    files->set_absoluteFileNameByHandD(byHand);

    emit rig.entryOf(QStringLiteral("tree.qml"))->root->doubleClicked();
    // Opening from the folder clears the choice made by hand, so later work goes to the page from
    // the folder.
    QCOMPARE(files->selectFileNameByHandD, QString());
    QCOMPARE(files->absoluteFileNameByHandD, QString());
    QCOMPARE(files->absoluteFileNameD, pagePath(QStringLiteral("tree.qml")));
    QCOMPARE(rig.area->getUiDatas(), buttonPage());
}

void tst_FolderDesigner::unreadablePageKeepsTheOpenOne()
{
    writePage(QStringLiteral("kept.qml"), buttonPage().toUtf8());
    writePage(QStringLiteral("gone.qml"), twoButtonsPage().toUtf8());
    rig.rebuild();
    emit rig.entryOf(QStringLiteral("kept.qml"))->root->doubleClicked();
    KTRY_COMPARE(rig.stackIndex(), 1);
    // Back to the folder list first, so that index 0 at the end shows that the failed open did not
    // turn to the canvas.
    rig.fileButton()->setChecked(true);
    // The entry is fetched while the file still exists. No event loop runs between the removal and
    // the double click, so the watcher cannot drop the entry first.
    FolderItem* gone = rig.entryOf(QStringLiteral("gone.qml"));
    QVERIFY(QFile::remove(pagePath(QStringLiteral("gone.qml"))));
    emit gone->root->doubleClicked();
    KTRY_VERIFY2(app->bottomText->text().contains(QStringLiteral("OpenFileFail:gone")),
                 qPrintable(app->bottomText->text()));
    // The open page's path stays, so a later save still goes to kept.qml and not to the missing
    // file.
    QCOMPARE(QtMyFile::instance()->absoluteFileNameD, pagePath(QStringLiteral("kept.qml")));
    QCOMPARE(rig.area->getUiDatas(), buttonPage());
    QCOMPARE(rig.stackIndex(), 0);
}

void tst_FolderDesigner::headerOpensTheFolder()
{
    writePage(QStringLiteral("p.qml"), QByteArray());
    rig.rebuild();
    // The catcher serves the whole run, so it is emptied to count this click alone.
    catcher.urls.clear();
    emit rig.folder->sections.value(0).button->clicked();
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(QtMyFile::instance()->saveDirD)});
}

// Supplies main; the moc file follows because the Q_OBJECT classes are defined in this source
// file.
QTEST_MAIN(tst_FolderDesigner)
#include "tst_folderdesigner.moc"
