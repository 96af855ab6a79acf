#include "engine/core/internal/RoutineScheduler.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/time/Clock.h"
#include "engine/core/object/Component.h"
#include "engine/core/app/Log.h"
#include "engine/core/internal/World.h"

namespace engine::detail {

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
        Slot& after = m_Slots[index];  // the slot vector may have grown
        after.executing = false;
        if (failed || !more || after.stopRequested) {
            Finish(index);
            return;
        }
        if (Schedule(index, !passed)) return;
        // The wait was already over (a condition true, an operation done, a
        // routine ended): go on in the same step, once in this phase.
        passed = true;
    }
}

bool RoutineScheduler::Schedule(uint32_t index, bool mayPass) {
    Slot& s = m_Slots[index];
    const Wait& w = s.routine.Current();
    World& world = Application::World();
    s.kind = w.kind;
    s.issuedFrame = world.time.frameCount;
    switch (w.kind) {
        case Wait::Kind::PhysicsStep:
            s.queue = Queue::Physics;
            m_PhysicsQueue.push_back(HandleOf(index));
            return true;
        case Wait::Kind::EndOfFrame:
            s.queue = Queue::EndOfFrame;
            m_EndQueue.push_back(HandleOf(index));
            return true;
        case Wait::Kind::Until: {
            // Once the phase's pass is used, the condition is not even asked
            // now: the frame queue asks it in the next routine phase.
            bool met = false;
            bool failed = false;
            if (mayPass) {
                try {
                    met = w.condition && w.condition();
                } catch (...) {
                    failed = true;
                }
            }
            if (!failed && met) return false;
            Slot& again = m_Slots[index];  // the condition may have started routines
            again.queue = Queue::Frame;
            m_FrameQueue.push_back(HandleOf(index));
            return true;
        }
        case Wait::Kind::Routine: {
            Slot* awaited = Resolve(w.routine);
            if (!awaited || awaited == &s) {
                if (mayPass) return false;
                s.ready = true;  // over already: the next frame phase resumes it
                s.queue = Queue::Frame;
                m_FrameQueue.push_back(HandleOf(index));
                return true;
            }
            s.queue = Queue::Awaiting;
            s.awaited = w.routine;
            awaited->waiters.push_back(HandleOf(index));
            return true;
        }
        case Wait::Kind::Async:
            if (mayPass && (!w.operation || w.operation->isDone())) return false;
            s.queue = Queue::Frame;
            m_FrameQueue.push_back(HandleOf(index));
            return true;
        case Wait::Kind::Seconds:
            // From the clock the routine sees: the step's fixed time inside a physics step.
            s.wake = (world.time.inPhysicsStep ? world.time.fixedTime : world.time.time) + w.seconds;
            s.queue = Queue::Frame;
            m_FrameQueue.push_back(HandleOf(index));
            return true;
        case Wait::Kind::RealSeconds:
            s.wake = Clock::ElapsedSeconds() + w.seconds;
            s.queue = Queue::Frame;
            m_FrameQueue.push_back(HandleOf(index));
            return true;
        case Wait::Kind::Value:
            WarnPlainValue(s, w);
            [[fallthrough]];
        default:  // NextFrame, Value
            s.queue = Queue::Frame;
            m_FrameQueue.push_back(HandleOf(index));
            return true;
    }
}

bool RoutineScheduler::FrameReady(const Slot& s, uint64_t phase) {
    if (s.lastPhase == phase) return false;
    if (s.ready) return true;
    const World& world = Application::World();
    const bool laterFrame = world.time.frameCount > s.issuedFrame;
    switch (s.kind) {
        case Wait::Kind::Seconds: return laterFrame && world.time.time + kTimeEpsilon >= s.wake;
        case Wait::Kind::RealSeconds: return laterFrame && Clock::ElapsedSeconds() + kTimeEpsilon >= s.wake;
        case Wait::Kind::Until: {
            const Wait& w = s.routine.Current();
            return w.condition && w.condition();
        }
        case Wait::Kind::Async: {
            const Wait& w = s.routine.Current();
            return !w.operation || w.operation->isDone();
        }
        default: return laterFrame;
    }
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

void RoutineScheduler::RunQueue(std::vector<RoutineHandle>& queue, Queue which, uint64_t phase) {
    if (queue.empty()) return;
    m_CurrentPhase = phase;
    // Entries filed while this runs land in `queue` again (it is empty
    // now); entries not ready yet keep their place ahead of them.
    std::vector<RoutineHandle> running;
    running.swap(m_Scratch);
    running.swap(queue);
    std::vector<RoutineHandle>& kept = m_Kept;
    kept.clear();
    for (RoutineHandle h : running) {
        Slot* s = Resolve(h);
        if (!s || s->queue != which || s->executing) continue;
        bool ready = true;
        if (which == Queue::Frame) {
            try {
                ready = FrameReady(*s, phase);
            } catch (const std::exception& e) {
                World::ReportException(s->host, "a routine's wait condition", e.what());
                Stop(h);
                continue;
            } catch (...) {
                World::ReportException(s->host, "a routine's wait condition", "unknown exception");
                Stop(h);
                continue;
            }
        } else {
            ready = s->lastPhase != phase;
        }
        s = Resolve(h);  // a condition may have started or stopped routines
        if (!s || s->queue != which) continue;
        if (!ready) {
            kept.push_back(h);
            continue;
        }
        s->queue = Queue::None;
        Resume(h.Index(), phase, CanBeSatisfied(s->kind));
    }
    if (!kept.empty()) {
        kept.insert(kept.end(), queue.begin(), queue.end());
        queue.swap(kept);
        kept.clear();
    }
    running.clear();
    m_Scratch.swap(running);
    m_CurrentPhase = 0;
}

void RoutineScheduler::RunFramePhase(uint64_t phase) { RunQueue(m_FrameQueue, Queue::Frame, phase); }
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
    // Copy: finishing a routine edits the host's list.
    std::vector<uint32_t> slots = host->m_Routines;
    for (uint32_t index : slots) Stop(HandleOf(index));
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& s = m_Slots[index];
    if (!s.active) return;
    s.active = false;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    --m_Running;
    if (s.host) {
        auto& v = s.host->m_Routines;
        v.erase(std::remove(v.begin(), v.end(), index), v.end());
    }
    s.host = nullptr;
    s.queue = Queue::None;
    std::vector<RoutineHandle> waiters;
    waiters.swap(s.waiters);
    // Destroying the frame runs the body's destructors; they may start or
    // stop routines, so the slot is released only afterwards.
    Routine done = std::move(m_Slots[index].routine);
    done = Routine();
    m_Free.push_back(index);
    if (!waiters.empty()) WakeWaiters(std::move(waiters));
}

void RoutineScheduler::WakeWaiters(std::vector<RoutineHandle> waiters) {
    // A routine waiting for one that ended (or was stopped) goes on now;
    // one that already ran in this phase goes on at the next frame phase.
    const uint64_t phase = Application::World().phase();
    for (RoutineHandle h : waiters) {
        Slot* w = Resolve(h);
        if (!w || w->queue != Queue::Awaiting) continue;
        if (w->executing || w->lastPhase == phase) {
            w->ready = true;
            w->queue = Queue::Frame;
            m_FrameQueue.push_back(h);
            continue;
        }
        w->queue = Queue::None;
        Resume(h.Index(), phase, true);
    }
}

void RoutineScheduler::Clear() {
    for (uint32_t i = 1; i < m_Slots.size(); ++i)
        if (m_Slots[i].active && !m_Slots[i].executing) {
            m_Slots[i].waiters.clear();
            Finish(i);
        }
    m_FrameQueue.clear();
    m_PhysicsQueue.clear();
    m_EndQueue.clear();
}

}  // namespace engine::detail
