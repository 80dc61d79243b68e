#pragma once
// The bound on a wait for an event that comes on any healthy machine (a port
// opened, a reply, a window drawn): reached only by a hang, which it turns
// into a failure. A bound near the event's usual time fails a busy machine;
// a wait ends as soon as its event has come, so this costs a passing test
// nothing.

namespace TestSupport {
constexpr int hangLimitMs = 30000;
}
