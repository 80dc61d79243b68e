/*
 * Drives the Lua tab's task switcher in one running page and checks it through the names it lists,
 * its row objects and the editor on show. The page is started once and shared by the tests, so
 * each of them begins by opening a project of its own, which writes the last project's edits and
 * replaces the main script. From there the tests act on the lists, the mouse, the keys or the
 * header cells and look at what follows. List contents and row objects are mostly polled for
 * before use, because they may appear after the call that caused them.
 */
#include "Application.h"
#include "FolderAir724.h"
#include "KTry.h"
#include "LuaTabStart.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724SwitchButton.h"
#include "O_OAir724SwitchItem.h"
#include "O_OAir724SwitchListItem.h"
#include "O_OAir724SwitchTask.h"
#include "O_OStackLayoutView.h"
#include "O_OSwitchD1Text.h"
#include "O_OTextCenterAuto.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>
#include <QSignalSpy>

namespace {

// Expected backgrounds of a selected row and of a row with no mark at all.
const QColor dodgerBlue(0x1e, 0x90, 0xff);
const QColor white(Qt::white);

// Creates the parent folders first, so nested names such as lib/sub/y.h work, and replaces what
// the file held. False means that the file didn't open or that fewer bytes were accepted than
// given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives both sides of a comparison the same type, since the expected values are written as string
// lists.
QStringList shown(const QVector<QString>& names)
{
    return QStringList(names.begin(), names.end());
}

} // namespace

// The Lua tab's task switcher in the real page: the two lists mirror the open
// project's scripts and resources, one selected row over both shows its
// file, and mouse, wheel, keys and the header's commands act as a user would.
class tst_Air724Switch : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow* window = nullptr;
    O_OAir724* page = nullptr;
    O_OAir724SwitchTask* switcher = nullptr;
    // The folder scripts are saved in; the names given to openProject are relative to it.
    QString project;

    QPoint rowPoint(QQuickListView* view, QQuickMouseArea* area, int index);
    void openProject(const QStringList& scripts, const QStringList& resources);
    QString shownFile() const;

private slots:
    void initTestCase();
    void scriptOrder_data();
    void scriptOrder();
    void oneSelectionOverBothLists();
    void resourcePaneFollowsTheList();
    void upAndDown();
    void pressDragAndWheel();
    void structAddRemove();
    void runStopBytes_data();
    void runStopBytes();
    void rowAndButtonColours();
    void reusedRowTakesTheCurrentMark();
};

void tst_Air724Switch::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    TestSupport::startOnLuaTab(window, page);
    // A failed check inside startOnLuaTab returns from that helper only, so without this test the
    // lines below would use a page that may still be null.
    if (QTest::currentTestFailed())
        return;
    switcher = page->switchTask;
    // Page 0 of the content is the script tree; the tests work on page 1.
    page->stackViewContent->setCurrentIndex(1);
    project = QtMyFile::instance()->saveDirAir;
}

// Opens a main script whose structure lists these files, all of them real.
void tst_Air724Switch::openProject(const QStringList& scripts, const QStringList& resources)
{
    // Builds a JSON array by hand: a.h and b.h become ["a.h","b.h"], and an empty list becomes [].
    // Nothing is escaped, so a name must not contain quotes or backslashes.
    auto array = [](const QStringList& names) {
        QStringList quoted;
        for (const QString& name : names)
            quoted << QLatin1Char('"') + name + QLatin1Char('"');
        return QLatin1Char('[') + quoted.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    // The project open so far writes its edits first, to its own main file.
    page->codeEditorAll->saveNow();
    // A name with a colon, such as D:/ext/z.h, is listed in the structure but no file is written
    // for it, as it can't be placed under the project folder.
    for (const QString& name : scripts + resources)
        if (!name.contains(QLatin1Char(':')))
            QVERIFY(writeFile(project + QLatin1Char('/') + name, "-- " + name.toUtf8() + "\n"));
    // The structure is a JSON object inside a block comment at the head of the script. The main
    // script isn't named in it, yet it takes row 0, so a project with n scripts shows n + 1 rows.
    const QByteArray main = "/** 文件结构 File struct\n{\"File 文件\":" + array(scripts).toUtf8()
        + ",\"Resouce 资源\":" + array(resources).toUtf8() + "}\n文件结构 File struct **/\nprint(0)\n";
    QVERIFY(writeFile(project + QStringLiteral("/main.h"), main));
    QtMyFile::instance()->set_selectFileNameByHandAir(QString());
    QVERIFY(page->folder->openScript(QStringLiteral("main")));
}

// Finds the name by going backwards from the current editor's pointer to its key, first among the
// scripts and then among the resources. The structure editor has no key in either map and is
// reported as <struct>; an empty string means no editor, or one found nowhere.
QString tst_Air724Switch::shownFile() const
{
    O_OAir724CodeEditor* editor = page->codeEditorAll->currentCodeEditor();
    if (!editor)
        return QString();
    for (auto it = page->codeEditorAll->codeEditors.cbegin(); it != page->codeEditorAll->codeEditors.cend(); ++it)
        if (it.value() == editor)
            return it.key();
    for (auto it = page->codeEditorAll->codeEditorsRes.cbegin(); it != page->codeEditorAll->codeEditorsRes.cend(); ++it)
        if (it.value() == editor)
            return it.key();
    return editor == page->codeEditorAll->structEditor ? QStringLiteral("<struct>") : QString();
}

// Turns a row's place in the scrolled content into a scene point at its middle. A row at y 120 and
// 30 high, with the content scrolled by 100, is hit at 120 - 100 + 15 = 35 in the mouse area. The
// index must be a valid row, because the item is used without a null check.
QPoint tst_Air724Switch::rowPoint(QQuickListView* view, QQuickMouseArea* area, int index)
{
    view->positionViewAtIndex(index, QQuickItemView::Contain);
    QQuickItem* row = view->itemAtIndex(index);
    const qreal y = row->y() - view->contentY() + row->height() / 2;
    return area->mapToScene(QPointF(area->width() / 2, y)).toPoint();
}

void tst_Air724Switch::scriptOrder_data()
{
    QTest::addColumn<QStringList>("scripts");
    QTest::addColumn<QStringList>("rows");
    const QString main = Tr::instance()->mainTask;
    QTest::newRow("main first, then by depth, drive paths last") << QStringList{"b.h", "a.h", "lib/x.h", "lib/sub/y.h",
        "D:/ext/z.h"} << QStringList{main, "a.h", "b.h", "lib/x.h", "lib/sub/y.h", "D:/ext/z.h"};
    // Alphabetical order and depth order agree here, and both are the reverse of the order given.
    QTest::newRow("deeper names after shallower ones")
        << QStringList{"z/q/r.h", "m/n.h", "k.h"} << QStringList{main, "k.h", "m/n.h", "z/q/r.h"};
    QTest::newRow("the main script alone") << QStringList{} << QStringList{main};
}

void tst_Air724Switch::scriptOrder()
{
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, rows);
    openProject(scripts, {});
    KTRY_COMPARE(shown(O_OAir724SwitchTask::names(QStringLiteral("filePaths"))), rows);
    KTRY_COMPARE(switcher->scriptView->count(), rows.size());
    // The first refresh selects row 0 and shows it.
    KTRY_COMPARE(switcher->scriptView->currentIndex(), 0);
    KTRY_COMPARE(shownFile(), rows.first());
    for (int i = 0; i < rows.size(); ++i) {
        // row() gives null while the view has no object for that index, so it is waited for before
        // its text is read.
        KTRY_VERIFY(switcher->row(switcher->scriptView, i));
        QCOMPARE(switcher->row(switcher->scriptView, i)->item->text->text(), rows.at(i));
    }
}

void tst_Air724Switch::oneSelectionOverBothLists()
{
    openProject({"a.h", "b.h"}, {"pic.png", "cfg/set.json"});
    KTRY_COMPARE(switcher->resourceView->count(), 2);
    QCOMPARE(
        shown(O_OAir724SwitchTask::names(QStringLiteral("filePathsRes"))), (QStringList{"pic.png", "cfg/set.json"}));
    // The next two checks don't wait: by the time setCurrentIndex returns, the other list must
    // have lost its selection and the file must be on show.
    switcher->resourceView->setCurrentIndex(1);
    QCOMPARE(switcher->scriptView->currentIndex(), -1);
    QCOMPARE(shownFile(), QStringLiteral("cfg/set.json"));
    KTRY_VERIFY(switcher->row(switcher->resourceView, 1)->isChecked());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!switcher->row(switcher->scriptView, i)->isChecked());
    // Row 0 is the main script, which makes row 2 the second listed script, b.h.
    switcher->scriptView->setCurrentIndex(2);
    QCOMPARE(switcher->resourceView->currentIndex(), -1);
    QCOMPARE(shownFile(), QStringLiteral("b.h"));
    QVERIFY(!switcher->row(switcher->resourceView, 1)->isChecked());
    QVERIFY(switcher->row(switcher->scriptView, 2)->isChecked());
}

void tst_Air724Switch::resourcePaneFollowsTheList()
{
    openProject({"a.h"}, {});
    KTRY_VERIFY(!switcher->resourcePane->isVisible());
    QCOMPARE(switcher->resourceView->count(), 0);
    // The second project is opened in the same page, so the pane must come back after being hidden
    // and not merely start out visible.
    openProject({"a.h"}, {"pic.png"});
    KTRY_VERIFY(switcher->resourcePane->isVisible());
    QCOMPARE(switcher->resourceView->count(), 1);
    KTRY_VERIFY(switcher->row(switcher->resourceView, 0));
    QCOMPARE(switcher->row(switcher->resourceView, 0)->item->text->text(), QStringLiteral("pic.png"));
}

void tst_Air724Switch::upAndDown()
{
    openProject({"a.h", "b.h"}, {});
    KTRY_COMPARE(switcher->scriptView->count(), 3);
    // Key events go to the item with active focus, so without this the clicks below would not
    // reach the switcher.
    switcher->forceActiveFocus();
    QVERIFY(switcher->hasActiveFocus());
    // The presses below then lead from -1 to 0, stay at 0, go to 2, stay at 2 and end at 1.
    switcher->scriptView->setCurrentIndex(-1);
    // Down with no row selects the first; Up on it and Down on the last
    // change nothing; the keys never reach anything else.
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(switcher->scriptView->currentIndex(), 0);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(switcher->scriptView->currentIndex(), 0);
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(switcher->scriptView->currentIndex(), 2);
    QCOMPARE(shownFile(), QStringLiteral("b.h"));
    QTest::keyClick(window, Qt::Key_Down);
    QCOMPARE(switcher->scriptView->currentIndex(), 2);
    QTest::keyClick(window, Qt::Key_Up);
    QCOMPARE(switcher->scriptView->currentIndex(), 1);
}

void tst_Air724Switch::pressDragAndWheel()
{
    QStringList scripts;
    for (int i = 0; i < 40; ++i)
        scripts << QStringLiteral("s%1.h").arg(i, 2, 10, QLatin1Char('0'));
    // The main script makes it 41 rows and puts s00.h on row 1, so row 3 is s02.h. The zero-padded
    // numbers keep name order and number order the same.
    openProject(scripts, {});
    QQuickListView* view = switcher->scriptView;
    KTRY_COMPARE(view->count(), 41);
    QQuickMouseArea* area = switcher->scriptMouseArea;
    KTRY_VERIFY(view->itemAtIndex(3));
    // Press on a row selects it; dragging selects each row passed.
    const QPoint first = rowPoint(view, area, 1);
    const QPoint third = rowPoint(view, area, 3);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, first);
    QCOMPARE(view->currentIndex(), 1);
    QVERIFY(switcher->hasActiveFocus());
    QList<int> passed;
    // Connected after the press, so row 1 isn't recorded and a drag to row 3 must give exactly 2,
    // 3. The lambda holds a reference to a local list, hence the disconnect once the drag is over.
    QMetaObject::Connection watch
        = connect(view, &QQuickItemView::currentIndexChanged, this, [&] { passed << view->currentIndex(); });
    // Steps of 4 pixels are smaller than a row, so the pointer can't jump over one.
    for (int y = first.y() + 4; y <= third.y(); y += 4)
        QTest::mouseMove(window, QPoint(first.x(), y));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, third);
    disconnect(watch);
    QCOMPARE(passed, (QList<int>{2, 3}));
    QCOMPARE(shownFile(), QStringLiteral("s02.h"));
    // The wheel scrolls the list instead of selecting.
    QVERIFY(!view->isInteractive());
    const qreal before = view->contentY();
    const QPointF at(first);
    // A vertical angle of -360 is three notches of 120 towards the user, which moves the content
    // up and makes contentY grow.
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
    QVERIFY(view->isInteractive());
    KTRY_VERIFY(view->contentY() > before);
    QCOMPARE(view->currentIndex(), 3);
}

void tst_Air724Switch::structAddRemove()
{
    openProject({"a.h"}, {});
    KTRY_COMPARE(switcher->scriptView->count(), 2);
    // Emits the signal of the button behind the cell directly, with no mouse event. The cell's
    // background must be an abstract button, as the cast result is used unchecked.
    auto clicked = [](O_OSwitchD1Text* cell) { emit qobject_cast<QQuickAbstractButton*>(cell->background)->clicked(); };
    // Struct shows the structure and leaves no row selected.
    clicked(switcher->structCell);
    QCOMPARE(shownFile(), QStringLiteral("<struct>"));
    QCOMPARE(switcher->scriptView->currentIndex(), -1);
    QVERIFY(!switcher->row(switcher->scriptView, 0)->isChecked());

    // Add: the dialog starts in the project's folder; its choice joins the
    // project, a script and a resource.
    QCOMPARE(QDir(switcher->addFileDialog.directory()).canonicalPath(), QDir(project).canonicalPath());
    QCOMPARE(switcher->addFileDialog.fileMode(), QFileDialog::ExistingFiles);
    QVERIFY(writeFile(project + QStringLiteral("/more.h"), "m = 1\n"));
    QVERIFY(writeFile(project + QStringLiteral("/logo.png"), "png"));
    // Stands in for the user's choice without opening the dialog. The full paths must end up as
    // names relative to the project, with more.h among the scripts and logo.png among the
    // resources.
    emit switcher->addFileDialog.filesSelected(
        {project + QStringLiteral("/more.h"), project + QStringLiteral("/logo.png")});
    KTRY_COMPARE(shown(O_OAir724SwitchTask::names(QStringLiteral("filePaths"))),
        (QStringList{Tr::instance()->mainTask, "a.h", "more.h"}));
    KTRY_COMPARE(shown(O_OAir724SwitchTask::names(QStringLiteral("filePathsRes"))), QStringList{"logo.png"});
    QVERIFY(switcher->resourcePane->isVisible());

    // Remove with a resource selected does nothing; with a script, removes it.
    switcher->resourceView->setCurrentIndex(0);
    clicked(switcher->removeCell);
    QCOMPARE(O_OAir724SwitchTask::names(QStringLiteral("filePaths")).size(), 3);
    QCOMPARE(O_OAir724SwitchTask::names(QStringLiteral("filePathsRes")).size(), 1);
    // Row 2 is more.h, after the main script and a.h.
    switcher->scriptView->setCurrentIndex(2);
    KTRY_VERIFY(switcher->scriptView->currentItem());
    clicked(switcher->removeCell);
    KTRY_COMPARE(
        shown(O_OAir724SwitchTask::names(QStringLiteral("filePaths"))), (QStringList{Tr::instance()->mainTask, "a.h"}));
    // The removed script's file stays; the main script keeps its row.
    QVERIFY(QFileInfo::exists(project + QStringLiteral("/more.h")));
    switcher->scriptView->setCurrentIndex(0);
    clicked(switcher->removeCell);
    QCOMPARE(O_OAir724SwitchTask::names(QStringLiteral("filePaths")).size(), 2);
}

void tst_Air724Switch::runStopBytes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("applied");
    // The list must be exactly 65 flags long to be taken; the cases on either side check that a
    // shorter or longer one changes nothing.
    QTest::newRow("64 bytes ignored") << 64 << false;
    QTest::newRow("65 bytes set the rows there are") << 65 << true;
    QTest::newRow("66 bytes ignored") << 66 << false;
}

void tst_Air724Switch::runStopBytes()
{
    QFETCH(int, count);
    QFETCH(bool, applied);
    openProject({"a.h", "b.h"}, {});
    KTRY_COMPARE(switcher->scriptView->count(), 3);
    KTRY_VERIFY(switcher->row(switcher->scriptView, 2));
    QList<unsigned char> flags;
    // Flags alternate from 1, so rows 0 and 2 run and row 1 is stopped. The project has only three
    // rows, which leaves the remaining flags without one.
    for (int i = 0; i < count; ++i)
        flags << (i % 2 == 0 ? 1 : 0);
    switcher->refreshAir724RunStop(flags);
    for (int i = 0; i < 3; ++i) {
        O_OAir724SwitchButtonTwo* pair = switcher->row(switcher->scriptView, i)->item->buttons;
        // An ignored list must leave each row stopped, whatever its flag says.
        const bool run = applied && i % 2 == 0;
        QCOMPARE(pair->run->isChecked(), run);
        QCOMPARE(pair->stop->isChecked(), !run);
        // The pair stays hidden in the workspace.
        QVERIFY(!pair->isVisible());
    }
    // Puts every flag back to stopped, the state the next case expects to find when its own list
    // is ignored.
    switcher->refreshAir724RunStop(QVector<unsigned char>(65, 0).toList());
}

void tst_Air724Switch::rowAndButtonColours()
{
    openProject({"a.h"}, {});
    KTRY_COMPARE(switcher->scriptView->count(), 2);
    KTRY_VERIFY(switcher->row(switcher->scriptView, 1));
    O_OAir724SwitchListItem* selected = switcher->row(switcher->scriptView, 0);
    O_OAir724SwitchListItem* other = switcher->row(switcher->scriptView, 1);
    KTRY_COMPARE(selected->item->background->color(), dodgerBlue);
    QCOMPARE(other->item->background->color(), white);
    // The marks are added one on top of another and none is cleared in between, which shows their
    // rank: searched wins over error, and selected wins over both.
    other->setIsError(true);
    QCOMPARE(other->item->background->color(), QColor(0xf0, 0x80, 0x80));
    other->setIsSearched(true);
    QCOMPARE(other->item->background->color(), QColor(0xff, 0xd7, 0x00));
    switcher->scriptView->setCurrentIndex(1);
    QCOMPARE(other->item->background->color(), dodgerBlue);
    QCOMPARE(selected->item->background->color(), white);
    // The marks belong to the row object, so they are taken off before later tests meet it.
    other->setIsError(false);
    other->setIsSearched(false);

    // The buttons: gray unless checked, pressed or hovered; disabled is gray.
    O_OAir724SwitchButtonTwo* pair = other->item->buttons;
    const QColor gray(0x80, 0x80, 0x80);
    QCOMPARE(pair->run->fillColor(), gray);
    // The row is stopped at this point, so its stop button is the checked one and shows its own
    // colour while run is gray.
    QCOMPARE(pair->stop->fillColor(), QColor(0xf0, 0x80, 0x80));
    pair->run->setChecked(true);
    QCOMPARE(pair->run->fillColor(), QColor(0x90, 0xee, 0x90));
    // Run is still checked here, so gray proves that being disabled outranks being checked.
    pair->run->setEnabled(false);
    QCOMPARE(pair->run->fillColor(), gray);
    pair->run->setEnabled(true);
    pair->run->setChecked(false);
    QCOMPARE(pair->stop->pressedColor, QColor(0x8b, 0x00, 0x00));
    QCOMPARE(pair->stop->hoveredColor, QColor(0xff, 0x00, 0x00));
    QCOMPARE(pair->run->hoveredColor, QColor(0x00, 0xc0, 0x00));
    QSignalSpy changed(pair->run, &O_OAir724SwitchButton::normalColorChanged);
    // Setting the colour it already has must not signal a change; only the switch to cyan counts,
    // as one.
    pair->run->setNormalColor(pair->run->normalColor);
    QCOMPARE(changed.count(), 0);
    pair->run->setNormalColor(Qt::cyan);
    QCOMPARE(changed.count(), 1);
    pair->run->setNormalColor(QColor(0x90, 0xee, 0x90));
}

void tst_Air724Switch::reusedRowTakesTheCurrentMark()
{
    // Enough rows that the view reuses row objects when scrolled far.
    QStringList scripts;
    for (int i = 0; i < 400; ++i)
        scripts << QStringLiteral("r%1.h").arg(i, 3, 10, QLatin1Char('0'));
    openProject(scripts, {});
    QQuickListView* view = switcher->scriptView;
    KTRY_COMPARE(view->count(), 401);
    view->setCurrentIndex(0);
    KTRY_VERIFY(switcher->row(view, 0)->isChecked());
    // Row 0 leaves the view while it is checked. Its object may then serve another row, which must
    // not inherit the mark, and row 0 may return on a different object, which must receive it.
    view->positionViewAtEnd();
    KTRY_VERIFY(view->itemAtIndex(400));
    view->positionViewAtBeginning();
    KTRY_VERIFY(view->itemAtIndex(0));
    // Exactly one checked row among those the view holds: the current one.
    int checked = 0;
    // Rows without an object give null and are skipped, so the count covers just the rows the view
    // holds. Zero would mean that row 0 came back without its mark, and two or more that an old
    // mark survived.
    for (int i = 0; i < view->count(); ++i) {
        O_OAir724SwitchListItem* row = switcher->row(view, i);
        if (row && row->isChecked()) {
            ++checked;
            QCOMPARE(i, view->currentIndex());
        }
    }
    QCOMPARE(checked, 1);
    // Looks again at the last 51 rows, the ones near the far end of the scroll, and names the row
    // if one is still marked.
    for (int i = 350; i < 401; ++i)
        if (O_OAir724SwitchListItem* row = switcher->row(view, i))
            QVERIFY2(!row->isChecked(), qPrintable(QString::number(i)));
}

QTEST_MAIN(tst_Air724Switch)
#include "tst_air724switch.moc"
