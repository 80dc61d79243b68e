#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class O_OPLCTable;
class O_OStackLayoutView;
class O_OTaskTableHost;
class O_OTaskTableModel;
class QQuickItem;

// The task tables view: a table for every task number 0 to 65 and the
// settings menu as page 66, one of them shown. So far it holds the task
// models and the shown page; the views of the tables come with the page.
class O_OPLCTableAll : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
public:
    static constexpr int MenuPage = 66;

    // Makes the 66 task models and enters them on the host.
    explicit O_OPLCTableAll(O_OTaskTableHost* host, QObject* parent = nullptr);

    // Builds the page stack inside parent: a page per task table and the
    // settings menu view as page 66. A table's view is made the first time
    // its page is shown, so that start-up makes only the first one.
    QQuickItem* buildViews(QQuickItem* parent);
    O_OPLCTable* tableView(int page) const { return views.value(page, nullptr); }
    O_OStackLayoutView* pageStack = nullptr;

    int currentIndex() const;
    void setCurrentIndex(int page);

    bool isMenuVisible() const;
    bool isShortCutVar() const;
    bool isScanVisible() const;
    bool isDaterVisible() const;
    bool isSystemTime() const;
    bool isValidTask() const;

    // While the monitor is closed the tables carry no running-time marks:
    // closing clears them, and pointers or times still on their way from the
    // controller are dropped.
    void setMonitoring(bool on);
    bool isMonitoring() const { return monitoring; }

    // The monitor's execution pointers, one per task 0 to 64: the shown
    // ordinary task selects its executing row; running-time texts stay only
    // on the pointer rows. Any other count is ignored.
    void refreshPLCPointer(const QList<uchar>& pointers);
    // The running time of a task in 10 ms units, shown on its pointer row
    // while that task is shown.
    void refreshPLCTime(int taskNumber, uint time);
    // "hh:mm:ss.zz"; a day or more keeps its full hours.
    static QString runningTimeText(uint time);
    // The row the controller executes in a task, as last reported.
    int pointerRow(int taskNumber) const { return pointerRows.value(taskNumber, 0); }

    QMap<int, O_OTaskTableModel*> tables;

signals:
    void currentIndexChanged(int page);

private:
    bool is67() const;

    O_OTaskTableHost* host;
    int shownPage = 0;
    bool monitoring = false;
    QMap<int, uchar> pointerRows;
    QList<QQuickItem*> pages;
    QMap<int, O_OPLCTable*> views;
    QQuickItem* menuView = nullptr;
    void showPage(int page);
    void addMenuView();
};
