// The rig's notification log and window: "notification.dat" created with
// its head, stored records shown in file order, a new notification as the
// next row and 20 more bytes in the file, the row texts and colours, and
// the filter row, whose choices leave the list as it is.

#include "KTry.h"
#include "O_OColors.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OListViewOld.h"
#include "O_OTextCenterAuto.h"
#include "RigTestSupport.h"
#include "XM_RIG_NotificationItem.h"
#include "XM_RIG_NotificationWindow.h"

#include <QDataStream>
#include <QFile>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>
#include <QTest>
#include <QSignalSpy>

namespace {

const QString fileName = QStringLiteral("notification.dat");

// Reads the file anew on every call, which lets the retrying checks below see it grow. A file that
// cannot be opened gives an empty array, and the comparisons then fail.
QByteArray fileBytes()
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Builds the stored form of one notification with QDataStream's default big-endian order: 8 bytes
// for the time and 4 each for zone, channel and kind, 20 in all.
QByteArray record(qint64 time, qint32 zone, qint32 channel, qint32 kind)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << time << zone << channel << kind;
    return bytes;
}

// The list view creates its rows only when needed, so this gives null for a row that does not
// exist yet. Callers must retry until it is there.
XM_RIG_NotificationItem* row(XM_RIG_NotificationWindow& window, int index)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(window.list->listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, index));
    return qobject_cast<XM_RIG_NotificationItem*>(item);
}

// Taken in local time, so the expected texts hold in any time zone. The 5 milliseconds show that
// the row prints them padded to three digits, as ".005".
const qint64 noon = QDateTime(QDate(2024, 6, 1), QTime(12, 0, 0, 5)).toMSecsSinceEpoch();

} // namespace

class tst_XM_RIG_NotificationWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<RigTest::WorkingFolder> folder;

private slots:
    void init();
    void cleanup();
    void firstStartCreatesTheHead();
    void storedAndNewRows_data();
    void storedAndNewRows();
    void filterRowLeavesTheListWhole();
};

void tst_XM_RIG_NotificationWindow::init()
{
    // Assigned before the test builds its log, because the log looks for its file on construction.
    folder.reset(new RigTest::WorkingFolder);
    QVERIFY(folder->isValid());
}

void tst_XM_RIG_NotificationWindow::cleanup()
{
    folder.reset();
}

void tst_XM_RIG_NotificationWindow::firstStartCreatesTheHead()
{
    XM_RIG_NotificationLog log;
    QVERIFY(log.list.isEmpty());
    QVERIFY(log.fileProblem.isEmpty());
    // Building the log is enough to create the file, with its eight bytes of head and no record
    // behind them.
    QCOMPARE(fileBytes().toHex(), QByteArray("a0b0c0d0000000c8"));
    // The window is given a pointer to the log. The log is declared first, so it outlives the
    // window in each of these tests.
    XM_RIG_NotificationWindow window(&log);
    QCOMPARE(window.title(), QStringLiteral("通知详情"));
    QCOMPARE(window.size(), QSize(1000, 720));
}

void tst_XM_RIG_NotificationWindow::storedAndNewRows_data()
{
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("detail");
    // Zone and channel are stored from 0 and shown from 1: the stored 0 and 15 read "1区" and
    // "16路".
    QTest::newRow("first stored, dark")
            << 0 << "2024-06-01 12:00:00.005" << "1区" << "16路" << "模式切换为离合器";
    // Kind 11 has no text, so the row still appears with its date, zone and channel but an empty
    // detail.
    QTest::newRow("second stored, light, unknown kind") << 1 << "2024-06-01 12:00:01.005" << "16区" << "1路" << "";
    // This row comes from addNotification(2, 4, 4) and not from the file, and is shown as zone 3
    // and channel 5.
    QTest::newRow("new one, dark") << 2 << "2024-06-01 12:00:02.005" << "3区" << "5路" << "当前状态为[过流]";
}

void tst_XM_RIG_NotificationWindow::storedAndNewRows()
{
    QFETCH(int, rowIndex);
    QFETCH(QString, date);
    QFETCH(QString, zone);
    QFETCH(QString, channel);
    QFETCH(QString, detail);
    const QByteArray stored = QByteArray::fromHex("a0b0c0d0000000c8") + record(noon, 0, 15, 10)
                              + record(noon + 1000, 15, 0, 11);
    {
        // The inner block closes the file, and so flushes it, before the log opens it.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    XM_RIG_NotificationLog log;
    // Fixes the time of the new notification, so that its bytes and its date text are known
    // beforehand: two seconds after noon.
    log.clock = [] { return noon + 2000; };
    // Shortens the wait for the delayed write. It has to be set before addNotification() gives the
    // timer something to flush.
    log.flushTimer->setInterval(10);
    QCOMPARE(log.list.size(), 2);
    XM_RIG_NotificationWindow window(&log);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy added(&log, &XM_RIG_NotificationLog::added);
    log.addNotification(2, 4, 4);
    QCOMPARE(added.count(), 1);
    // The signal carries the new row's index: two stored rows occupy 0 and 1, so the new one is 2.
    QCOMPARE(added.first().first().toInt(), 2);
    // The list changes at once but the file only after the flush timer, hence the retry. Comparing
    // the whole file also shows that the head and the old records stay untouched.
    KTRY_COMPARE(fileBytes(), stored + record(noon + 2000, 2, 4, 4));
    KTRY_VERIFY(row(window, rowIndex));
    XM_RIG_NotificationItem* item = row(window, rowIndex);
    // Retries only the first text, as the row may exist before its data is filled in; after that
    // the other texts can be compared directly.
    KTRY_COMPARE(item->dateText->text(), date);
    QCOMPARE(item->zoneText->text(), zone);
    QCOMPARE(item->channelText->text(), channel);
    QCOMPARE(item->detailText->text(), detail);
    // The colours alternate from a dark row 0, so the new row 2 is dark again.
    QCOMPARE(item->backgrounds.first()->color(), rowIndex % 2 == 0 ? darkColor : lightColor);
}

void tst_XM_RIG_NotificationWindow::filterRowLeavesTheListWhole()
{
    XM_RIG_NotificationLog log;
    log.addNotification(0, 0, 1);
    log.addNotification(4, 9, 8);
    XM_RIG_NotificationWindow window(&log);
    window.show();
    // The widths and positions checked below exist only once the shown window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Five cells: a name and its control each, side by side in that order.
    QList<QQuickItem*> controls;
    // The boxes become controls 0 to 2 and the times 3 and 4. The order of "names" must match
    // this, and it is not the order on screen.
    for (QQuickComboBox* box : qAsConst(window.filterBoxes))
        controls << box;
    for (O_OLineEditFrameAuto* edit : qAsConst(window.filterTimes))
        controls << edit;
    QCOMPARE(window.filterBoxes.size(), 3);
    QCOMPARE(window.filterTimes.size(), 2);
    const QStringList names{QStringLiteral("日期:"), QStringLiteral("区域:"), QStringLiteral("通道:"),
                            QStringLiteral("起始时间:"), QStringLiteral("结束时间:")};
    for (int i = 0; i < controls.size(); ++i) {
        QQuickItem* control = controls.at(i);
        // The layout sets the widths some time after the window is exposed, so the first one is
        // waited for before anything is compared with it.
        KTRY_VERIFY(control->width() > 0);
        QCOMPARE(control->height(), 45.0);
        // The name sits in the cell's left half, as wide as its control.
        const QList<QQuickItem*> cell = control->parentItem()->childItems();
        // The label has to be the first child of the cell. value(0) gives null for an empty cell,
        // which then fails the next check instead of crashing.
        auto label = qobject_cast<O_OTextCenterAuto*>(cell.value(0));
        QVERIFY2(label, qPrintable(names.at(i)));
        QCOMPARE(label->text(), names.at(i));
        QCOMPARE(label->width(), control->width());
    }
    // 日期, the two times, 区域, 通道 from left to right.
    const auto left = [&controls](int i) { return controls.at(i)->mapToScene({}).x(); };
    // With the control numbers from above, the screen order is 0, 3, 4, 1, 2.
    QVERIFY(left(0) < left(3) && left(3) < left(4) && left(4) < left(1) && left(1) < left(2));
    for (QQuickComboBox* box : qAsConst(window.filterBoxes)) {
        // "全部" is the only entry, so there is no narrower choice to make.
        QCOMPARE(box->count(), 1);
        QCOMPARE(box->textAt(0), QStringLiteral("全部"));
    }
    QCOMPARE(window.filterTimes.at(0)->text(), QStringLiteral("00:00:00"));
    QCOMPARE(window.filterTimes.at(1)->text(), QStringLiteral("23:59:59"));
    // Qt gives the mask back with its blank character.
    for (O_OLineEditFrameAuto* edit : qAsConst(window.filterTimes))
        QCOMPARE(edit->inputMask(), QStringLiteral("00:00:00; "));

    // Choosing and editing narrows nothing.
    window.filterTimes.at(0)->setText(QStringLiteral("12:00:00"));
    // A span of one second, which would drop the rows stamped outside it if the times had any
    // effect on the list.
    window.filterTimes.at(1)->setText(QStringLiteral("12:00:01"));
    window.filterBoxes.at(1)->setCurrentIndex(0);
    // Lets queued changes reach the view first, otherwise a late filter would go unnoticed by the
    // count below.
    QCoreApplication::processEvents();
    // Checks the view's own count as well as the log's list, since a filter could hide rows
    // without removing them from the log.
    QCOMPARE(window.list->listView->property("count").toInt(), 2);
    QCOMPARE(log.list.size(), 2);
}

QTEST_MAIN(tst_XM_RIG_NotificationWindow)
#include "tst_xm_rig_notificationwindow.moc"
