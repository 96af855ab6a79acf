#pragma once
// GameConfigManager — the player's settings, each a typed value over one
// stored preference. Made on first use; units, bullets and cannons read
// EnableSFX before playing any sound.

#include <string>


// A bool setting stored as the preference `key` (1 on, 0 off).
class GCValueBool {
public:
    GCValueBool(std::string key, bool defaultValue) : m_Key(std::move(key)), m_Default(defaultValue) {}
    bool Value() const;
    void SetValue(bool value);

private:
    std::string m_Key;  // preference key
    bool m_Default;     // value while nothing is stored
};

template <class T>
using GCValue = GCValueBool;

class GameConfigManager {
public:
    GCValue<bool> EnableSFX{"SoundEffect", true};  // sound effects on

    static GameConfigManager& I();
};
