#pragma once

#include <QList>
#include <QQuickItem>

class O_OPLC;
class O_OPLCSwitchItem;
class O_OPLCSwitchListItem;
class QQuickListView;
class QQuickMouseArea;

// The task switcher: the column of tables at the left of the PLC page. The
// selected entry is the table the tables view shows; each task's run/stop
// pair shows and edits either the settings menu's defaults (Def) or, while
// the monitor runs, the controller's run flags (Wrk). GUI thread only.
class O_OPLCSwitchTask : public QQuickItem
{
    Q_OBJECT
public:
    O_OPLCSwitchTask(O_OPLC* page, QQuickItem* parent = nullptr);

    // Entries without a pair, presses or table: 63, 65 and 66, and under
    // numbering 23 the entries 19, 21 and 22 that stand for them.
    static int roleOf(int index, int taskType);
    static bool hasPair(int index, int taskType);
    // False in Default mode, true in Working mode.
    static bool isWorkingMode();

    void connectDefaultB();
    // The controller's 65 run flags; any other count is ignored.
    void refreshPLCRunStop(const QList<uchar>& flags);
    void refreshDefaultFromMenu();
    bool eventFilter(QObject* watched, QEvent* event) override;

    int count() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    O_OPLCSwitchListItem* entry(int index) const;
    int taskType() const;
    // A change of an entry's Rn by a press: to the controller or the default.
    void forwardRun(int index, bool run);

    QQuickListView* listView = nullptr;
    int x0 = 0;
    int x1 = 0;
    bool runStopPressed = false;
    O_OPLCSwitchItem* header = nullptr;
    QQuickMouseArea* mouseArea = nullptr;
    O_OPLC* plcUi = nullptr;

private:
    void computeColumn();
    void selectionChanged();
    void announceTable(int index);
    void pressAt(qreal x, qreal y);
    void monitorChanged();
    void numberingChanged();
};
