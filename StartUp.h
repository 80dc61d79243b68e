#pragma once
// The process entry and everything that runs before the event loop.

#include <QString>
#include <QtGlobal>

class QApplication;
class QMessageLogContext;
class QObject;
class QQuickWindow;
class QTcpSocket;
class QThread;

// The GUI thread, recorded once set-up is done; null before.
extern QThread* mainThread;

// The program's real main: set-up, then the event loop; returns its exit code.
int qMain(int argc, char** argv);
// The one end of every run, whatever ended its event loop (the last
// window's close, a signal, a quit without a close), in this order: modal
// windows closed, every shown window's close path, the pending saves, the
// workers stopped behind their queues, within a bound. A save still
// unwritten then is said on standard error and kept in a recovery copy.
// Returns the status to end with: O_OUnsavedEdits::exitStatus after such a
// save, else `status`. A worker that did not stop in the bound is named on
// standard error, and the process ends here at once, with
// O_OShutdown::stuckWorkerStatus (or O_OUnsavedEdits::exitStatus after an
// unwritten save).
int shutDown(int status);
// Retires an optional start window and creates the application object.
void myMain(QQuickWindow* startWindow);
// The process-wide message handler: one line per message on standard error.
void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg);
void setGlobalFont(QApplication& app);
// The application font's family on a system of this type and version.
QString globalFontFamily(const QString& productType, const QString& productVersion);
void setEnableHighDpiScaling();
// Loads the Chinese translation when asked and records in the word table
// whether it is in force; the word table is made here on first use.
void installTranslator(bool load);
// The program's QML documents, the translation and the style settings.
void initApplicationResources();

// A Modbus TCP client that writes all ones, then all zeros, to two registers
// from address 0 every 200 ms and reconnects every 1000 ms while the peer is
// gone. A bench tool: it writes registers of whatever answers, so nothing in
// the program calls it. Returns its socket, which is never deleted.
QTcpSocket* autoConnectTcp(const QString& host = QStringLiteral("127.0.0.1"), quint16 port = 8080);
// Its pace, read when it is called; tests shorten it.
struct AutoConnectTcpPeriods
{
    int writeMs = 200;
    int reconnectMs = 1000;
};
extern AutoConnectTcpPeriods autoConnectTcpPeriods;
// Writes the object tree below root to the debug output.
void dumpObject(QObject* root);
