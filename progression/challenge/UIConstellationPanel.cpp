/*
 * Runs the constellation page: it fills the slots with drawn constellations, shows today's
 * counters and prices, and takes the presses on slots, buy-back and redraw. Start and later
 * enablings lead to Show, which sets up the slots, refreshes the texts and may reopen the ready
 * panel. A slot press passes that slot's stages to the ready panel. The two paid actions go
 * through a confirmation popup and check the price again before they charge. Counters and drawn
 * constellations live in the main Inventory, so the page reads them afresh instead of keeping
 * copies.
 */
#include "progression/challenge/UIConstellationPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/events/Delegate.h"
#include "engine/core/random/Random.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/StageInfo.h"
#include "profile/services/FlurryPluginHelper.h"
#include "progression/challenge/ConstellationSlot.h"
#include "progression/challenge/UIConstellationReadyPanel.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

namespace {

// Indexed by the value of ConstellationName, so the order must follow the enum. "Count" holds
// index 12 because the reflection loop below registers that value too.
constexpr const char* kNames[] = {"Aries", "Taurus",      "Gemini",    "Cancer",   "Leo",    "Virgo", "Libra",
                                  "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces", "Count"};

std::string PopupText(int32_t id) { return TextResLang::get(TextResGroupEnum::Popup, id); }

// Price for the action after `count` earlier ones. Counts past the table stay on its last entry
// and negative ones use the first: with {10, 20, 30}, count 0 gives 10, 1 gives 20, and 2 or 7
// gives 30. The table needs at least one entry.
template <size_t N>
int32_t CostAt(const std::array<int32_t, N>& table, int32_t count) {
    return table[static_cast<size_t>(std::clamp(count, 0, static_cast<int32_t>(N) - 1))];
}

void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

// Besides answering, this opens the king level popup on failure, so call it only in reply to a
// press. A missing inventory counts as failing.
bool KingLevelPasses() {
    const Inventory* inv = Inventory::mainInstance();
    if (inv && inv->kingLevel >= GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT) return true;
    if (PopupPanel* popups = PopupPanel::Instance())
        popups->PopupKingLevelBuy(CompositeFormat::Format(PopupText(UIConstellationPanel::KING_LEVEL_TEXT),
                                                          GameConfig::CONSTELLATION_CHALLENGE_LV_LIMIT),
                                  {});
    return false;
}

}  // namespace

void Reflect(engine::EnumBuilder<UIConstellationPanel::ConstellationName>& e) {
    // The bound takes in Count (12), so it has to change together with the enum and kNames.
    for (int32_t i = 0; i <= 12; ++i)
        e.Value(kNames[i], static_cast<UIConstellationPanel::ConstellationName>(i));
}

BD_REGISTER_TYPE(UIConstellationPanel::ConstellationName)
BD_REGISTER_TYPE(UIConstellationPanel::StageInfoArray)
BD_REGISTER_TYPE(UIConstellationPanel)

void UIConstellationPanel::StageInfoArray::Reflect(engine::TypeBuilder<StageInfoArray>& type) {
    type.Field("stageInfoArray", &StageInfoArray::stageInfoArray);
}

// The two button handlers are registered by name as methods. OnSlotPressed is not, because
// SetUpConstellationSlot connects it in code through a delegate.
void UIConstellationPanel::Reflect(engine::TypeBuilder<UIConstellationPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ConstellationStageList", &UIConstellationPanel::m_ConstellationStageList)
        .Field("m_ResetCount", &UIConstellationPanel::m_ResetCount)
        .Field("m_ResetButtonText", &UIConstellationPanel::m_ResetButtonText)
        .Field("m_PlayCountText", &UIConstellationPanel::m_PlayCountText)
        .Field("m_RefreshCount", &UIConstellationPanel::m_RefreshCount)
        .Field("m_RefreshButtonText", &UIConstellationPanel::m_RefreshButtonText)
        .Field("m_ConstellationSlot", &UIConstellationPanel::m_ConstellationSlot)
        .Field("m_ConstellationReadyPanel", &UIConstellationPanel::m_ConstellationReadyPanel)
        .Field("m_NameBarSpriteArray", &UIConstellationPanel::m_NameBarSpriteArray)
        .Field("m_BgSpriteArray", &UIConstellationPanel::m_BgSpriteArray)
        .Method("OnResetPressed", &UIConstellationPanel::OnResetPressed)
        .Method("OnRefreshPressed", &UIConstellationPanel::OnRefreshPressed);
}

// The range check keeps a type outside 0..12 from reading past kNames; it yields "?" instead.
const char* UIConstellationPanel::Name(ConstellationName c) {
    const int32_t i = static_cast<int32_t>(c);
    return i >= 0 && i <= 12 ? kNames[i] : "?";
}

int32_t UIConstellationPanel::GetResetGoldCoinCost(int32_t count) { return CostAt(RESET_GOLD_COIN_COST, count); }
int32_t UIConstellationPanel::GetRefreshGoldCoinCost(int32_t count) { return CostAt(REFRESH_GOLD_COIN_COST, count); }

// The first showing enables the page before it is started: the start runs it.
void UIConstellationPanel::OnStarted() {
    m_Inited = true;
    Show();
}

// An enabling before the start is ignored, because OnStarted calls Show itself. Without the flag
// the first showing would run twice and raise its event twice.
void UIConstellationPanel::OnEnabled() {
    if (m_Inited) Show();
}

// The slots are set up before the event is raised, so its listeners find the page filled. The
// ready panel comes last, and only if its open mark is still set.
void UIConstellationPanel::Show() {
    UpdateMode();
    firstEnterConstellationEvent.Invoke();
    if (UIConstellationReadyPanel* ready = m_ConstellationReadyPanel.Get(); ready && ready->m_NeedResume)
        ready->gameObject()->SetActive(true);
}

void UIConstellationPanel::UpdateMode() {
    SetUpConstellationSlot(false);
    UpdateDisplay();
}

// Gives the visible positions different constellations by removing each one used from a shared
// candidate list. With refresh false a stored choice is kept if it is still a candidate; with
// refresh true every visible position draws again. Without an inventory GetStageId returns -1, so
// positions draw at each call and nothing is stored.
void UIConstellationPanel::SetUpConstellationSlot(bool refresh) {
    std::vector<int32_t> candidates;
    // A constellation qualifies only with both a hard and a hell stage, since the ready panel
    // refuses shorter arrays. The size check also allows an authored list with fewer than twelve
    // entries.
    for (int32_t c = 0; c < static_cast<int32_t>(ConstellationName::Count); ++c)
        if (static_cast<size_t>(c) < m_ConstellationStageList.size() &&
            m_ConstellationStageList[static_cast<size_t>(c)].stageInfoArray.size() >= 2)
            candidates.push_back(c);
    for (size_t p = 0; p < m_ConstellationSlot.size(); ++p) {
        ConstellationSlot* slot = m_ConstellationSlot[p].Get();
        if (!slot) continue;
        const int32_t position = static_cast<int32_t>(p);
        // Positions past the limit, or left over once the candidates run out, are hidden and their
        // stored choice is not touched. With two candidates and three slots, the third slot is
        // hidden.
        if (position >= m_MaxStage || candidates.empty()) {
            slot->gameObject()->SetActive(false);
            continue;
        }
        int32_t chosen = GetStageId(position);
        auto found = std::find(candidates.begin(), candidates.end(), chosen);
        // A stored choice is also replaced when it is no longer a candidate, either because its
        // stages are too few or because an earlier position took it. With -1, 4, 7 stored,
        // position 0 may draw 4; position 1 then fails to find 4 and draws another.
        if (refresh || chosen == -1 || found == candidates.end()) {
            found = candidates.begin() + engine::Random::Range(0, static_cast<int>(candidates.size()));
            chosen = *found;
            SetStageId(position, chosen);
        }
        // Erasing invalidates `found`, so the code below uses the copied value in `chosen`. The
        // erase is also what keeps later positions from showing the same constellation.
        candidates.erase(found);
        slot->m_StageInfo = m_ConstellationStageList[static_cast<size_t>(chosen)].stageInfoArray;
        slot->Index = position;
        slot->m_ConstellationType = chosen;
        slot->m_NameBarSpriteArray = m_NameBarSpriteArray;
        slot->m_BgSpriteArray = m_BgSpriteArray;
        // Set-up runs at every showing and every redraw, so connected positions are remembered;
        // otherwise the delegate would be added again each time.
        if (std::find(m_Connected.begin(), m_Connected.end(), position) == m_Connected.end()) {
            slot->m_OnPressEvent.Add(engine::Delegate<void(ConstellationSlot*)>(this, &UIConstellationPanel::OnSlotPressed));
            m_Connected.push_back(position);
        }
        slot->gameObject()->SetActive(true);
        // Called last, when the stages, type and sprites are already in the slot.
        slot->DataChanged();
    }
}

// Rewrites the counters and prices from the inventory. The prices are for the next action, so
// after one buy-back the button shows 20. A price of 0 selects the free caption instead. Call it
// after the slots are set up, because the report at the end reads them.
void UIConstellationPanel::UpdateDisplay() {
    SetText(m_ResetCount, CompositeFormat::Format("{0}/{1}", ResetCountToday(), MAX_RESET_COUNT));
    SetText(m_PlayCountText, CompositeFormat::Format("{0}/{1}", PlayCountToday(), MAX_PLAY_COUNT));
    SetText(m_RefreshCount, CompositeFormat::Format("{0}/{1}", RefreshCountToday(), MAX_REFRESH_COUNT));
    const int32_t reset = GetResetGoldCoinCost(ResetCountToday());
    SetText(m_ResetButtonText, reset > 0 ? CompositeFormat::Format(PopupText(RESET_COST_TEXT), reset) : PopupText(FREE_TEXT));
    const int32_t refresh = GetRefreshGoldCoinCost(RefreshCountToday());
    SetText(m_RefreshButtonText,
            refresh > 0 ? CompositeFormat::Format(PopupText(REFRESH_COST_TEXT), refresh) : PopupText(FREE_TEXT));
    Report();
}

void UIConstellationPanel::Report() const {
    // Leaves early so that no report text is built when nobody listens.
    if (!MenuWalkReport::Listening()) return;
    std::string slots;
    for (const engine::Ref<ConstellationSlot>& ref : m_ConstellationSlot) {
        const ConstellationSlot* slot = ref.Get();
        // Hidden slots may still hold a type from an earlier set-up, so inactive ones are left out
        // of the report.
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        if (!slots.empty()) slots += ',';
        slots += Name(static_cast<ConstellationName>(slot->m_ConstellationType));
    }
    MenuWalkReport::Say("star: plays=" + std::to_string(PlayCountToday()) + "/" + std::to_string(MAX_PLAY_COUNT) +
                        " buybacks=" + std::to_string(ResetCountToday()) + " redraws=" +
                        std::to_string(RefreshCountToday()) + " slots=" + (slots.empty() ? "-" : slots));
}

// Opens the ready panel while today's plays are below the limit. With 0 to 2 plays used the panel
// opens; at 3 the popup about used plays appears instead.
void UIConstellationPanel::OnSlotPressed(ConstellationSlot* slot) {
    if (!slot || !KingLevelPasses()) return;
    if (PlayCountToday() < MAX_PLAY_COUNT) {
        if (UIConstellationReadyPanel* ready = m_ConstellationReadyPanel.Get()) {
            // The stages must be handed over before the panel is enabled, because its OnEnabled
            // checks them and picks the first one at once.
            ready->m_StageInfo = slot->m_StageInfo;
            ready->gameObject()->SetActive(false);  // a fresh enabling selects the hard stage
            ready->gameObject()->SetActive(true);
        }
        return;
    }
    if (PopupPanel* popups = PopupPanel::Instance())
        popups->Confirm(CompositeFormat::Format(PopupText(PLAYS_USED_TEXT), MAX_PLAY_COUNT));
}

namespace {

// The OK confirmation of a paid or free action; OK runs `then` on the page while it lives.
void AskThenRun(UIConstellationPanel* page, int32_t cost, int32_t costText, void (UIConstellationPanel::*then)()) {
    PopupPanel* popups = PopupPanel::Instance();
    if (!popups) return;
    // The popup may outlive the page, so the callback holds a Ref and looks the page up again when
    // OK is pressed, instead of keeping the raw pointer.
    const engine::Ref<UIConstellationPanel> self(page);
    const PopupPanel::Action ok([self, then] {
        if (UIConstellationPanel* p = self.Get()) (p->*then)();
    });
    popups->ConfirmOk(cost > 0 ? CompositeFormat::Format(PopupText(costText), cost)
                               : PopupText(UIConstellationPanel::FREE_CONFIRM_TEXT),
                      ok);
}

// Without an inventory the balance counts as 0, which fails the check against any positive price.
int32_t Goldcoin() {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) : 0;
}

}  // namespace

// Checks the king level, then the balance, and only then asks. A balance below the price ends the
// press without a popup. Nothing is charged here; OnResetConfirmed does that.
void UIConstellationPanel::OnResetPressed() {
    if (!KingLevelPasses()) return;
    const int32_t cost = GetResetGoldCoinCost(ResetCountToday());
    if (Goldcoin() < cost) return;
    AskThenRun(this, cost, RESET_BUY_TEXT, &UIConstellationPanel::OnResetConfirmed);
}

// Price and balance are worked out again, since either may have changed while the popup was open.
void UIConstellationPanel::OnResetConfirmed() {
    Inventory* inv = Inventory::mainInstance();
    // Taken before the counter goes up, so the charge and the logged amount use the same price.
    // With one earlier buy-back, 20 is removed, the counter becomes 2, and the event carries 2 and
    // 20; reading the price afterwards would give 30.
    const int32_t cost = GetResetGoldCoinCost(ResetCountToday());
    if (!inv || Goldcoin() < cost) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, RESET_REASON);
    ResetCountToday(ResetCountToday() + 1);
    // Setting the used plays to 0 is what the purchase buys: all three battles are open again.
    PlayCountToday(0);
    UpdateDisplay();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::ConstellationChallenge,
                                 FlurryPluginHelper::ParamMap{{FlurryEventParaEnum::Reset, std::to_string(ResetCountToday())},
                                                              {FlurryEventParaEnum::UseGoldcoin, std::to_string(cost)}});
}

// Same path as the reset, but without the king level check.
void UIConstellationPanel::OnRefreshPressed() {
    const int32_t cost = GetRefreshGoldCoinCost(RefreshCountToday());
    if (Goldcoin() < cost) return;
    AskThenRun(this, cost, REFRESH_BUY_TEXT, &UIConstellationPanel::OnRefreshConfirmed);
}

// Charges first, then counts, then draws. As in OnResetConfirmed, the balance is checked again and
// the price is read before the counter changes.
void UIConstellationPanel::OnRefreshConfirmed() {
    Inventory* inv = Inventory::mainInstance();
    const int32_t cost = GetRefreshGoldCoinCost(RefreshCountToday());
    if (!inv || Goldcoin() < cost) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, cost, REFRESH_REASON);
    RefreshCountToday(RefreshCountToday() + 1);
    // Must come before UpdateDisplay, so that the report lists the newly drawn constellations.
    SetUpConstellationSlot(true);
    UpdateDisplay();
    FlurryPluginHelper::LogEvent(FlurryEventEnum::ConstellationChallenge,
                                 FlurryPluginHelper::ParamMap{{FlurryEventParaEnum::Refresh, std::to_string(RefreshCountToday())},
                                                              {FlurryEventParaEnum::UseGoldcoin, std::to_string(cost)}});
}

namespace {

// Shared by the counter getters: the callback runs only when there is an inventory, and otherwise
// the counter reads 0.
template <class Get>
int32_t Read(Get get) {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? get(*inv) : 0;
}

// Shared by the counter setters. The member pointer chooses the counter, and the profile is marked
// dirty after each write. Without an inventory the value is dropped.
void Write(int32_t Inventory::*field, int32_t value) {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->*field = value;
        inv->IsDirty(true);
    }
}

}  // namespace

int32_t UIConstellationPanel::PlayCountToday() const { return Read([](const Inventory& i) { return i.starChallengePlayCount; }); }
void UIConstellationPanel::PlayCountToday(int32_t count) { Write(&Inventory::starChallengePlayCount, count); }
int32_t UIConstellationPanel::ResetCountToday() const { return Read([](const Inventory& i) { return i.starChallengeResetCount; }); }
void UIConstellationPanel::ResetCountToday(int32_t count) { Write(&Inventory::starChallengeResetCount, count); }
int32_t UIConstellationPanel::RefreshCountToday() const {
    return Read([](const Inventory& i) { return i.starChallengeRefreshCount; });
}
void UIConstellationPanel::RefreshCountToday(int32_t count) { Write(&Inventory::starChallengeRefreshCount, count); }

// Index of the constellation stored for a slot position. The -1 for a missing inventory is the
// same value SetUpConstellationSlot takes as nothing drawn yet.
int32_t UIConstellationPanel::GetStageId(int32_t position) const {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->GetConstellationStageId(position) : -1;
}

void UIConstellationPanel::SetStageId(int32_t position, int32_t constellation) {
    if (Inventory* inv = Inventory::mainInstance()) inv->SetConstellationStageId(position, constellation);
}
