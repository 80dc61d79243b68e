#pragma once
// Steps the PLC page tests share: filling and reading task tables, the image
// the encoder makes of a table for a given controller, the images a
// controller simulator took, and the user's whole-program round trip
// (Download Non-empty, Download All, Upload) on whatever link is current.

#include "KTry.h"
#include "O_O.h"
#include "O_OComAdminPlus.h"
#include "O_OTcpServer.h"
#include "O_OTcpSocket.h"
#include "PlcPageRig.h"
#include "PlcSim.h"
#include "ProgressWait.h"
#include "WaitLimit.h"

#include <QHostAddress>
#include <QPointer>

#include <QMap>
#include <QPair>
#include <QScopeGuard>
#include <QVersionNumber>

#include <atomic>
#include <memory>

namespace PlcTransferSteps {

// Tool bar entries of the device row, in their order on the bar.
enum { Detect = 1, DownloadCurrent = 2, DownloadNonEmpty = 3, DownloadAll = 4, UploadOne = 5, Upload = 6,
       Monitor = 8 };

// The system-time task is never transferred.
constexpr int systemTimeTask = 63;

inline const QMap<int, O_OTaskTableModel*>& tables()
{
    return O_OPLC::instance()->tableAll->tables;
}

// Delay rows naming M01..M09 from `first` on. The page lets a table take
// only the commands of the shown task's class: an ordinary task must be shown.
inline void fillTask(int task, int rows, int first = 1)
{
    O_OTaskTableModel* table = tables().value(task);
    table->initRow();
    for (int i = 0; i < rows; ++i)
        table->addCommand(QStringLiteral("Delay==M0%1").arg((first + i - 1) % 9 + 1), QString());
    QVERIFY2(rows == 0 || !table->data(table->index(0, 1)).toString().isEmpty(),
             qPrintable(QStringLiteral("task %1 refused its delays: the shown task does not take them").arg(task)));
}

inline QStringList rowsOf(int task)
{
    O_OTaskTableModel* table = tables().value(task);
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->data(table->index(r, 1)).toString();
    return rows;
}

inline bool showTask(PlcPageRig& rig, int task)
{
    rig.page->tableAll->setCurrentIndex(task);
    O_OPLCDevice* doc = rig.document;
    return TestSupport::waitFor([doc, task] { return inWorker([doc] { return doc->currentPage(); }) == task; }, 3000);
}

struct Identity {
    QVersionNumber firmware;
    QString type;
};

inline Identity identityOf(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] { return Identity{driver->deviceInfo.version, driver->deviceInfo.type}; });
}

// The image a task's table encodes for this controller, as it goes on the
// wire (check code included); empty when the encoder gives nothing.
inline QByteArray encoded(int task, const Identity& id, bool skipEmpty)
{
    O_OTaskTableModel* table = tables().value(task);
    const QString text = table->encodeImage(table->imageContext(id.firmware, id.type), skipEmpty);
    return text.isEmpty() ? QByteArray() : O_O::byte_plcCheckCode(text);
}

// The task images the controller took, in order, by their task number
// (header byte 15).
inline QList<QPair<int, QByteArray>> imagesTaken(const PlcSim& sim)
{
    QList<QPair<int, QByteArray>> taken;
    for (const PlcSim::Frame& frame : sim.frames(PlcSim::Kind::TaskImage))
        taken.append({frame.bytes.size() > 15 ? int(quint8(frame.bytes.at(15))) : -1, frame.bytes});
    return taken;
}

// Where an image the controller took parts from the encoder's.
inline QString imageDifference(const QByteArray& got, const QByteArray& expected)
{
    int at = 0;
    while (at < qMin(got.size(), expected.size()) && got.at(at) == expected.at(at))
        ++at;
    return QStringLiteral("the controller's image differs from the encoder's: %1 bytes against %2, from byte %3: "
                          "%4 / %5")
            .arg(got.size())
            .arg(expected.size())
            .arg(at)
            .arg(QString::fromLatin1(got.mid(at, 16).toHex(' ')), QString::fromLatin1(expected.mid(at, 16).toHex(' ')));
}

inline bool downloadEnded(O_ODevicePLCPlus* driver)
{
    return inWorker([driver] {
        return !driver->downloading && driver->comAdminPlus && driver->comAdminPlus->queue().isEmpty();
    });
}

// A WiFi-direct listener in worker thread 0 with the simulator connected as
// the controller, its socket made the PLC document's current link. Null
// members where a step failed; the caller deletes the server in the worker.
struct WifiDirectLink {
    O_OTcpServer* server = nullptr;
    O_ODevicePLCPlus* driver = nullptr;
};

inline WifiDirectLink linkWifiDirect(PlcPageRig& rig, PlcSim& sim)
{
    WifiDirectLink link;
    link.server = inWorker([] {
        auto* listener = new O_OTcpServer;
        if (listener->listen(QHostAddress::LocalHost, 0))
            return listener;
        delete listener;
        return static_cast<O_OTcpServer*>(nullptr);
    });
    if (!link.server)
        return link;
    QPointer<O_OTcpSocket> accepted;
    QObject::connect(link.server, &O_OTcpServer::tcpConnected, &rig.collector,
                     [&accepted](O_OTcpSocket* socket) { accepted = socket; });
    O_OTcpServer* server = link.server;
    if (!sim.connectTcp(inWorker([server] { return server->serverPort(); }))
        || !TestSupport::waitFor([&accepted] { return !accepted.isNull(); }, 3000))
        return link;
    QObject::disconnect(link.server, &O_OTcpServer::tcpConnected, &rig.collector, nullptr);
    O_OTcpSocket* socket = accepted;
    O_OPLCDevice* doc = rig.document;
    inWorker([doc, socket] {
        doc->setTcpSocket_PLCWiFi(socket);
        doc->pointDeviceWiFi(true);
    });
    link.driver = rig.current();
    return link;
}

// The downloads in the order the controller took them must be exactly
// `expected`, image for image.
inline void compareTaken(const PlcSim& sim, const QList<QPair<int, QByteArray>>& expected)
{
    const QList<QPair<int, QByteArray>> taken = imagesTaken(sim);
    QCOMPARE(taken.size(), expected.size());
    for (int i = 0; i < taken.size(); ++i) {
        QCOMPARE(taken.at(i).first, expected.at(i).first);
        QVERIFY2(taken.at(i).second == expected.at(i).second,
                 qPrintable(QStringLiteral("task %1: ").arg(taken.at(i).first)
                            + imageDifference(taken.at(i).second, expected.at(i).second)));
    }
}

// Download Non-empty, Download All, then Upload into emptied tables, through
// the page's tool bar on the current link. A transfer may take as long as the
// machine needs while frames keep reaching the controller or its answers
// keep leaving it (an upload is one request and a long stream back);
// `stallMs` without either is a transfer that stopped.
inline void wholeProgramBothWays(PlcPageRig& rig, PlcSim& sim, O_ODevicePLCPlus* driver, int stallMs = 10000)
{
    // Counted in the simulator's thread, read in this one.
    const auto answered = std::make_shared<std::atomic<qint64>>(0);
    const QMetaObject::Connection counting = QObject::connect(
            &sim, &PlcSim::output, [answered](const QByteArray& bytes) { *answered += bytes.size(); });
    const auto stopCounting = qScopeGuard([counting] { QObject::disconnect(counting); });
    auto moving = [&sim, answered, stallMs](auto done) {
        return TestSupport::waitProgressing(
                done, [&sim, answered] { return qint64(sim.frames().size()) + answered->load(); }, stallMs);
    };
    using Row = O_OPLCToolBar::Row;
    const Identity id = identityOf(driver);

    // Non-empty: exactly the tasks the encoder does not skip, in order.
    QList<QPair<int, QByteArray>> nonEmpty;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() == systemTimeTask)
            continue;
        const QByteArray image = encoded(it.key(), id, true);
        if (!image.isEmpty())
            nonEmpty.append({it.key(), image});
    }
    QVERIFY(nonEmpty.size() >= 2);
    sim.clearFrames();
    QVERIFY(rig.click(Row::PLCRow, DownloadNonEmpty));
    (void)moving([&sim, &nonEmpty] { return sim.frameCount(PlcSim::Kind::TaskImage) >= nonEmpty.size(); });
    QCOMPARE(sim.frameCount(PlcSim::Kind::TaskImage), nonEmpty.size());
    KTRY_VERIFY_WITH_TIMEOUT(downloadEnded(driver), 10000);
    // Until the bar shows the download ended, its button stops downloads.
    KTRY_VERIFY_WITH_TIMEOUT(!rig.bar->downloading, TestSupport::hangLimitMs);
    compareTaken(sim, nonEmpty);
    if (QTest::currentTestFailed())
        return;

    // All: every task but the system-time one, the empty ones too.
    QList<QPair<int, QByteArray>> all;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() != systemTimeTask)
            all.append({it.key(), encoded(it.key(), id, false)});
    }
    sim.clearFrames();
    QVERIFY(rig.click(Row::PLCRow, DownloadAll));
    QVERIFY2(moving([&sim, &all] { return sim.frameCount(PlcSim::Kind::TaskImage) == all.size(); }),
             qPrintable(QStringLiteral("%1 of %2 images taken")
                                .arg(sim.frameCount(PlcSim::Kind::TaskImage))
                                .arg(all.size())));
    KTRY_VERIFY_WITH_TIMEOUT(downloadEnded(driver), 10000);
    KTRY_VERIFY_WITH_TIMEOUT(!rig.bar->downloading, TestSupport::hangLimitMs);
    QCOMPARE(rig.image(Row::PLCRow, DownloadAll), QStringLiteral("downloadAll.png"));
    compareTaken(sim, all);
    if (QTest::currentTestFailed())
        return;
    for (const auto& image : all)
        QCOMPARE(sim.image(image.first), image.second);

    // Upload: the whole program comes back into emptied tables.
    QMap<int, QStringList> written;
    for (auto it = tables().constBegin(); it != tables().constEnd(); ++it) {
        if (it.key() != systemTimeTask)
            written.insert(it.key(), rowsOf(it.key()));
    }
    for (O_OTaskTableModel* table : tables())
        table->initRow();
    QVERIFY(rig.click(Row::PLCRow, Upload));
    auto differing = [&written] {
        QStringList found;
        for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
            const QStringList now = rowsOf(it.key());
            if (now != it.value())
                found << QStringLiteral("task %1: %2 / %3")
                                 .arg(it.key())
                                 .arg(now.join(QLatin1Char('|')), it.value().join(QLatin1Char('|')));
        }
        return found;
    };
    QVERIFY2(moving([&differing] { return differing().isEmpty(); }),
             qPrintable(differing().join(QLatin1String("; "))));
}

} // namespace PlcTransferSteps
