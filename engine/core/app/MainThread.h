#pragma once
// engine::MainThread — which thread is the engine's.
//
// Engine objects, Time, Random and the preferences are main-thread only.
// The Application records the thread that created it; debug builds check
// the calling thread at the engine's entry points and stop the program with
// a clear message on a violation, because a data race on the object tree
// would otherwise corrupt it silently (a worker testing a Ref while the main
// thread creates objects reads a handle table that is being reallocated).
// Checked: creating and destroying objects, components, activation,
// transforms, finds (FindById too), Ref tests, names, tags and layers, Time,
// Random, the preference and credential stores, draining the main-thread
// queue. Log and MainThreadQueue::Post stay callable from any thread.
// Each entry point checks with one line, MainThread::Check("Class::Method").
// Release builds compile the check to nothing; in debug builds it is one
// atomic load and a thread-id compare, cheap enough for every getter.

#include <atomic>
#include <thread>

namespace engine {

class MainThread {
public:
    // Makes the calling thread the main thread (the Application does this).
    static void Set();
    // Forgets the main thread: every thread passes the check.
    static void Clear();
    // True on the main thread, and on every thread while none is set.
    static bool IsCurrent() {
        const std::thread::id main = s_Main.load(std::memory_order_relaxed);
        return main == std::thread::id{} || main == std::this_thread::get_id();
    }
    // Debug builds: aborts with a message naming `what` when called off the main thread.
    static void Check(const char* what) {
#ifndef NDEBUG
        if (!IsCurrent()) Violation(what);
#else
        (void)what;
#endif
    }

private:
    [[noreturn]] static void Violation(const char* what);

    static inline std::atomic<std::thread::id> s_Main{};  // the main thread; none while no Application runs
};

}  // namespace engine
