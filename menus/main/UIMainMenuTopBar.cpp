/*
 * Puts the profile's figures into the bar's widgets and runs the routines that animate them.
 * UpdatePlayerDetail is the hub: it writes face, name, badge and party power at once, then hands
 * level, cash and gold coins to count routines that move the m_Display values and their labels.
 * Those values are shared by the counts and the direct writers, so a refresh stops the running
 * counts before it starts new ones, which then begin at whatever is on show. OnEnabled ties that
 * refresh to the profile's update event and OnDisabled unties it. Reward icons and the marquee run
 * as separate routines beside the counts.
 */
#include "menus/main/UIMainMenuTopBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "arena/ui/UILoadingScene.h"
#include "campaign/config/GameConfigManager.h"
#include "profile/Inventory.h"
#include "profile/records/CharAttrib.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/RandomNameData.h"
#include "profile/records/PartyGroup.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/HorseLightData.h"
#include "profile/services/pavik/PavikPlugin.h"

BD_REGISTER_TYPE(UIMainMenuTopBar)

void UIMainMenuTopBar::Reflect(engine::TypeBuilder<UIMainMenuTopBar>& type) {
    // Each string is the name reflection knows the member by and does not follow a rename of the
    // C++ member. The shown values, the marquee's slots and the name tables are left out, as they
    // are filled at run time.
    type.Base<UIMainMenuTopBarBase>()
        .Field("m_RewardGetEffectTemplate", &UIMainMenuTopBar::m_RewardGetEffectTemplate)
        .Field("m_PlayerNameText", &UIMainMenuTopBar::m_PlayerNameText)
        .Field("m_LevelText", &UIMainMenuTopBar::m_LevelText)
        .Field("m_ExpLeftNextLevelText", &UIMainMenuTopBar::m_ExpLeftNextLevelText)
        .Field("m_ExpBarImage", &UIMainMenuTopBar::m_ExpBarImage)
        .Field("m_PartyBP", &UIMainMenuTopBar::m_PartyBP)
        .Field("m_VIPGroup", &UIMainMenuTopBar::m_VIPGroup)
        .Field("m_VIPNoneBtn", &UIMainMenuTopBar::m_VIPNoneBtn)
        .Field("m_VIPBtn", &UIMainMenuTopBar::m_VIPBtn)
        .Field("m_VIPBtnImg", &UIMainMenuTopBar::m_VIPBtnImg)
        .Field("m_SocialButton", &UIMainMenuTopBar::m_SocialButton)
        .Field("m_CSButton", &UIMainMenuTopBar::m_CSButton)
        .Field("m_SettingHints", &UIMainMenuTopBar::m_SettingHints)
        .Field("m_MsgBar", &UIMainMenuTopBar::m_MsgBar)
        .Field("m_MsgBarCanvasGroup", &UIMainMenuTopBar::m_MsgBarCanvasGroup)
        .Method("OnSocialButton", &UIMainMenuTopBar::OnSocialButton)
        .Method("OnBtnIO", &UIMainMenuTopBar::OnBtnIO)
        .Method("ForceUIUpdate", &UIMainMenuTopBar::ForceUIUpdate)
        .Method("OnIndexPanel", &UIMainMenuTopBar::OnIndexPanel);
}

namespace {

// A label that is not set is skipped, so callers pass the result of Get() without testing it;
// SetShown below does the same for components.
void Write(engine::UIText* label, int32_t value) {
    if (label) label->SetText(std::to_string(value));
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

}  // namespace

// The cast gives null both when no bar is registered and when the registered one is of another
// class, so callers must test the result.
UIMainMenuTopBar* UIMainMenuTopBar::Instance() { return dynamic_cast<UIMainMenuTopBar*>(UIMainMenuTopBarBase::Instance()); }

void UIMainMenuTopBar::OnStarted() {
    ForceUIUpdate();
    UpdatePavikSocialSDKButton(true);
    UpdateCustomServiceButton(true);
    // The tables go in before the marquee's routine is started, because that routine draws its
    // names from them.
    SetNameTables(OfflineResourceLoader::GetPreRandomNameDataList(), OfflineResourceLoader::GetPostRandomNameDataList());
    if (!isInit) {
        isInit = true;
        StartRoutine(HorseLightProcess());
    }
}

namespace {

using SocialRefresh = void (UIMainMenuTopBar::*)();

}  // namespace

void UIMainMenuTopBar::OnEnabled() {
    // The cast picks the overload without a parameter, which the event's signature needs.
    // OnDisabled has to build the same delegate, overload included, for Remove to match it.
    ConnectionManager::OnEnableSocialEvent->Add(
        engine::Delegate<void()>(this, static_cast<SocialRefresh>(&UIMainMenuTopBar::UpdatePavikSocialSDKButton)));
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->dirtyUpdateEvent.Add(engine::Delegate<void()>(this, &UIMainMenuTopBar::UpdatePlayerDetail));
        // Remembers which profile was subscribed to, so that OnDisabled removes the handler from
        // that one even if mainInstance() has changed since. With no profile at this point nothing
        // is subscribed until the bar is enabled again.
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

// The handles are reset as well, so a later call does not stop a routine through an outdated
// handle.
void UIMainMenuTopBar::StopCounts() {
    StopRoutine(m_SavedRoutine);
    StopRoutine(m_SavedRoutine1);
    StopRoutine(m_SavedRoutine2);
    m_SavedRoutine = m_SavedRoutine1 = m_SavedRoutine2 = engine::RoutineHandle();
}

// Jumps to the profile's values instead of counting to them: the shown values are set first, then
// every label is written, and the counts are stopped last. Without a profile the old shown values
// are written again.
void UIMainMenuTopBar::ForceUIUpdate() {
    // Releases all three pause bits, so a counter held by an earlier PauseUIUpdate can move again.
    m_UpdatePauseFlag &= ~(1 | 2 | 4);
    if (const Inventory* inv = Inventory::mainInstance()) {
        m_DisplayLevel = inv->kingLevel;
        m_DisplayExp = inv->exp;
        m_DisplayCash = inv->cash;
        m_DisplayGoldCoin = inv->goldcoin;
    }
    if (engine::GameObject* hint = m_SettingHints.Get()) {
        const ConnectionManager* connection = ConnectionManager::Registered();
        // The tests run from left to right, so the button data is read only once the connection
        // and the data are known to exist.
        hint->SetActive(connection && connection->BindAccountButtonData &&
                        connection->BindAccountButtonData->EnableBindButton > 0 &&
                        GameConfigManager::I()->FristOpenBindAccountPanel->Value());
    }
    UpdatePlayerDetail();
    UpdateDisplayValue();
    // Has to come after UpdatePlayerDetail, which has just started three new counts. The shown
    // values already equal their targets, so nothing is left to animate.
    StopCounts();
}

// Writes the amount at once, even while the gold-coin counter is paused. A count running toward
// the same amount finds its target reached at its next step and ends.
void UIMainMenuTopBar::ForceUpdateGoldcoin() {
    if (const Inventory* inv = Inventory::mainInstance()) m_DisplayGoldCoin = inv->goldcoin;
    Write(m_GoldCoinText.Get(), m_DisplayGoldCoin);
}

void UIMainMenuTopBar::UpdatePlayerDetail() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (UIFaceIcon* face = dynamic_cast<UIFaceIcon*>(m_UnitFace.Get())) {
        // Reset comes first, so that a profile without a current party or without a leader record
        // does not keep the previous leader's face.
        face->Reset();
        if (const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup())
            if (const std::shared_ptr<CharAttrib> leader = inv->getCharAttrib(party->m_LeaderCharUniqueId))
                face->SetCharAttrib(leader.get());
    }
    if (engine::UIText* name = m_PlayerNameText.Get()) name->SetText(inv->playerName.value_or(std::string()));
    const int32_t vip = inv->vipLevel();
    // Exactly one of the two badges is active: the plain one at level 0, the pictured one
    // otherwise.
    SetShown(m_VIPNoneBtn.Get(), vip == 0);
    SetShown(m_VIPBtn.Get(), vip != 0);
    if (engine::Image* badge = m_VIPBtn.Get(); badge && vip != 0) {
        // The highest valid level names the picture. A level past the badge
        // table keeps the picture shown and says so once for this bar.
        for (int32_t level = std::min<int32_t>(GameConfig::MAX_VIP_LEVEL, 32); level >= 1; --level) {
            // The search runs downward and stops at the first valid level. With levels 2 and 5
            // valid it takes 5 and its picture at index 4; with only four pictures it warns and
            // still stops, rather than falling back to the badge of level 2.
            if (!inv->IsVipValid(level)) continue;
            if (size_t(level) <= m_VIPBtnImg.size()) {
                badge->SetSprite(m_VIPBtnImg[size_t(level - 1)].Get());
            } else if (!m_VipBadgeWarned) {
                m_VipBadgeWarned = true;
                engine::Log::Warning("Top bar: no VIP badge picture for level " + std::to_string(level) + " (" +
                                     std::to_string(m_VIPBtnImg.size()) + " pictures)");
            }
            break;
        }
    }
    int32_t power = 0;
    inv->calcTeamTotalPower(power);
    Write(m_PartyBP.Get(), power);
    // Two counts on the same shown value would overwrite each other, so the old ones end before
    // the new ones start. The new ones pick up from the values on show, which keeps a refresh in
    // mid-count from jumping back.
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
    // The fill is the shown experience over the amount needed: 50 of 200 gives 0.25. A level that
    // needs nothing gives a full bar and avoids a division by zero.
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
    // While the connection manager reports itself dead the buttons are left as they are.
    if (ConnectionManager::isDead()) return;
    UpdatePavikSocialSDKButton(isShowing);
    UpdateCustomServiceButton(isShowing);
}

void UIMainMenuTopBar::OnSocialButton() { PavikPlugin::startBbsSdkMain(false); }

void UIMainMenuTopBar::OnBtnIO() { Zestrun::UILoadingScene::LoadScene("GameStart"); }

engine::Routine UIMainMenuTopBar::AnimateDisplayCash(int32_t target) {
    // The reward target's number doubles as the counter's pause bit, so the enum's values and the
    // bits of m_UpdatePauseFlag have to stay in step.
    return AnimateCount(target, &UIMainMenuTopBar::m_DisplayCash, int32_t(RewardTargetType::CASH));
}

engine::Routine UIMainMenuTopBar::AnimateDisplayGoldCoin(int32_t target) {
    return AnimateCount(target, &UIMainMenuTopBar::m_DisplayGoldCoin, int32_t(RewardTargetType::CRYSTAL));
}

// Serves both money counters; the member pointer says which shown value to move. The first yield
// puts the start off by one step, and the distance is measured only after it, from the value shown
// by then.
engine::Routine UIMainMenuTopBar::AnimateCount(int32_t target, int32_t UIMainMenuTopBar::*shown, int32_t pauseBit) {
    co_yield nullptr;
    // Taken in 64 bits because the difference of two int32 values can exceed int32: from
    // -2,000,000,000 to 2,000,000,000 is 4,000,000,000.
    const int64_t delta = int64_t(target) - int64_t(this->*shown);
    if (delta == 0) co_return;
    // Half the distance per second covers it in two seconds, so this factor and COUNT_SECONDS have
    // to be changed together.
    const double rate = double(delta) * 0.5;
    double elapsed = 0;
    for (;;) {
        if (this->*shown == target) co_return;
        if ((m_UpdatePauseFlag & pauseBit) == 0) {
            elapsed += engine::Time::deltaTime();
            // target - delta is the starting value. From 100 to 500 the rate is 200 per second, so
            // after 0.5 s the label shows 500 - 400 + 100 = 200. Truncation rounds toward zero, so
            // a count up or down lags slightly and does not overshoot. Elapsed time grows only
            // while the counter is not paused, which lets it resume where it stood.
            int64_t value = int64_t(target) - delta + int64_t(std::trunc(elapsed * rate));
            if (elapsed > COUNT_SECONDS) value = target;
            // The label is rewritten only when the shown value moved.
            if (int32_t(value) != this->*shown) {
                this->*shown = int32_t(value);
                // The member pointer also selects the label, so a third counter would need its own
                // case here.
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
    // Sums the whole way to the target. From level 3 with 40 shown to level 5 with 20, with needs
    // of 100 and 150, total is 270 and the rate (270 - 40) / 2 = 115 per second. The overflow
    // dropped at each level-up makes the run last a little longer than two seconds.
    for (int32_t l = m_DisplayLevel; l < level; ++l) total += CharAttrib::GetLevelUpRequireExp(l);
    const double rate = (total - m_DisplayExp) * 0.5;
    // Kept as a double beside the whole number on show. At 10 points per second a frame of 1/60 s
    // adds about 0.17, which would be lost if the sum were kept in m_DisplayExp.
    double current = m_DisplayExp;
    for (;;) {
        if (m_DisplayLevel == level && m_DisplayExp == exp) co_return;
        if ((m_UpdatePauseFlag & int32_t(RewardTargetType::FACE)) == 0) {
            const double need = CharAttrib::GetLevelUpRequireExp(m_DisplayLevel);
            const int32_t wasLevel = m_DisplayLevel, wasExp = m_DisplayExp;
            current += rate * engine::Time::deltaTime();
            m_DisplayExp = int32_t(std::trunc(current));
            if (m_DisplayLevel == level) {
                // Lands exactly on the target, which the test at the top of the loop needs in
                // order to end. A lower target within the same level is taken at once after a
                // short frame: from 80 to 50, the first step leaves current just under 80, already
                // past 50.
                if (current >= exp) m_DisplayExp = exp;
            } else if (current > need) {
                // At most one level is gained per step, so a long frame cannot skip the bar of a
                // level in between.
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
    // An icon may already be gone, so each reference is tested before its object is destroyed.
    for (const engine::Ref<AnimMoveTo>& icon : m_EffectList)
        if (AnimMoveTo* a = icon.Get()) engine::Object::Destroy(a->gameObject());
    m_EffectList.clear();
}

// The effects are taken by value because the routine keeps reading them over several frames, after
// the caller has returned. Icons left from an earlier run are destroyed first, so a new run cuts
// the old one short.
engine::Routine UIMainMenuTopBar::StartRewardGetAnimation(std::vector<UIRewardGetEffect> effects, int32_t) {
    if (!gameObject()->activeInHierarchy()) co_return;
    ClearEffects();
    AnimMoveTo* templ = m_RewardGetEffectTemplate.Get();
    engine::Transform* parent = transform()->parent();
    for (const UIRewardGetEffect& effect : effects) {
        if (!templ) break;
        engine::GameObject* copy = engine::Instantiate(templ->gameObject(), parent);
        // The source is a world position, while the copy is placed in its parent's space; without
        // a parent the two are the same.
        const engine::Vector3 at = parent ? parent->InverseTransformPoint(effect.m_SourcePos) : effect.m_SourcePos;
        copy->transform()->SetLocalPosition(at);
        copy->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
        copy->SetActive(true);
        engine::Ref<AnimMoveTo> icon(copy->GetComponent<AnimMoveTo>());
        if (AnimMoveTo* a = icon.Get()) a->SetEnabled(true);
        // Waits one step per icon, so several rewards set off one after another. The icon may be
        // destroyed during the wait, hence the fresh lookup below.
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
        // An icon without a target does not fly but is still listed, so that ClearEffects removes
        // it.
        m_EffectList.push_back(icon);
    }
    // Icons are cleared half a second before the template's m_Speed is up, counted from the end of
    // the loop: an m_Speed of 2 gives a wait of 1.5 s.
    const float length = templ ? templ->m_Speed - 0.5f : 0.0f;
    co_yield engine::WaitForSeconds{length};
    ClearEffects();
}

void UIMainMenuTopBar::SetNameTables(NameList pre, NameList post) {
    preNameList = std::move(pre);
    postNameList = std::move(post);
    // A table without rows cannot give its half of a name: the marquee
    // shows that half empty rather than index an empty list.
    if (!preNameList || preNameList->empty())
        engine::Log::Error(std::string("UIMainMenuTopBar: the name table ") + OfflineResourceLoader::PreRandomNamePath +
                           " has no rows; the marquee's names have no first half");
    if (!postNameList || postNameList->empty())
        engine::Log::Error(std::string("UIMainMenuTopBar: the name table ") + OfflineResourceLoader::PostRandomNamePath +
                           " has no rows; the marquee's names have no second half");
}

namespace {

std::string Draw(const UIMainMenuTopBar::NameList& list) {
    if (!list || list->empty()) return std::string();
    // Relies on the integer Range leaving out its upper bound: a list of 3 must give 0, 1 or 2. An
    // empty row or a row without a name gives an empty half.
    const std::shared_ptr<RandomNameData>& row = (*list)[size_t(engine::Random::Range(0, int(list->size())))];
    return row ? row->nameStr.value_or(std::string()) : std::string();
}

// Every "{0}" replaced by the name, every other character as it is.
std::string ReplaceNamePlaceholder(const std::string& text, const std::string& name) {
    static constexpr std::string_view kSlot = "{0}";
    std::string out;
    size_t from = 0;
    // The search goes on behind the slot in the source text, not in the output, so a name that
    // itself contains "{0}" is not expanded again. "Hi {0}, {0}!" with Bo gives "Hi Bo, Bo!".
    for (size_t at = text.find(kSlot); at != std::string::npos; at = text.find(kSlot, from)) {
        out.append(text, from, at - from).append(name);
        from = at + kSlot.size();
    }
    return out.append(text, from, std::string::npos);
}

}  // namespace

// The halves are drawn independently and joined without a separator.
std::string UIMainMenuTopBar::RandomPlayerName() const { return Draw(preNameList) + Draw(postNameList); }

std::string UIMainMenuTopBar::FormatMessage(MsgSlot& slot, const std::string& name) {
    try {
        return CompositeFormat::Format(slot.m_Msg, name);
    } catch (const Exception& e) {
        // The text comes from the server: a stray brace or an index above 0
        // must not end the marquee, so it is shown as sent with its name.
        if (!slot.m_FormatWarned) {
            slot.m_FormatWarned = true;
            engine::Log::Warning(std::string("UIMainMenuTopBar: a marquee text is no valid format (") + e.what() +
                                 "); it is shown as sent with each {0} replaced by the name");
        }
        // For the name Bo, "{0} won {1}" is refused by the formatter and comes out here as "Bo won
        // {1}".
        return ReplaceNamePlaceholder(slot.m_Msg, name);
    }
}

// One loop drives the bar by two facts, whether it is active and whether it is showing a message.
// Hidden and idle: a message is inserted. Hidden with a message: it fades in. Active with a
// message: the loop waits. Active and idle: it fades out, pauses and inserts the next one.
engine::Routine UIMainMenuTopBar::HorseLightProcess() {
    if (UIHorseLight* bar = m_MsgBar.Get()) bar->gameObject()->SetActive(false);
    co_yield engine::WaitForSeconds{MARQUEE_START_SECONDS};
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (connection) {
        const engine::DateTime now = engine::DateTime::Now();
        for (const std::shared_ptr<HorseLightData>& row : connection->m_HorseLightDataList) {
            if (!row) continue;
            // Each row gives three slots even when a paragraph is empty, because the pause below
            // finds the start of a row by index % 3. The text is copied, so the slots do not
            // depend on the rows later.
            for (const std::string* text : {&row->Paragraph1, &row->Paragraph2, &row->Paragraph3})
                msgList.push_back(MsgSlot{*text, now, MARQUEE_PAUSE_SECONDS, row->LoopWaitSecond});
        }
    }
    size_t index = 0;
    bool first = true;
    // The test for an empty list also keeps the remainder from dividing by zero.
    const auto advance = [&] { index = msgList.empty() ? 0 : (index + 1) % msgList.size(); };
    for (;;) {
        UIHorseLight* bar = m_MsgBar.Get();
        if (!bar || msgList.empty() || engine::DateTime::Now() < msgList[index].m_NextShown) {
            co_yield engine::WaitForSeconds{1.0f};
            continue;
        }
        // An empty paragraph is passed over without touching the bar, so a message on show keeps
        // running.
        if (msgList[index].m_Msg.empty()) {
            advance();
            co_yield engine::WaitForSeconds{1.0f};
            continue;
        }
        // The bar can be destroyed while the routine waits, so the raw pointer is not used after a
        // yield; it is fetched again through this reference.
        const engine::Ref<UIHorseLight> barRef(bar);
        if (bar->gameObject()->activeSelf() && !bar->IsShowingMessage()) {
            float alpha = 1.0f;
            if (engine::CanvasGroup* group = m_MsgBarCanvasGroup.Get()) group->SetAlpha(alpha);
            while (alpha > 0.0f) {
                // At 2 per second a fade takes half a second. The clamp makes alpha reach exactly
                // 0, which ends the loop.
                alpha = std::max(0.0f, alpha - MARQUEE_FADE_PER_SECOND * engine::Time::deltaTime());
                if (engine::CanvasGroup* group = m_MsgBarCanvasGroup.Get()) group->SetAlpha(alpha);
                co_yield nullptr;
            }
            if (UIHorseLight* b = barRef.Get()) b->gameObject()->SetActive(false);
            const MsgSlot& slot = msgList[index];
            // After an insert, index already names the slot that comes next. With two rows, index
            // 3 after the third message means row two is about to start, so that row's
            // LoopWaitSecond is used; index 1 gives the ordinary 10 s.
            const bool rowPause = index % 3 == 0 && !first;
            first = false;
            co_yield engine::WaitForSeconds{float(rowPause ? slot.m_LoopNextTime : slot.m_TimeDelta)};
        } else if (!bar->gameObject()->activeSelf() && bar->IsShowingMessage()) {
            bar->gameObject()->SetActive(true);
            float alpha = 0.0f;
            if (engine::CanvasGroup* group = m_MsgBarCanvasGroup.Get()) group->SetAlpha(alpha);
            while (alpha < 1.0f) {
                alpha = std::min(1.0f, alpha + MARQUEE_FADE_PER_SECOND * engine::Time::deltaTime());
                if (engine::CanvasGroup* group = m_MsgBarCanvasGroup.Get()) group->SetAlpha(alpha);
                co_yield nullptr;
            }
        }
        bar = barRef.Get();
        if (!bar) continue;
        // A running message is checked again only after two seconds, and nothing is inserted until
        // it has ended.
        if (bar->IsShowingMessage()) {
            co_yield engine::WaitForSeconds{1.0f};
            co_yield engine::WaitForSeconds{1.0f};
            continue;
        }
        MsgSlot& slot = msgList[index];
        // If the bar refuses the message, the slot keeps its turn and is tried again a second
        // later with a newly drawn name.
        if (bar->InsertInstMessage(FormatMessage(slot, RandomPlayerName()))) {
            if (slot.m_TimeDelta < 1) {
                // Erasing leaves the slot reference dangling, so the loop restarts without using
                // it. The index then names the following slot, or 0 if the last one was removed.
                msgList.erase(msgList.begin() + std::ptrdiff_t(index));
                if (index >= msgList.size()) index = 0;
                continue;
            }
            // Counted from the old due time, not from now. A slot due at 12:00:00 but shown at
            // 12:00:40 is next due at 12:00:10, so it is ready as soon as its turn returns.
            slot.m_NextShown = slot.m_NextShown.AddSeconds(slot.m_TimeDelta);
            advance();
        }
        co_yield engine::WaitForSeconds{1.0f};
    }
}
