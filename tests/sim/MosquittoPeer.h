#pragma once
// What the simulators that talk to a broker through libmosquitto share:
// connecting on libmosquitto's own network thread, waiting until their
// subscription stands, and ending the connection.

#include <QString>

#include <functional>

struct mosquitto;

namespace MosquittoPeer {

// Connects the client (its callbacks already set), starts its network
// thread and waits until ready() holds; false after 5 s or on failure.
bool run(mosquitto* mosq, const QString& host, quint16 port, const std::function<bool()>& ready);
// Disconnects, stops the network thread and frees the client; null after.
void end(mosquitto*& mosq);

}
