#include "Application.h"
#include <QStyleHints>
#include <QGuiApplication>
#include "CommandPLC.h"
#include "DialogAddFileTask.h"
#include "KTry.h"
#include "WindowRest.h"
#include "FastAnimations.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCSwitchTask.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "SearchPLC.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadSpy.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>
#include <QTest>

namespace {
// The screen as shown once the last changes are drawn and at rest.
bool savePlcGrab(QQuickWindow* window, const QString& name, const QRect& part = QRect())
{
    if (!TestSupport::waitForRest(window))
        return false;
    QImage image = window->grabWindow();
    if (!part.isNull())
        image = image.copy(part);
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
    // The switcher's highlight and the dialog's entry move twenty times
    // faster: each grab waits for drawn frames, not for easing.
    TestSupport::speedUpAnimations();
    // The new file dialog's name field has the caret at once: a blinking
    // caret leaves the window at rest for no grab's wait.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    new Application(nullptr);
    QQuickWindow* window = app->mainWindow;
    QVERIFY(QTest::qWaitForWindowExposed(window));
    O_OPLC* page = O_OPLC::instance();
    KTRY_VERIFY_WITH_TIMEOUT(page->commandPLC && page->commandPLC->buttonCount() == 23, 3000);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_file_list.png")));
    // What the tool bar's file button will do: the work row.
    page->contentView->setCurrentIndex(1);

    // A program opened as the file list opens it: run/stop defaults for the
    // pairs, notes, a scan task.
    QFile program(QString::fromLocal8Bit(qgetenv("KORVANE_SOURCE_DIR")) + QStringLiteral("/tests/O_OPLC/data/full67.txt"));
    QVERIFY2(program.open(QIODevice::ReadOnly), qPrintable(program.fileName()));
    const QString text = QString::fromUtf8(program.readAll());
    O_OPLCDevice* document = page->plcDevice;
    TestSupport::ThreadSpy opened(document, &O_OPLCDevice::opened);
    QMetaObject::invokeMethod(document, [document, text] { document->openFile(text); }, Qt::QueuedConnection);
    QVERIFY(opened.wait(5000));
    QVERIFY(opened.first().first().toBool());
    const QMap<int, O_OTaskTableModel*>& tables = page->tableAll->tables;

    // The scan task shown: the palette greys what it cannot hold; the
    // search hits its note, and those of tasks 0 and 5 in the switcher.
    page->switchTask->setCurrentIndex(60);
    page->switchTask->listView->positionViewAtIndex(60, QQuickItemView::Center);
    page->rootItem->findChild<SearchPLC*>()->get_searchTextField()->setText(QStringLiteral("note"));
    QVERIFY(tables.value(60)->get_isSearched());
    QVERIFY(tables.value(0)->get_isSearched());
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_scan.png")));

    // Task 0: its second row selected with its panel, the note hit, a red
    // row, the controller's pointer with its running time; task 3 in error
    // shows in the switcher.
    page->switchTask->setCurrentIndex(0);
    page->switchTask->listView->positionViewAtBeginning();
    O_OTaskTableModel* task = tables.value(0);
    for (int column = 0; column < 3; ++column)
        task->setDataAndEmit(3, column, true, O_OTaskTableModel::IsError);
    tables.value(3)->set_isError(true);
    page->tableAll->setMonitoring(true);
    page->tableAll->refreshPLCPointer(QVector<uchar>(65, 0).toList());
    page->tableAll->refreshPLCTime(0, 98765);
    // The pointer moves the current row; the user's choice comes after.
    task->itemSelectionModel->setCurrentIndex(task->index(1, 1),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_task.png")));
    const QRect switcher = page->switchTask->mapRectToScene(page->switchTask->boundingRect()).toAlignedRect();
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_switcher_default.png"), switcher));

    // Working mode: the pairs show the controller's run flags.
    page->toolBar->setMonitorIsOpened(true);
    QList<uchar> flags;
    for (int i = 0; i < 65; ++i)
        flags << uchar(i % 3 == 1 ? 1 : 0);
    page->switchTask->refreshPLCRunStop(flags);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_switcher_working.png"), switcher));
    page->toolBar->setMonitorIsOpened(false);

    page->switchTask->setCurrentIndex(O_OPLCTableAll::MenuPage);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_menu.png")));

    // The firmware page, third of the content stack.
    page->contentView->setCurrentIndex(2);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_page_firmware.png")));
    page->contentView->setCurrentIndex(1);

    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    page->dialogAddFileTask->get_textField()->setText(QStringLiteral("conveyor"));
    dialog->open();
    KTRY_VERIFY_WITH_TIMEOUT(dialog->isOpened(), 2000);
    QVERIFY(savePlcGrab(window, QStringLiteral("plc_new_file_dialog.png")));
    dialog->close();
}

QTEST_MAIN(tst_PlcPageScreen)
#include "tst_plcpagescreen.moc"
