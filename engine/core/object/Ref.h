#pragma once
// engine::Ref<T> — the only way to keep an engine object beyond one call.
//
// It holds the object's liveness handle (slot and generation) and tests
// false from the moment the object is destroyed (marked), so a stale
// reference reads as none instead of dangling. Testing it is two loads and
// a compare: no lookup by id.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/app/MainThread.h"
#include "engine/core/object/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : m_Object(object),
          m_Handle(object ? static_cast<const Object*>(object)->GetHandle() : ObjectHandle{}),
          m_Id(object ? static_cast<const Object*>(object)->GetInstanceID() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object while it is alive, else null.
    T* Get() const {
        MainThread::Check("Ref::Get");
        return m_Handle.IsLive() ? m_Object : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const {
        MainThread::Check("Ref::operator bool");
        return m_Handle.IsLive();
    }

    // Instance id of the object this reference was made from (0 = none),
    // kept after the object is destroyed.
    int32_t InstanceID() const { return m_Id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* m_Object = nullptr;   // valid only while the handle is live
    ObjectHandle m_Handle;   // liveness slot of the object
    int32_t m_Id = 0;        // instance id; 0 = none
};

}  // namespace engine
