#pragma once
// What the upgrade tabs share: optional parts set only when present, the
// next step's battle point, the battle-point banner and the walk's
// "upgrade:" line.

#include <cstdint>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/ui/UIText.h"
#include "profile/records/CharAttrib.h"

namespace upgrade_parts {

inline void Put(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}
inline void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}
// The battle point `c` would have once `change` has edited it, read from a
// plain copy: the copy shares the records the battle point only reads (the
// added attributes, the default weapon, the equipment), so nothing is
// allocated or rebuilt. A change that edits the default weapon gives the
// copy a weapon of its own first.
template <class Change>
int32_t NextBattlePoint(const CharAttrib& c, Change&& change) {
    CharAttrib next(c);
    next.cachedUsableSkills.reset();  // built for the copy's own level if anything asks
    change(next);
    return next.GetBattlePoint();
}
// Restarts the banner's animation (off, on) and writes the gain with text Popup 14.
void Banner(const engine::Ref<engine::GameObject>& tips, const engine::Ref<engine::UIText>& text, int32_t gain);
// "upgrade: <tab> <charInfoId> <before>-><after> bp +<gain>", when a walk listens.
void SayUpgrade(const char* tab, int32_t charInfoId, const std::string& before, const std::string& after, int32_t gain);

}  // namespace upgrade_parts
