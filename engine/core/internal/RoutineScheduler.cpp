#include "engine/core/internal/RoutineScheduler.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/time/Clock.h"
#include "engine/core/object/Component.h"
#include "engine/core/app/Log.h"
#include "engine/core/internal/World.h"

namespace engine::detail {

namespace {

// Generations come from one process-wide count, so that no two routines of
// a process (of one Application or of consecutive ones) share a handle: a
// handle kept past its Application names nothing in the next.
uint32_t NextGeneration() {
    static std::atomic<uint32_t> next{1};
    uint32_t g = next.fetch_add(1, std::memory_order_relaxed);
    if (g == 0) g = next.fetch_add(1, std::memory_order_relaxed);  // 0 never names a routine
    return g;
}

}  // namespace

RoutineScheduler::Slot* RoutineScheduler::Resolve(RoutineHandle h) {
    if (h.Index() == 0 || h.Index() >= m_Slots.size()) return nullptr;
    Slot& s = m_Slots[h.Index()];
    return (s.active && s.generation == h.Generation()) ? &s : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Resolve(RoutineHandle h) const {
    return const_cast<RoutineScheduler*>(this)->Resolve(h);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const { return Resolve(h) != nullptr; }

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine) {
    uint32_t index;
    if (!m_Free.empty()) {
        index = m_Free.back();
        m_Free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_Slots.size());
        m_Slots.emplace_back();
    }
    Slot& s = m_Slots[index];
    s.generation = NextGeneration();
    s.routine = std::move(routine);
    s.host = host;
    s.active = true;
    s.executing = false;
    s.stopRequested = false;
    s.queue = Queue::None;
    s.ready = false;
    s.warnedValue = false;
    s.lastPhase = 0;
    ++m_Running;
    host->m_Routines.push_back(index);
    const RoutineHandle handle = HandleOf(index);
    Resume(index, Application::World().phase(), false);
    return handle;
}

bool RoutineScheduler::CanBeSatisfied(Wait::Kind kind) {
    return kind == Wait::Kind::Until || kind == Wait::Kind::Routine || kind == Wait::Kind::Async;
}

void RoutineScheduler::Resume(uint32_t index, uint64_t phase, bool passed) {
    for (;;) {
        Slot& s = m_Slots[index];
        if (s.stopRequested) {
            Finish(index);
            return;
        }
        s.executing = true;
        s.lastPhase = phase;
        s.ready = false;
        bool more = false;
        bool failed = false;
        try {
            more = s.routine.MoveNext();
        } catch (const std::exception& e) {
            failed = true;
            World::ReportException(m_Slots[index].host, "a routine", e.what());
        } catch (...) {
            failed = true;
            World::ReportException(m_Slots[index].host, "a routine", "unknown exception");
        }
        Slot& after = m_Slots[index];  // the slot list may have grown
        after.executing = false;
        if (failed || !more || after.stopRequested) {
            Finish(index);
            return;
        }
        const Filing filing = Schedule(index, !passed);
        if (filing != Filing::Passed) return;
        // The wait was already over (a condition true, an operation done, a
        // routine ended): go on in the same step, once in this phase.
        passed = true;
    }
}

RoutineScheduler::Check RoutineScheduler::AskWait(uint32_t index) {
    Slot& s = m_Slots[index];
    const Wait& w = s.routine.Current();
    // Marked executing, so that a condition that stops its own routine (it
    // deactivates the host, say) does not destroy the frame it runs from.
    s.executing = true;
    bool over = false;
    bool failed = false;
    try {
        if (w.kind == Wait::Kind::Until)
            over = !w.condition || w.condition();
        else
            over = !w.operation || w.operation->isDone();
    } catch (const std::exception& e) {
        failed = true;
        World::ReportException(m_Slots[index].host, "a routine's wait", e.what());
    } catch (...) {
        failed = true;
        World::ReportException(m_Slots[index].host, "a routine's wait", "unknown exception");
    }
    Slot& after = m_Slots[index];
    after.executing = false;
    if (failed || after.stopRequested) {
        Finish(index);
        return Check::Ended;
    }
    return over ? Check::Over : Check::NotYet;
}

void RoutineScheduler::FileFrame(uint32_t index) {
    Slot& s = m_Slots[index];
    s.queue = Queue::Frame;
    s.seq = m_NextSeq++;
    m_FrameQueue.push_back({HandleOf(index), s.seq});
}

void RoutineScheduler::FileTimer(uint32_t index, Queue clock, double wake) {
    Slot& s = m_Slots[index];
    s.queue = clock;
    s.wake = wake;
    s.seq = m_NextSeq++;
    std::vector<Timer>& heap = clock == Queue::GameTime ? m_GameTimers : m_RealTimers;
    heap.push_back({wake, s.seq, HandleOf(index)});
    std::push_heap(heap.begin(), heap.end(), LaterTimer{});
}

RoutineScheduler::Filing RoutineScheduler::Schedule(uint32_t index, bool mayPass) {
    Slot& s = m_Slots[index];
    const Wait& w = s.routine.Current();
    World& world = Application::World();
    s.kind = w.kind;
    s.issuedFrame = world.time.frameCount;
    switch (w.kind) {
        case Wait::Kind::PhysicsStep:
            s.queue = Queue::Physics;
            s.seq = m_NextSeq++;
            m_PhysicsQueue.push_back({HandleOf(index), s.seq});
            return Filing::Filed;
        case Wait::Kind::EndOfFrame:
            s.queue = Queue::EndOfFrame;
            s.seq = m_NextSeq++;
            m_EndQueue.push_back({HandleOf(index), s.seq});
            return Filing::Filed;
        case Wait::Kind::Until:
        case Wait::Kind::Async: {
            // Once the phase's pass is used, the wait is not even asked now:
            // the frame queue asks it in the next routine phase.
            if (mayPass) {
                const Check c = AskWait(index);
                if (c == Check::Ended) return Filing::Ended;
                if (c == Check::Over) return Filing::Passed;
            }
            FileFrame(index);
            return Filing::Filed;
        }
        case Wait::Kind::Routine: {
            Slot* awaited = Resolve(w.routine);
            if (!awaited || awaited == &s) {
                if (mayPass) return Filing::Passed;
                s.ready = true;  // over already: the next frame phase resumes it
                FileFrame(index);
                return Filing::Filed;
            }
            s.queue = Queue::Awaiting;
            s.awaited = w.routine;
            awaited->waiters.push_back(HandleOf(index));
            return Filing::Filed;
        }
        case Wait::Kind::Seconds:
            // From the clock the routine sees: the step's fixed time inside a physics step.
            FileTimer(index, Queue::GameTime,
                      (world.time.inPhysicsStep ? world.time.fixedTime : world.time.time) + w.seconds);
            return Filing::Filed;
        case Wait::Kind::RealSeconds:
            FileTimer(index, Queue::RealTime, Clock::ElapsedSeconds() + w.seconds);
            return Filing::Filed;
        case Wait::Kind::Value:
            WarnPlainValue(s, w);
            [[fallthrough]];
        default:  // NextFrame, Value
            FileFrame(index);
            return Filing::Filed;
    }
}

RoutineScheduler::Check RoutineScheduler::FrameReady(uint32_t index, uint64_t phase) {
    const Slot& s = m_Slots[index];
    if (s.lastPhase == phase) return Check::NotYet;
    if (s.ready) return Check::Over;
    const World& world = Application::World();
    const bool laterFrame = world.time.frameCount > s.issuedFrame;
    bool over;
    switch (s.kind) {
        case Wait::Kind::Seconds: over = laterFrame && world.time.time + kTimeEpsilon >= s.wake; break;
        case Wait::Kind::RealSeconds: over = laterFrame && Clock::ElapsedSeconds() + kTimeEpsilon >= s.wake; break;
        case Wait::Kind::Until:
        case Wait::Kind::Async: return AskWait(index);
        default: over = laterFrame; break;
    }
    return over ? Check::Over : Check::NotYet;
}

// A value the scheduler cannot wait on (a game wait object yielded by
// value instead of as a shared AsyncOperation, say) still waits one frame,
// but is named once so the mistake is noticed.
void RoutineScheduler::WarnPlainValue(Slot& s, const Wait& w) {
    if (s.warnedValue) return;
    s.warnedValue = true;
    const char* raw = w.value.type().name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    const std::string typeName = (status == 0 && demangled) ? demangled : raw;
    std::free(demangled);
    Log::Warning("A routine of " + World::Describe(s.host) + " yielded a value of type " + typeName +
                 ", which is no wait; it resumes in the next frame");
}

void RoutineScheduler::TakeDueTimers(std::vector<Timer>& heap, Queue clock, double now, int frame) {
    while (!heap.empty() && heap.front().wake <= now + kTimeEpsilon) {
        std::pop_heap(heap.begin(), heap.end(), LaterTimer{});
        const Timer t = heap.back();
        heap.pop_back();
        Slot* s = Resolve(t.handle);
        if (!s || s->queue != clock || s->seq != t.seq) {
            if (m_StaleTimers > 0) --m_StaleTimers;
            continue;
        }
        // A wait issued in this frame resumes in a later one, however short.
        if (s->issuedFrame >= frame) {
            m_Held.push_back(t);
            continue;
        }
        s->queue = Queue::Frame;
        m_Due.push_back({t.handle, t.seq});
    }
    for (const Timer& t : m_Held) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), LaterTimer{});
    }
    m_Held.clear();
}

void RoutineScheduler::CompactTimers() {
    auto live = [this](std::vector<Timer>& heap, Queue clock) {
        std::erase_if(heap, [&](const Timer& t) {
            const Slot* s = Resolve(t.handle);
            return !s || s->queue != clock || s->seq != t.seq;
        });
        std::make_heap(heap.begin(), heap.end(), LaterTimer{});
    };
    live(m_GameTimers, Queue::GameTime);
    live(m_RealTimers, Queue::RealTime);
    m_StaleTimers = 0;
}

void RoutineScheduler::CompactPhysicsQueue() {
    // Only entries still naming their routine's current wait stay, in order.
    std::erase_if(m_PhysicsQueue, [&](const Filed& f) {
        const Slot* s = Resolve(f.handle);
        return !s || s->queue != Queue::Physics || s->seq != f.seq;
    });
    m_StalePhysics = 0;
}

void RoutineScheduler::RunQueue(std::vector<Filed>& queue, Queue which, uint64_t phase) {
    if (queue.empty()) return;
    m_CurrentPhase = phase;
    // Entries filed while this runs land in `queue` again (it is empty
    // now); entries not ready yet keep their place ahead of them.
    std::vector<Filed> running;
    running.swap(m_Scratch);
    running.swap(queue);
    std::vector<Filed> kept;
    kept.swap(m_Kept);
    for (const Filed& f : running) {
        const RoutineHandle h = f.handle;
        Slot* s = Resolve(h);
        if (!s || s->queue != which || s->seq != f.seq || s->executing || s->stopRequested) continue;
        bool ready = true;
        if (which == Queue::Frame) {
            const Check c = FrameReady(h.Index(), phase);
            if (c == Check::Ended) continue;
            ready = c == Check::Over;
        } else {
            ready = s->lastPhase != phase;
        }
        s = Resolve(h);  // a condition may have started or stopped routines
        if (!s || s->queue != which) continue;
        if (!ready) {
            kept.push_back(f);
            continue;
        }
        s->queue = Queue::None;
        Resume(h.Index(), phase, CanBeSatisfied(s->kind));
    }
    if (!kept.empty()) {
        kept.insert(kept.end(), queue.begin(), queue.end());
        queue.swap(kept);
    }
    kept.clear();
    m_Kept.swap(kept);
    running.clear();
    m_Scratch.swap(running);
    m_CurrentPhase = 0;
    if (which == Queue::Physics) m_StalePhysics = 0;  // the stale entries that ran are gone
}

void RoutineScheduler::RunFramePhase(uint64_t phase) {
    const World& world = Application::World();
    TakeDueTimers(m_GameTimers, Queue::GameTime, world.time.time, world.time.frameCount);
    if (!m_RealTimers.empty())
        TakeDueTimers(m_RealTimers, Queue::RealTime, Clock::ElapsedSeconds(), world.time.frameCount);
    if (!m_Due.empty()) {
        // Into the frame queue at the places their filing gives them (both
        // lists are in filing order).
        std::sort(m_Due.begin(), m_Due.end(), [](const Filed& a, const Filed& b) { return a.seq < b.seq; });
        m_Kept.clear();
        m_Kept.reserve(m_FrameQueue.size() + m_Due.size());
        std::merge(m_FrameQueue.begin(), m_FrameQueue.end(), m_Due.begin(), m_Due.end(), std::back_inserter(m_Kept),
                   [](const Filed& a, const Filed& b) { return a.seq < b.seq; });
        m_FrameQueue.swap(m_Kept);
        m_Kept.clear();
        m_Due.clear();
    }
    RunQueue(m_FrameQueue, Queue::Frame, phase);
}
void RoutineScheduler::RunPhysicsPhase(uint64_t phase) { RunQueue(m_PhysicsQueue, Queue::Physics, phase); }
void RoutineScheduler::RunEndOfFramePhase(uint64_t phase) { RunQueue(m_EndQueue, Queue::EndOfFrame, phase); }

void RoutineScheduler::Stop(RoutineHandle handle) {
    Slot* s = Resolve(handle);
    if (!s) return;
    if (s->executing) {
        s->stopRequested = true;
        return;
    }
    Finish(handle.Index());
}

void RoutineScheduler::StopAllOf(Component* host) {
    // Handles, not slots: a slot freed here may be taken by a routine that
    // another host starts meanwhile, and that one must go on.
    // A host runs a few routines at a time: their handles sit on the stack
    // (each deactivation of a pooled copy passes here).
    constexpr size_t kInline = 8;
    RoutineHandle inlineHandles[kInline];
    std::vector<RoutineHandle> spilled;
    const size_t count = host->m_Routines.size();
    RoutineHandle* handles = inlineHandles;
    if (count > kInline) {
        spilled.resize(count);
        handles = spilled.data();
    }
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = host->m_Routines[i];
        handles[i] = HandleOf(index);
        m_Slots[index].stopRequested = true;  // none of them resumes from here on
    }
    std::vector<RoutineHandle> waiters;
    for (size_t i = 0; i < count; ++i) {
        const RoutineHandle h = handles[i];
        Slot* s = Resolve(h);
        if (s && !s->executing) Finish(h.Index(), &waiters);
    }
    if (!waiters.empty()) WakeWaiters(std::move(waiters));
}

void RoutineScheduler::Finish(uint32_t index, std::vector<RoutineHandle>* collect) {
    Slot& s = m_Slots[index];
    if (!s.active) return;
    s.active = false;
    --m_Running;
    if (s.host) {
        auto& v = s.host->m_Routines;
        v.erase(std::remove(v.begin(), v.end(), index), v.end());
    }
    s.host = nullptr;
    const bool timed = s.queue == Queue::GameTime || s.queue == Queue::RealTime;
    // The physics queue runs only when a step does: while none does (a time
    // scale of 0, frames of no time) entries of stopped routines would pile
    // up, so they go once they are the majority.
    if (s.queue == Queue::Physics && ++m_StalePhysics > 64 && m_StalePhysics * 2 > m_PhysicsQueue.size())
        CompactPhysicsQueue();
    s.queue = Queue::None;
    std::vector<RoutineHandle> waiters;
    waiters.swap(s.waiters);
    // Destroying the frame runs the body's destructors; they may start or
    // stop routines, so the slot is released only afterwards.
    Routine done = std::move(m_Slots[index].routine);
    done = Routine();
    m_Free.push_back(index);
    if (timed && ++m_StaleTimers > 64 && m_StaleTimers * 2 > m_GameTimers.size() + m_RealTimers.size())
        CompactTimers();
    if (waiters.empty()) return;
    if (collect)
        collect->insert(collect->end(), waiters.begin(), waiters.end());
    else
        WakeWaiters(std::move(waiters));
}

void RoutineScheduler::WakeWaiters(std::vector<RoutineHandle> waiters) {
    // A routine waiting for one that ended (or was stopped) goes on now;
    // one that already ran in this phase goes on at the next frame phase.
    const uint64_t phase = Application::World().phase();
    for (RoutineHandle h : waiters) {
        Slot* w = Resolve(h);
        if (!w || w->queue != Queue::Awaiting || w->stopRequested) continue;
        if (w->executing || w->lastPhase == phase) {
            w->ready = true;
            FileFrame(h.Index());
            continue;
        }
        w->queue = Queue::None;
        Resume(h.Index(), phase, true);
    }
}

void RoutineScheduler::Clear() {
    // Flag everything first, so that no destructor run below resumes a
    // routine that is about to go; one executing now ends when its step
    // returns. Such a routine also lets go of its host at once: the host may
    // be freed before the step returns (the application quits from inside
    // it, outside a frame).
    for (uint32_t i = 1; i < m_Slots.size(); ++i) {
        Slot& s = m_Slots[i];
        if (!s.active) continue;
        s.stopRequested = true;
        if (s.executing && s.host) {
            auto& v = s.host->m_Routines;
            v.erase(std::remove(v.begin(), v.end(), i), v.end());
            s.host = nullptr;
        }
    }
    for (uint32_t i = 1; i < m_Slots.size(); ++i)
        if (m_Slots[i].active && !m_Slots[i].executing) {
            m_Slots[i].waiters.clear();
            Finish(i);
        }
    m_FrameQueue.clear();
    m_PhysicsQueue.clear();
    m_EndQueue.clear();
    m_GameTimers.clear();
    m_RealTimers.clear();
    m_StaleTimers = 0;
    m_StalePhysics = 0;
}

}  // namespace engine::detail
