/*
 * Runs the boss challenge screen: it picks a mode, gathers that mode's stages by difficulty,
 * builds one slot per difficulty and handles presses and resets. A tab switch goes through
 * UpdateMode, which loads candidates, rebuilds the slots and refreshes the texts in that order.
 * The drawn stages, win counts and reset counts live in the profile's Inventory, not in the panel,
 * and the accessors at the end choose the normal or timed set by m_SelectedMode. That field must
 * therefore be right before any of them is called.
 */
#include "progression/challenge/UIBossChallengePanel.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "menus/stage/UIStageReadyPanel.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/StageProgress.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "profile/services/sections/DownloadBossChallengeData.h"
#include "progression/challenge/BossChallengeSlot.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

void Reflect(engine::EnumBuilder<UIBossChallengePanel::Mode>& e) {
    e.Value("Normal", UIBossChallengePanel::Mode::Normal).Value("Timed", UIBossChallengePanel::Mode::Timed);
}

BD_REGISTER_TYPE(UIBossChallengePanel::Mode)
BD_REGISTER_TYPE(UIBossChallengePanel)

void UIBossChallengePanel::Reflect(engine::TypeBuilder<UIBossChallengePanel>& type) {
    // OnSlotPressed and OnResetConfirmed are not registered here: the first is attached to each
    // slot by delegate in AddBossChallengeSlot, the second is called from the reset popup's
    // action.
    type.Base<TransitionController>()
        .Field("m_BtnNormalMode", &UIBossChallengePanel::m_BtnNormalMode)
        .Field("m_BtnTimeLimitMode", &UIBossChallengePanel::m_BtnTimeLimitMode)
        .Field("m_BtnConstellation", &UIBossChallengePanel::m_BtnConstellation)
        .Field("m_ResetCount", &UIBossChallengePanel::m_ResetCount)
        .Field("m_ResetButtonText", &UIBossChallengePanel::m_ResetButtonText)
        .Field("m_SlotTemplate", &UIBossChallengePanel::m_SlotTemplate)
        .Field("m_NormalStageGroup", &UIBossChallengePanel::m_NormalStageGroup)
        .Field("m_StageReadyPanel", &UIBossChallengePanel::m_StageReadyPanel)
        .Field("m_BossCallengeObj", &UIBossChallengePanel::m_BossCallengeObj)
        .Field("m_ConstellationObj", &UIBossChallengePanel::m_ConstellationObj)
        .Method("SwitchToNormalPanel", &UIBossChallengePanel::SwitchToNormalPanel)
        .Method("SwitchToTimeLimitPanel", &UIBossChallengePanel::SwitchToTimeLimitPanel)
        .Method("SwitchToConstellationPanel", &UIBossChallengePanel::SwitchToConstellationPanel)
        .Method("OnResetPressed", &UIBossChallengePanel::OnResetPressed);
}

namespace {

std::string PopupText(int32_t id) { return TextResLang::get(TextResGroupEnum::Popup, id); }

void Interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

void Confirm(const std::string& text) {
    if (PopupPanel* popups = PopupPanel::Instance()) popups->Confirm(text);
}

void KingLevelPopup(int32_t textId, int32_t limit) {
    if (PopupPanel* popups = PopupPanel::Instance())
        popups->PopupKingLevelBuy(CompositeFormat::Format(PopupText(textId), limit), {});
}

// A stage with no progress record counts as not won. OnResetConfirmed relies on this test reading
// winCount: setting it to 0 is enough to reopen a stage.
bool Won(const Inventory& inv, const StageInfo* stage) {
    if (!stage) return false;
    const auto progress = inv.getStageProcess(stage->stageId);
    return progress && progress->winCount > 0;
}

}  // namespace

// Counts 0, 1 and 2 give 0, 10 and 20. The clamp keeps the index inside the table, so a count of
// 3, reached once the day's resets are used, still gives 20 for the button text instead of reading
// past the end.
int32_t UIBossChallengePanel::GetResetGoldCoinCost(int32_t resetCount) {
    const int32_t last = static_cast<int32_t>(RESET_GOLD_COIN_COST.size()) - 1;
    return RESET_GOLD_COIN_COST[static_cast<size_t>(std::clamp(resetCount, 0, last))];
}

// One zero among the four ids turns the timed mode off, as does a missing connection or missing
// data. It does not check that the stages exist; LoadTimedBossStageInfo skips the ones it cannot
// find.
bool UIBossChallengePanel::IsTimedBossChallengeEnabled() const {
    const ConnectionManager* connection = ConnectionManager::Registered();
    const DownloadBossChallengeData* data = connection ? connection->DownloadBossChallengeData.get() : nullptr;
    return data && data->UniqueId != 0 && data->StageId1 != 0 && data->StageId2 != 0 && data->StageId3 != 0;
}

void UIBossChallengePanel::OnCreated() {
    m_BossStageDict.clear();
    m_BossChallengeSlotList.clear();
}

void UIBossChallengePanel::OnStarted() {
    ShowPage(false);
    // Must be set before the call below, since OnEnabled returns at once while it is false.
    m_Inited = true;
    OnEnabled();  // the first showing: OnEnabled ran before the screen was started
}

void UIBossChallengePanel::OnEnabled() {
    if (!m_Inited) return;
    // A missing parameter and one of another type both end up as null here and select the normal
    // mode. The texts are compared exactly, including the spelling "Contellation", so a sender
    // must use the same one.
    const auto* param = dynamic_cast<const TransitionParamString*>(m_TransitionParam.get());
    if (!param) {
        SwitchToNormalPanel();
    } else if (param->m_Param == "Normal") {
        SwitchToNormalPanel();
    } else if (param->m_Param == "Timed") {
        SwitchToTimeLimitPanel();
    } else if (param->m_Param == "Contellation") {
        SwitchToConstellationPanel();
    }
    // This runs after the tab is chosen, whichever branch was taken, so a ready panel that asks to
    // be resumed opens over the refreshed screen.
    if (UIStageReadyPanel* ready = m_StageReadyPanel.Get(); ready && ready->m_NeedResume())
        ready->gameObject()->SetActive(true);
}

void UIBossChallengePanel::OnDestroyed() { m_BossChallengeSlotList.clear(); }

void UIBossChallengePanel::ShowPage(bool constellation) {
    if (engine::GameObject* page = m_BossCallengeObj.Get()) page->SetActive(!constellation);
    if (engine::GameObject* page = m_ConstellationObj.Get()) page->SetActive(constellation);
}

void UIBossChallengePanel::SwitchToNormalPanel() {
    ShowPage(false);
    UpdateMode(Mode::Normal);
}

// The check comes before anything changes, so a refusal leaves the page, the tab buttons and
// m_SelectedMode as they were.
void UIBossChallengePanel::SwitchToTimeLimitPanel() {
    if (!IsTimedBossChallengeEnabled()) {
        Confirm(PopupText(NO_TIMED_TEXT));
        return;
    }
    ShowPage(false);
    UpdateMode(Mode::Timed);
}

// King level is tested before the network, so a player who fails both sees the level message. Both
// refusals return before a button or page changes.
void UIBossChallengePanel::SwitchToConstellationPanel() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (inv->kingLevel < GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT) {
        Confirm(CompositeFormat::Format(PopupText(CONSTELLATION_LEVEL_TEXT), GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT));
        return;
    }
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        Confirm(PopupText(NO_NETWORK_TEXT));
        return;
    }
    // The open tab's button is the disabled one. m_SelectedMode is left alone, so the accessors
    // keep working on the last boss mode while the constellation page shows.
    Interactable(m_BtnNormalMode, true);
    Interactable(m_BtnTimeLimitMode, true);
    Interactable(m_BtnConstellation, false);
    ShowPage(true);
}

// The mode is stored first because the slot building and the display below read the profile
// through it. Candidates must be loaded before the slots, as AddBossChallengeSlot loops up to
// m_MaxDiffcult and draws from m_BossStageDict.
void UIBossChallengePanel::UpdateMode(Mode mode) {
    m_SelectedMode = mode;
    Interactable(m_BtnNormalMode, mode != Mode::Normal);
    Interactable(m_BtnTimeLimitMode, mode != Mode::Timed);
    Interactable(m_BtnConstellation, true);
    if (mode == Mode::Normal) LoadAllNormalBossStageInfo();
    else LoadTimedBossStageInfo();
    AddBossChallengeSlot();
    UpdateDisplay();
}

void UIBossChallengePanel::LoadAllNormalBossStageInfo() {
    m_BossStageDict.clear();
    m_MaxDiffcult = 0;
    const Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->stageInfoRes) return;
    for (const engine::Ref<StageInfo>& ref : inv->stageInfoRes->stageInfoArray) {
        StageInfo* stage = ref.Get();
        if (!stage || stage->stageType != StageType::BossChallenge || stage->chapterStageNumber <= 0) continue;
        // Stage numbers start at 1 and difficulties at 0. Stages numbered 1, 1 and 3 give key 0
        // two candidates and key 2 one, with m_MaxDiffcult 3; difficulty 1 then has no candidate,
        // but AddBossChallengeSlot still visits it. Only a new key can raise the maximum, so
        // repeats skip the update.
        auto [entry, created] = m_BossStageDict.try_emplace(stage->chapterStageNumber - 1);
        entry->second.emplace_back(stage);
        if (created) m_MaxDiffcult = std::max(m_MaxDiffcult, stage->chapterStageNumber);
    }
}

void UIBossChallengePanel::LoadTimedBossStageInfo() {
    m_BossStageDict.clear();
    m_MaxDiffcult = 0;
    const Inventory* inv = Inventory::mainInstance();
    const ConnectionManager* connection = ConnectionManager::Registered();
    const DownloadBossChallengeData* data = connection ? connection->DownloadBossChallengeData.get() : nullptr;
    if (!inv || !inv->stageInfoRes || !data) return;
    for (int32_t id : {data->StageId1, data->StageId2, data->StageId3}) {
        StageInfo* stage = inv->stageInfoRes->getStage(id);
        if (!stage || stage->stageType != StageType::TimedBossChallenge) continue;
        // m_MaxDiffcult doubles as the next free key, so skipped ids leave no gap: if the second
        // id is rejected, the first and third stages become difficulties 0 and 1. Each difficulty
        // has a single candidate, which makes the later draw a fixed choice.
        m_BossStageDict[m_MaxDiffcult].emplace_back(stage);
        ++m_MaxDiffcult;
    }
}

void UIBossChallengePanel::DestroySlots() {
    // The slots leave the group now, not at the end of the frame, so a
    // rebuild in this frame sees only its own.
    for (const engine::Ref<BossChallengeSlot>& ref : m_BossChallengeSlotList) {
        BossChallengeSlot* slot = ref.Get();
        if (!slot) continue;
        // Removal needs a delegate built from the same object and method as the one added in
        // AddBossChallengeSlot. Without it a slot awaiting destruction could still call the panel.
        slot->m_OnPressEvent.Remove(engine::Delegate<void(BossChallengeSlot*)>(this, &UIBossChallengePanel::OnSlotPressed));
        slot->gameObject()->SetActive(false);
        slot->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(slot->gameObject());
    }
    m_BossChallengeSlotList.clear();
}

void UIBossChallengePanel::AddBossChallengeSlot() {
    DestroySlots();
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    for (int32_t d = 0; d < m_MaxDiffcult; ++d) {
        // The draw is written to the profile, so reopening the screen or switching tabs finds the
        // same stage. It happens before the template check below, so stages are stored even when
        // no slot can be built.
        if (!GetStageInfo(d)) {
            const auto found = m_BossStageDict.find(d);
            const std::vector<engine::Ref<StageInfo>>* candidates = found == m_BossStageDict.end() ? nullptr : &found->second;
            // Stays 0 when there is no candidate; 0 is also what a reset stores to force a new
            // draw.
            int32_t id = 0;
            if (candidates && !candidates->empty()) {
                // The size is passed as the upper bound, so the index is valid because Range
                // leaves that bound out: with 3 candidates it yields 0, 1 or 2.
                const StageInfo* drawn = (*candidates)[static_cast<size_t>(
                                                           engine::Random::Range(0, static_cast<int>(candidates->size())))]
                                             .Get();
                id = drawn ? drawn->stageId : 0;
            }
            SetStageId(d, id);
        }
        BossChallengeSlot* tmpl = m_SlotTemplate.Get();
        if (!tmpl || !m_NormalStageGroup) continue;
        BossChallengeSlot* slot = engine::Instantiate(tmpl, m_NormalStageGroup.Get());
        if (!slot) continue;
        slot->transform()->SetLocalScale(tmpl->transform()->localScale());
        slot->m_OnPressEvent.Add(engine::Delegate<void(BossChallengeSlot*)>(this, &UIBossChallengePanel::OnSlotPressed));
        // Read back through the profile rather than taken from the draw, so a stored stage and a
        // fresh one follow the same path.
        slot->stageInfo(GetStageInfo(d));
        slot->Difficult = d;
        const bool won = GetStageCleared(d);
        // A won stage is not locked, whatever its requirement code. Otherwise a code below 1 locks
        // it, and that includes the 0 which isStageRequirementPass returns for a difficulty
        // without a stage.
        slot->Lock = !won && isStageRequirementPass(d) < 1;
        slot->Win = won;
        // The fields above must be set by now, because DataChanged copies them into the widgets.
        // The slot is activated afterwards, so it first appears already filled.
        slot->DataChanged();
        slot->gameObject()->SetActive(true);
        m_BossChallengeSlotList.emplace_back(slot);
    }
}

// Lock and Win are worked out again from the profile, so this can refresh existing slots without a
// rebuild. It does not draw stages or create slots.
void UIBossChallengePanel::UpdateDisplay() {
    for (const engine::Ref<BossChallengeSlot>& ref : m_BossChallengeSlotList) {
        BossChallengeSlot* slot = ref.Get();
        if (!slot) continue;
        const bool won = GetStageCleared(slot->Difficult);
        slot->Lock = !won && isStageRequirementPass(slot->Difficult) < 1;
        slot->Win = won;
        slot->DataChanged();
    }
    const int32_t count = ResetCountToday();
    if (engine::UIText* t = m_ResetCount.Get())
        t->SetText(CompositeFormat::Format("{0} {1}/{2}", TextResLang::get(TextResGroupEnum::Extra, RESET_COUNT_TEXT),
                                           count, MAX_RESET_COUNT));
    // The price belongs to the next reset: after one reset the count is 1 and the button shows 10.
    // A price of 0 selects the free caption.
    const int32_t cost = GetResetGoldCoinCost(count);
    if (engine::UIText* t = m_ResetButtonText.Get())
        t->SetText(cost > 0 ? CompositeFormat::Format(PopupText(RESET_COST_TEXT), cost) : PopupText(RESET_FREE_TEXT));
    Report();
}

void UIBossChallengePanel::Report() const {
    // Skips building the text when nobody listens.
    if (!MenuWalkReport::Listening()) return;
    std::string slots;
    for (const engine::Ref<BossChallengeSlot>& ref : m_BossChallengeSlotList) {
        const BossChallengeSlot* slot = ref.Get();
        if (!slot) continue;
        if (!slots.empty()) slots += ',';
        slots += std::to_string(slot->stageInfo() ? slot->stageInfo()->stageId : 0) + (slot->Lock ? ":lock" : ":open") +
                 (slot->Win ? ":won" : ":-");
    }
    MenuWalkReport::Say(std::string("boss: mode=") + (m_SelectedMode == Mode::Normal ? "Normal" : "Timed") +
                        " resets=" + std::to_string(ResetCountToday()) + "/" + std::to_string(MAX_RESET_COUNT) +
                        " slots=" + (slots.empty() ? "-" : slots));
}

void UIBossChallengePanel::OnSlotPressed(BossChallengeSlot* slot) {
    Inventory* inv = Inventory::mainInstance();
    // A difficulty without a stage has nothing to play (its code 0 would
    // hand the ready panel no battle stage).
    if (!slot || !inv || !GetStageInfo(slot->Difficult)) return;
    // Codes -4 and -2 have their own message, other negative codes stop without one, and 0 or more
    // goes on to the ready panel.
    const int32_t code = isStageRequirementPass(slot->Difficult);
    if (code == -4) {
        Confirm(PopupText(REFUSED_REQUIREMENT_TEXT));
        return;
    }
    if (code == -2) {
        Confirm(PopupText(REFUSED_KING_LEVEL_TEXT));
        return;
    }
    if (code < 0) return;
    // The stage has to be in the inventory before the ready panel is activated, since that is
    // where the panel gets its battle stage.
    inv->battleStageInfo = slot->stageInfo();
    if (UIStageReadyPanel* ready = m_StageReadyPanel.Get()) ready->gameObject()->SetActive(true);
}

// Only checks and asks; the profile is changed in OnResetConfirmed after the player agrees. The
// checks run from king level to resets left to goldcoin, and a shortage of goldcoin ends here
// without a popup.
void UIBossChallengePanel::OnResetPressed() {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (inv->kingLevel < GameConfig::BOSS_CHALLENGE_LV_LIMIT) {
        KingLevelPopup(KING_LEVEL_TEXT, GameConfig::BOSS_CHALLENGE_LV_LIMIT);
        return;
    }
    const int32_t count = ResetCountToday();
    if (count >= MAX_RESET_COUNT) {
        Confirm(CompositeFormat::Format(PopupText(RESETS_USED_TEXT), MAX_RESET_COUNT));
        return;
    }
    const int32_t cost = GetResetGoldCoinCost(count);
    if (inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) < cost) return;
    PopupPanel* popups = PopupPanel::Instance();
    if (!popups) return;
    // The popup may be answered after this panel is gone, so the action holds a Ref and tests it
    // instead of capturing a bare this.
    const engine::Ref<UIBossChallengePanel> self(this);
    const PopupPanel::Action confirmed([self] {
        if (UIBossChallengePanel* panel = self.Get()) panel->OnResetConfirmed();
    });
    if (cost > 0)
        popups->ConfirmBuy(CompositeFormat::Format(PopupText(RESET_BUY_TEXT), cost), confirmed,
                           ConfirmPanel::TitleType::None, "", 28);
    else
        popups->ConfirmOk(PopupText(RESET_FREE_CONFIRM_TEXT), confirmed);
}

void UIBossChallengePanel::OnResetConfirmed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // Count and goldcoin are read again because they may have changed while the popup was open.
    // The cost is taken before the count goes up: at count 1 the player pays 10 and the count
    // becomes 2.
    const int32_t cost = GetResetGoldCoinCost(ResetCountToday());
    if (inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) < cost) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, RESET_REASON);
    ResetCountToday(ResetCountToday() + 1);
    // Win counts must be cleared while the profile still holds the stages, because GetStageCleared
    // and GetStageInfo look them up there. After the loop below they could no longer be found. A
    // true GetStageCleared also means the stage pointer used here is not null.
    for (int32_t d = 0; d < m_MaxDiffcult; ++d) {
        if (!GetStageCleared(d)) continue;
        if (const auto progress = inv->getStageProcess(GetStageInfo(d)->stageId)) {
            progress->winCount = 0;
            inv->IsDirty(true);
        }
    }
    // Every difficulty is emptied, won or not, so AddBossChallengeSlot draws for each of them
    // again and may pick the same stage.
    for (int32_t d = 0; d < m_MaxDiffcult; ++d) SetStageId(d, 0);
    AddBossChallengeSlot();
    UpdateDisplay();
    // The logged count is the new one and the cost is the one just paid, so the second reset
    // reports 2 and 10.
    FlurryPluginHelper::LogEvent(m_SelectedMode == Mode::Normal ? FlurryEventEnum::BossChallengeNormal
                                                                : FlurryEventEnum::BossChallengeTimed,
                                 FlurryPluginHelper::ParamMap{{FlurryEventParaEnum::Reset, std::to_string(ResetCountToday())},
                                                              {FlurryEventParaEnum::UseGoldcoin, std::to_string(cost)}});
}

int32_t UIBossChallengePanel::ResetCountToday() const {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return 0;
    return m_SelectedMode == Mode::Normal ? inv->normalBossChallengeResetCount : inv->timedBossChallengeResetCount;
}

// The conditional picks the field itself, so the assignment writes straight into the profile;
// marking it dirty records the change. Without an inventory the call does nothing.
void UIBossChallengePanel::ResetCountToday(int32_t count) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    (m_SelectedMode == Mode::Normal ? inv->normalBossChallengeResetCount : inv->timedBossChallengeResetCount) = count;
    inv->IsDirty(true);
}

// Passing 0 empties the difficulty, which makes the next AddBossChallengeSlot draw for it.
void UIBossChallengePanel::SetStageId(int32_t difficult, int32_t stageId) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    if (m_SelectedMode == Mode::Normal) inv->SetNormalBossChallengeStageId(difficult, stageId);
    else inv->SetTimedBossChallengeStageId(difficult, stageId);
}

StageInfo* UIBossChallengePanel::GetStageInfo(int32_t difficult) const {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return nullptr;
    return m_SelectedMode == Mode::Normal ? inv->GetNormalBossChallengeStageInfo(difficult)
                                          : inv->GetTimedBossChallengeStageInfo(difficult);
}

bool UIBossChallengePanel::GetStageCleared(int32_t difficult) const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && Won(*inv, GetStageInfo(difficult));
}

// Returns 0 when the inventory or the stage is missing, so callers that must tell this from a real
// 0 check the stage first, as OnSlotPressed does.
int32_t UIBossChallengePanel::isStageRequirementPass(int32_t difficult) const {
    Inventory* inv = Inventory::mainInstance();
    const StageInfo* stage = GetStageInfo(difficult);
    return inv && stage ? inv->isStageRequirementPass(stage) : 0;
}
