/*
 * Plays the module end of a serial line and of a broker connection, feeding both into answer(),
 * which turns one whole request into the list of byte pieces to send back. Serial bytes arrive on
 * a polling thread and are first cut into requests by takeSerialBytes(); broker requests come
 * through the handler set in startCloud(). Queries and downloads are run for real with lua5.3 and
 * openssl. Fault settings, counters and last results are shared with the test's thread under one
 * mutex, which is not recursive, so the helpers must be called with it released.
 */
#include "Air724Sim.h"

#include <utility>

#include "Mqtt4GModuleSim.h"
#include "OpenSslPeer.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The module-side program's copy of the built-in key text.
const char moduleKeyText[] = "3f9c0e7a51d2b86f4c0a9e3d7b15f62c8e0d4a9b3c71f5e2d8a06b4c9f1e7d3a2b5c";
const QByteArray atAnswer = QByteArrayLiteral("\r\n+CGMM: Air724UG\r\n\r\nOK\r\n");
constexpr int luaLimit = 10000;

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Lua stubs of the firmware functions and globals the query reads, and a
// json.encode for flat tables of strings.
QString luaPrelude(const QString& imei)
{
    // The first line is a placeholder swapped for the IMEI in single quotes, so its text must
    // match the replace() call exactly and the IMEI must hold no quote or backslash. Values are
    // encoded as strings and the parts are sorted, since pairs() has no fixed order: {b=1, a=2}
    // gives {"a":"2","b":"1"}.
    return QStringLiteral(
               "local imei = ...\n"
               "misc = { getVersion = function() return 'Luat_V0034_RDA8910' end,"
               " getSn = function() return 'SN724000001' end,"
               " getImei = function() return imei end,"
               " getModelType = function() return 'Air724UG' end,"
               " getMuid = function() return 'MUID0001' end }\n"
               "PROJECT = 'o_oAir724' VERSION = '1.0.5' KvProject = 'userScript' KvVersion = '2.1.0'\n"
               "local function quote(s) s = tostring(s) return '\"' .. s:gsub('[\\\\\"]', '\\\\%0') .. '\"' end\n"
               "json = { encode = function(t) local parts = {} for k, v in pairs(t) do"
               " parts[#parts + 1] = quote(k) .. ':' .. quote(v) end"
               " table.sort(parts) return '{' .. table.concat(parts, ',') .. '}' end }\n")
        .replace(QStringLiteral("local imei = ...\n"), QStringLiteral("local imei = '") + imei + QStringLiteral("'\n"));
}

struct LuaRun
{
    bool ok = false;
    QByteArray output;
    QString error;
};

// The module's Lua and openssl runs depend on their arguments and input
// only, and a test sends the same query and the same few scripts again and
// again: each is run once per process. A run that failed (a time-out on a
// busy machine, say) is not kept, so it runs again.
template<typename Run, typename Start>
Run rememberedRun(const QStringList& arguments, const QByteArray& input, Start start)
{
    // Statics of a template, so Lua and openssl runs each have a table of their own. Several
    // simulators and link threads may share them, hence the mutex.
    static QMutex guard;
    static QHash<QByteArray, Run> done;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& argument : arguments) {
        hash.addData(argument.toUtf8());
        // The zero byte marks where an argument ends; without it {"ab","c"} and {"a","bc"} would
        // share a key.
        hash.addData(QByteArray(1, '\0'));
    }
    hash.addData(input);
    const QByteArray key = hash.result();
    {
        QMutexLocker lock(&guard);
        const auto it = done.constFind(key);
        if (it != done.constEnd())
            return *it;
    }
    // Runs with the lock released, so a slow program does not hold up other lookups. Two threads
    // may then run the same thing at once, and the later insert replaces an equal result.
    const Run run = start();
    if (run.ok) {
        QMutexLocker lock(&guard);
        done.insert(key, run);
    }
    return run;
}

LuaRun runLua(const QString& program, const QByteArray& input)
{
    const QStringList arguments{QStringLiteral("-e"), program};
    return rememberedRun<LuaRun>(arguments, input, [&] {
        const TestSupport::ProgramRun done = TestSupport::runProgram(QStringLiteral("lua5.3"), arguments, input, luaLimit);
        LuaRun run;
        run.output = done.output;
        // A failure reported by the runner itself takes precedence over what Lua wrote to its
        // error output.
        run.error = done.failure.isEmpty() ? QString::fromUtf8(done.errorOutput).trimmed() : done.failure;
        run.ok = done.ok();
        return run;
    });
}

TestSupport::OpenSslRun runOpenSsl(const QStringList& arguments, const QByteArray& input)
{
    // The leading "openssl" is part of the cache key alone; the program gets the arguments without
    // it.
    return rememberedRun<TestSupport::OpenSslRun>(QStringList{QStringLiteral("openssl")} + arguments, input,
                                                  [&] { return TestSupport::runOpenSsl(arguments, input); });
}

QByteArray answerObject(const QString& text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("o_oMainLua"), text}}).toJson(QJsonDocument::Compact);
}

// Length of the JSON object at the start of bytes, or 0 while it is not whole.
int objectLength(const QByteArray& bytes)
{
    // Brackets inside strings do not count towards the depth: for {"a":"}"}x the brace at index 6
    // is skipped and the one at index 8 closes the object, giving length 9.
    int depth = 0;
    bool inString = false;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string. If the
            // backslash is the last byte so far, the loop ends and the result is 0.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            ++depth;
        else if ((c == '}' || c == ']') && --depth == 0)
            return i + 1;
    }
    return 0;
}

} // namespace

Air724Sim::Air724Sim(const QString& imei)
    : moduleImei(imei)
{
}

Air724Sim::~Air724Sim()
{
    closeSerial();
    // Destroying a joinable std::thread ends the process, and this thread still uses the cloud
    // object, so it is joined while that object exists.
    if (bootThread.joinable())
        bootThread.join();
    stopCloud();
}

QByteArray Air724Sim::cipherKey() const
{
    // The MD5 covers the decoded key bytes followed by the IMEI digits. Its 16 raw bytes are just
    // the size of an AES-128 key.
    return QCryptographicHash::hash(QByteArray::fromHex(moduleKeyText) + moduleImei.toUtf8(),
                                    QCryptographicHash::Md5);
}

// ------------------------------------------------------------------ core

Air724Sim::Request Air724Sim::requestKind(const QByteArray& request)
{
    // Looks at the first bytes alone, so it also works on a request that is still arriving, as
    // takeSerialBytes() needs. The key must come first in the object, with no space before it.
    if (request.startsWith("AT"))
        return Request::Probe;
    // "o_oRunLua" on the cloud, "o_oRunLuaCom" on the serial line.
    if (request.startsWith("{\"o_oRunLua"))
        return Request::Query;
    if (request.startsWith("{\"o_oMainLua\""))
        return Request::Download;
    return Request::Other;
}

QList<QByteArray> Air724Sim::answer(const QByteArray& request)
{
    {
        QMutexLocker lock(&mutex);
        // Counted before the silence checks, so requestCount() includes requests that get no
        // answer.
        ++requests;
        if (nowMs() < bootUntil)
            return {};
        if (silentUntil) {
            if (requestKind(request) == *silentUntil)
                silentUntil.reset();
            return {};
        }
        // Both links add a request's bytes to received before calling answer(), so the request
        // that reaches the offset is silenced itself: with an offset of 100, a first request of
        // 100 bytes gets nothing.
        if (silentFrom >= 0 && received >= silentFrom)
            return {};
    }
    QByteArray reply;
    if (request.startsWith("AT+CGMM")) {
        reply = atAnswer;
    } else {
        // Text that is not a JSON object, such as another AT command, parses to an empty object
        // and leaves the reply empty.
        QJsonParseError parseError;
        const QJsonObject object = QJsonDocument::fromJson(request, &parseError).object();
        const QString query = object.contains(QStringLiteral("o_oRunLuaCom")) ? QStringLiteral("o_oRunLuaCom")
                                                                               : QStringLiteral("o_oRunLua");
        if (object.contains(query)) {
            // Blocks the calling link's thread with the mutex released, before any Lua or openssl
            // work begins.
            waitWhileHeld(queriesHeld, waitingQueries);
            reply = infoAnswer(object.value(query).toString());
        } else if (object.contains(QStringLiteral("o_oMainLua"))) {
            waitWhileHeld(downloadsHeld, waitingDownloads);
            reply = downloadAnswer(object);
        }
    }
    QByteArray whole;
    {
        QMutexLocker lock(&mutex);
        // An AT request is echoed without its last byte: "AT+CGMM\r\n" comes back as "AT+CGMM\r".
        // The echo is joined to the reply before shaping, so cutting and splitting treat the two
        // as one.
        if (echo)
            whole = request.startsWith("AT") ? request.left(request.size() - 1) : request;
    }
    QList<QByteArray> pieces = shaped(whole + reply);
    QMutexLocker lock(&mutex);
    // Added after shaping, so these bytes are neither cut nor split. A request without an answer
    // leaves them waiting for the next one that has one.
    if (!first.isEmpty() && !pieces.isEmpty())
        pieces.prepend(std::exchange(first, QByteArray()));
    return pieces;
}

void Air724Sim::sendFirst(const QByteArray& bytes)
{
    QMutexLocker lock(&mutex);
    first = bytes;
}

QByteArray Air724Sim::infoAnswer(const QString& chunk)
{
    // Copied out so that the Lua run below does not hold the mutex and the test can read the
    // counters meanwhile.
    InfoReply kind;
    {
        QMutexLocker lock(&mutex);
        kind = infoReply;
    }
    switch (kind) {
    case InfoReply::Garbage:
        return QByteArrayLiteral("\x01\x02garbage}{");
    case InfoReply::JsonArray:
        return QByteArrayLiteral("[\"Air724UG\"]");
    default:
        break;
    }
    // The chunk travels on standard input and so needs no quoting. It must return a string or
    // number for io.write; a syntax error or any other return value makes the run fail.
    const LuaRun run = runLua(luaPrelude(moduleImei)
                                  + QStringLiteral("local f = assert(load(io.read('a'))) io.write(f())"),
                              chunk.toUtf8());
    if (!run.ok) {
        QMutexLocker lock(&mutex);
        error = run.error;
        return answerObject(run.error);
    }
    if (kind == InfoReply::NoImei) {
        QJsonObject object = QJsonDocument::fromJson(run.output).object();
        object.remove(QStringLiteral("imei"));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    }
    return run.output;
}

QByteArray Air724Sim::downloadAnswer(const QJsonObject& object)
{
    // The checks below run in order, and each failure stores its error and leaves the script,
    // resource names and download count of the last good download untouched.
    const QByteArray b64 = object.value(QStringLiteral("o_oMainLua")).toString().toLatin1();
    // The digest is taken over the base64 text, not the decoded bytes. Its 32 upper-case hex
    // digits are then base64-encoded themselves, giving 44 characters.
    const QByteArray md5 =
        QCryptographicHash::hash(b64, QCryptographicHash::Md5).toHex().toUpper().toBase64();
    if (object.value(QStringLiteral("o_oMainLuaMD5")).toString().toLatin1() != md5) {
        QMutexLocker lock(&mutex);
        error = QStringLiteral("MD5 mismatch");
        return answerObject(error);
    }
    // With -nopad openssl leaves the padding in the output, where the zero bytes are stripped
    // below; the input must then be a multiple of 16 bytes.
    const TestSupport::OpenSslRun plain = runOpenSsl(
        {QStringLiteral("enc"), QStringLiteral("-d"), QStringLiteral("-aes-128-ecb"), QStringLiteral("-K"),
         QString::fromLatin1(cipherKey().toHex()), QStringLiteral("-nopad")},
        QByteArray::fromBase64(b64));
    if (!plain.ok) {
        QMutexLocker lock(&mutex);
        error = QStringLiteral("decipher failed: ") + plain.error;
        return answerObject(error);
    }
    QByteArray bytes = plain.output;
    // Has to precede the frame check, as the padding hides the closing line feed. "\nprint(1)\n"
    // is 10 bytes, filled with 6 zeros to 16; stripping zeros and frame leaves the 8 bytes of
    // print(1).
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    if (!bytes.startsWith('\n') || !bytes.endsWith('\n')) {
        QMutexLocker lock(&mutex);
        error = QStringLiteral("script not framed by line feeds");
        return answerObject(error);
    }
    bytes = bytes.mid(1, bytes.size() - 2);
    // load() compiles the script without running it, so only syntax is checked here.
    const LuaRun check = runLua(QStringLiteral("assert(load(io.read('a'), 'script'))"), bytes);
    // Taken after the Lua run and held to the end, so that a reader never sees the new count with
    // the old script.
    QMutexLocker lock(&mutex);
    if (!check.ok) {
        error = check.error;
        return answerObject(QStringLiteral("Syntax error: ") + check.error);
    }
    ++downloads;
    script = QString::fromUtf8(bytes);
    resourceNames = object.value(QStringLiteral("o_oResFile")).toObject().keys();
    error.clear();
    return answerObject(QStringLiteral("Download succeeded, %1 bytes").arg(bytes.size()));
}

QList<QByteArray> Air724Sim::shaped(const QByteArray& reply)
{
    // An empty list, not a list of one empty piece: answer() relies on it to keep the bytes of
    // sendFirst() for a later reply.
    if (reply.isEmpty())
        return {};
    QMutexLocker lock(&mutex);
    // Cut first, split afterwards: a 20-byte reply cut short keeps 10 bytes, and a split size of 4
    // sends them as 4, 4 and 2.
    const QByteArray sent = cutShort ? reply.left(reply.size() / 2) : reply;
    if (splitSize <= 0)
        return {sent};
    QList<QByteArray> pieces;
    for (int at = 0; at < sent.size(); at += splitSize)
        pieces << sent.mid(at, splitSize);
    return pieces;
}

// ------------------------------------------------------------------ serial

bool Air724Sim::openSerial(const QString& path)
{
    // Ends an earlier line and its thread first. This also releases both holds, so a test has to
    // set a hold after opening the line.
    closeSerial();
    // O_NOCTTY keeps the pty from becoming the process's controlling terminal. With O_NONBLOCK a
    // full line shows up as EAGAIN, which writeSerial() handles.
    serialFd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (serialFd < 0)
        return false;
    termios t{};
    ::tcgetattr(serialFd, &t);
    ::cfmakeraw(&t);
    ::cfsetispeed(&t, B115200);
    ::cfsetospeed(&t, B115200);
    ::tcsetattr(serialFd, TCSANOW, &t);
    // The pipe must exist before the thread starts, because serialLoop() polls its read end to
    // learn when to stop.
    if (::pipe(stopPipe) != 0) {
        ::close(serialFd);
        serialFd = -1;
        return false;
    }
    serialThread = std::thread([this] { serialLoop(); });
    return true;
}

void Air724Sim::closeSerial()
{
    // A held answer would keep the serial thread from its end.
    holdDownloads(false);
    holdQueries(false);
    if (serialThread.joinable()) {
        const char stop = 1;
        (void)!::write(stopPipe[1], &stop, 1);
        // Joined before the descriptors are closed, so the thread cannot poll or read a number
        // that has been closed or reused.
        serialThread.join();
    }
    for (int& fd : stopPipe) {
        if (fd >= 0)
            ::close(fd);
        // Marks the end as closed, so that a second closeSerial(), as from the destructor, does
        // nothing here.
        fd = -1;
    }
    if (serialFd >= 0)
        ::close(serialFd);
    serialFd = -1;
    serialBuffer.clear();
}

void Air724Sim::serialLoop()
{
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{serialFd, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return;
        // A hang-up alone makes poll() return at once for as long as it lasts; the pause keeps the
        // loop from spinning until the far end is back.
        if (!(fds[0].revents & POLLIN)) {
            QThread::msleep(5);
            continue;
        }
        const ssize_t got = ::read(serialFd, buffer, sizeof buffer);
        if (got > 0)
            takeSerialBytes(QByteArray(buffer, int(got)));
    }
}

void Air724Sim::takeSerialBytes(const QByteArray& bytes)
{
    received += bytes.size();
    // Bytes that arrive during a boot are counted but dropped, so a request sent then has to be
    // sent again.
    if (nowMs() < bootUntil)
        return;
    serialBuffer += bytes;
    int bootMs = -1;
    {
        QMutexLocker lock(&mutex);
        // Half a download in, the module resets and loses what it had.
        if (resetBootMs >= 0 && requestKind(serialBuffer) == Request::Download && serialBuffer.size() > 64) {
            // Decided before any request is cut out, so a download that arrived whole is dropped
            // as well. Setting -1 disarms the fault after one use.
            bootMs = resetBootMs;
            resetBootMs = -1;
        }
    }
    if (bootMs >= 0) {
        serialBuffer.clear();
        startBoot(bootMs, false);
        return;
    }
    // One read may bring several requests or part of one: whole ones are answered in turn, and an
    // unfinished rest stays in the buffer for the next call.
    for (;;) {
        // Drops stray bytes up to the next possible start of a request, such as line ends left
        // between two of them.
        while (!serialBuffer.isEmpty() && serialBuffer.at(0) != 'A' && serialBuffer.at(0) != '{')
            serialBuffer.remove(0, 1);
        QByteArray request;
        if (serialBuffer.startsWith('A')) {
            const int end = serialBuffer.indexOf("\r\n");
            if (end < 0)
                return;
            request = serialBuffer.left(end + 2);
        } else if (serialBuffer.startsWith('{')) {
            const int length = objectLength(serialBuffer);
            if (length == 0)
                return;
            request = serialBuffer.left(length);
        } else {
            return;
        }
        serialBuffer.remove(0, request.size());
        for (const QByteArray& piece : answer(request))
            writeSerial(piece);
    }
}

void Air724Sim::writeSerial(const QByteArray& bytes)
{
    int splitAt;
    {
        QMutexLocker lock(&mutex);
        splitAt = splitSize;
    }
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(serialFd, data, size_t(left));
        // The line's buffer is full; wait for the far end to read some, then go on with the unsent
        // rest.
        if (n < 0 && errno == EAGAIN) {
            QThread::msleep(1);
            continue;
        }
        if (n <= 0)
            return;
        data += n;
        left -= n;
    }
    // Pieces reach the far end as chunks of their own.
    if (splitAt > 0)
        QThread::msleep(10);
}

void Air724Sim::startBoot(int bootMs, bool onCloud)
{
    bootUntil = nowMs() + bootMs;
    if (!onCloud)
        return;
    // Assigning to a std::thread that is still joinable ends the process, so the previous boot is
    // waited for.
    if (bootThread.joinable())
        bootThread.join();
    // The network thread delivered the download: leave and rejoin from a
    // thread of our own.
    rejoining = true;
    bootThread = std::thread([this, bootMs] {
        cloud->stop();
        QThread::msleep(bootMs);
        cloud->start(cloudHost, cloudPort);
        rejoining = false;
    });
}

// ------------------------------------------------------------------ cloud

bool Air724Sim::startCloud(const QString& host, quint16 port)
{
    // Kept for the rejoin after a reset, which starts the cloud again with the same host and port.
    cloudHost = host;
    cloudPort = port;
    cloud = std::make_unique<Mqtt4GModuleSim>(moduleImei);
    cloud->setHandler([this](const QByteArray& request) -> QList<QByteArray> {
        received += request.size();
        int bootMs = -1;
        {
            QMutexLocker lock(&mutex);
            // Requests arrive whole here, so there is no size to wait for as on the serial line:
            // the download is dropped and the boot begins.
            if (resetBootMs >= 0 && requestKind(request) == Request::Download) {
                bootMs = resetBootMs;
                resetBootMs = -1;
            }
        }
        if (bootMs >= 0) {
            startBoot(bootMs, true);
            return {};
        }
        return answer(request);
    });
    return cloud->start(host, port);
}

void Air724Sim::stopCloud()
{
    holdDownloads(false);
    holdQueries(false);
    // Joined before the stop below; otherwise a boot still under way could start the cloud again
    // after it.
    if (bootThread.joinable())
        bootThread.join();
    if (cloud)
        cloud->stop();
}

bool Air724Sim::cloudRunning() const
{
    return cloud != nullptr;
}

// ------------------------------------------------------------------ faults

void Air724Sim::setEcho(bool on)
{
    QMutexLocker lock(&mutex);
    echo = on;
}

void Air724Sim::setSilentUntil(Request kind)
{
    QMutexLocker lock(&mutex);
    silentUntil = kind;
}

void Air724Sim::setSilentFromByte(qint64 offset)
{
    QMutexLocker lock(&mutex);
    silentFrom = offset;
}

void Air724Sim::setSplit(int pieceSize)
{
    QMutexLocker lock(&mutex);
    splitSize = pieceSize;
}

void Air724Sim::setCutShort(bool on)
{
    QMutexLocker lock(&mutex);
    cutShort = on;
}

void Air724Sim::setInfoReply(InfoReply reply)
{
    QMutexLocker lock(&mutex);
    infoReply = reply;
}

void Air724Sim::resetDuringNextDownload(int bootMs)
{
    QMutexLocker lock(&mutex);
    resetBootMs = bootMs;
}

void Air724Sim::waitWhileHeld(const bool& held, int& waiting)
{
    // Waiting releases the mutex, so the test can read the count and lift the hold. Both kinds
    // share one gate, so a release of queries also wakes held downloads; the loop rereads the flag
    // and sends those back to wait.
    QMutexLocker lock(&mutex);
    ++waiting;
    while (held)
        answerGate.wait(&mutex);
    --waiting;
}

void Air724Sim::holdDownloads(bool on)
{
    QMutexLocker lock(&mutex);
    downloadsHeld = on;
    if (!on)
        answerGate.wakeAll();
}

int Air724Sim::downloadsWaiting() const
{
    QMutexLocker lock(&mutex);
    return waitingDownloads;
}

void Air724Sim::holdQueries(bool on)
{
    QMutexLocker lock(&mutex);
    queriesHeld = on;
    if (!on)
        answerGate.wakeAll();
}

int Air724Sim::queriesWaiting() const
{
    QMutexLocker lock(&mutex);
    return waitingQueries;
}

int Air724Sim::downloadCount() const
{
    QMutexLocker lock(&mutex);
    return downloads;
}

QString Air724Sim::lastScript() const
{
    QMutexLocker lock(&mutex);
    return script;
}

QStringList Air724Sim::lastResourceNames() const
{
    QMutexLocker lock(&mutex);
    return resourceNames;
}

QString Air724Sim::lastError() const
{
    // A successful download clears this text; a successful query leaves it as it was.
    QMutexLocker lock(&mutex);
    return error;
}

int Air724Sim::requestCount() const
{
    QMutexLocker lock(&mutex);
    return requests;
}

bool Air724Sim::booting() const
{
    // The deadline alone covers a serial reset. On the cloud the flag stays set until the restart
    // call has returned, which may be later than the deadline.
    return nowMs() < bootUntil || rejoining;
}
