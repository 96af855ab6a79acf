#include "campaign/config/GameConfigManager.h"

#include "engine/io/Preferences.h"

bool GCValueBool::Value() const { return engine::Preferences::GetInt(m_Key, m_Default ? 1 : 0) != 0; }
void GCValueBool::SetValue(bool value) { engine::Preferences::SetInt(m_Key, value ? 1 : 0); }

GameConfigManager& GameConfigManager::I() {
    // One settings object for the process; its values live in the
    // preferences, which each Application reloads, so nothing stale stays.
    static GameConfigManager manager;
    return manager;
}
