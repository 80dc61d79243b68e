/*
 * Drives one O_ODataAdmin through its public fields, setters and invokable methods, with a new
 * object made before each test function or data row and destroyed after it. The static start-up
 * steps are set once, before the first object exists. Results are read back from the fields, from
 * signal spies and, for panel requests, from the sendersList of a QtComAdministrator that stands
 * on the stack as the current handler. Posted work is checked twice: nothing has changed right
 * after the call, and the change is there once the event loop has run. The last test publishes the
 * object to a QML document and repeats some of the checks from there.
 */
#include <QTest>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "KTry.h"
#include "O_OAvalRegisterModel.h"
#include "O_OComAdminBase.h"
#include "O_OMySql2.h"
#include "QtMyFile.h"
#include "O_ODataAdmin.h"
#include "O_OSwitchControlQmlInterface.h"
#include "O_OTaskControlQmlInterface.h"
#include "O_OTaskTableModel.h"
#include "QtComAdministrator.h"
#include "Sender.h"
#include "TempDocuments.h"
#include "Tr.h"

namespace {

// Cuts the time stamp off a message: "[12:34:56]    no device connected" gives "no device
// connected". A message without the stamp gives a null string, so comparing the result with a
// non-empty text also fails when the stamp is missing.
QString unstamped(const QString& message)
{
    // The pattern wants two digits in each place and at least four blanks after the bracket;
    // blanks beyond the fourth stay in the captured text.
    static const QRegularExpression stamped(QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\]    (.*)$"));
    const QRegularExpressionMatch match = stamped.match(message);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A read of output registers, as the panels make them.
Sender* readOutputs()
{
    // Nothing here keeps or deletes the new Sender; each caller passes the pointer straight on to
    // the object under test.
    return new Sender(O_OComAdminBase::GetSwitchOutput, QStringLiteral("0101 0000 0010"), 1, 1, 1);
}

} // namespace

// The central object of the older pages: start-up, the property rules QML
// relies on, the lists of models and interfaces, the small helpers and the
// paths of panel requests to the current handler.
class tst_O_ODataAdmin : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Filled by init() and emptied by cleanup(), so locals of a test function are destroyed while
    // this object is still alive.
    std::unique_ptr<O_ODataAdmin> admin;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUpFlipsTheNumberingThenAnnouncesChanges();
    void settersSignalOnlyChanges_data();
    void settersSignalOnlyChanges();
    void plainStoresNeverSignal_data();
    void plainStoresNeverSignal();
    void listSettersCompareElementByElement();
    void interfacesLeaveTheirListsAndStayWithCpp();
    void pointedDevicesHoldEachNameOnce();
    void isImeiKeepsExactlyFifteenDigits_data();
    void isImeiKeepsExactlyFifteenDigits();
    void limitJavaScriptKeepsTheFormulaCharacters_data();
    void limitJavaScriptKeepsTheFormulaCharacters();
    void panelWriteWithoutHandlerIsSaid();
    void panelWritesReachTheCurrentHandlerInOrder();
    void senderClearIsPostedToTheCurrentHandler();
    void uploadRefusedForSeveralDevices_data();
    void uploadRefusedForSeveralDevices();
    void shownTableIsTheTaskUnderTaskIndex();
    void menuVisibilityIsKeptForTheDownload();
    void qmlFaceReadsAndCallsTheObject();
};

// Runs once, before the first init(). The start-up steps are static, so they have to be in place
// before an object is built; the documents folder is checked first because the later set-up is
// pointless without it.
void tst_O_ODataAdmin::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    O_ODataAdmin::registerQmlTypes();
    O_ODataAdmin::startUpSteps = {10, 20, 30, 50};
}

// Runs before each data row as well, so a row can rely on the defaults, such as homePage at -1 or
// an empty list of pointed devices.
void tst_O_ODataAdmin::init()
{
    admin = std::make_unique<O_ODataAdmin>();
}

void tst_O_ODataAdmin::cleanup()
{
    admin.reset();
    // The destructor has to take the object out of the static pointer. Otherwise whoever reaches
    // it through dataAdmin would use a deleted object, and the next test would start with a stale
    // one.
    QCOMPARE(O_ODataAdmin::dataAdmin, nullptr);
}

// The numbering starts at 23 and goes to 67, back to 23 and to 67 again while the event loop runs.
// The slot is connected before the loop gets its first turn, so the list holds the whole sequence.
void tst_O_ODataAdmin::startUpFlipsTheNumberingThenAnnouncesChanges()
{
    QCOMPARE(O_ODataAdmin::dataAdmin, admin.get());
    QCOMPARE(admin->objectName(), QStringLiteral("O_ODataAdmin!!!"));
    QCOMPARE(admin->taskType, 23);
    QList<int> seen;
    connect(admin.get(), &O_ODataAdmin::taskTypeChanged, this, [&] { seen.append(admin->taskType); });
    QSignalSpy messages(admin.get(), &O_OData::popUpMessage);
    KTRY_COMPARE(seen, (QList<int>{67, 23, 67}));
    // The start-up steps are not announced; changes once it is armed are.
    QCOMPARE(messages.count(), 0);
    // The moment the messages are armed can't be seen from outside, so each try flips the
    // numbering until a message comes out. The number of flips is open, and for that reason the
    // checks below start from whatever numbering the last flip left.
    KTRY_VERIFY(([&] {
        admin->set_taskType(admin->taskType == 67 ? 23 : 67);
        return !messages.isEmpty();
    }()));
    const auto textOf = [](int numbering) {
        return numbering == 67 ? Tr::instance()->Task67isComposedOf : Tr::instance()->Task23isComposedOf;
    };
    QCOMPARE(unstamped(messages.last().at(0).toString()), textOf(admin->taskType));
    // Counted from here because the loop above may have left more than one message. A write
    // through the property system has to announce the change just as the setter does, and setting
    // the same number again adds nothing.
    const int announced = messages.count();
    const int other = admin->taskType == 67 ? 23 : 67;
    admin->setProperty("taskType", other);
    QCOMPARE(messages.count(), announced + 1);
    QCOMPARE(unstamped(messages.last().at(0).toString()), textOf(other));
    admin->set_taskType(other);
    QCOMPARE(messages.count(), announced + 1);
}

// Each row gives a property, its value in a new object and a different value. The initial value is
// checked too, so changing a default means changing its row.
void tst_O_ODataAdmin::settersSignalOnlyChanges_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("other");
    QTest::newRow("homePage") << QByteArray("homePage") << QVariant(-1) << QVariant(0);
    QTest::newRow("currentPack") << QByteArray("currentPack") << QVariant(0) << QVariant(3);
    // The other value does not fit in 32 bits (the limit is 4294967295), so reading it back would
    // fail if the size were narrowed on its way through the setter.
    QTest::newRow("firmwareFileSize") << QByteArray("firmwareFileSize") << QVariant(quint64(0))
                                      << QVariant(quint64(123456789012));
    QTest::newRow("taskIndex") << QByteArray("taskIndex") << QVariant(0) << QVariant(5);
    QTest::newRow("canRedo") << QByteArray("canRedo") << QVariant(false) << QVariant(true);
    QTest::newRow("canUndo") << QByteArray("canUndo") << QVariant(false) << QVariant(true);
}

// As QML writes them: the initial value again says nothing, a new one once.
void tst_O_ODataAdmin::settersSignalOnlyChanges()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, other);
    const QMetaObject* meta = admin->metaObject();
    // For an unknown name indexOfProperty() gives -1 and property(-1) an invalid QMetaProperty, so
    // a renamed property stops at the next check instead of passing unnoticed.
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    QVERIFY(p.isValid() && p.isWritable() && p.hasNotifySignal());
    QCOMPARE(p.read(admin.get()), initial);
    QSignalSpy changed(admin.get(), p.notifySignal());
    // For homePage the writes run -1, 0, 0 and the signal count goes 0, 1, 1.
    QVERIFY(p.write(admin.get(), initial));
    QCOMPARE(changed.count(), 0);
    QVERIFY(p.write(admin.get(), other));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(p.read(admin.get()), other);
    QVERIFY(p.write(admin.get(), other));
    QCOMPARE(changed.count(), 1);
}

// These properties do declare a notify signal, so QML can bind to them, but writing them does not
// emit it. A binding that reads one is therefore not evaluated again by the write alone.
void tst_O_ODataAdmin::plainStoresNeverSignal_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("currentIndex") << QByteArray("currentIndex") << QVariant(4);
    QTest::newRow("isWifiDirectShow") << QByteArray("isWifiDirectShow") << QVariant(1);
    QTest::newRow("wifiDirectOnline") << QByteArray("wifiDirectOnline") << QVariant(true);
    QTest::newRow("pageMonitorType") << QByteArray("pageMonitorType")
                                     << QVariant::fromValue(QList<int>{O_OComAdminBase::GetSwitchInput, 5});
}

void tst_O_ODataAdmin::plainStoresNeverSignal()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    const QMetaObject* meta = admin->metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    QVERIFY(p.isValid() && p.hasNotifySignal());
    QSignalSpy changed(admin.get(), p.notifySignal());
    // With MEMBER and NOTIFY in the declaration, moc would emit the signal itself for a changed
    // value, so turning one of these properties into that form makes the count below fail.
    QVERIFY(p.write(admin.get(), value));
    QCOMPARE(p.read(admin.get()), value);
    QCOMPARE(changed.count(), 0);
}

// The setter compares the pointers in their order: a new list with the same models in the same
// places is no change, while the same two models swapped are one.
void tst_O_ODataAdmin::listSettersCompareElementByElement()
{
    auto first = std::make_unique<O_OAvalRegisterModel>();
    auto second = std::make_unique<O_OAvalRegisterModel>();
    // Each model joined its list as it was made.
    QCOMPARE(admin->o_oAvalRegisterModels, (QList<O_OAvalRegisterModel*>{first.get(), second.get()}));
    QSignalSpy changed(admin.get(), &O_ODataAdmin::o_oAvalRegisterModelsChanged);
    admin->set_o_oAvalRegisterModels({first.get(), second.get()});
    QCOMPARE(changed.count(), 0);
    // After the swap the second model stands at the front, so its removal further down shows that
    // a model is found by its pointer and not by the place where it joined.
    admin->set_o_oAvalRegisterModels({second.get(), first.get()});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(admin->o_oAvalRegisterModels.first(), second.get());
    // A model that goes leaves its list: nothing dangles for the handlers.
    second.reset();
    QCOMPARE(admin->o_oAvalRegisterModels, (QList<O_OAvalRegisterModel*>{first.get()}));
}

void tst_O_ODataAdmin::interfacesLeaveTheirListsAndStayWithCpp()
{
    // Adds the object only when it is not in the list yet, so it stands there once whether or not
    // its constructor has already entered it. The checks by index below rely on that.
    auto track = [this](auto& list, auto* object) {
        if (!list.contains(object))
            admin->appendTracked(list, object);
        return object;
    };
    // The interfaces have no parent, so the test owns them, and resetting the pointer is what
    // deletes them.
    std::unique_ptr<O_OSwitchControlQmlInterface> output(
            track(admin->switchOutputInterfaces, new O_OSwitchControlQmlInterface));
    std::unique_ptr<O_OTaskControlQmlInterface> task(
            track(admin->taskControlInterfaces, new O_OTaskControlQmlInterface));

    QCOMPARE(admin->getO_OSwitchControlQmlInterface(0), output.get());
    QCOMPARE(admin->getO_OTaskControlQmlInterface(0), task.get());
    // An index past the end, a negative one and any index into an empty list give null, so callers
    // can probe without knowing the size.
    QCOMPARE(admin->getO_OSwitchControlQmlInterface(1), nullptr);
    QCOMPARE(admin->getO_OSwitchControlQmlInterface(-1), nullptr);
    QCOMPARE(admin->getO_OSwitchInputQmlInterface(0), nullptr);
    // A parentless object returned to QML from an invokable method would by default pass to the
    // JavaScript engine, which could then delete what C++ still owns.
    QCOMPARE(QQmlEngine::objectOwnership(output.get()), QQmlEngine::CppOwnership);

    output.reset();
    QVERIFY(admin->switchOutputInterfaces.isEmpty());
    QCOMPARE(admin->getO_OSwitchControlQmlInterface(0), nullptr);
    QCOMPARE(admin->getO_OTaskControlQmlInterface(0), task.get());
}

// Names keep the order in which they were first pointed. Pointing one again adds no second entry,
// and clearing a name that was never pointed leaves the list as it is.
void tst_O_ODataAdmin::pointedDevicesHoldEachNameOnce()
{
    admin->pointDevice(QStringLiteral("COM3"));
    admin->pointDevice(QStringLiteral("WifiDirect"));
    admin->pointDevice(QStringLiteral("COM3"));
    QCOMPARE(admin->pointedDevices, (QList<QString>{QStringLiteral("COM3"), QStringLiteral("WifiDirect")}));
    admin->clearDevice(QStringLiteral("860000000000001"));
    QCOMPARE(admin->pointedDevices.size(), 2);
    admin->clearDevice(QStringLiteral("COM3"));
    QVERIFY(!admin->containsDevice(QStringLiteral("COM3")));
    QVERIFY(admin->containsDevice(QStringLiteral("WifiDirect")));
}

// Blanks and dashes are dropped before counting: " 8600-0000 0000-001 " has 4 + 4 + 4 + 3 = 15
// digits and is kept. A wrong count gives an empty string; a longer number is not cut down to 15.
void tst_O_ODataAdmin::isImeiKeepsExactlyFifteenDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("imei");
    QTest::newRow("15 digits") << "860000000000001" << "860000000000001";
    QTest::newRow("blanks and dashes") << " 8600-0000 0000-001 " << "860000000000001";
    QTest::newRow("14 digits") << "86000000000000" << "";
    QTest::newRow("16 digits") << "8600000000000011" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_O_ODataAdmin::isImeiKeepsExactlyFifteenDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, imei);
    QCOMPARE(admin->isImei(text), imei);
}

// The filter works on single characters and not on words: digits, y, blanks, the point, brackets
// and the operators stay. "alert(y);x=1" loses its other letters, the semicolon and the equals
// sign and leaves "(y)1", so the result need not be a valid formula.
void tst_O_ODataAdmin::limitJavaScriptKeepsTheFormulaCharacters_data()
{
    QTest::addColumn<QString>("js");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain formula") << "(y - 4) * 6.25 / 16 % 3 + 1" << "(y - 4) * 6.25 / 16 % 3 + 1";
    QTest::newRow("function call") << "2*y+ab(3)" << "2*y+(3)";
    QTest::newRow("script") << "alert(y);x=1" << "(y)1";
}

void tst_O_ODataAdmin::limitJavaScriptKeepsTheFormulaCharacters()
{
    QFETCH(QString, js);
    QFETCH(QString, kept);
    QCOMPARE(admin->limitJavaScript(js), kept);
}

void tst_O_ODataAdmin::panelWriteWithoutHandlerIsSaid()
{
    QSignalSpy messages(admin.get(), &O_OData::popUpMessage);
    admin->emitCurrentSender(readOutputs());
    QCOMPARE(messages.count(), 1);
    QCOMPARE(unstamped(messages.at(0).at(0).toString()), QStringLiteral("no device connected"));
    // The other paths without a handler stay silent and send nothing.
    admin->senderClear();
    admin->writeSenderCurrentIndex(readOutputs());
    admin->comNameWriteSender(readOutputs());
    // This path gets its handler as an argument instead of from currentAdministrator, and null is
    // accepted there.
    admin->emitSender(nullptr, {readOutputs()});
    QCOMPARE(messages.count(), 1);
}

// Covers both ways into a handler's list: emitCurrentSender goes to the current handler at once,
// while emitSender goes to the handler it is given through the event loop.
void tst_O_ODataAdmin::panelWritesReachTheCurrentHandlerInOrder()
{
    QtComAdministrator handler;
    handler.init();
    QSignalSpy written(&handler, &QtComAdministrator::write);
    admin->currentAdministrator = &handler;
    admin->emitCurrentSender({readOutputs(),
                              new Sender(O_OComAdminBase::SetSwitchOutput, QStringLiteral("0105 0005 FF00"), 1, 1, 1)});
    // Same thread: handed over at once, the head is written.
    QCOMPARE(handler.sendersList.size(), 2);
    QCOMPARE(handler.sendersList.at(0)->name, int(O_OComAdminBase::GetSwitchOutput));
    QCOMPARE(handler.sendersList.at(1)->name, int(O_OComAdminBase::SetSwitchOutput));
    // Two senders are queued but one write is seen: the second waits its turn. The head stays in
    // the list while it is written, which is why the size is still 2 further down.
    KTRY_COMPARE(written.count(), 1);
    // The text "0101 0000 0010" is read as hexadecimal, giving the bytes 01 01 00 00 00 10. Only
    // these six are compared; whatever follows them in the frame is left open.
    QCOMPARE(written.at(0).at(0).toByteArray().left(6), QByteArray::fromHex("010100000010"));

    // emitSender posts: nothing is queued before the event loop runs.
    admin->emitSender(&handler, {new Sender(O_OComAdminBase::GetSwitchInput, QStringLiteral("0101 0001 0001"), 1, 1, 1)});
    QCOMPARE(handler.sendersList.size(), 2);
    KTRY_COMPARE(handler.sendersList.size(), 3);
    QCOMPARE(handler.sendersList.last()->name, int(O_OComAdminBase::GetSwitchInput));
    // Unset while the handler is still alive, because it dies at the end of this function and the
    // object lives on until cleanup().
    admin->currentAdministrator = nullptr;
}

// With a name, senderClear removes the senders of that name and leaves the others; without one it
// empties the list. Here 2 becomes 1 and then 0, each time only after the event loop has run.
void tst_O_ODataAdmin::senderClearIsPostedToTheCurrentHandler()
{
    QtComAdministrator handler;
    handler.init();
    admin->currentAdministrator = &handler;
    admin->writeSenderCurrentIndex(readOutputs());
    admin->writeSenderCurrentIndex(new Sender(O_OComAdminBase::GetSwitchInput, QStringLiteral("0101 0001 0001"), 1, 1, 1));
    QCOMPARE(handler.sendersList.size(), 2);
    admin->senderClear(O_OComAdminBase::GetSwitchInput);
    QCOMPARE(handler.sendersList.size(), 2); // posted, not run in the caller
    KTRY_COMPARE(handler.sendersList.size(), 1);
    admin->senderClear();
    KTRY_VERIFY(handler.sendersList.isEmpty());
    admin->currentAdministrator = nullptr;
}

// None of the pointed devices has a link, so the rows show the order of the checks: an upload to
// two devices is refused for their number before the missing link matters. "Format" has no such
// limit and gets as far as the missing link, while stopping a download and an unknown operation
// give an empty answer.
void tst_O_ODataAdmin::uploadRefusedForSeveralDevices_data()
{
    QTest::addColumn<QStringList>("pointed");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("result");
    const QString refusal = QStringLiteral("\"Upload Task\"Only one device can be pointed!");
    QTest::newRow("upload, two devices") << QStringList{"COM3", "WifiDirect"} << "Upload Task" << refusal;
    // An operation that reaches no controller says so.
    const QString unreached = QStringLiteral("no device connected");
    QTest::newRow("upload, no device") << QStringList{} << "Upload Task" << unreached;
    QTest::newRow("upload, one device without a link") << QStringList{"COM3"} << "Upload Task" << unreached;
    QTest::newRow("format, two devices without links") << QStringList{"COM3", "WifiDirect"} << "Format"
                                                       << unreached;
    QTest::newRow("stop download, no device") << QStringList{} << "Stop Download" << "";
    QTest::newRow("unknown operation") << QStringList{"COM3"} << "Fly" << "";
}

void tst_O_ODataAdmin::uploadRefusedForSeveralDevices()
{
    QFETCH(QStringList, pointed);
    QFETCH(QString, operation);
    QFETCH(QString, result);
    for (const QString& name : pointed)
        admin->pointDevice(name);
    QCOMPARE(admin->operationOfPLC(operation), result);
}

// The 67 tables have the indexes 0 to 66. set_taskIndex stores 67 as it stands, and currentTable()
// answers it with null, so callers have to expect null.
void tst_O_ODataAdmin::shownTableIsTheTaskUnderTaskIndex()
{
    QCOMPARE(admin->taskTables.size(), 67);
    QCOMPARE(admin->currentTable(), admin->taskTables.value(0));
    admin->set_taskIndex(66);
    QCOMPARE(admin->currentTable(), admin->taskTables.value(66));
    // value() gives null for a missing index, so the comparison above would also hold for two
    // nulls; this line rules that out.
    QVERIFY(admin->currentTable());
    admin->set_taskIndex(67);
    QCOMPARE(admin->currentTable(), nullptr);
}

void tst_O_ODataAdmin::menuVisibilityIsKeptForTheDownload()
{
    QVERIFY(!admin->menuVisible);
    // Called by name through the meta-object, which works only while the method stays a slot or
    // invokable with one bool argument.
    QVERIFY(QMetaObject::invokeMethod(admin.get(), "menuVisibleChanged", Q_ARG(bool, true)));
    QVERIFY(admin->menuVisible);
    admin->menuVisibleChanged(false);
    QVERIFY(!admin->menuVisible);
}

// A document of the older screens with the object published as
// "dataAdmin": it reads properties, calls the helpers and keeps an
// interface it got from a getter through a garbage collection.
void tst_O_ODataAdmin::qmlFaceReadsAndCallsTheObject()
{
    std::unique_ptr<O_OSwitchControlQmlInterface> output(new O_OSwitchControlQmlInterface);
    if (!admin->switchOutputInterfaces.contains(output.get()))
        admin->appendTracked(admin->switchOutputInterfaces, output.get());
    QPointer<QObject> watched(output.get());

    // Declared after the interface and before the root object: locals are destroyed in reverse, so
    // the root goes before its engine, and the engine before the interface it has seen.
    QQmlEngine engine;
    // Has to come before create(), which evaluates the bindings that read dataAdmin.
    engine.rootContext()->setContextProperty(QStringLiteral("dataAdmin"), admin.get());
    QQmlComponent component(&engine);
    // touch() drops the interface it gets, which leaves its JavaScript wrapper to the collector,
    // and writes homePage twice with the same value, so that the handler should count one change.
    component.setData(QByteArrayLiteral(R"qml(
        import QtQml 2.15
        import O_ODataAdmin 1.0
        QtObject {
            property string imeiText: dataAdmin.wifiDirectIMEI
            property int numbering: dataAdmin.taskType
            property string imei: dataAdmin.isImei("8600 0000 0000 001")
            property string formula: dataAdmin.limitJavaScript("2*y+ab(3)")
            property bool noInterface: dataAdmin.getO_OSwitchControlQmlInterface(7) === null
            property int homeChanges: 0
            property Connections watch: Connections {
                target: dataAdmin
                function onHomePageChanged() { homeChanges += 1 }
            }
            function touch() {
                dataAdmin.getO_OSwitchControlQmlInterface(0)
                dataAdmin.homePage = 0
                dataAdmin.homePage = 0
                dataAdmin.pointDevice("WifiDirect")
                return dataAdmin.operationOfPLC("Upload Task")
            }
        })qml"), QUrl(QStringLiteral("qrc:/tst_dataadmin.qml")));
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // A new object holds a prompt here, to join the PLC's Wi-Fi and then tap, and not a number.
    QCOMPARE(root->property("imeiText").toString(), QStringLiteral("1.连接PLC的Wifi 2.点击此处"));
    QCOMPARE(root->property("numbering").toInt(), admin->taskType);
    QCOMPARE(root->property("imei").toString(), QStringLiteral("860000000000001"));
    QCOMPARE(root->property("formula").toString(), QStringLiteral("2*y+(3)"));
    QVERIFY(root->property("noInterface").toBool());
    QVariant result;
    QVERIFY(QMetaObject::invokeMethod(root.get(), "touch", Q_RETURN_ARG(QVariant, result)));
    QCOMPARE(result.toString(), QStringLiteral("no device connected")); // no Wi-Fi direct link yet
    QCOMPARE(root->property("homeChanges").toInt(), 1);
    QVERIFY(admin->containsDevice(QStringLiteral("WifiDirect")));

    // The interface has no parent and went through JavaScript: it must
    // survive the collector.
    engine.collectGarbage();
    // A deletion by the engine may only be posted. Sending the deferred deletions now lets it
    // happen before the check instead of after the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(watched, "an interface handed to QML was deleted by the collector");
}

QTEST_MAIN(tst_O_ODataAdmin)
#include "tst_o_odataadmin.moc"
