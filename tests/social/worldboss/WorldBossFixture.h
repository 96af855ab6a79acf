#pragma once
// The main menu scene with the world boss lobby, over a profile whose
// character and stage tables are the content pack's (stage 1001 with its
// boss, the bonus characters), and helpers to read the lobby's displays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menus/party/PartyFixture.h"
#include "engine/content/Resources.h"
#include "profile/defs/StageInfo.h"
#include "social/screens/worldboss/UIWorldBossPanel.h"
#include "social/screens/worldboss/UIWorldBossRewardPopup.h"
#include "social/screens/worldboss/UIWorldBossRewardSlot.h"
#include "ui/widgets/UIInvItemSlot.h"

namespace worldboss_test {

class WorldBossFixture : public menus_test::PartyFixture {
public:
    // The content pack's tables on the profile.
    static void ContentTables(Inventory& inv) {
        if (engine::GameObject* res = engine::Resources::Load("Data/CharInfoRes")) inv.charInfoRes = res->GetComponent<CharInfoRes>();
        if (engine::GameObject* res = engine::Resources::Load("Data/StageInfoRes"))
            inv.stageInfoRes = res->GetComponent<StageInfoRes>();
    }
    // A new-game profile with the content tables (the menu's daily reset
    // then gives the full energy and refills).
    Inventory* WorldBossProfile() {
        return MakeProfile([](Inventory& inv) { ContentTables(inv); });
    }
    // The menu, with the lobby shown and ready for clicks.
    UIWorldBossPanel* OpenLobby() {
        LoadMenuReady();
        UIFadePanel* screen = Screen("WorldBossPanel");
        if (!screen) return nullptr;
        m_Middle->ShowPanel(screen);
        if (FramesUntil([&] { return Ready(m_Middle->ShowingPanel()); }) < 0) return nullptr;
        // The menu's opening fade covers the buttons until it has gone.
        const auto faded = [] {
            const engine::GameObject* fade = engine::GameObject::Find("/2DCanvas/FadeOut");
            return !fade || !fade->activeInHierarchy();
        };
        if (FramesUntil(faded) < 0) return nullptr;
        m_Lobby = screen->gameObject()->GetComponent<UIWorldBossPanel>();
        return m_Lobby;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Shown(const engine::GameObject* g) { return g && g->activeSelf(); }
    // The ids and name colours of the shown icons of a list.
    static std::vector<int32_t> Ids(const std::vector<engine::Ref<UIInvItemSlot>>& list) {
        std::vector<int32_t> ids;
        for (const auto& icon : list)
            if (icon.Get() && icon->gameObject()->activeSelf() && icon->m_Data) ids.push_back(icon->m_Data->ItemOrCharInfoId);
        return ids;
    }
    static std::vector<bool> White(const std::vector<engine::Ref<UIInvItemSlot>>& list) {
        std::vector<bool> white;
        for (const auto& icon : list)
            if (icon.Get() && icon->gameObject()->activeSelf() && icon->m_ItemName.Get())
                white.push_back(icon->m_ItemName->color() == engine::Color::white);
        return white;
    }
    static std::string UIText(int32_t index) { return TextResLang::get(TextResGroupEnum::UIText, index); }

    UIWorldBossPanel* m_Lobby = nullptr;
};

}  // namespace worldboss_test
