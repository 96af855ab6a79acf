#pragma once
// JSONRef — the shared reference to a JSON value (JSONObjectPtr is
// JSONRef<JSONObject>).
//
// It has the interface of a shared pointer that the game uses (get, ->, *,
// a truth test, reset, comparison, conversion to a base reference) and one
// named cast, JSONCast. The reference count lives inside the value
// (JSONObject), not in a separate control block: a parsed reply has tens of
// thousands of values, and a block per value doubled their memory and the
// work of releasing them. Values are made only through JSONObject::New (on
// the heap) or by the reader (in its arena), each with its first reference
// in a JSONRef. Counting is atomic, so references may be copied and dropped
// on any thread; a value is destroyed when its last reference goes. There
// are no weak references.

#include <cstddef>
#include <type_traits>
#include <utility>

template <class T>
class JSONRef {
public:
    using element_type = T;

    JSONRef() noexcept = default;
    JSONRef(std::nullptr_t) noexcept {}
    JSONRef(const JSONRef& other) noexcept : m_value(other.m_value) { Retain(); }
    JSONRef(JSONRef&& other) noexcept : m_value(std::exchange(other.m_value, nullptr)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    JSONRef(const JSONRef<U>& other) noexcept : m_value(other.get()) {
        Retain();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    JSONRef(JSONRef<U>&& other) noexcept : m_value(other.Detach()) {}
    ~JSONRef() { Drop(); }

    JSONRef& operator=(const JSONRef& other) noexcept {
        JSONRef(other).swap(*this);
        return *this;
    }
    JSONRef& operator=(JSONRef&& other) noexcept {
        JSONRef(std::move(other)).swap(*this);
        return *this;
    }
    JSONRef& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    // Takes over the first reference of a value that was just made.
    static JSONRef Adopt(T* fresh) noexcept {
        JSONRef ref;
        ref.m_value = fresh;
        return ref;
    }

    T* get() const noexcept { return m_value; }
    T& operator*() const noexcept { return *m_value; }
    T* operator->() const noexcept { return m_value; }
    explicit operator bool() const noexcept { return m_value != nullptr; }

    void reset() noexcept {
        Drop();
        m_value = nullptr;
    }
    void swap(JSONRef& other) noexcept { std::swap(m_value, other.m_value); }

    // Gives up the reference without dropping it (for moves between kinds).
    T* Detach() noexcept { return std::exchange(m_value, nullptr); }

    template <class U>
    bool operator==(const JSONRef<U>& other) const noexcept {
        return m_value == other.get();
    }
    bool operator==(std::nullptr_t) const noexcept { return m_value == nullptr; }

private:
    void Retain() const noexcept {
        if (m_value) m_value->RetainRef();
    }
    void Drop() noexcept {
        if (m_value) m_value->ReleaseRef();
    }

    T* m_value = nullptr;  // the value referred to, or null when absent
};

// The reference as a reference to a derived kind (JSONObject::JSONNumber and
// so on); absent when the value is not of that kind.
template <class U, class T>
JSONRef<U> JSONCast(const JSONRef<T>& ref) noexcept {
    U* value = dynamic_cast<U*>(ref.get());
    if (value) value->RetainRef();
    return JSONRef<U>::Adopt(value);
}
