#include "O_ODelayedSave.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QRecursiveMutex>
#include <QThread>

namespace {

struct Registry
{
    // Recursive: a save run by flushAll may make or destroy a delayed save.
    QRecursiveMutex mutex;
    QList<O_ODelayedSave*> saves;
    QPointer<QCoreApplication> connectedTo;
};

// Never destroyed: an owner may go during the static destruction at exit,
// after a registry of static storage would have gone.
Registry& registry()
{
    static Registry* const instance = new Registry;
    return *instance;
}

// One connection per application object: tests make several in turn.
void connectQuit(Registry& r)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || r.connectedTo == application)
        return;
    r.connectedTo = application;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, &O_ODelayedSave::flushAll);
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
    connectQuit(r);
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

bool O_ODelayedSave::flush()
{
    // Whoever takes the flag saves: the timer and a flush from another
    // thread never both write.
    if (!m_pending.exchange(false))
        return false;
    // A timer of another thread is left to run out; it finds nothing pending.
    if (QThread::currentThread() == thread())
        m_timer.stop();
    if (m_save)
        m_save();
    return true;
}

void O_ODelayedSave::expired()
{
    if (!m_pending)
        return;
    emit timeout();
    flush();
}

void O_ODelayedSave::flushAll()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QList<O_ODelayedSave*> saves = r.saves;
    for (O_ODelayedSave* save : saves) {
        if (r.saves.contains(save))
            save->flush();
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
