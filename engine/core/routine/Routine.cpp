#include "engine/core/routine/Routine.h"

#include "engine/core/internal/FrameShelf.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_FRAMES_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_FRAMES_FROM_HEAP 1
#endif

namespace engine {

// Routine frames come from this thread's shelf of recycled blocks. Under
// AddressSanitizer they come from the heap, so a use of a frame after its
// routine ended is still reported (the shelf itself is tested on its own).
#if !defined(ENGINE_FRAMES_FROM_HEAP)
namespace {

constinit thread_local detail::FrameShelf t_FrameShelf;

// Empties this thread's shelf when the thread ends; made on the thread's
// first shelving.
struct FrameShelfCloser {
    bool armed = false;
    ~FrameShelfCloser() {
        if (armed) t_FrameShelf.Close();
    }
};
thread_local FrameShelfCloser t_FrameShelfCloser;

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) { return t_FrameShelf.Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!t_FrameShelf.closed()) t_FrameShelfCloser.armed = true;
    t_FrameShelf.Give(frame, size);
}
#else
void* Routine::promise_type::operator new(std::size_t size) { return ::operator new(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t /*size*/) noexcept { ::operator delete(frame); }
#endif

namespace {

const Wait& NoWait() {
    static const Wait none;
    return none;
}

}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_Handle) m_Handle.destroy();
}

bool Routine::IsDone() const { return !m_Handle || m_Handle.done(); }

const Wait& Routine::Current() const {
    if (!m_Handle || m_Handle.done()) return NoWait();
    const promise_type& p = m_Handle.promise();
    if (p.nested) return p.nested->Current();
    return p.current;
}

bool Routine::MoveNext() {
    if (IsDone()) return false;
    try {
        promise_type& p = m_Handle.promise();
        if (p.nested) {
            // Step the nested routine; when it ends, this body goes on.
            if (p.nested->MoveNext()) return true;
            p.nested.reset();
        }
        return ResumeSelf();
    } catch (...) {
        // An exception from this body or a nested one ends the whole routine.
        if (m_Handle) {
            m_Handle.destroy();
            m_Handle = {};
        }
        throw;
    }
}

bool Routine::ResumeSelf() {
    promise_type& p = m_Handle.promise();
    for (;;) {
        m_Handle.resume();
        if (m_Handle.done()) {
            p.current.Set(Wait::Kind::None);
            if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
            return false;
        }
        if (p.current.kind != Wait::Kind::Nested) return true;
        // First step of a freshly yielded nested routine; one that ends at
        // once lets this body continue in the same step.
        if (p.nested->MoveNext()) return true;
        p.nested.reset();
    }
}

std::suspend_always Routine::promise_type::Store(WaitNextFrame) {
    current.Set(Wait::Kind::NextFrame);
    return {};
}
std::suspend_always Routine::promise_type::Store(WaitForSeconds w) {
    current.Set(Wait::Kind::Seconds);
    current.seconds = w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::Store(WaitForSecondsRealtime w) {
    current.Set(Wait::Kind::RealSeconds);
    current.seconds = w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::Store(WaitForPhysicsStep) {
    current.Set(Wait::Kind::PhysicsStep);
    return {};
}
std::suspend_always Routine::promise_type::Store(WaitForEndOfFrame) {
    current.Set(Wait::Kind::EndOfFrame);
    return {};
}
std::suspend_always Routine::promise_type::Store(WaitUntil w) {
    current.Set(Wait::Kind::Until);
    current.condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::Store(RoutineHandle h) {
    current.Set(Wait::Kind::Routine);
    current.routine = h;
    return {};
}
std::suspend_always Routine::promise_type::Store(Routine r) {
    current.Set(Wait::Kind::Nested);
    nested = std::make_unique<Routine>(std::move(r));
    return {};
}
std::suspend_always Routine::promise_type::Store(std::any v) {
    current.Set(Wait::Kind::Value);
    current.value = std::move(v);
    return {};
}
std::suspend_always Routine::promise_type::Store(const Wait& w) {
    // Nested and None name no wait of their own (a nested routine is
    // stepped by its parent; None is an ended one): they wait one frame.
    if (w.kind == Wait::Kind::Nested || w.kind == Wait::Kind::None) {
        current.Set(Wait::Kind::NextFrame);
        return {};
    }
    current = w;
    return {};
}
std::suspend_always Routine::promise_type::Store(std::shared_ptr<AsyncOperation> op) {
    current.Set(Wait::Kind::Async);
    current.operation = std::move(op);
    return {};
}

}  // namespace engine
