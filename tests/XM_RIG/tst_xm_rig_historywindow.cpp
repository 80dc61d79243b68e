// The rig's history window over recorded days in a temporary working
// folder: the day list, the charts of a day and area read by the history
// thread, every chart emptied before another day or area is asked for, a
// late read of another day or area kept out, the export of "<day>报表"
// through the file-name seam, and enlarging a chart.

#include "KTry.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OFrame.h"
#include "O_OListViewOld.h"
#include "O_OStackLayoutView.h"
#include "RigTestSupport.h"
#include "ThreadSpy.h"
#include "XM_RIG_CustomPlotHistory.h"
#include "XM_RIG_HistoryWindow.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QTest>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <qcustomplot.h>

namespace {

// QDataStream writes big-endian unless told otherwise, so a value always takes four bytes, high
// byte first: 900 becomes 00 00 03 84.
QByteArray be32(qint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

// Writes a channel's file directly, without a recorder: eight fixed bytes, then twelve per sample
// for time in ms, flag 0 and value. Two samples give 8 + 2 * 12 = 32 bytes. The file is closed on
// return, so a later read finds all of it.
void writeDay(const QString& day, int area, int channel, const QList<QPair<qint32, qint32>>& currents)
{
    const QString path = XM_RIG_History::filePath(day, area, channel);
    // Opening a file for writing does not create its folders, so they are made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray bytes = QByteArray::fromHex("a0b0c0d0000000c8");
    for (const auto& c : currents)
        bytes += be32(c.first) + be32(0) + be32(c.second);
    file.write(bytes);
}

int points(XM_RIG_CustomPlotHistory* chart)
{
    return chart->customPlot->graph(0)->dataCount();
}

// Value of the earliest point, as the data is sorted by time. The chart must hold at least one
// point, so callers wait for the count first.
double firstValue(XM_RIG_CustomPlotHistory* chart)
{
    return chart->customPlot->graph(0)->data()->constBegin()->value;
}

} // namespace

// One history and one window serve all the tests, so the chosen day, area and page carry over from
// one to the next. A test therefore selects what it depends on before it checks the charts.
class tst_XM_RIG_HistoryWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<RigTest::WorkingFolder> folder;
    RigTest::History history;
    std::unique_ptr<XM_RIG_HistoryWindow> window;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void daysAreListedOldestFirst();
    void opensOnTheNewestDayWithFittingAxes();
    void aDayAndAnAreaFillTheCharts();
    void axesFitTheChosenDay();
    void lateReadOfAnotherDayIsKeptOut();
    void exportProposesTheDaysReport();
    void exportAddsTheEnding();
    void exportSaysItIsWritingAtOnce();
    void exportWithNothingRecordedSaysWhy();
    void enlargingAChart();
};

// The later day is written first, so the order of the day list cannot come from the order of
// creation. Areas and channels count from 0 here. The files exist before the window is made,
// because it picks its day on opening.
void tst_XM_RIG_HistoryWindow::initTestCase()
{
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    writeDay(QStringLiteral("2024-03-08"), 0, 0, {{36000000, 900}});
    writeDay(QStringLiteral("2024-03-07"), 0, 0, {{28800000, 100}, {28801000, 110}});
    writeDay(QStringLiteral("2024-03-07"), 0, 1, {{28800000, 200}});
    writeDay(QStringLiteral("2024-03-07"), 1, 0, {{28800000, 300}});
    // Copied into the clock lambda, so time stands still on a day after both recorded ones.
    const QDateTime now(QDate(2024, 3, 9), QTime(9, 0));
    history.reset(new XM_RIG_History(nullptr, [now] { return now; }, 60000));
    window.reset(new XM_RIG_HistoryWindow(history.get()));
}

// The window was given a plain pointer to the history, so it goes first. The folder goes last,
// after those that use its files.
void tst_XM_RIG_HistoryWindow::cleanupTestCase()
{
    window.reset();
    history.reset();
    folder.reset();
}

void tst_XM_RIG_HistoryWindow::daysAreListedOldestFirst()
{
    QCOMPARE(window->title(), QStringLiteral("数据保存"));
    QCOMPARE(historyModel, (QStringList{"2024-03-07", "2024-03-08"}));
    QCOMPARE(window->dayList->listView->property("count").toInt(), 2);
    // No wider than the rig's own window.
    QVERIFY2(window->width() <= 1280, qPrintable(QString::number(window->width())));
}

// The window is made after the rig recorded: it shows the newest day's
// curves without the user picking the day again, on axes that hold them.
void tst_XM_RIG_HistoryWindow::opensOnTheNewestDayWithFittingAxes()
{
    QCOMPARE(window->selectedDay, QStringLiteral("2024-03-08"));
    XM_RIG_CustomPlotHistory* chart = window->charts.at(0);
    // The curve comes from the history thread, so the test waits for it before reading the value.
    KTRY_COMPARE(points(chart), 1);
    QCOMPARE(firstValue(chart), 900.0);
    QVERIFY2(chart->customPlot->yAxis->range().contains(900.0),
             qPrintable(QStringLiteral("y %1..%2").arg(chart->customPlot->yAxis->range().lower).arg(chart->customPlot->yAxis->range().upper)));
    // The sample's 36000000 ms are 36000 s on the axis, which is 10:00.
    QVERIFY(chart->customPlot->xAxis->range().contains(36000.0));
}

void tst_XM_RIG_HistoryWindow::aDayAndAnAreaFillTheCharts()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    KTRY_COMPARE(points(window->charts.at(0)), 2);
    KTRY_COMPARE(points(window->charts.at(1)), 1);
    // This channel has no file for the day, so its chart has to stay empty after the others are
    // filled.
    QCOMPARE(points(window->charts.at(2)), 0);
    QCOMPARE(firstValue(window->charts.at(1)), 200.0);
    // Area 2 has channel 1 only: channel 2 no longer shows area 1's curve.
    window->selectArea(1);
    // Checked at once, without waiting: selectArea itself empties the charts and does not leave
    // that to the read that follows.
    QCOMPARE(points(window->charts.at(1)), 0);
    KTRY_COMPARE(points(window->charts.at(0)), 1);
    QCOMPARE(firstValue(window->charts.at(0)), 300.0);
    // Only the chosen area's button is light blue; the one chosen before goes back to transparent.
    QCOMPARE(window->areaButtons.at(1)->frame->color(), QColor(0xAD, 0xD8, 0xE6));
    QCOMPARE(window->areaButtons.at(0)->frame->color(), QColor(Qt::transparent));
}

// The day's last points inside the axes, its values with room around them:
// not the chart's starting 0..30.
void tst_XM_RIG_HistoryWindow::axesFitTheChosenDay()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    // The test before this one leaves the second area selected, so the first is asked for
    // explicitly.
    window->selectArea(0);
    XM_RIG_CustomPlotHistory* chart = window->charts.at(0);
    KTRY_COMPARE(points(chart), 2);
    const QCPRange x = chart->customPlot->xAxis->range();
    const QCPRange y = chart->customPlot->yAxis->range();
    QVERIFY2(x.lower <= 28800.0 && x.upper >= 28801.0, qPrintable(QStringLiteral("x %1..%2").arg(x.lower).arg(x.upper)));
    // The values are 100 and 110. The axis must leave room on both sides, yet end below 200, or
    // the curve would be pressed flat.
    QVERIFY2(y.lower < 100.0 && y.upper > 110.0 && y.upper < 200.0,
             qPrintable(QStringLiteral("y %1..%2").arg(y.lower).arg(y.upper)));
}

void tst_XM_RIG_HistoryWindow::lateReadOfAnotherDayIsKeptOut()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    window->selectArea(0);
    // Waits for the genuine read first, so that whatever changes afterwards can only come from the
    // signals emitted below.
    KTRY_COMPARE(points(window->charts.at(0)), 2);
    XM_RIG_History::SaveList other{XM_RIG_History::SaveData{1000, 0, 5}};
    // The first signal differs from the selection only in the day, the second only in the area, so
    // each part of the check is tried on its own.
    emit history->readedFile(QStringLiteral("2024-03-08"), 0, 0, other);
    emit history->readedFile(QStringLiteral("2024-03-07"), 1, 0, other);
    // Delivers slot calls that may have been queued, so a read wrongly let in would show in the
    // comparisons.
    QCoreApplication::processEvents();
    QCOMPARE(points(window->charts.at(0)), 2);
    QCOMPARE(firstValue(window->charts.at(0)), 100.0);
}

// Runs the export from the click to the finished file, with the file-name question answered by the
// test.
void tst_XM_RIG_HistoryWindow::exportProposesTheDaysReport()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    QString proposed;
    // Replaces the file dialog with a function that notes the proposed name and answers at once.
    // It stays in place after the test and refers to a local variable, so a test that clicks
    // export must set its own first.
    XM_RIG_HistoryWindow::askFileName() = [&proposed](const QString& name,
                                                       const std::function<void(const QString&)>& done) {
        proposed = name;
        done(QDir::current().filePath(name));
    };
    // Made before the click so that no message is missed.
    TestSupport::ThreadSpy said(history.get(), &XM_RIG_History::excelMessage);
    emit qobject_cast<QQuickAbstractButton*>(window->exportButton->background)->clicked();
    QCOMPARE(proposed, QStringLiteral("2024-03-07报表.xlsx"));
    const QString written = QDir::current().filePath(QStringLiteral("2024-03-07报表.xlsx"));
    // The last message is the one to look at, since the notice that writing has begun comes
    // earlier. The wait is long because the workbook is written in the history thread.
    KTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() && said.last().at(0).toString().startsWith(QStringLiteral("报表已写入")), 20000);
    QCOMPARE(said.last().at(0).toString(), QStringLiteral("报表已写入 ") + QDir::toNativeSeparators(written));
    const QJsonObject book = RigTest::readBack(written);
    QVERIFY(!book.value(QStringLiteral("sheets")).toArray().isEmpty());
}

// A name typed without its ending still gives a spreadsheet file.
void tst_XM_RIG_HistoryWindow::exportAddsTheEnding()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    // Answers with a bare name, so the ending has to be added after the question. The file must
    // then exist as march.xlsx and not as march.
    XM_RIG_HistoryWindow::askFileName() = [](const QString&, const std::function<void(const QString&)>& done) {
        done(QDir::current().filePath(QStringLiteral("march")));
    };
    TestSupport::ThreadSpy said(history.get(), &XM_RIG_History::excelMessage);
    emit qobject_cast<QQuickAbstractButton*>(window->exportButton->background)->clicked();
    KTRY_VERIFY_WITH_TIMEOUT(!said.isEmpty() && said.last().at(0).toString().startsWith(QStringLiteral("报表已写入")), 20000);
    QVERIFY(QFileInfo(QStringLiteral("march.xlsx")).size() > 0);
    QVERIFY(!QFileInfo::exists(QStringLiteral("march")));
}

// The history thread still busy with the day's files (held here): the
// export says at once that it writes the report, not only once it is done.
void tst_XM_RIG_HistoryWindow::exportSaysItIsWritingAtOnce()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    const QString path = QDir::current().filePath(QStringLiteral("busy.xlsx"));
    XM_RIG_HistoryWindow::askFileName() = [path](const QString&, const std::function<void(const QString&)>& done) {
        done(path);
    };
    QSemaphore held;
    // Blocks the history thread until the semaphore is released, so whatever arrives before that
    // was said in the click itself.
    QMetaObject::invokeMethod(history.get(), [&held] { held.acquire(); }, Qt::QueuedConnection);
    // Lives until the end of the test to see the final message, while the inner spy covers the
    // click alone.
    TestSupport::ThreadSpy all(history.get(), &XM_RIG_History::excelMessage);
    QString first;
    {
        // Read in the click itself, and gone before the history thread runs.
        QSignalSpy said(history.get(), &XM_RIG_History::excelMessage);
        emit qobject_cast<QQuickAbstractButton*>(window->exportButton->background)->clicked();
        // If there is not exactly one message, the count takes the place of the text and appears
        // in the failed comparison.
        first = said.size() == 1 ? said.at(0).at(0).toString() : QString::number(said.size());
    }
    // Released before any comparison: a failing one returns at once, which would leave the thread
    // waiting on a semaphore that no longer exists.
    held.release();
    QCOMPARE(first, QStringLiteral("正在写入报表 ") + QDir::toNativeSeparators(path) + QChar(0x2026));
    KTRY_VERIFY_WITH_TIMEOUT(!all.isEmpty() && all.last().at(0).toString().startsWith(QStringLiteral("报表已写入")), 20000);
}

void tst_XM_RIG_HistoryWindow::exportWithNothingRecordedSaysWhy()
{
    // The day list is a global that making a second window over an empty folder replaces, so it is
    // kept for the end of the test.
    const QStringList days = historyModel;
    RigTest::WorkingFolder empty;
    QVERIFY(empty.isValid());
    RigTest::History quiet(new XM_RIG_History(nullptr, {}, 60000));
    XM_RIG_HistoryWindow bare(quiet.get());
    QVERIFY(bare.selectedDay.isEmpty());
    bool asked = false;
    XM_RIG_HistoryWindow::askFileName() = [&asked](const QString&, const std::function<void(const QString&)>&) {
        asked = true;
    };
    QSignalSpy said(quiet.get(), &XM_RIG_History::excelMessage);
    emit qobject_cast<QQuickAbstractButton*>(bare.exportButton->background)->clicked();
    QVERIFY(!asked);
    // No waiting: with no day selected the message comes during the click, and the file name is
    // not asked for.
    QCOMPARE(said.size(), 1);
    QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("没有记录的日期,无法导出报表"));
    // Points the globals back to the shared window and its days, for the tests that run after this
    // one.
    historyWindow = window.get();
    historyModel = days;
}

// The corner button is a toggle: the first click enlarges the chart, the second returns to the
// page it was opened from, here page 1.
void tst_XM_RIG_HistoryWindow::enlargingAChart()
{
    emit qobject_cast<QQuickAbstractButton*>(window->pageButtons.at(1)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 1);
    emit qobject_cast<QQuickAbstractButton*>(window->cornerButtons.at(10)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 12);
    QCOMPARE(window->placeholders.at(10)->childItems().size(), 1);
    // Enlarged, the time axis shows seconds and milliseconds; back on its page it shows hours and
    // minutes again.
    QCOMPARE(window->charts.at(10)->timeTicker->timeFormat(), QStringLiteral("%h:%m:%s.%z"));
    emit qobject_cast<QQuickAbstractButton*>(window->cornerButtons.at(10)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 1);
    QVERIFY(window->placeholders.at(10)->childItems().isEmpty());
    QCOMPARE(window->charts.at(10)->timeTicker->timeFormat(), QStringLiteral("%h:%m"));
}

QTEST_MAIN(tst_XM_RIG_HistoryWindow)
#include "tst_xm_rig_historywindow.moc"
