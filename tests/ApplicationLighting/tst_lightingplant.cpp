// The site's inventory, its address plan and how each workshop's boxes are
// shared among its gateways.

#include "ApplicationLighting6In12Out.h"
#include "LightingPlan.h"

#include <QSet>
#include <QTest>

using FloorList = ApplicationLighting6In12Out::FloorList;

using Modules = QMap<int, int>;

// Checks the plan's static tables and the box lists against counts and samples written out by
// hand, without building a window. A box list is looked up by row, column and floor and holds
// pairs of a box name and a map from module address to lamp count. A device in the plan consists
// of parts, each a run of boxes on one floor; devicePairs joins these runs, so that what the
// devices serve can be compared with what the workshop holds. Gateway addresses are tested in both
// directions, from address to key and from key to address.
class tst_LightingPlant : public QObject
{
    Q_OBJECT
private slots:
    void boxCounts_data();
    void boxCounts();
    void generatedFloors_data();
    void generatedFloors();
    void fixedFloors_data();
    void fixedFloors();
    void keysOutsideTheTableAreEmpty_data();
    void keysOutsideTheTableAreEmpty();
    void listsAreIndependent();
    void addressPlan_data();
    void addressPlan();
    void everyHostIsUnique();
    void devicesShareEachWorkshopExactly();
    void deviceBoxLists_data();
    void deviceBoxLists();

private:
    static FloorList devicePairs(int row, int column, const QString& device);
    static int floorsOf(int row, int column);
};

// An unknown workshop counts as having no floors. In boxCounts the loop then does not run, and the
// total of 0 fails against the expected number.
int tst_LightingPlant::floorsOf(int row, int column)
{
    const LightingPlan::WorkshopLayout* layout = LightingPlan::workshop(row, column);
    return layout ? layout->floors.size() : 0;
}

// Joins the device's parts in plan order, which deviceBoxLists relies on. The workshop must be in
// the plan; an unknown device name gives an empty list.
FloorList tst_LightingPlant::devicePairs(int row, int column, const QString& device)
{
    FloorList pairs;
    const LightingPlan::WorkshopLayout* layout = LightingPlan::workshop(row, column);
    for (const LightingPlan::DeviceLayout& d : layout->devices) {
        if (d.name != device)
            continue;
        // The start counts from 0 within the floor's list: mid(5, 5) takes the sixth to the tenth
        // box. A count reaching past the end is cut short without an error, so a wrong part shows
        // up only in the comparisons of box names.
        for (const LightingPlan::DevicePart& part : d.parts)
            pairs += ApplicationLighting6In12Out::getWorkshopInfos(row, column, part.floor).mid(part.start, part.count);
    }
    return pairs;
}

void tst_LightingPlant::boxCounts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("boxes");
    // Each triple is row, column and number of boxes over all floors; the 15 workshops add up to
    // 209.
    const QList<QList<int>> rows{{0, 0, 52}, {0, 1, 14}, {0, 2, 13}, {0, 3, 37}, {1, 0, 7}, {1, 1, 4},
                                 {1, 2, 2},  {1, 3, 2},  {1, 4, 2},  {1, 5, 2},  {1, 6, 2}, {2, 0, 15},
                                 {2, 1, 30}, {2, 2, 8},  {2, 3, 19}};
    for (const QList<int>& r : rows)
        QTest::addRow("(%d, %d)", r[0], r[1]) << r[0] << r[1] << r[2];
}

void tst_LightingPlant::boxCounts()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, boxes);
    int count = 0;
    QSet<QString> names;
    // Takes the number of floors as the top floor, so floors must be numbered from 1 without gaps;
    // a gap would show as an empty list.
    for (int floor = 1; floor <= floorsOf(row, column); ++floor) {
        const FloorList list = ApplicationLighting6In12Out::getWorkshopInfos(row, column, floor);
        QVERIFY2(!list.isEmpty(), qPrintable(QStringLiteral("floor %1 is empty").arg(floor)));
        count += list.size();
        for (const auto& pair : list) {
            names.insert(pair.first);
            // A box has one or two modules, each with 12, 8 or 4 lamps.
            QVERIFY(!pair.second.isEmpty() && pair.second.size() <= 2);
            for (int lamps : pair.second)
                QVERIFY2(lamps == 12 || lamps == 8 || lamps == 4, qPrintable(pair.first));
        }
    }
    QCOMPARE(count, boxes);
    // The set drops repeated names, so it reaches the expected size only if no name occurs twice,
    // on whichever floors.
    QCOMPARE(names.size(), boxes); // box names are unique within a workshop
}

void tst_LightingPlant::generatedFloors_data()
{
    QTest::addColumn<int>("floor");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("lastModule");
    QStringList third;
    // This floor counts from 0: seven boxes with two modules each, hence 14 as the last address.
    // Floor 4 counts from 1, and its twelve boxes end at 24.
    for (int i = 0; i <= 6; ++i)
        third << QStringLiteral("3AL%1").arg(i);
    QStringList fourth;
    for (int i = 1; i <= 12; ++i)
        fourth << QStringLiteral("4AL%1").arg(i);
    QTest::newRow("floor 3 numbered 0 to 6") << 3 << third << 14;
    QTest::newRow("floor 4 ends with 4AL12 on 23 and 24") << 4 << fourth << 24;
}

void tst_LightingPlant::generatedFloors()
{
    QFETCH(int, floor);
    QFETCH(QStringList, names);
    QFETCH(int, lastModule);
    const FloorList list = ApplicationLighting6In12Out::getWorkshopInfos(0, 0, floor);
    QStringList got;
    for (int k = 0; k < list.size(); ++k) {
        got << list.at(k).first;
        // The box at position k has modules 2k + 1 and 2k + 2: 3AL6 at k = 6 has 13 and 14, 4AL12
        // at k = 11 has 23 and 24. The outer parentheses keep the macro from splitting the map at
        // its commas.
        QCOMPARE(list.at(k).second, (QMap<int, int>{{2 * k + 1, 12}, {2 * k + 2, 12}}));
    }
    QCOMPARE(got, names);
    // Reached only once the names match, so the list cannot be empty here. The last key of a QMap
    // is its highest.
    QCOMPARE(list.last().second.lastKey(), lastModule);
}

void tst_LightingPlant::fixedFloors_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("floor");
    // Position in the floor's list, counted from 0.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Modules>("modules");
    QTest::newRow("one module per box") << 1 << 5 << 1 << 1 << "1AL2" << QMap<int, int>{{2, 12}};
    QTest::newRow("strip order is not name order") << 0 << 3 << 2 << 5 << "2AL3" << QMap<int, int>{{5, 8}};
    QTest::newRow("address 18 on 1AL3-2") << 0 << 3 << 1 << 3 << "1AL3-2" << QMap<int, int>{{18, 8}};
    QTest::newRow("floor 6 ends with JCAL1") << 0 << 0 << 6 << 4 << "JCAL1" << QMap<int, int>{{8, 8}, {9, 8}};
    QTest::newRow("second name family restarts at 1") << 2 << 3 << 2 << 3 << "2ALG1" << QMap<int, int>{{1, 8}};
    QTest::newRow("4-lamp module") << 2 << 3 << 1 << 7 << "1AL15" << QMap<int, int>{{9, 4}};
    QTest::newRow("comprehensive station") << 1 << 6 << 1 << 1 << "KBAL" << QMap<int, int>{{3, 8}};
}

void tst_LightingPlant::fixedFloors()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, floor);
    QFETCH(int, index);
    QFETCH(QString, name);
    // The alias is needed because the comma in QMap<int, int> would split the macro's arguments.
    QFETCH(Modules, modules);
    const FloorList list = ApplicationLighting6In12Out::getWorkshopInfos(row, column, floor);
    // Ends the row with a plain failure before at() is called with a position outside the list.
    QVERIFY(index < list.size());
    QCOMPARE(list.at(index).first, name);
    QCOMPARE(list.at(index).second, modules);
}

void tst_LightingPlant::keysOutsideTheTableAreEmpty_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("floor");
    QTest::newRow("floor 0") << 0 << 0 << 0;
    QTest::newRow("negative floor") << 2 << 1 << -1;
    QTest::newRow("above the top floor") << 0 << 1 << 4;
    QTest::newRow("above the die casting floors") << 1 << 0 << 3;
    QTest::newRow("column beyond row 0") << 0 << 4 << 1;
    QTest::newRow("column beyond row 1") << 1 << 7 << 1;
    QTest::newRow("row 3") << 3 << 0 << 1;
    QTest::newRow("negative row") << -1 << 0 << 1;
}

void tst_LightingPlant::keysOutsideTheTableAreEmpty()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, floor);
    QVERIFY(ApplicationLighting6In12Out::getWorkshopInfos(row, column, floor).isEmpty());
}

void tst_LightingPlant::listsAreIndependent()
{
    FloorList first = ApplicationLighting6In12Out::getWorkshopInfos(2, 1, 3);
    const FloorList second = ApplicationLighting6In12Out::getWorkshopInfos(2, 1, 3);
    QCOMPARE(first, second);
    first[0].first = QStringLiteral("changed");
    first[0].second.insert(99, 4);
    // A fresh lookup must still equal the copy taken before the edit: changing a returned list, or
    // a module map inside it, must not reach later callers.
    QCOMPARE(ApplicationLighting6In12Out::getWorkshopInfos(2, 1, 3), second);
}

void tst_LightingPlant::addressPlan_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("known");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("device");
    QTest::newRow("test 204") << "127.0.0.204" << true << 0 << 0 << "2AL-2";
    QTest::newRow("test 201") << "127.0.0.201" << true << 0 << 0 << "1AL-1";
    // The two networks number their hosts differently: this key is host 230 on the test network
    // and 226 on the site's.
    QTest::newRow("test 230, a key without device") << "127.0.0.230" << true << 2 << 1 << "1AL-2";
    QTest::newRow("test 239") << "127.0.0.239" << true << 2 << 3 << "2AL";
    QTest::newRow("site 212") << "10.20.30.212" << true << 0 << 3 << "12AL-2";
    QTest::newRow("site 236") << "10.20.30.236" << true << 0 << 0 << "1AL-2";
    QTest::newRow("site 226, a key without device") << "10.20.30.226" << true << 2 << 1 << "1AL-2";
    // 200 and 240 lie directly outside the test hosts 201 to 239. The -1 and empty values in the
    // unknown rows are fillers that are not compared.
    QTest::newRow("test host below the plan") << "127.0.0.200" << false << -1 << -1 << "";
    QTest::newRow("test host above the plan") << "127.0.0.240" << false << -1 << -1 << "";
    QTest::newRow("loopback of another /24") << "127.0.1.204" << false << -1 << -1 << "";
    QTest::newRow("site host outside the plan") << "10.20.30.240" << false << -1 << -1 << "";
    QTest::newRow("another network") << "10.20.31.212" << false << -1 << -1 << "";
}

void tst_LightingPlant::addressPlan()
{
    QFETCH(QString, address);
    QFETCH(bool, known);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, device);
    const quint32 previous = LightingPlan::siteNetwork();
    LightingPlan::setSiteNetwork(QHostAddress(QStringLiteral("10.20.30.0")).toIPv4Address());
    LightingPlan::GatewayKey key;
    const bool found = LightingPlan::gatewayAt(QHostAddress(address).toIPv4Address(), &key);
    // Put back before the first comparison, since a failing QCOMPARE leaves the function at once
    // and would leave the changed network to later rows.
    LightingPlan::setSiteNetwork(previous);
    QCOMPARE(found, known);
    if (!known)
        return;
    QCOMPARE(key.row, row);
    QCOMPARE(key.column, column);
    QCOMPARE(key.device, device);
}

void tst_LightingPlant::everyHostIsUnique()
{
    QSet<int> site;
    QSet<int> test;
    QSet<QString> keys;
    for (const LightingPlan::GatewayAddress& g : LightingPlan::gateways()) {
        site.insert(g.siteHost);
        test.insert(g.testHost);
        keys.insert(QStringLiteral("%1 %2 %3").arg(g.row).arg(g.column).arg(g.device));
        QCOMPARE(LightingPlan::testAddress(g.row, g.column, g.device).toIPv4Address() & 0xFF, quint32(g.testHost));
    }
    QCOMPARE(LightingPlan::gateways().size(), 39);
    // Sets drop duplicates, so a size equal to the number of gateways proves each host and each
    // key unique.
    QCOMPARE(site.size(), 39);
    QCOMPARE(test.size(), 39);
    QCOMPARE(keys.size(), 39);
    // From 201 to 239 there are exactly 39 numbers, so 39 different hosts within these bounds
    // leave no gap.
    QCOMPARE(*std::min_element(test.begin(), test.end()), 201);
    QCOMPARE(*std::max_element(test.begin(), test.end()), 239);
}

// Every box of a workshop is served by exactly one device, and every device
// but the plan's (2, 1) "1AL-2" has its address.
void tst_LightingPlant::devicesShareEachWorkshopExactly()
{
    int deviceCount = 0;
    for (const LightingPlan::WorkshopLayout& layout : LightingPlan::workshops()) {
        QStringList all;
        for (int floor : layout.floors) {
            for (const auto& pair : ApplicationLighting6In12Out::getWorkshopInfos(layout.row, layout.column, floor))
                all << pair.first;
        }
        QStringList served;
        for (const LightingPlan::DeviceLayout& device : layout.devices) {
            ++deviceCount;
            const FloorList pairs = devicePairs(layout.row, layout.column, device.name);
            QVERIFY(!pairs.isEmpty());
            for (const auto& pair : pairs)
                served << pair.first;
            QVERIFY2(!LightingPlan::testAddress(layout.row, layout.column, device.name).isNull(),
                     qPrintable(device.name));
        }
        // Devices may take boxes in another order than the floors list them, so both sides are
        // sorted. They stay lists rather than sets, so a box served twice or not at all still
        // makes them differ.
        all.sort();
        served.sort();
        QCOMPARE(served, all);
    }
    // One less than the 39 gateways, because one address has a key but no device in the workshop
    // layouts.
    QCOMPARE(deviceCount, 38);
}

void tst_LightingPlant::deviceBoxLists_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("12AL-1: floor 1 then floor 2")
        << 0 << 3 << "12AL-1"
        << QStringList{"1AL1", "1AL2", "1AL3-1", "1AL3-2", "2AL1", "2AL2", "2AL4", "2AL5-1"};
    QTest::newRow("34AL-3: the rest of floors 3 and 4")
        << 0 << 3 << "34AL-3" << QStringList{"3AL7", "3AL8", "3AL9", "4AL7", "4AL8", "4AL9"};
    // Seven is also the box count of workshop (1, 0), so this one device serves all of it.
    QTest::newRow("12AL of die casting: seven boxes")
        << 1 << 0 << "12AL" << QStringList{"1AL1", "1AL2", "1AL3", "2AL1", "2AL2", "2AL3", "2AL4"};
    QTest::newRow("2ALG: the second family of floor 2")
        << 2 << 3 << "2ALG" << QStringList{"2ALG1", "2ALG2", "2ALG3", "2ALG4"};
    QTest::newRow("1AL-2 of the punching workshop: the second half")
        << 0 << 0 << "1AL-2" << QStringList{"1AL6", "1AL7", "1AL8", "1AL9", "1AL10"};
}

void tst_LightingPlant::deviceBoxLists()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, device);
    QFETCH(QStringList, boxes);
    QStringList got;
    for (const auto& pair : devicePairs(row, column, device))
        got << pair.first;
    // Compared unsorted, so the order of the parts and of the boxes within them counts too.
    QCOMPARE(got, boxes);
}

// No application object is created: the tests call static functions and need neither an event loop
// nor a window.
QTEST_APPLESS_MAIN(tst_LightingPlant)
#include "tst_lightingplant.moc"
