/*
 * Drives the home panel from the player record, the stored scores and the selected mode. The
 * arrows change m_GameModeIndex and then call UpdateGameMode, which redraws everything that
 * depends on it, so code that sets the mode has to make the same call. The name lives in both the
 * record and the input field, and the random-name button writes the two together. The remaining
 * buttons ask the main scene for another panel.
 */
#include "arena/menus/home/UIIndexPanel.h"

#include "arena/data/CharInfo.h"
#include "arena/data/StaticResManager.h"
#include "arena/menus/MenuPanelParts.h"
#include "arena/ui/ArenaRandomNames.h"
#include "arena/ui/UIMainScene.h"
#include "engine/io/Preferences.h"
#include "profile/settings/ZestrunGameConfigManager.h"
#include "realtime/client/NetworkManager.h"

BD_REGISTER_TYPE(Zestrun::UIIndexPanel)

namespace Zestrun {

namespace {

// The arrows step through the values 0 to kModeCount - 1, so the modes offered here must be
// numbered from 0 without gaps.
constexpr int32_t kModeCount = 2;  // free-for-all and team battle

}  // namespace

void UIIndexPanel::Reflect(engine::TypeBuilder<UIIndexPanel>& type) {
    type.Base<UIFadePanel>()
        .Field("m_DeathModeBtn", &UIIndexPanel::m_DeathModeBtn)
        .Field("m_TeamModeBtn", &UIIndexPanel::m_TeamModeBtn)
        .Field("m_LeftBtn", &UIIndexPanel::m_LeftBtn)
        .Field("m_RightBtn", &UIIndexPanel::m_RightBtn)
        .Field("m_UnlockCharRedPoint", &UIIndexPanel::m_UnlockCharRedPoint)
        .Field("m_InputText", &UIIndexPanel::m_InputText)
        .Field("m_TopScoreText", &UIIndexPanel::m_TopScoreText)
        .Method("OnLeftBtnPress", &UIIndexPanel::OnLeftBtnPress)
        .Method("OnRightBtnPress", &UIIndexPanel::OnRightBtnPress)
        .Method("OnStartBtnPress", &UIIndexPanel::OnStartBtnPress)
        .Method("OnRandomNameBtnPress", &UIIndexPanel::OnRandomNameBtnPress)
        .Method("OnUnitBtnPress", &UIIndexPanel::OnUnitBtnPress)
        .Method("OnFriendBtnPress", &UIIndexPanel::OnFriendBtnPress)
        .Method("OnAddCoinBtnPress", &UIIndexPanel::OnAddCoinBtnPress)
        .Method("OnOnlinePresentBtnPress", &UIIndexPanel::OnOnlinePresentBtnPress)
        .Method("OnNameEndEdit", &UIIndexPanel::OnNameEndEdit);
}

void UIIndexPanel::SetupPanel() {
    const NetPlayerInfo* player = ArenaPlayer();
    // Without a player record the field is emptied, so no authored placeholder stays in it as a
    // name.
    if (engine::InputField* field = m_InputText.Get()) field->SetText(player ? player->Nickname : std::string());
}

void UIIndexPanel::UpdateGameMode() {
    // Worked out again on each redraw, since coins and unlocked robots may have changed while
    // another panel was open.
    ShowObject(m_UnlockCharRedPoint, GetCharRedPoint());
    const bool team = m_GameModeIndex == RoomMode::ROOM_MODE_TEAM_BATTLE;
    const bool freeForAll = m_GameModeIndex == RoomMode::ROOM_MODE_FREE_FOR_ALL;
    ShowObject(m_DeathModeBtn, freeForAll);
    ShowObject(m_TeamModeBtn, team);
    // The arrows do not wrap on screen: the first mode offers only the right one and the second
    // only the left one.
    ShowObject(m_LeftBtn, team);
    ShowObject(m_RightBtn, freeForAll && TEAM_MODE_ENABLE);
    const char* key = team ? InventoryNet::kTeamBattleTopScoreKey : InventoryNet::kFreeForAllTopScoreKey;
    // A mode with no stored score shows 0.
    if (engine::UIText* text = m_TopScoreText.Get()) text->SetText(std::to_string(engine::Preferences::GetInt(key, 0)));
}

// Stops at the first robot that is locked, has a price and can be paid for. With 500 gold coins a
// robot at 500 gold coins turns the dot on, while one at 501 is passed over and the walk goes on.
bool UIIndexPanel::GetCharRedPoint() {
    const NetPlayerInfo* player = ArenaPlayer();
    GameConfigManager* settings = GameConfigManager::I();
    if (!player) return false;
    for (const auto& info : StaticResManager::GetInfoList<CharInfo>()) {
        // A price below 1 means the robot is owned from the start, so it can't raise the dot.
        // Without the settings manager each priced robot counts as locked.
        if (!info || (settings && settings->IsUnlockChar(info->charInfoId)) || info->unlockCost < 1) continue;
        const int32_t held = info->unlockCostType_GoldCoin ? player->Goldcoin : player->Cash;
        if (held >= info->unlockCost) return true;
    }
    return false;
}

void UIIndexPanel::OnLeftBtnPress() {
    const int32_t mode = static_cast<int32_t>(m_GameModeIndex);
    // Wraps below 0: with two modes, 1 goes to 0 and 0 goes to 1.
    m_GameModeIndex = static_cast<RoomMode>(mode < 1 ? kModeCount - 1 : mode - 1);
    UpdateGameMode();
}

void UIIndexPanel::OnRightBtnPress() {
    const int32_t mode = static_cast<int32_t>(m_GameModeIndex);
    // The mirror of the left arrow: 0 goes to 1, and 1 wraps back to 0.
    m_GameModeIndex = static_cast<RoomMode>(mode < kModeCount - 1 ? mode + 1 : 0);
    UpdateGameMode();
}

void UIIndexPanel::OnStartBtnPress() {
    if (m_GameModeIndex != RoomMode::ROOM_MODE_FREE_FOR_ALL) return;
    const NetPlayerInfo* player = ArenaPlayer();
    // The name sent is the record's, not the field's text; without a record an empty name is sent.
    if (NetworkManager* net = NetworkManager::I())
        net->Connect(player ? player->Nickname : std::string(), RoomMode::ROOM_MODE_FREE_FOR_ALL);
}

std::string UIIndexPanel::RandomName() const {
    // The draw is given the text now in the field, not the record's Nickname; a missing field
    // counts as empty text.
    const engine::InputField* field = m_InputText.Get();
    return ArenaRandomNames::Draw(field ? field->text() : std::string());
}

void UIIndexPanel::OnRandomNameBtnPress() {
    // Drawn once and kept, so that the record and the field get the same name; a second draw could
    // give another.
    const std::string name = RandomName();
    if (NetPlayerInfo* player = ArenaPlayer()) player->Nickname = name;
    if (engine::InputField* field = m_InputText.Get()) field->SetText(name);
}

void UIIndexPanel::OnUnitBtnPress() {
    // Without a main scene the press does nothing; the three handlers below follow the same rule.
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel("CharListPanel", false);
}

void UIIndexPanel::OnFriendBtnPress() {
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel("FriendPanel", false);
}

void UIIndexPanel::OnAddCoinBtnPress() {
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel("ShopPanel", true);
}

void UIIndexPanel::OnOnlinePresentBtnPress() {
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowOverlayPanel("OnlinePresentPanel");
}

}  // namespace Zestrun
