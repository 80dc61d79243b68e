// The older PLC programming page as the legacyplc root shows it, on a real X
// server: a program open in the programming area, and the add dialog, each
// grabbed for a person to look at and read for cut or overlapping texts.
#include <QTest>

#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

#include "DialogAddFileTask.h"
#include "Folder.h"
#include "FolderItem.h"
#include "KTry.h"
#include "O_OButtonUnderText.h"
#include "PageProgramPLCRig.h"
#include "PageProgramToolBar.h"
#include "ScreenCheck.h"
#include "ScreenGrab.h"
#include "TempDocuments.h"

namespace {

bool onXServer()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class tst_PageProgramPLCScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;
    PageProgramPLCRig rig;

private slots:
    void initTestCase();
    void programOpen();
    void programOpenedFromTheList();
    void addDialog();

private:
    void grabAndRead(const QString& name);
};

void tst_PageProgramPLCScreen::initTestCase()
{
    if (!onXServer())
        QSKIP("the screens are read under a real X server");
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    PageProgramPLCRig::startUp();
    QString error;
    QVERIFY2(rig.start(&error), qPrintable(error));
}

void tst_PageProgramPLCScreen::grabAndRead(const QString& name)
{
    // Read once the layouts have placed their items; the grab then shows them.
    const QList<ScreenFinding> findings = settledFindings(rig.window, {});
    const QImage image = drawnGrab(rig.window);
    QVERIFY(TestSupport::distinctColours(image) > 4);
    QVERIFY(TestSupport::saveScreenImage(image, QStringLiteral(KORVANE_SCREEN_DIR), name));
    QVERIFY2(findings.isEmpty(), qPrintable(findingsText(findings)));
}

void tst_PageProgramPLCScreen::programOpen()
{
    // A full program of numbering 67, as a user's file holds it.
    const QString source = QStringLiteral(KORVANE_PROGRAM_SAMPLE);
    const QString path = QtMyFile::instance()->genericSaveDir + QStringLiteral("/full67.txt");
    QVERIFY(QFile::copy(source, path));
    // Opened as the tool bar's Open does: the tables fill and the page
    // turns to the programming area.
    QVERIFY(rig.page->pageProgramToolBar->openProgram(path));
    KTRY_COMPARE(rig.page->plcStackLayout->property("currentIndex").toInt(), 1);
    KTRY_COMPARE(rig.switcher->items.size(), 67);
    // Task 0, the switcher's first row, holds the program's lines.
    KTRY_COMPARE(rig.tableIndex(), 0);
    grabAndRead(QStringLiteral("legacyplc-program.png"));
    // Opened within the stack's start-up delay: the table stays shown.
    QCOMPARE(rig.tableIndex(), 0);
}

// A double click in the page's own file list opens the program into the
// tables the page shows.
void tst_PageProgramPLCScreen::programOpenedFromTheList()
{
    const QString path = QtMyFile::instance()->genericSaveDir + QStringLiteral("/listed.txt");
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_PROGRAM_SAMPLE), path));
    rig.page->pageProgramToolBar->fileButton->root->setChecked(true);
    KTRY_COMPARE(rig.page->plcStackLayout->property("currentIndex").toInt(), 0);
    Folder* folder = rig.page->folder;
    folder->refresh();
    FolderItem* entry = nullptr;
    KTRY_VERIFY([&] {
        for (FolderItem* item : folder->sections.value(0).fileItems)
            if (item && folder->programOf(item) == QLatin1String("listed") && item->root && item->root->width() > 0)
                entry = item;
        return entry != nullptr;
    }());
    grabAndRead(QStringLiteral("legacyplc-list.png"));
    QQuickItem* button = entry->root;
    QTest::mouseDClick(rig.window, Qt::LeftButton, Qt::NoModifier,
                       button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
    KTRY_COMPARE(O_ODataAdmin::dataAdmin->programFilePath, path);
    KTRY_COMPARE(rig.page->plcStackLayout->property("currentIndex").toInt(), 1);
    grabAndRead(QStringLiteral("legacyplc-list-open.png"));
}

void tst_PageProgramPLCScreen::addDialog()
{
    rig.page->plcStackLayout->setProperty("currentIndex", 0);
    QQuickDialog* dialog = rig.page->dialogAddFileTask->get_root();
    dialog->open();
    KTRY_VERIFY(dialog->isOpened());
    grabAndRead(QStringLiteral("legacyplc-add.png"));
    dialog->close();
}

QTEST_MAIN(tst_PageProgramPLCScreen)
#include "tst_pageprogramplcscreen.moc"
