/*
 * Answers two kinds of question from constant tables, which gateway an address belongs to and
 * which boxes a device covers, and holds four settings in file-level variables. The two tables are
 * tied by row, column and device name: each device in the workshop table has a gateway entry
 * spelled the same way, so a rename has to be made in both. A setter only changes what later calls
 * return, and it notifies nobody. The tables are built during static initialisation, so call these
 * functions once main has started.
 */
#include "LightingPlan.h"

#include <QCoreApplication>

namespace LightingPlan {

namespace {

// The last byte is zero so that it can be compared with a masked address and joined with a host by
// OR: 0x7F000000 | 201 is 127.0.0.201.
constexpr quint32 loopbackNetwork = 0x7F000000; // 127.0.0.0

// A site with more than one network prefix is no installation we serve;
// 192.168.1 is where the gateways ship configured.
quint32 theSiteNetwork = 0xC0A80100;
quint16 theListenPort = defaultListenPort;
QHostAddress theListenAddress(QHostAddress::Any);
QString theProjectLabel = QStringLiteral("Lighting");

// Each host column uses 201 to 239 without a repeat, so a lookup in one plan has at most one
// match. The plans number the same device differently: host 202 is 2AL-1 on the site and 1AL-2 in
// the test plan. Names such as 1AL recur across workshops, hence the row and column in the key.
const QList<GatewayAddress> gatewayTable{
    {0, 0, QStringLiteral("1AL-1"), 201, 201},
    {0, 0, QStringLiteral("2AL-1"), 202, 203},
    {0, 0, QStringLiteral("3AL"), 203, 205},
    {0, 0, QStringLiteral("4AL-1"), 204, 206},
    {0, 0, QStringLiteral("5AL"), 205, 208},
    {0, 0, QStringLiteral("6AL"), 206, 209},
    {0, 0, QStringLiteral("1AL-2"), 236, 202},
    {0, 0, QStringLiteral("2AL-2"), 237, 204},
    {0, 0, QStringLiteral("4AL-2"), 238, 207},
    {0, 1, QStringLiteral("2AL"), 207, 210},
    {0, 1, QStringLiteral("3AL"), 208, 211},
    {0, 2, QStringLiteral("4AL-1"), 209, 212},
    {0, 2, QStringLiteral("4AL-2"), 210, 213},
    {0, 3, QStringLiteral("12AL-1"), 211, 214},
    {0, 3, QStringLiteral("12AL-2"), 212, 215},
    {0, 3, QStringLiteral("34AL-1"), 213, 216},
    {0, 3, QStringLiteral("34AL-2"), 214, 217},
    {0, 3, QStringLiteral("34AL-3"), 215, 218},
    {1, 0, QStringLiteral("12AL"), 216, 219},
    {1, 1, QStringLiteral("1AL"), 217, 220},
    {1, 2, QStringLiteral("1AL"), 218, 221},
    {1, 3, QStringLiteral("1AL"), 219, 222},
    {1, 4, QStringLiteral("1AL"), 220, 223},
    {1, 5, QStringLiteral("1AL"), 221, 224},
    {1, 6, QStringLiteral("1AL"), 222, 225},
    {2, 0, QStringLiteral("1AL"), 223, 226},
    {2, 0, QStringLiteral("2AL-1"), 224, 227},
    {2, 0, QStringLiteral("2AL-2"), 239, 228},
    {2, 1, QStringLiteral("1AL-1"), 225, 229},
    {2, 1, QStringLiteral("1AL-2"), 226, 230},
    {2, 1, QStringLiteral("2AL"), 227, 231},
    {2, 1, QStringLiteral("4AL-1"), 228, 232},
    {2, 1, QStringLiteral("4AL-2"), 229, 233},
    {2, 2, QStringLiteral("1AL"), 230, 234},
    {2, 2, QStringLiteral("2AL"), 231, 235},
    {2, 3, QStringLiteral("1AL"), 232, 236},
    {2, 3, QStringLiteral("1ALG"), 233, 237},
    {2, 3, QStringLiteral("2ALG"), 234, 238},
    {2, 3, QStringLiteral("2AL"), 235, 239},
};

// Device parts of a whole floor list.
DevicePart whole(int floor)
{
    return DevicePart{floor, 0, -1};
}

// Where devices split a floor, their parts must meet end to end: 34AL-1 takes boxes 0 to 2, 34AL-2
// boxes 3 to 5 and 34AL-3 the rest from 6. Moving one start means changing the count before it.
const QList<WorkshopLayout> workshopTable{
    {0, 0, "Punching and welding workshop", "冲焊车间", "",
     {5, 6, 4, 3, 2, 1},
     {{"5AL", {whole(5)}},
      {"6AL", {whole(6)}},
      {"4AL-1", {{4, 0, 6}}},
      {"4AL-2", {{4, 6, -1}}},
      {"3AL", {whole(3)}},
      {"2AL-1", {{2, 0, 5}}},
      {"2AL-2", {{2, 5, -1}}},
      {"1AL-1", {{1, 0, 5}}},
      {"1AL-2", {{1, 5, -1}}}}},
    {0, 1, "Painting workshop", "涂装车间", "1",
     {2, 3, 1},
     {{"3AL", {whole(2), whole(3)}}, {"2AL", {whole(1)}}}},
    {0, 2, "Painting workshop", "涂装车间", "2", {2, 3, 1}, {{"4AL-2", {whole(2), whole(3)}}, {"4AL-1", {whole(1)}}}},
    {0, 3, "Final assembly workshop", "总装车间", "",
     {4, 3, 2, 1},
     {{"12AL-1", {{1, 0, 4}, {2, 0, 4}}},
      {"12AL-2", {{1, 4, -1}, {2, 4, -1}}},
      {"34AL-1", {{3, 0, 3}, {4, 0, 3}}},
      {"34AL-2", {{3, 3, 3}, {4, 3, 3}}},
      {"34AL-3", {{3, 6, -1}, {4, 6, -1}}}}},
    {1, 0, "Die casting workshop", "压铸车间", "",
     {1, 2},
     {{"12AL", {whole(1), whole(2)}}}},
    {1, 1, "Electric assembly workshop", "电装车间", "",
     {1},
     {{"1AL", {whole(1)}}}},
    {1, 2, "Rain detection workshop", "淋雨检测车间",
     "", {1}, {{"1AL", {whole(1)}}}},
    {1, 3, "Commercialization workshop", "商品化车间", "",
     {1},
     {{"1AL", {whole(1)}}}},
    {1, 4, "Testing workshop", "测试车间", "", {1},
     {{"1AL", {whole(1)}}}},
    {1, 5, "PDI workshop", "PDI车间", "", {1},
     {{"1AL", {whole(1)}}}},
    {1, 6, "Comprehensive station building", "综合站房",
     "", {1}, {{"1AL", {whole(1)}}}},
    {2, 0, "PACK workshop", "PACK车间", "", {3, 1, 2},
     {{"2AL-1", {whole(3)}}, {"2AL-2", {whole(1)}}, {"1AL", {whole(2)}}}},
    {2, 1, "Modular workshop", "模块化车间", "",
     {3, 2, 1},
     {{"4AL-1", {{3, 0, 7}}}, {"4AL-2", {{3, 7, -1}}}, {"2AL", {whole(2)}}, {"1AL-1", {whole(1)}}}},
    {2, 2, "Comprehensive testing workshop",
     "综合检测车间1", "1", {2, 1},
     {{"1AL", {whole(2)}}, {"2AL", {whole(1)}}}},
    {2, 3, "Comprehensive testing workshop", "综合检测车间1", "2", {3, 2, 1},
     {{"2AL", {whole(3)}}, {"1ALG", {{2, 0, 3}}}, {"2ALG", {{2, 3, -1}}}, {"1AL", {whole(1)}}}},
};

} // namespace

const QList<GatewayAddress>& gateways()
{
    return gatewayTable;
}

bool gatewayAt(quint32 ipv4, GatewayKey* key)
{
    const quint32 network = ipv4 & 0xFFFFFF00;
    const int host = int(ipv4 & 0xFF);
    const bool site = network == theSiteNetwork;
    const bool test = network == loopbackNetwork;
    // On a false return the key keeps its old contents.
    if (!site && !test)
        return false;
    for (const GatewayAddress& gateway : gatewayTable) {
        if ((site && gateway.siteHost == host) || (test && gateway.testHost == host)) {
            *key = GatewayKey{gateway.row, gateway.column, gateway.device};
            return true;
        }
    }
    return false;
}

QHostAddress testAddress(int row, int column, const QString& device)
{
    for (const GatewayAddress& gateway : gatewayTable) {
        // The name must match exactly, including case.
        if (gateway.row == row && gateway.column == column && gateway.device == device)
            return QHostAddress(loopbackNetwork | quint32(gateway.testHost));
    }
    return QHostAddress();
}

const QList<WorkshopLayout>& workshops()
{
    return workshopTable;
}

const WorkshopLayout* workshop(int row, int column)
{
    // Iterating by reference matters: the returned pointer leads into the table itself and must
    // not be deleted.
    for (const WorkshopLayout& layout : workshopTable) {
        if (layout.row == row && layout.column == column)
            return &layout;
    }
    return nullptr;
}

quint16 listenPort()
{
    return theListenPort;
}

void setListenPort(quint16 port)
{
    theListenPort = port;
}

QHostAddress listenAddress()
{
    return theListenAddress;
}

void setListenAddress(const QHostAddress& address)
{
    theListenAddress = address;
}

quint32 siteNetwork()
{
    return theSiteNetwork;
}

void setSiteNetwork(quint32 network)
{
    theSiteNetwork = network & 0xFFFFFF00;
}

QString projectLabel()
{
    return theProjectLabel;
}

void setProjectLabel(const QString& label)
{
    theProjectLabel = label;
}

} // namespace LightingPlan
