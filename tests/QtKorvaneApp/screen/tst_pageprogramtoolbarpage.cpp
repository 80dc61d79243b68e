// The tool bar in the older PLC page as the legacyplc root makes it, at the
// page's window size: its file button switches the page between the program
// folder and the programming area (only with a program open), its Add opens
// the page's add dialog, and Delete of the open program leaves the page on
// its folder with the tables empty. Under Xvfb the page is grabbed with a
// program open and every text of the window read.
#include "KTry.h"
#include "PageProgramPLCRig.h"

#include "O_OButtonUnderText.h"
#include "O_OListButtonUnderText.h"
#include "O_OTaskTableModel.h"
#include "PageProgramToolBar.h"
#include "ScreenGrab.h"
#include "TempDocuments.h"
#include "DialogAddFileTask.h"
#include "../probe/ScreenCheck.h"

#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

class tst_PageProgramToolBarPage : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageProgramPLCRig rig;
    PageProgramToolBar* bar = nullptr;

    QQuickItemDelegate* fileControl() const { return bar->fileButton->root; }
    int pageIndex() const { return rig.page->plcStackLayout->property("currentIndex").toInt(); }
    QString program(const QString& name) const
    {
        return QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + name + QStringLiteral(".txt");
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noProgramNoProgrammingArea();
    void fileButtonSwitchesTheViews();
    void bothRedoKeysRedo_data();
    void bothRedoKeysRedo();
    void addOpensThePageDialog();
    void deleteTheOpenProgramReturnsToTheFolder();
};

void tst_PageProgramToolBarPage::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageProgramPLCRig::startUp();
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
    QCOMPARE(PageProgramPLC::current(), rig.page);
    bar = rig.page->pageProgramToolBar;
    QVERIFY(bar);
    KTRY_COMPARE(bar->listViewOfFile->buttons.size(), 3);
    QCOMPARE(pageIndex(), 0);
}

void tst_PageProgramToolBarPage::cleanupTestCase()
{
    rig.made.reset();
}

void tst_PageProgramToolBarPage::noProgramNoProgrammingArea()
{
    QVERIFY(QtMyFile::instance()->absoluteFileName.isEmpty());
    fileControl()->setChecked(false);
    QVERIFY(fileControl()->isChecked());
    QCOMPARE(pageIndex(), 0);
}

void tst_PageProgramToolBarPage::fileButtonSwitchesTheViews()
{
    const QString path = program(QStringLiteral("shown"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_PROGRAM_SAMPLE), path));
    QVERIFY(bar->openProgram(path));
    QVERIFY(!fileControl()->isChecked());
    QCOMPARE(pageIndex(), 1);
    QVERIFY(O_ODataAdmin::dataAdmin->taskTables.value(0)->rowCount() > 1);
    fileControl()->setChecked(true);
    QCOMPARE(pageIndex(), 0);
    fileControl()->setChecked(false);
    QCOMPARE(pageIndex(), 1);
    rig.switcher->switchTask(0);
    KTRY_VERIFY(rig.page->tableStackLayout->isVisible());

    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The tool bar's texts; the page's own are its screen test's. The row
    // may still be placing its buttons after the switch.
    const QList<ScreenFinding> findings = settledFindings(rig.window, {}, [](const ScreenFinding& finding) {
        return finding.line().contains(QLatin1String("ButtonUnderText")) || finding.line().contains(QLatin1String("ToolBar"));
    });
    QVERIFY(TestSupport::saveScreenImage(drawnGrab(rig.window), QStringLiteral(KORVANE_SCREEN_DIR),
                                         QStringLiteral("pageprogramtoolbar_inpage.png")));
    QVERIFY2(findings.isEmpty(), qPrintable(findingsText(findings)));
}

void tst_PageProgramToolBarPage::bothRedoKeysRedo_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << int(Qt::ControlModifier);
}

// On a real X server, where the system's Redo is Ctrl+Shift+Z alone, Ctrl+Y
// redoes the table's last undone edit too, as on the program's other pages.
void tst_PageProgramToolBarPage::bothRedoKeysRedo()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    O_ODataAdmin* admin = O_ODataAdmin::dataAdmin;
    admin->set_taskIndex(0);
    O_OTaskTableModel* shown = admin->taskTables.value(0);
    KTRY_VERIFY(shown->rowCount() > 1);
    const int rows = shown->rowCount();
    QItemSelectionModel selection(shown);
    shown->setItemSelectionModel(&selection);
    const auto unselected = qScopeGuard([shown] { shown->setItemSelectionModel(nullptr); });
    selection.setCurrentIndex(shown->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    bar->editOperation(PageProgramToolBar::DeleteEdit);
    bar->editOperation(PageProgramToolBar::Undo);
    QCOMPARE(shown->rowCount(), rows);
    rig.window->requestActivate();
    KTRY_COMPARE(QGuiApplication::focusWindow(), rig.window);
    QTest::keyClick(rig.window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(shown->rowCount(), rows - 1);
    bar->editOperation(PageProgramToolBar::Undo);
    QCOMPARE(shown->rowCount(), rows);
}

void tst_PageProgramToolBarPage::addOpensThePageDialog()
{
    fileControl()->setChecked(true);
    QQuickDialog* dialog = rig.page->dialogAddFileTask->get_root();
    QVERIFY(dialog);
    QVERIFY(!dialog->isVisible());
    bar->fileOperation(PageProgramToolBar::Add);
    KTRY_VERIFY(dialog->isVisible());
    dialog->reject();
    KTRY_VERIFY(!dialog->isVisible());
}

void tst_PageProgramToolBarPage::deleteTheOpenProgramReturnsToTheFolder()
{
    QtMyFile* files = QtMyFile::instance();
    QCOMPARE(files->currentFileName, QStringLiteral("shown"));
    fileControl()->setChecked(true);
    files->set_selectFileName(QStringLiteral("shown"));
    bar->fileOperation(PageProgramToolBar::Delete);
    QVERIFY(!QFile::exists(program(QStringLiteral("shown"))));
    QVERIFY(files->absoluteFileName.isEmpty());
    QCOMPARE(O_ODataAdmin::dataAdmin->taskTables.value(0)->rowCount(), 1);
    fileControl()->setChecked(false);
    QVERIFY(fileControl()->isChecked());
    QCOMPARE(pageIndex(), 0);
}

QTEST_MAIN(tst_PageProgramToolBarPage)
#include "tst_pageprogramtoolbarpage.moc"
