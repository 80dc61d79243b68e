// The ink-jet history viewer as its root starts it, against libmodbus as
// the line's PLC: over Modbus TCP on loopback and Modbus RTU on a
// pseudo-terminal, with the ring of records written while the viewer reads.
#include <QTest>
#include <QSignalSpy>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTcpServer>
#include <QTranslator>
#include <QtCharts/QXYSeries>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>

#include "ApplicationPLCHistory.h"
#include "ApplicationPLCHistoryInkJet.h"
#include "EventWait.h"
#include "InkJetPlcRing.h"
#include "KTry.h"
#include "O_OApplicationPLCHistory.h"
#include "O_ODeviceModbusFrame.h"
#include "O_OComCreator.h"
#include "O_ODeviceUi.h"
#include "O_OMySql2.h"
#include "O_OTableBaseModel.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "PriorityGroup.h"
#include "ProjectToolRig.h"
#include "PtyPair.h"
#include "QtComAdmin.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "RootMessageLine.h"
#include "StartUp.h"
#include "QuickWindow.h"
#include "StartOptions.h"
#include "TempDocuments.h"
#include "Ui.h"

#include <iterator>
#include <memory>

namespace {

const QString loopback = QStringLiteral("127.0.0.1");
// The viewer's dial again, shortened from the line's 3.5 s.
constexpr int reconnectMs = 100;
// The bound of a wait on the link: generous for a busy machine, as each wait
// ends as soon as its condition holds.
constexpr int linkWait = 30000;
// KTRY_COMPARE and KTRY_VERIFY bounded by linkWait, with the event loop
// blocking between looks: each exchange with the PLC's thread goes on at
// once, not after the 10 ms sleeps of QTest's waits.
#define LINK_COMPARE(actual, expected)                                                            \
    do {                                                                                           \
        if (!TestSupport::waitFor([&] { return (actual) == (expected); }, linkWait))              \
            QCOMPARE(actual, expected);                                                            \
    } while (false)
#define LINK_VERIFY(condition)                                                                     \
    do {                                                                                           \
        if (!TestSupport::waitFor([&] { return bool(condition); }, linkWait))                      \
            QVERIFY(condition);                                                                    \
    } while (false)
#define LINK_VERIFY2(condition, message)                                                           \
    do {                                                                                           \
        if (!TestSupport::waitFor([&] { return bool(condition); }, linkWait))                      \
            QVERIFY2(condition, message);                                                          \
    } while (false)
// A time without a daylight-saving change within a day of it.
const QDateTime base(QDate(2026, 3, 2), QTime(10, 0, 0), Qt::LocalTime);

// One point the viewer handed to a chart.
struct Point
{
    QString series;
    QDateTime at;
    double value;
    bool operator==(const Point& o) const
    {
        return series == o.series && at == o.at && qFuzzyCompare(value + 1000, o.value + 1000);
    }
};

} // namespace

namespace QTest {
template <> char* toString(const Point& p)
{
    return qstrdup(
        qPrintable(QStringLiteral("%1 %2 %3").arg(p.series, p.at.toString(Qt::ISODate)).arg(p.value)));
}
} // namespace QTest

namespace {

// Every append signal of the page, in the order they came.
struct PointLog
{
    QList<Point> points;
    QList<QPair<QDateTime, QDateTime>> windows;

    void attach(O_OApplicationPLCHistory* page)
    {
        using Signal = void (O_OApplicationPLCHistory::*)(const QDateTime&, const QDateTime&, double);
        const QList<QPair<QString, Signal>> signalList{
            {"pressure", &O_OApplicationPLCHistory::appendPressure},
            {"pressureSetting", &O_OApplicationPLCHistory::appendPressureSetting},
            {"inkBox", &O_OApplicationPLCHistory::appendInkBoxTemp},
            {"inkBoxSetting", &O_OApplicationPLCHistory::appendInkBoxTempSetting},
            {"ambient", &O_OApplicationPLCHistory::appendAmbientTemp},
            {"humidity", &O_OApplicationPLCHistory::appendAmbientHumidity},
            {"inkBucket", &O_OApplicationPLCHistory::appendInkBucketTemp},
        };
        for (const auto& entry : signalList) {
            const QString name = entry.first;
            QObject::connect(page, entry.second, page,
                             [this, name](const QDateTime& from, const QDateTime& to, double value) {
                                 points.append({name, to, value});
                                 windows.append({from, to});
                             });
        }
    }
};

QQuickItem* findItem(QQuickItem* item, const QString& name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// A text of the screen by the object name of the item around it.
QString textIn(QQuickItem* item, const QString& name)
{
    auto* text = qobject_cast<QQuickText*>(findItem(item, name));
    return text ? text->text() : QString();
}

QtCharts::QXYSeries* seriesOf(QQuickItem* root, const char* chart, const char* side)
{
    QQuickItem* view = findItem(root, QString::fromLatin1(chart));
    return view ? qobject_cast<QtCharts::QXYSeries*>(view->property(side).value<QObject*>()) : nullptr;
}

// The port manager holds `path` open.
bool managerPortOpen(const QString& path)
{
    const ComAdmin* record = O_OComCreator::instance()->comAdmins.value(path);
    return record && record->serialPort->isOpen();
}

quint16 deadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class tst_ApplicationPLCHistory : public QObject
{
    Q_OBJECT
    TempDocuments m_home;

    enum class Shown { No, Yes };
    // The viewer as the --app table starts it, pointed at the PLC's port.
    // Hidden again unless the case looks at the screen: the software
    // renderer would otherwise paint five charts for every record read.
    std::unique_ptr<ApplicationPLCHistory> startViewer(quint16 port, Shown shown = Shown::No)
    {
        ApplicationPLCHistory::setPlcEndpoint(loopback, port);
        std::unique_ptr<QObject> made(findAppRoot(QStringLiteral("inkjet"))->start(QStringList()));
        auto* viewer = qobject_cast<ApplicationPLCHistory*>(made.get());
        if (!viewer || !viewer->page || !viewer->window->isVisible())
            return nullptr;
        made.release();
        if (shown == Shown::No)
            viewer->window->hide();
        return std::unique_ptr<ApplicationPLCHistory>(viewer);
    }
    // A viewer whose user chose end A of `pty` and pressed "Open" (null when
    // the button did not read "Open" or the port was not offered), with
    // `ring` answering at end B; its network link dials `port`.
    std::unique_ptr<ApplicationPLCHistory> startSerialViewer(const PtyPair& pty, InkJetPlcRing& ring, quint16 port)
    {
        if (!ring.startRtu(pty.pathB()))
            return nullptr;
        auto viewer = startViewer(port);
        if (!viewer || viewer->page->open->text() != QLatin1String("Open")
            || !chooseToolPort(viewer->page->comboBox, viewer->page->flush, viewer->page->open, pty.pathA()))
            return nullptr;
        return viewer;
    }
    static QQuickItem* screen(ApplicationPLCHistory* viewer) { return viewer->page->root; }
    // The PLC gone: said at once, and, once the viewer's next dial has
    // failed too, said as unreachable.
    static bool saysThePlcIsGone(const ApplicationPLCHistory* viewer, quint16 port)
    {
        const QString status = viewer->statusText();
        return status == QLatin1String("Disconnected from 127.0.0.1")
               || status == ApplicationPLCHistory::unreachableText(loopback, port, reconnectMs);
    }
    // True once the PLC answered `count` more requests: the viewer had its
    // chances to read.
    static bool servedMore(const InkJetPlcRing& ring, int count)
    {
        const int from = ring.served();
        return TestSupport::waitFor([&] { return ring.served() >= from + count; }, 20000);
    }

private slots:
    void initTestCase();
    void recordsAreScaledAndDrawn();
    void ringIsFollowedAndWaits();
    void readsStopAtTheRingsLastSlot();
    void recordReadsOnly_data();
    void recordReadsOnly();
    void levelsFillTheBars();
    void pollingKeepsTheQueueShort();
    void hoverFindsOnlyTheRecordSecond();
    void chartLabelAndSoloView();
    void timeLabelsHaveRoom();
    void onlyTheLastDayIsKept();
    void futureRecordIsRefusedAndSaid_data();
    void futureRecordIsRefusedAndSaid();
    void setPointsBelongToTheirViewer();
    void connectionStateAndReconnection();
    void failedFirstAttemptIsRetried();
    void statusLineAtTheButtonsSize();
    void serialLinkOverPty();
    void openButtonClosesTheOpenPort();
    void networkLinkFreesTheSerialPort();
    void historyTableAndFilteredModel();
    void pageSettersAndPortList();
    void inkJetDevicePageShowsPushedValues();
    void wordsFollowTheChineseSetting();
};

void tst_ApplicationPLCHistory::initTestCase()
{
    QVERIFY2(m_home.isValid(), qPrintable(m_home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_OMySql2::instance()->keyValue);
    ApplicationPLCHistory::setReconnectInterval(reconnectMs);
    ApplicationPLCHistory::setPollInterval(10);
    ApplicationPLCHistory::setRequestInterval(0);
    // The records here are dated around `base`: the computer's clock a day on.
    ApplicationPLCHistory::setClock([] { return base.addDays(1); });
    // What the common start-up registers before any root or device page.
    myQmlRegisterType();
    // Every viewer start and "刷新" lists the ports; the machine's own are
    // none of these rows' business, and walking them costs each start. The
    // rows on a port hand the lister their pseudo-terminal.
    O_OComCreator::instance()->setPortLister([] { return QStringList(); });
}

// The record kinds, their scaling, the set points drawn again beside each
// reading, and the charts' series named after the latest value.
void tst_ApplicationPLCHistory::recordsAreScaledAndDrawn()
{
    struct Record
    {
        int second;
        quint16 kind, w7, w8;
    };
    const QList<Record> records{
        {0, 4, 0, 0x00F6},      // −1.0 KPa, no setting seen yet
        {1, 5, 0, 0x0032},      // pressure setting 5.0
        {2, 4, 0, 0x0014},      // 2.0 KPa, setting redrawn
        {3, 7, 0xFFFF, 0xFF38}, // −20.0 ℃
        {4, 7, 0, 253},         // 25.3 ℃
        {5, 6, 0, 456},         // 45.6 %RH
        {6, 9, 0, 300},         // ink box setting 30.0
        {7, 8, 0, 287},         // 28.7 ℃, setting redrawn
        {8, 10, 655, 0x1234},   // ink bucket: w7 alone, 65.5
        {9, 3, 0, 99},          // not shown, reading moves on
        {9, 8, 0, 290},         // the same second again: drawn too
    };
    const QList<Point> expected{
        {"pressure", base, -1.0},
        {"pressureSetting", base.addSecs(1), 5.0},
        {"pressure", base.addSecs(2), 2.0},
        {"pressureSetting", base.addSecs(2), 5.0},
        {"ambient", base.addSecs(3), -20.0},
        {"ambient", base.addSecs(4), 25.3},
        {"humidity", base.addSecs(5), 45.6},
        {"inkBoxSetting", base.addSecs(6), 30.0},
        {"inkBox", base.addSecs(7), 28.7},
        {"inkBoxSetting", base.addSecs(7), 30.0},
        {"inkBucket", base.addSecs(8), 65.5},
        {"inkBox", base.addSecs(9), 29.0},
        {"inkBoxSetting", base.addSecs(9), 30.0},
    };
    InkJetPlcRing ring;
    for (const Record& r : records)
        ring.append(base.addSecs(r.second), r.kind, r.w7, r.w8);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    PointLog log;
    log.attach(viewer->page);
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(records.size())));
    QCOMPARE(log.points, expected);
    // Each point shows the six minutes up to it.
    for (const auto& window : qAsConst(log.windows))
        QCOMPARE(window.first.secsTo(window.second), 360);

    QQuickItem* root = screen(viewer.get());
    const struct
    {
        const char* chart;
        const char* side;
        int count;
        QString name;
    } charts[] = {
        {"pressureChart", "leftSeries", 2, QStringLiteral("Current: 2KPa")},
        {"pressureChart", "rightSeries", 2, QStringLiteral("Setting: 5KPa")},
        {"inkBoxChart", "leftSeries", 2, QStringLiteral("Current: 29℃")},
        {"inkBoxChart", "rightSeries", 3, QStringLiteral("Setting: 30℃")},
        {"ambientChart", "leftSeries", 2, QStringLiteral("Ambient: 25.3℃")},
        {"humidityChart", "leftSeries", 1, QStringLiteral("Humidity: 45.6%RH")},
        {"inkBucketChart", "leftSeries", 1, QStringLiteral("Ink bucket: 65.5℃")},
    };
    for (const auto& c : charts) {
        QtCharts::QXYSeries* series = seriesOf(root, c.chart, c.side);
        QVERIFY2(series, c.chart);
        QCOMPARE(series->count(), c.count);
        QCOMPARE(series->name(), c.name);
    }
    QCOMPARE(seriesOf(root, "pressureChart", "leftSeries")->at(0),
             QPointF(double(base.toMSecsSinceEpoch()), -1.0));
}

// The reading runs through all 198 slots once, wraps to slot 0, and waits
// at a slot that is older, empty or damaged until the PLC writes it anew.
void tst_ApplicationPLCHistory::ringIsFollowedAndWaits()
{
    InkJetPlcRing ring;
    for (int slot = 0; slot < InkJetPlcRing::slotCount; ++slot)
        ring.append(base.addSecs(slot), 7, 0, quint16(slot));
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    PointLog log;
    log.attach(viewer->page);
    LINK_COMPARE(log.points.size(), InkJetPlcRing::slotCount);
    // Slot 197 once: its read is not sent again after the wrap.
    QVERIFY(servedMore(ring, 6));
    QCOMPARE(log.points.size(), InkJetPlcRing::slotCount);
    for (int slot = 0; slot < InkJetPlcRing::slotCount; ++slot)
        QCOMPARE(log.points.at(slot).value, slot / 10.0);
    QCOMPARE(viewer->recordAddress, ushort(InkJetPlcRing::firstRecord));

    // Slot 0 holds the previous pass's record: the viewer waits there.
    QVERIFY(servedMore(ring, 4));
    QCOMPARE(viewer->recordAddress, ushort(InkJetPlcRing::firstRecord));
    ring.write(0, base.addSecs(300), 7, 0, 500);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QCOMPARE(log.points.last().value, 50.0);

    // Slot 1 empty, then damaged: still waiting, the poll still running.
    ring.clear(1);
    QVERIFY(servedMore(ring, 4));
    ring.corrupt(1);
    QVERIFY(servedMore(ring, 4));
    QCOMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QVERIFY(viewer->pollTimer.isActive());
    QCOMPARE(log.points.size(), InkJetPlcRing::slotCount + 1);
    ring.write(1, base.addSecs(301), 7, 0, 510);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(2)));
    QCOMPARE(log.points.last().value, 51.0);
}

// Reads from slot 3 on run to the ring's end and wrap: no read asks for
// registers beyond the ring (the PLC refuses those, and the viewer would
// stand still).
void tst_ApplicationPLCHistory::readsStopAtTheRingsLastSlot()
{
    InkJetPlcRing ring;
    for (int slot = 0; slot < 3; ++slot)
        ring.append(base.addSecs(slot), 7, 0, quint16(slot));
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    PointLog log;
    log.attach(viewer->page);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(3)));
    for (int slot = 3; slot < InkJetPlcRing::slotCount; ++slot)
        ring.append(base.addSecs(slot), 7, 0, quint16(slot));
    LINK_COMPARE(log.points.size(), InkJetPlcRing::slotCount);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::firstRecord));
    for (int slot = 0; slot < InkJetPlcRing::slotCount; ++slot)
        QCOMPARE(log.points.at(slot).value, slot / 10.0);
    // Past the wrap the reading goes on.
    ring.write(0, base.addSecs(300), 7, 0, 500);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QCOMPARE(log.points.last().value, 50.0);
}

void tst_ApplicationPLCHistory::recordReadsOnly_data()
{
    QTest::addColumn<bool>("recordsMapped");
    QTest::addColumn<QString>("said");

    QTest::newRow("nine registers at each record") << true << QString();
    QTest::newRow("records not mapped")
        << false << "The PLC refused to read the history record at register 20013 (Modbus exception 2)";
}

// A PLC that answers only a record's nine registers at its own address (and
// the levels) and refuses every other read: the charts fill record by
// record; where it refuses the records too, the window's foot says so.
void tst_ApplicationPLCHistory::recordReadsOnly()
{
    QFETCH(bool, recordsMapped);
    QFETCH(QString, said);
    InkJetPlcRing ring;
    ring.answerOnlyRecordReads(recordsMapped);
    const int records = 12;
    for (int slot = 0; slot < records; ++slot)
        ring.append(base.addSecs(slot), slot % 2 ? 7 : 4, 0, quint16(slot));
    ring.setLevels({10, 20, 30, 40, 50, 60, 70, 80});
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    QQuickItem* root = screen(viewer.get());
    // The levels are answered either way.
    LINK_COMPARE(textIn(findItem(root, "tank8"), "levelText"), QStringLiteral("80%"));
    if (recordsMapped) {
        LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(records)));
        QCOMPARE(seriesOf(root, "pressureChart", "leftSeries")->count(), records / 2);
        QCOMPARE(seriesOf(root, "ambientChart", "leftSeries")->count(), records / 2);
        QVERIFY(servedMore(ring, 4));
        QCOMPARE(RootMessageLine::shown(viewer->window), QString());
    } else {
        LINK_VERIFY(RootMessageLine::shown(viewer->window).endsWith(said));
        QCOMPARE(viewer->recordAddress, ushort(InkJetPlcRing::firstRecord));
        QCOMPARE(seriesOf(root, "pressureChart", "leftSeries")->count(), 0);
    }
}

// The ink levels stay in the poll after their first answer, and each fills
// its own bar.
void tst_ApplicationPLCHistory::levelsFillTheBars()
{
    auto ring = std::make_unique<InkJetPlcRing>();
    ring->setLevels({10, 20, 30, 40, 50, 60, 70, 80, 999});
    QVERIFY(ring->startTcp());
    auto viewer = startViewer(ring->port());
    QVERIFY(viewer);
    QQuickItem* root = screen(viewer.get());
    LINK_COMPARE(textIn(findItem(root, "tank8"), "levelText"), QStringLiteral("80%"));
    const double height = findItem(root, "tanks")->height();
    for (int tank = 1; tank <= 8; ++tank) {
        QQuickItem* column = findItem(root, QStringLiteral("tank%1").arg(tank));
        QCOMPARE(textIn(column, "levelText"), QStringLiteral("%1%").arg(tank * 10));
        QCOMPARE(findItem(column, "levelBar")->height(), (height - 40) / 100 * (tank * 10));
    }
    // A change in the PLC comes through: the read is still polled.
    ring->setLevels({10, 20, 55});
    LINK_COMPARE(textIn(findItem(root, "tank3"), "levelText"), QStringLiteral("55%"));

    // The eighth column is index 7; an index past the tanks changes none.
    // The PLC gone first, so that no level read answers in between.
    const quint16 port = ring->port();
    ring.reset();
    LINK_VERIFY2(saysThePlcIsGone(viewer.get(), port), qPrintable(viewer->statusText()));
    emit viewer->page->setWater(7, 5);
    emit viewer->page->setWater(8, 99);
    emit viewer->page->setWater(-1, 99);
    QStringList texts;
    for (int tank = 1; tank <= 8; ++tank)
        texts << textIn(findItem(root, QStringLiteral("tank%1").arg(tank)), "levelText");
    QCOMPARE(texts, (QStringList{"10%", "20%", "55%", "40%", "50%", "60%", "70%", "5%"}));
}

// Every tick asks for the levels and for the slot the viewer waits at: a
// request already queued is not queued again, so however many ticks pass
// the queue holds those two at most (the PLC's replies otherwise fall ever
// further behind).
void tst_ApplicationPLCHistory::pollingKeepsTheQueueShort()
{
    InkJetPlcRing ring;
    ring.append(base, 7, 0, 100);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QSignalSpy ticks(&viewer->pollTimer, &QTimer::timeout);
    int longest = 0;
    QVERIFY(TestSupport::waitFor(
        [&] {
            longest = qMax(longest, viewer->priorityGroup->sendersList.size());
            return ticks.count() >= 20;
        },
        linkWait));
    QVERIFY2(longest <= 2, qPrintable(QString::number(longest)));
}

// A chart's hover asks the page with the time under the mouse; only the
// stored record's own second (999 ms into it too) shows its value. One
// viewer holds a record of each hovered kind: each chart keeps its own.
void tst_ApplicationPLCHistory::hoverFindsOnlyTheRecordSecond()
{
    const struct
    {
        quint16 kind;
        const char* check;
        const char* show;
        const char* hide;
    } cases[] = {
        {4, "checkPressureData", "showPressureLabel", "hidePressureLabel"},
        {6, "checkHumidityData", "showHumidityLabel", "hideHumidityLabel"},
        {7, "checkAmbientData", "showAmbientLabel", "hideAmbientLabel"},
        {8, "checkInkBoxData", "showInkBoxLabel", "hideInkBoxLabel"},
        {10, "checkInkBucketData", "showInkBucketLabel", "hideInkBucketLabel"},
    };
    InkJetPlcRing ring;
    // Kind 10 reads w7, the others w8 (25 as tenths).
    for (const auto& c : cases)
        ring.append(base, c.kind, c.kind == 10 ? 25 : 0, 25);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(int(std::size(cases)))));
    O_OApplicationPLCHistory* page = viewer->page;
    const QMetaObject* meta = page->metaObject();
    const double at = double(base.toMSecsSinceEpoch());
    for (const auto& c : cases) {
        const QByteArray show = QByteArray(c.show) + "(double,double)";
        const QByteArray hide = QByteArray(c.hide) + "()";
        QSignalSpy shows(page, meta->method(meta->indexOfSignal(show.constData())));
        QSignalSpy hides(page, meta->method(meta->indexOfSignal(hide.constData())));
        for (double x : {at, at + 999, at + 1000, at - 1})
            QVERIFY2(QMetaObject::invokeMethod(page, c.check, Q_ARG(double, x)), c.check);
        QVERIFY2(shows.count() == 2, c.check);
        for (const QList<QVariant>& args : qAsConst(shows)) {
            QCOMPARE(args.at(0).toDouble(), at);
            QCOMPARE(args.at(1).toDouble(), 2.5);
        }
        QVERIFY2(hides.count() == 2, c.check);
    }
}

// A show signal places the chart's label at the point with its value; a
// double click shows that chart alone, a second one everything again.
void tst_ApplicationPLCHistory::chartLabelAndSoloView()
{
    InkJetPlcRing ring;
    ring.append(base, 4, 0, 25);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port(), Shown::Yes);
    QVERIFY(viewer);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QVERIFY(QTest::qWaitForWindowExposed(viewer->window));
    QQuickItem* root = screen(viewer.get());
    QQuickItem* pressure = findItem(root, "pressureChart");
    auto* label = pressure->property("hoverLabel").value<QQuickItem*>();
    QVERIFY(label);
    QVERIFY(!label->isVisible());
    viewer->checkPressureData(double(base.toMSecsSinceEpoch()) + 500);
    QVERIFY(label->isVisible());
    QCOMPARE(label->size(), QSizeF(50, 30));
    auto* text = label->findChild<QQuickText*>();
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("2.5"));
    viewer->checkPressureData(double(base.toMSecsSinceEpoch()) + 1500);
    QVERIFY(!label->isVisible());

    const QStringList others{"inkBoxChart", "ambientChart", "humidityChart", "inkBucketChart", "tanks"};
    const QPoint centre = pressure->mapToScene(QPointF(pressure->width() / 2, pressure->height() / 2)).toPoint();
    QTest::mouseDClick(viewer->window, Qt::LeftButton, Qt::NoModifier, centre);
    LINK_VERIFY(!findItem(root, "ambientChart")->isVisible());
    for (const QString& name : others)
        QVERIFY2(!findItem(root, name)->isVisible(), qPrintable(name));
    QVERIFY(pressure->isVisible());
    QTest::mouseDClick(viewer->window, Qt::LeftButton, Qt::NoModifier,
                       pressure->mapToScene(QPointF(pressure->width() / 2, pressure->height() / 2)).toPoint());
    LINK_VERIFY(findItem(root, "ambientChart")->isVisible());
    for (const QString& name : others)
        QVERIFY2(findItem(root, name)->isVisible(), qPrintable(name));
}

// Each time label gets the width of a tick interval: as many labels as the
// plot holds whole, up to six, in the row of charts and alone.
void tst_ApplicationPLCHistory::timeLabelsHaveRoom()
{
    InkJetPlcRing ring;
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port(), Shown::Yes);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer->window));
    QQuickItem* root = screen(viewer.get());
    const auto check = [](QQuickItem* chart) {
        auto* axis = chart->property("timeAxis").value<QObject*>();
        QVERIFY(axis);
        const QRectF plot = chart->property("plotArea").toRectF();
        QVERIFY(plot.width() > 0);
        const int ticks = axis->property("tickCount").toInt();
        QVERIFY2(ticks >= 2 && ticks <= 6, qPrintable(QString::number(ticks)));
        const QFontMetricsF metrics(axis->property("labelsFont").value<QFont>());
        const qreal room = plot.width() / (ticks - 1);
        QVERIFY2(metrics.horizontalAdvance(QStringLiteral("00:00")) < room,
                 qPrintable(QStringLiteral("%1: %2 labels in %3 px").arg(chart->objectName()).arg(ticks).arg(plot.width())));
    };
    QQuickItem* pressure = findItem(root, "pressureChart");
    for (const char* name : {"pressureChart", "inkBoxChart", "ambientChart", "humidityChart", "inkBucketChart"}) {
        QQuickItem* chart = findItem(root, name);
        QVERIFY2(chart, name);
        KTRY_VERIFY(chart->property("plotArea").toRectF().width() > 0);
        check(chart);
        if (QTest::currentTestFailed())
            return;
    }
    // Alone, the chart has room for all six.
    const QPoint centre = pressure->mapToScene(QPointF(pressure->width() / 2, pressure->height() / 2)).toPoint();
    QTest::mouseDClick(viewer->window, Qt::LeftButton, Qt::NoModifier, centre);
    LINK_VERIFY(!findItem(root, "ambientChart")->isVisible());
    KTRY_COMPARE(pressure->property("timeAxis").value<QObject*>()->property("tickCount").toInt(), 6);
    check(pressure);
}

// Hover values and chart points further back than a day behind the newest
// record are let go.
void tst_ApplicationPLCHistory::onlyTheLastDayIsKept()
{
    InkJetPlcRing ring;
    ring.append(base, 7, 0, 100);
    ring.append(base.addSecs(3600), 7, 0, 110);
    ring.append(base.addSecs(24 * 3600 + 1), 7, 0, 120);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(3)));
    QCOMPARE(viewer->ambientTemps.keys(),
             (QList<qint64>{base.addSecs(3600).toSecsSinceEpoch(), base.addSecs(24 * 3600 + 1).toSecsSinceEpoch()}));
    QtCharts::QXYSeries* series = seriesOf(screen(viewer.get()), "ambientChart", "leftSeries");
    QVERIFY(series);
    QCOMPARE(series->count(), 2);
    QCOMPARE(series->at(0).y(), 11.0);
}

// A record dated more than a day after the computer's clock (a PLC whose
// clock ran ahead) is refused at the window's foot, and the records after it
// are drawn; one less far ahead is a record like any other.
void tst_ApplicationPLCHistory::futureRecordIsRefusedAndSaid_data()
{
    QTest::addColumn<qint64>("aheadSeconds");
    QTest::addColumn<bool>("refused");
    QTest::newRow("two days ahead") << qint64(2 * 24 * 3600) << true;
    QTest::newRow("a day and a second ahead") << qint64(24 * 3600 + 1) << true;
    QTest::newRow("a minute less than a day ahead") << qint64(24 * 3600 - 60) << false;
}

void tst_ApplicationPLCHistory::futureRecordIsRefusedAndSaid()
{
    QFETCH(qint64, aheadSeconds);
    QFETCH(bool, refused);
    const QDateTime now = base.addDays(1);
    const QDateTime ahead = now.addSecs(aheadSeconds);
    // After it, the line's own time goes on from before it or from it.
    const QDateTime later = refused ? base.addSecs(60) : ahead.addSecs(1);
    InkJetPlcRing ring;
    ring.append(base, 7, 0, 100);
    ring.append(ahead, 7, 0, 999);
    ring.append(later, 7, 0, 110);
    ring.append(later.addSecs(1), 7, 0, 120);
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(4)));
    QCOMPARE(viewer->ambientTemps.contains(ahead.toSecsSinceEpoch()), !refused);
    QCOMPARE(viewer->ambientTemps.value(later.toSecsSinceEpoch()), 11.0);
    QCOMPARE(viewer->ambientTemps.value(later.addSecs(1).toSecsSinceEpoch()), 12.0);
    QCOMPARE(viewer->newestRecord, later.addSecs(1));
    const QString said = QStringLiteral("The history record at register %1 is dated %2, more than a day after this "
                                        "computer's clock: not drawn")
                             .arg(InkJetPlcRing::slotAddress(1))
                             .arg(ahead.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (refused)
        QVERIFY2(RootMessageLine::shown(viewer->window).endsWith(said),
                 qPrintable(RootMessageLine::shown(viewer->window)));
    else
        QCOMPARE(RootMessageLine::shown(viewer->window), QString());
}

// A set point one viewer saw is not drawn by the next one.
void tst_ApplicationPLCHistory::setPointsBelongToTheirViewer()
{
    {
        InkJetPlcRing ring;
        ring.append(base, 5, 0, 50);
        ring.append(base.addSecs(1), 9, 0, 400);
        QVERIFY(ring.startTcp());
        auto first = startViewer(ring.port());
        QVERIFY(first);
        LINK_COMPARE(first->recordAddress, ushort(InkJetPlcRing::slotAddress(2)));
        QVERIFY(first->pressureSettingSeen && first->inkBoxSettingSeen);
    }
    InkJetPlcRing ring;
    ring.append(base.addSecs(10), 4, 0, 20);
    ring.append(base.addSecs(11), 8, 0, 250);
    QVERIFY(ring.startTcp());
    auto second = startViewer(ring.port());
    QVERIFY(second);
    PointLog log;
    log.attach(second->page);
    LINK_COMPARE(second->recordAddress, ushort(InkJetPlcRing::slotAddress(2)));
    QCOMPARE(log.points,
             (QList<Point>{{"pressure", base.addSecs(10), 2.0}, {"inkBox", base.addSecs(11), 25.0}}));
}

// Connected on the link, disconnected when the PLC goes, and back, reading on,
// once it listens again.
void tst_ApplicationPLCHistory::connectionStateAndReconnection()
{
    auto ring = std::make_unique<InkJetPlcRing>();
    ring->append(base, 7, 0, 200);
    QVERIFY(ring->startTcp());
    const quint16 port = ring->port();
    auto viewer = startViewer(port);
    QVERIFY(viewer);
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    ring.reset();
    LINK_VERIFY2(saysThePlcIsGone(viewer.get(), port), qPrintable(viewer->statusText()));
    QVERIFY(viewer->reconnectTimer->isActive());

    ring = std::make_unique<InkJetPlcRing>();
    ring->write(1, base.addSecs(5), 7, 0, 210);
    QVERIFY(ring->startTcp(port));
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    QVERIFY(!viewer->reconnectTimer->isActive());
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(2)));
    QCOMPARE(viewer->ambientTemps.last(), 21.0);
}

// The PLC not yet listening at start: the viewer keeps dialling, and says
// where the PLC it cannot reach is and how often it tries; the tanks show
// no level until one was read.
void tst_ApplicationPLCHistory::failedFirstAttemptIsRetried()
{
    const quint16 port = deadPort();
    auto viewer = startViewer(port);
    QVERIFY(viewer);
    QQuickItem* root = screen(viewer.get());
    const QString unreachable = QStringLiteral("The PLC at 127.0.0.1:%1 cannot be reached: trying again every 0.1 s")
                                    .arg(port);
    QCOMPARE(ApplicationPLCHistory::unreachableText(loopback, port, reconnectMs), unreachable);
    QVERIFY(ApplicationPLCHistory::unreachableText(loopback, port, 3500).endsWith(
        QStringLiteral("trying again every 3.5 s")));
    // Within the first retry period.
    LINK_COMPARE(viewer->statusText(), unreachable);
    QVERIFY(viewer->reconnectTimer->isActive());
    for (int tank = 1; tank <= 8; ++tank) {
        QQuickItem* column = findItem(root, QStringLiteral("tank%1").arg(tank));
        QCOMPARE(textIn(column, "levelText"), QStringLiteral("not read"));
        QVERIFY(!findItem(column, "levelBar")->isVisible());
    }
    InkJetPlcRing ring;
    ring.append(base, 7, 0, 230);
    QVERIFY(ring.startTcp(port));
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    LINK_COMPARE(viewer->ambientTemps.value(base.toSecsSinceEpoch()), 23.0);
}

// The link's line beside the port buttons reads at their size, whole, in the
// shown window: it grew to 20 px and more beside the buttons' 14 px words.
void tst_ApplicationPLCHistory::statusLineAtTheButtonsSize()
{
    InkJetPlcRing ring;
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port(), Shown::Yes);
    QVERIFY(viewer);
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    QQuickText* line = viewer->page->text;
    const int buttonPx = QFontInfo(viewer->page->open->font()).pixelSize();
    KTRY_COMPARE(O_OTextFit::scaledFont(line).pixelSize(), buttonPx);
    QVERIFY(!line->truncated());
    QVERIFY2(line->contentWidth() <= line->width() && line->contentHeight() <= line->height(),
             qPrintable(QStringLiteral("%1x%2 of text in %3x%4")
                            .arg(line->contentWidth())
                            .arg(line->contentHeight())
                            .arg(line->width())
                            .arg(line->height())));
}

// The user opens the PLC's serial port: Modbus RTU at 115200 8N1.
void tst_ApplicationPLCHistory::serialLinkOverPty()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    InkJetPlcRing ring;
    ring.append(base, 4, 0, 0x00F6);
    ring.append(base.addSecs(1), 7, 0xFFFF, 0xFF38);
    ring.setLevels({33});
    QVERIFY(ring.startRtu(pty.pathB()));
    auto viewer = startViewer(deadPort());
    QVERIFY(viewer);
    PointLog log;
    log.attach(viewer->page);
    QVERIFY(chooseToolPort(viewer->page->comboBox, viewer->page->flush, viewer->page->open, pty.pathA()));
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Serial port open"));
    QCOMPARE(viewer->communicationMode, O_ODeviceBase::SerialPortPoint);
    LINK_COMPARE(log.points.size(), 2);
    QCOMPARE(log.points, (QList<Point>{{"pressure", base, -1.0}, {"ambient", base.addSecs(1), -20.0}}));
    QQuickItem* tank = findItem(screen(viewer.get()), "tank1");
    LINK_COMPARE(textIn(tank, "levelText"), QStringLiteral("33%"));
    QCOMPARE(viewer->priorityGroup->overtime, ApplicationPLCHistory::responseTimeout);
}

// The open button reads Close while the port is open, as the font tool's
// does, and a press then frees the port; a press again opens it anew.
void tst_ApplicationPLCHistory::openButtonClosesTheOpenPort()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    InkJetPlcRing ring;
    ring.append(base, 7, 0, 200);
    auto viewer = startSerialViewer(pty, ring, deadPort());
    QVERIFY(viewer);
    QQuickButton* open = viewer->page->open;
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Serial port open"));
    QCOMPARE(open->text(), QStringLiteral("Close"));
    auto managerPortOpen = [&pty] { return ::managerPortOpen(pty.pathA()); };
    QVERIFY(managerPortOpen());

    emit open->clicked();
    QCOMPARE(viewer->statusText(), QStringLiteral("Serial port not open"));
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY(!managerPortOpen());

    ring.append(base.addSecs(1), 7, 0, 210);
    emit open->clicked();
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Serial port open"));
    QCOMPARE(open->text(), QStringLiteral("Close"));
    QVERIFY(managerPortOpen());
    LINK_COMPARE(viewer->ambientTemps.value(base.addSecs(1).toSecsSinceEpoch()), 21.0);
}

// The PLC's network link comes back while the user has its serial port
// open: the viewer reads over the network and gives the port back, so that
// another tool can open it, and the button offers to open it again.
void tst_ApplicationPLCHistory::networkLinkFreesTheSerialPort()
{
    PtyPair pty;
    QVERIFY(pty.isOpen());
    InkJetPlcRing serialRing;
    serialRing.append(base, 7, 0, 200);
    const quint16 port = deadPort();
    auto viewer = startSerialViewer(pty, serialRing, port);
    QVERIFY(viewer);
    QQuickButton* open = viewer->page->open;
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Serial port open"));
    LINK_COMPARE(viewer->recordAddress, ushort(InkJetPlcRing::slotAddress(1)));
    QCOMPARE(open->text(), QStringLiteral("Close"));
    QVERIFY(managerPortOpen(pty.pathA()));

    InkJetPlcRing networkRing;
    networkRing.write(1, base.addSecs(1), 7, 0, 210);
    QVERIFY(networkRing.startTcp(port));
    LINK_COMPARE(viewer->statusText(), QStringLiteral("Connected to 127.0.0.1"));
    QCOMPARE(open->text(), QStringLiteral("Open"));
    QVERIFY2(!managerPortOpen(pty.pathA()), "the serial port is still held after the network link came back");
    QSerialPort again;
    again.setPortName(pty.pathA());
    QVERIFY2(again.open(QIODevice::ReadWrite), qPrintable(again.errorString()));
    again.close();
    LINK_COMPARE(viewer->ambientTemps.value(base.addSecs(1).toSecsSinceEpoch()), 21.0);
}

// The history table in the settings database: one row per second from
// 04:06:00 to 04:06:19 however often the page starts; the model shows 01
// to 18.
void tst_ApplicationPLCHistory::historyTableAndFilteredModel()
{
    for (int start = 0; start < 2; ++start) {
        O_OApplicationPLCHistory page;
        QCOMPARE(page.sqlTableModel->tableName(), QStringLiteral("PLCHistory"));
        QCOMPARE(page.sqlTableModel->editStrategy(), QSqlTableModel::OnManualSubmit);
        QCOMPARE(page.sqlTableModel->rowCount(), 18);
        QCOMPARE(page.sqlTableModel->data(page.sqlTableModel->index(0, 0)).toString(),
                 QStringLiteral("2020-09-05 04:06:01"));
        QCOMPARE(page.sqlTableModel->data(page.sqlTableModel->index(17, 0)).toString(),
                 QStringLiteral("2020-09-05 04:06:18"));
        QCOMPARE(page.sqlTableModel->isDirty(), false);
        QCOMPARE(page.tableModel->rowCount(), 20);
        QCOMPARE(page.tableModel->columnCount(), 4);
        QCOMPARE(page.tableModel->data(page.tableModel->index(2, 3), Qt::DisplayRole).toString(),
                 QStringLiteral("(2,3)"));
    }
    QSqlQuery query(QStringLiteral("Select DateTime From PLCHistory Order By DateTime"));
    QStringList keys;
    while (query.next())
        keys << query.value(0).toString();
    QStringList expected;
    for (int second = 0; second < 20; ++second)
        expected << QStringLiteral("2020-09-05 04:06:%1").arg(second, 2, 10, QLatin1Char('0'));
    QCOMPARE(keys, expected);
}

// Setting a control it already holds does nothing; "刷新" where no port is
// found leaves the list empty; hovers before a viewer is attached go nowhere.
void tst_ApplicationPLCHistory::pageSettersAndPortList()
{
    InkJetPlcRing ring;
    QVERIFY(ring.startTcp());
    auto viewer = startViewer(ring.port());
    QVERIFY(viewer);
    O_OApplicationPLCHistory* page = viewer->page;
    QSignalSpy flushes(page, &O_OApplicationPLCHistory::flushChanged);
    QSignalSpy texts(page, &O_OApplicationPLCHistory::textChanged);
    page->set_flush(page->flush);
    page->set_text(page->text);
    QCOMPARE(flushes.count() + texts.count(), 0);
    QVERIFY(!page->status);
    // The legend's ten circles handed themselves over, one per index.
    QCOMPARE(page->rects.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    O_OComCreator::instance()->setPortLister([] { return QStringList(); });
    QSignalSpy models(page->comboBox, &QQuickComboBox::modelChanged);
    QMetaObject::invokeMethod(page->flush, "clicked");
    // One rescan for the one connection.
    QCOMPARE(models.count(), 1);
    QCOMPARE(page->comboBox->count(), 0);

    O_OApplicationPLCHistory detached;
    QSignalSpy hides(&detached, &O_OApplicationPLCHistory::hideAmbientLabel);
    detached.checkAmbientData(0);
    QCOMPARE(hides.count(), 0);
}

// The ink-jet device page: the 40 values the device sends by itself for
// registers 6000 to 6039, one per row, only when they are for this page.
void tst_ApplicationPLCHistory::inkJetDevicePageShowsPushedValues()
{
    QtComAdmin admin;
    O_ODeviceUi device;
    device.priorityGroup = admin.addDevices(0, &device);
    device.qtComAdmin = &admin;
    admin.setCurrentIndex(0);

    QQuickWindow window;
    window.resize(400, 40 * 42 * 2);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QFile file(QStringLiteral(":/ApplicationPLCHistoryInkJetQml.qml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    Ui* ui = Ui::instance();
    auto* context = new QQmlContext(ui->engine->rootContext(), &window);
    context->setContextProperty(QStringLiteral("Dv"), &device);
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
        ui->create(file.readAll(), QUrl(QStringLiteral("qrc:/ApplicationPLCHistoryInkJetQml.qml")), context)));
    QVERIFY(root);
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    auto* page = root->findChild<ApplicationPLCHistoryInkJet*>();
    QVERIFY(page);
    QCOMPARE(page->device, &device);
    // Built once the factory's component finished the document.
    LINK_VERIFY(page->listView);
    QCOMPARE(page->listView->parentItem(), root.get());
    QCOMPARE(device.priorityGroup->receivers.size(), 1);
    LINK_VERIFY(page->listView->itemAtIndex(39));
    auto row = [&](int i) {
        return qobject_cast<ApplicationPLCHistoryInkJetListItem*>(page->listView->itemAtIndex(i));
    };
    QCOMPARE(row(0)->caption->text(), QStringLiteral("哈哈:"));
    QCOMPARE(row(0)->value->text(), QStringLiteral("呵呵"));

    // The device pushes a function-03 frame with 40 registers.
    QByteArray data;
    for (int i = 0; i < 40; ++i) {
        const qint16 v = qint16(i == 5 ? -7 : i * 100);
        data.append(char(quint16(v) >> 8)).append(char(quint16(v) & 0xFF));
    }
    admin.receive(O_ODeviceModbusFrame::withCrc(QByteArray::fromHex("010350") + data));
    LINK_COMPARE(row(39)->value->text(), QStringLiteral("3900"));
    QCOMPARE(row(5)->value->text(), QStringLiteral("-7"));
    QCOMPARE(row(1)->value->text(), QStringLiteral("100"));

    // Values for another receiver, or not 40 of them, leave the rows.
    emit device.received03Short(&window, 6000, 40, QVector<short>(40, 1).toList());
    emit device.received03Short(page, 6000, 39, QVector<short>(39, 2).toList());
    QCOMPARE(row(1)->value->text(), QStringLiteral("100"));
}

// The viewer speaks Chinese in the Chinese program: its title, the status
// box's first word, the link's coming and going, the serial states and a
// chart's series named after its latest value.
void tst_ApplicationPLCHistory::wordsFollowTheChineseSetting()
{
    initApplicationResources();
    QTranslator chinese;
    QVERIFY(chinese.load(QStringLiteral(":/QtKorvane_zh_CN.qm")));
    QVERIFY(QCoreApplication::installTranslator(&chinese));
    const auto english = qScopeGuard([&chinese] { QCoreApplication::removeTranslator(&chinese); });

    const quint16 port = deadPort();
    auto viewer = startViewer(port);
    QVERIFY(viewer);
    QCOMPARE(viewer->window->title(), QStringLiteral("历史记录"));
    QCOMPARE(viewer->statusText(), QStringLiteral("未打开串口"));
    auto ring = std::make_unique<InkJetPlcRing>();
    ring->append(base, 7, 0, 200);
    QVERIFY(ring->startTcp(port));
    LINK_COMPARE(viewer->statusText(), QStringLiteral("已连接127.0.0.1"));
    QtCharts::QXYSeries* ambient = seriesOf(screen(viewer.get()), "ambientChart", "leftSeries");
    QVERIFY(ambient);
    LINK_COMPARE(ambient->name(), QStringLiteral("环境温度:20℃"));
    ring.reset();
    LINK_COMPARE(viewer->statusText(), QStringLiteral("已断开127.0.0.1"));
    QCOMPARE(ApplicationPLCHistory::serialOpenedText(), QStringLiteral("串口已打开"));
    QCOMPARE(ApplicationPLCHistory::serialClosedText(), QStringLiteral("串口未打开"));
}

QTEST_MAIN(tst_ApplicationPLCHistory)
#include "tst_applicationplchistory.moc"
