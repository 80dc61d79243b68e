// Every reader of what a peer sends, old against new, over streams that
// never give it what it waits for: noise, a start that never ends, and near
// misses; 64 KiB, 1 MiB and 16 MiB of it, in one read, in 4 KiB reads and
// in one-byte reads. A reader is linear when bytes/s stays flat as the size
// grows; `held` is the most it kept between reads (the link's bound is 4096).
//
// Readers (first argument of each benchmark):
//  - JSON answers: the old read (the driver's cut to the first bracket,
//    then the whole buffer parsed at every read) against the scanner;
//  - upload start: the old drop of one byte at a time against the one cut;
//  - device framer: the framer at every read (as the device called it)
//    against the device, which stops reading a start that can never end;
//  - a page's condition: the same, through the device's page path.
// The old readers are kept here as they were; they run on the sizes they
// finish in seconds.

#include "BenchQtMain.h"

#include "O_OComAdminPlus.h"
#include "O_ODevice.h"
#include "O_ODeviceFramer.h"
#include "O_OJsonScanner.h"
#include "O_OPlcProtocol.h"
#include "O_OSender.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

constexpr int kBound = O_OComAdminPlus::defaultLongestReply;
constexpr int kChunk = 4096;

enum Kind { Noise, Endless, NearMiss };
enum Reads { OneRead = 0, Reads4KiB = 1, OneByte = 2 };

int readSizeOf(int reads, int size)
{
    return reads == OneRead ? size : reads == Reads4KiB ? kChunk : 1;
}

// Feeds `stream` to `read` in reads of the given kind; counts what was held.
template <typename Read>
void feed(benchmark::State& state, const QByteArray& stream, int reads, Read read)
{
    const int step = readSizeOf(reads, stream.size());
    qint64 held = 0;
    for (auto _ : state) {
        held = 0;
        for (int at = 0; at < stream.size(); at += step)
            held = std::max<qint64>(held, read(QByteArray::fromRawData(stream.constData() + at,
                                                                       std::min(step, int(stream.size()) - at))));
    }
    state.counters["held"] = double(held);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

// ---------------------------------------------------------------- JSON answers

QByteArray jsonStream(int kind, int size)
{
    switch (kind) {
    case Noise: // a relayed controller's replies of values without brackets
        return QByteArray(size, '\x55');
    case Endless: // a string that never closes
        return QByteArray("{\"a\":\"") + QByteArray(size - 6, 'x');
    default: { // starts that fail a few bytes in: a Modbus reply of 123, again and again
        const QByteArray miss = QByteArray::fromHex("010304007B0001CBCD");
        QByteArray stream;
        while (stream.size() < size)
            stream += miss;
        return stream.left(size);
    }
    }
}

// The driver's read as it was: the front cut to the first bracket, then the
// whole buffer parsed at every read (and the first document taken).
qint64 oldJsonRead(QByteArray& buffer, const QByteArray& bytes)
{
    buffer.append(bytes);
    const int brace = buffer.indexOf('{');
    const int bracket = buffer.indexOf('[');
    const int start = brace < 0 ? bracket : bracket < 0 ? brace : qMin(brace, bracket);
    buffer.remove(0, start < 0 ? buffer.size() : start);
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(buffer, &error);
    int parsed = buffer.size();
    if (error.error == QJsonParseError::GarbageAtEnd) {
        QJsonParseError first;
        const QJsonDocument head = QJsonDocument::fromJson(buffer.left(error.offset), &first);
        if (first.error == QJsonParseError::NoError) {
            parsed = error.offset;
            document = head;
            error = first;
        }
    }
    if (error.error == QJsonParseError::NoError && !document.isEmpty())
        buffer.remove(0, parsed);
    return buffer.size();
}

void jsonOld(benchmark::State& state)
{
    const QByteArray stream = jsonStream(int(state.range(0)), int(state.range(1)));
    QByteArray buffer;
    feed(state, stream, int(state.range(2)), [&](const QByteArray& bytes) { return oldJsonRead(buffer, bytes); });
}

void jsonNew(benchmark::State& state)
{
    const QByteArray stream = jsonStream(int(state.range(0)), int(state.range(1)));
    QByteArray buffer;
    O_OJsonScanner scanner;
    feed(state, stream, int(state.range(2)), [&](const QByteArray& bytes) {
        buffer.append(bytes);
        scanner.scan(buffer, kBound);
        return buffer.size();
    });
}

// ---------------------------------------------------------------- upload start

QByteArray uploadStream(int kind, int size)
{
    switch (kind) {
    case Noise:
        return QByteArray(size, '\x55');
    case Endless: // an image head, then an image that never ends (the image's reader takes it)
        return O_OPlcProtocol::uploadImageHead() + QByteArray(size - 2, '\x55');
    default: { // the head's first byte, not its second
        QByteArray stream;
        while (stream.size() < size)
            stream += QByteArray::fromHex("E100");
        return stream.left(size);
    }
    }
}

qint64 oldUploadRead(QByteArray& buffer, const QByteArray& bytes)
{
    buffer.append(bytes);
    while (buffer.size() > 2 && !buffer.startsWith(O_OPlcProtocol::uploadImageHead()))
        buffer.remove(0, 1);
    const qint64 held = buffer.size();
    // The image's reader keeps a started image; the start finder is timed here.
    if (buffer.startsWith(O_OPlcProtocol::uploadImageHead()))
        buffer.truncate(2);
    return held;
}

void uploadOld(benchmark::State& state)
{
    const QByteArray stream = uploadStream(int(state.range(0)), int(state.range(1)));
    QByteArray buffer;
    feed(state, stream, int(state.range(2)), [&](const QByteArray& bytes) { return oldUploadRead(buffer, bytes); });
}

void uploadNew(benchmark::State& state)
{
    const QByteArray stream = uploadStream(int(state.range(0)), int(state.range(1)));
    QByteArray buffer;
    feed(state, stream, int(state.range(2)), [&](const QByteArray& bytes) {
        buffer.append(bytes);
        O_OPlcProtocol::cutToUploadImage(buffer);
        const qint64 held = buffer.size();
        if (buffer.startsWith(O_OPlcProtocol::uploadImageHead()))
            buffer.truncate(2);
        return held;
    });
}

// ---------------------------------------------------------------- device framer and page condition

// The older controller's restart reply (F9 A0, two bytes, F9) as the device
// waits for it; a page waits for "OK ... CR LF".
O_ODeviceFramer::Condition restart()
{
    O_ODeviceFramer::Condition c;
    c.headBytes = {QByteArray::fromHex("F9A0")};
    c.expectSizes = {4};
    c.backBytes = {QByteArray::fromHex("F9")};
    c.minSize = 4;
    return c;
}

O_ODeviceFramer::Condition page()
{
    O_ODeviceFramer::Condition c;
    c.headBytes = {QByteArrayLiteral("OK")};
    c.expectSizes = {-1};
    c.backBytes = {QByteArrayLiteral("\r\n")};
    return c;
}

QByteArray frameStream(bool isPage, int kind, int size)
{
    const QByteArray head = isPage ? QByteArrayLiteral("OK") : QByteArray::fromHex("F9A0");
    switch (kind) {
    case Noise:
        return QByteArray(size, '\x55');
    case Endless:
        return head + QByteArray(size - 2, '\x55');
    default: { // the head's first byte, not its second
        const QByteArray miss = head.left(1) + '\x55';
        QByteArray stream;
        while (stream.size() < size)
            stream += miss;
        return stream.left(size);
    }
    }
}

class RestartDevice : public O_ODevice
{
public:
    void createCondition() override
    {
        const O_ODeviceFramer::Condition c = restart();
        headBytes = c.headBytes;
        expectSizes = c.expectSizes;
        backBytes = c.backBytes;
        minSize = c.minSize;
    }
};

void framerOld(benchmark::State& state)
{
    const bool isPage = state.range(3) != 0;
    const QByteArray stream = frameStream(isPage, int(state.range(0)), int(state.range(1)));
    QByteArray buffer;
    feed(state, stream, int(state.range(2)), [&](const QByteArray& bytes) {
        buffer.append(bytes);
        // The device set its condition again for every read and framed all it held.
        O_ODeviceFramer::Condition condition = isPage ? page() : restart();
        benchmark::DoNotOptimize(O_ODeviceFramer::takeFrame(buffer, condition));
        return buffer.size();
    });
}

void framerNew(benchmark::State& state)
{
    const bool isPage = state.range(3) != 0;
    const QByteArray stream = frameStream(isPage, int(state.range(0)), int(state.range(1)));
    O_OComAdminPlus link;
    link.name = QStringLiteral("bench");
    RestartDevice device;
    device.setComAdminPlus(&link);
    O_OSender sender;
    sender.device = &device;
    if (isPage) {
        device.addConditionHead(QStringLiteral("r"), QStringLiteral("OK"));
        device.addConditionBack(QStringLiteral("r"), QStringLiteral("\r\n"));
        device.addConditionExpectSizes(QStringLiteral("r"), -1);
        sender.name = O_ODevice::Qml;
        sender.variant = QStringList{QStringLiteral("r"), QStringLiteral("AT")};
    } else {
        sender.name = O_ODevice::PLCRestart;
    }
    const int step = readSizeOf(int(state.range(2)), stream.size());
    qint64 held = 0;
    for (auto _ : state) {
        device.receiveData.clear();
        held = 0;
        for (int at = 0; at < stream.size(); at += step) {
            device.receiveDatas(&sender, QByteArray::fromRawData(stream.constData() + at,
                                                                 std::min(step, int(stream.size()) - at)));
            held = std::max<qint64>(held, device.receiveData.size());
        }
    }
    device.setComAdminPlus(nullptr);
    state.counters["held"] = double(held);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

constexpr int k64 = 64 * 1024;
constexpr int k1M = 1024 * 1024;
constexpr int k16M = 16 * 1024 * 1024;

// New readers: every size, kind and read size. One-byte reads of 16 MiB
// are 16 million reads: timed once.
void allSizes(benchmark::internal::Benchmark* b)
{
    for (int kind : {Noise, Endless, NearMiss})
        for (int size : {k64, k1M, k16M})
            for (int reads : {OneRead, Reads4KiB, OneByte})
                b->Args({kind, size, reads});
}

void allSizesOf(benchmark::internal::Benchmark* b, int isPage)
{
    for (int kind : {Noise, Endless, NearMiss})
        for (int size : {k64, k1M, k16M})
            for (int reads : {OneRead, Reads4KiB, OneByte})
                b->Args({kind, size, reads, isPage});
}

} // namespace

BENCHMARK(jsonNew)->Apply(allSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(uploadNew)->Apply(allSizes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(framerNew)->Apply([](benchmark::internal::Benchmark* b) { allSizesOf(b, 0); allSizesOf(b, 1); })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The old readers, on what they finish in seconds to a minute.
BENCHMARK(jsonOld)
    ->Args({Noise, k64, OneRead})->Args({Noise, k1M, OneRead})->Args({Noise, k16M, OneRead})
    ->Args({Noise, k64, Reads4KiB})->Args({Noise, k1M, Reads4KiB})->Args({Noise, k16M, Reads4KiB})
    ->Args({Noise, k64, OneByte})->Args({Noise, k1M, OneByte})
    ->Args({Endless, k64, OneRead})->Args({Endless, k1M, OneRead})->Args({Endless, k16M, OneRead})
    ->Args({Endless, k64, Reads4KiB})->Args({Endless, k1M, Reads4KiB})
    ->Args({Endless, k64, OneByte})
    ->Args({NearMiss, k64, OneRead})->Args({NearMiss, k1M, OneRead})->Args({NearMiss, k16M, OneRead})
    ->Args({NearMiss, k64, Reads4KiB})->Args({NearMiss, k1M, Reads4KiB})
    ->Args({NearMiss, k64, OneByte})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(uploadOld)
    ->Args({Noise, k64, OneRead})->Args({Noise, k1M, OneRead})
    ->Args({Noise, k64, Reads4KiB})->Args({Noise, k1M, Reads4KiB})->Args({Noise, k16M, Reads4KiB})
    ->Args({Noise, k64, OneByte})->Args({Noise, k1M, OneByte})->Args({Noise, k16M, OneByte})
    ->Args({Endless, k64, OneRead})->Args({Endless, k1M, OneRead})->Args({Endless, k16M, OneRead})
    ->Args({Endless, k64, Reads4KiB})->Args({Endless, k1M, Reads4KiB})->Args({Endless, k16M, Reads4KiB})
    ->Args({Endless, k64, OneByte})->Args({Endless, k1M, OneByte})
    ->Args({NearMiss, k64, OneRead})->Args({NearMiss, k1M, OneRead})
    ->Args({NearMiss, k64, Reads4KiB})->Args({NearMiss, k1M, Reads4KiB})->Args({NearMiss, k16M, Reads4KiB})
    ->Args({NearMiss, k64, OneByte})->Args({NearMiss, k1M, OneByte})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(framerOld)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int isPage : {0, 1})
            for (int kind : {Noise, Endless, NearMiss})
                for (int size : {k64, k1M, k16M})
                    for (int reads : {OneRead, Reads4KiB, OneByte}) {
                        // One-byte reads of a held start rescan it: 16 MiB of them is minutes.
                        if (reads == OneByte && size == k16M)
                            continue;
                        b->Args({kind, size, reads, isPage});
                    }
    })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

KORVANE_BENCHMARK_QAPPLICATION_MAIN();
