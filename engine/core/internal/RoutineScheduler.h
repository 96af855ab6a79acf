#pragma once
// Runs started routines in the phases their waits name.
//
// Each started routine owns one slot; a RoutineHandle is (slot,
// generation), and every start takes a new generation from a process-wide
// count, so stale handles (even of an ended Application) and stale queue
// entries are recognised and skipped. Waiting
// routines sit in one of three queues (the frame's routine phase, the end of
// each physics step, the end of the frame) or, when waiting for another
// routine, in that routine's list of waiters. A routine resumes at most once
// per phase: each resume records the phase, and a routine never resumes
// twice in one. A frame wait (next frame, seconds, a value) issued in frame
// N resumes in frame N+1 at the earliest.
//
// A wait that is already over when it is yielded (a true condition, a done
// operation, an ended routine) lets the routine go on at once, but only once
// per phase: resuming from such a wait counts as that one pass, and a further
// satisfied wait in the same phase is filed in the frame queue and checked
// again in the frame's next routine phase. So a loop that yields only
// satisfied waits advances one turn per frame instead of never returning.
//
// Time waits do not sit in the frame queue: each clock (game time, real
// time) keeps its waiting routines in a heap by wake time, so a routine that
// only waits costs nothing per frame. The frame queue is kept in filing
// order (every entry carries a filing number, and entries not ready yet keep
// their place ahead of later ones); time waits that come due are merged into
// it by their filing number, so they resume exactly where they would have
// stood in the queue.
//
// User code the scheduler calls (a step, a WaitUntil condition, a wait
// object's isDone()) is guarded: an exception is logged with the host's path
// and ends only that routine. While user code of a routine runs, the
// routine is marked executing.
//
// Stopping a routine that is executing right now (it deactivated its own
// object, say) only flags it; the scheduler ends it when the step returns,
// because a running coroutine frame cannot be destroyed. Stopping all of a
// host's routines first flags every one of them, then ends them, and only
// then wakes the routines that waited for them: a flagged routine never
// resumes, so a waiter of the same host does not run on a dead or inactive
// host.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/routine/Routine.h"
#include "engine/core/routine/RoutineHandle.h"

namespace engine {
class Component;
}

namespace engine::detail {

class RoutineScheduler {
public:
    enum class Queue : uint8_t {
        None,
        Frame,       // the frame's routine phase
        Physics,     // the end of each physics step
        EndOfFrame,  // the end of the frame
        Awaiting,    // another routine's list of waiters
        GameTime,    // the game-time heap
        RealTime,    // the real-time heap
    };

    RoutineHandle Start(Component* host, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(Component* host);
    bool IsRunning(RoutineHandle handle) const;
    // Stops everything (the Application ends).
    void Clear();

    // Phase runners; `phase` is the frame loop's phase number.
    void RunFramePhase(uint64_t phase);
    void RunPhysicsPhase(uint64_t phase);
    void RunEndOfFramePhase(uint64_t phase);

    size_t RunningCount() const { return m_Running; }
    // Entries in the frame, physics-step and end-of-frame queues, those of
    // ended routines included (what the queues hold in memory).
    size_t QueuedEntryCount() const { return m_FrameQueue.size() + m_PhysicsQueue.size() + m_EndQueue.size(); }

private:
    struct Slot {
        Routine routine;                  // the coroutine (empty when the slot is free)
        Component* host = nullptr;        // hosting component
        uint32_t generation = 0;          // handle generation of the current routine
        bool active = false;              // a routine lives in this slot
        bool executing = false;           // inside its step right now
        bool stopRequested = false;       // stopped while executing, or being stopped with its host
        Queue queue = Queue::None;        // where it waits
        Wait::Kind kind = Wait::Kind::None;  // what it waits for (copied from the routine)
        double wake = 0;                  // Seconds / RealSeconds: when to resume
        int64_t issuedFrame = 0;          // frame in which the wait began
        uint64_t seq = 0;                 // filing number of its current queue entry
        uint64_t lastPhase = 0;           // phase of its last resume
        bool ready = false;               // the awaited routine ended: resume next chance
        bool warnedValue = false;         // the warning about a yielded plain value was logged
        RoutineHandle awaited;            // Awaiting: the routine waited for
        std::vector<RoutineHandle> waiters;  // routines waiting for this one
    };

    // A queue entry: the routine and its filing number.
    struct Filed {
        RoutineHandle handle;  // the waiting routine
        uint64_t seq;          // filing order
    };
    // A time wait in a clock's heap: the earliest wake on top, ties by filing.
    struct Timer {
        double wake;           // clock reading at which it is due
        uint64_t seq;          // filing order
        RoutineHandle handle;  // the waiting routine
    };
    struct LaterTimer {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.seq > b.seq;
        }
    };
    // What asking a wait gives: not over, over, or the routine has ended
    // (its wait threw, or it was stopped meanwhile).
    enum class Check : uint8_t { NotYet, Over, Ended };
    enum class Filing : uint8_t { Filed, Passed, Ended };

    Slot* Resolve(RoutineHandle h);
    const Slot* Resolve(RoutineHandle h) const;
    RoutineHandle HandleOf(uint32_t index) const { return {index, m_Slots[index].generation}; }
    // One step (and, for a wait already satisfied, the step that follows at
    // once). `passed`: this resume itself ends a satisfied wait (a condition,
    // an operation, another routine), which uses up the phase's one pass.
    void Resume(uint32_t index, uint64_t phase, bool passed);
    // Files the routine under its current wait; Passed when the wait is
    // already over and `mayPass` lets it go on at once. A wait that is over
    // but may not pass is filed in the frame queue. Ended when asking the
    // wait threw or stopped the routine.
    Filing Schedule(uint32_t index, bool mayPass);
    // True for the waits that can be over when they are yielded.
    static bool CanBeSatisfied(Wait::Kind kind);
    // Ends the routine. Its waiters are woken, or, with `collect`, added
    // there for the caller to wake.
    void Finish(uint32_t index, std::vector<RoutineHandle>* collect = nullptr);
    // Logs, once per routine, that it yielded a value that is no wait.
    void WarnPlainValue(Slot& s, const Wait& w);
    // Asks a condition or a wait object (user code, guarded).
    Check AskWait(uint32_t index);
    Check FrameReady(uint32_t index, uint64_t phase);
    void FileFrame(uint32_t index);
    void FileTimer(uint32_t index, Queue clock, double wake);
    // Moves the time waits that are due into the frame queue.
    void TakeDueTimers(std::vector<Timer>& heap, Queue clock, double now, int frame);
    // Rebuilds the heaps without entries of ended routines once those are
    // the majority, so routines stopped while waiting long do not pile up.
    void CompactTimers();
    // Drops physics-queue entries of routines that ended or wait elsewhere.
    void CompactPhysicsQueue();
    void RunQueue(std::vector<Filed>& queue, Queue which, uint64_t phase);
    void WakeWaiters(std::vector<RoutineHandle> waiters);

    // Slot 0 is unused (the empty handle). A deque, because a routine may
    // start others while it executes: growing must not move its frame owner.
    std::deque<Slot> m_Slots = std::deque<Slot>(1);
    std::vector<uint32_t> m_Free;           // free slots
    std::vector<Filed> m_FrameQueue, m_PhysicsQueue, m_EndQueue;  // each in filing order
    std::vector<Timer> m_GameTimers;        // game-time waits, a heap (LaterTimer)
    std::vector<Timer> m_RealTimers;        // real-time waits, a heap (LaterTimer)
    size_t m_StaleTimers = 0;               // heap entries of routines that ended
    size_t m_StalePhysics = 0;              // physics-queue entries of routines that ended
    uint64_t m_NextSeq = 1;                 // filing number of the next queue entry
    std::vector<Filed> m_Scratch;           // reused while a queue runs
    std::vector<Filed> m_Kept;              // reused: entries not ready yet
    std::vector<Filed> m_Due;               // reused: time waits come due
    std::vector<Timer> m_Held;              // reused: due by time but issued this frame
    uint64_t m_CurrentPhase = 0;            // phase being run (0 outside routine phases)
    size_t m_Running = 0;                   // live routines
};

}  // namespace engine::detail
