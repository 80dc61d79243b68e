#pragma once
// An Air724 4G module running our module-side Lua program, as the workspace
// sees it: behind one end of a pseudo-terminal pair (raw serial) and/or
// behind the mosquitto broker (topics "$<IMEI>/Receive" in, "$<IMEI>/Send"
// out, through Mqtt4GModuleSim's plumbing). One module core serves both.
//
// It answers the AT probe, runs the Lua chunk of an information query with
// Debian's Lua 5.3 over stub `misc` and `json` modules, and takes a script
// download: it checks the keys and the MD5 field, deciphers the script with
// the openssl command line and syntax-checks it with Lua before keeping it.
//
// Faults on demand: echo, silence, replies split or cut short, broken
// information replies, a reset in the middle of a download.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class Mqtt4GModuleSim;
class QJsonObject;

class Air724Sim
{
public:
    enum class InfoReply { Normal, Garbage, JsonArray, NoImei };
    // What a request asks for: the AT probe, an information query (a Lua
    // chunk run), a script download.
    enum class Request { Probe, Query, Download, Other };
    static Request requestKind(const QByteArray& request);

    explicit Air724Sim(const QString& imei = QStringLiteral("861234567890123"));
    ~Air724Sim();
    Air724Sim(const Air724Sim&) = delete;
    Air724Sim& operator=(const Air724Sim&) = delete;

    // Serves the serial line at this pty path (115200 8N1, raw).
    bool openSerial(const QString& path);
    void closeSerial();
    // Serves the cloud topics through the broker.
    bool startCloud(const QString& host, quint16 port);
    void stopCloud();
    bool cloudRunning() const;

    QString imei() const { return moduleImei; }
    // The key the module derives from the built-in key text and its IMEI.
    QByteArray cipherKey() const;

    // The module's answer to one whole request (empty: none); what both links use.
    QList<QByteArray> answer(const QByteArray& request);

    // Faults.
    void setEcho(bool on);
    // Nothing is answered until a request of `kind` has come, which goes
    // unanswered too: the silence is there for the request it is meant for,
    // however late that comes and whatever comes before it.
    void setSilentUntil(Request kind);
    void setSilentFromByte(qint64 offset); // nothing answered once this many bytes arrived
    void setSplit(int pieceSize);          // replies leave in pieces of this size
    void setCutShort(bool on);             // replies lose their second half
    void setInfoReply(InfoReply reply);
    // The next answer is preceded by these bytes, sent on their own: the
    // late reply of a controller the module relays.
    void sendFirst(const QByteArray& bytes);
    // The next download is dropped halfway; the module boots for `bootMs`
    // (silent), then answers again. On the cloud it leaves and rejoins.
    void resetDuringNextDownload(int bootMs);
    // While held, a download is answered only once the hold is released, as
    // by a module still writing a long script: a test looks at the tool
    // while it downloads, however fast the machine runs the rest.
    void holdDownloads(bool on);
    int downloadsWaiting() const;
    // Likewise for information queries: a test presses while the module is
    // still answering the press before.
    void holdQueries(bool on);
    int queriesWaiting() const;

    // What the module holds.
    int downloadCount() const;
    QString lastScript() const;
    QStringList lastResourceNames() const;
    QString lastError() const;
    int requestCount() const;
    qint64 bytesReceived() const { return received; }
    // Booting after a reset; on the cloud, until it is back on the broker.
    bool booting() const;

private:
    QByteArray infoAnswer(const QString& chunk);
    QByteArray downloadAnswer(const QJsonObject& object);
    QList<QByteArray> shaped(const QByteArray& reply);
    void serialLoop();
    void takeSerialBytes(const QByteArray& bytes);
    void writeSerial(const QByteArray& bytes);
    void startBoot(int bootMs, bool cloud);
    // Blocks the answer while `held`, counted in `waiting`.
    void waitWhileHeld(const bool& held, int& waiting);

    const QString moduleImei;
    mutable QMutex mutex;
    bool echo = false;
    std::optional<Request> silentUntil;
    qint64 silentFrom = -1;
    int splitSize = 0;
    bool cutShort = false;
    InfoReply infoReply = InfoReply::Normal;
    QByteArray first;
    int resetBootMs = -1;
    bool downloadsHeld = false;
    int waitingDownloads = 0;
    bool queriesHeld = false;
    int waitingQueries = 0;
    // Wakes held answers of either kind.
    QWaitCondition answerGate;
    int downloads = 0;
    QString script;
    QStringList resourceNames;
    QString error;
    int requests = 0;
    std::atomic<qint64> received{0};
    std::atomic<qint64> bootUntil{0};
    std::atomic<bool> rejoining{false};

    int serialFd = -1;
    int stopPipe[2] = {-1, -1};
    std::thread serialThread;
    QByteArray serialBuffer;

    std::unique_ptr<Mqtt4GModuleSim> cloud;
    QString cloudHost;
    quint16 cloudPort = 0;
    std::thread bootThread;
};
