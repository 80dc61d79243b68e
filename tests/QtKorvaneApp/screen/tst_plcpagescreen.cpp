#include "Application.h"
#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCTableAll.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "SearchPLC.h"
#include "StartUp.h"
#include "TempDocuments.h"

#include <QDir>
#include <QQuickWindow>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>
#include <QtTest>

namespace {
bool savePlcGrab(QQuickWindow* window, const QString& name)
{
    const QImage image = window->grabWindow();
    if (image.isNull())
        return false;
    QDir().mkpath(QStringLiteral(KORVANE_SCREENS_DIR));
    return image.save(QDir(QStringLiteral(KORVANE_SCREENS_DIR)).filePath(name));
}
} // namespace

// The PLC tab as the program starts on it, on a real X server: grabbed for a
// person to look at.
class tst_PlcPageScreen : public QObject
{
    Q_OBJECT
    TempDocuments home;

private slots:
    void plcTab();
};

void tst_PlcPageScreen::plcTab()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    new Application(nullptr);
    QQuickWindow* window = app->mainWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    O_OPLC* page = O_OPLC::instance();
    QTRY_VERIFY_WITH_TIMEOUT(page->commandPLC && page->commandPLC->buttonCount() == 23, 3000);
    QTest::qWait(300);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_file_list.png")));
    // What the tool bar's file button will do: the work row.
    page->contentView->setCurrentIndex(1);

    // A scan table shown: the palette greys what it cannot hold; a search hit.
    page->tableAll->tables.value(61)->addCommand(QStringLiteral("Delay 00:00:01.00"), QStringLiteral("pump"));
    page->tableAll->setCurrentIndex(61);
    page->commandPLC->enbaleLimitButton();
    page->rootItem->findChild<SearchPLC*>()->get_searchTextField()->setText(QStringLiteral("pump"));
    QVERIFY(page->tableAll->tables.value(61)->get_isSearched());
    QTest::qWait(300);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_scan.png")));

    // An ordinary task: a selected row with its panel, a red row, a hint.
    O_OTaskTableModel* task = page->tableAll->tables.value(5);
    task->fileToCentral({qMakePair(QStringLiteral("Output Y00 ON"), QString()),
                         qMakePair(QStringLiteral("Delay 00:00:02.50"), QStringLiteral("pump")),
                         qMakePair(QStringLiteral("Wait X01 ON"), QStringLiteral("sensor")),
                         qMakePair(QStringLiteral("END----------------"), QString())},
                        true);
    task->setSearchText(QStringLiteral("pump"));
    task->setDataAndEmit(2, 1, true, O_OTaskTableModel::IsError);
    page->tableAll->setCurrentIndex(5);
    page->commandPLC->enbaleLimitButton();
    page->tableAll->refreshPLCPointer(QVector<uchar>(65, 0).toList());
    page->tableAll->refreshPLCTime(5, 98765);
    QTest::qWait(300);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_task.png")));

    page->tableAll->setCurrentIndex(O_OPLCTableAll::MenuPage);
    page->commandPLC->enbaleLimitButton();
    QTest::qWait(300);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_menu.png")));

    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    dialog->open();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isOpened(), 2000);
    QTest::qWait(300);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_new_file_dialog.png")));
    dialog->close();
}

QTEST_MAIN(tst_PlcPageScreen)
#include "tst_plcpagescreen.moc"
