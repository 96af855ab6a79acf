#pragma once
// engine::Ref<T> — the only way to keep an engine object beyond one call.
//
// It remembers the object's instance id and tests false from the moment the
// object is destroyed (marked), so a stale reference reads as none instead
// of dangling.

#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_Object(object), m_Id(object ? object->GetInstanceID() : 0) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object while it is alive, else null.
    T* Get() const { return (m_Id != 0 && Object::IsAliveId(m_Id)) ? m_Object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    int32_t InstanceID() const { return m_Id; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* m_Object = nullptr;  // valid only while the id is alive
    int32_t m_Id = 0;       // instance id; 0 = none
};

}  // namespace engine
