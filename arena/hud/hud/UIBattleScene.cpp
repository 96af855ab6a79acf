/*
 * Hands the scene's music clip to the mixer manager once, when the component starts, and stays
 * silent if there is no manager.
 */
#include "arena/hud/hud/UIBattleScene.h"

#include "fx/audio/AudioMixerGroupManager.h"

BD_REGISTER_TYPE(Zestrun::UIBattleScene)

namespace Zestrun {

void UIBattleScene::Reflect(engine::TypeBuilder<UIBattleScene>& type) {
    type.Base<engine::Component>().Field("m_BattleBGM", &UIBattleScene::m_BattleBGM);
}

void UIBattleScene::OnStarted() {
    if (AudioMixerGroupManager* mixer = AudioMixerGroupManager::I()) mixer->PlayBGM(m_BattleBGM.Get(), true);
}

}  // namespace Zestrun
