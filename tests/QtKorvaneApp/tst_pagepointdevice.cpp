/*
 * Drives one PagePointDevice in a shown window and checks what its controls, list entries and
 * setters leave in the PLC document and the Air724 device. The page is built once in initTestCase
 * and shared, so each test starts from the field texts, box choices and page kind its predecessors
 * left, and the early tests rely on the initial state. Text and index changes are made in the GUI
 * thread, while the fields of both device objects are read and changed inside worker thread 0.
 * List content comes from records put into Kv, whose change signal makes the page fill its list
 * again.
 */
#include <QScopeGuard>
#include <QTest>
#include <QMutexLocker>
#include <QThread>

#include <QJsonObject>
#include <QMutex>
#include <QQuickWindow>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickcombobox_p.h>

#include "KTry.h"
#include "Kv.h"
#include "ModbusSim.h"
#include "O_OAir724.h"
#include "O_OAir724Device.h"
#include "O_ODevicePLCPlus.h"
#include "O_OLineEdit.h"
#include "O_OPLC.h"
#include "O_OPLCDevice.h"
#include "O_OSerialPortCreator.h"
#include "O_OTcpCreator.h"
#include "O_OTcpSocketQml.h"
#include "O_OTcpSocket.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OThread.h"
#include "PageHeader.h"
#include "PagePointDevice.h"
#include "PagePointDeviceItem.h"
#include "PtyPair.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "StartUp.h"
#include "TempDocuments.h"
#include "ThreadCall.h"
#include "ThreadSpy.h"

namespace {

using TestSupport::inWorker0;

// The lambda holds value by reference, so this depends on inWorker0 returning only after the
// function has run. T needs a default constructor, because value exists before the worker fills
// it.
template<class T, class Fn>
T fromWorker0(Fn fn)
{
    T value{};
    inWorker0([&] { value = fn(); });
    return value;
}

// The pointer may be fetched from either thread, but the tests touch the object's fields only
// inside a worker 0 call.
O_OPLCDevice* document()
{
    return O_OPLC::instance()->plcDevice;
}

quint16 documentAddress()
{
    return fromWorker0<quint16>([] { return document()->modbusAddress; });
}

// Keys as the tests use them: 0 port name, 1 baud rate, 2 data bits, 3 parity, 4 stop bits. A
// missing key gives an empty string, so it looks the same as a setting stored empty.
QString setting(int number)
{
    return fromWorker0<QString>([number] { return document()->serialSettings.value(number); });
}

// Replaces all device records at once and announces them. listFilterAndIds counts the rows right
// after this call without retrying, so the list must be refilled while the signal is being
// emitted.
void setRecords(const QList<QJsonObject>& records)
{
    QJsonObject all;
    // QJsonObject keeps its keys sorted, so the two-digit padding is what keeps the records in
    // list order. Unpadded, "10" would sort before "2" and the rows would no longer match their
    // index. This holds for up to 100 records.
    for (int i = 0; i < records.size(); ++i)
        all.insert(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), records.at(i));
    Kv::instance()->deviceInfos = all;
    emit Kv::instance()->deviceInfosChanged();
}

} // namespace

// The device-selection page as the PLC and Lua tabs build it, over the real
// program document and Air724 device in worker thread 0.
class tst_PagePointDevice : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Declared after home, so the window is destroyed first, while home still exists.
    QQuickWindow window;
    // Set in initTestCase with the window's content item as parent; nothing here deletes it.
    PagePointDevice* page = nullptr;

private slots:
    void initTestCase();
    void address_data();
    void address();
    void portName_data();
    void portName();
    void radioButtonsAndOverlay();
    void settingLabelsReadAsWords();
    void boxesWriteOnlyChanges();
    void writesLandInWorkerZeroInOrder();
    void addressReachesTheModbusMaster();
    void setAddressFromWorkerZero();
    void wifiDirectSocketReachesTheDocument();
    void listFilterAndIds();
    void air724PageWritesTheModulesOwnSettings();
    void clicksByPageKind_data();
    void clicksByPageKind();
    void entriesFollowAKindSetAfterThem_data();
    void entriesFollowAKindSetAfterThem();
    void refreshClearsTicks();
    void moreDevicesThanFitShowTheirOwnRows();

private:
    // Gives null if the page's listView is not a QQuickListView.
    QQuickListView* list() const { return qobject_cast<QQuickListView*>(page->listView); }
    PagePointDeviceItem* entry(int row) const;
    void setKind(int kind);
};

// Type registration, translator and both device objects come before the page is constructed,
// because the page is built over them. The kind is left unset here, and in that state the serial
// controls write to the PLC document, as the first tests expect.
void tst_PagePointDevice::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OPLC::instance()->init();
    O_OAir724::instance()->init();
    QVERIFY(document() && O_OAir724::instance()->device);
    window.resize(1200, 500);
    page = new PagePointDevice(window.contentItem());
    page->setSize(QSizeF(1200, 500));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}

// Null while the view holds no item for that row, which is normal just after a refill or for a row
// scrolled out of reach. Wait for a non-null result before using it.
PagePointDeviceItem* tst_PagePointDevice::entry(int row) const
{
    return qobject_cast<PagePointDeviceItem*>(list()->itemAtIndex(row));
}

void tst_PagePointDevice::setKind(int kind)
{
    // Set by the owning page right after building it, before entries bind.
    page->listView->setProperty("deviceTpye", kind);
    // The empty model drops entries made under the former kind, so that refresh() makes new ones
    // that see the new kind from the start.
    list()->setModel(0);
    page->refresh();
}

void tst_PagePointDevice::address_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    // The refused number is replaced in the field itself, and the text 01 is then stored as 1.
    QTest::newRow("300 is too great") << "300" << "01" << 1;
    QTest::newRow("5") << "5" << "5" << 5;
    // Text that is no number stays visible as typed, while the document gets 0.
    QTest::newRow("not a number") << "abc" << "abc" << 0;
    QTest::newRow("empty") << "" << "" << 0;
}

void tst_PagePointDevice::address()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    // Makes every row a real change. Both "abc" and the empty text store 0, so without the 9 in
    // between the last row would pass on the 0 left by the row before it.
    page->addressInput->setText(QStringLiteral("9"));
    page->addressInput->setText(typed);
    QCOMPARE(page->addressInput->text(), shown);
    QCOMPARE(int(documentAddress()), stored);
}

void tst_PagePointDevice::portName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // Blanks go and letters are raised for a COM name only; the tty row below keeps its lower
    // case.
    QTest::newRow("blanks and lower case") << "com 5" << "COM5";
    QTest::newRow("tty name") << "ttyUSB0" << "ttyUSB0";
    QTest::newRow("pty path") << "/dev/pts/3" << "/dev/pts/3";
    // Emptied: the document takes the first port listed.
    QTest::newRow("cleared") << "" << "";
}

void tst_PagePointDevice::portName()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // A different text first, since setting a text equal to the present one signals no change and
    // nothing would be written.
    page->portInput->setText(QStringLiteral("x"));
    page->portInput->setText(typed);
    QCOMPARE(setting(0), stored);
    // Tidying applies to the stored value alone: the field still reads "com 5" when the document
    // holds COM5.
    QCOMPARE(page->portInput->text(), typed);
}

// Needs the page's initial state, automatic port choice. serialPortPlcType is 1 for the automatic
// port and 0 for a named one, and the overlay is visible only in the automatic case.
void tst_PagePointDevice::radioButtonsAndOverlay()
{
    auto* autoSerial = qobject_cast<QQuickAbstractButton*>(page->autoSerialButton);
    auto* pointSerial = qobject_cast<QQuickAbstractButton*>(page->pointSerialButton);
    QVERIFY(autoSerial && pointSerial);
    QVERIFY(autoSerial->isChecked());
    QVERIFY(page->overlay->isVisible());
    QCOMPARE(fromWorker0<int>([] { return document()->serialPortPlcType; }), 1);
    QCOMPARE(autoSerial->text(), QStringLiteral("Auto Serial Port"));
    QCOMPARE(pointSerial->text(), QStringLiteral("Point Serial Port"));

    TestSupport::ThreadSpy changed(document(), &O_OPLCDevice::serialPortPlcTypeChanged);
    pointSerial->setChecked(true);
    QVERIFY(!autoSerial->isChecked());
    QVERIFY(!page->overlay->isVisible());
    QCOMPARE(fromWorker0<int>([] { return document()->serialPortPlcType; }), 0);
    autoSerial->setChecked(true);
    QVERIFY(page->overlay->isVisible());
    QCOMPARE(fromWorker0<int>([] { return document()->serialPortPlcType; }), 1);
    // Each switch changes the checked state of two buttons, yet the document may signal only once
    // per switch: 1 to 0, then 0 to 1.
    KTRY_COMPARE(changed.count(), 2);
    // The baud rate is not the page's to change.
    QVERIFY(!page->baudInput->isEnabled());
    QCOMPARE(setting(1), QStringLiteral("115200"));
}

// The settings row's labels in English are words set apart, not the word
// table's run-together compounds ("ModbusAddress:", "DataBit:").
void tst_PagePointDevice::settingLabelsReadAsWords()
{
    QStringList labels;
    for (const O_OTextCenterAuto* label : page->findChildren<O_OTextCenterAuto*>()) {
        if (label->text().endsWith(QLatin1Char(':')))
            labels << label->text();
    }
    // findChildren follows the object tree, so sorting keeps the comparison independent of the
    // order in which the page creates its labels.
    labels.sort();
    QCOMPARE(labels, (QStringList{QStringLiteral("Baud Rate:"), QStringLiteral("Data Bit:"),
                                  QStringLiteral("Modbus Address:"), QStringLiteral("Parity Bit:"),
                                  QStringLiteral("Port Name:"), QStringLiteral("Stop Bit:")}));
}

void tst_PagePointDevice::boxesWriteOnlyChanges()
{
    auto* parity = qobject_cast<QQuickComboBox*>(page->parityBox);
    QVERIFY(parity);
    QCOMPARE(parity->currentText(), QStringLiteral("N"));
    // A marker no box could write. Choosing index 0, which is already current, must leave it in
    // place; a page that wrote on every assignment would replace it with N.
    inWorker0([] { document()->serialSettings.insert(3, QStringLiteral("untouched")); });
    parity->setCurrentIndex(0);
    QCOMPARE(setting(3), QStringLiteral("untouched"));
    // The parity choices run N, O, E, so index 2 stores E. The three boxes stay at 2, 1 and 1
    // afterwards.
    parity->setCurrentIndex(2);
    QCOMPARE(setting(3), QStringLiteral("E"));
    auto* dataBits = qobject_cast<QQuickComboBox*>(page->dataBitBox);
    dataBits->setCurrentIndex(1);
    QCOMPARE(setting(2), QStringLiteral("7"));
    auto* stopBits = qobject_cast<QQuickComboBox*>(page->stopBitBox);
    stopBits->setCurrentIndex(1);
    QCOMPARE(setting(4), QStringLiteral("2"));
}

void tst_PagePointDevice::writesLandInWorkerZeroInOrder()
{
    QMutex lock;
    QList<QPair<QThread*, quint16>> seen;
    // The direct connection runs the lambda in whichever thread emits, so currentThread() tells
    // where the write took place. A queued or automatic connection would deliver it in the
    // document's own thread and hide a write made elsewhere.
    const auto watch = connect(document(), &O_OPLCDevice::modbusAddressChanged, document(), [&] {
        QMutexLocker guard(&lock);
        seen.append({QThread::currentThread(), document()->modbusAddress});
    }, Qt::DirectConnection);
    for (const char* typed : {"11", "12", "13"})
        page->addressInput->setText(QString::fromLatin1(typed));
    // An empty call serves as a barrier: once it has run, the writes queued to worker 0 before it
    // have run too.
    inWorker0([] {});
    // Disconnected before the first comparison, because a failed QCOMPARE returns at once and the
    // lambda refers to the local lock and list.
    disconnect(watch);
    QMutexLocker guard(&lock);
    QCOMPARE(seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Three separate writes are expected, none merged or swapped: 11, 12 and 13 for i = 0, 1
        // and 2.
        QCOMPARE(seen.at(i).first, O_OThread::i(0));
        QCOMPARE(int(seen.at(i).second), 11 + i);
    }
}

// The address typed reaches the PLC driver: its next request goes to that slave.
void tst_PagePointDevice::addressReachesTheModbusMaster()
{
    PtyPair pty;
    QVERIFY2(pty.isOpen(), qPrintable(pty.errorString()));
    ModbusSim plc;
    plc.setUnitId(7);
    QVERIFY2(plc.openSerial(pty.pathB(), 115200), qPrintable(plc.errorString()));
    O_OSerialPortCreator* creator = nullptr;
    O_ODevicePLCPlus* driver = nullptr;
    const QString line = pty.pathA();
    // Creator and driver are made in worker 0 so that they belong to that thread, and they are
    // deleted there as well. The driver gets one end of the pty pair and the simulator the other.
    inWorker0([&] {
        creator = new O_OSerialPortCreator;
        // Offers the pty path as the only port, in place of the ports found on the machine.
        creator->setPortLister([line] { return QList<O_OSerialPortCreator::PortEntry>{{line, "pty"}}; });
        driver = new O_ODevicePLCPlus;
        // The simulator is a bare Modbus peer: the controller's identification
        // goes unanswered, and when it is sent before the first poll the poll
        // waits out its answer's time.
        O_ODevicePLCPlus::Intervals waits;
        waits.identifyAnswer = 300;
        driver->setIntervals(waits);
        creator->setSerialPort(line, QStringLiteral("115200"), QStringLiteral("8"), QStringLiteral("N"),
                               QStringLiteral("1"));
        creator->addDevice(line, driver);
        document()->devicePLCPlus = driver;
    });
    // Typed after the driver is attached to the document, so the change itself has to carry the
    // address on to the driver.
    page->addressInput->setText(QStringLiteral("7"));
    inWorker0([&] { driver->bind03UShort(QStringLiteral("probe"), 0, 1, 100, 1000, 0); });
    KTRY_VERIFY_WITH_TIMEOUT(plc.requestCount() > 0, 10000);
    // A Modbus RTU request starts with the slave address, so its first byte shows which slave was
    // asked.
    QCOMPARE(quint8(plc.requests().first().at(0)), quint8(7));
    inWorker0([&] {
        // The document lets go of the driver before it is deleted, and the driver goes before the
        // creator it was added to.
        document()->devicePLCPlus = nullptr;
        delete driver;
        delete creator;
    });
}

// The opposite direction to typing: the call comes from worker 0 and the field has to follow in
// the GUI thread, hence the retry on its text. The document must hold the same 42 once the field
// shows it.
void tst_PagePointDevice::setAddressFromWorkerZero()
{
    inWorker0([this] { page->setAddress(static_cast<unsigned short>(42)); });
    KTRY_COMPARE(page->addressInput->text(), QStringLiteral("42"));
    QCOMPARE(int(documentAddress()), 42);
}

// The WiFi-direct page hands its controller's socket on through the registry.
void tst_PagePointDevice::wifiDirectSocketReachesTheDocument()
{
    O_OTcpSocket* socket = O_OTcpCreator::instance()->createTcpSocket();
    QVERIFY(socket && socket->socketQml);
    Kv::instance()->setTcpSocket_PLCWiFi(socket->socketQml);
    // What is handed over is the QML face, but the document must end up with the socket behind it.
    // The retry allows for the hop to worker 0.
    KTRY_COMPARE(fromWorker0<O_OTcpSocket*>([] { return document()->tcpSocket; }), socket);
    // Nothing else to hand over: a null face changes nothing.
    Kv::instance()->setTcpSocket_PLCWiFi(nullptr);
    // Gives a handover queued by the null call the chance to arrive; without this wait the check
    // could pass merely because it came too early.
    inWorker0([] {});
    QCOMPARE(fromWorker0<O_OTcpSocket*>([] { return document()->tcpSocket; }), socket);
}

// Five records give four rows, since the serial port record is left out. A record's IMEI is its id
// even when its uiPath is that of a WiFi page, as in the last one; both WiFi records without an
// IMEI show PLC_WiFiDirect. A missing postscript shows as empty text.
void tst_PagePointDevice::listFilterAndIds()
{
    setKind(1);
    setRecords({QJsonObject{{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", "1"}, {"postscript", "serial"}},
                QJsonObject{{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890123"}, {"postscript", "pump"}},
                QJsonObject{{"uiPath", ":/PLC_WiFi.qml"}, {"postscript", "conveyor"}},
                QJsonObject{{"uiPath", ":/PLC_WiFiRouter.qml"}, {"postscript", "router"}},
                QJsonObject{{"uiPath", ":/PLC_WiFi.qml"}, {"IMEI", "A0B1C2D3E4F50617"}}});
    QCOMPARE(list()->count(), 4);
    QCOMPARE(list()->currentIndex(), -1);
    const QStringList ids = {"861234567890123", "PLC_WiFiDirect", "PLC_WiFiDirect", "A0B1C2D3E4F50617"};
    const QStringList notes = {"pump", "conveyor", "router", ""};
    for (int row = 0; row < 4; ++row) {
        KTRY_VERIFY(entry(row));
        KTRY_COMPARE(entry(row)->id->text(), ids.at(row));
        QCOMPARE(entry(row)->postscript->text(), notes.at(row));
    }
    // With the serial port record alone the list is empty, not left at its former four rows.
    setRecords({QJsonObject{{"uiPath", ":/PLC_SerialPort.qml"}, {"COM", "1"}}});
    QCOMPARE(list()->count(), 0);
}

void tst_PagePointDevice::air724PageWritesTheModulesOwnSettings()
{
    // On the Lua tab the serial choices are the module's, never the PLC
    // document's, and the Modbus address is not the module's at all.
    O_OAir724Device* module = O_OAir724::instance()->device;
    const auto moduleSetting = [module](int key) {
        return fromWorker0<QString>([module, key] { return module->serialSettings.value(key); });
    };
    using Settings = QMap<int, QString>;
    const Settings plcBefore = fromWorker0<Settings>([] { return document()->serialSettings; });
    const quint16 addressBefore = documentAddress();
    const int plcTypeBefore = fromWorker0<int>([] { return document()->serialPortPlcType; });
    // Only the property changes, with no rebuild, so the existing serial controls must look at the
    // kind when they write.
    page->listView->setProperty("deviceTpye", 2);
    // A failed comparison leaves the function at once, so the guard is what takes kind 2 off the
    // shared page in every case.
    auto restore = qScopeGuard([this] { page->listView->setProperty("deviceTpye", QVariant()); });

    page->portInput->setText(QStringLiteral("ttyUSB7"));
    // boxesWriteOnlyChanges left the boxes at 2, 1 and 1, so each of these three choices is a
    // change and leads to a write.
    qobject_cast<QQuickComboBox*>(page->parityBox)->setCurrentIndex(1);
    qobject_cast<QQuickComboBox*>(page->dataBitBox)->setCurrentIndex(0);
    qobject_cast<QQuickComboBox*>(page->stopBitBox)->setCurrentIndex(0);
    auto* pointSerial = qobject_cast<QQuickAbstractButton*>(page->pointSerialButton);
    pointSerial->setChecked(true);
    page->addressInput->setText(QStringLiteral("42"));

    QCOMPARE(moduleSetting(0), QStringLiteral("ttyUSB7"));
    QCOMPARE(moduleSetting(3), QStringLiteral("O"));
    QCOMPARE(fromWorker0<int>([module] { return module->serialPortPlcType; }), 0);
    QCOMPARE(fromWorker0<Settings>([] { return document()->serialSettings; }), plcBefore);
    QCOMPARE(documentAddress(), addressBefore);
    QCOMPARE(fromWorker0<int>([] { return document()->serialPortPlcType; }), plcTypeBefore);
    qobject_cast<QQuickAbstractButton*>(page->autoSerialButton)->setChecked(true);
    QCOMPARE(fromWorker0<int>([module] { return module->serialPortPlcType; }), 1);
    QCOMPARE(fromWorker0<int>([] { return document()->serialPortPlcType; }), plcTypeBefore);
}

void tst_PagePointDevice::clicksByPageKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("plcName");
    QTest::addColumn<QString>("air724Id");
    // Row 0 ticks the 4G entry, then row 1 the WiFi-direct one, then row 1
    // again, which unticks it.
    QTest::newRow("PLC page") << 1 << "861234567890123" << "";
    // On this page both entries are written: row 0 puts the IMEI into cloudId, row 1 replaces it
    // with PLC_WiFiDirect, and the untick leaves that in place.
    QTest::newRow("Air724 page") << 2 << "" << "PLC_WiFiDirect";
    QTest::newRow("no page") << 0 << "" << "";
}

void tst_PagePointDevice::clicksByPageKind()
{
    QFETCH(int, kind);
    QFETCH(QString, plcName);
    QFETCH(QString, air724Id);
    O_OAir724Device* air724 = O_OAir724::instance()->device;
    // Both names outlive a data row, so they are emptied first; otherwise the expected empty
    // values could be hidden by an earlier row's click.
    inWorker0([air724] {
        document()->pointName.clear();
        air724->cloudId.clear();
    });
    setKind(kind);
    setRecords({QJsonObject{{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890123"}},
                QJsonObject{{"uiPath", ":/PLC_WiFi.qml"}}});
    KTRY_VERIFY(entry(1) && entry(1)->id->text() == QStringLiteral("PLC_WiFiDirect"));
    QCOMPARE(entry(0)->pageKind(), kind);

    auto click = [this](int row) {
        // Emits the button's signal directly, so the result does not depend on mouse position or
        // layout. The entry is looked up anew for each click.
        emit qobject_cast<QQuickAbstractButton*>(entry(row)->itemDelegate)->clicked();
    };
    click(0);
    QVERIFY(entry(0)->tick->isVisible());
    QCOMPARE(list()->currentIndex(), 0);
    click(1);
    QVERIFY(entry(1)->tick->isVisible());
    // One tick at a time: ticking row 1 must take the tick off row 0.
    QVERIFY(!entry(0)->tick->isVisible());
    click(1);
    QVERIFY(!entry(1)->tick->isVisible());
    // What the PLC document was pointed at: the IMEI only; the WiFi-direct
    // entry is no cloud name, and removing a tick changes nothing.
    QCOMPARE(fromWorker0<QString>([] { return document()->pointName; }), plcName);
    QCOMPARE(fromWorker0<QString>([air724] { return air724->cloudId; }), air724Id);
}

// The Lua tab builds its page, entries included, before it sets the kind:
// a click must still point the tab's own device object at the entry.
void tst_PagePointDevice::entriesFollowAKindSetAfterThem_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("plcName");
    QTest::addColumn<QString>("air724Id");
    QTest::newRow("Lua tab: the module is pointed at the cloud entry") << 2 << "" << "861234567890125";
    QTest::newRow("PLC tab: the document is pointed at the cloud entry") << 1 << "861234567890125" << "";
}

void tst_PagePointDevice::entriesFollowAKindSetAfterThem()
{
    QFETCH(int, kind);
    QFETCH(QString, plcName);
    QFETCH(QString, air724Id);
    O_OAir724Device* air724 = O_OAir724::instance()->device;
    inWorker0([air724] {
        document()->pointName.clear();
        air724->cloudId.clear();
    });
    // The entry is made under kind 0, for which a click points neither device object anywhere. An
    // entry that kept a copy of that kind would leave both names empty below.
    setKind(0);
    setRecords({QJsonObject{{"uiPath", ":/PLC_4G.qml"}, {"IMEI", "861234567890125"}}});
    KTRY_VERIFY(entry(0) && entry(0)->id->text() == QStringLiteral("861234567890125"));
    page->listView->setProperty("deviceTpye", kind);
    QCOMPARE(entry(0)->pageKind(), kind);
    emit qobject_cast<QQuickAbstractButton*>(entry(0)->itemDelegate)->clicked();
    QVERIFY(entry(0)->tick->isVisible());
    QCOMPARE(fromWorker0<QString>([] { return document()->pointName; }), plcName);
    QCOMPARE(fromWorker0<QString>([air724] { return air724->cloudId; }), air724Id);
}

void tst_PagePointDevice::refreshClearsTicks()
{
    setKind(0);
    setRecords({QJsonObject{{"IMEI", "861234567890123"}}, QJsonObject{{"IMEI", "861234567890124"}}});
    KTRY_VERIFY(entry(0));
    emit qobject_cast<QQuickAbstractButton*>(entry(0)->itemDelegate)->clicked();
    QVERIFY(entry(0)->tick->isVisible());
    // The records are unchanged; the signal alone must rebuild the list and drop both the tick and
    // the current row.
    emit Kv::instance()->deviceInfosChanged();
    KTRY_VERIFY(entry(0));
    QVERIFY(!entry(0)->tick->isVisible());
    QCOMPARE(list()->currentIndex(), -1);
}

// With more devices than fit, entries made while scrolling, or handed from
// one row to another, show their own row.
void tst_PagePointDevice::moreDevicesThanFitShowTheirOwnRows()
{
    setKind(1);
    QList<QJsonObject> records;
    for (int i = 0; i < 30; ++i)
        records << QJsonObject{{"IMEI", QStringLiteral("8612345678901%1").arg(i, 2, 10, QLatin1Char('0'))},
                               {"postscript", QStringLiteral("device %1").arg(i)}};
    setRecords(records);
    KTRY_VERIFY(entry(0));
    // Jumps far in both directions, so rows are made at either end of the view and items may be
    // reused for a distant row.
    for (int row : {29, 15, 3, 22}) {
        list()->positionViewAtIndex(row, QQuickListView::Beginning);
        KTRY_VERIFY(entry(row));
        // The text is retried, as an item can exist before it shows its new row's data. The id is
        // then compared with the record of the same index.
        KTRY_COMPARE(entry(row)->postscript->text(), QStringLiteral("device %1").arg(row));
        QCOMPARE(entry(row)->id->text(), records.at(row).value("IMEI").toString());
    }
}

// Runs the private slots in the order they are declared, which the shared page depends on. The moc
// include has to follow because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(tst_PagePointDevice)
#include "tst_pagepointdevice.moc"
