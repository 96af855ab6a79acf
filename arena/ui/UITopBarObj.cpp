/*
 * Draws the menu's top bar and turns its button presses into navigator calls. SetupTopBar chooses
 * between main bar and title, while UpdateTopBar fills the counters from ArenaMenuSeam, once on
 * enabling and again on each player-info event until the bar is disabled. Panel buttons go through
 * Switch to UIMainScene; the gift button bypasses the navigator and loads a battle scene.
 */
#include "arena/ui/UITopBarObj.h"

#include "arena/ui/ArenaMenuSeam.h"
#include "arena/ui/UILoadingScene.h"
#include "arena/ui/UIMainScene.h"
#include "realtime/client/ArenaSeam.h"

BD_REGISTER_TYPE(Zestrun::UITopBarObj)

namespace Zestrun {

void UITopBarObj::Reflect(engine::TypeBuilder<UITopBarObj>& type) {
    type.Base<engine::Component>()
        .Field("m_MainBar", &UITopBarObj::m_MainBar)
        .Field("m_TitleBg", &UITopBarObj::m_TitleBg)
        .Field("m_BackBtn", &UITopBarObj::m_BackBtn)
        .Field("m_Title", &UITopBarObj::m_Title)
        .Field("m_CoinObj", &UITopBarObj::m_CoinObj)
        .Field("m_CrystalObj", &UITopBarObj::m_CrystalObj)
        .Field("m_CoinCountText", &UITopBarObj::m_CoinCountText)
        .Field("m_CrystalCountText", &UITopBarObj::m_CrystalCountText)
        .Method("OnSettingBtnPress", &UITopBarObj::OnSettingBtnPress)
        .Method("OnShopBtnPress", &UITopBarObj::OnShopBtnPress)
        .Method("OnQRBtnPress", &UITopBarObj::OnQRBtnPress)
        .Method("OnBackBtnPress", &UITopBarObj::OnBackBtnPress)
        .Method("OnGiftBtnPress", &UITopBarObj::OnGiftBtnPress);
}

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Without a registered navigator the press does nothing.
void Switch(const char* panel, bool sameRefresh) {
    if (UIMainScene* scene = UIMainScene::Instance()) scene->ShowPanel(panel, sameRefresh);
}

}  // namespace

void UITopBarObj::SetupTopBar(bool showTitle, const std::string& title, bool showCounters) {
    Show(m_TitleBg.Get(), showTitle);
    Show(m_BackBtn.Get(), showTitle);
    Show(m_MainBar.Get(), !showTitle);
    if (engine::UIText* text = m_Title.Get()) text->SetText(title);
    Show(m_CoinObj.Get(), showCounters);
    Show(m_CrystalObj.Get(), showCounters);
}

void UITopBarObj::UpdateTopBar() {
    const IArenaMenuHost::Counters counters = ArenaMenuSeam::PlayerCounters();
    if (engine::UIText* text = m_CoinCountText.Get()) text->SetText(std::to_string(counters.Cash));
    if (engine::UIText* text = m_CrystalCountText.Get()) text->SetText(std::to_string(counters.Goldcoin));
}

void UITopBarObj::OnEnabled() {
    ArenaMenuSeam::AddPlayerInfoUpdated(engine::Delegate<void()>(this, &UITopBarObj::UpdateTopBar));
    // Events raised while the bar was disabled did not reach it, so the counters are redrawn at
    // once.
    UpdateTopBar();
}

void UITopBarObj::OnDisabled() {
    // Built from the same object and method as in OnEnabled, so it names that same subscription.
    ArenaMenuSeam::RemovePlayerInfoUpdated(engine::Delegate<void()>(this, &UITopBarObj::UpdateTopBar));
}

void UITopBarObj::OnSettingBtnPress() { Switch("SettingPanel", false); }
// Passing true makes a press while the shop is showing hide it and fade it in again; the setting
// and QR buttons pass false, so there a repeated press changes nothing.
void UITopBarObj::OnShopBtnPress() { Switch("ShopPanel", true); }
void UITopBarObj::OnQRBtnPress() { Switch("QRCodePanel", false); }

void UITopBarObj::OnBackBtnPress() {
    if (UIMainScene* scene = UIMainScene::Instance()) scene->BackToLastPanel();
}

void UITopBarObj::OnGiftBtnPress() {
    const std::optional<std::string> map = ArenaMenuSeam::StageMapScene(GiftStageId);
    if (!map) return;  // no stage 1000: nothing happens
    // Any existing room replica is cleaned up before the offline match's scene starts loading.
    if (IRoomReplica* replica = ArenaSeam::Replica()) replica->CleanUp();
    UILoadingScene::LoadWithBattleScene(*map, std::string(UILoadingScene::BattleSceneTutorName));
}

}  // namespace Zestrun
