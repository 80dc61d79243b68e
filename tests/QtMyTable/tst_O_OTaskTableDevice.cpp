/*
 * Runs a task table's encoder and decoder through the calls that take a driver object, for the
 * current driver and for the older base driver. What is tested is the hand-over: version, type and
 * annotations have to come from the driver, and a call from the driver's thread must not work on
 * the table directly. Encoding from a foreign thread gives an empty image, while a decoded upload
 * still reaches the table, only later. The images are hex strings which the helpers build word by
 * word.
 */
#include "KTry.h"
#include "O_O.h"
#include "O_OBlockingCall.h"
#include "O_ODeviceBase.h"
#include "O_ODevicePLCPlus.h"
#include "O_OTaskMenu.h"
#include "TaskProgramRig.h"
#include "WaitLimit.h"

#include <QJsonDocument>
#include <QThread>
#include <QTest>
#include <QVersionNumber>

namespace {

const QString End = QStringLiteral("END----------------");

// One command slot is 17 words of four hex digits, 68 characters. Words left out at the end are
// filled with 0000, so a test names only the words it cares about.
QString slot(const QString& words)
{
    QStringList list = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (list.size() < 17)
        list << QStringLiteral("0000");
    return list.join(QString());
}

// Builds what a controller would send: a header of 4 + 24 + 2 + 2 = 32 characters whose last two
// are the task number in hex (task 60 gives 3C), then 180 slots, then the check code over all of
// it. Unused slots are zero.
QString upload(int task, const QStringList& slotList)
{
    QString image = QStringLiteral("E1DA") + QString(24, QLatin1Char('0')) + QStringLiteral("00")
                    + O_O::LongtoHex(task).right(2);
    for (const QString& s : slotList)
        image += s;
    for (int i = slotList.size(); i < 180; ++i)
        image += QStringLiteral("0000").repeated(17);
    return image + O_O::plcCheckCode(image);
}

// 16 channels below 4.5, unless the type text says 32x32.
const QString AndRow = QStringLiteral("A 0/x/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/-/31");

} // namespace

// The driver's entry points: what the controller said of itself reaches the
// codec, the table is touched on its own thread only.
class tst_O_OTaskTableDevice : public QObject
{
    Q_OBJECT

private slots:
    void encoderReadsTheController_data();
    void encoderReadsTheController();
    void encoderWithoutController();
    void encoderRefusesAnotherThread();
    void decoderOnTheTablesThread();
    void decoderFromTheDriversThread();
    void olderBase();
};

// The same row is expected in two layouts. With 16 channels each channel has a word, so 0 and x
// become 0001 and 0002 and channel 31 has no place. With 32 channels two share a word: the first
// pair becomes 0102 and channel 31 ends up in the low half of the last word, 0001.
void tst_O_OTaskTableDevice::encoderReadsTheController_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("words");

    QTest::newRow("4.4") << "4.4" << "PLC-Plus" << "000B 0001 0002";
    QTest::newRow("4.4, 32x32") << "4.4" << "PLC-32x32"
                                << "000B 0102 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001";
    QTest::newRow("4.5") << "4.5" << "PLC-Plus"
                         << "000B 0102 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000 0001";
}

void tst_O_OTaskTableDevice::encoderReadsTheController()
{
    QFETCH(QString, version);
    QFETCH(QString, type);
    QFETCH(QString, words);
    TaskProgramRig rig;
    O_OTaskMenu menu;
    menu.taskDefault[5] = 1;
    rig.host.taskMenu = &menu;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{AndRow, ""}});
    O_ODevicePLCPlus device;
    device.deviceInfo.version = QVersionNumber::fromString(version);
    device.deviceInfo.type = type;
    const QString image = t->centralToStm32(&device, true);
    // The last four digits are the run/stop entry and the task number: taskDefault[5] = 1 gives
    // 01, task 5 gives 05.
    QCOMPARE(image.left(32), QStringLiteral("EDDA0000000000000000000000000105"));
    QCOMPARE(image.mid(32, 68), slot(words));
    QCOMPARE(rig.modeMessage.count(), 0);
}

void tst_O_OTaskTableDevice::encoderWithoutController()
{
    // Until the first identification the firmware counts as 3.2: History is
    // refused, marked and reported; an End-only table is skipped on request.
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(3);
    // The cast settles which driver type the null pointer stands for. The table holds only its End
    // row here, so the flag true gives no image and false gives a complete one.
    QVERIFY(t->centralToStm32(static_cast<O_ODevicePLCPlus*>(nullptr), true).isEmpty());
    // 32 header characters plus 180 slots of 68 make 12272. The encoder's result carries no check
    // code.
    QCOMPARE(t->centralToStm32(static_cast<O_ODevicePLCPlus*>(nullptr), false).size(), 12272);
    TaskProgramRig::load(t, {{"HistoryY05    -Close", ""}});
    QVERIFY(t->centralToStm32(static_cast<O_ODevicePLCPlus*>(nullptr), true).isEmpty());
    QVERIFY(t->hasErrorRows());
    QCOMPARE(rig.modeMessage.count(), 1);
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(),
             QStringLiteral("Task03 PLC Version Lower thanV5.5,cannot add <HistoryY05    -Close>"));
}

void tst_O_OTaskTableDevice::encoderRefusesAnotherThread()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Delay==M05", ""}});
    // A starting text that is not empty, so the later check can tell a refused call from a lambda
    // that never ran.
    QString image = QStringLiteral("untouched");
    QThread worker;
    auto* device = new O_ODevicePLCPlus;
    device->moveToThread(&worker);
    // The device lives in the worker thread and has to be deleted there. It is created on the heap
    // without a parent, since an object with a parent cannot be moved to another thread.
    connect(&worker, &QThread::finished, device, &QObject::deleteLater);
    worker.start();
    // The flag is false, so the empty image cannot come from skipping an End-only table. The
    // refusal must not mark rows as faulty either, because their text was never judged.
    O_OBlockingCall::run(device, [&] { image = t->centralToStm32(device, false); });
    worker.quit();
    worker.wait();
    QVERIFY(image.isEmpty());
    QVERIFY(!t->hasErrorRows());
}

// On the table's own thread the rows are in place when the call returns, so nothing has to be
// waited for.
void tst_O_OTaskTableDevice::decoderOnTheTablesThread()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    O_ODevicePLCPlus device;
    device.deviceInfo.version = QVersionNumber(5, 5);
    // Annotations are keyed by task number and then by row number, so this one belongs to task 5,
    // row 0.
    device.annotationDocument = QJsonDocument::fromJson(R"({"ANT":{"5":{"0":"first"}}})");
    // The third word 0005 is read as X05, and the last two words, 5 and 000A, together give the
    // digits 0510.
    QString image = upload(5, {slot("0012 0000 0005 0000 0005 000A")});
    t->stm32ToCentral(&device, image);
    QCOMPARE(TaskProgramRig::column(t, Explain), (QStringList{"IfX05 ON 0510", End}));
    QCOMPARE(TaskProgramRig::column(t, Annotation).first(), QStringLiteral("first"));
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(), QStringLiteral("Successful get the Task:05"));
}

void tst_O_OTaskTableDevice::decoderFromTheDriversThread()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(60);
    TaskProgramRig::load(t, {{"M03     Pause", ""}});
    QThread worker;
    auto* device = new O_ODevicePLCPlus;
    device->deviceInfo.version = QVersionNumber(5, 0);
    device->moveToThread(&worker);
    connect(&worker, &QThread::finished, device, &QObject::deleteLater);
    worker.start();
    // A counter slot renders in the old form below 5.1: the driver's version
    // travelled with the image.
    QMetaObject::invokeMethod(device, [device, t] {
        QString image = upload(60, {slot("0004 0005 0000 000A 0007")});
        t->stm32ToCentral(device, image);
    });
    // The rows are filled in on the table's thread, some time after the driver's call, so the
    // comparison is repeated until it holds or the time limit passes.
    KTRY_COMPARE_WITH_TIMEOUT(
        TaskProgramRig::column(t, Explain), (QStringList{"C05 + Cval07", End}), TestSupport::hangLimitMs);
    worker.quit();
    worker.wait();
}

// The older driver keeps its version in a member of its own. Raising it from the initial 3.2 to
// 5.5 must not switch on the newer command forms.
void tst_O_OTaskTableDevice::olderBase()
{
    TaskProgramRig rig;
    O_OTaskTableModel* t = rig.table(5);
    TaskProgramRig::load(t, {{"Jump  Hn ====C07", ""}, {"TX=05R00123V00045", ""}});
    O_ODeviceBase device;
    QCOMPARE(device.version, QVersionNumber(3, 2));
    device.version = QVersionNumber(5, 5);
    const QString image = t->centralToStm32(&device, true);
    // No counter form of Jump and no port word on the older controllers.
    QCOMPARE(image.mid(32, 68), slot("0006 0000 0000 0007"));
    // The two numbers go out one decimal digit per word: after 000A and 0005, R00123 becomes 0 0 1
    // 2 3 and V00045 becomes 0 0 0 4 5. The slot starts at 32 + 68 = 100.
    QCOMPARE(image.mid(100, 68), slot("000A 0005 0000 0000 0001 0002 0003 0000 0000 0000 0004 0005 0000"));

    // Its uploads are read back into the table, as the current driver's.
    QString upload5 = upload(5, {slot("0002 0001 0005")});
    t->stm32ToCentral(&device, upload5);
    const QStringList rows = TaskProgramRig::column(t, Explain);
    QCOMPARE(rows.size(), 2);
    // The wording of the decoded row is left open. It is enough that the old Jump row is gone and
    // that one command stands before the End row.
    QVERIFY2(rows.first() != QStringLiteral("Jump  Hn ====C07"), qPrintable(rows.join('|')));
    QCOMPARE(rows.last(), End);
    QCOMPARE(rig.modeMessage.at(0).at(0).toString(), QStringLiteral("Successful get the Task:05"));
}

QTEST_MAIN(tst_O_OTaskTableDevice)
#include "tst_O_OTaskTableDevice.moc"
