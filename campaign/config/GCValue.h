#pragma once
// GCValue<T> — one campaign setting (T bool, int or float) kept in memory
// and written back to its stored preference on every assignment.
//
// Rules it keeps:
//   - The preference holds a float: bool as 1 or 0, int and float as their
//     number. Reading turns any non-zero number into true, and a number into
//     the nearest int with halves going to the even neighbour; a stored value
//     that is not a finite number, or lies outside int, reads as the nearest
//     int in range (0 for NaN), never as undefined behaviour.
//   - Construction reads and writes nothing back; the first assignment writes.
//   - Every assignment writes and then raises editEvent, also when the value
//     is unchanged. The writer is editEvent's first subscriber; others run
//     after it, in the order they were added.

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/io/Preferences.h"

namespace settings_detail {

// The stored float as T.
template <class T>
T FromStored(float stored) {
    if constexpr (std::is_same_v<T, bool>) {
        return stored != 0.0f;
    } else if constexpr (std::is_same_v<T, int>) {
        if (std::isnan(stored)) return 0;
        const double rounded = std::nearbyint(double(stored));  // the default rounding mode: halves to even
        if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        return static_cast<int>(rounded);
    } else {
        return stored;
    }
}

template <class T>
float ToStored(T value) {
    if constexpr (std::is_same_v<T, bool>) return value ? 1.0f : 0.0f;
    else return static_cast<float>(value);
}

}  // namespace settings_detail

template <class T>
class GCValue {
public:
    engine::Event<> editEvent;  // raised after every assignment; the writer runs first

    GCValue(std::string playerPrefKey, float defaultValue)
        : m_Key(std::move(playerPrefKey)),
          m_Value(settings_detail::FromStored<T>(engine::Preferences::GetFloat(m_Key, defaultValue))) {
        editEvent.Add(engine::Delegate<void()>([this] { engine::Preferences::SetFloat(m_Key, settings_detail::ToStored(m_Value)); }));
    }
    GCValue(const GCValue&) = delete;  // the writer holds this object
    GCValue& operator=(const GCValue&) = delete;

    T Value() const { return m_Value; }
    void Value(T value) {
        m_Value = value;
        editEvent.Invoke();
    }
    const std::string& Key() const { return m_Key; }

private:
    std::string m_Key;  // the preference key
    T m_Value;          // the current value
};
