#pragma once
// Programs for the controller driver's transfer tests: read from the test
// data, written straight into the page's tables, compared row by row; and
// the round trip every link must pass.

#include "PlcRig.h"

#include "O_OCommandTableModel.h"
#include "O_OTaskTableModel.h"
#include "TestSupport.h"

inline QString programText(const QString& name)
{
    QFile file(TestSupport::sourceDir() + QStringLiteral("/tests/O_OPLC/data/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool openProgram(const QString& name)
{
    const QString text = programText(name);
    if (text.isEmpty())
        return false;
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    TestSupport::ThreadSpy opened(doc, &O_OPLCDevice::opened);
    QMetaObject::invokeMethod(doc, [doc, text] { doc->openFile(text); }, Qt::QueuedConnection);
    return opened.wait(PlcRig::arrivalMs) && opened.first().at(0).toBool();
}

using Rows = QList<QPair<QString, QString>>;

// Rows written straight into a table's cells, as the program-file reader
// does; the End row closes them.
inline void loadTable(int task, const Rows& rows)
{
    O_OTaskTableModel* table = O_OPLC::instance()->tableAll->tables.value(task);
    table->setRowCount(0);
    table->setRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        table->setItemText(r, 0, O_OCommandTableModel::explainToCmd(task, rows.at(r).first, true));
        table->setItemText(r, 1, rows.at(r).first);
        table->setItemText(r, 2, rows.at(r).second);
    }
    const int last = rows.size();
    table->setItemText(last, 0, O_OCommandTableModel::attributeTypeEnumToCommand(O_OCommandTableModel::End));
    table->setItemText(last, 1, O_OCommandTableModel::attributeTypeEnumToString(O_OCommandTableModel::End));
    table->modifyVerticalHeader();
}

// A program the task image encoder takes: commands with notes in a few
// tasks, the others empty. The document gets the annotations as an edit
// would give them.
inline bool loadProgram()
{
    if (!openProgram(QStringLiteral("empty67.txt")))
        return false;
    loadTable(0, {{"Delay==M01", "first note"}, {"Delay==M05", ""}, {"Delay==M09", "third"}});
    loadTable(5, {{"Delay==M02", "second note"}});
    loadTable(7, {{"Delay==M03", ""}, {"Delay==M04", "last"}});
    O_OPLCDevice* doc = O_OPLC::instance()->plcDevice;
    const QString combined = O_OPLCDevice::combineAllAnnotation(O_OPLC::instance()->tableAll->tables);
    inWorker([doc, combined] { doc->setAnnotations(combined); });
    return true;
}

// Every task's rows (detail and annotation), as the tables show them.
inline QStringList tableTexts(bool withNotes)
{
    QStringList texts;
    const QMap<int, O_OTaskTableModel*>& tables = O_OPLC::instance()->tableAll->tables;
    for (auto it = tables.constBegin(); it != tables.constEnd(); ++it) {
        if (it.key() == 63)
            continue;
        O_OTaskTableModel* table = it.value();
        for (int r = 0; r < table->rowCount(); ++r) {
            QString row = QString::number(it.key()) + QLatin1Char('/') + QString::number(r) + QLatin1Char(' ')
                    + table->data(table->index(r, 1)).toString();
            if (withNotes)
                row += QLatin1Char('|') + table->data(table->index(r, 2)).toString();
            texts.append(row);
        }
    }
    return texts;
}

inline O_ODevicePLCPlus::Intervals fastTransfers()
{
    O_ODevicePLCPlus::Intervals waits = rigIntervals();
    waits.downloadDelay = 2;
    waits.downloadCurrentDelay = 2;
    // The controller answers no chunk but the last: on the socket's or the
    // broker's one ordered connection the next may follow at once. (A serial
    // image goes whole.)
    waits.chunkTimeout = 1;
    waits.chunkDelay = 0;
    waits.uploadBlock = 300;
    return waits;
}

inline void startPending(PlcRig& rig, int code)
{
    rig.run([code](O_ODevicePLCPlus* d) {
        d->nextTodo = code;
        d->doing(O_ODevice::GetInformation);
    });
}

inline bool queueEmpty(PlcRig& rig)
{
    return rig.read<bool>([](O_ODevicePLCPlus* d) { return d->comAdminPlus->queue().isEmpty(); });
}

// The link has sent all it was given: waited for as long as frames still
// reach the controller.
inline bool drained(PlcRig& rig, int idleMs = PlcRig::movingIdleMs)
{
    return rig.waitMoving([&rig] { return queueEmpty(rig); }, idleMs);
}

// How much of the program the first download of a round trip writes.
enum class FirstDownload { All, NonEmpty };
Q_DECLARE_METATYPE(FirstDownload)

// A program of several tasks with notes is downloaded twice (the second
// gives the same images), then uploaded into cleared tables and compared;
// the notes come back where the controller keeps them. The first download
// writes all 65 tasks, or with `NonEmpty` the three that hold commands
// (the firmware's steps around the images are the same for both; the full
// size is for the rows where it is the point). The second writes every
// task where `againAll`, else the three. Fails the current test on the
// first difference.
inline void roundTrip(PlcRig::Link link, int mode, const QString& version, bool notesBack, bool againAll = false,
                      FirstDownload first = FirstDownload::All)
{
    QVERIFY(loadProgram());
    QVERIFY(showPage(0));
    const QStringList written = tableTexts(true);

    PlcRig rig;
    rig.sim.setVersion(version);
    QVERIFY(rig.open(link, mode));
    rig.run([](O_ODevicePLCPlus* d) {
        O_ODevicePLCPlus::Intervals waits = fastTransfers();
        // The simulator shares the test's thread with the tables it fills:
        // on two busy cores the stream paused past the rig's 1 s and the
        // upload ended half-way. A stalled stream still fails the waits.
        waits.forceRunWatchdog = 10000;
        d->setIntervals(waits);
    });
    QVERIFY(rig.identified());
    if (link == PlcRig::Link::Cloud)
        QVERIFY2(!rig.messages.filter(QLatin1Char('[') + PlcRig::cloudId(mode) + QStringLiteral("]:")).isEmpty(),
                 qPrintable(rig.messages.join(QLatin1Char('\n'))));
    // 5.7 keeps the annotations only when something wrote them: seed the
    // block as a 5.5 download would have.
    const bool all = first == FirstDownload::All;
    const int tasks = all ? 65 : 3;
    TestSupport::ThreadSpy downloading(rig.driver, &O_ODevicePLCPlus::downloadingChanged);
    startPending(rig, all ? O_ODevice::PLCDownloadAll : O_ODevice::PLCDownloadNonEmpty);
    QVERIFY2(rig.waitMoving([&rig, tasks] { return rig.sim.imageCount() == tasks; }),
             qPrintable(QStringLiteral("%1 images, %2 frames; ").arg(rig.sim.imageCount()).arg(rig.sim.frames().size())
                        + rig.messages.join(QLatin1Char('\n'))));
    QVERIFY(drained(rig));
    QVERIFY(!rig.read<bool>([](O_ODevicePLCPlus* d) { return d->downloading; }));
    QVERIFY(TestSupport::flushThread(O_OThread::i(0)));
    QVERIFY(downloading.count() >= 2);
    const QString lastWritten = QStringLiteral("Successful write Task:") + QLatin1String(all ? "65" : "07");
    QVERIFY(rig.waitMessage(lastWritten));
    // One closing line, which also says where the run defaults go.
    const QString closing = QStringLiteral("Download finished: %1 tasks. The settings menu is not part of %2: Download "
                                           "Current on the \"Total Menu\" page writes it.")
                                    .arg(tasks)
                                    .arg(all ? QStringLiteral("Download All") : QStringLiteral("Download NonEmpty"));
    QVERIFY2(rig.waitMessage(closing), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.messages.filter(QStringLiteral("Download finished")).size(), 1);
    if (link == PlcRig::Link::Cloud) {
        // 6138 bytes: 23 chunks of 256 and one of 250 on the LAN module,
        // one message on the 4G module.
        const int perImage = mode == O_ODeviceInfo::MqttLanPLC ? 24 : 1;
        QVERIFY2(rig.relay->requestCount() >= tasks * perImage, qPrintable(QString::number(rig.relay->requestCount())));
        if (perImage == 1)
            QVERIFY(rig.relay->requestCount() < tasks * 2 + 20);
    }
    if (version == QLatin1String("5.7")) {
        rig.doing(O_ODevice::SetMyData);
        QVERIFY(drained(rig));
    }
    const bool blockWritten = !rig.sim.userDataPages().isEmpty();
    QCOMPARE(blockWritten, notesBack);

    // A second download gives the same images.
    QMap<int, QByteArray> images1;
    for (int task = 0; task <= 65; ++task)
        images1.insert(task, rig.sim.image(task));
    const int images = rig.sim.frameCount(PlcSim::Kind::TaskImage);
    startPending(rig, againAll ? O_ODevice::PLCDownloadAll : O_ODevice::PLCDownloadNonEmpty);
    QVERIFY(rig.waitFramesMoving(PlcSim::Kind::TaskImage, images + (againAll ? 65 : 3)));
    QVERIFY(drained(rig));
    for (int task = 0; task <= 65; ++task)
        QCOMPARE(rig.sim.image(task), images1.value(task));

    // Cleared tables, then the upload fills them again.
    QVERIFY(openProgram(QStringLiteral("empty67.txt")));
    QVERIFY(tableTexts(false) != tableTexts(false).mid(0, 0));
    rig.messages.clear();
    startPending(rig, O_ODevice::PLCUpload);
    WAIT_VERIFY_WITHIN(rig.sim.frameCount(PlcSim::Kind::Upload) == 1, 5000);
    QStringList plain;
    for (const QString& row : written)
        plain.append(row.section(QLatin1Char('|'), 0, 0));
    (void)rig.waitMoving([&] { return queueEmpty(rig) && tableTexts(false) == plain; });
    const QStringList back = tableTexts(false);
    for (int i = 0; i < qMin(back.size(), plain.size()); ++i)
        QCOMPARE(back.at(i), plain.at(i));
    QCOMPARE(back, plain);
    if (notesBack) {
        (void)rig.waitMoving([&written] { return tableTexts(true) == written; });
        if (tableTexts(true) != written)
            qWarning("%s", qPrintable(rig.messages.join(QLatin1Char('\n'))));
        QCOMPARE(tableTexts(true), written);
    }
    QVERIFY2(!rig.hasMessage(QStringLiteral("Stop Upload")), qPrintable(rig.messages.join(QLatin1Char('\n'))));
    QCOMPARE(rig.sim.frameCount(PlcSim::Kind::Upload), 1);
}
