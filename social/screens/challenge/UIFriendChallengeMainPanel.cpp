/*
 * Asks the friend server for the current challenge event and shows its state, the profile's two
 * balances and the offers on sale. ReloadDisplay blocks input and starts the request;
 * OnDetailReply fills the page, clears the profile's per-event records when the event id is new,
 * and lifts the block. It also stores the figures for a report, which OnLateFrame sends once the
 * screen has faded in. The balances are refreshed apart from this, through the Inventory's
 * quantityResourceChanged event.
 */
#include "social/screens/challenge/UIFriendChallengeMainPanel.h"

#include <algorithm>
#include <utility>

#include "engine/core/events/Delegate.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/services/NetAgentUtil.h"
#include "social/friends/FriendAgents.h"
#include "social/screens/diggold/FriendPicker.h"
#include "social/screens/friends/FriendScreens.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"

BD_REGISTER_TYPE(UIFriendChallengeMainPanel)

void UIFriendChallengeMainPanel::Reflect(engine::TypeBuilder<UIFriendChallengeMainPanel>& type) {
    using P = UIFriendChallengeMainPanel;
    type.Base<engine::Component>()
        .Field("m_RetryConnectionPanel", &P::m_RetryConnectionPanel)
        .Field("m_NotOpenedPanel", &P::m_NotOpenedPanel)
        .Field("m_SelectFriendBtn", &P::m_SelectFriendBtn)
        .Field("m_DetailText", &P::m_DetailText)
        .Field("m_FCPointText", &P::m_FCPointText)
        .Field("m_FCCrystalText", &P::m_FCCrystalText)
        .Field("m_ItemArray", &P::m_ItemArray)
        .Method("ReloadDisplay", &P::ReloadDisplay)
        .Method("RetryConnection", &P::RetryConnection);
}

namespace {

// The input block put up here is lifted at the end of OnDetailReply, so a path that calls this has
// to lead to a reply.
void Block() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBlockInput(false, true);
}

std::string Extra(int32_t index) { return TextResLang::get(TextResGroupEnum::Extra, index); }

}  // namespace

using friend_picker::Write;

// Until this has run, m_Inited keeps OnEnabled from loading; later activations reload the page.
// The slots stay hidden until a reply fills them.
void UIFriendChallengeMainPanel::OnStarted() {
    m_Inited = true;
    for (const engine::Ref<UIFriendChallengeBuyItemSlot>& slot : m_ItemArray)
        if (UIFriendChallengeBuyItemSlot* s = slot.Get()) s->gameObject()->SetActive(false);
}

void UIFriendChallengeMainPanel::OnEnabled() {
    if (m_Inited) ReloadDisplay();
    if (Inventory* inv = Inventory::mainInstance())
        inv->quantityResourceChanged.Add(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIFriendChallengeMainPanel::ReloadNumberDisplay));
}

// The delegate is built from the same object and method as in OnEnabled, which is how the
// subscription is found again. The two must be kept alike, or each activation would add one more
// call.
void UIFriendChallengeMainPanel::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->quantityResourceChanged.Remove(
            engine::Delegate<void(QuantityResourceEnum)>(this, &UIFriendChallengeMainPanel::ReloadNumberDisplay));
}

// The changed resource is ignored and both balances are rewritten; without a profile both read 0.
void UIFriendChallengeMainPanel::ReloadNumberDisplay(QuantityResourceEnum) {
    const Inventory* inv = Inventory::mainInstance();
    Write(m_FCPointText, std::to_string(inv ? inv->challengePoint : 0));
    Write(m_FCCrystalText, std::to_string(inv ? inv->challengeCrystal : 0));
}

void UIFriendChallengeMainPanel::ReloadDisplay() {
    // Both panels go off first, so the outcome of an earlier load does not stay up beside the new
    // one.
    friend_screens::Show(m_RetryConnectionPanel, false);
    friend_screens::Show(m_NotOpenedPanel, false);
    RefreshNumbers();
    Block();
    NetAgentUtil::Query query;
    NetAgentUtil::AddToDict(query, "type", "getFriendChallengeDetail");
    NetAgentUtil::AddToDict(query, "channelId", GameConfig::GetChannelId());
    NetAgentUtil::AddToDict(query, "versionCode", kVersionCode);
    auto agent = std::make_shared<FriendChallengeDataAgent>();
    engine::Ref<UIFriendChallengeMainPanel> self(this);
    // The callback holds the agent by shared pointer, which keeps its parsed data alive until
    // OnDetailReply has read it. The page is held by Ref and tested, so a reply for a page that is
    // gone is dropped.
    StartRoutine(agent->DoWork(NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false),
                               [self, agent](bool ok) {
                                   if (UIFriendChallengeMainPanel* page = self.Get()) page->OnDetailReply(ok, *agent);
                               }));
}

void UIFriendChallengeMainPanel::RetryConnection() {
    Block();
    // Dropping the pending call first means that repeated presses end in one reload, kRetrySeconds
    // after the last press. The method is given by name, so renaming ReloadDisplay means changing
    // these strings and the one in Reflect.
    CancelInvoke("ReloadDisplay");
    Invoke("ReloadDisplay", kRetrySeconds);
}

void UIFriendChallengeMainPanel::OnDetailReply(bool ok, const FriendChallengeDataAgent& agent) {
    Inventory* inv = Inventory::mainInstance();
    // These starting values are what the report carries when no event came back: the profile's
    // stored id and 0 plays.
    int32_t id = inv ? inv->friendChallengeUniqueId : 0, maxPlays = 0;
    // A failed request offers the retry panel; a good reply without event detail shows the
    // not-opened panel.
    if (!ok || !agent.m_EventDetail || !inv) {
        Write(m_DetailText, "");
        friend_screens::Show(ok ? m_NotOpenedPanel : m_RetryConnectionPanel, true);
        m_State = ok ? "not open" : "retry";
    } else {
        const FriendChallengeDetailData& detail = *agent.m_EventDetail;
        id = detail.Id;
        maxPlays = detail.MaxPlayCount;
        // A new id starts a new event: plays, cooldowns and purchases of the old one are cleared.
        // This has to come before the plays left are worked out and before the slots are filled,
        // since IsBought reads the purchased list.
        if (detail.Id != inv->friendChallengeUniqueId) {
            inv->friendChallengeUniqueId = detail.Id;
            inv->friendChallengeCount = 0;
            inv->friendChallengeCoolDownList = {};
            inv->friendChallengePurchasedList = {};
            inv->IsDirty(true);
        }
        // The reply gives seconds relative to now, negative for a moment already past. At 12:00,
        // -3600 and 7200 give a start of 11:00 and an end of 14:00, so the event is running and
        // the text shows 14 and 0.
        const engine::DateTime now = engine::DateTime::Now();
        const engine::DateTime start = now.AddSeconds(detail.StartTimeLeft);
        const engine::DateTime end = now.AddSeconds(detail.EndTimeLeft);
        if (now > start && now < end) {
            // Subtracted in 64 bits and held at 0: with a maximum of 5 and a count of 6 the text
            // says 0, and the select button is hidden because 6 < 5 is false.
            const int64_t left = std::max<int64_t>(0, int64_t(detail.MaxPlayCount) - inv->friendChallengeCount);
            Write(m_DetailText, CompositeFormat::Format(Extra(kRunningText), left, end.Hour(), end.Minute()));
            friend_screens::Show(m_SelectFriendBtn, inv->friendChallengeCount < detail.MaxPlayCount);
            m_State = "running";
        } else {
            if (start > now) {
                Write(m_DetailText, CompositeFormat::Format(Extra(kNotStartedText), start.Month(), start.Day(),
                                                            start.Hour(), start.Minute()));
                m_State = "not started";
            } else {
                Write(m_DetailText, Extra(kOverText));
                m_State = "over";
            }
            friend_screens::Show(m_SelectFriendBtn, false);
        }
        const std::vector<FriendChallengeItemData>& offers = agent.m_RewardItemFormatedList;
        for (size_t i = 0; i < m_ItemArray.size(); ++i) {
            UIFriendChallengeBuyItemSlot* slot = m_ItemArray[i].Get();
            if (!slot) continue;
            // Offers go to slots by position, and offers past the last slot are not shown. Each
            // slot gets its own copy, so it does not depend on the agent's list after the reply.
            if (i < offers.size()) slot->UpdateData(std::make_shared<FriendChallengeItemData>(offers[i]));
            else slot->UpdateData(nullptr);  // hidden: no offer of an earlier load stays on sale
        }
    }
    // Stands outside both branches so that a failed load gives input back too; otherwise the retry
    // panel could not be used.
    if (PopupPanel* hub = PopupPanel::Instance()) hub->HideBlockInput();
    // The report waits for the fade, so its figures are stored here. A second reply before it is
    // sent overwrites them and starts the wait again.
    m_ReportPending = true;
    m_ReadySeen = false;
    m_ReportId = id;
    m_ReportMaxPlays = maxPlays;
}

void UIFriendChallengeMainPanel::OnLateFrame() {
    if (!m_ReportPending) return;
    const UIFadePanel* screen = gameObject()->GetComponent<UIFadePanel>();
    if (screen && !screen->m_IsReadyFade()) return;
    // exchange returns the old value: the first ready frame only sets the flag, and the report
    // goes out on the next one. A page without a UIFadePanel counts as ready.
    if (!std::exchange(m_ReadySeen, true)) return;
    m_ReportPending = false;
    Report(m_ReportId, m_ReportMaxPlays);
}

void UIFriendChallengeMainPanel::Report(int32_t id, int32_t maxPlays) const {
    if (!MenuWalkReport::Listening()) return;
    const Inventory* inv = Inventory::mainInstance();
    const int32_t used = inv ? inv->friendChallengeCount : 0;
    int shown = 0;
    // Counted from the slots' own active state, so an offer that UpdateData hid for having no
    // price is left out.
    for (const engine::Ref<UIFriendChallengeBuyItemSlot>& slot : m_ItemArray)
        if (const UIFriendChallengeBuyItemSlot* s = slot.Get()) shown += s->gameObject()->activeSelf() ? 1 : 0;
    // With a maximum of 5 and 2 plays used this reads "plays 3/5"; after a failed load it reads
    // "plays 0/0".
    MenuWalkReport::Say("challenge: event " + std::to_string(id) + " " + m_State + ", plays " +
                        std::to_string(std::max<int64_t>(0, int64_t(maxPlays) - used)) + "/" + std::to_string(maxPlays) +
                        ", points " + std::to_string(inv ? inv->challengePoint : 0) + " crystals " +
                        std::to_string(inv ? inv->challengeCrystal : 0) + ", offers " + std::to_string(shown));
}
