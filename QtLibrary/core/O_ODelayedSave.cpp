#include "O_ODelayedSave.h"

#include "O_OThread.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSemaphore>
#include <QThread>
#include <QVector>

#include <cstdio>
#include <memory>

namespace {

struct Registry
{
    // Recursive: a save run by flushAll may make or destroy a delayed save.
    QRecursiveMutex mutex;
    QList<O_ODelayedSave*> saves;
};

// Never destroyed: an owner may go during the static destruction at exit,
// after a registry of static storage would have gone.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

} // namespace

O_ODelayedSave::O_ODelayedSave(std::function<void()> save, int intervalMs, QObject* parent)
    : QObject(parent)
    , m_save(std::move(save))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &O_ODelayedSave::expired);
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.saves.append(this);
}

O_ODelayedSave::~O_ODelayedSave()
{
    flush();
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.saves.removeOne(this);
}

void O_ODelayedSave::setSave(std::function<void()> save)
{
    m_save = std::move(save);
}

void O_ODelayedSave::setSaveFromOtherThread(std::function<void()> save)
{
    m_saveFromOtherThread = std::move(save);
}

void O_ODelayedSave::belongsTo(std::function<bool()> stillAnswers)
{
    m_stillAnswers = std::move(stillAnswers);
}

void O_ODelayedSave::start()
{
    m_pending = true;
    m_timer.start();
}

void O_ODelayedSave::start(int intervalMs)
{
    m_pending = true;
    m_timer.start(intervalMs);
}

void O_ODelayedSave::stop()
{
    m_pending = false;
    if (QThread::currentThread() == thread())
        m_timer.stop();
}

bool O_ODelayedSave::isActive() const
{
    return m_pending;
}

void O_ODelayedSave::setInterval(int intervalMs)
{
    m_timer.setInterval(intervalMs);
}

int O_ODelayedSave::interval() const
{
    return m_timer.interval();
}

bool O_ODelayedSave::ownThreadRuns() const
{
    const QThread* own = thread();
    return own && own->isRunning();
}

bool O_ODelayedSave::flush()
{
    if (!m_pending)
        return false;
    if (QThread::currentThread() == thread())
        return flushHere();
    if (m_saveFromOtherThread) {
        if (!m_pending.exchange(false))
            return false;
        if (m_stillAnswers && !m_stillAnswers())
            return false;
        m_saveFromOtherThread();
        return true;
    }
    return ownThreadRuns() ? flushInOwnThread() : flushHere();
}

bool O_ODelayedSave::flushHere()
{
    // Whoever takes the flag saves: the timer and a flush never both write.
    if (!m_pending.exchange(false))
        return false;
    // A timer of a thread that does not run is left alone; it finds nothing
    // pending should the thread start.
    if (QThread::currentThread() == thread())
        m_timer.stop();
    if (m_stillAnswers && !m_stillAnswers())
        return false;
    if (m_save)
        m_save();
    return true;
}

namespace {
// Releases the semaphore when its last holder goes: the posted flush has
// run, or was dropped unrun because its object went first.
struct FlushToken
{
    // Shared: a waiter that gave up may be gone when the flush runs.
    std::shared_ptr<QSemaphore> done;
    ~FlushToken() { done->release(); }
};
}

std::shared_ptr<std::atomic_bool> O_ODelayedSave::postFlush(O_ODelayedSave* save, std::shared_ptr<QSemaphore> done)
{
    auto flushed = std::make_shared<std::atomic_bool>(false);
    // Made in place: a temporary's own end would release the semaphore.
    const std::shared_ptr<FlushToken> token(new FlushToken{std::move(done)});
    QMetaObject::invokeMethod(
            save, [save, token, flushed] { *flushed = save->flushHere(); }, Qt::QueuedConnection);
    return flushed;
}

bool O_ODelayedSave::flushInOwnThread()
{
    const auto done = std::make_shared<QSemaphore>();
    const auto flushed = postFlush(this, done);
    done->acquire();
    return *flushed;
}

void O_ODelayedSave::expired()
{
    if (!m_pending)
        return;
    emit timeout();
    flush();
}

void O_ODelayedSave::flushAll(QDeadlineTimer deadline)
{
    struct Posted
    {
        std::shared_ptr<QSemaphore> done;
        QThread* owner;
    };
    QVector<Posted> posted;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        const QList<O_ODelayedSave*> saves = r.saves;
        for (O_ODelayedSave* save : saves) {
            // The registry names the object alive only while it is held.
            if (!r.saves.contains(save) || !save->m_pending)
                continue;
            if (QThread::currentThread() == save->thread() || !save->ownThreadRuns() || save->m_saveFromOtherThread) {
                save->flush();
                continue;
            }
            const auto done = std::make_shared<QSemaphore>();
            postFlush(save, done);
            posted.append({done, save->thread()});
        }
    }
    // Posted to every thread first, waited for with the registry let go (the
    // other threads may make or destroy a delayed save meanwhile): the
    // threads save side by side, and one stuck thread costs the end its one
    // bound, not a bound per save.
    const QDeadlineTimer until = O_OEndDeadline::orGrace(deadline);
    for (const Posted& save : qAsConst(posted)) {
        if (save.done->tryAcquire(1, O_OEndDeadline::remainingMs(until)))
            continue;
        std::fprintf(stderr, "QtKorvane: a pending save in %s did not run within %d ms: a job there does not "
                             "return\n",
                     qPrintable(O_OThread::nameOf(save.owner)), O_OThread::quitWait());
        std::fflush(stderr);
    }
}

int O_ODelayedSave::pendingCount()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    int count = 0;
    for (const O_ODelayedSave* save : qAsConst(r.saves))
        count += save->m_pending ? 1 : 0;
    return count;
}

int O_ODelayedSave::remainingTime() const
{
    return m_timer.remainingTime();
}
