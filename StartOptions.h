#pragma once
// What the command line may ask of a start: the endpoints an installation
// sets (cloud broker, HC25 configuration page), kept in the settings store,
// and which root to run instead of the main window.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class O_OKeyValueModel;
class QObject;
class QQuickWindow;

// A host with an optional port: "host", "host:port", "[v6]" or "[v6]:port".
struct Endpoint
{
    QString host;
    quint16 port = 0;
};

// Empty on success; otherwise what is wrong with the text.
QString parseEndpoint(const QString& text, quint16 defaultPort, Endpoint* endpoint);

struct StartOptions
{
    QString app;    // "--app NAME"; empty: the main window
    QString broker; // "--broker HOST[:PORT]"
    QString hc25;   // "--hc25 HOST[:PORT]"
    QString lightingListen; // "--lighting-listen HOST[:PORT]": the lighting server
    QString lightingSite;   // "--lighting-site A.B.C": the gateways' network
    QString lightingLabel;  // "--lighting-label TEXT": the site map's name
    QStringList arguments; // the plain arguments, for the root (a file to show)
    QString dtuBroker; // "--dtu-broker HOST[:PORT]"
    QString rigBase; // "--rig-base HOST": the rig's first zone controller
    // "--own-folder": a root that keeps its files in the working folder
    // works in a folder of its own in the user data folder instead.
    bool ownFolder = false;
    QStringList errors;
};

// Reads our own options out of argv and leaves every other argument to Qt.
StartOptions parseStartOptions(int argc, char** argv);

namespace Endpoints {
extern const QString brokerHostKey; // "CloudBrokerHost"
extern const QString brokerPortKey; // "CloudBrokerPort"
extern const QString hc25Key;       // "HC25Address"
extern const QString lightingListenKey; // "LightingListen"
extern const QString lightingSiteKey;   // "LightingSite"
extern const QString lightingLabelKey;  // "LightingLabel"
extern const QString dtuBrokerHostKey; // "DtuBrokerHost"
extern const QString dtuBrokerPortKey; // "DtuBrokerPort"
extern const QString rigZoneBaseKey; // "RigZoneBase"
constexpr quint16 defaultBrokerPort = 1884;

// Writes the endpoints the options name into the store; false with errors
// when one could not be written.
bool store(O_OKeyValueModel* store, const StartOptions& options, QStringList* errors);
// Reads the stored endpoints (defaults where none is stored) and hands them
// to the cloud clients, the HC25 page and the DTU test pages. Returns what could not be used.
QStringList apply(O_OKeyValueModel* store);
} // namespace Endpoints

// A root the program can run instead of its main window.
struct AppRoot
{
    QString name;
    QString description;
    // Makes the root's window after the common start-up from the plain
    // arguments; null if it could not.
    std::function<QObject*(const QStringList& arguments)> start;
    // Says a failure of the start-up (the settings store, the user folder)
    // in the root's own message place; empty: the line at the foot of its
    // window.
    std::function<void(QObject* root, const QString& text)> say = nullptr;
    // Keeps its files in the working folder under relative names (the rig,
    // the lighting groups).
    bool keepsFilesInWorkingFolder = false;
    // Its words are Chinese whatever the program's setting (the rig): the
    // program's and Qt's Chinese translations are loaded for it.
    bool chinese = false;
};

// Makes `dataFolder`/<root name> when missing and makes it the working
// folder. Empty on success; otherwise what went wrong, the working folder
// left as it was.
QString enterOwnFolder(const AppRoot& root, const QString& dataFolder);

// The main window of a root the start made: the window itself, or the one
// the root object holds or has shown.
QQuickWindow* rootWindowOf(QObject* root);

// What `root` says through its message place (AppRoot::say or the line at
// the foot of its window).
void sayInRoot(const AppRoot& entry, QObject* root, const QString& text);

const QList<AppRoot>& appRoots();
const AppRoot* findAppRoot(const QString& name);
// One line per root, "name  description".
QString appRootList();
