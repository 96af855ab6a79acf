/*
 * Cleans up the lobby manager if one still exists, then has the loading scene bring in the map
 * scene and the battle scene.
 */
#include "ArenaTutorEntry.h"

#include "arena/room/LobbyManager.h"
#include "arena/ui/UILoadingScene.h"

BD_REGISTER_TYPE(ArenaTutorEntry)

void ArenaTutorEntry::Reflect(engine::TypeBuilder<ArenaTutorEntry>& type) { type.Base<engine::Component>(); }

void ArenaTutorEntry::OnStarted() {
    if (!Zestrun::LobbyManager::IsDestroy())
        if (Zestrun::LobbyManager* room = Zestrun::LobbyManager::I()) room->CleanUp();
    Zestrun::UILoadingScene::LoadWithBattleScene(kMapScene, kBattleScene);
}
