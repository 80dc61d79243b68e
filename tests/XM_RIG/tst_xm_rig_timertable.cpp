// The step program of a model: its 100 rows, edits written back to the
// steps, and runs of passes with shortened seconds (the table's seam):
// actions in order, waits, countdown, start and stop while a step waits,
// and steps longer than one timer can wait.

#include "KTry.h"
#include "O_OLineEdit2.h"
#include "O_OTextCenterAuto.h"
#include "RigScreenSupport.h"
#include "XM_RIG_TimerTable.h"
#include "XM_RIG_TimerTableItem.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QtQuick/private/qquicktextinput_p.h>
#include <QTest>

#include <memory>

using RigTest::ScreenWindow;
using StepList = QList<QPair<int, int>>;

namespace {

constexpr int secondMs = 20;
constexpr int waitMs = 5000;
const QColor dark(0x89, 0xB3, 0xFF);
const QColor light(0xD0, 0xE1, 0xFF);

// What the program did, in order, with the time since the run began.
// Its connections end with it: the table outlives the case.
struct Journal {
    explicit Journal(XM_RIG_TimerTable* table)
    {
        clock.start();
        QObject::connect(table, &XM_RIG_TimerTable::action, &scope, [this](int type) {
            events << QStringLiteral("action %1").arg(type);
            times << clock.elapsed();
        });
        QObject::connect(table, &XM_RIG_TimerTable::currentLoopChanged, &scope, [this, table] {
            events << QStringLiteral("loop %1").arg(table->currentLoop);
            times << clock.elapsed();
        });
    }
    QStringList events;
    QList<qint64> times;
    QElapsedTimer clock;
    QObject scope;
};

// One table for the whole run (building its 100 rows is most of a case's
// time); reset() brings it back to a new table's state before each case.
struct Program {
    Program()
        : w(QSize(400, 600))
    {
        table = w.hold(new XM_RIG_TimerTable);
        longestWaitMs = table->maxWaitMs;
    }
    bool ready()
    {
        return w.ok && QTest::qWaitFor([this] { return table->rowItem(99) != nullptr; }, waitMs);
    }
    void reset()
    {
        table->stop();
        for (XM_RIG_TimerTable::TimerData& step : table->steps)
            step = {};
        table->loopCount = 1;
        table->secondMs = secondMs;
        table->maxWaitMs = longestWaitMs;
        table->refresh();
        w.root()->forceActiveFocus();
    }
    void set(const QList<QPair<int, int>>& steps, int loops)
    {
        for (int i = 0; i < steps.size(); ++i)
            table->steps[i] = {steps.at(i).first, steps.at(i).second};
        table->loopCount = loops;
        table->refresh();
    }
    bool idle() const { return !table->stepTimer->isActive() && !table->tickTimer->isActive(); }
    ScreenWindow w;
    XM_RIG_TimerTable* table = nullptr;
    int longestWaitMs = 0;
};

} // namespace

class tst_XM_RIG_TimerTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newTableRows();
    void rowEditsWriteTheSteps();
    void choiceFitsItsRow();
    void runOfTwoPasses();
    void passesWithoutWaits_data();
    void passesWithoutWaits();
    void startWhileWaitingBeginsTheNextStep();
    void stopWhileWaiting();
    void countdownInTheWaitingRow();
    void longStepsWaitInPieces();

private:
    std::unique_ptr<Program> p;
};

void tst_XM_RIG_TimerTable::initTestCase()
{
    p = std::make_unique<Program>();
    QVERIFY(p->ready());
}

void tst_XM_RIG_TimerTable::init()
{
    p->reset();
}

void tst_XM_RIG_TimerTable::newTableRows()
{
    QCOMPARE(timerTable, p->table);
    for (int row : {0, 1, 2, 98, 99}) {
        XM_RIG_TimerTableItem* item = p->table->rowItem(row);
        QCOMPARE(item->number->text(), QString::number(row + 1));
        QCOMPARE(item->comboBox->currentText(), QStringLiteral("无"));
        QVERIFY(!item->secondsRow->isVisible());
        for (QQuickRectangle* cell : qAsConst(item->cells))
            QCOMPARE(cell->color(), row % 2 == 0 ? dark : light);
        QCOMPARE(item->height(), 30.0);
    }
}

// The style pads a combo box's shown choice for a 48 px box: in the table's
// 30 px rows the choice's line was higher than the room left to it.
void tst_XM_RIG_TimerTable::choiceFitsItsRow()
{
    auto* shown = qobject_cast<QQuickTextInput*>(p->table->rowItem(0)->comboBox->contentItem());
    QVERIFY(shown);
    const qreal room = shown->height() - shown->topPadding() - shown->bottomPadding();
    KTRY_VERIFY2(shown->contentHeight() > 0 && shown->contentHeight() <= room,
                 qPrintable(QStringLiteral("a %1 px line in %2 px").arg(shown->contentHeight()).arg(room)));
}

void tst_XM_RIG_TimerTable::rowEditsWriteTheSteps()
{
    QSignalSpy changed(p->table, &XM_RIG_TimerTable::changed);
    XM_RIG_TimerTableItem* row = p->table->rowItem(4);
    row->comboBox->setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    QCOMPARE(p->table->steps.at(4).type, 1);
    QVERIFY(row->secondsRow->isVisible());

    p->w.click(row->secondsEdit);
    KTRY_VERIFY(row->secondsEdit->hasActiveFocus());
    row->secondsEdit->selectAll();
    p->w.type(QStringLiteral("12"));
    QCOMPARE(p->table->steps.at(4).seconds, 12);
    p->w.type(QStringLiteral("a"));
    QCOMPARE(p->table->steps.at(4).seconds, 0);  // letters store 0
    QCOMPARE(changed.count(), 4);

    row->comboBox->setCurrentIndex(0);
    QVERIFY(!row->secondsRow->isVisible());
    QCOMPARE(p->table->steps.at(4).type, 0);
    // Loading rows from the steps writes nothing back.
    p->table->steps[4] = {2, 7};
    const int before = changed.count();
    p->table->refresh();
    QCOMPARE(changed.count(), before);
    QCOMPARE(row->secondsEdit->text(), QStringLiteral("7"));
    QCOMPARE(row->comboBox->currentIndex(), 2);
}

void tst_XM_RIG_TimerTable::runOfTwoPasses()
{
    const int second = 10;  // the whole run waits 30 of them
    p->table->secondMs = second;
    p->set({{1, 10}, {2, 5}}, 2);
    Journal j(p->table);
    p->table->start();
    KTRY_VERIFY_WITH_TIMEOUT(j.events.size() == 6, waitMs);
    QCOMPARE(j.events, (QStringList{"action 1", "action 2", "action 1", "loop 2", "action 2", "loop 1"}));
    // Each step waited its length: 10 and 5 of the shortened seconds.
    QVERIFY2(j.times.at(1) - j.times.at(0) >= 10 * second - 2, qPrintable(QString::number(j.times.at(1))));
    QVERIFY(j.times.at(2) - j.times.at(1) >= 5 * second - 2);
    QVERIFY(j.times.at(4) - j.times.at(2) >= 10 * second - 2);
    QVERIFY(p->idle());
    QCOMPARE(p->table->currentLoop, 1);
    QCOMPARE(p->table->stepIndex, 0);
}

void tst_XM_RIG_TimerTable::passesWithoutWaits_data()
{
    QTest::addColumn<StepList>("steps");
    QTest::addColumn<int>("loops");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("run and stop of 0 s") << StepList{{1, 0}, {2, 0}} << 1
                                         << QStringList{"action 1", "action 2", "loop 1"};
    QTest::newRow("only steps of none") << StepList{{0, 5}, {0, 9}} << 3
                                        << QStringList{"loop 1", "loop 1", "loop 1"};
    QTest::newRow("loop count 0 is one pass") << StepList{{2, -4}} << 0
                                              << QStringList{"action 2", "loop 1"};
}

void tst_XM_RIG_TimerTable::passesWithoutWaits()
{
    QFETCH(StepList, steps);
    QFETCH(int, loops);
    QFETCH(QStringList, events);
    p->set(steps, loops);
    Journal j(p->table);
    p->table->start();
    // All within the call: nothing waits.
    QCOMPARE(j.events, events);
    QVERIFY(p->idle());
    QCOMPARE(p->table->currentLoop, 1);
}

void tst_XM_RIG_TimerTable::startWhileWaitingBeginsTheNextStep()
{
    p->set({{1, 1000}, {2, 1000}}, 1);
    Journal j(p->table);
    p->table->start();
    QCOMPARE(j.events, QStringList{"action 1"});
    p->table->start();
    QCOMPARE(j.events, (QStringList{"action 1", "action 2"}));
    QCOMPARE(p->table->stepIndex, 2);
    QVERIFY(p->table->stepTimer->isActive());
    p->table->start();  // the last step's wait ends: the pass is over
    QCOMPARE(j.events.last(), QStringLiteral("loop 1"));
    QVERIFY(p->idle());
}

void tst_XM_RIG_TimerTable::stopWhileWaiting()
{
    p->table->secondMs = 100;  // slow enough to stop within the first step
    p->set({{1, 10}, {2, 5}}, 2);
    Journal j(p->table);
    p->table->start();
    XM_RIG_TimerTableItem* first = p->table->rowItem(0);
    KTRY_VERIFY_WITH_TIMEOUT(first->secondsEdit->text() != QStringLiteral("10"), waitMs);
    p->table->stop();
    QCOMPARE(j.events, (QStringList{"action 1", "loop 1"}));
    QCOMPARE(first->secondsEdit->text(), QStringLiteral("10"));
    QVERIFY(p->idle());
    // A new start begins with the first step.
    p->table->start();
    QCOMPARE(j.events.last(), QStringLiteral("action 1"));
    QCOMPARE(p->table->stepIndex, 1);
}

void tst_XM_RIG_TimerTable::countdownInTheWaitingRow()
{
    p->set({{0, 0}, {2, 6}}, 1);
    p->table->start();
    XM_RIG_TimerTableItem* row = p->table->rowItem(1);
    QStringList seen{row->secondsEdit->text()};
    QObject scope;
    connect(row->secondsEdit, &QQuickTextInput::textChanged, &scope, [&] { seen << row->secondsEdit->text(); });
    KTRY_VERIFY_WITH_TIMEOUT(p->idle(), waitMs);
    // Counted down one a second, then the stored length again at the end.
    QVERIFY2(seen.mid(0, 4) == (QStringList{"6", "5", "4", "3"}), qPrintable(seen.join(',')));
    QCOMPARE(row->secondsEdit->text(), QStringLiteral("6"));
    QCOMPARE(p->table->steps.at(1).seconds, 6);
}

void tst_XM_RIG_TimerTable::longStepsWaitInPieces()
{
    // 3,000,000 s does not fit a timer's int of milliseconds.
    p->table->secondMs = 1000;
    p->set({{1, 3000000}, {2, 1}}, 1);
    p->table->start();
    QVERIFY(p->table->stepTimer->isActive());
    QCOMPARE(p->table->stepTimer->interval(), p->table->maxWaitMs);
    p->table->stop();

    // Shortened: a wait of 10 seconds of 20 ms, cut into pieces of 30 ms.
    p->table->secondMs = secondMs;
    p->table->maxWaitMs = 30;
    p->set({{1, 10}, {2, 0}}, 1);
    Journal j(p->table);
    int pieces = 0;
    connect(p->table->stepTimer, &QTimer::timeout, &j.scope, [&] { ++pieces; });
    p->table->start();
    KTRY_VERIFY_WITH_TIMEOUT(p->idle(), waitMs);
    QString typed;
    for (int i = 0; i < p->table->steps.size(); ++i) {
        if (p->table->steps.at(i).type)
            typed += QStringLiteral(" %1:%2/%3").arg(i).arg(p->table->steps.at(i).type).arg(p->table->steps.at(i).seconds);
    }
    QVERIFY2(j.events == (QStringList{"action 1", "action 2", "loop 1"}), qPrintable(j.events.join(',') + typed));
    QVERIFY2(j.times.at(1) - j.times.at(0) >= 10 * secondMs - 2, qPrintable(QString::number(j.times.at(1))));
    QCOMPARE(pieces, 7);  // 30 × 6 + 20
}

QTEST_MAIN(tst_XM_RIG_TimerTable)
#include "tst_xm_rig_timertable.moc"
