// The rig's notification log and window: "notification.dat" created with
// its head, stored records shown in file order, a new notification as the
// next row and 20 more bytes in the file, and the row texts and colours.

#include "O_OColors.h"
#include "O_OListViewOld.h"
#include "O_OTextCenterAuto.h"
#include "RigTestSupport.h"
#include "XM_RIG_NotificationItem.h"
#include "XM_RIG_NotificationWindow.h"

#include <QDataStream>
#include <QFile>
#include <QTimer>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtTest>

namespace {

const QString fileName = QStringLiteral("notification.dat");

QByteArray fileBytes()
{
    QFile file(fileName);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray record(qint64 time, qint32 zone, qint32 channel, qint32 kind)
{
    QByteArray bytes;
    QDataStream(&bytes, QIODevice::WriteOnly) << time << zone << channel << kind;
    return bytes;
}

XM_RIG_NotificationItem* row(XM_RIG_NotificationWindow& window, int index)
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(window.list->listView, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item),
                              Q_ARG(int, index));
    return qobject_cast<XM_RIG_NotificationItem*>(item);
}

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
};

void tst_XM_RIG_NotificationWindow::init()
{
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
    QCOMPARE(fileBytes().toHex(), QByteArray("a0b0c0d0000000c8"));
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
    QTest::newRow("first stored, dark")
            << 0 << "2024-06-01 12:00:00.005" << "1区" << "16路" << "模式切换为离合器";
    QTest::newRow("second stored, light, unknown kind") << 1 << "2024-06-01 12:00:01.005" << "16区" << "1路" << "";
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
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
    }
    XM_RIG_NotificationLog log;
    log.clock = [] { return noon + 2000; };
    log.flushTimer->setInterval(10);
    QCOMPARE(log.list.size(), 2);
    XM_RIG_NotificationWindow window(&log);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy added(&log, &XM_RIG_NotificationLog::added);
    log.addNotification(2, 4, 4);
    QCOMPARE(added.count(), 1);
    QCOMPARE(added.first().first().toInt(), 2);
    QTRY_COMPARE(fileBytes(), stored + record(noon + 2000, 2, 4, 4));
    QTRY_VERIFY(row(window, rowIndex));
    XM_RIG_NotificationItem* item = row(window, rowIndex);
    QTRY_COMPARE(item->dateText->text(), date);
    QCOMPARE(item->zoneText->text(), zone);
    QCOMPARE(item->channelText->text(), channel);
    QCOMPARE(item->detailText->text(), detail);
    QCOMPARE(item->backgrounds.first()->color(), rowIndex % 2 == 0 ? darkColor : lightColor);
}

QTEST_MAIN(tst_XM_RIG_NotificationWindow)
#include "tst_xm_rig_notificationwindow.moc"
