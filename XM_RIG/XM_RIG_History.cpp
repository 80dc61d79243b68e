#include "XM_RIG_History.h"

#include "O_OBlockingCall.h"
#include "O_OBoundedFile.h"
#include "O_OShutdown.h"
#include "O_OThread.h"
#include "XM_RIG_DataFile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

const QString historyRoot = QStringLiteral("history");
constexpr int currentSpacing = 1000; // ms between two stored present currents of a channel

QString areaFolder(int area)
{
    return QString::number(area + 1) + QStringLiteral("区");
}

QString channelFile(int channel)
{
    return QString::number(channel + 1) + QStringLiteral("路.dat");
}

QFileInfoList dayFolders(QDir::SortFlags sort)
{
    return QDir(historyRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, sort);
}

} // namespace

QString XM_RIG_History::folder()
{
    return historyRoot;
}

XM_RIG_History::XM_RIG_History(QObject* parent, Clock clockSeam, int interval)
    : QObject(parent)
    , clock(clockSeam ? clockSeam : Clock([] { return QDateTime::currentDateTime(); }))
    , saveInterval(interval)
{
    qRegisterMetaType<XM_RIG_History::SaveList>();
    qRegisterMetaType<XM_RIG_Device::ChannelValues>();
    for (int a = 0; a < areaCount; ++a) {
        for (int c = 0; c < areaCount; ++c) {
            lastStatus[a][c] = -1;
            lastCurrentTime[a][c] = -1;
            lastMaximum[a][c] = 0;
            hasMaximum[a][c] = false;
        }
    }
    // Before the thread's listing starts, so that the listing never names a
    // folder this has just removed.
    removeOldestByAge();
    historyThread = new QThread;
    historyThread->setObjectName(QStringLiteral("rig history"));
    // Its last records are written at the end of the program, within the
    // end's bound.
    endStop = O_OShutdown::addStop([this](QDeadlineTimer deadline) { return stopThread(deadline); });
    moveToThread(historyThread);
    historyThread->start(QThread::InheritPriority);
    QMetaObject::invokeMethod(this, &XM_RIG_History::startInThread, Qt::QueuedConnection);
}

XM_RIG_History::~XM_RIG_History()
{
    O_OShutdown::removeStop(endStop);
    for (auto& area : openFiles) {
        for (DataStream& open : area)
            delete open.stream;
    }
}

bool XM_RIG_History::stopThread(QDeadlineTimer deadline)
{
    if (!historyThread)
        return true;
    if (leftRunning)
        return false;
    QThread* caller = QThread::currentThread();
    const bool handedBack = O_OBlockingCall::run(
        this,
        [this, caller] {
            timeSave();
            if (saveTimer)
                saveTimer->stop();
            for (auto& area : openFiles) {
                for (DataStream& open : area)
                    open.file->close();
            }
            moveToThread(caller);
        },
        O_OEndDeadline::orGrace(deadline),
        // A folder that stalls holds the last records' write for ever: it
        // is left to the thread, which the end then leaves running.
        O_OBlockingCall::Begun::LeftBehind);
    if (handedBack) {
        historyThread->quit();
        if (historyThread->wait(O_OEndDeadline::orGrace(deadline))) {
            delete historyThread;
            historyThread = nullptr;
            O_OShutdown::removeStop(endStop);
            return true;
        }
    }
    leftRunning = true;
    O_OShutdown::removeStop(endStop);
    O_OEndDeadline::sayNotEnded(O_OThread::nameOf(historyThread));
    return false;
}

void XM_RIG_History::startInThread()
{
    saveTimer = new QTimer(this);
    saveTimer->setInterval(saveInterval);
    connect(saveTimer, &QTimer::timeout, this, &XM_RIG_History::timeSave);
    refreshDirInfo();
}

// At most one folder per start: the one modified longest ago.
void XM_RIG_History::removeOldestByAge()
{
    if (!QDir(historyRoot).exists())
        return;
    const QFileInfoList days = dayFolders(QDir::Time);
    if (days.size() > keptByAge)
        QDir(days.last().absoluteFilePath()).removeRecursively();
}

void XM_RIG_History::refreshDirInfo()
{
    QFileInfoList days = dayFolders(QDir::NoSort);
    QString removed;
    if (days.size() > keptListed) {
        // The oldest day by its name; today's files are open all day and a
        // folder that is no date is not ours to judge.
        const QString today = dayName(clock().date());
        QDate oldest;
        for (const QFileInfo& day : qAsConst(days)) {
            const QDate date = QDate::fromString(day.fileName(), QStringLiteral("yyyy-MM-dd"));
            if (date.isValid() && day.fileName() != today && (!oldest.isValid() || date < oldest))
                oldest = date;
        }
        if (oldest.isValid()) {
            removed = dayName(oldest);
            QDir(historyRoot + QLatin1Char('/') + removed).removeRecursively();
        }
    }
    QStringList names;
    for (const QFileInfo& day : qAsConst(days)) {
        if (day.fileName() == removed)
            continue;
        names.append(day.fileName());
        loaded[day.fileName()] = {};
    }
    emit dirInfoChanged(names);
}

// ---------------------------------------------------------------- recording

void XM_RIG_History::differentRegion(int index, bool is32, int reg, const XM_RIG_Device::ChannelValues& values)
{
    const int area = values.area;
    if (area < 0 || area >= areaCount || index < 0 || index >= areaCount)
        return;
    const QDateTime now = clock();
    // A status change seen with another block is recorded as the status it
    // is; one that the notification carries itself is recorded below.
    const int status = values.uint16Values.value(1, 0);
    const bool carriesStatus = !is32 && (reg < 0 || reg == 1);
    if (!carriesStatus && lastStatus[area][index] != status)
        saveAt(area, index, 15, status, now);
    lastStatus[area][index] = status;

    if (is32) {
        if (reg < 0) {
            for (int i = 0; i < values.uint32Values.size(); ++i)
                saveAt(area, index, i, qint32(values.uint32Values.at(i)), now);
        } else if (reg == 0) {
            for (int i = 0; i < 4; ++i)
                saveAt(area, index, i, qint32(values.uint32Values.value(i, 0)), now);
        } else {
            saveAt(area, index, reg, qint32(values.uint32Values.value(reg, 0)), now);
        }
        return;
    }
    if (reg < 0) {
        for (int i = 0; i < values.uint16Values.size(); ++i)
            saveAt(area, index, 14 + i, values.uint16Values.at(i), now);
    } else {
        saveAt(area, index, 14 + reg, values.uint16Values.value(reg, 0), now);
    }
}

void XM_RIG_History::save(int area, int channel, int flag, int value)
{
    saveAt(area, channel, flag, value, clock());
}

void XM_RIG_History::saveAt(int area, int channel, int flag, int value, const QDateTime& now)
{
    if (area < 0 || area >= areaCount || channel < 0 || channel >= areaCount)
        return;
    if (now.date() != currentDate) {
        // What was buffered before midnight belongs to the day it was taken.
        timeSave();
        switchDay(now.date());
    }
    if (saveTimer && !saveTimer->isActive())
        saveTimer->start();
    const SaveData sample{now.time().isValid() ? now.time().msecsSinceStartOfDay() : 0, flag, value};
    if (keepsSample(area, channel, sample))
        pending[area][channel].append(sample);
}

// Which samples reach the file: the present current (not 0) at most once a
// second, the maximum current when it changes, and every value from flag 4
// on; the minimum and average currents are not kept.
bool XM_RIG_History::keepsSample(int area, int channel, const SaveData& sample)
{
    switch (sample.flag) {
    case 0: {
        if (sample.value == 0)
            return false;
        qint32& last = lastCurrentTime[area][channel];
        if (last >= 0 && sample.time >= last && sample.time - last < currentSpacing)
            return false;
        last = sample.time;
        return true;
    }
    case 1:
        if (hasMaximum[area][channel] && lastMaximum[area][channel] == sample.value)
            return false;
        hasMaximum[area][channel] = true;
        lastMaximum[area][channel] = sample.value;
        return true;
    default:
        return sample.flag > 3;
    }
}

void XM_RIG_History::timeSave()
{
    bool wrote = false;
    bool failed = false;
    for (auto area = pending.begin(); area != pending.end(); ++area) {
        for (auto channel = area->begin(); channel != area->end(); ++channel) {
            if (channel->isEmpty())
                continue;
            const DataStream open = openFiles.value(area.key()).value(channel.key());
            // A file that could not be opened is tried again: writing may
            // work again (a folder made writable, a disk with room).
            if (open.file && !open.file->isOpen())
                openChannel(area.key(), channel.key());
            if (!open.stream || !open.file->isOpen()) {
                failed = true;
                writeFailed(open.file ? open.file->fileName() : historyRoot);
                channel->clear();
                continue;
            }
            open.stream->resetStatus();
            for (const SaveData& sample : qAsConst(channel.value()))
                *open.stream << sample.time << sample.flag << sample.value;
            if (open.stream->status() != QDataStream::Ok || !open.file->flush()) {
                failed = true;
                writeFailed(open.file->fileName());
            } else {
                wrote = true;
            }
            channel->clear();
        }
    }
    pending.clear();
    if (wrote && !failed && writeFailing) {
        writeFailing = false;
        emit message(QStringLiteral("历史记录恢复写入%1").arg(QFileInfo(historyRoot).absoluteFilePath()));
    }
}

void XM_RIG_History::writeFailed(const QString& path)
{
    // Once per run of failures: a burn-in writes every 3 s.
    if (writeFailing)
        return;
    writeFailing = true;
    emit message(QStringLiteral("历史记录无法写入%1,记录丢失").arg(QFileInfo(path).absoluteFilePath()));
}

bool XM_RIG_History::openChannel(int area, int channel)
{
    DataStream& open = openFiles[area][channel];
    const QString path = open.file->fileName();
    bool ok = QDir().mkpath(QFileInfo(path).path());
    if (ok)
        ok = XM_RIG_DataFile::openForAppend(*open.file, formatNumber, recordSize) != XM_RIG_DataFile::Failed;
    open.stream->setDevice(ok && open.file->isOpen() ? open.file : nullptr);
    open.stream->setVersion(XM_RIG_DataFile::streamVersion);
    if (!ok)
        writeFailed(path);
    return ok;
}

void XM_RIG_History::checkDir()
{
    const QDate today = clock().date();
    if (today != currentDate)
        switchDay(today);
}

void XM_RIG_History::switchDay(const QDate& day)
{
    currentDate = day;
    // Each day's files start with the channel's present and maximum current.
    for (auto& row : lastCurrentTime)
        std::fill(std::begin(row), std::end(row), -1);
    for (auto& row : hasMaximum)
        std::fill(std::begin(row), std::end(row), false);
    const QString folder = historyRoot + QLatin1Char('/') + dayName(day);
    for (int a = 0; a < areaCount; ++a) {
        const QString areaPath = folder + QLatin1Char('/') + areaFolder(a);
        for (int c = 0; c < areaCount; ++c) {
            DataStream& open = openFiles[a][c];
            if (!open.file) {
                open.file = new QFile(this);
                open.stream = new QDataStream;
            }
            open.file->close();
            open.file->setFileName(areaPath + QLatin1Char('/') + channelFile(c));
            openChannel(a, c);
        }
    }
}

// ---------------------------------------------------------------- reading

QString XM_RIG_History::filePath(const QString& date, int area, int channel)
{
    return historyRoot + QLatin1Char('/') + date + QLatin1Char('/') + areaFolder(area) + QLatin1Char('/')
           + channelFile(channel);
}

bool XM_RIG_History::readSamples(const QString& path, SaveList& samples)
{
    // A named pipe would hold the reader until someone writes into it.
    if (O_OBoundedFile::notAFile(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QDataStream stream(&file);
    if (!XM_RIG_DataFile::readHead(stream))
        return false;
    samples.clear();
    // Whole records only: a crash may have cut the last one short.
    const qint64 records = qMax<qint64>(0, (file.size() - XM_RIG_DataFile::headSize) / recordSize);
    samples.reserve(int(records));
    for (qint64 i = 0; i < records; ++i) {
        SaveData sample;
        stream >> sample.time >> sample.flag >> sample.value;
        if (stream.status() != QDataStream::Ok)
            break;
        samples.append(sample);
    }
    return true;
}

void XM_RIG_History::readFile(const QString& date, int area, int channel, bool notify)
{
    const auto day = loaded.constFind(date);
    if (day != loaded.constEnd() && day->value(area).contains(channel)) {
        if (notify)
            emit readedFile(date, area, channel, day->value(area).value(channel));
        return;
    }
    SaveList samples;
    const QString path = filePath(date, area, channel);
    QString why;
    if (O_OBoundedFile::notAFile(path, &why)) {
        emit message(QStringLiteral("无法读取%1: %2").arg(QFileInfo(path).absoluteFilePath(), why));
        return;
    }
    if (!readSamples(path, samples))
        return;
    // Only the day being looked at keeps its samples in memory.
    for (auto other = loaded.begin(); other != loaded.end(); ++other) {
        if (other.key() != date)
            other->clear();
    }
    loaded[date][area][channel] = samples;
    if (notify)
        emit readedFile(date, area, channel, samples);
}

void XM_RIG_History::tryReadFile(const QString& date)
{
    if (!loaded[date].isEmpty())
        return;
    for (int a = 0; a < areaCount; ++a) {
        for (int c = 0; c < areaCount; ++c)
            readFile(date, a, c, true);
    }
}
