// The interfaces behind the control monitor's output, input and task cells:
// the texts a cell shows, registration with the data object, and the Modbus
// write a click sends through the current link's request queue.
#include "ControlMonitorQmlTypes.h"
#include "KTry.h"
#include "O_OComAdminBase.h"
#include "O_ODataAdmin.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OSwitchInputQmlInterface.h"
#include "O_OTaskControlQmlInterface.h"
#include "QtComAdministrator.h"
#include "ReferenceCrc.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {
// Stored as int in the test tables; Task is the default branch of makePoint.
enum Kind { Output, Input, Task };

// The data object must exist before this is called, as a point registers with it on construction.
// The returned pointer is the only owner, and destroying it takes the point off the list again.
std::unique_ptr<O_OPointQmlInterface> makePoint(int kind)
{
    switch (kind) {
    case Output:
        return std::make_unique<O_OSwitchControlQmlInterface>();
    case Input:
        return std::make_unique<O_OSwitchInputQmlInterface>();
    default:
        return std::make_unique<O_OTaskControlQmlInterface>();
    }
}

// Calls setIndex by name, because the tests hold only the base pointer. invokeMethod returns false
// if the concrete class has no such callable method, so that shows as a failure and not as a
// silent no-op.
void setIndex(O_OPointQmlInterface* point, int index)
{
    QVERIFY(QMetaObject::invokeMethod(point, "setIndex", Q_ARG(int, index)));
}
} // namespace

// The data object lives for the whole run while the link is replaced before every case. Points are
// owned by the tests themselves, which keeps the data object's lists empty between cases.
class tst_O_OPointQmlInterface : public QObject
{
    Q_OBJECT
    std::unique_ptr<O_ODataAdmin> m_admin;
    // The data object holds only a plain pointer to this link; ownership stays here.
    std::unique_ptr<QtComAdministrator> m_link;

private slots:
    void initTestCase();
    void init();

    void setIndexSetsTheNames_data();
    void setIndexSetsTheNames();
    void shownTextFollowsTheStatus_data();
    void shownTextFollowsTheStatus();
    void propertyWritesAnnounceNothing();
    void pointsJoinAndLeaveTheLists();
    void clickWritesTheOppositeState_data();
    void clickWritesTheOppositeState();
    void clickOfAGonePointSendsNothing();
    void documentsMakeAndClickThem_data();
    void documentsMakeAndClickThem();
};

void tst_O_OPointQmlInterface::initTestCase()
{
    m_admin = std::make_unique<O_ODataAdmin>();
}

// A fresh link for each case: nothing in flight, nothing waiting.
void tst_O_OPointQmlInterface::init()
{
    m_link = std::make_unique<QtComAdministrator>();
    m_link->init();
    // Assigning the new link above destroyed the previous one, so the data object has to be
    // pointed at the new one before a click can use it.
    m_admin->currentAdministrator = m_link.get();
}

// Inputs and outputs replace both texts by the name when they get an index; tasks leave theirs
// alone. Only the last task slot stores another index than it was given: 19 becomes 20.
void tst_O_OPointQmlInterface::setIndexSetsTheNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("storedIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("textsReplaced");

    QTest::newRow("output 5") << int(Output) << 5 << 5 << "Y05" << true;
    QTest::newRow("output 31") << int(Output) << 31 << 31 << "Y31" << true;
    QTest::newRow("input 0") << int(Input) << 0 << 0 << "X00" << true;
    QTest::newRow("input 12") << int(Input) << 12 << 12 << "X12" << true;
    QTest::newRow("task 3") << int(Task) << 3 << 3 << "Task03" << false;
    QTest::newRow("task slot 19 is task 20") << int(Task) << 19 << 20 << "Task20" << false;
}

void tst_O_OPointQmlInterface::setIndexSetsTheNames()
{
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, storedIndex);
    QFETCH(QString, name);
    QFETCH(bool, textsReplaced);

    const auto point = makePoint(kind);
    // Texts set beforehand make a replacement visible. They are written to the fields directly and
    // before the spies exist, so they add nothing to the counts.
    point->annotation0 = QStringLiteral("old off");
    point->annotation1 = QStringLiteral("old on");
    QSignalSpy off(point.get(), &O_OPointQmlInterface::annotation0Changed);
    QSignalSpy on(point.get(), &O_OPointQmlInterface::annotation1Changed);
    QSignalSpy shown(point.get(), &O_OPointQmlInterface::annotationChanged);
    setIndex(point.get(), index);

    QCOMPARE(point->index, storedIndex);
    QCOMPARE(point->defaultText(), name);
    QCOMPARE(point->annotation0, textsReplaced ? name : QStringLiteral("old off"));
    QCOMPARE(point->annotation1, textsReplaced ? name : QStringLiteral("old on"));
    QCOMPARE(off.count(), textsReplaced ? 1 : 0);
    QCOMPARE(on.count(), textsReplaced ? 1 : 0);
    // The shown text is announced once for each replaced text, hence two, although only one of
    // them is on display.
    QCOMPARE(shown.count(), textsReplaced ? 2 : 0);
}

// The shown text is the one of the current state, or the point's name if that text is empty.
void tst_O_OPointQmlInterface::shownTextFollowsTheStatus_data()
{
    QTest::addColumn<bool>("status");
    QTest::addColumn<QString>("off");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("shown");

    QTest::newRow("off shows the off text") << false << "pump stopped" << "pump running" << "pump stopped";
    QTest::newRow("on shows the on text") << true << "pump stopped" << "pump running" << "pump running";
    // Never the other state's text: a lamp must not claim the wrong state.
    QTest::newRow("on without a text shows the name") << true << "pump stopped" << "" << "Y07";
    QTest::newRow("off without a text shows the name") << false << "" << "pump running" << "Y07";
}

void tst_O_OPointQmlInterface::shownTextFollowsTheStatus()
{
    QFETCH(bool, status);
    QFETCH(QString, off);
    QFETCH(QString, on);
    QFETCH(QString, shown);

    O_OSwitchControlQmlInterface point;
    // Index 7 gives the name Y07 and puts it into both texts, which the two calls below then
    // overwrite, in two of the rows with an empty string.
    point.setIndex(7);
    point.changeAnnotation(O_OPointQmlInterface::Off, off);
    point.changeAnnotation(O_OPointQmlInterface::On, on);
    // The spies start after the setup, so they count only what changeStatus sends.
    QSignalSpy statusSpy(&point, &O_OPointQmlInterface::statusChanged);
    QSignalSpy shownSpy(&point, &O_OPointQmlInterface::annotationChanged);
    point.changeStatus(status);
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(statusSpy.at(0).at(0).toBool(), status);
    // One status change announces the shown text once, also in the rows that set the status to
    // false.
    QCOMPARE(shownSpy.count(), 1);
    QCOMPARE(point.getAnnotation(), shown);
}

// Writing a property only stores the value; the signals come from calls such as changeStatus. Code
// that sets properties directly therefore has to read the text again itself.
void tst_O_OPointQmlInterface::propertyWritesAnnounceNothing()
{
    O_OTaskControlQmlInterface point;
    QSignalSpy statusSpy(&point, &O_OPointQmlInterface::statusChanged);
    QSignalSpy shownSpy(&point, &O_OPointQmlInterface::annotationChanged);
    QSignalSpy onSpy(&point, &O_OPointQmlInterface::annotation1Changed);
    // setProperty returns true only for a declared property, so a renamed one fails here and is
    // not quietly added as a dynamic one.
    QVERIFY(point.setProperty("status", true));
    QVERIFY(point.setProperty("annotation1", QStringLiteral("running")));
    QCOMPARE(point.status, true);
    QCOMPARE(point.getAnnotation(), QStringLiteral("running"));
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    QCOMPARE(statusSpy.count() + shownSpy.count() + onSpy.count(), 0);
}

// The exact list comparisons rely on earlier tests having destroyed their points. Points appear in
// the order of construction, each kind in its own list.
void tst_O_OPointQmlInterface::pointsJoinAndLeaveTheLists()
{
    auto first = std::make_unique<O_OSwitchInputQmlInterface>();
    auto second = std::make_unique<O_OSwitchInputQmlInterface>();
    auto output = std::make_unique<O_OSwitchControlQmlInterface>();
    auto task = std::make_unique<O_OTaskControlQmlInterface>();
    QCOMPARE(m_admin->switchInputInterfaces, (QVector<O_OSwitchInputQmlInterface*>{first.get(), second.get()}));
    QCOMPARE(m_admin->switchOutputInterfaces, QVector<O_OSwitchControlQmlInterface*>{output.get()});
    QCOMPARE(m_admin->taskControlInterfaces, QVector<O_OTaskControlQmlInterface*>{task.get()});
    QCOMPARE(m_admin->getO_OSwitchInputQmlInterface(1), second.get());

    // Removing the first point closes the gap: the second moves from position 1 to 0, so a list
    // position is no lasting handle to a point.
    first.reset();
    QCOMPARE(m_admin->switchInputInterfaces, QVector<O_OSwitchInputQmlInterface*>{second.get()});
    second.reset();
    output.reset();
    task.reset();
    QVERIFY(m_admin->switchInputInterfaces.isEmpty());
    QVERIFY(m_admin->switchOutputInterfaces.isEmpty());
    QVERIFY(m_admin->taskControlInterfaces.isEmpty());
    // A position past the end gives null, which a cell can test before making its own interface.
    QCOMPARE(m_admin->getO_OSwitchInputQmlInterface(0), nullptr);
}

// The status column is the state before the click and the frame asks for the opposite. Output
// frames carry the index as the address, 31 being 001F. Task frames add 100: task 3 is 103, or
// 0067, and task 20 is 120, or 0078. In refused rows the name and attached columns are not looked
// at.
void tst_O_OPointQmlInterface::clickWritesTheOppositeState_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("status");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("frame"); // without the CRC; empty: nothing sent
    QTest::addColumn<int>("name");
    QTest::addColumn<int>("attached");

    const int coil = O_OComAdminBase::SetSwitchOutput;
    const int task = O_OComAdminBase::SetTaskControl;
    QTest::newRow("output 5 off switches on") << int(Output) << false << 5 << QByteArray("01050005FF00") << coil << 5;
    QTest::newRow("output 5 on switches off") << int(Output) << true << 5 << QByteArray("010500050000") << coil << 5;
    QTest::newRow("output 0") << int(Output) << false << 0 << QByteArray("01050000FF00") << coil << 0;
    QTest::newRow("output 31") << int(Output) << false << 31 << QByteArray("0105001FFF00") << coil << 31;
    QTest::newRow("output 32 refused") << int(Output) << false << 32 << QByteArray() << coil << 0;
    QTest::newRow("output -1 refused") << int(Output) << false << -1 << QByteArray() << coil << 0;
    QTest::newRow("task 3 stopped runs") << int(Task) << false << 3 << QByteArray("010600670001") << task << 3;
    // Slot 19 and index 20 lead to the same address, 0078, and both attach 20 to the request.
    QTest::newRow("task slot 19 running stops 20") << int(Task) << true << 19 << QByteArray("010600780000") << task << 20;
    QTest::newRow("task 20") << int(Task) << false << 20 << QByteArray("010600780001") << task << 20;
    QTest::newRow("task 21 refused") << int(Task) << false << 21 << QByteArray() << task << 0;
}

// The point never gets an index of its own here, so the address in the frame comes from the
// argument of the click alone, while the point supplies the status.
void tst_O_OPointQmlInterface::clickWritesTheOppositeState()
{
    QFETCH(int, kind);
    QFETCH(bool, status);
    QFETCH(int, index);
    QFETCH(QByteArray, frame);
    QFETCH(int, name);
    QFETCH(int, attached);

    const auto point = makePoint(kind);
    // Set on the field, without a signal, as only the value matters to the click.
    point->status = status;
    QSignalSpy written(m_link.get(), &QtComAdministrator::write);
    QVERIFY(QMetaObject::invokeMethod(point.get(), "clickedIndex", Q_ARG(int, index)));
    // The write leaves from the event loop, after the click.
    QCOMPARE(written.count(), 0);
    if (frame.isEmpty()) {
        // The refused click would have been posted at once: one round of
        // the event loop shows it never was.
        QCoreApplication::processEvents();
        QCOMPARE(written.count(), 0);
        QVERIFY(m_link->sendersList.isEmpty());
        return;
    }
    KTRY_COMPARE(written.count(), 1);
    // The table leaves out the checksum; the expected frame gets it from the reference
    // implementation, independently of the code under test.
    QCOMPARE(written.at(0).at(0).toByteArray(), TestSupport::withReferenceCrc(QByteArray::fromHex(frame)));
    // The request stays in the list after it was written, so its details can still be checked.
    QCOMPARE(m_link->sendersList.size(), 1);
    const Sender* sender = m_link->sendersList.first();
    QCOMPARE(sender->name, name);
    QCOMPARE(sender->isReceiveHex, 1);
    // Checked before the next line dereferences it.
    QVERIFY(sender->variant);
    QCOMPARE(sender->variant->toInt(), attached);
}

// The click only posts its work to the event loop. If the point is destroyed before that work
// runs, it must be dropped, with nothing written and nothing left in the queue.
void tst_O_OPointQmlInterface::clickOfAGonePointSendsNothing()
{
    auto point = std::make_unique<O_OSwitchControlQmlInterface>();
    QSignalSpy written(m_link.get(), &QtComAdministrator::write);
    point->clickedIndex(4);
    point.reset();
    // The second round catches anything that the first one might have posted in turn.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(written.count(), 0);
    QVERIFY(m_link->sendersList.isEmpty());
}

// The cells all use index 0, so the task frame has the bare offset 100, or 0064, as its address.
// The input row has an empty frame: clicking that cell must send nothing.
void tst_O_OPointQmlInterface::documentsMakeAndClickThem_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("frame");

    QTest::newRow("output cell") << "O_OSwitchControlQmlInterface" << "getO_OSwitchControlQmlInterface" << "Y00"
                                 << QByteArray("01050000FF00");
    QTest::newRow("input cell") << "O_OSwitchInputQmlInterface" << "getO_OSwitchInputQmlInterface" << "X00"
                                << QByteArray();
    QTest::newRow("task cell") << "O_OTaskControlQmlInterface" << "getO_OTaskControlQmlInterface" << "Task00"
                               << QByteArray("010600640001");
}

// A cell as the grids write it: it makes its interface when the data object
// has none at its index, names it, shows its text and clicks through it.
void tst_O_OPointQmlInterface::documentsMakeAndClickThem()
{
    QFETCH(QString, type);
    QFETCH(QString, getter);
    QFETCH(QString, shown);
    QFETCH(QByteArray, frame);

    // The types must be registered before the component is compiled, or its import lines would
    // fail.
    ControlMonitorQmlTypes::registerButtonsAndSettings();
    QQmlEngine engine;
    // The cell finds the data object under this name. The engine does not take ownership of it.
    engine.rootContext()->setContextProperty(QStringLiteral("dataAdmin"), m_admin.get());
    // %1 fills in both the module and the type name, %2 the getter. The cell names its own
    // interface first and then reads the text through the data object, so a correct text shows
    // that the getter returned that very point. The click function first asks whether the point
    // has clickedIndex at all.
    const QString cell = QStringLiteral(
        "import QtQuick 2.15\n"
        "import %1 1.0\n"
        "Item {\n"
        "    property string shown\n"
        "    %1 { id: own }\n"
        "    Component.onCompleted: { own.setIndex(0); shown = dataAdmin.%2(0).getAnnotation() }\n"
        "    function click() { var point = dataAdmin.%2(0); if (point.clickedIndex) point.clickedIndex(0) }\n"
        "}\n").arg(type, getter);
    QQmlComponent component(&engine);
    component.setData(cell.toUtf8(), QUrl());
    QSignalSpy written(m_link.get(), &QtComAdministrator::write);
    // Owns the cell and with it the interface inside. Declared after the engine, it is destroyed
    // first, which also takes the point off the data object's list.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    QCOMPARE(root->property("shown").toString(), shown);
    QVERIFY(QMetaObject::invokeMethod(root.get(), "click"));
    if (frame.isEmpty()) {
        // Gives a wrongly posted write one round of the event loop to show itself before the count
        // is checked.
        QCoreApplication::processEvents();
        QCOMPARE(written.count(), 0);
    } else {
        KTRY_COMPARE(written.count(), 1);
        QCOMPARE(written.at(0).at(0).toByteArray(), TestSupport::withReferenceCrc(QByteArray::fromHex(frame)));
    }
}

// The application object made here provides the event loop through which clicks are sent.
QTEST_MAIN(tst_O_OPointQmlInterface)
#include "tst_O_OPointQmlInterface.moc"
