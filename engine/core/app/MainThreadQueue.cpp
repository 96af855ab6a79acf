#include "engine/core/app/MainThreadQueue.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/World.h"

namespace engine {
namespace {

struct Posted {
    uint64_t epoch;              // the Application it is meant for
    std::function<void()> work;  // what to run
};

struct Queue {
    std::mutex mutex;             // guards pending
    std::vector<Posted> pending;  // posted, not yet run
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void MainThreadQueue::Post(uint64_t epoch, std::function<void()> work) {
    // Dropped work dies here, outside the lock, on the posting thread.
    if (!work || epoch == 0 || epoch != Application::CurrentEpoch()) return;
    std::lock_guard lock(Q().mutex);
    Q().pending.push_back(Posted{epoch, std::move(work)});
}

void MainThreadQueue::Post(std::function<void()> work) { Post(Application::CurrentEpoch(), std::move(work)); }

void MainThreadQueue::Drain() {
    MainThread::Check("MainThreadQueue::Drain");
    std::vector<Posted> batch;  // taken whole, so work that drains again finds only later posts
    {
        std::lock_guard lock(Q().mutex);
        if (Q().pending.empty()) return;
        batch.swap(Q().pending);
    }
    // Checked per closure: a post may have slipped in just before its
    // Application ended, and work may end the Application.
    for (Posted& posted : batch)
        if (posted.epoch == Application::CurrentEpoch())
            detail::World::Guarded(nullptr, "work posted to the main thread", posted.work);
}

void MainThreadQueue::Clear() {
    std::vector<Posted> dropped;
    {
        std::lock_guard lock(Q().mutex);
        dropped.swap(Q().pending);
    }
}

size_t MainThreadQueue::PendingCount() {
    std::lock_guard lock(Q().mutex);
    return Q().pending.size();
}

}  // namespace engine
