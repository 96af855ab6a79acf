/*
 * Brings up the title scene and serves its two buttons. The background is set each time the
 * component is enabled, while the start step first ensures the arena host and then asks the sound
 * player for the music. The start button hands over to the loading scene; deleting the account
 * clears the stored preferences and then the record in memory.
 */
#include "arena/menus/UIGameStart.h"

#include "arena/room/ArenaHost.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UILoadingScene.h"
#include "engine/core/app/Log.h"
#include "engine/io/Preferences.h"
#include "fx/audio/AudioMixerGroupManager.h"

BD_REGISTER_TYPE(Zestrun::UIGameStart)

namespace Zestrun {

void UIGameStart::Reflect(engine::TypeBuilder<UIGameStart>& type) {
    type.Base<engine::Component>()
        .Field("m_BgImage", &UIGameStart::m_BgImage)
        .Field("m_BgImageList", &UIGameStart::m_BgImageList)
        .Field("m_MainBGM", &UIGameStart::m_MainBGM)
        .Method("OnGameStartPress", &UIGameStart::OnGameStartPress)
        .Method("DeleteAccount", &UIGameStart::DeleteAccount);
}

void UIGameStart::OnStarted() {
    ArenaHost::Ensure();
    if (AudioMixerGroupManager* audio = AudioMixerGroupManager::I()) audio->PlayBGM(m_MainBGM.Get(), true);
}

void UIGameStart::OnEnabled() {
    // An empty list leaves the authored picture.
    if (m_BgImageList.empty()) return;
    if (engine::Image* bg = m_BgImage.Get()) bg->SetSprite(m_BgImageList.front().Get());
}

void UIGameStart::OnGameStartPress() { UILoadingScene::LoadMainScene(); }

void UIGameStart::DeleteAccount() {
    engine::Preferences::DeleteAll();
    // Asked before I() is used: once the inventory is gone there is no live record to reset, and
    // deleting the preferences is enough.
    if (!InventoryNet::IsDestroy()) {
        // Held by reference, so the assignments below change the live record and not a copy.
        NetPlayerInfo& record = *InventoryNet::I()->playerInfo;
        record.Nickname.clear();
        record.Cash = InventoryNet::kDefaultCash;
        record.Goldcoin = InventoryNet::kDefaultGoldCoin;
        record.CharInfoId = InventoryNet::kDefaultCharInfoId;
    }
    engine::Log::Info("UIGameStart: every stored preference was deleted; the arena player starts anew");
}

}  // namespace Zestrun
