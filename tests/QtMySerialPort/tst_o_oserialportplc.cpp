/*
 * Exercises the search for a controller across serial ports, from the order of candidate settings
 * to the stored result. Before each test init() clears the store and sets an empty port list;
 * tests that need ports name them through the port lister, then either call the search's ticks by
 * hand or let its timer run. A candidate is one number: baud index times format count plus format
 * index. The number that worked is saved under serialSave, where the next search reads it in its
 * own init(), and the controller becomes a row of the Device table.
 */
#include <QTest>
#include <QSignalSpy>

#include <QSerialPort>
#include <QSqlQuery>

#include "KTry.h"
#include "O_OComAdmin.h"
#include "O_OComCreator.h"
#include "O_ODataAdmin.h"
#include "O_ODeviceModel.h"
#include "O_OKeyValueModel.h"
#include "O_OMySql2.h"
#include "O_OSerialPortPLC.h"
#include "PlcSim.h"
#include "PtyPair.h"
#include "QtMyFile.h"
#include "TempDocuments.h"

#include <memory>

// The controller search over every port and candidate setting, with the
// remembered setting and the device row in a real settings store, and the
// ports as pseudo-terminals fed through the serial manager's port lister.
class tst_O_OSerialPortPLC : public QObject
{
    Q_OBJECT
    TempDocuments home;
    // Both are created once in initTestCase() and shared by the tests, so init() has to undo what
    // the previous test stored.
    O_ODataAdmin* admin = nullptr;
    O_ODeviceModel* devices = nullptr;

    void remember(const QString& text);
    QList<int> candidatesOfTicks(O_OSerialPortPLC& search, int ticks);
    int deviceRows(const QString& id);
    QStringList ptyNames(int count);
    QSerialPort* findOn(O_OSerialPortPLC& search, const QStringList& names, int answering, const QString& version);
    // Pairs behind the names of the last ptyNames() call. findOn() opens the far end through them,
    // so they have to live as long as a search uses those names.
    std::vector<std::unique_ptr<PtyPair>> m_pairs;

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void preferredListTakesTheRememberedSetting_data();
    void preferredListTakesTheRememberedSetting();
    void candidatesFollowThePreferredListThenTheRest();
    void foundSettingIsRemembered_data();
    void foundSettingIsRemembered();
    void noPortStopsAtTheFirstTick();
    void searchEndsAfterTheLastCandidateAndLetsThePortsGo();
    void foundPortIsKeptAndRecorded();
    void findsTheControllerOnOnePortOfFourAtALaterSetting();
    void findingTheSameControllerAgainUpdatesItsRow();
};

void tst_O_OSerialPortPLC::initTestCase()
{
    // The steps build on each other: a valid temporary home, the file layer, the database, its
    // tables, and only then the objects that read them.
    QVERIFY2(home.isValid(), qPrintable(home.errorString()));
    QtMyFile::instance()->init(QStringLiteral("QtKorvane"));
    O_OMySql2::instance()->init();
    QVERIFY(O_ODataAdmin::createTables());
    // The searches are not handed this object. They reach the same store and table by themselves,
    // which is why the tests can check through admin what a search has saved.
    admin = new O_ODataAdmin(this);
    devices = new O_ODeviceModel;
    admin->set_deviceModel(devices);
}

void tst_O_OSerialPortPLC::init()
{
    QSqlQuery clear;
    QVERIFY(clear.exec(QStringLiteral("DELETE FROM Device")));
    // Has to follow the delete, or the model would go on with rows that are no longer in the
    // table.
    devices->select();
    admin->keyValueStore()->deleteText(QStringLiteral("serialSave"));
    // Keeps the machine's real ports out of the tests and replaces the previous test's lister,
    // which may refer to a local pair that is gone.
    O_OComCreator::instance()->setPortLister([] { return QStringList(); });
}

void tst_O_OSerialPortPLC::cleanupTestCase()
{
    O_OComCreator::instance()->setPortLister(nullptr);
}

void tst_O_OSerialPortPLC::remember(const QString& text)
{
    // Only a null string stands for "nothing saved" and removes the key; an unusable text such as
    // "COM3" is stored as it is.
    if (text.isNull())
        admin->keyValueStore()->deleteText(QStringLiteral("serialSave"));
    else
        QVERIFY(admin->keyValueStore()->updateText(QStringLiteral("serialSave"), text));
}

int tst_O_OSerialPortPLC::deviceRows(const QString& id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Device WHERE Id = ?"));
    query.addBindValue(id);
    // A failed query gives -1, which no expected count can equal, so it cannot pass for an empty
    // table.
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Ports that never open still make every tick choose a candidate.
QList<int> tst_O_OSerialPortPLC::candidatesOfTicks(O_OSerialPortPLC& search, int ticks)
{
    QList<int> seen;
    // The ticks are called directly, so nothing waits for the timer. At least one port has to be
    // listed and collected by getSerialPort() first, because a search without ports ends at its
    // first tick.
    for (int i = 0; i < ticks; ++i) {
        search.searchSerialPort();
        // Turns the two indexes back into one candidate number: with 9 formats, baud index 1 and
        // format index 2 give 1 * 9 + 2 = 11.
        seen.append(search.baudIndex * O_OSerialPortPLC::formatCount + search.formatIndex);
    }
    return seen;
}

void tst_O_OSerialPortPLC::preferredListTakesTheRememberedSetting_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("size");
    // The 24 defaults are three runs of eight in steps of 6: 0 to 42, 1 to 43 and 2 to 44.
    QTest::newRow("nothing remembered") << QString() << 0 << 24;
    QTest::newRow("30 is in the list: moved to the front") << "30" << 30 << 24;
    QTest::newRow("50 is not: put in front") << "50" << 50 << 25;
    QTest::newRow("98, the last setting") << "98" << 98 << 25;
    // Eleven baud rates with 9 formats each give the numbers 0 to 98, so 99 is the first one out
    // of range.
    QTest::newRow("99 has no setting: ignored") << "99" << 0 << 24;
    QTest::newRow("negative: ignored") << "-1" << 0 << 24;
    QTest::newRow("not a number: ignored") << "COM3" << 0 << 24;
}

void tst_O_OSerialPortPLC::preferredListTakesTheRememberedSetting()
{
    QFETCH(QString, remembered);
    QFETCH(int, first);
    QFETCH(int, size);
    remember(remembered);
    O_OSerialPortPLC search;
    search.init();
    QCOMPARE(search.preferredList.size(), size);
    QCOMPARE(search.preferredList.first(), first);
    QCOMPARE(search.handler->overtime, 3500);
    const QList<int> defaults{0, 6, 12, 18, 24, 30, 36, 42, 1, 7, 13, 19, 25, 31, 37, 43, 2, 8, 14, 20, 26, 32, 38, 44};
    // Taking the first entry out of both lists leaves the same remainder in all cases: 30 is
    // missing from both, 50 was never among the defaults, and without a usable setting both lose
    // their 0.
    QList<int> rest = search.preferredList;
    rest.removeOne(first);
    QList<int> expected = defaults;
    expected.removeOne(first);
    QCOMPARE(rest, expected);
}

void tst_O_OSerialPortPLC::candidatesFollowThePreferredListThenTheRest()
{
    O_OComCreator::instance()->setPortLister([] { return QStringList{QStringLiteral("/nonexistent/ttyKorvane0")}; });
    O_OSerialPortPLC search;
    search.init();
    search.getSerialPort();
    const QList<int> seen = candidatesOfTicks(search, 30);
    QCOMPARE(seen.mid(0, 4), (QList<int>{0, 6, 12, 18}));
    QCOMPARE(seen.at(23), 44);
    // After the 24 preferred numbers the search counts up from 0 and leaves out those already
    // tried. 0 to 2 and 6 to 8 were in the list, so 3, 4, 5 and then 9, 10, 11 follow.
    QCOMPARE(seen.mid(24), (QList<int>{3, 4, 5, 9, 10, 11}));
    QCOMPARE(search.searchTimer->interval(), O_OSerialPortPLC::tickIntervalOf(1)); // 11 is at 460800
}

void tst_O_OSerialPortPLC::foundSettingIsRemembered_data()
{
    QTest::addColumn<int>("baudIndex");
    QTest::addColumn<int>("notEightBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("number");
    // The number is the baud index times 9 plus the format: 7 * 9 + 1 = 64 here, 6 * 9 + 5 = 59
    // for 7O2 and 0 * 9 + 6 = 6 for 8N2.
    QTest::newRow("9600 8E1") << 7 << 0 << 1 << 0 << 64;
    QTest::newRow("19200 7O2") << 6 << 1 << 2 << 1 << 59;
    QTest::newRow("576000 8N2") << 0 << 0 << 0 << 1 << 6;
    // The baud rate survives the fallback: 7 * 9 + 0 = 63.
    QTest::newRow("7N1 has no row: format 0") << 7 << 1 << 0 << 0 << 63;
}

void tst_O_OSerialPortPLC::foundSettingIsRemembered()
{
    QFETCH(int, baudIndex);
    QFETCH(int, notEightBits);
    QFETCH(int, parity);
    QFETCH(int, stop);
    QFETCH(int, number);
    O_OSerialPortPLC search;
    search.init();
    search.calcCom(baudIndex, notEightBits, parity, stop);
    QCOMPARE(search.preferredList.first(), number);
    QCOMPARE(admin->keyValueStore()->getText(QStringLiteral("serialSave")), QString::number(number));
    // A fresh search has only the store to learn the number from, so this covers the way back as
    // well as the saving.
    O_OSerialPortPLC next;
    next.init();
    QCOMPARE(next.preferredList.first(), number);
}

void tst_O_OSerialPortPLC::noPortStopsAtTheFirstTick()
{
    O_OSerialPortPLC search;
    search.init();
    search.startSearch();
    KTRY_VERIFY(!search.searchTimer->isActive());
    // The tick gives up before it takes a candidate, so both counters still have their starting
    // values.
    QCOMPARE(search.candidate, 0);
    QCOMPARE(search.listPosition, 0);
}

void tst_O_OSerialPortPLC::searchEndsAfterTheLastCandidateAndLetsThePortsGo()
{
    PtyPair pair;
    QVERIFY2(pair.isOpen(), qPrintable(pair.errorString()));
    // The lister holds a reference to the local pair and must not be called after this test;
    // init() or cleanupTestCase() replaces it.
    O_OComCreator::instance()->setPortLister([&pair] { return QStringList{pair.pathA()}; });
    O_OSerialPortPLC search;
    search.init();
    search.getSerialPort();
    // Position -1 puts the search past its preferred list, so it goes on by number from 97. That
    // leaves two settings to try instead of all 99.
    search.candidate = 97;
    search.listPosition = -1;
    search.searchSerialPort(); // 97
    search.searchSerialPort(); // 98
    // Trying the last setting does not end the search. The port stays open for an answer until the
    // following tick finds no candidate left.
    QCOMPARE(search.testPorts.size(), 1);
    QVERIFY(search.testPorts.first()->isOpen());
    search.searchSerialPort(); // past the last: the end
    QVERIFY(!search.searchTimer->isActive());
    QVERIFY(search.testPorts.isEmpty());
    QVERIFY2(search.availablePorts.isEmpty(), "a deleted port stays in the list and would be used again");
    // QSerialPort opens a port exclusively, so this second open works only if the search has
    // really closed its own.
    QSerialPort again;
    again.setPortName(pair.pathA());
    QVERIFY2(again.open(QIODevice::ReadWrite), "the search keeps the port it gave up");
}

// Four ports tried at one setting; the far end of one of them speaks and
// the handler reports a controller: that port is kept, the rest let go.
QSerialPort* tst_O_OSerialPortPLC::findOn(O_OSerialPortPLC& search, const QStringList& names, int answering,
                                          const QString& version)
{
    // The names must come from the latest ptyNames() call, since the far end is looked up in
    // m_pairs by the same position. Any step that fails or takes longer than 5 seconds returns
    // nullptr.
    O_OComCreator::instance()->setPortLister([names] { return names; });
    search.init();
    search.getSerialPort();
    search.searchSerialPort();
    // Below, a position in testPorts stands for the same position in names. A port that did not
    // open would shift them, so a differing count ends the attempt.
    if (search.testPorts.size() != names.size())
        return nullptr;
    QSerialPort* expected = search.testPorts.at(answering);
    QSerialPort far;
    far.setPortName(m_pairs.at(answering)->pathB());
    if (!far.open(QIODevice::ReadWrite))
        return nullptr;
    // These bytes only make the port the answering one. The controller's data is filled in by hand
    // afterwards, and before deviceOnline is emitted, because the search records it on that
    // signal.
    far.write("Model:");
    if (!QTest::qWaitFor([&] { return search.answeringPort == expected; }, 5000))
        return nullptr;
    search.handler->model = QStringLiteral("PLC");
    search.handler->type = QStringLiteral("PLC-20x12");
    search.handler->versionText = version;
    search.handler->deviceId = QStringLiteral("0102030405060708090A0B0C");
    emit search.handler->deviceOnline();
    if (!QTest::qWaitFor([&] { return search.foundPort != nullptr; }, 5000))
        return nullptr;
    return search.foundPort;
}

void tst_O_OSerialPortPLC::foundPortIsKeptAndRecorded()
{
    const QStringList names = ptyNames(4);
    O_OSerialPortPLC search;
    QSerialPort* found = findOn(search, names, 2, QStringLiteral("5.7"));
    QVERIFY(found);
    QVERIFY(!search.searchTimer->isActive());
    QCOMPARE(found->objectName(), names.at(2));
    QVERIFY(found->isOpen());
    QCOMPARE(search.availablePorts, QList<QSerialPort*>{found});
    QVERIFY(search.testPorts.isEmpty());
    QVERIFY(!search.answeringPort);
    // 576000 8N1, the first candidate.
    QCOMPARE(admin->keyValueStore()->getText(QStringLiteral("serialSave")), QStringLiteral("0"));
    QCOMPARE(deviceRows(QStringLiteral("0102030405060708090A0B0C")), 1);
    QSqlQuery row;
    // Needs no WHERE: init() emptied the table and the search has added one row.
    QVERIFY(row.exec(QStringLiteral("SELECT Text1, Text3, Address, ComWay, ComName, Postscript FROM Device")));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("PLC"));
    QCOMPARE(row.value(1).toString(), QStringLiteral("5.7"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("01"));
    QCOMPARE(row.value(3).toString(), QStringLiteral("SerialPort"));
    QCOMPARE(row.value(4).toString(), names.at(2));
    QCOMPARE(row.value(5).toString(), search.handler->mergeInformation());
    // The ports that lost must be closed, not just forgotten, or these exclusive opens would fail.
    for (int i : {0, 1, 3}) {
        QSerialPort other;
        other.setPortName(names.at(i));
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(names.at(i) + " is still held by the search"));
    }
}

void tst_O_OSerialPortPLC::findingTheSameControllerAgainUpdatesItsRow()
{
    const QStringList names = ptyNames(2);
    {
        // The inner scope destroys the first search, and with it the port it kept, before the
        // second one opens the same names.
        O_OSerialPortPLC search;
        QVERIFY(findOn(search, names, 0, QStringLiteral("5.6")));
    }
    O_OSerialPortPLC search;
    QVERIFY(findOn(search, names, 1, QStringLiteral("5.8")));
    // The identifier is the same, so the second find must not add a row; port name and version are
    // overwritten with the newer values.
    QCOMPARE(deviceRows(QStringLiteral("0102030405060708090A0B0C")), 1);
    QSqlQuery row;
    QVERIFY(row.exec(QStringLiteral("SELECT Text3, ComName FROM Device")));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("5.8"));
    QCOMPARE(row.value(1).toString(), names.at(1));
}

QStringList tst_O_OSerialPortPLC::ptyNames(int count)
{
    // Ends the pairs of an earlier call, so names returned before must no longer be in use.
    m_pairs.clear();
    QStringList names;
    for (int i = 0; i < count; ++i) {
        m_pairs.push_back(std::make_unique<PtyPair>());
        if (!m_pairs.back()->isOpen())
            return QStringList();
        names.append(m_pairs.back()->pathA());
    }
    return names;
}

void tst_O_OSerialPortPLC::findsTheControllerOnOnePortOfFourAtALaterSetting()
{
    // Declared ahead of the search, so the pairs are destroyed after the ports that use them.
    std::vector<std::unique_ptr<PtyPair>> pairs;
    QStringList names;
    for (int i = 0; i < 4; ++i) {
        pairs.push_back(std::make_unique<PtyPair>());
        QVERIFY2(pairs.back()->isOpen(), qPrintable(pairs.back()->errorString()));
        names.append(pairs.back()->pathA());
    }
    O_OComCreator::instance()->setPortLister([names] { return names; });
    PlcSim controller;
    controller.setIdentifier(QByteArray::fromHex("0102030405060708090a0b0c"));
    // 230400 8N1 is candidate 18, the fourth of the preferred list.
    QVERIFY2(controller.openSerial(pairs[2]->pathB(), 230400), qPrintable(controller.errorString()));

    O_OSerialPortPLC search;
    search.init();
    QSignalSpy online(search.handler, &O_OComAdminBase::deviceOnline);
    search.startSearch();
    // The search first has to pass 0 and 6 (both 576000) and 12 (460800) without an answer before
    // it reaches 18 = 2 * 9 + 0, hence the generous limit.
    KTRY_VERIFY_WITH_TIMEOUT(search.foundPort, 20000);
    QVERIFY(!search.searchTimer->isActive());
    QCOMPARE(search.foundPort->objectName(), names.at(2));
    QCOMPARE(search.foundPort->baudRate(), 230400);
    QCOMPARE(search.availablePorts, QList<QSerialPort*>{search.foundPort});
    QVERIFY(search.testPorts.isEmpty());
    QCOMPARE(admin->keyValueStore()->getText(QStringLiteral("serialSave")), QStringLiteral("18"));
    QCOMPARE(search.preferredList.first(), 18);

    const QString id = search.handler->deviceId;
    QCOMPARE(id, QStringLiteral("0102030405060708090A0B0C"));
    QCOMPARE(deviceRows(id), 1);
    QSqlQuery row;
    QVERIFY(row.exec(QStringLiteral("SELECT ComWay, ComName, Address FROM Device")));
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("SerialPort"));
    QCOMPARE(row.value(1).toString(), names.at(2));
    QCOMPARE(row.value(2).toString(), QStringLiteral("01"));

    // The other three ports are free again.
    for (int i : {0, 1, 3}) {
        QSerialPort other;
        other.setPortName(names.at(i));
        QVERIFY2(other.open(QIODevice::ReadWrite), qPrintable(names.at(i)));
    }

    // A second search first asks the found port again; the answer stops it
    // without a second row.
    online.clear();
    search.startSearch();
    // Waiting for the signal first matters: a stopped timer alone would also fit a search that ran
    // out of candidates.
    KTRY_VERIFY(online.count() >= 1);
    KTRY_VERIFY(!search.searchTimer->isActive());
    QCOMPARE(deviceRows(id), 1);
    QVERIFY(search.foundPort);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end.
QTEST_MAIN(tst_O_OSerialPortPLC)
#include "tst_o_oserialportplc.moc"
