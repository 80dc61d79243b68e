#pragma once
// The site's fixed plans: which gateway address stands for which device,
// how each workshop's floors are shared among its devices, and the
// installation's settings of the link (listen endpoint, site network,
// project label).

#include <QHostAddress>
#include <QList>
#include <QString>

namespace LightingPlan {

// One device of the name table: (row, column, device name).
struct GatewayKey
{
    int row = -1;
    int column = -1;
    QString device;
};

struct GatewayAddress
{
    int row;
    int column;
    QString device;
    int siteHost; // last byte on the installation's network
    int testHost; // last byte on 127.0.0.0/24
};
const QList<GatewayAddress>& gateways();

// The key of a gateway's IPv4 source address in either plan; false for an
// address of neither plan.
bool gatewayAt(quint32 ipv4, GatewayKey* key);
// The address of a key in the test plan (127.0.0.host); null when none.
QHostAddress testAddress(int row, int column, const QString& device);

// Boxes [start, start + count) of one floor list (count -1: the rest).
struct DevicePart
{
    int floor;
    int start;
    int count;
};
struct DeviceLayout
{
    QString name;
    QList<DevicePart> parts;
};
struct WorkshopLayout
{
    int row;
    int column;
    const char* title;          // English source text, translated in the context ApplicationLighting6In12Out
    const char* disambiguation; // the Chinese text
    const char* suffix;
    QList<int> floors; // in build order
    QList<DeviceLayout> devices;
};
const QList<WorkshopLayout>& workshops();
// Null for a (row, column) outside the site.
const WorkshopLayout* workshop(int row, int column);

// Installation settings, read by the application when it starts.
constexpr quint16 defaultListenPort = 4000;
quint16 listenPort();
void setListenPort(quint16 port);
QHostAddress listenAddress();
void setListenAddress(const QHostAddress& address);
// The first three bytes of the site plan's addresses, as a.b.c.0.
quint32 siteNetwork();
void setSiteNetwork(quint32 network);
QString projectLabel();
void setProjectLabel(const QString& label);

} // namespace LightingPlan
