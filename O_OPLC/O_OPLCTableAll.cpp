/*
 * Keeps a model for each task from the start, while the views over them are made when a page is
 * first shown. A page change goes through setCurrentIndex, which switches the stack, remembers the
 * page and tells the host and the listeners. While monitoring is on, controller reports are
 * written into the models: pointers choose the executing row, and a time is put on the row last
 * reported. Pointers should therefore come before times; until then a task's pointer row counts as
 * 0.
 */
#include "O_OPLCTableAll.h"

#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"

#include "O_OPLCTable.h"
#include "O_OTableView.h"
#include "O_OStackLayoutView.h"
#include "O_OUi.h"
#include "QmlComponent.h"
#include "Ui.h"

#include <QItemSelectionModel>
#include <QQuickItem>
#include <QTimer>

namespace {
constexpr int monitoredTasks = 65;
constexpr int tableViewExplain = 1;
// A running-time text: "hh:mm:ss.zz", the only hint with two colons.
bool isRunningTimeText(const QString& text)
{
    return text.count(QLatin1Char(':')) == 2;
}
} // namespace

O_OPLCTableAll::O_OPLCTableAll(O_OTaskTableHost* host, QObject* parent)
    : QObject(parent)
    , host(host)
{
    for (int task = 0; task <= 65; ++task) {
        auto* table = new O_OTaskTableModel(this);
        table->taskNumber = task;
        tables.insert(task, table);
        host->addTable(table);
    }
    // The host has to be told the first page here, because setCurrentIndex returns early for the
    // page that is already shown.
    host->setShownTask(shownPage);
}

int O_OPLCTableAll::currentIndex() const
{
    return shownPage;
}

QQuickItem* O_OPLCTableAll::buildViews(QQuickItem* parent)
{
    // Later calls get the stack built first, and their parent is ignored.
    if (pageStack)
        return pageStack;
    pageStack = new O_OStackLayoutView(parent);
    // Pages 0 to 65 and the settings menu page 66; their views are made at
    // their first showing: a hidden page costs the first frame all the same.
    for (int page = 0; page <= MenuPage; ++page) {
        // Holders are made in page order, so a page number is also the index into pages and into
        // the stack.
        auto* holder = new QQuickItem(pageStack);
        pages << holder;
        pageStack->anchorsFill(holder, false);
    }
    // Goes straight to showPage, since setCurrentIndex would ignore an unchanged page. A page
    // chosen before the views existed gets its view here.
    showPage(shownPage);
    return pageStack;
}

void O_OPLCTableAll::addMenuView()
{
    if (menuView || pages.size() <= MenuPage)
        return;
    Ui* ui = Ui::instance();
    if (ui->component && ui->component->isCompletePending()) {
        // The factory completes another document: wait until it is free.
        auto* timer = new QTimer;
        timer->setInterval(200);
        connect(timer, &QTimer::timeout, this, [this, timer] {
            Ui* factory = Ui::instance();
            if (factory->component && factory->component->isCompletePending())
                return;
            // Stopped before the new attempt, which checks everything again. If the menu page is
            // shown several times during the wait, each may start a timer, but the menuView check
            // stops a second view once one exists.
            timer->stop();
            timer->deleteLater();
            addMenuView();
        });
        timer->start();
        return;
    }
    QQuickItem* holder = pages.at(MenuPage);
    menuView = qobject_cast<QQuickItem*>(ui->create(QUrl(QStringLiteral("qrc:/O_OTableMenuQml.qml"))));
    // If creation fails, menuView stays null and the next showing of the page tries again.
    if (menuView) {
        menuView->setParent(holder);
        menuView->setParentItem(holder);
        O_OUi::anchorsFill(menuView, holder);
    }
}

void O_OPLCTableAll::showPage(int page)
{
    if (!pageStack || page < 0 || page >= pages.size())
        return;
    if (page == MenuPage)
        addMenuView();
    if (page < MenuPage && !views.contains(page)) {
        auto* view = new O_OPLCTable(tables.value(page), pages.at(page));
        O_OUi::anchorsFill(view, pages.at(page));
        views.insert(page, view);
    }
    pageStack->setCurrentIndex(page);
}

void O_OPLCTableAll::setCurrentIndex(int page)
{
    // Under numbering 23 the switcher counts the settings menu as 22.
    if (page == 22 && !is67())
        page = MenuPage;
    if (page < -1 || page > MenuPage || page == shownPage)
        return;
    // Does nothing until buildViews has run; the page is then just remembered. Page -1 is accepted
    // too: the stack keeps its page, while the host and the listeners get -1.
    showPage(page);
    shownPage = page;
    host->setShownTask(page);
    emit currentIndexChanged(page);
}

bool O_OPLCTableAll::is67() const
{
    return host->taskType() == 67;
}

bool O_OPLCTableAll::isMenuVisible() const
{
    return shownPage == MenuPage;
}

bool O_OPLCTableAll::isShortCutVar() const
{
    return shownPage == (is67() ? 65 : 21);
}

bool O_OPLCTableAll::isScanVisible() const
{
    return is67() ? (shownPage >= 60 && shownPage <= 62) : shownPage == 18;
}

bool O_OPLCTableAll::isDaterVisible() const
{
    return shownPage == (is67() ? 64 : 20);
}

bool O_OPLCTableAll::isSystemTime() const
{
    return shownPage == (is67() ? 63 : 19);
}

bool O_OPLCTableAll::isValidTask() const
{
    // The special pages move with the numbering: under 67, page 64 is excluded and page 20 is an
    // ordinary task; otherwise page 20 is excluded. Page -1 passes this test, so callers still
    // look up the table.
    return !isMenuVisible() && !isShortCutVar() && !isScanVisible() && !isDaterVisible() && !isSystemTime();
}

QString O_OPLCTableAll::runningTimeText(uint time)
{
    // Widened before multiplying, as a large uint times 10 would overflow. Example: 366150 gives
    // 3661500 ms, so 1 hour, 1 minute, 1 second and 50 hundredths: "01:01:01.50". The width of 2
    // is a minimum, so 100 hours print in full.
    const quint64 ms = quint64(time) * 10;
    const quint64 hours = ms / 3600000;
    const uint minutes = uint(ms / 60000 % 60);
    const uint seconds = uint(ms / 1000 % 60);
    const uint hundredths = uint(ms / 10 % 100);
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(hundredths, 2, 10, QLatin1Char('0'));
}

void O_OPLCTableAll::setMonitoring(bool on)
{
    monitoring = on;
    if (on)
        return;
    for (O_OTaskTableModel* table : qAsConst(tables)) {
        for (int row = 0; row < table->rowCount(); ++row) {
            // Running times and shortcut hints share this role, so the form of the text decides
            // which entries are cleared and which stay.
            if (isRunningTimeText(table->data(row, tableViewExplain, O_OTaskTableModel::PLCShortcutVarClew).toString()))
                table->setDataAndEmit(row, tableViewExplain, QString(), O_OTaskTableModel::PLCShortcutVarClew);
        }
    }
    pointerRows.clear();
}

void O_OPLCTableAll::refreshPLCPointer(const QList<uchar>& pointers)
{
    if (!monitoring || pointers.size() != monitoredTasks || !isValidTask())
        return;
    // For page -1 the lookup gives null, and pointers.at is not reached with a negative index.
    if (O_OTaskTableModel* shown = tables.value(shownPage)) {
        const int p = pointers.at(shownPage);
        // A pointer past the task's rows is no row of it: the controller
        // runs another program than the one shown.
        if (p < shown->rowCount() && shown->itemSelectionModel) {
            // The selection is changed in the model, so it is right even before the task has a
            // view. Scrolling below needs a visible view.
            shown->itemSelectionModel->clear();
            shown->itemSelectionModel->setCurrentIndex(shown->index(p, tableViewExplain),
                                                       QItemSelectionModel::SelectCurrent
                                                           | QItemSelectionModel::Rows);
            O_OPLCTable* view = views.value(shownPage, nullptr);
            if (view && view->mainView && view->mainView->isVisible())
                view->mainView->positionViewAtRow(p);
        }
    }
    for (int task = 0; task < monitoredTasks; ++task) {
        // Recorded for all monitored tasks, not just the shown one, so a task shown later already
        // has its row for the next time report.
        pointerRows.insert(task, pointers.at(task));
        O_OTaskTableModel* table = tables.value(task);
        if (!table)
            continue;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (row == pointers.at(task))
                continue;
            if (isRunningTimeText(table->data(row, tableViewExplain, O_OTaskTableModel::PLCShortcutVarClew).toString()))
                table->setDataAndEmit(row, tableViewExplain, QString(), O_OTaskTableModel::PLCShortcutVarClew);
        }
    }
}

void O_OPLCTableAll::refreshPLCTime(int taskNumber, uint time)
{
    if (!monitoring || taskNumber != shownPage || !isValidTask())
        return;
    O_OTaskTableModel* table = tables.value(taskNumber);
    const int row = pointerRow(taskNumber);
    // The stored row may lie past the end, since pointers are recorded without comparing them with
    // the row count.
    if (!table || row >= table->rowCount())
        return;
    table->setDataAndEmit(row, tableViewExplain, runningTimeText(time), O_OTaskTableModel::PLCShortcutVarClew);
}
