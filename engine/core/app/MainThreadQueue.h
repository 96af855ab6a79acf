#pragma once
// engine::MainThreadQueue — how worker threads hand work back to the engine.
//
// Any thread may Post a closure; the frame drains the queue on the main
// thread at its start, in posting order. An exception escaping a closure is
// logged and the rest still run. Creating an Application drops anything
// left from an earlier one.

#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> work);
    // Runs everything posted so far (main thread; the frame calls it).
    static void Drain();
    static void Clear();
    static size_t PendingCount();
};

}  // namespace engine
