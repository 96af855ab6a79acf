#pragma once
// What the arena menu panels share: their top bar titles (text n of the
// PanelTitle group, shown with the back button and the counters), the
// player record, and showing an optional object.

#include <cstdint>

#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UIMainScene.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "foundation/text/ZestrunTextResLang.h"

namespace Zestrun {

inline constexpr int32_t kShopTitle = 0;
inline constexpr int32_t kFriendTitle = 1;
inline constexpr int32_t kSettingTitle = 3;
inline constexpr int32_t kCharListTitle = 4;

inline void ShowPanelTitle(int32_t title) {
    UIMainScene* scene = UIMainScene::Instance();
    UITopBarObj* bar = scene ? scene->m_TopBarObj.Get() : nullptr;
    if (bar) bar->SetupTopBar(true, TextResLang::get(TextResGroupEnum::PanelTitle, title).value_or(""), true);
}

// The arena player record, or null once its holder is gone.
inline NetPlayerInfo* ArenaPlayer() {
    InventoryNet* inventory = InventoryNet::I();
    return inventory ? inventory->playerInfo.get() : nullptr;
}

// Activates or deactivates the object when it is set.
inline void ShowObject(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace Zestrun
