#include "menus/main/UIMainMenuTopBar.h"

#include <cmath>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/config/GameConfig.h"
#include "arena/ui/UILoadingScene.h"
#include "campaign/config/GameConfigManager.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/pavik/PavikPlugin.h"

BD_REGISTER_TYPE(UIMainMenuTopBar)

void UIMainMenuTopBar::Reflect(engine::TypeBuilder<UIMainMenuTopBar>& type) {
    type.Base<UIMainMenuTopBarBase>()
        .Field("m_RewardGetEffectTemplate", &UIMainMenuTopBar::m_RewardGetEffectTemplate)
        .Field("m_UnitFace", &UIMainMenuTopBar::m_UnitFace)
        .Field("m_PlayerNameText", &UIMainMenuTopBar::m_PlayerNameText)
        .Field("m_LevelText", &UIMainMenuTopBar::m_LevelText)
        .Field("m_ExpLeftNextLevelText", &UIMainMenuTopBar::m_ExpLeftNextLevelText)
        .Field("m_ExpBarImage", &UIMainMenuTopBar::m_ExpBarImage)
        .Field("m_CashText", &UIMainMenuTopBar::m_CashText)
        .Field("m_GoldCoinText", &UIMainMenuTopBar::m_GoldCoinText)
        .Field("m_PartyBP", &UIMainMenuTopBar::m_PartyBP)
        .Field("m_VIPGroup", &UIMainMenuTopBar::m_VIPGroup)
        .Field("m_VIPNoneBtn", &UIMainMenuTopBar::m_VIPNoneBtn)
        .Field("m_VIPBtn", &UIMainMenuTopBar::m_VIPBtn)
        .Field("m_VIPBtnImg", &UIMainMenuTopBar::m_VIPBtnImg)
        .Field("m_SocialButton", &UIMainMenuTopBar::m_SocialButton)
        .Field("m_CSButton", &UIMainMenuTopBar::m_CSButton)
        .Field("m_SettingHints", &UIMainMenuTopBar::m_SettingHints)
        .Method("OnSocialButton", &UIMainMenuTopBar::OnSocialButton)
        .Method("OnBtnIO", &UIMainMenuTopBar::OnBtnIO)
        .Method("ForceUIUpdate", &UIMainMenuTopBar::ForceUIUpdate)
        .Method("OnIndexPanel", &UIMainMenuTopBar::OnIndexPanel);
}

namespace {

void Write(engine::UIText* label, int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

UIMainMenuTopBar* UIMainMenuTopBar::Instance() { return dynamic_cast<UIMainMenuTopBar*>(UIMainMenuTopBarBase::Instance()); }

void UIMainMenuTopBar::OnStarted() {
    ForceUIUpdate();
    UpdatePavikSocialSDKButton(true);
    UpdateCustomServiceButton(true);
}

namespace {

using SocialRefresh = void (UIMainMenuTopBar::*)();

}  // namespace

void UIMainMenuTopBar::OnEnabled() {
    ConnectionManager::OnEnableSocialEvent->Add(
        engine::Delegate<void()>(this, static_cast<SocialRefresh>(&UIMainMenuTopBar::UpdatePavikSocialSDKButton)));
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->dirtyUpdateEvent.Add(engine::Delegate<void()>(this, &UIMainMenuTopBar::UpdatePlayerDetail));
        m_Subscribed = engine::Ref<Inventory>(inv);
    }
    if (engine::GameObject* vip = m_VIPGroup.Get()) vip->SetActive(!GameConfig::BasicFunctionOnly);
}

void UIMainMenuTopBar::OnDisabled() {
    ConnectionManager::OnEnableSocialEvent->Remove(
        engine::Delegate<void()>(this, static_cast<SocialRefresh>(&UIMainMenuTopBar::UpdatePavikSocialSDKButton)));
    if (Inventory* inv = m_Subscribed.Get())
        inv->dirtyUpdateEvent.Remove(engine::Delegate<void()>(this, &UIMainMenuTopBar::UpdatePlayerDetail));
    m_Subscribed = engine::Ref<Inventory>();
}

void UIMainMenuTopBar::StopCounts() {
    StopRoutine(m_SavedRoutine);
    StopRoutine(m_SavedRoutine1);
    StopRoutine(m_SavedRoutine2);
    m_SavedRoutine = m_SavedRoutine1 = m_SavedRoutine2 = engine::RoutineHandle();
}

void UIMainMenuTopBar::ForceUIUpdate() {
    m_UpdatePauseFlag &= ~(1 | 2 | 4);
    if (const Inventory* inv = Inventory::mainInstance()) {
        m_DisplayLevel = inv->kingLevel;
        m_DisplayExp = inv->exp;
        m_DisplayCash = inv->cash;
        m_DisplayGoldCoin = inv->goldcoin;
    }
    if (engine::GameObject* hint = m_SettingHints.Get()) {
        const ConnectionManager* connection = ConnectionManager::Registered();
        hint->SetActive(connection && connection->BindAccountButtonData &&
                        connection->BindAccountButtonData->EnableBindButton > 0 &&
                        GameConfigManager::I()->FristOpenBindAccountPanel->Value());
    }
    UpdatePlayerDetail();
    UpdateDisplayValue();
    StopCounts();
}

void UIMainMenuTopBar::ForceUpdateGoldcoin() {
    if (const Inventory* inv = Inventory::mainInstance()) m_DisplayGoldCoin = inv->goldcoin;
    Write(m_GoldCoinText.Get(), m_DisplayGoldCoin);
}

void UIMainMenuTopBar::UpdatePlayerDetail() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (UIFaceIcon* face = m_UnitFace.Get()) {
        face->Reset();
        if (const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup())
            if (const std::shared_ptr<CharAttrib> leader = inv->getCharAttrib(party->m_LeaderCharUniqueId))
                face->SetCharAttrib(leader.get());
    }
    if (engine::UIText* name = m_PlayerNameText.Get()) name->SetText(inv->playerName.value_or(std::string()));
    const int32_t vip = inv->vipLevel();
    SetShown(m_VIPNoneBtn.Get(), vip == 0);
    SetShown(m_VIPBtn.Get(), vip != 0);
    if (engine::Image* badge = m_VIPBtn.Get(); badge && vip != 0) {
        for (int32_t i = int32_t(m_VIPBtnImg.size()) - 1; i >= 0; --i)
            if (inv->IsVipValid(i + 1)) {
                badge->SetSprite(m_VIPBtnImg[size_t(i)].Get());
                break;
            }
    }
    int32_t power = 0;
    inv->calcTeamTotalPower(power);
    Write(m_PartyBP.Get(), power);
    StopCounts();
    m_SavedRoutine = StartRoutine(AnimateDisplayLevelExp(inv->kingLevel, inv->exp));
    m_SavedRoutine1 = StartRoutine(AnimateDisplayCash(inv->cash));
    m_SavedRoutine2 = StartRoutine(AnimateDisplayGoldCoin(inv->goldcoin));
}

void UIMainMenuTopBar::WriteLevelExp() {
    const int32_t need = CharAttrib::GetLevelUpRequireExp(m_DisplayLevel);
    Write(m_LevelText.Get(), m_DisplayLevel);
    if (engine::UIText* t = m_ExpLeftNextLevelText.Get())
        t->SetText(std::to_string(m_DisplayExp) + "/" + std::to_string(need));
    if (engine::Image* bar = m_ExpBarImage.Get())
        bar->SetFillAmount(need > 0 ? engine::Mathf::Clamp01(float(m_DisplayExp) / float(need)) : 1.0f);
}

void UIMainMenuTopBar::UpdateDisplayValue() {
    WriteLevelExp();
    Write(m_CashText.Get(), m_DisplayCash);
    Write(m_GoldCoinText.Get(), m_DisplayGoldCoin);
}

// The server switches read as off while no server data arrived.
void UIMainMenuTopBar::UpdatePavikSocialSDKButton(bool isShowing) {
    const ConnectionManager* connection = ConnectionManager::Registered();
    SetShown(m_SocialButton.Get(),
             isShowing && GameConfig::EnablePavikSocialSDK && connection && connection->enableSocial);
}

void UIMainMenuTopBar::UpdateCustomServiceButton(bool isShowing) {
    const ConnectionManager* connection = ConnectionManager::Registered();
    SetShown(m_CSButton.Get(), !GameConfig::BasicFunctionOnly && isShowing && connection &&
                                   connection->m_EnableCsBtnType >= 1 && GameConfig::ShowOptionCS);
}

void UIMainMenuTopBar::OnIndexPanel(bool isShowing) {
    if (ConnectionManager::isDead()) return;
    UpdatePavikSocialSDKButton(isShowing);
    UpdateCustomServiceButton(isShowing);
}

void UIMainMenuTopBar::OnSocialButton() { PavikPlugin::startBbsSdkMain(false); }

void UIMainMenuTopBar::OnBtnIO() { Zestrun::UILoadingScene::LoadScene("GameStart"); }

engine::Routine UIMainMenuTopBar::AnimateDisplayCash(int32_t target) {
    return AnimateCount(target, &UIMainMenuTopBar::m_DisplayCash, int32_t(RewardTargetType::CASH));
}

engine::Routine UIMainMenuTopBar::AnimateDisplayGoldCoin(int32_t target) {
    return AnimateCount(target, &UIMainMenuTopBar::m_DisplayGoldCoin, int32_t(RewardTargetType::CRYSTAL));
}

engine::Routine UIMainMenuTopBar::AnimateCount(int32_t target, int32_t UIMainMenuTopBar::*shown, int32_t pauseBit) {
    co_yield nullptr;
    const int64_t delta = int64_t(target) - int64_t(this->*shown);
    if (delta == 0) co_return;
    const double rate = double(delta) * 0.5;
    double elapsed = 0;
    for (;;) {
        if (this->*shown == target) co_return;
        if ((m_UpdatePauseFlag & pauseBit) == 0) {
            elapsed += engine::Time::deltaTime();
            int64_t value = int64_t(target) - delta + int64_t(std::trunc(elapsed * rate));
            if (elapsed > COUNT_SECONDS) value = target;
            // The label is rewritten only when the shown value moved.
            if (int32_t(value) != this->*shown) {
                this->*shown = int32_t(value);
                Write(shown == &UIMainMenuTopBar::m_DisplayCash ? m_CashText.Get() : m_GoldCoinText.Get(), this->*shown);
            }
        }
        co_yield engine::WaitForEndOfFrame{};
    }
}

engine::Routine UIMainMenuTopBar::AnimateDisplayLevelExp(int32_t level, int32_t exp) {
    co_yield nullptr;
    if (m_DisplayLevel == level && m_DisplayExp == exp) co_return;
    // A shown level above the target (a restored profile): no count can
    // come down to it, so the bar shows the target at once.
    if (m_DisplayLevel > level) {
        m_DisplayLevel = level;
        m_DisplayExp = exp;
        UpdateDisplayValue();
        co_return;
    }
    double total = exp;
    for (int32_t l = m_DisplayLevel; l < level; ++l) total += CharAttrib::GetLevelUpRequireExp(l);
    const double rate = (total - m_DisplayExp) * 0.5;
    double current = m_DisplayExp;
    for (;;) {
        if (m_DisplayLevel == level && m_DisplayExp == exp) co_return;
        if ((m_UpdatePauseFlag & int32_t(RewardTargetType::FACE)) == 0) {
            const double need = CharAttrib::GetLevelUpRequireExp(m_DisplayLevel);
            const int32_t wasLevel = m_DisplayLevel, wasExp = m_DisplayExp;
            current += rate * engine::Time::deltaTime();
            m_DisplayExp = int32_t(std::trunc(current));
            if (m_DisplayLevel == level) {
                if (current >= exp) m_DisplayExp = exp;
            } else if (current > need) {
                ++m_DisplayLevel;
                current = 0;  // the overflow is dropped
                m_DisplayExp = 0;
            }
            if (m_DisplayLevel != wasLevel || m_DisplayExp != wasExp) WriteLevelExp();
        }
        co_yield nullptr;
    }
}

void UIMainMenuTopBar::ClearEffects() {
    for (const engine::Ref<AnimMoveTo>& icon : m_EffectList)
        if (AnimMoveTo* a = icon.Get()) engine::Object::Destroy(a->gameObject());
    m_EffectList.clear();
}

engine::Routine UIMainMenuTopBar::StartRewardGetAnimation(std::vector<UIRewardGetEffect> effects, int32_t) {
    if (!gameObject()->activeInHierarchy()) co_return;
    ClearEffects();
    AnimMoveTo* templ = m_RewardGetEffectTemplate.Get();
    engine::Transform* parent = transform()->parent();
    for (const UIRewardGetEffect& effect : effects) {
        if (!templ) break;
        engine::GameObject* copy = engine::Instantiate(templ->gameObject(), parent);
        const engine::Vector3 at = parent ? parent->InverseTransformPoint(effect.m_SourcePos) : effect.m_SourcePos;
        copy->transform()->SetLocalPosition(at);
        copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        copy->SetActive(true);
        engine::Ref<AnimMoveTo> icon(copy->GetComponent<AnimMoveTo>());
        if (AnimMoveTo* a = icon.Get()) a->SetEnabled(true);
        co_yield nullptr;
        AnimMoveTo* a = icon.Get();
        if (!a) continue;
        engine::Transform* target = nullptr;
        switch (effect.m_TargetType) {
            case RewardTargetType::CASH: target = m_CashText ? m_CashText->transform() : nullptr; break;
            case RewardTargetType::CRYSTAL: target = m_GoldCoinText ? m_GoldCoinText->transform() : nullptr; break;
            case RewardTargetType::FACE: target = m_UnitFace ? m_UnitFace->transform() : nullptr; break;
            case RewardTargetType::NONE: break;
        }
        if (target) a->MoveTo(target, 0.2f);
        m_EffectList.push_back(icon);
    }
    const float length = templ ? templ->m_Speed - 0.5f : 0.0f;
    co_yield engine::WaitForSeconds{length};
    ClearEffects();
}
