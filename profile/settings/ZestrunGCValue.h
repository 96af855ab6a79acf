#pragma once
// Zestrun::GCValue<T> — one setting (T bool, int, float or std::string)
// kept in memory and written back to its store on every assignment. The
// campaign's GCValue<T> (campaign/config/GCValue.h) is its number form.
//
// Rules it keeps:
//   - The number form keeps a float preference: bool as 1 or 0, int and
//     float as their number. Reading turns any non-zero number into true,
//     and a number into the nearest int with halves going to the even
//     neighbour; a stored value that is not a finite number, or lies outside
//     int, reads as the nearest int in range (0 for NaN), never as undefined
//     behaviour.
//   - The text form keeps the text itself, in the plain preferences or, for
//     a secret, in engine::CredentialStore (never in the plain preferences,
//     never logged).
//   - Construction reads and writes nothing back; the first assignment writes.
//   - Every assignment writes and then raises editEvent, also when the value
//     is unchanged. The writer is editEvent's first subscriber; others run
//     after it, in the order they were added.

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Preferences.h"

namespace Zestrun {

// Where a text setting lives.
enum class TextStore { Preferences, Credentials };

template <class T>
class GCValue {
public:
    engine::Event<> editEvent;  // raised after every assignment; the writer runs first

    // Number form.
    GCValue(std::string playerPrefKey, float defaultValue) requires(!std::is_same_v<T, std::string>)
        : m_Key(std::move(playerPrefKey)), m_Value(FromStored(engine::Preferences::GetFloat(m_Key, defaultValue))) {
        editEvent.Add(engine::Delegate<void()>([this] { engine::Preferences::SetFloat(m_Key, ToStored(m_Value)); }));
    }
    // Text form.
    GCValue(std::string playerPrefKey, std::string defaultValue, TextStore store = TextStore::Preferences)
        requires(std::is_same_v<T, std::string>)
        : m_Key(std::move(playerPrefKey)), m_Value(Read(m_Key, defaultValue, store)) {
        editEvent.Add(engine::Delegate<void()>([this, store] {
            if (store == TextStore::Credentials) engine::CredentialStore::Set(m_Key, m_Value);
            else engine::Preferences::SetString(m_Key, m_Value);
        }));
    }
    GCValue(const GCValue&) = delete;  // the writer holds this object
    GCValue& operator=(const GCValue&) = delete;

    const T& Value() const { return m_Value; }
    void Value(T value) {
        m_Value = std::move(value);
        editEvent.Invoke();
    }
    const std::string& Key() const { return m_Key; }

private:
    // The stored float as T.
    static T FromStored(float stored) {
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
    static float ToStored(const T& value) {
        if constexpr (std::is_same_v<T, bool>) return value ? 1.0f : 0.0f;
        else return static_cast<float>(value);
    }
    static std::string Read(const std::string& key, const std::string& fallback, TextStore store) {
        if (store == TextStore::Credentials) return engine::CredentialStore::Get(key).value_or(fallback);
        return engine::Preferences::GetString(key, fallback);
    }

    std::string m_Key;  // the preference (or credential) key
    T m_Value;          // the current value
};

}  // namespace Zestrun
