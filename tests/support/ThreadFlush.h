#pragma once
// Waiting for another thread without a fixed pause: a round trip through
// that thread's event queue, then this thread's own events. Whatever was
// posted there before the call has run, and whatever it posted back here
// has been handled, however busy the machine is.

class QThread;

namespace TestSupport {
// False when `thread` is not running (nothing could be flushed).
bool flushThread(QThread* thread);
}
