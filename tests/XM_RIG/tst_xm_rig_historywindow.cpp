// The rig's history window over recorded days in a temporary working
// folder: the day list, the charts of a day and area read by the history
// thread, every chart emptied before another day or area is asked for, a
// late read of another day or area kept out, the export of "<day>报表"
// through the file-name seam, and enlarging a chart.

#include "O_OItemDelegateTextFrame.h"
#include "O_OButtonCenterTextImage.h"
#include "O_OFrame.h"
#include "O_OListViewOld.h"
#include "O_OStackLayoutView.h"
#include "RigTestSupport.h"
#include "XM_RIG_CustomPlotHistory.h"
#include "XM_RIG_HistoryWindow.h"

#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtTest>
#include <qcustomplot.h>

namespace {

QByteArray be32(qint32 value)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << value;
    return bytes;
}

void writeDay(const QString& day, int area, int channel, const QList<QPair<qint32, qint32>>& currents)
{
    const QString path = XM_RIG_History::filePath(day, area, channel);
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

double firstValue(XM_RIG_CustomPlotHistory* chart)
{
    return chart->customPlot->graph(0)->data()->constBegin()->value;
}

} // namespace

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
    void aDayAndAnAreaFillTheCharts();
    void lateReadOfAnotherDayIsKeptOut();
    void exportProposesTheDaysReport();
    void enlargingAChart();
};

void tst_XM_RIG_HistoryWindow::initTestCase()
{
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
    writeDay(QStringLiteral("2024-03-08"), 0, 0, {{36000000, 900}});
    writeDay(QStringLiteral("2024-03-07"), 0, 0, {{28800000, 100}, {28801000, 110}});
    writeDay(QStringLiteral("2024-03-07"), 0, 1, {{28800000, 200}});
    writeDay(QStringLiteral("2024-03-07"), 1, 0, {{28800000, 300}});
    const QDateTime now(QDate(2024, 3, 9), QTime(9, 0));
    history.reset(new XM_RIG_History(nullptr, [now] { return now; }, 60000));
    window.reset(new XM_RIG_HistoryWindow(history.get()));
}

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
    QVERIFY(window->selectedDay.isEmpty());
    // With no day chosen the export asks for nothing.
    bool asked = false;
    XM_RIG_HistoryWindow::askFileName() = [&asked](const QString&, const std::function<void(const QString&)>&) {
        asked = true;
    };
    emit qobject_cast<QQuickAbstractButton*>(window->exportButton->background)->clicked();
    QVERIFY(!asked);
}

void tst_XM_RIG_HistoryWindow::aDayAndAnAreaFillTheCharts()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    QTRY_COMPARE(points(window->charts.at(0)), 2);
    QTRY_COMPARE(points(window->charts.at(1)), 1);
    QCOMPARE(points(window->charts.at(2)), 0);
    QCOMPARE(firstValue(window->charts.at(1)), 200.0);
    // Area 2 has channel 1 only: channel 2 no longer shows area 1's curve.
    window->selectArea(1);
    QCOMPARE(points(window->charts.at(1)), 0);
    QTRY_COMPARE(points(window->charts.at(0)), 1);
    QCOMPARE(firstValue(window->charts.at(0)), 300.0);
    QCOMPARE(window->areaButtons.at(1)->frame->color(), QColor(0xAD, 0xD8, 0xE6));
    QCOMPARE(window->areaButtons.at(0)->frame->color(), QColor(Qt::transparent));
}

void tst_XM_RIG_HistoryWindow::lateReadOfAnotherDayIsKeptOut()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    window->selectArea(0);
    QTRY_COMPARE(points(window->charts.at(0)), 2);
    XM_RIG_History::SaveList other{XM_RIG_History::SaveData{1000, 0, 5}};
    emit history->readedFile(QStringLiteral("2024-03-08"), 0, 0, other);
    emit history->readedFile(QStringLiteral("2024-03-07"), 1, 0, other);
    QCoreApplication::processEvents();
    QCOMPARE(points(window->charts.at(0)), 2);
    QCOMPARE(firstValue(window->charts.at(0)), 100.0);
}

void tst_XM_RIG_HistoryWindow::exportProposesTheDaysReport()
{
    window->selectDay(QStringLiteral("2024-03-07"));
    QString proposed;
    XM_RIG_HistoryWindow::askFileName() = [&proposed](const QString& name,
                                                       const std::function<void(const QString&)>& done) {
        proposed = name;
        done(QDir::current().filePath(name + QStringLiteral(".xlsx")));
    };
    emit qobject_cast<QQuickAbstractButton*>(window->exportButton->background)->clicked();
    QCOMPARE(proposed, QStringLiteral("2024-03-07报表"));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(QStringLiteral("2024-03-07报表.xlsx")).size() > 0, 20000);
    // The report is written by the history thread; read it back once whole.
    QJsonObject book;
    QTRY_VERIFY_WITH_TIMEOUT(!(book = RigTest::readBack(QStringLiteral("2024-03-07报表.xlsx"))).isEmpty(), 20000);
    QVERIFY(!book.value(QStringLiteral("sheets")).toArray().isEmpty());
}

void tst_XM_RIG_HistoryWindow::enlargingAChart()
{
    emit qobject_cast<QQuickAbstractButton*>(window->pageButtons.at(1)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 1);
    emit qobject_cast<QQuickAbstractButton*>(window->cornerButtons.at(10)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 12);
    QCOMPARE(window->placeholders.at(10)->childItems().size(), 1);
    QCOMPARE(window->charts.at(10)->timeTicker->timeFormat(), QStringLiteral("%h:%m:%s.%z"));
    emit qobject_cast<QQuickAbstractButton*>(window->cornerButtons.at(10)->background)->clicked();
    QCOMPARE(window->chartStack->currentIndex, 1);
    QVERIFY(window->placeholders.at(10)->childItems().isEmpty());
    QCOMPARE(window->charts.at(10)->timeTicker->timeFormat(), QStringLiteral("%h:%m"));
}

QTEST_MAIN(tst_XM_RIG_HistoryWindow)
#include "tst_xm_rig_historywindow.moc"
