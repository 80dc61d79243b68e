/*
 * Keeps the notifications in memory and on disk, and shows them in a window. The log reads the
 * newest stored ones when it is made; addNotification then appends to the list and the file, trims
 * the list if needed and signals trimmed() and added(). The window answers these by setting the
 * list's row count, and the rows fetch their texts through the global notificationLog. The window
 * therefore sets that pointer before it creates the list and clears it when it goes.
 */
#include "XM_RIG_NotificationWindow.h"

#include "La.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OListViewBuild.h"
#include "O_OListViewOld.h"
#include "O_OQTableModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "Ui.h"
#include "XM_RIG_NotificationItem.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <QtQml>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

// Rows are created by QML without constructor arguments, so they find their log here. It is null
// while no window has set it.
XM_RIG_NotificationLog* notificationLog = nullptr;

namespace {
constexpr int headerHeight = 45;
constexpr int filterHeight = 45;
constexpr int fileLineHeight = 26;

// One cell of the filter row: its name and its control, of equal width.
O_OLayout* filterCell(const QString& name, QQuickItem* control)
{
    auto cell = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    cell->spacing = 0;
    auto label = new O_OTextCenterAuto(nullptr);
    label->setText(name);
    cell->push_back(label, La(La::Fill), La(La::Fill));
    cell->push_back(control, La(La::Fill), La(La::Fill));
    return cell;
}
} // namespace

XM_RIG_NotificationLog::XM_RIG_NotificationLog(QObject* parent, const QString& fileName)
    : QObject(parent)
    , file(fileName)
{
    // The time comes through a replaceable function, so a caller can supply its own clock.
    clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    flushTimer = new QTimer(this);
    flushTimer->setInterval(flushInterval);
    // The timer is not set to single shot here, so flushing repeats, and a failed write that later
    // succeeds gets reported.
    connect(flushTimer, &QTimer::timeout, this, [this] { noteWrite(file.flush()); });
    list = file.open(memoryLimit);
    // Nobody can be connected to message() while the constructor runs, so the problem found in
    // opening is stored instead of emitted.
    fileProblem = file.message();
}

// The record enters the list before the file, so a failed write still leaves it visible. trimmed()
// comes before added(), and the index given with added() is taken after the trim, so it is valid
// in the shortened list.
void XM_RIG_NotificationLog::addNotification(int zone, int channel, int kind)
{
    const XM_RIG_Notification n{clock(), zone, channel, kind};
    list.append(n);
    noteWrite(file.append(n));
    // Each start begins the interval anew: a burst of notifications is flushed together once it
    // pauses.
    flushTimer->start();
    if (list.size() > memoryLimit) {
        // Cuts down to trimTo rather than by one, so the costly rebuild of the rows does not
        // follow every notification at the limit.
        list.erase(list.begin(), list.begin() + (list.size() - trimTo));
        emit trimmed();
    }
    emit added(list.size() - 1);
}

// A relative name is resolved against the working folder at the time of the call.
QString XM_RIG_NotificationLog::filePath() const
{
    return QFileInfo(file.fileName()).absoluteFilePath();
}

// Reports changes only: the first failure sets writeFailing and emits one message, further
// failures pass silently, and the next success emits the recovery.
void XM_RIG_NotificationLog::noteWrite(bool ok)
{
    if (ok == !writeFailing)
        return;
    writeFailing = !ok;
    emit message(ok ? QStringLiteral("通知恢复写入%1").arg(file.fileName())
                    : QStringLiteral("通知无法写入%1,只保留在内存中").arg(file.fileName()));
}

// The QWindow argument is ignored and null is passed on, which makes this a top-level window.
XM_RIG_NotificationWindow::XM_RIG_NotificationWindow(XM_RIG_NotificationLog* log, QWindow*)
    : QQuickWindow(static_cast<QWindow*>(nullptr))
    , log(log)
{
    // Has to come before the list gets its rows, which read this pointer when they are filled.
    notificationLog = log;
    setTitle(QStringLiteral("通知详情"));
    resize(1000, 720);
    auto column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    column->spacing = 1;
    O_OUi::setParentAnchorsMargins(column, contentItem(), 3);

    auto filters = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    filters->spacing = 2;
    const auto choice = [this](const QString& name) {
        auto box = qobject_cast<QQuickComboBox*>(made.keep(Ui::instance()->create(Ui::ComboBox)));
        // If no combo box can be created, an empty item takes its place, so the filter row keeps
        // its columns.
        if (!box)
            return filterCell(name, new QQuickItem(nullptr));
        box->setModel(QStringList{QStringLiteral("全部")});
        filterBoxes.append(box);
        return filterCell(name, box);
    };
    const auto time = [this](const QString& name, const QString& text) {
        auto edit = new O_OLineEditFrameAuto(nullptr);
        edit->setInputMask(QStringLiteral("00:00:00"));
        edit->setText(text);
        filterTimes.append(edit);
        return filterCell(name, edit);
    };
    filters->push_back(choice(QStringLiteral("日期:")), La(La::Fill), La(La::Fill));
    filters->push_back(time(QStringLiteral("起始时间:"), QStringLiteral("00:00:00")), La(La::Fill), La(La::Fill));
    filters->push_back(time(QStringLiteral("结束时间:"), QStringLiteral("23:59:59")), La(La::Fill), La(La::Fill));
    filters->push_back(choice(QStringLiteral("区域:")), La(La::Fill), La(La::Fill));
    filters->push_back(choice(QStringLiteral("通道:")), La(La::Fill), La(La::Fill));
    column->push_back(filters, La(La::Fill), La(La::Fixed, filterHeight));

    auto frame = new O_OFrame(O_OColor::randomColor(), 1, nullptr);
    column->push_back(frame, La(La::Fill), La(La::Fill));
    auto inner = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    inner->spacing = 1;
    O_OUi::setParentAnchorsMargins(inner, frame, 2);
    auto header = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    header->spacing = 2;
    const QStringList names{QStringLiteral("日期"), QStringLiteral("区域"), QStringLiteral("通道"), QStringLiteral("详情")};
    for (int i = 0; i < names.size(); ++i) {
        auto text = new O_OTextCenterAuto(nullptr);
        text->setText(names.at(i));
        // Same width rule as in XM_RIG_NotificationItem; if only one of them changes, the headings
        // no longer stand above their columns.
        header->push_back(text, i == 1 || i == 2 ? La(La::WidthPart, 6) : La(La::Fill), La(La::Fill));
    }
    inner->push_back(header, La(La::Fill), La(La::Fixed, headerHeight));

    // The registered name must match the string given to create() below.
    qmlRegisterType<XM_RIG_NotificationItem>("XM_RIG_NotificationItem", 1, 0, "XM_RIG_NotificationItem");
    auto holder = new QQuickItem(nullptr);
    inner->push_back(holder, La(La::Fill), La(La::Fill));
    list = new O_OListViewOld(holder);
    O_OUi::anchorsFill(list, holder);
    list->create(QStringLiteral("XM_RIG_NotificationItem"));
    if (list->listView) {
        list->listView->setProperty("spacing", 1);
        list->listView->setProperty("cacheBuffer", 1000);
        list->listView->setProperty("flickDeceleration", 4500);
        list->listView->setProperty("clip", true);
        O_OListViewBuild::setScrollBar(list->listView, Qt::ScrollBarAlwaysOn, Qt::ScrollBarAlwaysOff);
    }
    if (list->tableModel) {
        list->tableModel->setColumnCount(1);
        list->setRowCount(log->list.size());
    }
    // The file follows the working folder the rig was started in.
    fileLine = new O_OTextLeftAuto(nullptr);
    fileLine->setText(QStringLiteral("通知文件: %1").arg(log->filePath()));
    column->push_back(fileLine, La(La::Fill), La(La::Fixed, fileLineHeight));
    // Rows shift when the oldest leave memory: every row is shown anew.
    connect(log, &XM_RIG_NotificationLog::trimmed, this, [this] {
        // Texts change only when a row is filled again. After a trim the same row numbers stand
        // for other records, so the count passes through 0 to drop the old rows.
        list->setRowCount(0);
        // Inside the lambda a plain `log` would name the constructor's parameter, which is not
        // captured; hence this->log.
        list->setRowCount(this->log->list.size());
    });
    // Each notification adds one row and shows the newest.
    connect(log, &XM_RIG_NotificationLog::added, this, [this] {
        // After a trim the count is already right, since the new record was in the list before the
        // trim.
        list->setRowCount(this->log->list.size());
        if (list->listView)
            QMetaObject::invokeMethod(list->listView, "positionViewAtEnd");
    });
}

XM_RIG_NotificationWindow::~XM_RIG_NotificationWindow()
{
    // Cleared only if it still names this window's log: a later window may have set another. Only
    // pointers are compared, the log itself is not touched.
    if (notificationLog == log)
        notificationLog = nullptr;
}
