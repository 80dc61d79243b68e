#pragma once
// The rule of a TCP server that one controller dials and that speaks to that
// controller only (the Wi-Fi direct links): while a controller holds the link,
// only a connection from its own address may take it over (the controller
// dialling again after a drop the PC has not seen yet); any other host on the
// network is refused, or it would receive the next download, password frames
// included. A free link is taken by whoever dials first.

#include <QHostAddress>

namespace O_OTcpSingleController {

// `holder` is null while nobody holds the link.
inline bool mayTake(const QHostAddress& holder, const QHostAddress& newcomer)
{
    return holder.isNull() || holder.isEqual(newcomer, QHostAddress::TolerantConversion);
}

// The address as the link shows it to the user (an IPv4 address mapped into
// IPv6 shown as IPv4).
inline QString shown(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace O_OTcpSingleController
