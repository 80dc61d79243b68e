/*
 * Checks that the device registry keeps its JSON records, the pages made from them and the list
 * file on disk in agreement. initTestCase writes a file of two devices, then makes the one
 * Application whose timer loads it, and the first test watches that load arrive. Before the later
 * tests, init calls clearRegistry, so they begin with no records, no file and a blank bottom
 * window. A test then stages fields with addProperty and commits them with refreshDeviceInfo, or
 * loads a file with openFile, and compares records, pages, file and message. The Kv singleton and
 * the global app are shared by the whole run, so the start-up test has to come first.
 */
#include "KTry.h"
#include "WaitLimit.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QTcpServer>
#include <QtQuickTemplates2/private/qquicktextarea_p.h>

#include "Application.h"
#include "Kv.h"
#include "MainItem.h"
#include "QmlRegisterType.h"
#include "QtMyFile.h"
#include "ReadOnlyFolder.h"
#include "StartUp.h"
#include "TempDocuments.h"

namespace {

// Stored in records in the ":/" resource form. The expected file text and the hand-written lists
// below spell the same path out, so a renamed resource means changing those literals too.
const QString testPage = QStringLiteral(":/KvTestDevice.qml");

// Gives an empty string both for a blank window and when there is no text area.
QString bottomText()
{
    return app->bottomText ? app->bottomText->text() : QString();
}

// A missing file and an empty one both give an empty array; tests that need the difference ask
// QFileInfo::exists as well.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QVERIFY and QCOMPARE here return from this helper and not from the calling test, which is
// why it must be void. The failure is still recorded against the running test.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), qint64(data.size()));
}

// The wildcard covers whatever the registry puts between the file name and the suffix, so tests
// can count copies without knowing that part. The names come back without their folder; callers
// put genericSaveDir in front.
QStringList unreadableCopies()
{
    return QDir(QtMyFile::instance()->genericSaveDir)
        .entryList({Kv::fileName + QStringLiteral(".*.unreadable")}, QDir::Files);
}

// Null and empty differ here: a null argument leaves the property out of the record, an empty one
// is stored as empty text. So addDevice(QString(), "no page") commits a record with a postscript
// and no uiPath.
void addDevice(const QString& path, const QString& note = QString())
{
    Kv* kv = Kv::instance();
    if (!path.isNull())
        kv->addProperty(Kv::uiPath, path);
    if (!note.isNull())
        kv->addProperty(Kv::postscript, note);
    kv->refreshDeviceInfo();
}

} // namespace

// The real registry with the real application object and main item; the
// device pages come from a small page of the test's own.
class tst_Kv : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Has to be running before the Application is made, because the handler of deviceInfosChanged
    // reads it to fill loadedAfter.
    QElapsedTimer sinceStart;
    // When the list first arrived, counted from the application's making;
    // recorded from the start, so a slow start-up cannot hide an early load.
    qint64 loadedAfter = -1;
    // In milliseconds. The same constant is handed to setDeviceListDelay and used as the lower
    // bound for loadedAfter, so the two cannot drift apart.
    static constexpr int listDelay = 300;

private slots:
    void initTestCase();
    void init();
    // Must stay the first test slot. Qt Test runs slots in the order declared here, and before any
    // other test init would delete the prepared list file while the load is still pending.
    void listLoadedAfterTheStartDelay();
    void keySuccessor_data();
    void keySuccessor();
    void freedGreatestKeyIsReused();
    void commitWritesTheFileAndRemovalEmptiesIt();
    void unusableListFileIsKeptAndReported_data();
    void unusableListFileIsKeptAndReported();
    void missingListFileIsSilent();
    void recordWithoutPageStaysWithoutMessage();
    void pageThatCannotBeMadeIsReportedAndDropped_data();
    void pageThatCannotBeMadeIsReportedAndDropped();
    void imeiWithEmptyPathChoosesTheFourGPage();
    void everyKindOfDevicePageLoads();
    void failedWriteIsReported();
    void removeAndShowByRowFollowTheRecords();
    void cloudBindingRefusesShortImei_data();
    void cloudBindingRefusesShortImei();

private:
    void clearRegistry();
};

// The list file and the signal connection have to be in place before the Application is made,
// since its delayed load reads the one and is timed by the other. If a check fails here, Qt Test
// runs none of the test functions.
void tst_Kv::initTestCase()
{
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    myQmlRegisterType();
    installTranslator(false);
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    // The WiFi-direct page listens on loopback only, at a port that is free.
    {
        // Listening on port 0 lets the system pick a free port. The probe closes at the end of
        // this block, which releases the port for the page that will listen on it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        Kv::instance()->wifiDirectAddress = QStringLiteral("127.0.0.1");
        Kv::instance()->wifiDirectPort = probe.serverPort();
    }
    // Two devices on disk before the application is made: the load must
    // wait for its timer.
    QJsonObject list;
    // Each record repeats its own key as SerialNumber; the first test expects to find that key
    // again in the page's serialNumber property.
    list.insert(QStringLiteral("0"), QJsonObject{{QStringLiteral("SerialNumber"), QStringLiteral("0")},
                                                  {Kv::uiPath, testPage}});
    list.insert(QStringLiteral("1"), QJsonObject{{QStringLiteral("SerialNumber"), QStringLiteral("1")},
                                                  {Kv::uiPath, testPage},
                                                  {Kv::postscript, QStringLiteral("pump")}});
    writeFile(Kv::filePath(), QJsonDocument(list).toJson());
    // Only the first arrival is kept: once loadedAfter is no longer negative, the many list
    // changes of later tests leave it alone.
    connect(Kv::instance(), &Kv::deviceInfosChanged, this, [this] {
        if (loadedAfter < 0)
            loadedAfter = sinceStart.elapsed();
    });
    // The program waits three seconds; the order of start and load shows
    // as well with a tenth of that.
    QCOMPARE(Application::deviceListDelay(), 3000);
    Application::setDeviceListDelay(listDelay);
    sinceStart.start();
    // Making the object sets the global app, which the next line checks. It is not deleted here,
    // so the following slots can go on using it.
    new Application(nullptr);
    QVERIFY(app && app->mainItem && app->mainItem->deviceUiArea);
    // Control has not gone back to the event loop yet, so a list that is already filled would mean
    // the constructor loaded it directly instead of by the timer.
    QVERIFY(Kv::instance()->deviceInfos.isEmpty());
}

// Qt Test calls this before each test function and before each data row, so rows do not see one
// another's devices either.
void tst_Kv::init()
{
    // The comparison goes by name, so renaming that slot means changing this text. Wrapping the
    // name in QByteArray compares characters; two plain char pointers would be compared by
    // address.
    if (QByteArray(QTest::currentTestFunction()) != "listLoadedAfterTheStartDelay")
        clearRegistry();
}

// The order counts: removing devices rewrites the list file and may post messages, so the file is
// deleted and the bottom window cleared only after the records are gone.
void tst_Kv::clearRegistry()
{
    Kv* kv = Kv::instance();
    // Rows move up after a removal, so taking row 0 again and again empties the list: keys 0, 1, 2
    // go in three rounds.
    while (!kv->deviceInfos.isEmpty())
        kv->removeDevice(0);
    // keys() returns a separate list, so the loop stays valid even when removeDevice takes entries
    // out of the map.
    for (const QString& key : kv->uiItems.keys())
        kv->removeDevice(key);
    // Fields staged by a test that stopped before its commit would otherwise end up in the next
    // test's first device.
    kv->newDeviceInfo = QJsonObject();
    QFile::remove(Kv::filePath());
    for (const QString& copy : unreadableCopies())
        QFile::remove(QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + copy);
    app->bottomText->clear();
}

void tst_Kv::listLoadedAfterTheStartDelay()
{
    Kv* kv = Kv::instance();
    // The waiting macro runs the event loop, without which the load timer could not fire. Ten
    // seconds is only the limit for giving up.
    KTRY_VERIFY_WITH_TIMEOUT(loadedAfter >= 0, 10000);
    // Timers are never early.
    QVERIFY2(loadedAfter >= listDelay,
             qPrintable(QStringLiteral("the list was loaded %1 ms after start, before its %2 ms")
                            .arg(loadedAfter)
                            .arg(listDelay)));
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "1"}));
    QCOMPARE(kv->uiItems.size(), 2);
    for (const QString& key : kv->uiItems.keys()) {
        QQuickItem* item = kv->uiItems.value(key);
        QVERIFY(item);
        // The device centre shows the last device after the load, no other.
        QCOMPARE(item->isVisible(), key == QStringLiteral("1"));
        // The parent item decides where the page is drawn, the QObject parent decides who deletes
        // it. Both have to be the device area, so that the page shows there and goes with it.
        QCOMPARE(item->parentItem(), app->mainItem->deviceUiArea);
        QCOMPARE(item->parent(), app->mainItem->deviceUiArea);
        QCOMPARE(item->property("serialNumber").toString(), key);
    }
    QCOMPARE(kv->uiItems.value("1")->property("postscript").toString(), QStringLiteral("pump"));
}

// The rows spell out the key order: 0 to 9, then A to Z, then a to z, and after z the key grows by
// a "0". Only the last character steps, so "z9" becomes "zA".
void tst_Kv::keySuccessor_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("next");
    QTest::newRow("empty list") << QStringList() << "0";
    QTest::newRow("0 to 8") << QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8"}) << "9";
    QTest::newRow("9") << QStringList({"9"}) << "A";
    QTest::newRow("Z") << QStringList({"Z"}) << "a";
    QTest::newRow("z") << QStringList({"z"}) << "z0";
    QTest::newRow("z9") << QStringList({"z9"}) << "zA";
    QTest::newRow("zz") << QStringList({"zz"}) << "zz0";
    QTest::newRow("only the greatest counts") << QStringList({"0", "A"}) << "B";
    // The greatest of the three is "z0", because a longer key with the same beginning compares
    // greater than "z"; its last character then steps to give "z1".
    QTest::newRow("longer is greater") << QStringList({"z", "z0", "a"}) << "z1";
    // Code 254 still steps by one to 255. From 255 on, the rows below expect a "0" to be appended
    // instead.
    QTest::newRow("code 254") << QStringList({QString("a") + QChar(0xFE)}) << QString("a") + QChar(0xFF);
    // Hand-edited lists: each must still give an unused key greater than all.
    QTest::newRow("empty key") << QStringList({""}) << "0";
    QTest::newRow("code 255") << QStringList({"0", QString("a") + QChar(0xFF)}) << QString("a") + QChar(0xFF) + "0";
    QTest::newRow("CJK") << QStringList({QString(QChar(0x4E00))}) << QString(QChar(0x4E00)) + "0";
    // No UTF-16 unit is greater than FFFF, so stepping the character is impossible; the longer key
    // still compares greater.
    QTest::newRow("top of UTF-16") << QStringList({QString(QChar(0xFFFF))}) << QString(QChar(0xFFFF)) + "0";
    // One step from D7FF would be D800, half of a surrogate pair and no character by itself, so
    // here too the key has to grow.
    QTest::newRow("before the surrogates") << QStringList({QString(QChar(0xD7FF))})
                                           << QString(QChar(0xD7FF)) + "0";
}

void tst_Kv::keySuccessor()
{
    QFETCH(QStringList, keys);
    QFETCH(QString, next);
    const QString got = Kv::nextKey(keys);
    QCOMPARE(got, next);
    QVERIFY(!keys.contains(got));
    // Checks the rule behind the expected values: a new key compares greater than each existing
    // one, and so sorts last. For the empty list the loop has nothing to check.
    for (const QString& key : keys)
        QVERIFY2(got > key, qPrintable(QStringLiteral("not greater than ") + key));
}

// Keys come from the greatest one present, not from a counter. With "2" removed the greatest is
// "1", so the next device is "2" again.
void tst_Kv::freedGreatestKeyIsReused()
{
    Kv* kv = Kv::instance();
    addDevice(testPage);
    addDevice(testPage);
    addDevice(testPage);
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "1", "2"}));
    kv->removeDevice(QStringLiteral("2"));
    addDevice(testPage);
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "1", "2"}));
    QCOMPARE(kv->deviceInfos.value("2").toObject().value("SerialNumber").toString(), QStringLiteral("2"));
}

// Eight staged fields give a single change signal at the commit, and the commit empties the
// pending record. Removing the device signals once more.
void tst_Kv::commitWritesTheFileAndRemovalEmptiesIt()
{
    Kv* kv = Kv::instance();
    QSignalSpy changed(kv, &Kv::deviceInfosChanged);
    const QList<QPair<QString, QString>> fields = {
        {"uiPath", testPage}, {"COM", "1"}, {"baudRate", "115200"}, {"dataBit", "8"}, {"parityBit", "N"},
        {"stopBit", "1"}, {"ModbusAddress", "01"}, {"postscript", ""}};
    for (const auto& field : fields)
        kv->addProperty(field.first, field.second);
    kv->refreshDeviceInfo();
    QCOMPARE(changed.count(), 1);
    QVERIFY(kv->newDeviceInfo.isEmpty());
    // SerialNumber is not among the staged fields: the commit adds it. Keys are sorted by
    // character code, which puts capitals before small letters, and the comparison is byte for
    // byte, indentation included.
    const QByteArray expected = "{\n"
                                "    \"0\": {\n"
                                "        \"COM\": \"1\",\n"
                                "        \"ModbusAddress\": \"01\",\n"
                                "        \"SerialNumber\": \"0\",\n"
                                "        \"baudRate\": \"115200\",\n"
                                "        \"dataBit\": \"8\",\n"
                                "        \"parityBit\": \"N\",\n"
                                "        \"postscript\": \"\",\n"
                                "        \"stopBit\": \"1\",\n"
                                "        \"uiPath\": \":/KvTestDevice.qml\"\n"
                                "    }\n"
                                "}\n";
    QCOMPARE(readFile(Kv::filePath()), expected);
    QVERIFY(kv->uiItems.value("0"));

    // The QPointer turns null when the page is deleted, which lets the test see the deletion
    // without touching a dead object.
    QPointer<QQuickItem> page = kv->uiItems.value("0").data();
    kv->removeDevice(QStringLiteral("0"));
    QCOMPARE(changed.count(), 2);
    // Removing the last device leaves a file that holds an empty object, so the next load reads a
    // valid, empty list.
    const QJsonDocument after = QJsonDocument::fromJson(readFile(Kv::filePath()));
    QVERIFY(after.isObject());
    QVERIFY(after.object().isEmpty());
    // The page may outlive removeDevice for a moment; waiting runs the event loop so that a
    // deferred deletion can take place.
    KTRY_VERIFY_WITH_TIMEOUT(!page, TestSupport::hangLimitMs);
    // A key that is not there changes nothing.
    kv->removeDevice(QStringLiteral("0"));
    QCOMPARE(changed.count(), 2);
}

void tst_Kv::unusableListFileIsKeptAndReported_data()
{
    QTest::addColumn<QByteArray>("content");
    // A file of zero bytes exists and is reported, unlike a missing file, which is passed over in
    // silence.
    QTest::newRow("empty") << QByteArray();
    // Both closing braces are missing, as in a file that was cut off.
    QTest::newRow("unparsable") << QByteArray("{\"0\": {\"uiPath\": \":/KvTestDevice.qml\"");
    QTest::newRow("array") << QByteArray("[{\"uiPath\": \":/KvTestDevice.qml\"}]\n");
    // Edited by hand: the reader would keep one record of the two.
    QTest::newRow("a key given twice")
        << QByteArray("{\"0\": {\"uiPath\": \":/KvTestDevice.qml\", \"name\": \"first\"},\n"
                      " \"0\": {\"uiPath\": \":/KvTestDevice.qml\", \"name\": \"second\"}}\n");
    QTest::newRow("a property given twice in a record")
        << QByteArray("{\"0\": {\"uiPath\": \":/KvTestDevice.qml\", \"IP\": \"1\", \"IP\": \"2\"}}\n");
}

// A refused file must change nothing in memory, so there is no change signal. Its bytes are kept
// in exactly one copy, and the message names that copy so the user can find it.
void tst_Kv::unusableListFileIsKeptAndReported()
{
    QFETCH(QByteArray, content);
    Kv* kv = Kv::instance();
    writeFile(Kv::filePath(), content);
    QSignalSpy changed(kv, &Kv::deviceInfosChanged);
    kv->openFile();
    QCOMPARE(changed.count(), 0);
    QVERIFY(kv->deviceInfos.isEmpty());
    QVERIFY2(bottomText().contains(QStringLiteral("cannot be read")), qPrintable(bottomText()));
    const QStringList copies = unreadableCopies();
    QCOMPARE(copies.size(), 1);
    QVERIFY(bottomText().contains(copies.first()));

    // The next change replaces the list file, the copy keeps what was there.
    addDevice(testPage);
    QCOMPARE(QJsonDocument::fromJson(readFile(Kv::filePath())).object().keys(), QStringList({"0"}));
    QCOMPARE(readFile(QtMyFile::instance()->genericSaveDir + QLatin1Char('/') + copies.first()), content);
}

// A first start has no list file. That is no error: no signal, no message, no copy, and the load
// must not create the file either.
void tst_Kv::missingListFileIsSilent()
{
    Kv* kv = Kv::instance();
    QSignalSpy changed(kv, &Kv::deviceInfosChanged);
    kv->openFile();
    QCOMPARE(changed.count(), 0);
    QVERIFY(kv->deviceInfos.isEmpty());
    QVERIFY(bottomText().isEmpty());
    QVERIFY(unreadableCopies().isEmpty());
    QVERIFY(!QFileInfo::exists(Kv::filePath()));
}

void tst_Kv::recordWithoutPageStaysWithoutMessage()
{
    Kv* kv = Kv::instance();
    // An empty pending record.
    kv->refreshDeviceInfo();
    // Even with nothing staged, the commit hands out the first key and records it as SerialNumber.
    QCOMPARE(kv->deviceInfos.value("0").toObject(), QJsonObject({{"SerialNumber", "0"}}));
    QVERIFY(!kv->uiItems.contains("0"));
    QVERIFY(bottomText().isEmpty());
    QCOMPARE(QJsonDocument::fromJson(readFile(Kv::filePath())).object().keys(), QStringList({"0"}));
    // Loaded from the file the same.
    kv->deviceInfos = QJsonObject();
    // The records were blanked directly, not through removeDevice, so the file still holds the
    // device and there is something to read back.
    kv->openFile();
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0"}));
    QVERIFY(!kv->uiItems.contains("0"));
    QVERIFY(bottomText().isEmpty());
}

void tst_Kv::pageThatCannotBeMadeIsReportedAndDropped_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing resource") << ":/NoSuchDevice.qml";
    QTest::newRow("file path") << QDir::tempPath() + "/Device.qml";
}

// The same bad path goes in by both ways, commit and load. Either way its record must leave the
// memory and the file, or the message would return at each start.
void tst_Kv::pageThatCannotBeMadeIsReportedAndDropped()
{
    QFETCH(QString, path);
    Kv* kv = Kv::instance();
    // Committed: refused at once, and not left in the file.
    addDevice(path);
    QVERIFY(kv->deviceInfos.isEmpty());
    QVERIFY(kv->uiItems.isEmpty());
    QVERIFY2(bottomText().contains("User Interface cannot be generated! " + path), qPrintable(bottomText()));
    QVERIFY(QJsonDocument::fromJson(readFile(Kv::filePath())).object().isEmpty());

    // Loaded as the first record: the others are loaded, the bad one leaves the file.
    app->bottomText->clear();
    QJsonObject list;
    list.insert("0", QJsonObject{{"SerialNumber", "0"}, {"uiPath", path}});
    list.insert("1", QJsonObject{{"SerialNumber", "1"}, {"uiPath", testPage}});
    list.insert("2", QJsonObject{{"SerialNumber", "2"}, {"uiPath", testPage}});
    writeFile(Kv::filePath(), QJsonDocument(list).toJson());
    kv->openFile();
    // The remaining devices keep their keys; they are not renumbered to 0 and 1.
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"1", "2"}));
    QCOMPARE(kv->uiItems.keys(), QStringList({"1", "2"}));
    QVERIFY(bottomText().contains("User Interface cannot be generated! " + path));
    QCOMPARE(QJsonDocument::fromJson(readFile(Kv::filePath())).object().keys(), QStringList({"1", "2"}));
}

void tst_Kv::imeiWithEmptyPathChoosesTheFourGPage()
{
    Kv* kv = Kv::instance();
    // Empty but not null: the record has a uiPath whose text is empty, unlike a record that has
    // none and gets no page.
    kv->addProperty(Kv::uiPath, QString(""));
    kv->addProperty(Kv::IMEI, QStringLiteral("861234567890123"));
    kv->refreshDeviceInfo();
    QQuickItem* page = kv->uiItems.value("0");
    QVERIFY2(page, qPrintable(bottomText()));
    QCOMPARE(page->property("imei").toString(), QStringLiteral("861234567890123"));
    // property() gives an invalid value for a name the page does not declare, so this tells the
    // page's kind whatever the value is.
    QVERIFY(page->property("keepPolling").isValid());
}

// The program's own device pages: a stored list of every kind loads whole,
// each record with its page, and nothing is dropped or reported.
void tst_Kv::everyKindOfDevicePageLoads()
{
    Kv* kv = Kv::instance();
    const QByteArray list = "{\n"
        "  \"0\": {\"SerialNumber\": \"0\", \"uiPath\": \":/PLC_SerialPort.qml\", \"COM\": \"1\",\n"
        "         \"baudRate\": \"115200\", \"dataBit\": \"8\", \"parityBit\": \"N\", \"stopBit\": \"1\",\n"
        "         \"ModbusAddress\": \"01\", \"postscript\": \"\"},\n"
        "  \"1\": {\"SerialNumber\": \"1\", \"uiPath\": \":/PLC_4G.qml\", \"IMEI\": \"861234567890123\",\n"
        "         \"password\": \"\", \"ModbusAddress\": \"01\", \"postscript\": \"\"},\n"
        "  \"2\": {\"SerialNumber\": \"2\", \"deviceTpye\": \"PLC_WifiDirect\", \"uiPath\": \":/PLC_WiFi.qml\",\n"
        "         \"ModbusAddress\": \"01\", \"postscript\": \"\"},\n"
        "  \"3\": {\"SerialNumber\": \"3\", \"deviceTpye\": \"PLC_WifiConnectRouter\",\n"
        "         \"uiPath\": \":/PLC_WiFiRouter.qml\", \"IMEI\": \"A0B1C2D3E4F50617\", \"ModbusAddress\": \"01\",\n"
        "         \"postscript\": \"\"}\n"
        "}\n";
    writeFile(Kv::filePath(), list);
    kv->openFile();
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "1", "2", "3"}));
    QCOMPARE(kv->uiItems.keys(), QStringList({"0", "1", "2", "3"}));
    for (const QString& key : kv->uiItems.keys()) {
        // The map can hold a key whose page is null, so the page is checked as well as the key.
        QVERIFY2(kv->uiItems.value(key), qPrintable(key));
        QCOMPARE(kv->uiItems.value(key)->property("serialNumber").toString(), key);
    }
    QVERIFY2(!bottomText().contains(QStringLiteral("User Interface cannot be generated")), qPrintable(bottomText()));
    // The list above is indented by two spaces, while the registry writes four. Equal bytes
    // therefore show that a load without dropped records does not rewrite the file.
    QCOMPARE(readFile(Kv::filePath()), list);
}

void tst_Kv::failedWriteIsReported()
{
    Kv* kv = Kv::instance();
    // Where the folder cannot be made read-only the write would succeed, so the test is skipped
    // with the reason instead of failing.
    ReadOnlyFolder lock(QtMyFile::instance()->genericSaveDir);
    if (!lock.isLocked())
        QSKIP(qPrintable(lock.reason()));
    addDevice(testPage);
    // The device stays in memory although it could not be saved; only the message tells the user.
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0"}));
    QVERIFY2(bottomText().contains(QStringLiteral("The device list was not saved")), qPrintable(bottomText()));
    QVERIFY(!QFileInfo::exists(Kv::filePath()));
}

// A row is a position among the records, with or without a page. Here the records are 0, 1, 2 and
// the pages 0 and 2, so counting pages instead would pick the wrong device.
void tst_Kv::removeAndShowByRowFollowTheRecords()
{
    Kv* kv = Kv::instance();
    addDevice(testPage, "a");
    addDevice(QString(), "no page");  // key 1, a card without a page
    addDevice(testPage, "c");
    QCOMPARE(kv->uiItems.keys(), QStringList({"0", "2"}));
    QCOMPARE(kv->row("2"), 2);

    // Row 2 is the third card: device "2", not the third page, which does not exist.
    kv->showDevice(2);
    QVERIFY(kv->uiItems.value("2")->isVisible());
    QVERIFY(!kv->uiItems.value("0")->isVisible());
    kv->showDevice(0);
    QVERIFY(kv->uiItems.value("0")->isVisible());
    QVERIFY(!kv->uiItems.value("2")->isVisible());
    // The page-less card hides every page.
    kv->showDevice(1);
    QVERIFY(!kv->uiItems.value("0")->isVisible());
    QVERIFY(!kv->uiItems.value("2")->isVisible());
    kv->showDevice(0);
    // The overload with a key: one that has no page hides the page shown before.
    kv->showDevice(QStringLiteral("nothing"));
    QVERIFY(!kv->uiItems.value("0")->isVisible());

    QSignalSpy changed(kv, &Kv::deviceInfosChanged);
    // Rows run from 0 to 2 here, so -1 and 3 lie just outside either end and must be ignored
    // without a signal.
    kv->removeDevice(-1);
    kv->removeDevice(3);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(kv->deviceInfos.size(), 3);
    kv->removeDevice(1);
    QCOMPARE(kv->deviceInfos.keys(), QStringList({"0", "2"}));
    QCOMPARE(changed.count(), 1);
}

void tst_Kv::cloudBindingRefusesShortImei_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<bool>("refused");
    QTest::newRow("14") << "86123456789012" << true;
    // The blanks bring the text to 17 characters, above the 15 named in the message, while the
    // digits stay at 14.
    QTest::newRow("14 with blanks") << " 86123456789012  " << true;
    QTest::newRow("empty") << "" << true;
}

void tst_Kv::cloudBindingRefusesShortImei()
{
    QFETCH(QString, imei);
    QFETCH(bool, refused);
    Kv::instance()->setKvMqttDv(nullptr, QStringLiteral("0"), imei);
    QCOMPARE(bottomText().contains("device = null Or imei's size < 15;"), refused);
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// below.
QTEST_MAIN(tst_Kv)
#include "tst_kv.moc"
