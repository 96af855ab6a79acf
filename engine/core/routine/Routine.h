#pragma once
// engine::Routine — a resumable routine written as a C++20 coroutine.
//
//     engine::Routine FadeOut(Panel* panel) {
//         for (int i = 0; i < 10; ++i) {
//             panel->alpha -= 0.1f;
//             co_yield engine::WaitForSeconds{0.05f};
//         }
//     }
//     component->StartRoutine(FadeOut(panel));
//
// A Routine owns its coroutine frame; it starts suspended. The engine steps
// a started routine (Component::StartRoutine) in the phases its waits name.
// Code that drives an inner routine itself uses the manual step interface:
// MoveNext() advances one step, Current() tells what the routine waits for
// now. A yielded Routine is nested: MoveNext() steps the nested one first,
// and its waits (and values) are passed on as this routine's Current().
// An exception thrown by the body ends the routine and comes out of
// MoveNext().

#include <any>
#include <cstddef>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/routine/Wait.h"

namespace engine {

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // True when this holds a coroutine (finished or not).
    explicit operator bool() const { return static_cast<bool>(m_Handle); }

    // Runs the routine to its next wait. True when it waits (read Current()),
    // false once it has ended. Rethrows an exception that escaped the body.
    bool MoveNext();
    // What the routine (or the innermost nested routine) waits for now.
    const Wait& Current() const;
    // True once the body has returned (or thrown), or for an empty Routine.
    bool IsDone() const;

    struct promise_type {
        Wait current;                 // the last wait yielded by this body
        std::unique_ptr<Routine> nested;  // nested routine being stepped, if any
        std::exception_ptr error;     // exception that ended the body

        // Frames come from a per-thread shelf of recycled blocks (see Routine.cpp).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) { return Store(WaitNextFrame{}); }
        std::suspend_always yield_value(WaitNextFrame w) { return Store(w); }
        std::suspend_always yield_value(WaitForSeconds w) { return Store(w); }
        std::suspend_always yield_value(WaitForSecondsRealtime w) { return Store(w); }
        std::suspend_always yield_value(WaitForPhysicsStep w) { return Store(w); }
        std::suspend_always yield_value(WaitForEndOfFrame w) { return Store(w); }
        std::suspend_always yield_value(WaitUntil w) { return Store(std::move(w)); }
        std::suspend_always yield_value(RoutineHandle h) { return Store(h); }
        std::suspend_always yield_value(Routine r) { return Store(std::move(r)); }
        // A wait read from another routine's Current(), passed on as it is
        // (a routine stepping an inner one by hand yields what the inner waits for).
        std::suspend_always yield_value(const Wait& w) { return Store(w); }
        std::suspend_always yield_value(std::any v) { return Store(std::move(v)); }
        template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
        std::suspend_always yield_value(std::shared_ptr<Op> op) {
            return Store(std::shared_ptr<AsyncOperation>(std::move(op)));
        }

        // co_await takes the same waits as co_yield.
        template <class W>
        std::suspend_always await_transform(W&& w) {
            return yield_value(std::forward<W>(w));
        }

        std::suspend_always Store(WaitNextFrame);
        std::suspend_always Store(WaitForSeconds w);
        std::suspend_always Store(WaitForSecondsRealtime w);
        std::suspend_always Store(WaitForPhysicsStep);
        std::suspend_always Store(WaitForEndOfFrame);
        std::suspend_always Store(WaitUntil w);
        std::suspend_always Store(RoutineHandle h);
        std::suspend_always Store(Routine r);
        std::suspend_always Store(std::any v);
        std::suspend_always Store(const Wait& w);
        std::suspend_always Store(std::shared_ptr<AsyncOperation> op);
    };

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    // One resume of this body; a yielded nested routine is stepped at once.
    bool ResumeSelf();

    Handle m_Handle;  // owned coroutine frame
};

}  // namespace engine
