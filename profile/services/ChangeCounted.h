#pragma once
// ChangeCounted — an optional value with a change stamp, for readers that
// keep something built from the value (an index) and must notice when it
// is no longer the value they built it from, without comparing it whole.
//
// Every access that can change the value takes a new stamp: construction,
// each assignment, emplace, reset, and each non-const *, -> or value().
// Reads through a const holder take none. Stamps come from one counter for
// the whole process, so two holders (or a holder made where a destroyed
// one stood) never share a stamp. A reader that kept Stamp() holds the
// same value while the stamp is unchanged, provided no caller keeps a
// non-const reference past its change: take the value again for each
// change (`holder->push_back(x)`, `(*holder)[i] = y`), never keep `T&`.
// Reading through a non-const holder is allowed; it only costs readers a
// rebuild.

#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>

template <class T>
class ChangeCounted {
public:
    ChangeCounted() : m_Stamp(NextStamp()) {}
    ChangeCounted(const ChangeCounted& other) : m_Value(other.m_Value), m_Stamp(NextStamp()) {}
    ChangeCounted& operator=(const ChangeCounted& other) {
        m_Value = other.m_Value;
        m_Stamp = NextStamp();
        return *this;
    }
    // A whole new value, or none (std::nullopt).
    ChangeCounted& operator=(std::optional<T> value) {
        m_Value = std::move(value);
        m_Stamp = NextStamp();
        return *this;
    }

    template <class... Args>
    T& emplace(Args&&... args) {
        m_Stamp = NextStamp();
        return m_Value.emplace(std::forward<Args>(args)...);
    }
    void reset() {
        m_Stamp = NextStamp();
        m_Value.reset();
    }

    bool has_value() const { return m_Value.has_value(); }
    explicit operator bool() const { return m_Value.has_value(); }

    // Non-const access may change the value: it takes a new stamp.
    T& operator*() { return Changing(); }
    T* operator->() { return &Changing(); }
    T& value() {
        m_Stamp = NextStamp();
        return m_Value.value();
    }
    const T& operator*() const { return *m_Value; }
    const T* operator->() const { return &*m_Value; }
    const T& value() const { return m_Value.value(); }

    // The stamp of the last access that could change the value.
    uint64_t Stamp() const { return m_Stamp; }

private:
    static uint64_t NextStamp() {
        static std::atomic<uint64_t> last{0};
        return last.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    T& Changing() {
        m_Stamp = NextStamp();
        return *m_Value;
    }

    std::optional<T> m_Value;
    uint64_t m_Stamp;
};
