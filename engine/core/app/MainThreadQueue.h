#pragma once
// engine::MainThreadQueue — how worker threads hand work back to the engine.
//
// Any thread may Post a closure; the frame drains the queue on the main
// thread at its start, in posting order. An exception escaping a closure is
// logged and the rest still run.
//
// Every post carries the epoch of the Application it is meant for
// (Application::epoch()). A worker takes the epoch on the main thread when
// its job starts and posts with it, so that a result arriving after that
// Application has ended (its job outlived it) is dropped, never run in a
// later Application that knows nothing of the job. Work is run only while
// its own Application lives; what is left when it ends is dropped.
// Closures are destroyed outside the queue's lock, so a captured object's
// destructor may post again; work may drain the queue itself (each post
// still runs once).

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    // Queues work for the Application of `epoch`; dropped at once (and
    // destroyed on the calling thread) when that Application is not the
    // living one.
    static void Post(uint64_t epoch, std::function<void()> work);
    // Queues work for the Application living at the moment of the call
    // (Application::CurrentEpoch()); right on the main thread and for a
    // worker its Application joins before it ends. A worker that may outlive
    // its Application posts with the epoch it was started with.
    static void Post(std::function<void()> work);
    // Runs everything posted so far for the living Application (main
    // thread; the frame calls it).
    static void Drain();
    // Drops everything queued.
    static void Clear();
    static size_t PendingCount();
};

}  // namespace engine
