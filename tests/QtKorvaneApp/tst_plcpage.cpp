#include "Application.h"
#include "CommandPLC.h"
#include "CommandVersion.h"
#include "CommandVersionItem.h"
#include "DialogAddFileTask.h"
#include "EventWait.h"
#include "Folder.h"
#include "O_OBlockingCall.h"
#include "O_OButtonCenterText.h"
#include "O_OButtonImage2.h"
#include "O_OCommandTableModel.h"
#include "O_ODeviceModbusPlusQml.h"
#include "O_ODevicePLCPlus.h"
#include "O_ODialogWindow.h"
#include "O_OFirmwareUpdate.h"
#include "O_OItemDelegateText.h"
#include "O_OLayout.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OPLCPassword.h"
#include "O_OPLCTable.h"
#include "O_OPLCTableAll.h"
#include "O_OPLCTableItem.h"
#include "O_OPLCTableLeftItem.h"
#include "O_OPLCToolBar.h"
#include "O_OStackLayoutView.h"
#include "O_OTableTopLeft.h"
#include "O_OTableView.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OThread.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "SearchPLC.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadFlush.h"
#include "Tr.h"
#include "WaitLimit.h"

#include <QItemSelectionModel>
#include <QQuickWindow>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickdialog_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>
#include <QtCore/private/qabstractanimation_p.h>
#include <QTest>
#include <QPointer>
#include <QSignalSpy>

namespace {
// Stands above the page's root: every key press the page lets pass lands here.
class KeySink : public QQuickItem
{
public:
    QList<int> passed;

protected:
    void keyPressEvent(QKeyEvent* event) override { passed << event->key(); }
};

// A page stack hides its pages by opacity.
bool shownPage(const QQuickItem* item)
{
    return item->isVisible() && item->opacity() > 0;
}

QPointF centreInWindow(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}
} // namespace

// The PLC page as start-up builds it: a real window holding the page's root,
// the real document, tables, palette, search row and dialog, driven by
// mouse and key events.
class tst_PlcPage : public QObject
{
    Q_OBJECT
    TempDocuments home;
    QQuickWindow* window = nullptr;
    KeySink* sink = nullptr;
    O_OPLC* page = nullptr;

    O_OTaskTableModel* shownTable() { return page->tableAll->tables.value(page->tableAll->currentIndex()); }
    void showTask(int task);
    void fillShown(int rows);
    QList<int> selectedRows(O_OTaskTableModel* table) const;
    bool pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shortcuts_data();
    void shortcuts();
    void undoAndRedoKeys();
    void tableKeysActAfterTheAddDialog();
    void keysLeftAlone();
    void paletteGreying_data();
    void paletteGreying();
    void palettePressAddsLine();
    void versionBar();
    void searchMarks_data();
    void searchMarks();
    void searchArrowsHidden();
    void firmwarePageIsThird();
    void tableMouse_data();
    void tableMouse();
    void tableRowNumbersAndCorner();
    void tableDragOutsideFlicks();
    void cellColoursHeightsAndHint();
    void tableKeepsCurrentRowInView_data();
    void tableKeepsCurrentRowInView();
    void returnInAttributeFieldCommitsOnly();
    void closingTheMonitorClearsRunningTimes();
    void rowNumbersFollowARefilledTable_data();
    void rowNumbersFollowARefilledTable();
    void rowNumbersOfRemovedRowsGoWithThem_data();
    void rowNumbersOfRemovedRowsGoWithThem();
    void passwordPromptCentredOnMainWindow();
    void monitorHandler();
    void pointDevicePageReturns();
    // Last: the dialog's popup stays in the window's overlay while it closes.
    void newFileDialog_data();
    void newFileDialog();

private:
    O_OPLCTable* showFilledTable(int task, int rows);
    QPoint cellPoint(O_OTableView* view, int row, int column);
    QQuickItem* visibleItem(QQuickItem* item, const QString& name) const;
    static QStringList drawnRowNumbers(const O_OPLCTable* view);
    static QStringList rowLabels(const O_OTaskTableModel* table);
};

void tst_PlcPage::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The dialogs' and views' transitions at twenty times their pace: the
    // cases wait for where they end.
    QUnifiedTimer::instance()->setSlowModeEnabled(true);
    QUnifiedTimer::instance()->setSlowdownFactor(0.05);
    new Application(nullptr);
    page = O_OPLC::instance();
    QVERIFY(page->rootItem);
    QVERIFY(page->commandPLC);
    QVERIFY(page->attributeTable);
    QVERIFY(page->monitorPage);
    QVERIFY(page->dialogAddFileTask);

    // A window of our own around the page, with the sink between them.
    window = new QQuickWindow;
    window->resize(1280, 800);
    sink = new KeySink;
    sink->setParentItem(window->contentItem());
    sink->setSize(window->size());
    page->rootItem->setParentItem(sink);
    page->rootItem->setSize(window->size());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The main window of start-up is up too: the keys must come here.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    WAIT_VERIFY_WITHIN(page->commandPLC->buttonCount() > CommandPLC::leastButtons, TestSupport::hangLimitMs);
    // The tab opens on the file list; the tool bar's file button leads to
    // the work row.
    QVERIFY(page->folder);
    QVERIFY(shownPage(page->folderPage));
    QVERIFY(!shownPage(page->workRow));
    page->contentView->setCurrentIndex(1);
    WAIT_VERIFY_WITHIN(shownPage(page->workRow), TestSupport::hangLimitMs);
    QVERIFY(!shownPage(page->folderPage));
    QVERIFY(page->pointDevicePage);
    QVERIFY(!shownPage(page->pointDevicePage));
}

void tst_PlcPage::cleanupTestCase()
{
    delete window;
}

void tst_PlcPage::showTask(int task)
{
    page->tableAll->setCurrentIndex(task);
    page->commandPLC->enbaleLimitButton();
}

void tst_PlcPage::fillShown(int rows)
{
    O_OTaskTableModel* table = shownTable();
    table->initRow();
    for (int i = 0; i < rows; ++i)
        table->addCommand(QStringLiteral("Delay 000%1.00S").arg(i), QString());
    table->itemSelectionModel->clear();
}

QList<int> tst_PlcPage::selectedRows(O_OTaskTableModel* table) const
{
    QList<int> rows;
    for (const QModelIndex& index : table->itemSelectionModel->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// True when the page consumed the press (it did not reach the sink).
bool tst_PlcPage::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Sent to the window as the platform delivers it: to the item with the
    // focus, then up its parents while nobody accepts it.
    page->rootItem->forceActiveFocus();
    if (!page->rootItem->hasActiveFocus())
        qFatal("the page's root has no focus");
    const int before = sink->passed.size();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(window, &release);
    return sink->passed.size() == before;
}

void tst_PlcPage::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("rowChange");
    QTest::addColumn<QList<int>>("selected");  // after the press; row 2 selected before

    const QList<int> row2{2};
    QTest::newRow("Return adds an empty line") << int(Qt::Key_Return) << 0 << 1 << QList<int>();
    QTest::newRow("keypad Enter adds") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << QList<int>();
    QTest::newRow("Space adds") << int(Qt::Key_Space) << 0 << 1 << QList<int>();
    QTest::newRow("Delete removes the selection") << int(Qt::Key_Delete) << 0 << -1 << QList<int>();
    QTest::newRow("Shift+Delete also") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << -1 << QList<int>();
    QTest::newRow("Backspace also") << int(Qt::Key_Backspace) << 0 << -1 << QList<int>();
    QTest::newRow("Ctrl+A selects all but End") << int(Qt::Key_A) << int(Qt::ControlModifier) << 0
                                                << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("Ctrl+Shift+C copies, nothing else") << int(Qt::Key_C)
                                                       << int(Qt::ControlModifier | Qt::ShiftModifier) << 0 << row2;
    QTest::newRow("Ctrl+X cuts") << int(Qt::Key_X) << int(Qt::ControlModifier) << -1 << QList<int>();
    QTest::newRow("Ctrl+Q consumed, nothing") << int(Qt::Key_Q) << int(Qt::ControlModifier) << 0 << row2;
    QTest::newRow("Ctrl+N consumed, nothing") << int(Qt::Key_N) << int(Qt::ControlModifier) << 0 << row2;
    QTest::newRow("Ctrl+F consumed, nothing") << int(Qt::Key_F) << int(Qt::ControlModifier) << 0 << row2;
    QTest::newRow("Control alone consumed") << int(Qt::Key_Control) << int(Qt::ControlModifier) << 0 << row2;
    QTest::newRow("Ctrl+S consumed, saves") << int(Qt::Key_S) << int(Qt::ControlModifier) << 0 << row2;
    QTest::newRow("Up moves the current row") << int(Qt::Key_Up) << 0 << 0 << QList<int>{1};
    QTest::newRow("Down moves the current row") << int(Qt::Key_Down) << 0 << 0 << QList<int>{3};
}

void tst_PlcPage::shortcuts()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, rowChange);
    QFETCH(QList<int>, selected);

    showTask(3);
    fillShown(5);
    O_OTaskTableModel* table = shownTable();
    table->itemSelectionModel->setCurrentIndex(table->index(2, 1), QItemSelectionModel::SelectCurrent
                                                                       | QItemSelectionModel::Rows);
    const int rows = table->rowCount();

    QVERIFY(pressKey(key, Qt::KeyboardModifiers(modifiers)));
    QCOMPARE(table->rowCount(), rows + rowChange);
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        QCOMPARE(selectedRows(table), selected);
}

void tst_PlcPage::undoAndRedoKeys()
{
    showTask(4);
    fillShown(2);
    O_OTaskTableModel* table = shownTable();
    const int rows = table->rowCount();
    QVERIFY(pressKey(Qt::Key_Return));
    QCOMPARE(table->rowCount(), rows + 1);
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QCOMPARE(table->rowCount(), rows);
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier));
    QCOMPARE(table->rowCount(), rows + 1);
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
    QVERIFY(pressKey(Qt::Key_Y, Qt::ControlModifier));
    QCOMPARE(table->rowCount(), rows + 1);
    // Undo with nothing left to undo is still consumed.
    table->initRow();
    QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
}

// The Add dialog takes the keys while it is open and gives them back to the
// page once closed: the next Return, Ctrl+Z, Ctrl+Y act on the table without
// a click.
void tst_PlcPage::tableKeysActAfterTheAddDialog()
{
    showTask(4);
    fillShown(2);
    O_OTaskTableModel* table = shownTable();
    const int rows = table->rowCount();
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    page->rootItem->forceActiveFocus();
    QQuickDialog* dialog = page->dialogAddFileTask->get_root();
    dialog->open();
    WAIT_VERIFY_WITHIN(page->dialogAddFileTask->get_textField()->hasActiveFocus(), TestSupport::hangLimitMs);
    dialog->reject();
    WAIT_VERIFY_WITHIN(!dialog->isVisible(), TestSupport::hangLimitMs);
    // Another window of the program may have come forward meanwhile (the
    // message window does with a line): back in this one, the keys are
    // where they were.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(page->rootItem->hasActiveFocus());
    const auto key = [this](int code, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, code, modifiers);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, code, modifiers);
        QCoreApplication::sendEvent(window, &release);
    };
    key(Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(table->rowCount(), rows + 1);
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(table->rowCount(), rows);
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(table->rowCount(), rows + 1);
}

void tst_PlcPage::keysLeftAlone()
{
    showTask(3);
    fillShown(3);
    O_OTaskTableModel* table = shownTable();
    const int rows = table->rowCount();
    for (int key : {int(Qt::Key_F5), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_PageUp), int(Qt::Key_A)})
        QVERIFY2(!pressKey(key), qPrintable(QString::number(key, 16)));

    // While the monitor runs nothing is handled, not even Ctrl+S.
    page->toolBar->setMonitorIsOpened(true);
    QVERIFY(!pressKey(Qt::Key_Return));
    QVERIFY(!pressKey(Qt::Key_S, Qt::ControlModifier));
    page->toolBar->setMonitorIsOpened(false);
    QCOMPARE(table->rowCount(), rows);

    // The settings menu page has no table: nothing handled.
    showTask(O_OPLCTableAll::MenuPage);
    QVERIFY(!pressKey(Qt::Key_Return));
    QVERIFY(!pressKey(Qt::Key_S, Qt::ControlModifier));
    showTask(3);
    QCOMPARE(table->rowCount(), rows);

    // The filter watches the root only: a press sent to another item passes.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(!page->eventFilter(sink, &press));
}

void tst_PlcPage::paletteGreying_data()
{
    QTest::addColumn<int>("taskType");
    QTest::addColumn<int>("task");
    QTest::addColumn<int>("tableClass");

    QTest::newRow("67 ordinary 3") << 67 << 3 << int(O_OPLCDevice::Ordinary);
    QTest::newRow("67 task 19 is ordinary") << 67 << 19 << int(O_OPLCDevice::Ordinary);
    QTest::newRow("67 scan 61") << 67 << 61 << int(O_OPLCDevice::ScanClass);
    QTest::newRow("67 system time 63") << 67 << 63 << int(O_OPLCDevice::SystemTimeClass);
    QTest::newRow("67 dater 64") << 67 << 64 << int(O_OPLCDevice::DaterClass);
    QTest::newRow("67 shortcut variables 65") << 67 << 65 << int(O_OPLCDevice::ShortcutVariableClass);
    QTest::newRow("67 menu") << 67 << 66 << int(O_OPLCDevice::MenuClass);
    QTest::newRow("23 scan 18") << 23 << 18 << int(O_OPLCDevice::ScanClass);
    QTest::newRow("23 system time 19") << 23 << 19 << int(O_OPLCDevice::SystemTimeClass);
    QTest::newRow("23 shortcut variables 21") << 23 << 21 << int(O_OPLCDevice::ShortcutVariableClass);
}

void tst_PlcPage::paletteGreying()
{
    QFETCH(int, taskType);
    QFETCH(int, task);
    QFETCH(int, tableClass);

    O_OPLCDevice* document = page->plcDevice;
    QMetaObject::invokeMethod(document, [document, taskType] { document->setTaskType(taskType); },
                              Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(page->tableHost->taskType(), taskType, TestSupport::hangLimitMs);
    showTask(task);

    const quint32 mask = O_OPLCDevice::classMask(O_OPLCDevice::TableClass(tableClass));
    int enabled = 0;
    for (int i = 0; i < 23; ++i) {
        O_OButtonCenterText* button = page->commandPLC->button(i);
        QVERIFY(button && button->root);
        // The caption is the kind's name in words; the kind goes by the
        // button's place, not by its caption.
        QCOMPARE(button->root->text().remove(QLatin1Char(' ')), page->commandPLC->get_names().at(i));
        const bool allowed = (mask >> (i + 1)) & 1u;
        QVERIFY2(button->root->isEnabled() == allowed, qPrintable(button->root->text()));
        enabled += allowed;
    }
    if (tableClass == O_OPLCDevice::MenuClass || tableClass == O_OPLCDevice::SystemTimeClass)
        QCOMPARE(enabled, 0);
    else
        QVERIFY(enabled > 0);

    QMetaObject::invokeMethod(document, [document] { document->setTaskType(67); }, Qt::QueuedConnection);
    WAIT_COMPARE_WITHIN(page->tableHost->taskType(), 67, TestSupport::hangLimitMs);
}

void tst_PlcPage::palettePressAddsLine()
{
    showTask(3);
    fillShown(0);
    O_OTaskTableModel* table = shownTable();
    QQuickButton* delay = page->commandPLC->button(0)->root;
    QVERIFY(delay->isEnabled());
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(delay).toPoint());
    // On press, not on release.
    QCOMPARE(table->rowCount(), 2);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(delay).toPoint());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(O_OCommandTableModel::stringToAttributeTypeEnum(table->index(0, 0).data().toString()),
             int(O_OCommandTableModel::Delay));

    // A greyed button adds nothing: the shortcut-variable kind on task 3.
    QQuickButton* shortcut = page->commandPLC->button(20)->root;
    QVERIFY(!shortcut->isEnabled());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(shortcut).toPoint());
    QCOMPARE(table->rowCount(), 2);

    // On the settings menu no button adds anything.
    showTask(O_OPLCTableAll::MenuPage);
    page->commandPLC->buttonClicked(Tr::instance()->delay);
    showTask(3);
    QCOMPARE(table->rowCount(), 2);

    // A grid of another size resizes every button: 4 columns, 6 rows.
    QQuickItem* grid = page->commandPLC->get_gridView();
    const QSizeF old = grid->size();
    grid->setSize(QSizeF(400, 300));
    QCOMPARE(page->commandPLC->get_cellWidth(), 100);
    QCOMPARE(page->commandPLC->get_cellHeight(), 50);
    WAIT_COMPARE_WITHIN(page->commandPLC->button(5)->root->width(), 96.0, TestSupport::hangLimitMs);
    QCOMPARE(page->commandPLC->button(22)->root->height(), 46.0);
    grid->setSize(old);
}

void tst_PlcPage::versionBar()
{
    CommandVersion* bar = page->commandPLC->get_commandVersion();
    QVERIFY(bar && bar->get_root());
    QVERIFY(!bar->get_root()->isVisible());
    QCOMPARE(bar->get_model(), QStringList({"<=(V5.0)", "V5.1~V5.3", ">=(V5.3)"}));
    const QColor orange(0xff, 0x8c, 0x00);
    const QColor gray(0x80, 0x80, 0x80);
    QCOMPARE(bar->item(0)->get_background()->color(), orange);
    QCOMPARE(bar->item(1)->get_background()->color(), gray);

    bar->get_root()->setVisible(true);
    bar->get_root()->setHeight(50);
    WAIT_VERIFY_WITHIN(bar->item(1)->get_root()->width() > 0, TestSupport::hangLimitMs);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(bar->item(1)->get_root()).toPoint());
    QCOMPARE(bar->item(1)->get_text()->text(), QStringLiteral("V5.1~V5.3"));
    QCOMPARE(bar->item(1)->get_background()->color(), orange);
    QCOMPARE(bar->item(0)->get_background()->color(), gray);
    QCOMPARE(bar->item(2)->get_background()->color(), gray);
    // Clicking the checked entry keeps it checked.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(bar->item(1)->get_root()).toPoint());
    QVERIFY(bar->item(1)->get_root()->isChecked());
    bar->get_root()->setVisible(false);
}

void tst_PlcPage::searchMarks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("markedTasks");

    QTest::newRow("command text in two tasks") << "Delay" << QList<int>{7, 40};
    QTest::newRow("lower case does not match") << "delay" << QList<int>();
    QTest::newRow("annotation marks its task") << "pump" << QList<int>{40};
    QTest::newRow("trailing blank only where there is one") << "pump " << QList<int>();
    QTest::newRow("blanks only clear") << "   " << QList<int>();
}

void tst_PlcPage::searchMarks()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, markedTasks);

    const QMap<int, O_OTaskTableModel*> tables = page->tableAll->tables;
    for (O_OTaskTableModel* table : tables)
        table->initRow();
    tables.value(7)->addCommand(QStringLiteral("Delay 0001.00S"), QString());
    tables.value(40)->addCommand(QStringLiteral("Delay 0002.00S"), QStringLiteral("pump"));
    showTask(3);

    // The search row's field (the dialog has a text field of its own).
    QQuickTextField* field = page->rootItem->findChild<SearchPLC*>()->get_searchTextField();
    QVERIFY(field);
    field->setText(QString());
    // A message window may have taken the activation meanwhile.
    window->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(window));
    field->forceActiveFocus();
    QVERIFY(field->hasActiveFocus());
    for (const QChar c : typed) {
        QKeyEvent press(QEvent::KeyPress, c == ' ' ? int(Qt::Key_Space) : int(c.toUpper().unicode()),
                        Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
    }
    QCOMPARE(field->text(), typed);
    QList<int> marked;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        if (it.value()->get_isSearched())
            marked << it.key();
    QCOMPARE(marked, markedTasks);
    QCOMPARE(page->tableAll->currentIndex(), 3);
    field->setText(QString());
}

void tst_PlcPage::searchArrowsHidden()
{
    // No step from hit to hit: the arrows have their pictures and stay hidden.
    SearchPLC* row = page->rootItem->findChild<SearchPLC*>();
    const QList<QPair<O_OButtonImage2*, QString>> arrows{
            {row->get_upButton(), QStringLiteral("qrc:/QtKorvane/QtKorvane/Up.png")},
            {row->get_downButton(), QStringLiteral("qrc:/QtKorvane/QtKorvane/Down.png")}};
    for (const auto& arrow : arrows) {
        QVERIFY(arrow.first && arrow.first->image && arrow.first->root);
        QCOMPARE(arrow.first->image->source(), QUrl(arrow.second));
        WAIT_COMPARE_WITHIN(arrow.first->image->status(), QQuickImageBase::Ready, TestSupport::hangLimitMs);
        QVERIFY(!arrow.first->image->sourceSize().isEmpty());
        QVERIFY(!arrow.first->root->isVisible());
    }
}

void tst_PlcPage::firmwarePageIsThird()
{
    // File list, work row, firmware page: the tool bar shows them by number.
    QCOMPARE(page->contentView->count(), 3);
    QCOMPARE(page->contentView->itemAt(0), page->folderPage);
    QCOMPARE(page->contentView->itemAt(1), page->workRow);
    QVERIFY(page->firmwarePage);
    QCOMPARE(page->contentView->itemAt(2), page->firmwarePage);
    QVERIFY(page->firmwarePage->findChild<O_OFirmwareUpdate*>());
    QVERIFY(!shownPage(page->firmwarePage));
    page->contentView->setCurrentIndex(2);
    WAIT_VERIFY_WITHIN(shownPage(page->firmwarePage), TestSupport::hangLimitMs);
    QVERIFY(!shownPage(page->workRow));
    QVERIFY(page->firmwarePage->width() > 0 && page->firmwarePage->height() > 0);
    page->contentView->setCurrentIndex(1);
    WAIT_VERIFY_WITHIN(shownPage(page->workRow), TestSupport::hangLimitMs);
    QVERIFY(!shownPage(page->firmwarePage));
}

void tst_PlcPage::newFileDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("comboIndex");
    QTest::addColumn<QString>("said");     // part of the bottom line; empty: none
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("Task65 makes a 67 file") << "first" << 0 << QString() << QByteArray("Task67");
    QTest::newRow("Task21 makes a 23 file") << "second" << 1 << QString() << QByteArray("Task23");
    QTest::newRow("dot refused and said") << "my.prog" << 0 << "A file name must not be empty" << QByteArray();
    QTest::newRow("empty refused and said") << "" << 0 << "A file name must not be empty" << QByteArray();
    QTest::newRow("existing name said, kept") << "kept" << 1 << "exists already" << QByteArray("keep me");
}

void tst_PlcPage::newFileDialog()
{
    QFETCH(QString, name);
    QFETCH(int, comboIndex);
    QFETCH(QString, said);
    QFETCH(QByteArray, content);

    QtMyFile* files = QtMyFile::instance();
    const QString folder = files->genericSaveDir;
    {
        QFile kept(folder + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("keep me");
    }
    DialogAddFileTask* controller = page->dialogAddFileTask;
    QCOMPARE(controller->get_root()->title(), Tr::instance()->addTask);
    QCOMPARE(controller->get_textAttention()->text(), Tr::instance()->fileNameNotContains_);
    QSignalSpy bottom(app, &Application::popUpMsgBottom);
    // Opened, the dialog starts on an empty name: the user types into it then.
    controller->get_root()->open();
    QCOMPARE(controller->get_textField()->text(), QString());
    controller->get_deviceComboBox()->setCurrentIndex(comboIndex);
    controller->get_textField()->setText(name);
    controller->get_root()->accept();
    if (said.isEmpty()) {
        // A line would come through the controller's thread or worker
        // thread 0, queued: both are run, in turn, before the look.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(TestSupport::flushThread(page->plcDevice->thread()));
            QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
        }
        QCOMPARE(bottom.size(), 0);
    } else {
        WAIT_COMPARE_WITHIN(bottom.size(), 1, TestSupport::hangLimitMs);
        QVERIFY2(bottom.first().first().toString().contains(said), qPrintable(bottom.first().first().toString()));
    }
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (content.isEmpty()) {
        QVERIFY(name.isEmpty() || !file.exists());
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }

    QQuickDialog* dialog = controller->get_root();
    if (said.isEmpty()) {
        WAIT_VERIFY_WITHIN(!dialog->isVisible(), TestSupport::hangLimitMs);
        return;
    }
    // A refused name: the dialog opens again with the entry kept and says why.
    WAIT_VERIFY_WITHIN(dialog->isOpened(), TestSupport::hangLimitMs);
    QCOMPARE(controller->get_textField()->text(), name);
    QVERIFY2(controller->get_textAttention()->text().contains(said),
             qPrintable(controller->get_textAttention()->text()));
    QVERIFY(controller->get_textAttention()->text().endsWith(Tr::instance()->fileNameNotContains_));
    // Cancel closes it; opened again by the user it shows the rule alone.
    dialog->reject();
    WAIT_VERIFY_WITHIN(!dialog->isVisible(), TestSupport::hangLimitMs);
    dialog->open();
    QCOMPARE(controller->get_textAttention()->text(), Tr::instance()->fileNameNotContains_);
    dialog->reject();
    WAIT_VERIFY_WITHIN(!dialog->isVisible(), TestSupport::hangLimitMs);
}

void tst_PlcPage::monitorHandler()
{
    O_OPLCDevice* document = page->plcDevice;
    O_OPLCToolBar* bar = page->toolBar;
    // The driver is made current in the document's thread; the page hears
    // of it there and keeps it.
    auto makeCurrent = [this, document](O_ODevicePLCPlus* driver) {
        O_OBlockingCall::run(document, [document, driver] { document->setDevicePLCPlus(driver); });
        return TestSupport::waitFor([this, driver] { return page->currentDriver.data() == driver; }, 1000);
    };
    QQuickItem* monitor = page->monitorPage;

    // No driver: the page shows, no front is made.
    bar->setMonitorIsOpened(true);
    QVERIFY(monitor->isVisible());
    QVERIFY(!page->paletteColumn->isVisible());
    QVERIFY(!monitor->property("dv").value<QObject*>());
    bar->setMonitorIsOpened(false);
    QVERIFY(!monitor->isVisible());
    QVERIFY(page->paletteColumn->isVisible());

    QPointer<O_ODevicePLCPlus> first = new O_ODevicePLCPlus;
    QVERIFY(makeCurrent(first));
    bar->setMonitorIsOpened(true);
    QPointer<O_ODeviceModbusPlusQml> front = page->dvQml;
    QVERIFY(front);
    QCOMPARE(monitor->property("dv").value<QObject*>(), front.data());
    bar->setMonitorIsOpened(false);
    bar->setMonitorIsOpened(true);
    QCOMPARE(page->dvQml, front.data());

    // Another driver: a new front; the old one goes, its driver stays.
    O_ODevicePLCPlus* second = new O_ODevicePLCPlus;
    QVERIFY(makeCurrent(second));
    bar->setMonitorIsOpened(false);
    bar->setMonitorIsOpened(true);
    QVERIFY(page->dvQml != front.data());
    QCOMPARE(page->dvQml->property("O_ODevicePLCPlus").value<QObject*>(), second);
    QCOMPARE(monitor->property("dv").value<QObject*>(), page->dvQml);
    WAIT_VERIFY_WITHIN(!front, TestSupport::hangLimitMs);
    QCoreApplication::processEvents();
    QVERIFY(first);
    bar->setMonitorIsOpened(false);
    QVERIFY(makeCurrent(nullptr));
    delete first;
}

void tst_PlcPage::pointDevicePageReturns()
{
    page->stackView->push(page->pointDevicePage);
    WAIT_VERIFY_WITHIN(shownPage(page->pointDevicePage), TestSupport::hangLimitMs);
    auto* back = qobject_cast<QQuickItem*>(page->pointDevicePage->pageHeader->back->background);
    QVERIFY(back);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(back).toPoint());
    WAIT_VERIFY_WITHIN(!shownPage(page->pointDevicePage), TestSupport::hangLimitMs);
    QVERIFY(shownPage(page->workRow));
}

O_OPLCTable* tst_PlcPage::showFilledTable(int task, int rows)
{
    O_OTaskTableModel* table = page->tableAll->tables.value(task);
    QList<O_OTaskTableModel::Pair> lines;
    for (int i = 0; i < rows; ++i)
        lines << qMakePair(QStringLiteral("Delay 00:00:0%1.00").arg(i), QString());
    lines << qMakePair(QStringLiteral("END----------------"), QString());
    table->fileToCentral(lines, true);
    table->itemSelectionModel->clear();
    showTask(task);
    O_OPLCTable* view = page->tableAll->tableView(task);
    // A drag near the last shown row scrolls the view: start from the top.
    if (view)
        view->mainView->setContentY(0);
    if (view && !TestSupport::waitFor([view] { return view->mainView->itemAtCell(0, 1) != nullptr; }, 1000))
        return nullptr;
    return view;
}

QPoint tst_PlcPage::cellPoint(O_OTableView* view, int row, int column)
{
    QQuickItem* cell = view->itemAtCell(row, column);
    return cell ? centreInWindow(cell).toPoint() : QPoint(-1, -1);
}

void tst_PlcPage::tableMouse_data()
{
    QTest::addColumn<QList<int>>("path");     // rows passed while held; -1: below the rows
    QTest::addColumn<bool>("control");
    QTest::addColumn<QList<int>>("selectedBefore");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");

    QTest::newRow("press selects its row") << QList<int>{2} << false << QList<int>() << QList<int>{2} << 2;
    QTest::newRow("drag 2 to 7") << QList<int>{2, 3, 5, 7} << false << QList<int>() << QList<int>{2, 3, 4, 5, 6, 7} << 7;
    QTest::newRow("drag back to 4") << QList<int>{2, 7, 4} << false << QList<int>() << QList<int>{2, 3, 4} << 4;
    QTest::newRow("End row changes nothing") << QList<int>{8} << false << QList<int>{1} << QList<int>{1} << -1;
    QTest::newRow("from End onto 3 anchors at 3") << QList<int>{8, 3, 5} << false << QList<int>() << QList<int>{3, 4, 5} << 5;
    QTest::newRow("Control-press deselects, makes current") << QList<int>{2} << true << QList<int>{2, 4}
                                                           << QList<int>{4} << 2;
    QTest::newRow("Control-drag changes nothing more") << QList<int>{2, 5} << true << QList<int>{2, 4}
                                                      << QList<int>{4} << 2;
    QTest::newRow("empty area clears") << QList<int>{-1} << false << QList<int>{1, 2} << QList<int>() << -1;
    QTest::newRow("drag into the empty area clears") << QList<int>{2, -1} << false << QList<int>() << QList<int>()
                                                    << -1;
}

void tst_PlcPage::tableMouse()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, control);
    QFETCH(QList<int>, selectedBefore);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);

    O_OPLCTable* view = showFilledTable(6, 8);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(6);
    for (int row : selectedBefore)
        table->itemSelectionModel->select(table->index(row, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    auto pointOf = [&](int row) {
        if (row >= 0)
            return cellPoint(view->mainView, row, 1);
        const QPoint below = cellPoint(view->mainView, 8, 1) + QPoint(0, 60);
        return below;
    };
    QTest::mousePress(window, Qt::LeftButton, modifiers, pointOf(path.first()));
    // Moves with the button and the modifiers held, as a real drag.
    for (int i = 1; i < path.size(); ++i) {
        const QPointF at = pointOf(path.at(i));
        QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at.toPoint()), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QCoreApplication::sendEvent(window, &move);
    }
    QTest::mouseRelease(window, Qt::LeftButton, modifiers, pointOf(path.last()));

    QCOMPARE(selectedRows(table), selected);
    QCOMPARE(table->itemSelectionModel->currentIndex().row(), current);
    if (current >= 0)
        QCOMPARE(table->itemSelectionModel->currentIndex().column(), 1);
}

void tst_PlcPage::tableRowNumbersAndCorner()
{
    O_OPLCTable* view = showFilledTable(7, 6);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(7);
    table->itemSelectionModel->select(table->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    // Along the row numbers 1 to 4: each toggled once as the pointer enters.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, cellPoint(view->leftView, 1, 0));
    QTest::mouseMove(window, cellPoint(view->leftView, 1, 0) + QPoint(0, 5));
    for (int row = 2; row <= 4; ++row)
        QTest::mouseMove(window, cellPoint(view->leftView, row, 0));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, cellPoint(view->leftView, 4, 0));
    QCOMPARE(selectedRows(table), (QList<int>{1, 3, 4}));
    QVERIFY(!table->itemSelectionModel->currentIndex().isValid());

    // The End row's number does nothing.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cellPoint(view->leftView, 6, 0));
    QCOMPARE(selectedRows(table), (QList<int>{1, 3, 4}));

    // The corner button: every row but End, besides what is selected.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(view->headerTable->leftTopButton).toPoint());
    QCOMPARE(selectedRows(table), (QList<int>{0, 1, 2, 3, 4, 5}));

    // A press on the column titles clears the selection and the current row.
    table->itemSelectionModel->setCurrentIndex(table->index(2, 1), QItemSelectionModel::NoUpdate);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cellPoint(view->topView, 0, 1));
    QCOMPARE(selectedRows(table), QList<int>());
    QVERIFY(!table->itemSelectionModel->currentIndex().isValid());
}

void tst_PlcPage::tableDragOutsideFlicks()
{
    O_OPLCTable* view = showFilledTable(9, 60);
    QVERIFY(view);
    O_OTableView* main = view->mainView;
    auto moveTo = [this](const QPointF& at) {
        QMouseEvent move(QEvent::MouseMove, at, at, window->mapToGlobal(at.toPoint()), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    };
    const QPoint start = cellPoint(main, 2, 1);
    const QPointF top = main->mapToScene(QPointF(main->width() / 2, 0));
    const QPointF bottom = main->mapToScene(QPointF(main->width() / 2, main->height()));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    // Below the view: towards the last rows.
    moveTo(bottom + QPointF(0, 20));
    WAIT_VERIFY_WITHIN(main->contentY() > 0, TestSupport::hangLimitMs);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (bottom + QPointF(0, 20)).toPoint());
    WAIT_VERIFY_WITHIN(!main->isFlicking(), TestSupport::hangLimitMs);
    const double scrolled = main->contentY();

    // Above the view: back towards row 0.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, cellPoint(main, main->bottomRow() - 2, 1));
    moveTo(top - QPointF(0, 20));
    WAIT_VERIFY_WITHIN(main->contentY() < scrolled, TestSupport::hangLimitMs);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, (top - QPointF(0, 20)).toPoint());
    main->cancelFlick();
}

void tst_PlcPage::cellColoursHeightsAndHint()
{
    O_OPLCTable* view = showFilledTable(8, 4);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(8);
    auto cell = [view](int row, int column) {
        return qobject_cast<O_OPLCTableItem*>(view->mainView->itemAtCell(row, column));
    };
    auto colour = [](O_OPLCTableItemBackground* item) { return item->backgroundRectangle->color(); };
    QVERIFY(cell(0, 1));
    QCOMPARE(colour(cell(0, 1)), QColor(0xd0, 0xe1, 0xff));  // first row light
    QCOMPARE(colour(cell(1, 1)), QColor(0x89, 0xb3, 0xff));

    // Error: light coral, dark red once selected, with white text.
    table->setDataAndEmit(1, 1, true, O_OTaskTableModel::IsError);
    WAIT_COMPARE_WITHIN(colour(cell(1, 1)), QColor(0xf0, 0x80, 0x80), TestSupport::hangLimitMs);
    table->itemSelectionModel->setCurrentIndex(table->index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    WAIT_COMPARE_WITHIN(colour(cell(1, 1)), QColor(0x8b, 0x00, 0x00), TestSupport::hangLimitMs);
    QCOMPARE(cell(1, 1)->text->color(), QColor(Qt::white));
    table->itemSelectionModel->clear();

    // A search hit in error shows the search colours, and keeps them when
    // only its error mark clears.
    table->setSearchText(QStringLiteral("00:00:01"));
    WAIT_COMPARE_WITHIN(colour(cell(1, 1)), QColor(0xff, 0xd7, 0x00), TestSupport::hangLimitMs);
    table->setDataAndEmit(1, 1, false, O_OTaskTableModel::IsError);
    // Judged once a mark set after it shows: the cells take their colours
    // in the order the marks changed.
    table->setDataAndEmit(0, 1, true, O_OTaskTableModel::IsError);
    WAIT_COMPARE_WITHIN(colour(cell(0, 1)), QColor(0xf0, 0x80, 0x80), TestSupport::hangLimitMs);
    QCOMPARE(colour(cell(1, 1)), QColor(0xff, 0xd7, 0x00));
    table->setDataAndEmit(0, 1, false, O_OTaskTableModel::IsError);
    WAIT_COMPARE_WITHIN(colour(cell(0, 1)), QColor(0xd0, 0xe1, 0xff), TestSupport::hangLimitMs);
    table->setSearchText(QString());
    WAIT_COMPARE_WITHIN(colour(cell(1, 1)), QColor(0x89, 0xb3, 0xff), TestSupport::hangLimitMs);

    // Header cells are white; a row number of a selected row is selected.
    auto* title = qobject_cast<O_OPLCTableItemBackground*>(view->topView->itemAtCell(0, 1));
    QVERIFY(title);
    QCOMPARE(colour(title), QColor(Qt::white));

    // The hint: only in the detail column, not on End; its text from the
    // model (the running time here).
    page->tableAll->setMonitoring(true);
    page->tableAll->refreshPLCPointer(QVector<uchar>(65, 2).toList());
    page->tableAll->refreshPLCTime(8, 98765);
    WAIT_COMPARE_WITHIN(cell(2, 1)->clewText->text(), QStringLiteral("00:16:27.65"), TestSupport::hangLimitMs);
    QVERIFY(cell(2, 1)->clewText->isVisible());
    QVERIFY(!cell(2, 0)->clewText->isVisible());
    QVERIFY(!cell(2, 2)->clewText->isVisible());
    QVERIFY(!cell(4, 1)->clewText->isVisible());

    // One line: 30 pixels; a detail of three lines: 80.
    QCOMPARE(cell(0, 1)->implicitHeight(), 30.0);
    table->setDataAndEmit(0, 1, QStringLiteral("Delay ") + QString(300, QLatin1Char('x')), Qt::DisplayRole);
    WAIT_VERIFY_WITHIN(cell(0, 1)->text->lineCount() > 1, TestSupport::hangLimitMs);
    QCOMPARE(cell(0, 1)->implicitHeight(), 25.0 * cell(0, 1)->text->lineCount() + 5);
}

void tst_PlcPage::tableKeepsCurrentRowInView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("current");   // -1: the last row wholly in view; -2: one cut by the bottom
    QTest::addColumn<double>("startY");
    QTest::addColumn<QString>("action");

    QTest::newRow("short program: Return on the last line") << 4 << 3 << 0.0 << "Return";
    QTest::newRow("short program: Return on the first line") << 4 << 0 << 0.0 << "Return";
    QTest::newRow("short program: click on a line") << 4 << 2 << 0.0 << "click";
    QTest::newRow("short program: Delete") << 4 << 3 << 0.0 << "Delete";
    QTest::newRow("short program: undo of a new line") << 4 << 3 << 0.0 << "undo";
    QTest::newRow("long program: click on a line cut by the bottom") << 40 << -2 << 0.0 << "click";
    QTest::newRow("long program: Return below the last shown line") << 40 << -1 << 0.0 << "Return";
    QTest::newRow("long program: Down past the bottom") << 40 << -1 << 0.0 << "Down";
    QTest::newRow("long program: Up past the top") << 40 << 10 << 10 * 31.0 << "Up";
    QTest::newRow("long program: Delete at the top") << 40 << 10 << 10 * 31.0 << "Delete";
}

// Adding, deleting, clicking or undoing scrolls only as far as the current
// row needs: the rows above it stay in view, and a short program never moves.
void tst_PlcPage::tableKeepsCurrentRowInView()
{
    QFETCH(int, rows);
    QFETCH(int, current);
    QFETCH(double, startY);
    QFETCH(QString, action);

    O_OPLCTable* view = showFilledTable(11, rows);
    QVERIFY(view);
    O_OTableView* main = view->mainView;
    O_OTaskTableModel* table = page->tableAll->tables.value(11);
    // The new program laid out first: a rebuild still due would put the view
    // back to the top.
    main->forceLayout();
    const double height = main->height();
    auto shownPart = [main](int row) {
        const QQuickItem* cell = main->itemAtCell(row, 1);
        return cell ? QRectF(0, cell->y() - main->contentY(), 1, cell->height()) : QRectF();
    };
    if (current == -2) {
        // A row whose middle is in view but whose last 10 pixels are not:
        // the last loaded row, or the one after it, moved up to there.
        current = main->bottomRow();
        double middle = shownPart(current).center().y();
        if (middle + 5 - height < 0) {
            middle += shownPart(current).height() + 1;
            ++current;
        }
        startY = middle + 5 - height;
    }
    main->setContentY(startY);
    QCoreApplication::processEvents();
    if (current == -1) {
        // The last row wholly above the bottom edge.
        current = main->bottomRow();
        while (current > 0 && shownPart(current).bottom() > height)
            --current;
    }
    QVERIFY2(shownPart(current).top() < height, "the row to start from is not in view");
    if (action != "click")
        table->itemSelectionModel->setCurrentIndex(table->index(current, 1), QItemSelectionModel::SelectCurrent
                                                                                 | QItemSelectionModel::Rows);
    WAIT_VERIFY_WITHIN(!view->revealPending, TestSupport::hangLimitMs);
    QCOMPARE(main->contentY(), startY);

    if (action == "click") {
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cellPoint(main, current, 1));
    } else if (action == "Return") {
        QVERIFY(pressKey(Qt::Key_Return));
    } else if (action == "Delete") {
        QVERIFY(pressKey(Qt::Key_Delete));
    } else if (action == "Down") {
        QVERIFY(pressKey(Qt::Key_Down));
    } else if (action == "Up") {
        QVERIFY(pressKey(Qt::Key_Up));
    } else if (action == "undo") {
        QVERIFY(pressKey(Qt::Key_Return));
        WAIT_VERIFY_WITHIN(!view->revealPending, TestSupport::hangLimitMs);
        QVERIFY(pressKey(Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(table->rowCount(), rows + 1);
    }
    const int now = table->itemSelectionModel->currentIndex().row();
    if (now < 0) {
        // Deleted or undone, no current row: the view stays where it was.
        WAIT_VERIFY_WITHIN(!view->revealPending, TestSupport::hangLimitMs);
        QCOMPARE(main->contentY(), startY);
        return;
    }
    WAIT_VERIFY_WITHIN(!view->revealPending && main->itemAtCell(now, 1), TestSupport::hangLimitMs);
    const QRectF part = shownPart(now);
    // The current row is wholly in view...
    QVERIFY2(part.top() >= -0.5 && part.bottom() <= height + 0.5,
             qPrintable(QString("row %1 shown from %2 to %3 in %4").arg(now).arg(part.top()).arg(part.bottom()).arg(height)));
    // ...and the view moved no further than it needed: the row touches the
    // edge it came in from, or nothing moved.
    const double moved = main->contentY() - startY;
    if (moved > 0.5)
        QVERIFY2(qAbs(part.bottom() - height) < 1, qPrintable(QString("moved %1 down, row %2 ends at %3 of %4").arg(moved).arg(now).arg(part.bottom()).arg(height)));
    else if (moved < -0.5)
        QVERIFY2(qAbs(part.top()) < 1, qPrintable(QString("moved %1 up, row %2 starts at %3").arg(moved).arg(now).arg(part.top())));
    if (rows < 10)
        QCOMPARE(main->contentY(), 0.0);  // every row of a short program stays in view
}

QQuickItem* tst_PlcPage::visibleItem(QQuickItem* item, const QString& name) const
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = visibleItem(child, name))
            return found;
    }
    return nullptr;
}

// Return in a value field of the attribute panel commits the value; it is
// not the table's Return, which adds a line.
void tst_PlcPage::returnInAttributeFieldCommitsOnly()
{
    O_OPLCTable* view = showFilledTable(12, 3);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(12);
    const int rows = table->rowCount();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, cellPoint(view->mainView, 1, 1));
    QCOMPARE(table->itemSelectionModel->currentIndex().row(), 1);
    const QString before = table->data(1, 1, Qt::DisplayRole).toString();
    QQuickItem* input = nullptr;
    WAIT_VERIFY_WITHIN(
        (input = visibleItem(window->contentItem(), QStringLiteral("attributeInput_1"))), TestSupport::hangLimitMs);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centreInWindow(input).toPoint());
    WAIT_VERIFY_WITHIN(input->hasActiveFocus(), TestSupport::hangLimitMs);
    QVERIFY(page->typingInTextField());
    // The field selects its text on focus: the digit replaces it.
    QTest::keyClick(window, Qt::Key_7);
    QTest::keyClick(window, Qt::Key_Return);
    WAIT_VERIFY_WITHIN(table->data(1, 1, Qt::DisplayRole).toString() != before, TestSupport::hangLimitMs);
    QCOMPARE(table->rowCount(), rows);
    QCOMPARE(table->itemSelectionModel->currentIndex().row(), 1);
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(table->rowCount(), rows);

    // Back on the table, Return adds a line again.
    QVERIFY(pressKey(Qt::Key_Return));
    QCOMPARE(table->rowCount(), rows + 1);
}

// Close Monitor takes the running-time marks off every table; a time still
// on its way from the controller marks nothing afterwards.
// The row numbers a user sees beside a table, top to bottom: the delegate
// items of the row-number view that are drawn (a view culls the ones it keeps
// for reuse) and lie in its viewport.
QStringList tst_PlcPage::drawnRowNumbers(const O_OPLCTable* view)
{
    const O_OTableView* numbers = view->leftView;
    QList<O_OPLCTableLeftItem*> drawn;
    for (QQuickItem* child : numbers->contentItem()->childItems()) {
        auto* number = qobject_cast<O_OPLCTableLeftItem*>(child);
        if (!number || !number->isVisible() || number->opacity() <= 0 || QQuickItemPrivate::get(number)->culled)
            continue;
        if (number->y() + number->height() > numbers->contentY() && number->y() < numbers->contentY() + numbers->height())
            drawn << number;
    }
    std::sort(drawn.begin(), drawn.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList texts;
    for (O_OPLCTableLeftItem* number : qAsConst(drawn))
        texts << number->text->text();
    return texts;
}

QStringList tst_PlcPage::rowLabels(const O_OTaskTableModel* table)
{
    QStringList labels;
    for (int r = 0; r < table->rowCount(); ++r)
        labels << table->verticalHeaderModel->data(r, 0, Qt::DisplayRole).toString();
    return labels;
}

void tst_PlcPage::rowNumbersFollowARefilledTable_data()
{
    // Uploads and program files refill a table at once (emptied, then filled
    // again), often while another task's page is shown; a long table may have
    // been scrolled down to its current row before.
    // "end": only the End row; "three": a command, an empty line, End;
    // "long": 20 commands and End, more than the view shows
    QTest::addColumn<QString>("refill");
    QTest::addColumn<QString>("hiding");  // "shown"; "page": another task shown; "tab": the page's root hidden
    QTest::addColumn<int>("before");      // commands before the refill; the last one is the current row
    for (const char* refill : {"end", "three", "long"}) {
        for (const char* hiding : {"shown", "page", "tab"}) {
            for (int before : {1, 30})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3 rows").arg(refill, hiding).arg(before)))
                        << refill << hiding << before;
        }
    }
}

void tst_PlcPage::rowNumbersFollowARefilledTable()
{
    QFETCH(QString, refill);
    QFETCH(QString, hiding);
    QFETCH(int, before);
    const int task = 65;
    O_OPLCTable* view = showFilledTable(task, before);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(task);
    table->itemSelectionModel->setCurrentIndex(table->index(before - 1, 1),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    WAIT_VERIFY_WITHIN(drawnRowNumbers(view).contains(QString::number(before - 1)), TestSupport::hangLimitMs);

    if (hiding == "page")
        showTask(3);
    else if (hiding == "tab")
        page->rootItem->setVisible(false);
    QList<O_OTaskTableModel::Pair> lines;
    if (refill == "three")
        lines << qMakePair(QStringLiteral("Delay 00:00:01.00"), QString()) << qMakePair(QString(), QString());
    for (int i = 0; refill == "long" && i < 20; ++i)
        lines << qMakePair(QStringLiteral("Delay 00:00:0%1.00").arg(i % 10), QString());
    lines << qMakePair(QStringLiteral("END----------------"), QString());
    table->fileToCentral(lines, true);
    // The hidden page's views take the change in.
    WAIT_COMPARE_WITHIN(view->leftView->rows(), lines.size(), TestSupport::hangLimitMs);
    if (hiding == "page")
        showTask(task);
    else if (hiding == "tab")
        page->rootItem->setVisible(true);

    const QStringList labels = rowLabels(table);
    QCOMPARE(labels.size(), lines.size());
    if (refill != "long") {
        WAIT_COMPARE_WITHIN(drawnRowNumbers(view), labels, TestSupport::hangLimitMs);
        return;
    }
    // Longer than the view: a run of consecutive rows fills it, down to the
    // End row when the rows end inside it.
    auto shownRun = [&] {
        const QStringList shown = drawnRowNumbers(view);
        const int first = shown.isEmpty() ? -1 : labels.indexOf(shown.first());
        return first >= 0 && shown.size() >= 5 && labels.mid(first, shown.size()) == shown;
    };
    if (!TestSupport::waitFor([&] { return bool(shownRun()); }, TestSupport::hangLimitMs))
        QVERIFY2(shownRun(), qPrintable(drawnRowNumbers(view).join(QLatin1Char(' '))));
}

void tst_PlcPage::rowNumbersOfRemovedRowsGoWithThem_data()
{
    QTest::addColumn<bool>("hidden");  // another task shown meanwhile
    QTest::newRow("shown") << false;
    QTest::newRow("hidden") << true;
}

// A table refilled while its page changes size (tool bar captions, a
// download's messages): the views lay themselves out again at the next turn
// of the event loop, and every turn may draw a frame.
void tst_PlcPage::rowNumbersOfRemovedRowsGoWithThem()
{
    QFETCH(bool, hidden);
    const int task = 65;
    O_OPLCTable* view = showFilledTable(task, 1);
    QVERIFY(view);
    O_OTaskTableModel* table = page->tableAll->tables.value(task);
    WAIT_COMPARE_WITHIN(drawnRowNumbers(view), (QStringList{"0", "1"}), TestSupport::hangLimitMs);
    if (hidden)
        showTask(3);
    WAIT_VERIFY_WITHIN(view->leftView->rows() == 2 && !QQuickItemPrivate::get(view->leftView)->polishScheduled,
        TestSupport::hangLimitMs);

    page->rootItem->setHeight(window->height() - 1);
    table->fileToCentral({qMakePair(QStringLiteral("END----------------"), QString())}, true);
    // No turn shows the number of a row that is gone, once the views have
    // the change (cells let go are drawn until they are deleted).
    bool laidOut = false;
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
        if (view->leftView->rows() != table->rowCount())
            continue;
        laidOut = true;
        QCOMPARE(drawnRowNumbers(view), rowLabels(table));
    }
    QVERIFY(laidOut);
    page->rootItem->setHeight(window->height());
    if (hidden)
        showTask(task);
    WAIT_COMPARE_WITHIN(drawnRowNumbers(view), (QStringList{"0"}), TestSupport::hangLimitMs);
}

void tst_PlcPage::closingTheMonitorClearsRunningTimes()
{
    O_OPLCTable* view = showFilledTable(13, 4);
    QVERIFY(view);
    auto hint = [view](int row) {
        auto* cell = qobject_cast<O_OPLCTableItem*>(view->mainView->itemAtCell(row, 1));
        return cell ? cell->clewText->text() : QStringLiteral("(not loaded)");
    };
    O_OPLCToolBar* bar = page->toolBar;
    bar->setMonitorIsOpened(true);
    page->tableAll->refreshPLCPointer(QVector<uchar>(65, 2).toList());
    page->tableAll->refreshPLCTime(13, 1234);
    WAIT_COMPARE_WITHIN(hint(2), QStringLiteral("00:00:12.34"), TestSupport::hangLimitMs);

    bar->setMonitorIsOpened(false);
    WAIT_COMPARE_WITHIN(hint(2), QString(), TestSupport::hangLimitMs);
    page->tableAll->refreshPLCTime(13, 4321);
    QCoreApplication::processEvents();
    for (int row = 0; row < 5; ++row)
        QCOMPARE(hint(row), QString());
}

void tst_PlcPage::passwordPromptCentredOnMainWindow()
{
    QQuickWindow* main = app->mainWindow;
    QVERIFY(main);
    main->setGeometry(150, 100, 900, 600);
    page->password->show();
    O_ODialogWindow* prompt = page->password->window;
    QVERIFY(prompt);
    QVERIFY(QTest::qWaitForWindowExposed(prompt));
    QCOMPARE(prompt->transientParent(), main);
    const QPoint offset = prompt->frameGeometry().center() - main->frameGeometry().center();
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("prompt centre off by %1,%2").arg(offset.x()).arg(offset.y())));
    prompt->close();
}

QTEST_MAIN(tst_PlcPage)
#include "tst_plcpage.moc"
