/*
 * Runs a list of timed steps for a number of passes and shows them as rows of a list view. start
 * carries out steps until one has to wait, then returns to the event loop; when the wait is over,
 * waitNext calls start again to go on from stepIndex. A second timer counts down the text of the
 * waiting row. The stored steps are not touched by this, so refresh can restore the full lengths
 * from them.
 */
#include "XM_RIG_TimerTable.h"

#include "O_OLineEdit2.h"
#include "O_OListViewBuild.h"
#include "O_OListViewOld.h"
#include "O_OQTableModel.h"
#include "O_OUi.h"
#include "XM_RIG_TimerTableItem.h"

#include <QTimer>
#include <QtQml>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

XM_RIG_TimerTable* timerTable = nullptr;

XM_RIG_TimerTable::XM_RIG_TimerTable(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The steps and the global pointer are ready before the list is created, because the row
    // delegates read their content through them.
    for (int i = 0; i < stepCount; ++i)
        steps.append(TimerData());
    timerTable = this;
    qmlRegisterType<XM_RIG_TimerTableItem>("XM_RIG_TimerTableItem", 1, 0, "XM_RIG_TimerTableItem");

    list = new O_OListViewOld(this);
    O_OUi::anchorsFill(list, this);
    list->create(QStringLiteral("XM_RIG_TimerTableItem"));
    if (list->listView) {
        // Every row stays alive: the countdown and refresh address rows by index.
        list->listView->setProperty("reuseItems", false);
        O_OListViewBuild::setScrollBar(list->listView, Qt::ScrollBarAsNeeded, Qt::ScrollBarAlwaysOff);
    }
    if (list->tableModel) {
        list->tableModel->setColumnCount(1);
        list->setRowCount(stepCount);
    }

    stepTimer = new QTimer(this);
    // A coarse timer may end a step up to 5% early.
    stepTimer->setTimerType(Qt::PreciseTimer);
    connect(stepTimer, &QTimer::timeout, this, &XM_RIG_TimerTable::waitNext);
    tickTimer = new QTimer(this);
    tickTimer->setInterval(secondMs);
    connect(tickTimer, &QTimer::timeout, this, &XM_RIG_TimerTable::tick);
}

XM_RIG_TimerTable::~XM_RIG_TimerTable()
{
    // A newer table may have taken over the pointer, and it must survive the end of an older one.
    if (timerTable == this)
        timerTable = nullptr;
}

XM_RIG_TimerTableItem* XM_RIG_TimerTable::rowItem(int index) const
{
    if (!list || !list->listView)
        return nullptr;
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(list->listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return qobject_cast<XM_RIG_TimerTableItem*>(item);
}

// Serves both the first start and the continuation after a wait. stepIndex is already one past the
// step being carried out. With steps (1, 5 s) and (2, 0 s), the first call emits action(1) and
// waits; the next emits action(2), runs over the empty rest and ends the pass.
void XM_RIG_TimerTable::start()
{
    // A step still waiting ends here: the next one begins at once.
    stepTimer->stop();
    int passesEnded = 0;
    const int passes = qMax(1, loopCount);
    for (;;) {
        while (stepIndex < steps.size()) {
            const TimerData step = steps.at(stepIndex++);
            if (step.type != 1 && step.type != 2)
                continue;
            emit action(step.type);
            if (step.seconds > 0) {
                remainingSeconds = step.seconds;
                tickTimer->start(secondMs);
                // 64 bits: a long step overflows an int of milliseconds.
                waitLeftMs = qint64(step.seconds) * secondMs;
                stepTimer->start(int(qMin<qint64>(waitLeftMs, maxWaitMs)));
                break;
            }
        }
        // If the last step waits, stepIndex already equals the size, so the active timer is what
        // shows that the pass has not ended.
        if (stepIndex < steps.size() || stepTimer->isActive())
            break;
        // The pass has ended.
        stepIndex = 0;
        ++passesEnded;
        if (currentLoop < passes) {
            ++currentLoop;
            continue;
        }
        stepTimer->stop();
        tickTimer->stop();
        currentLoop = 1;
        break;
    }
    // Reported after the loop, when stepIndex, currentLoop and the timers are settled. Several
    // passes without waits can end in one call, giving one signal for each.
    for (int i = 0; i < passesEnded; ++i) {
        emit currentLoopChanged();
        refresh();
    }
}

// A wait longer than one timer run goes on in further runs.
void XM_RIG_TimerTable::waitNext()
{
    // The interval is the length of the run just finished. A step of 100,000 s takes one run of
    // 86,400,000 ms and a second of 13,600,000 ms.
    waitLeftMs -= stepTimer->interval();
    if (waitLeftMs > 0) {
        stepTimer->start(int(qMin<qint64>(waitLeftMs, maxWaitMs)));
        return;
    }
    stepTimer->stop();
    start();
}

// Rewinds to the first step of the first pass and emits no action. refresh puts the stored seconds
// back in the row that was counting down.
void XM_RIG_TimerTable::stop()
{
    stepTimer->stop();
    tickTimer->stop();
    currentLoop = 1;
    stepIndex = 0;
    refresh();
    emit currentLoopChanged();
}

void XM_RIG_TimerTable::refresh()
{
    for (int i = 0; i < stepCount; ++i) {
        if (XM_RIG_TimerTableItem* row = rowItem(i))
            row->reused();
    }
}

void XM_RIG_TimerTable::tick()
{
    if (stepIndex < 1)
        return;
    // The waiting step is the one before stepIndex. If its row has meanwhile been set to none, the
    // countdown stands still although the wait itself goes on.
    XM_RIG_TimerTableItem* row = rowItem(stepIndex - 1);
    if (!row || !row->comboBox || row->comboBox->currentIndex() == 0)
        return;
    --remainingSeconds;
    row->secondsEdit->setText(QString::number(remainingSeconds));
}
