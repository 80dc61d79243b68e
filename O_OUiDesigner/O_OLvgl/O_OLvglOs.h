#pragma once
// A small operating-system layer for code written for the devices' native
// runtime: memory, threads, mutexes, queues and one-shot timers on POSIX
// threads, a text command menu ("nat> ") and a printf-style debug writer.

#include <cstddef>
#include <cstdint>

extern "C" {

typedef void* mos_thread_t;
typedef void* mos_mutex_t;
typedef struct mos_queue* mos_queue_t;
typedef void (*mos_timer_cb_t)(uint32_t argument);
typedef void* (*mos_thread_entry_t)(void* argument);

void* mos_malloc(size_t size);
void* mos_calloc(size_t count, size_t size);
void mos_free(void* p);

// Name, priority and stack size are accepted and not applied.
mos_thread_t mos_thread_new(const char* name, mos_thread_entry_t entry, int priority, size_t stackSize);
void mos_thread_sleep(uint32_t ms);

mos_mutex_t mos_mutex_create(void);
void mos_mutex_lock(mos_mutex_t mutex);
void mos_mutex_unlock(mos_mutex_t mutex);
void mos_mutex_destroy(mos_mutex_t mutex);

mos_queue_t mos_queue_create(uint32_t capacity, uint32_t itemSize);
// 0 when the item was copied in, -1 when the queue is full.
int mos_queue_put(mos_queue_t queue, const void* item);
// 0 with the oldest item in `out`; -1 at once when empty and `wait` is 0.
int mos_queue_get(mos_queue_t queue, void* out, int wait);
uint32_t mos_queue_waiting(mos_queue_t queue);

// Starts the 20 ms timer thread ("luaTask") once; returns its handle.
mos_thread_t mos_timer_init(void);
// 1 when armed, 0 when all timer records are in use.
int mos_timer_create_single_shot(uint32_t ms, mos_timer_cb_t callback, uint32_t argument);

#define MAX_NUM_NATIVE_MENU_ITEMS 32
typedef bool (*nat_cmd_handler_t)(const char* line, int argc, char** argv);
void nat_cmd_init(void);
void nat_cmd_register(const char* name, const char* help, nat_cmd_handler_t handler, void* value);
void nat_cmd_exec(const char* line);
void nat_cmd_prompt(bool newLine);
bool mn_help(const char* line, int argc, char** argv);

// Hands text to the Qt side through the last LuaInit made.
void toConsole(const char* text);
int luaCppInit(void);
// printf-style; one line of the Qt debug stream, at most 1023 characters.
void qDebugC(const char* format, ...) __attribute__((format(printf, 1, 2)));
}
