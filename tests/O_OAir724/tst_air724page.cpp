/*
 * Starts the whole program once, brings up its Lua tab and then checks that live page case by
 * case. The first step fills the window and page pointers that the other cases use without testing
 * them again. They all share one window, one page and one script folder, so a case that switches
 * the inner stack or resizes the window puts it back before it ends. Expectations on layout and
 * transitions are polled, while results the program must deliver within the call are compared at
 * once.
 */
#include "Application.h"
#include "DialogAddFileTask.h"
#include "FastAnimations.h"
#include "FolderAir724.h"
#include "KTry.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724Device.h"
#include "O_OAir724SwitchTask.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "O_OItemDelegateText.h"
#include "O_OStackLayoutView.h"
#include "O_OThread.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "PolishWait.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QQuickWindow>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>
#include <QTest>
#include <QSignalSpy>

namespace {

// Looks the content item up by property name, so the caller needs no split view type. A missing
// content item or an index past the last child gives null, which the caller has to check.
QQuickItem* paneOf(QQuickItem* split, int index)
{
    QQuickItem* content = split->property("contentItem").value<QQuickItem*>();
    return content ? content->childItems().value(index) : nullptr;
}

// A file that cannot be opened yields a marker instead of empty bytes, so a missing script can't
// pass for the empty one that a new script must be.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The point is worked out from the item's geometry at this moment, so an item that is still being
// laid out would be missed: wait for its placement first.
void click(QQuickWindow* window, QQuickItem* item)
{
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
}

} // namespace

// The Lua tab as the program builds it: the page controller's items in the
// main window, both page stacks, the split of switcher and editors, the
// device-selection page and the add-file dialog, and the tab's entry in the
// main item's page list.
class tst_Air724Page : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow* window = nullptr;
    O_OAir724* page = nullptr;

private slots:
    // Qt Test runs the slots in the order declared here, after initTestCase, so moving one changes
    // the state the next one starts from.
    void initTestCase();
    void luaEntryBuildsThePage();
    void stacksAtStart();
    void splitSizes();
    void devicePageAndBack();
    void addDialogGeometry();
    void addDialogAsksOnlyForTheName();
    void addDialogGivesTheKeysBack();
    void addDialogNames_data();
    void addDialogNames();
    void closingWritesPendingEdits();
};

void tst_Air724Page::initTestCase()
{
    // Transitions at twenty times their pace: the cases wait for where they end.
    TestSupport::speedUpAnimations();
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The pointer is not kept here: everything below reaches the program through app.
    new Application(nullptr);
    window = app->mainWindow;
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Start-up does not pay for the tab: it is built when first shown.
    QVERIFY(!O_OAir724::instance()->pageRoot);
    QVERIFY(!app->mainItem->page(MainPage::Lua));
    // Showing the tab is what builds it. The wait below covers the editors and the dialog, which
    // later cases use without a null check.
    app->mainItem->stack->setCurrentIndex(MainPage::Lua);
    page = O_OAir724::instance();
    KTRY_VERIFY_WITH_TIMEOUT(page->codeEditorAll && page->dialogAddFileTask, TestSupport::hangLimitMs);
}

void tst_Air724Page::luaEntryBuildsThePage()
{
    int luaEntries = 0;
    for (const MainPage& entry : MainPage::pages())
        luaEntries += entry.slot == MainPage::Lua ? 1 : 0;
    // Both a missing entry and a second one for the same slot fail here.
    QCOMPARE(luaEntries, 1);
    QVERIFY(page->pageRoot);
    QCOMPARE(page->pageRoot->parentItem(), app->mainItem->air724Holder);
    // The visual parent places the page; this QObject parent owns it, so the page is deleted with
    // its holder.
    QCOMPARE(page->pageRoot->parent(), app->mainItem->air724Holder);
    QCOMPARE(app->mainItem->focusItem(MainPage::Lua), page->pageRoot);
    KTRY_COMPARE(page->pageRoot->width(), app->mainItem->air724Holder->width());
    QVERIFY(page->device);
    QCOMPARE(page->device->thread(), O_OThread::i(0));
}

void tst_Air724Page::stacksAtStart()
{
    // The workspace, with the tree shown under the 60-pixel tool bar.
    QVERIFY(page->stackView->currentItem);
    QVERIFY(page->stackView->currentItem != page->pagePointDevice);
    QVERIFY(page->toolBar->isVisible());
    QCOMPARE(page->toolBar->height(), 60.0);
    QCOMPARE(page->toolBar->width(), page->pageRoot->width());
    // Same figure as the bar's height: the content starts where the bar ends, with neither gap nor
    // overlap.
    QCOMPARE(page->stackViewContent->y(), 60.0);
    QCOMPARE(page->stackViewContent->count(), 2);
    QCOMPARE(page->stackViewContent->currentIndex, 0);
    QVERIFY(page->folder);
    QCOMPARE(page->stackViewContent->itemAt(0), qobject_cast<QQuickItem*>(page->folder->parent()));
    QCOMPARE(page->stackViewContent->itemAt(1), page->splitView);
    QVERIFY(page->switchTask);
}

void tst_Air724Page::splitSizes()
{
    page->stackViewContent->setCurrentIndex(1);
    QQuickItem* left = paneOf(page->splitView, 0);
    QQuickItem* right = paneOf(page->splitView, 1);
    QVERIFY(left && right);
    const qreal width = page->splitView->width();
    // Above 800 an eighth is more than the switcher's 100-pixel minimum, so the next check sees
    // the proportion and not the minimum. A split of 1280 gives 160.
    QVERIFY(width > 800);
    // An eighth at first, the editors taking the rest.
    KTRY_COMPARE(left->width(), qreal(qRound(width / 8)));
    // Ten pixels are left for whatever stands between the panes: at 1280 the editors need at least
    // 1280 - 160 - 10 = 1110.
    QVERIFY(right->width() >= width - left->width() - 10);
    QCOMPARE(page->switchTask->width(), left->width());
    QCOMPARE(page->codeEditorAll->width(), right->width());
    QCOMPARE(page->codeEditorAll->height(), page->splitView->height());
    // Narrow, the switcher keeps its 100 pixels.
    window->resize(600, 500);
    // An eighth of 600 would be 75, so only the minimum can give the 100 expected next.
    KTRY_COMPARE(page->splitView->width(), 600.0);
    KTRY_COMPARE(left->width(), 100.0);
    window->resize(1280, 720);
    KTRY_COMPARE(page->splitView->width(), 1280.0);
    page->stackViewContent->setCurrentIndex(0);
}

void tst_Air724Page::devicePageAndBack()
{
    O_OAir724ToolBar* bar = page->toolBar;
    page->stackViewContent->setCurrentIndex(1);
    QCOMPARE(page->pagePointDevice->listView->property("deviceTpye"), QVariant(2));
    // The module row's first button: the device page covers the tool bar too.
    KTRY_VERIFY(bar->button(O_OAir724ToolBar::Air724, 0));
    auto* point = qobject_cast<QQuickAbstractButton*>(bar->button(O_OAir724ToolBar::Air724, 0)->background);
    // Emitted directly, with no mouse event, so the button's position plays no part. The next line
    // doesn't wait: the page has to be pushed within this call.
    emit point->clicked();
    QCOMPARE(page->stackView->currentItem, page->pagePointDevice);
    // The same scene origin and the same size together prove that the page covers the whole tab,
    // tool bar included.
    QCOMPARE(page->pagePointDevice->mapToScene(QPointF(0, 0)), page->pageRoot->mapToScene(QPointF(0, 0)));
    QCOMPARE(page->pagePointDevice->size(), page->pageRoot->size());
    KTRY_VERIFY(page->pagePointDevice->pageHeader->back->isVisible());
    // A visible button may still be on the move, and the click aims at coordinates.
    QVERIFY(TestSupport::waitForPlaced(page->pagePointDevice->pageHeader->back));
    click(window, page->pagePointDevice->pageHeader->back);
    KTRY_VERIFY(page->stackView->currentItem != page->pagePointDevice);
    // The workspace as it was: the editors' page still shown.
    QCOMPARE(page->stackViewContent->currentIndex, 1);
    page->stackViewContent->setCurrentIndex(0);
}

void tst_Air724Page::addDialogGeometry()
{
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentItem(), page->pageRoot);
    QVERIFY(!page->dialogAddFileTask->get_deviceComboBox()->isVisible());
    // A popup places itself when shown.
    dialog->open();
    // A page 720 high puts the dialog at 90 with a height of 360. The second size is also the one
    // splitSizes leaves, so the window ends as it was.
    for (const QSize& size : {QSize(1000, 640), QSize(1280, 720)}) {
        window->resize(size);
        KTRY_COMPARE(page->pageRoot->width(), qreal(size.width()));
        const qreal w = page->pageRoot->width();
        const qreal h = page->pageRoot->height();
        QCOMPARE(dialog->x(), 0.0);
        QCOMPARE(dialog->width(), w);
        QCOMPARE(dialog->y(), h * 0.125);
        QCOMPARE(dialog->height(), h * 0.5);
    }
    dialog->close();
}

// A script has neither a type nor a task number to choose: the dialog shows
// no "File Type:" row with nothing beside it, and the name field heads it.
void tst_Air724Page::addDialogAsksOnlyForTheName()
{
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    QQuickTextField* name = page->dialogAddFileTask->get_textField();
    dialog->open();
    // Opened is reported only after the enter transition, so the position measured below is final.
    KTRY_VERIFY(dialog->isOpened());
    QVERIFY(!page->dialogAddFileTask->get_textFileTpye()->isVisible());
    QVERIFY(name->isVisible());
    // A hidden row that still kept its space would push the field down past these ten pixels.
    KTRY_VERIFY2(name->mapToItem(dialog->contentItem(), QPointF(0, 0)).y() < 10,
                 qPrintable(QStringLiteral("the name field starts %1 px down the dialog")
                                .arg(name->mapToItem(dialog->contentItem(), QPointF(0, 0)).y())));
    dialog->close();
    KTRY_VERIFY(!dialog->isVisible());
}

// In the main window too the dialog, once closed, leaves the keys where they
// were when it opened, not on the window's content.
void tst_Air724Page::addDialogGivesTheKeysBack()
{
    // An item has active focus only while its window is active, so without this the focus checks
    // would fail whatever the dialog did.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    page->pageRoot->forceActiveFocus();
    QVERIFY(page->pageRoot->hasActiveFocus());
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    dialog->open();
    KTRY_VERIFY(page->dialogAddFileTask->get_textField()->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Escape);
    KTRY_VERIFY(!dialog->isVisible());
    QVERIFY(page->pageRoot->hasActiveFocus());
}

// The rows depend on their order: "test" is accepted the first time because no such script exists,
// and refused the second time because the row before created it.
void tst_Air724Page::addDialogNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::newRow("a dot") << QStringLiteral("a.b") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("a slash") << QStringLiteral("x/y") << false;
    QTest::newRow("plain name") << QStringLiteral("test") << true;
    QTest::newRow("the same name again") << QStringLiteral("test") << false;
}

void tst_Air724Page::addDialogNames()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    const QString folder = QtMyFile::instance()->saveDirAir;
    const QStringList before = QDir(folder).entryList(QDir::Files);
    const QString existing = folder + QStringLiteral("/test.h");
    // A script that exists keeps its text.
    if (QFileInfo::exists(existing)) {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("print(1)\n");
    }
    // Made anew for each row, so the counts below hold only this row's messages.
    QSignalSpy lines(app, &Application::popUpMsgBottom);
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    page->dialogAddFileTask->get_textField()->setText(name);
    dialog->open();
    dialog->accept();
    // Read straight after accept, so the script must be created within that call.
    const QStringList after = QDir(folder).entryList(QDir::Files);
    if (created) {
        QCOMPARE(after.size(), before.size() + 1);
        QCOMPARE(readAll(existing), QByteArray());
        QCOMPARE(lines.count(), 0);
        return;
    }
    QCOMPARE(after, before);
    // Refused, and said: never silent.
    QCOMPARE(lines.count(), 1);
    // The accepted "test" has returned above, so this is the repeated name: its text must have
    // survived.
    if (name == QStringLiteral("test"))
        QCOMPARE(readAll(existing), QByteArray("print(1)\n"));
}

void tst_Air724Page::closingWritesPendingEdits()
{
    const QString path = QtMyFile::instance()->saveDirAir + QStringLiteral("/closing.h");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("a = 1\n");
    }
    QVERIFY(page->folder->openScript(QStringLiteral("closing")));
    // The editors are keyed by the translated name of the main task; a missing key gives null,
    // caught on the next line.
    O_OAir724CodeEditor* editor = page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask);
    QVERIFY(editor);
    editor->textArea->insert(0, QStringLiteral("b = 2\n"));
    QVERIFY(page->codeEditorAll->fileChanged);
    // The file is read right after this call, so the save must be finished when it returns, not
    // queued. The inserted line comes first because it went in at position 0.
    app->mainItem->saveOnClose();
    QCOMPARE(readAll(path), QByteArray("b = 2\na = 1\n"));
    QVERIFY(!page->codeEditorAll->fileChanged);
}

// The include below brings in the meta-object code, needed here because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(tst_Air724Page)
#include "tst_air724page.moc"
