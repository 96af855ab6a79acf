#include "engine/core/app/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/core/internal/World.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;  // posted, not yet run
    std::vector<std::function<void()>> running;  // being drained (main thread only)
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(Q().mutex);
    Q().pending.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    Queue& q = Q();
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return;
        q.running.swap(q.pending);
    }
    for (auto& work : q.running) detail::World::Guarded(nullptr, "work posted to the main thread", work);
    q.running.clear();
}

void MainThreadQueue::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().pending.clear();
}

size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return Q().pending.size();
}

}  // namespace engine
