#pragma once
// What the upgrade tabs share: optional parts set only when present, the
// battle-point banner and the walk's "upgrade:" line.

#include <cstdint>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/UIText.h"

namespace upgrade_parts {

inline void Put(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
inline void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
// Restarts the banner's animation (off, on) and writes the gain with text Popup 14.
void Banner(const engine::Ref<engine::GameObject>& tips, const engine::Ref<engine::UIText>& text, int32_t gain);
// "upgrade: <tab> <charInfoId> <before>-><after> bp +<gain>", when a walk listens.
void SayUpgrade(const char* tab, int32_t charInfoId, const std::string& before, const std::string& after, int32_t gain);

}  // namespace upgrade_parts
