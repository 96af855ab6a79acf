#pragma once
// What a routine waits for between two steps.
//
// A routine body yields (co_yield) or awaits (co_await) one of these:
//   nullptr / WaitNextFrame{}          the next frame's routine phase
//   WaitForSeconds{s}                  s seconds of scaled game time
//   WaitForSecondsRealtime{s}          s seconds of real time
//   WaitForPhysicsStep{}               the end of the next physics step
//   WaitForEndOfFrame{}                the end of the current frame
//   WaitUntil{condition}               until condition() is true (asked when yielded, then
//                                      once per frame; one that throws ends the routine)
//   RoutineHandle                      until that started routine ends or is stopped
//   Routine                            runs that routine nested: its waits are this one's
//   std::shared_ptr<AsyncOperation>    until the operation is done (isDone() polled once
//                                      per frame); a game's own wait object derives from
//                                      AsyncOperation, overrides isDone() and is yielded
//                                      as a shared_ptr
//   std::any (any other value)         a value for code that steps the routine itself;
//                                      the engine treats it as the next frame and logs a
//                                      warning naming its type, once per routine
// The scheduler reads the kind and its parameter from a Wait.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/routine/AsyncOperation.h"
#include "engine/core/routine/RoutineHandle.h"

namespace engine {

struct WaitNextFrame {};
struct WaitForSeconds {
    float seconds;  // scaled game time to wait
};
struct WaitForSecondsRealtime {
    float seconds;  // real time to wait
};
struct WaitForPhysicsStep {};
struct WaitForEndOfFrame {};
struct WaitUntil {
    std::function<bool()> condition;  // the routine resumes once this returns true
};

class Wait {
public:
    enum class Kind : uint8_t {
        None,         // nothing yielded yet (or the routine ended)
        NextFrame,
        Seconds,
        RealSeconds,
        PhysicsStep,
        EndOfFrame,
        Until,
        Routine,      // a started routine (handle)
        Nested,       // a nested routine stepped inside this one
        Async,
        Value,        // a plain value; the engine waits one frame
    };

    Kind kind = Kind::None;                    // what is waited for
    double seconds = 0;                        // Seconds, RealSeconds
    std::function<bool()> condition;           // Until
    RoutineHandle routine;                     // Routine
    std::shared_ptr<AsyncOperation> operation; // Async
    std::any value;                            // Value

    // Sets a parameterless kind, dropping any parameter held before.
    void Set(Kind k) {
        kind = k;
        if (condition) condition = nullptr;
        if (operation) operation.reset();
        if (value.has_value()) value.reset();
    }
};

}  // namespace engine
