#pragma once
// Where the cloud clients find the broker, and the client ids they present.

#include <QString>

namespace O_OMqttCloud {

// The KvIP address and KvPort, unless an endpoint was set.
QString brokerHost();
quint16 brokerPort();
// For deployments and tests: cloud clients made afterwards use it.
void setBroker(const QString& host, quint16 port);

// prefix + a new random UUID without braces.
QString newClientId(const QString& prefix);

}
