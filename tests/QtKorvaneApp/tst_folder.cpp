#include <QTest>
#include <QFileSystemWatcher>
#include <QMutexLocker>
#include <QSignalSpy>
#include <QThread>

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QMutex>
#include <QPointer>
#include <QQuickWindow>
#include <QtQuick/private/qquickflickable_p.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "Folder.h"
#include "FolderItem.h"
#include "FolderListRig.h"
#include "KTry.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OThread.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "ThreadSpy.h"
#include "WaitLimit.h"
#include "Ui.h"

namespace {

using TestSupport::inWorker0;

QString programPath(const QString& fileName)
{
    return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + fileName;
}

void writeProgram(const QString& fileName, const QByteArray& text = "Task67\n")
{
    QFile file(programPath(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Opens the folder URL the header asks for, instead of a file browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

} // namespace

// The program file list over real files in a temporary documents folder,
// with the real program document in worker thread 0.
class tst_Folder : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow window;
    QQuickFlickable* flickable = nullptr;
    Folder* folder = nullptr;
    UrlCatcher catcher;

private slots:
    void initTestCase();
    void init();
    void colourRule_data();
    void colourRule();
    void emptyFolderIsOneHeader();
    void emptyFolderSaysHowToStart();
    void threeFilesAndTheirNames();
    void rebuildsOnProgramFolderChangesOnly();
    void refillRegistersOnlyItsOwnEntries();
    void clickSelectsTheProgramByItsFileName();
    void doubleClickSavesThenOpens();
    void openedFileIsNotReopenedAndOneMarkPerSection();
    void unreadableFileIsReported();
    void headerOpensTheFolder();

private:
    void removePrograms();
    FolderItem* entry(int row) const;
    QStringList shownNames() const;
    void rebuild();
};

void tst_Folder::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    O_OPLC::instance()->init();
    QVERIFY(O_OPLC::instance()->plcDevice);
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    window.resize(400, 800);
    // The list's first fill is waited for below, not half a second.
    FolderSections::setStartDelayMs(10);
    folder = placeFolderList<Folder>(window, QStringLiteral("qrc:/FolderQml.qml"), flickable);
    QVERIFY(flickable);
    QVERIFY(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(waitFolderListFirstFill(folder));
}

void tst_Folder::init()
{
    removePrograms();
    app->bottomText->clear();
}

void tst_Folder::removePrograms()
{
    QDir dir(QtMyFile::instance()->genericSaveDir);
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
    QtMyFile::instance()->currentFileName.clear();
    rebuild();
}

void tst_Folder::rebuild()
{
    rebuildFolderList(folder);
}

FolderItem* tst_Folder::entry(int row) const
{
    return folderListEntry(folder, row);
}

QStringList tst_Folder::shownNames() const
{
    return folderListShownNames(folder);
}

void tst_Folder::colourRule_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("marked, checked") << true << true << QColor(QColorConstants::Svg::lightblue);
    QTest::newRow("marked, not checked") << true << false << QColor(QColorConstants::Svg::lightblue);
    QTest::newRow("current row") << false << true << QColor(QColorConstants::Svg::lightcoral);
    QTest::newRow("neither") << false << false << QColor(QColorConstants::Svg::white);
}

void tst_Folder::colourRule()
{
    QFETCH(bool, marked);
    QFETCH(bool, checked);
    QFETCH(QColor, colour);
    writeProgram(QStringLiteral("pump.txt"));
    rebuild();
    FolderItem* item = entry(0);
    QVERIFY(item && item->root && item->background);
    item->isSelect = marked;
    item->root->setChecked(checked);
    item->refreshColor();
    QCOMPARE(item->background->color(), colour);
}

void tst_Folder::emptyFolderIsOneHeader()
{
    checkFolderListPlacement(folder, flickable, 0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(folder->sections.value(0).button->text(), QStringLiteral("Local(Double click to open the file)"));
}

// A new user's program list is empty: it says what makes or brings in the
// first program, and the words go once a program is there.
void tst_Folder::emptyFolderSaysHowToStart()
{
    auto* hint = flickable->findChild<QQuickText*>(QStringLiteral("emptyHint"));
    QVERIFY(hint);
    KTRY_VERIFY(hint->isVisible());
    QCOMPARE(hint->text(),
             QStringLiteral("No programs yet: press Add to make one, or Open File to open a program file"));
    QVERIFY(!hint->truncated());
    QVERIFY(hint->y() >= folder->sections.value(0).button->height());
    QVERIFY(hint->x() + hint->width() <= flickable->width());
    writeProgram(QStringLiteral("first.txt"));
    rebuild();
    KTRY_VERIFY(!hint->isVisible());
}

void tst_Folder::threeFilesAndTheirNames()
{
    writeProgram(QStringLiteral("pump.txt"));
    writeProgram(QStringLiteral("a.txt.txt"));
    writeProgram(QStringLiteral("Boiler.txt"));
    writeProgram(QStringLiteral("X.TXT"));
    rebuild();
    checkFolderListPlacement(folder, flickable, 3);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownNames(), QStringList({"a", "Boiler", "pump"}));
    QCOMPARE(folder->sections.value(0).button->text(), QStringLiteral("Local(Double click to open the file)"));
}

void tst_Folder::rebuildsOnProgramFolderChangesOnly()
{
    QtMyFile* files = QtMyFile::instance();
    QSignalSpy rebuilt(folder, &Folder::sectionSizeChanged);
    QVERIFY(files->fileAdd(QStringLiteral("new"), 67));
    KTRY_VERIFY(rebuilt.count() >= 2);
    KTRY_COMPARE(shownNames(), QStringList({"new"}));

    rebuilt.clear();
    QSignalSpy reports(&files->fileSystemWatcher, &QFileSystemWatcher::directoryChanged);
    QVERIFY(files->fileAddUi(QStringLiteral("page")));
    QVERIFY(files->fileAddAir(QStringLiteral("script")));
    // The program folder's own change, for a reference point in time.
    files->set_selectFileName(QStringLiteral("new"));
    QVERIFY(files->moveToTrash(0));
    KTRY_VERIFY(rebuilt.count() >= 2);
    KTRY_COMPARE(folder->fileInfoSize, QList<int>{0});
    // Two steps per rebuild, one rebuild for each report of the program
    // folder and none for the other folders' reports. One rebuild more may
    // come without a counted report: a report of the first step's write
    // taken after the clear; fewer than the two other folders' reports
    // would cause.
    const QString programFolder = QFileInfo(files->genericSaveDir).fileName();
    int programReports = 0;
    QStringList paths;
    for (const QList<QVariant>& report : reports) {
        paths << report.value(0).toString();
        programReports += paths.constLast().split(QLatin1Char('/')).constLast() == programFolder;
    }
    QVERIFY(reports.count() > programReports);
    QVERIFY2(rebuilt.count() == 2 * programReports || rebuilt.count() == 2 * (programReports + 1),
             qPrintable(QStringLiteral("%1 steps for %2 reports of %3")
                                .arg(rebuilt.count())
                                .arg(programReports)
                                .arg(paths.join(QLatin1String(", ")))));
}

// A refill replaces the list, and the list it replaces goes a pass of the
// event loop later: when the number of files changed, that list makes
// entries of its own before it goes. They must not take the new entries'
// places: gone, they would leave shown entries that nothing opens.
void tst_Folder::refillRegistersOnlyItsOwnEntries()
{
    writeProgram(QStringLiteral("a.txt"));
    writeProgram(QStringLiteral("b.txt"));
    rebuild();
    const QPointer<QQuickListView> replaced = folder->sections.value(0).listView;
    QVERIFY(replaced);
    writeProgram(QStringLiteral("c.txt"));
    // Each registration as it is made: a later one for the same row would
    // hide it from any look at the map.
    struct Registration {
        int row;
        QPointer<FolderItem> entry;
        bool ofTheShownList;
    };
    QList<Registration> registrations;
    const QMetaObject::Connection watch = connect(
        folder, &FolderSections::entryRegistered, this, [this, &registrations](int section, int row, FolderItem* made) {
            const QQuickListView* shown = folder->sections.value(section).listView;
            registrations.append({row, made,
                                  shown && made->root && made->root->parentItem() == shown->contentItem()});
        });
    folder->refresh();
    // The replaced list, told the new count, makes entries of its own
    // before it goes, and their registrations are due before the new
    // list's. It goes only in a pass that deletes what was deleted later
    // (asked outside an event, as here): plain passes run the
    // registrations first (a wait that deletes at each look would take it
    // before they are due), then it goes, and with it every registration
    // it could still make.
    const auto settled = [this] {
        const FolderSections::Section section = folder->sections.value(0);
        if (section.fileItems.size() < 3)
            return false;
        for (const FolderItem* made : section.fileItems) {
            if (!made->root || made->root->parentItem() != section.listView->contentItem())
                return false;
        }
        return true;
    };
    const QDeadlineTimer bound(TestSupport::hangLimitMs);
    while (!settled() && !bound.hasExpired()) {
        QThread::msleep(1);
        QCoreApplication::processEvents();
    }
    QVERIFY2(settled(), "the new list's three entries were not all registered");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!replaced, "the replaced list was not deleted");
    QCoreApplication::processEvents();
    disconnect(watch);

    const FolderSections::Section section = folder->sections.value(0);
    QStringList made;
    for (const Registration& registration : qAsConst(registrations)) {
        made << QStringLiteral("row %1 by %2").arg(registration.row).arg(
                registration.ofTheShownList ? QStringLiteral("the shown list") : QStringLiteral("a replaced list"));
    }
    made.sort();
    const QStringList expected{"row 0 by the shown list", "row 1 by the shown list", "row 2 by the shown list"};
    QVERIFY2(made == expected, qPrintable(QStringLiteral("registered: ") + made.join(QStringLiteral("; "))));
    for (const Registration& registration : qAsConst(registrations))
        QCOMPARE(section.fileItems.value(registration.row), registration.entry.data());
    rebuild();
    QCOMPARE(shownNames(), QStringList({"a", "b", "c"}));
    QtMyFile* files = QtMyFile::instance();
    for (int row = 0; row < 3; ++row) {
        emit entry(row)->root->clicked();
        QCOMPARE(files->selectFileName, shownNames().at(row));
    }
}

void tst_Folder::clickSelectsTheProgramByItsFileName()
{
    writeProgram(QStringLiteral("a.txt.txt"));
    writeProgram(QStringLiteral("pump.txt"));
    rebuild();
    QtMyFile* files = QtMyFile::instance();
    emit entry(0)->root->clicked();
    // Shown as "a", but the program is "a.txt": the page's actions take that.
    QCOMPARE(entry(0)->fileName->text(), QStringLiteral("a"));
    QCOMPARE(files->selectFileName, QStringLiteral("a.txt"));
    emit entry(1)->root->clicked();
    QCOMPARE(files->selectFileName, QStringLiteral("pump"));
}

void tst_Folder::doubleClickSavesThenOpens()
{
    writeProgram(QStringLiteral("first.txt"));
    writeProgram(QStringLiteral("second.txt"));
    rebuild();
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    QMutex lock;
    QStringList order;
    const auto saved = connect(document, &O_OPLCDevice::saved, document, [&](bool ok, const QString& path) {
        QMutexLocker guard(&lock);
        order << QStringLiteral("saved %1 %2").arg(ok).arg(QFileInfo(path).fileName());
    }, Qt::DirectConnection);
    const auto opened = connect(document, &O_OPLCDevice::opened, document, [&](bool ok) {
        QMutexLocker guard(&lock);
        order << QStringLiteral("opened %1 %2").arg(ok).arg(QtMyFile::instance()->currentFileName);
    }, Qt::DirectConnection);

    const auto recorded = [&] {
        QMutexLocker guard(&lock);
        return order;
    };
    emit entry(0)->root->doubleClicked();
    KTRY_COMPARE(QtMyFile::instance()->currentFileName, QStringLiteral("first"));
    KTRY_COMPARE(recorded(), QStringList{QStringLiteral("opened 1 first")});
    // An edit waits for its autosave; opening another program writes it first.
    inWorker0([document] { document->hasTableChanged(); });
    emit entry(1)->root->doubleClicked();
    KTRY_COMPARE(QtMyFile::instance()->currentFileName, QStringLiteral("second"));
    KTRY_COMPARE(recorded().size(), 3);
    QCOMPARE(recorded().at(1), QStringLiteral("saved 1 first.txt"));
    QCOMPARE(recorded().at(2), QStringLiteral("opened 1 second"));
    disconnect(saved);
    disconnect(opened);
}

void tst_Folder::openedFileIsNotReopenedAndOneMarkPerSection()
{
    writeProgram(QStringLiteral("a.txt"));
    writeProgram(QStringLiteral("b.txt"));
    rebuild();
    O_OPLCDevice* document = O_OPLC::instance()->plcDevice;
    TestSupport::ThreadSpy opened(document, &O_OPLCDevice::opened);
    emit entry(0)->root->doubleClicked();
    KTRY_COMPARE(opened.count(), 1);
    QVERIFY(entry(0)->isSelect);
    emit entry(0)->root->doubleClicked();
    emit entry(1)->root->doubleClicked();
    KTRY_COMPARE(opened.count(), 2);
    KTRY_VERIFY(!entry(0)->isSelect);
    QVERIFY(entry(1)->isSelect);
    QCOMPARE(entry(0)->background->color(), QColor(QColorConstants::Svg::white));
    QCOMPARE(entry(1)->background->color(), QColor(QColorConstants::Svg::lightblue));
    QVERIFY(app->bottomText->text().isEmpty());
}

void tst_Folder::unreadableFileIsReported()
{
    writeProgram(QStringLiteral("gone.txt"));
    rebuild();
    // Taken away between the listing and the double click.
    QVERIFY(QFile::remove(programPath(QStringLiteral("gone.txt"))));
    emit entry(0)->root->doubleClicked();
    KTRY_VERIFY2(app->bottomText->text().contains(QStringLiteral("OpenFileFail:gone")),
                 qPrintable(app->bottomText->text()));
}

void tst_Folder::headerOpensTheFolder()
{
    catcher.urls.clear();
    emit folder->sections.value(0).button->clicked();
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(QtMyFile::instance()->genericSaveDir)});
}

QTEST_MAIN(tst_Folder)
#include "tst_folder.moc"
