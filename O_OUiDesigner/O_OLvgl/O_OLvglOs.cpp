/*
 * Maps the layer onto malloc, POSIX threads and the Qt debug stream. Thread and mutex handles are
 * heap-allocated pthread objects behind void pointers, and a queue is a ring buffer guarded by one
 * mutex and one condition variable. One-shot timers come from a fixed pool and are linked in order
 * of due tick: mos_timer_create_single_shot inserts them, and the thread started by mos_timer_init
 * counts ticks and runs those that are due. Call mos_timer_init before arming timers, because the
 * call that starts the thread also empties the list.
 */
#include "O_OLvglOs.h"

#include <QDebug>

#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

// Ring buffer invariant, under the mutex: count never exceeds capacity, and writeIndex is
// readIndex plus count, wrapped at capacity. With capacity 3, three puts and one get leave
// writeIndex 0, readIndex 1 and count 2.
struct mos_queue
{
    uint8_t* buffer;
    pthread_mutex_t mutex;
    pthread_cond_t cond;
    uint32_t itemSize;
    uint32_t capacity;
    uint32_t count;
    uint32_t writeIndex;
    uint32_t readIndex;
};

namespace {

constexpr int timerPoolSize = 10;
constexpr uint32_t timerTickMs = 20;

struct TimerRecord
{
    TimerRecord* next;
    uint32_t inUse;
    // An absolute value of tick_counter, not a remaining time, so waiting records need no update
    // on each tick.
    uint64_t dueTick;
    mos_timer_cb_t callback;
    uint32_t argument;
};

// The mutex guards every other field. A record is either free with inUse 0, or in use and linked
// from head.
struct TimerService
{
    TimerRecord list[timerPoolSize];
    TimerRecord* head = nullptr;
    int list_num_entries = 0;
    uint64_t tick_counter = 0;
    pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
    mos_thread_t thread = nullptr;
};

TimerService timers;

void* timer_thread(void*)
{
    for (;;) {
        // The period is this sleep plus the time the callbacks take, so a slow callback delays the
        // ticks after it.
        mos_thread_sleep(timerTickMs);
        pthread_mutex_lock(&timers.mutex);
        ++timers.tick_counter;
        // The list is sorted: due records are at its front.
        while (timers.head && timers.head->dueTick <= timers.tick_counter) {
            TimerRecord* record = timers.head;
            timers.head = record->next;
            const mos_timer_cb_t callback = record->callback;
            const uint32_t argument = record->argument;
            // The slot goes back to the pool before its callback runs, which is why callback and
            // argument were copied out first. Even with a full pool the callback can then arm a
            // new timer.
            std::memset(record, 0, sizeof *record);
            --timers.list_num_entries;
            // Unlocked, so that a callback may arm the next timer.
            pthread_mutex_unlock(&timers.mutex);
            if (callback)
                callback(argument);
            // The list may have changed while unlocked, so the loop reads head afresh. A timer a
            // callback arms with less than 20 ms is due at the current tick and runs in this same
            // pass.
            pthread_mutex_lock(&timers.mutex);
        }
        pthread_mutex_unlock(&timers.mutex);
    }
    return nullptr;
}

} // namespace

void* mos_malloc(size_t size)
{
    return std::malloc(size);
}

void* mos_calloc(size_t count, size_t size)
{
    return std::calloc(count, size);
}

void mos_free(void* p)
{
    std::free(p);
}

// The entry function is started with a null argument. Null is returned when either the allocation
// or the thread creation fails.
mos_thread_t mos_thread_new(const char*, mos_thread_entry_t entry, int, size_t)
{
    auto* thread = static_cast<pthread_t*>(std::malloc(sizeof(pthread_t)));
    if (!thread)
        return nullptr;
    if (pthread_create(thread, nullptr, entry, nullptr) != 0) {
        std::free(thread);
        return nullptr;
    }
    return thread;
}

void mos_thread_sleep(uint32_t ms)
{
    usleep(static_cast<useconds_t>(ms) * 1000);
}

mos_mutex_t mos_mutex_create(void)
{
    // Default attributes make the mutex non-recursive: a thread must not lock it again while
    // holding it.
    auto* mutex = static_cast<pthread_mutex_t*>(std::malloc(sizeof(pthread_mutex_t)));
    if (mutex)
        pthread_mutex_init(mutex, nullptr);
    return mutex;
}

void mos_mutex_lock(mos_mutex_t mutex)
{
    const int error = pthread_mutex_lock(static_cast<pthread_mutex_t*>(mutex));
    if (error != 0)
        qDebugC("mos_mutex_lock failed: %d", error);
}

void mos_mutex_unlock(mos_mutex_t mutex)
{
    const int error = pthread_mutex_unlock(static_cast<pthread_mutex_t*>(mutex));
    if (error != 0)
        qDebugC("mos_mutex_unlock failed: %d", error);
}

void mos_mutex_destroy(mos_mutex_t mutex)
{
    if (!mutex)
        return;
    // No thread may hold or wait for the mutex at this point; its memory is released right after.
    pthread_mutex_destroy(static_cast<pthread_mutex_t*>(mutex));
    std::free(mutex);
}

mos_queue_t mos_queue_create(uint32_t capacity, uint32_t itemSize)
{
    auto* queue = static_cast<mos_queue*>(std::calloc(1, sizeof(mos_queue)));
    if (!queue)
        return nullptr;
    queue->buffer = static_cast<uint8_t*>(std::calloc(capacity, itemSize));
    // calloc may return null for zero bytes, so only a null for a non-zero size counts as failure.
    // A queue of capacity 0 is valid, and every put to it returns -1.
    if (!queue->buffer && size_t(capacity) * itemSize != 0) {
        std::free(queue);
        return nullptr;
    }
    if (pthread_cond_init(&queue->cond, nullptr) != 0) {
        std::free(queue->buffer);
        std::free(queue);
        return nullptr;
    }
    pthread_mutex_init(&queue->mutex, nullptr);
    queue->itemSize = itemSize;
    queue->capacity = capacity;
    return queue;
}

// Never waits for room: a full queue drops the new item and keeps the old ones.
int mos_queue_put(mos_queue_t queue, const void* item)
{
    pthread_mutex_lock(&queue->mutex);
    int result = -1;
    if (queue->count < queue->capacity) {
        // The index is widened to size_t before the multiplication, so the byte offset is not
        // computed in 32 bits.
        std::memcpy(queue->buffer + size_t(queue->writeIndex) * queue->itemSize, item, queue->itemSize);
        ++queue->count;
        if (++queue->writeIndex == queue->capacity)
            queue->writeIndex = 0;
        result = 0;
    }
    pthread_cond_signal(&queue->cond);
    pthread_mutex_unlock(&queue->mutex);
    return result;
}

int mos_queue_get(mos_queue_t queue, void* out, int wait)
{
    pthread_mutex_lock(&queue->mutex);
    // A wait can end without an item (spurious wake-ups, or a put that found
    // the queue full): wait again until one is there.
    while (queue->count == 0) {
        if (!wait) {
            pthread_mutex_unlock(&queue->mutex);
            return -1;
        }
        // The wait releases the mutex, so a put can get in, and holds it again on return. There is
        // no time limit.
        pthread_cond_wait(&queue->cond, &queue->mutex);
    }
    // Copies itemSize bytes, so out must have room for that many.
    std::memcpy(out, queue->buffer + size_t(queue->readIndex) * queue->itemSize, queue->itemSize);
    --queue->count;
    if (++queue->readIndex == queue->capacity)
        queue->readIndex = 0;
    pthread_mutex_unlock(&queue->mutex);
    return 0;
}

uint32_t mos_queue_waiting(mos_queue_t queue)
{
    pthread_mutex_lock(&queue->mutex);
    // A snapshot: other threads may change the count as soon as the mutex is released.
    const uint32_t count = queue->count;
    pthread_mutex_unlock(&queue->mutex);
    return count;
}

mos_thread_t mos_timer_init(void)
{
    pthread_mutex_lock(&timers.mutex);
    // One timer thread per process: a second call would tick twice as fast.
    if (!timers.thread) {
        std::memset(timers.list, 0, sizeof timers.list);
        timers.head = nullptr;
        timers.list_num_entries = 0;
        // A failed start leaves the handle null, so the next call tries again.
        timers.thread = mos_thread_new("luaTask", timer_thread, 0, 0x100000);
    }
    mos_thread_t thread = timers.thread;
    pthread_mutex_unlock(&timers.mutex);
    return thread;
}

int mos_timer_create_single_shot(uint32_t ms, mos_timer_cb_t callback, uint32_t argument)
{
    pthread_mutex_lock(&timers.mutex);
    TimerRecord* record = nullptr;
    if (timers.list_num_entries < timerPoolSize) {
        for (TimerRecord& candidate : timers.list) {
            if (!candidate.inUse) {
                record = &candidate;
                break;
            }
        }
    }
    if (!record) {
        pthread_mutex_unlock(&timers.mutex);
        return 0;
    }
    record->inUse = 1;
    // Whole ticks, rounded down: 50 ms gives 2 ticks, and less than 20 ms gives 0, which is due
    // when the timer thread next checks the list.
    record->dueTick = timers.tick_counter + ms / timerTickMs;
    record->callback = callback;
    record->argument = argument;
    record->next = nullptr;
    ++timers.list_num_entries;
    // Strictly less: a record due at the same tick as the head goes behind it.
    if (!timers.head || record->dueTick < timers.head->dueTick) {
        record->next = timers.head;
        timers.head = record;
    } else {
        // After the last record that is not due later: equal due ticks fire
        // in the order they were armed.
        TimerRecord* at = timers.head;
        while (at->next && at->next->dueTick <= record->dueTick)
            at = at->next;
        record->next = at->next;
        at->next = record;
    }
    pthread_mutex_unlock(&timers.mutex);
    return 1;
}

int luaCppInit(void)
{
    return 0;
}

void qDebugC(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Bounded: a longer text is cut at 1023 characters.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    qDebug().noquote() << text;
}
