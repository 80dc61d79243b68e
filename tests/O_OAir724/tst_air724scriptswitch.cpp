#include "Application.h"
#include "FolderAir724.h"
#include "FolderItem.h"
#include "KTry.h"
#include "LuaTabStart.h"
#include "MainItem.h"
#include "MainPage.h"
#include "O_OAir724.h"
#include "O_OAir724CodeEditor.h"
#include "O_OAir724CodeEditorAll.h"
#include "O_OAir724ToolBar.h"
#include "O_OButtonTextImage.h"
#include "O_OStackLayoutView.h"
#include "O_OUnsavedEdits.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ReadOnlyFile.h"
#include "ReadOnlyFolder.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QFileDialog>
#include <QQuickWindow>
#include <QTimer>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>
#include <QTest>

#include <memory>

namespace {

enum Trigger { TreeDoubleClick, ToolBarOpen, TabClose };
enum FileState { Clean, Pending, SaveFails, NothingWritable };

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

} // namespace

Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(FileState)

// Every way the Lua tab leaves its open script (a double click in the script
// tree, the tool bar's Open, the tab's close) while an edit still waits for
// its save: the edit lands on the script's own file, or on a copy beside it
// that the bottom window names, or the script stays open with it; never on
// the script opened next.
class tst_Air724ScriptSwitch : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow* window = nullptr;
    O_OAir724* page = nullptr;
    QStringList lines;
    QString folder;

private slots:
    void initTestCase();
    void init();
    void leavingTheScript_data();
    void leavingTheScript();
    void editAfterTheSwitchGoesToTheNewScript();

private:
    QString firstPath() const { return folder + QStringLiteral("/first.h"); }
    QString mainText() const;
    bool saidSince(int from, const QString& part) const;
    void doubleClickInTree(const QString& shown);
    void openWithToolBar(const QString& path);
};

void tst_Air724ScriptSwitch::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    TestSupport::startOnLuaTab(window, page, [this] {
        connect(app, &Application::popUpMsgBottom, this, [this](const QString& line) { lines << line; });
        connect(app, &Application::addMsgBottom, this, [this](const QString& line) { lines << line; });
    });
    if (QTest::currentTestFailed())
        return;
    // Every edit of these cases is still waiting for its save when the
    // script is left.
    page->codeEditorAll->saveDelay = 600000;
    folder = QtMyFile::instance()->saveDirAir;
}

void tst_Air724ScriptSwitch::init()
{
    // The last case's edits are written now, not into this case's files.
    page->codeEditorAll->saveNow();
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
    QVERIFY(writeFile(firstPath(), "a = 1\n"));
    QVERIFY(writeFile(folder + QStringLiteral("/second.h"), "b = 2\n"));
    QVERIFY(page->openScript(QStringLiteral("first")));
    QCOMPARE(mainText(), QStringLiteral("a = 1\n"));
    QVERIFY(!page->codeEditorAll->fileChanged);
}

QString tst_Air724ScriptSwitch::mainText() const
{
    O_OAir724CodeEditor* editor = page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask);
    return editor ? editor->textArea->text() : QStringLiteral("<no editor>");
}

bool tst_Air724ScriptSwitch::saidSince(int from, const QString& part) const
{
    for (const QString& line : lines.mid(from)) {
        if (line.contains(part))
            return true;
    }
    return false;
}

void tst_Air724ScriptSwitch::doubleClickInTree(const QString& shown)
{
    FolderAir724* tree = page->folder;
    tree->refresh();
    FolderItem* item = nullptr;
    const auto listed = [&] {
        for (FolderItem* entry : tree->sections.value(0).fileItems) {
            if (entry->fileName && entry->fileName->text() == shown)
                item = entry;
        }
        return item != nullptr;
    };
    KTRY_VERIFY(listed());
    emit item->root->doubleClicked();
}

void tst_Air724ScriptSwitch::openWithToolBar(const QString& path)
{
    O_OAir724ToolBar* bar = page->toolBar;
    qobject_cast<QQuickItemDelegate*>(bar->folderButton->background)->setChecked(true);
    if (!bar->button(O_OAir724ToolBar::FileOpen, 0))
        bar->listView(O_OAir724ToolBar::FileOpen)->positionViewAtIndex(0, QQuickItemView::Contain);
    O_OButtonTextImage* button = bar->button(O_OAir724ToolBar::FileOpen, 0);
    QVERIFY(button);
    KTRY_VERIFY(button->isVisible());
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 3)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre);
    QFileDialog& dialog = app->scriptFileDialog;
    KTRY_VERIFY(dialog.isVisible());
    emit dialog.fileSelected(path);
    dialog.reject();
    KTRY_VERIFY(!dialog.isVisible());
}

void tst_Air724ScriptSwitch::leavingTheScript_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<FileState>("state");
    // What the open script's file holds afterwards, and its copy beside it.
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<bool>("switched");
    // Part of the bottom-window line about the open script; empty: none.
    QTest::addColumn<QString>("said");

    const QByteArray old = "a = 1\n";
    const QByteArray edited = "edit = 1\na = 1\n";
    const QString saved = QStringLiteral("File saved: ");
    const QString copied = QStringLiteral("could not be saved: its edits are kept in ");
    const QString onNoFile = QStringLiteral("could not be saved, nor a copy beside it");
    const struct {
        const char* name;
        Trigger trigger;
    } triggers[] = {{"tree", TreeDoubleClick}, {"tool-bar Open", ToolBarOpen}, {"tab close", TabClose}};
    for (const auto& t : triggers) {
        const bool switches = t.trigger != TabClose;
        QTest::addRow("%s, clean", t.name) << t.trigger << Clean << old << QByteArray() << switches << QString();
        QTest::addRow("%s, pending", t.name) << t.trigger << Pending << edited << QByteArray() << switches << saved;
        QTest::addRow("%s, save fails", t.name) << t.trigger << SaveFails << old << edited << switches << copied;
        QTest::addRow("%s, nothing writable", t.name)
            << t.trigger << NothingWritable << old << QByteArray() << false << onNoFile;
    }
}

void tst_Air724ScriptSwitch::leavingTheScript()
{
    QFETCH(Trigger, trigger);
    QFETCH(FileState, state);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, copy);
    QFETCH(bool, switched);
    QFETCH(QString, said);

    O_OAir724CodeEditorAll* editors = page->codeEditorAll;
    if (state != Clean) {
        editors->codeEditors.value(Tr::instance()->mainTask)->textArea->insert(0, QStringLiteral("edit = 1\n"));
        QVERIFY(editors->fileChanged);
        QVERIFY(editors->saveTimer.isActive());
    }
    // The tool bar opens a script from anywhere: one outside the folder.
    const QString chosen = home.documents() + QStringLiteral("/elsewhere/second.h");
    QVERIFY(writeFile(chosen, "b = 2\n"));
    const QString second = trigger == ToolBarOpen ? chosen : folder + QStringLiteral("/second.h");
    const QString copyPath = folder + QStringLiteral("/first(1).h");

    const int from = lines.size();
    const int owedBefore = O_OUnsavedEdits::count();
    {
        std::unique_ptr<ReadOnlyFile> lockedFile;
        std::unique_ptr<ReadOnlyFolder> lockedFolder;
        if (state == SaveFails) {
            lockedFile = std::make_unique<ReadOnlyFile>(firstPath());
            if (!lockedFile->isLocked())
                QSKIP(qPrintable(lockedFile->reason()));
        } else if (state == NothingWritable) {
            lockedFolder = std::make_unique<ReadOnlyFolder>(folder);
            if (!lockedFolder->isLocked())
                QSKIP(qPrintable(lockedFolder->reason()));
        }
        switch (trigger) {
        case TreeDoubleClick:
            doubleClickInTree(QStringLiteral("second"));
            break;
        case ToolBarOpen:
            openWithToolBar(chosen);
            break;
        case TabClose:
            app->mainItem->saveOnClose();
            break;
        }
    }

    // The script opened next never holds the text of the one left.
    QCOMPARE(readAll(second), QByteArray("b = 2\n"));
    QCOMPARE(readAll(firstPath()), first);
    QCOMPARE(QFileInfo::exists(copyPath), !copy.isEmpty());
    if (!copy.isEmpty())
        QCOMPARE(readAll(copyPath), copy);
    QCOMPARE(QtMyFile::instance()->absoluteFileNameAir, switched ? second : firstPath());
    if (switched)
        QCOMPARE(mainText(), QStringLiteral("b = 2\n"));
    else if (state != Clean)
        QCOMPARE(mainText(), QStringLiteral("edit = 1\na = 1\n"));
    // An edit on no file stays due, but the tab's close is the end's: there
    // it is answered for, owed once; anything else is done with.
    QCOMPARE(editors->fileChanged, state == NothingWritable && trigger != TabClose);
    if (trigger == TabClose)
        QCOMPARE(O_OUnsavedEdits::count() - owedBefore, state == SaveFails || state == NothingWritable ? 1 : 0);

    if (said.isEmpty()) {
        QVERIFY2(!saidSince(from, firstPath()), qPrintable(lines.mid(from).join(QLatin1Char('\n'))));
    } else {
        const QString line = state == SaveFails ? said + copyPath : said;
        QVERIFY2(saidSince(from, line), qPrintable(lines.mid(from).join(QLatin1Char('\n'))));
        QVERIFY2(saidSince(from, firstPath()), qPrintable(lines.mid(from).join(QLatin1Char('\n'))));
    }
    // Nothing else is written later on the old script's behalf.
    editors->saveNow();
    QCOMPARE(readAll(second), QByteArray("b = 2\n"));
}

void tst_Air724ScriptSwitch::editAfterTheSwitchGoesToTheNewScript()
{
    // The editors are bound to the script they were opened from: a save
    // after a switch from the tool bar writes there, and the script left
    // keeps its text.
    const QString chosen = home.documents() + QStringLiteral("/elsewhere/third.h");
    QVERIFY(writeFile(chosen, "c = 3\n"));
    openWithToolBar(chosen);
    QCOMPARE(mainText(), QStringLiteral("c = 3\n"));
    page->codeEditorAll->codeEditors.value(Tr::instance()->mainTask)->textArea->insert(0, QStringLiteral("d = 4\n"));
    doubleClickInTree(QStringLiteral("second"));
    QCOMPARE(readAll(chosen), QByteArray("d = 4\nc = 3\n"));
    QCOMPARE(readAll(firstPath()), QByteArray("a = 1\n"));
    QCOMPARE(readAll(folder + QStringLiteral("/second.h")), QByteArray("b = 2\n"));
    QCOMPARE(QtMyFile::instance()->absoluteFileNameAir, folder + QStringLiteral("/second.h"));
    QCOMPARE(QtMyFile::instance()->absoluteFileNameByHandAir, QString());
}

QTEST_MAIN(tst_Air724ScriptSwitch)
#include "tst_air724scriptswitch.moc"
