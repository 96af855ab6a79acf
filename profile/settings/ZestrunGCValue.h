#pragma once
// Zestrun::GCValue<T> — one arena setting. The number form (T int or float)
// keeps its value as a float preference exactly as the campaign's GCValue
// does; the text form (T std::string) keeps the text itself, in the plain
// preferences or, for a secret, in engine::CredentialStore (never in the
// plain preferences, never logged).

#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/events/Event.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Preferences.h"
#include "campaign/config/GCValue.h"

namespace Zestrun {

// Where a text setting lives.
enum class TextStore { Preferences, Credentials };

template <class T>
class GCValue {
public:
    engine::Event<> editEvent;  // raised after every assignment; the writer runs first

    // Number form.
    GCValue(std::string playerPrefKey, float defaultValue) requires(!std::is_same_v<T, std::string>)
        : m_Key(std::move(playerPrefKey)),
          m_Value(settings_detail::FromStored<T>(engine::Preferences::GetFloat(m_Key, defaultValue))) {
        editEvent.Add(engine::Delegate<void()>([this] { engine::Preferences::SetFloat(m_Key, settings_detail::ToStored(m_Value)); }));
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

private:
    static std::string Read(const std::string& key, const std::string& fallback, TextStore store) {
        if (store == TextStore::Credentials) return engine::CredentialStore::Get(key).value_or(fallback);
        return engine::Preferences::GetString(key, fallback);
    }

    std::string m_Key;  // the preference (or credential) key
    T m_Value;          // the current value
};

}  // namespace Zestrun
