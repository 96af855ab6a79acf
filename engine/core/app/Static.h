#pragma once
// engine::Static<T> — a class-wide variable that each Application starts
// afresh.
//
// Game code declares its class statics (id counters, living-unit lists,
// static events, registrations, dead flags) as Static<T> with their initial
// value. Creating or destroying an Application resets every one, so each
// test starts from a clean world and two runs of one scenario in one
// process give the same result. Other state registers a reset function.
//
//     static engine::Static<int> s_NextUnitId{1};
//     int id = (*s_NextUnitId)++;

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

// Every reset registered so far; the Application runs them.
class StaticResets {
public:
    // Registers a reset function; returns an id for Unregister.
    static int Register(std::function<void()> reset);
    static void Unregister(int id);
    // Runs every registered reset (in registration order).
    static void ResetAll();
};

namespace detail {

// Intrusive list node of one Static<T>, so that registration at static
// initialisation needs no allocation or ordering between files.
class StaticNode {
public:
    StaticNode();
    virtual ~StaticNode();
    StaticNode(const StaticNode&) = delete;
    StaticNode& operator=(const StaticNode&) = delete;
    virtual void Reset() = 0;

    static void ResetEvery();

private:
    StaticNode* m_Prev = nullptr;  // neighbours in the list of all statics
    StaticNode* m_Next = nullptr;
};

}  // namespace detail

template <class T>
class Static final : public detail::StaticNode {
public:
    // Starts (and resets) to T{}.
    Static() : m_Value() {}
    // Starts (and resets) to a copy of `initial`.
    explicit Static(T initial) : m_Initial(initial), m_Value(std::move(initial)) {}

    T& operator*() { return m_Value; }
    const T& operator*() const { return m_Value; }
    T* operator->() { return &m_Value; }
    const T* operator->() const { return &m_Value; }
    T& get() { return m_Value; }
    const T& get() const { return m_Value; }
    Static& operator=(T value) {
        m_Value = std::move(value);
        return *this;
    }

    void Reset() override {
        if constexpr (std::is_copy_assignable_v<T>) {
            if (m_Initial) {
                m_Value = *m_Initial;
                return;
            }
        }
        m_Value = T{};
    }

private:
    std::optional<T> m_Initial;  // declared initial value (none: T{})
    T m_Value;                   // current value
};

}  // namespace engine
