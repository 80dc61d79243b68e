/*
 * Drives the script folder tree through emitted click signals over real files and checks what it
 * lists, what reaches the editor and what ends up on disk. initTestCase builds one window, one
 * tree and one editor set, and the cases share them along with the QtMyFile singleton. Before each
 * case, init saves what the editor still holds, empties the script folder and rebuilds the tree,
 * so a case starts from a folder without files. A case then writes its files, rebuilds, and finds
 * its entries by row. The save has to come before the removal, or old text could land in the next
 * case's folder.
 */
#include <QTest>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QSignalSpy>

#include <QDesktopServices>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "FolderAir724.h"
#include "FolderItem.h"
#include "FolderListRig.h"
#include "KTry.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Ui.h"

namespace {

// Nothing is appended, so the caller gives the name with its ending: first.h becomes
// saveDirAir/first.h.
QString scriptPath(const QString& fileName)
{
    return QtMyFile::instance()->saveDirAir + QLatin1Char('/') + fileName;
}

// Replaces a file of the same name. The QFile closes on return, so the text is on disk when the
// caller goes on. A failed QVERIFY leaves this function only, not the case that called it.
void writeScript(const QString& fileName, const QByteArray& text = "print(1)\n")
{
    QFile file(scriptPath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A missing or unreadable file gives the same empty array as an empty file, so compare against
// text that is not empty.
QByteArray readScript(const QString& fileName)
{
    QFile file(scriptPath(fileName));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the folder URL the header asks for, instead of a file browser.
class Air724UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Must stay a slot with this name and signature: setUrlHandler is given it as the string
    // "open" and finds it through the meta-object.
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// The script tree over real files in a temporary documents folder, opening
// into a real open-file set.
class tst_FolderAir724 : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Declared after home and so destroyed before it: the window is gone before the temporary
    // folder is.
    QQuickWindow window;
    QQuickFlickable* flickable = nullptr;
    FolderAir724* tree = nullptr;
    O_OAir724CodeEditorAll* editors = nullptr;
    Air724UrlCatcher catcher;

private slots:
    void initTestCase();
    void init();
    void names_data();
    void names();
    void emptyFolderSaysHowToStart();
    void scriptsOnlyInListingOrder_data();
    void scriptsOnlyInListingOrder();
    void rebuildsOnAir724ChangesOnly();
    void clickSelectsByScriptName();
    void doubleClickSavesThenOpens();
    void oneOpenedEntryPerSection();
    void openClearsTheScriptOpenedByHand();
    void unreadableScriptKeepsTheProject();
    void emptyScriptOpens();
    void headerOpensTheFolder();

private:
    void removeScripts();
    FolderItem* entry(int row) const;
    QStringList shownNames() const;
    void rebuild();
};

// Runs once before all cases. A failed check here makes Qt Test skip the cases, so they use tree,
// flickable and editors without null checks.
void tst_FolderAir724::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    window.resize(800, 800);
    // The list's first fill is waited for below, not half a second.
    FolderSections::setStartDelayMs(10);
    // flickable is filled by reference, which is why both it and the returned tree are checked.
    tree = placeFolderList<FolderAir724>(window, QStringLiteral("qrc:/FolderAir724Qml.qml"), flickable);
    QVERIFY(flickable);
    QVERIFY(tree);
    editors = new O_OAir724CodeEditorAll(window.contentItem());
    // The right half of the 800 wide window: x 400 plus width 400.
    editors->setX(400);
    editors->setSize(QSizeF(400, 800));
    // Long enough to keep the delayed save out of a running case, so that a changed script comes
    // from saveNow or from opening another script.
    editors->saveDelay = 60000;
    // Waited for because structEditor need not be there when the constructor returns; the editors
    // are registered only after it is.
    KTRY_VERIFY(editors->structEditor);
    O_OAir724::instance()->codeEditorAll = editors;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(waitFolderListFirstFill(tree));
}

// Runs before each case. The message line is cleared last, so that nothing reported by the save or
// the rebuild is left for the cases that read bottomText.
void tst_FolderAir724::init()
{
    // The last case's project is written now, not into the next case's folder.
    editors->saveNow();
    removeScripts();
    app->bottomText->clear();
}

void tst_FolderAir724::removeScripts()
{
    QDir dir(QtMyFile::instance()->saveDirAir);
    // entryList returns a finished list, so removing files does not disturb the loop. Only plain
    // files are taken; subfolders stay.
    for (const QString& name : dir.entryList(QDir::Files)) {
        // Windows refuses to delete a read-only file, so write permission is given first.
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        dir.remove(name);
    }
    rebuild();
}

// The cases call entry() straight after this, so the rows have to be in place when it returns.
void tst_FolderAir724::rebuild()
{
    rebuildFolderList(tree);
}

// Rows count from 0 in the order of fileInfos.value(0); the cases look a file up there and use its
// index as the row.
FolderItem* tst_FolderAir724::entry(int row) const
{
    return folderListEntry(tree, row);
}

QStringList tst_FolderAir724::shownNames() const
{
    return folderListShownNames(tree);
}

void tst_FolderAir724::names_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("script");
    QTest::newRow("plain") << "main.h" << "main" << "main";
    // The shown name ends at the first .h and the script name at the last: v1.hi.h is shown as v1
    // but is the script v1.hi.
    QTest::newRow("inner .h") << "v1.hi.h" << "v1" << "v1.hi";
    // The first .h need not be an ending: the one that starts .hobby already cuts the shown name
    // to my.
    QTest::newRow("dotted") << "my.hobby.h" << "my" << "my.hobby";
    // The match is case-sensitive, so A.H has no .h to cut and stays whole in both names.
    QTest::newRow("upper case") << "A.H" << "A.H" << "A.H";
}

void tst_FolderAir724::names()
{
    QFETCH(QString, fileName);
    QFETCH(QString, shown);
    QFETCH(QString, script);
    QCOMPARE(FolderAir724::shownName(fileName), shown);
    QCOMPARE(FolderAir724::scriptName(fileName), script);
}

void tst_FolderAir724::emptyFolderSaysHowToStart()
{
    checkFolderListPlacement(tree, flickable, 0);
    // A failed check inside the helper returns from the helper only, so the case has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(tree->sectionTitles, QList<QString>{QStringLiteral("Air724(Double click to open the file)")});
    // A new user's empty folder says what makes the first script; the words
    // go once a script is there.
    auto* hint = flickable->findChild<QQuickText*>(QStringLiteral("emptyHint"));
    QVERIFY(hint);
    KTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(), QStringLiteral("No scripts yet: press Add to make one, or Open File to open a script file"));
    // The whole sentence has to fit; text cut short with an ellipsis would fail here.
    QVERIFY(!hint->truncated());
    writeScript(QStringLiteral("first.h"));
    rebuild();
    KTRY_VERIFY(!hint->isVisible());
}

void tst_FolderAir724::scriptsOnlyInListingOrder_data()
{
    QTest::addColumn<QStringList>("files");
    // Compared as a set, so the order given in this column does not matter.
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("one") << QStringList{"main.h"} << QStringList{"main"};
    QTest::newRow("lua left out") << QStringList{"main.h", "led.h", "main.lua"} << QStringList{"led", "main"};
    // Written in reverse, so the order of creation cannot pass for the listing order.
    QTest::newRow("four") << QStringList{"d.h", "c.h", "b.h", "a.h"} << QStringList{"a", "b", "c", "d"};
}

void tst_FolderAir724::scriptsOnlyInListingOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, shown);
    for (const QString& name : files)
        writeScript(name);
    rebuild();
    checkFolderListPlacement(tree, flickable, shown.size());
    if (QTest::currentTestFailed())
        return;
    QStringList listed;
    // The expected order is taken from the listing itself, so the test holds no sort rule of its
    // own.
    for (const QFileInfo& info : QtMyFile::instance()->getFileInfos(2))
        listed << FolderAir724::shownName(info.fileName());
    QCOMPARE(shownNames(), listed);
    // A set would hide a name listed twice, but the placement check above was already given the
    // number of entries.
    QCOMPARE(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(shown.begin(), shown.end()));
    KTRY_COMPARE(tree->sections.value(0).button->text(), QStringLiteral("Air724(Double click to open the file)"));
}

void tst_FolderAir724::rebuildsOnAir724ChangesOnly()
{
    QtMyFile* files = QtMyFile::instance();
    // Counts the steps of a rebuild, two for each one, and so shows how many rebuilds ran.
    QSignalSpy rebuilt(tree, &FolderAir724::sectionSizeChanged);
    // From outside the program: the watcher alone brings the entry.
    writeScript(QStringLiteral("new.h"));
    // At least, not exactly: one write may bring more than one report and so more than one
    // rebuild.
    KTRY_VERIFY(rebuilt.count() >= 2);
    KTRY_COMPARE(shownNames(), QStringList{QStringLiteral("new")});

    rebuilt.clear();
    // Hears the reports for all watched folders; they are sorted by path further down.
    QSignalSpy reports(&files->fileSystemWatcher, &QFileSystemWatcher::directoryChanged);
    QVERIFY(files->fileAddUi(QStringLiteral("page")));
    QVERIFY(files->fileAdd(QStringLiteral("program"), 67));
    // The script folder's own change, for a reference point in time.
    QVERIFY(files->fileAddAir(QStringLiteral("later")));
    KTRY_VERIFY(rebuilt.count() >= 2);
    // One section with two files, new.h and the one just added.
    KTRY_COMPARE(tree->fileInfoSize, QList<int>{2});
    int air724Reports = 0;
    // The signal's first argument is the changed folder's path, and the comparison adds 1 for each
    // path that ends in /Air724.
    for (const QList<QVariant>& report : reports)
        air724Reports += report.value(0).toString().endsWith(QLatin1String("/Air724"));
    // Two steps per rebuild, and a rebuild for the Air724 reports only. A
    // rebuild for the previous step's report may still finish after the
    // clear (its steps run on timers): at most one such rebuild is allowed,
    // fewer than the two other folders' reports would cause.
    QVERIFY(reports.count() > air724Reports);
    // With one Air724 report, 2 or 4 steps pass. Rebuilding for one report from each of the two
    // other folders as well would make 2 * 3 = 6 and fail.
    QVERIFY2(rebuilt.count() == 2 * air724Reports || rebuilt.count() == 2 * (air724Reports + 1),
             qPrintable(QStringLiteral("%1 steps for %2 reports").arg(rebuilt.count()).arg(air724Reports)));
}

void tst_FolderAir724::clickSelectsByScriptName()
{
    writeScript(QStringLiteral("v1.hi.h"));
    rebuild();
    emit entry(0)->root->clicked();
    QCOMPARE(entry(0)->fileName->text(), QStringLiteral("v1"));
    QCOMPARE(QtMyFile::instance()->selectFileNameAir, QStringLiteral("v1.hi"));
    // A single click selects without opening, so either no editor is open or it holds another
    // script.
    QVERIFY(editors->currentCodeEditor() == nullptr || QtMyFile::instance()->currentFileNameAir != "v1.hi");
}

void tst_FolderAir724::doubleClickSavesThenOpens()
{
    writeScript(QStringLiteral("first.h"), "a = 1\n");
    writeScript(QStringLiteral("v1.hi.h"), "b = 2\n");
    // A decoy: v1.h and v1.hi.h are both shown as v1, so opening by the shown name would load this
    // text instead of b = 2.
    writeScript(QStringLiteral("v1.h"), "wrong = 0\n");
    rebuild();
    // indexOf gives -1 for a file the tree does not list, which the check below catches before the
    // index is used as a row.
    const int first = tree->fileInfos.value(0).indexOf(QFileInfo(scriptPath(QStringLiteral("first.h"))));
    const int dotted = tree->fileInfos.value(0).indexOf(QFileInfo(scriptPath(QStringLiteral("v1.hi.h"))));
    QVERIFY(first >= 0 && dotted >= 0);

    emit entry(first)->root->doubleClicked();
    QCOMPARE(QtMyFile::instance()->currentFileNameAir, QStringLiteral("first"));
    // Read without waiting: the script is loaded by the time the emit returns.
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QStringLiteral("a = 1\n"));
    editors->currentCodeEditor()->textArea->setText(QStringLiteral("a = 10\n"));
    KTRY_VERIFY(editors->fileChanged);

    // The edit goes to its own script before the next one opens.
    emit entry(dotted)->root->doubleClicked();
    QCOMPARE(readScript(QStringLiteral("first.h")), QByteArray("a = 10\n"));
    QCOMPARE(QtMyFile::instance()->currentFileNameAir, QStringLiteral("v1.hi"));
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QStringLiteral("b = 2\n"));
    // Shows that the edit of first.h did not go into the script opened after it.
    QCOMPARE(readScript(QStringLiteral("v1.hi.h")), QByteArray("b = 2\n"));
    // The save wrote into the watched folder: the tree rebuilds, unmarked.
    KTRY_COMPARE(tree->sections.value(0).fileItems.size(), 3);
}

void tst_FolderAir724::oneOpenedEntryPerSection()
{
    writeScript(QStringLiteral("a.h"));
    writeScript(QStringLiteral("b.h"));
    rebuild();
    // QPointer turns null when its entry is deleted, so the last line shows that these very
    // entries lived through both opens and were not replaced by a rebuild.
    QPointer<FolderItem> a = entry(0);
    QPointer<FolderItem> b = entry(1);
    emit a->root->doubleClicked();
    // A user's second double click comes in a later pass of the event loop.
    QCoreApplication::processEvents();
    QVERIFY(a->isSelect);
    emit b->root->doubleClicked();
    QVERIFY(b->isSelect);

    // The new entry is marked at once, but the old one may lose its mark later, so only this is
    // waited for.
    KTRY_VERIFY(!a->isSelect);
    QCOMPARE(a->background->color(), QColor(QColorConstants::Svg::white));
    QCOMPARE(b->background->color(), QColor(QColorConstants::Svg::lightblue));
    QVERIFY(a && b);
}

void tst_FolderAir724::openClearsTheScriptOpenedByHand()
{
    writeScript(QStringLiteral("tree.h"), "t = 1\n");
    QTemporaryDir elsewhere;
    const QString byHand = elsewhere.filePath(QStringLiteral("hand.h"));
    QFile file(byHand);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("h = 1\n");
    // Closed here so that the text is on disk before the script in the tree is opened.
    file.close();
    rebuild();
    QtMyFile* files = QtMyFile::instance();
    files->set_selectFileNameByHandAir(QStringLiteral("hand"));
    files->set_absoluteFileNameByHandAir(byHand);
    // Only the path is set; hand.lua is never created, as the case just checks that the path is
    // cleared.
    files->set_absoluteFileNameByHandAirLua(elsewhere.filePath(QStringLiteral("hand.lua")));

    emit entry(0)->root->doubleClicked();
    QCOMPARE(files->selectFileNameByHandAir, QString());
    QCOMPARE(files->absoluteFileNameByHandAir, QString());
    QCOMPARE(files->absoluteFileNameByHandAirLua, QString());
    QCOMPARE(files->absoluteFileNameAir, scriptPath(QStringLiteral("tree.h")));
    // The .lua path keeps the script's folder and base name: tree.h gives tree.lua.
    QCOMPARE(files->absoluteFileNameAirLua, scriptPath(QStringLiteral("tree.lua")));
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QStringLiteral("t = 1\n"));
}

void tst_FolderAir724::unreadableScriptKeepsTheProject()
{
    writeScript(QStringLiteral("kept.h"), "k = 1\n");
    writeScript(QStringLiteral("locked.h"), "gone\n");
    rebuild();
    const int kept = tree->fileInfos.value(0).indexOf(QFileInfo(scriptPath(QStringLiteral("kept.h"))));
    // The folder holds just these two files, so the rows are 0 and 1 and the other one is 1 -
    // kept.
    const int locked = 1 - kept;
    emit entry(kept)->root->doubleClicked();
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QStringLiteral("k = 1\n"));

    // Taken away between the listing and the double click.
    QVERIFY(QFile::remove(scriptPath(QStringLiteral("locked.h"))));
    // No event loop runs between the removal and this emit, so the watcher cannot take the row
    // away first.
    emit entry(locked)->root->doubleClicked();
    KTRY_VERIFY2(app->bottomText->text().contains(QStringLiteral("OpenFileFail:locked")),
                 qPrintable(app->bottomText->text()));
    QCOMPARE(QtMyFile::instance()->currentFileNameAir, QStringLiteral("kept"));
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QStringLiteral("k = 1\n"));
    // The next save still goes to the open script, with its own text.
    editors->saveNow();
    QCOMPARE(readScript(QStringLiteral("kept.h")), QByteArray("k = 1\n"));
}

void tst_FolderAir724::emptyScriptOpens()
{
    writeScript(QStringLiteral("full.h"), "f = 1\n");
    writeScript(QStringLiteral("empty.h"), QByteArray());
    rebuild();
    // A script with text goes first, so that the empty editor below can only come from opening
    // empty.h.
    QVERIFY(tree->openScript(QStringLiteral("full")));
    QVERIFY(tree->openScript(QStringLiteral("empty")));
    QCOMPARE(QtMyFile::instance()->currentFileNameAir, QStringLiteral("empty"));
    QCOMPARE(editors->currentCodeEditor()->textArea->text(), QString());
    // An empty file must not count as a failed read: openScript returns true and no message
    // appears.
    QVERIFY(app->bottomText->text().isEmpty());
}

void tst_FolderAir724::headerOpensTheFolder()
{
    catcher.urls.clear();
    emit tree->sections.value(0).button->clicked();
    // Exactly one URL, so a header click that opened the folder twice would fail too.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(QtMyFile::instance()->saveDirAir)});
}

// Supplies main. The moc file is included after it because the Q_OBJECT classes are defined in
// this source file and not in a header.
QTEST_MAIN(tst_FolderAir724)
#include "tst_folderair724.moc"
