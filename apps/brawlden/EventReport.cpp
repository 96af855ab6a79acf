/*
 * Reports the top-up popup, the token event screen and the achievement screen as text lines,
 * printing when what they show differs from the last look. Watch runs the three watchers in turn,
 * and each keeps its own memory in the shared state and forgets it when its screen goes away, so a
 * new showing is reported afresh. Token exchanges are caught by listeners on the screen's buttons;
 * these run between looks and queue their lines for the next one.
 */
#include "apps/brawlden/EventReport.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/time/DateTime.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "profile/Inventory.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementStatus.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/TokenEventDetailData.h"
#include "shop/popups/PopupRmbRewardEventPanel.h"
#include "shop/rewards/UIAchievementPanel.h"
#include "shop/rewards/UIAchievementSlot.h"
#include "shop/rewards/UITokenEventPanel.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

namespace {

struct State {
    std::string topup;                          // the popup's line last printed ("" while hidden)
    engine::Ref<UITokenEventPanel> token;       // the token screen shown, once its line is printed
    engine::Ref<engine::Button> hooked[2];      // its exchange buttons listened to (char, box)
    int32_t tokens = 0;                         // the tokens at the last look
    std::vector<std::string> lines;             // press lines to print at the next look
    std::string achievement;                    // the achievement lines last printed ("" while hidden)
    std::vector<std::pair<int32_t, bool>> taken;  // shown rows and whether their reward was taken
};

engine::Static<State> s_State;

// Reads 0 when there is no profile.
int32_t Tokens() {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->tokenCount : 0;
}

template <class Screen>
Screen* ShownScreen() {
    // A screen counts as shown only once its fade is over; until then the watchers behave as if it
    // were closed.
    UIMiddlePanelBase* switcher = UIMiddlePanelBase::Current();
    UIFadePanel* shown = switcher ? switcher->ShowingPanel() : nullptr;
    if (!shown || !shown->m_IsReadyFade()) return nullptr;
    return shown->gameObject()->template GetComponent<Screen>();
}

void WatchTopUp(State& s, const EventReport::Printer& print) {
    PopupPanel* hub = PopupPanel::Instance();
    PopupRmbRewardEventPanel* popup = nullptr;
    if (hub)
        for (const auto& p : hub->m_PopupPanelList)
            if (auto* found = dynamic_cast<PopupRmbRewardEventPanel*>(p.Get())) popup = found;
    if (!popup || !popup->IsDisplay()) {
        // Clearing the line lets the next showing print even when the tiers have not changed.
        s.topup.clear();
        return;
    }
    const auto tiers = PopupRmbRewardEventPanel::Tiers();
    const int32_t total = PopupRmbRewardEventPanel::TotalUnits();
    std::string line = "topup: " + std::to_string(tiers.size()) + " tiers";
    for (const auto& tier : tiers) {
        // Claimed is tested before the total. With a total of 30 and tiers of 6 (claimed), 30 and
        // 98, the line reads "topup: 3 tiers, 6 claimed, 30 open, 98 locked".
        const int32_t req = tier.ReqAccRMB;
        line += ", " + std::to_string(req) +
                (PopupRmbRewardEventPanel::IsClaimed(req) ? " claimed" : total >= req ? " open" : " locked");
    }
    if (line != s.topup) print(line);
    s.topup = line;
}

// A press of an exchange button, after the screen's own handler ran.
void OnExchange(const char* what) {
    State& s = *s_State;
    // A press that comes while no token screen is recorded as shown is ignored.
    UITokenEventPanel* screen = s.token.Get();
    if (!screen) return;
    const int32_t now = Tokens();
    // The press is judged by the balance: 50 at the last look and 20 now means an exchange, with
    // 20 left. If the balance did not fall, the line depends on whether the not-enough object is
    // active.
    if (now < s.tokens) {
        s.lines.push_back(std::string("token: exchanged ") + what + ", tokens " + std::to_string(now));
    } else if (engine::GameObject* short_ = screen->m_NotEnoughtTokenPopup.Get(); short_ && short_->activeSelf()) {
        s.lines.push_back("token: not enough");
    }
    // Moves the baseline at once, so a second press before the next look is measured from this
    // balance and not from the old one.
    s.tokens = now;
}

void WatchToken(State& s, const EventReport::Printer& print) {
    // Queued presses are printed before the screen check, so they come out even when the screen
    // has closed since.
    for (const std::string& line : s.lines) print(line);
    s.lines.clear();
    UITokenEventPanel* screen = ShownScreen<UITokenEventPanel>();
    // This block runs only when the shown screen changes. Closing it stores null, which makes the
    // next showing count as a change even if it is the same object.
    if (screen != s.token.Get()) {
        s.token = engine::Ref<UITokenEventPanel>(screen);
        const ConnectionManager* server = ConnectionManager::Registered();
        if (screen && server && server->TokenEventDetail) {
            const size_t rewards = server->TokenEventDataList ? server->TokenEventDataList->size() : 0;
            long left = static_cast<long>((server->TokenEventDetail->EndTime - engine::DateTime::Now()).TotalSeconds());
            // An event already over shows 0:00:00 instead of negative parts.
            if (left < 0) left = 0;
            char time[32];
            // Hours are not split into days: 93784 seconds print as 26:03:04.
            std::snprintf(time, sizeof time, "%ld:%02ld:%02ld", left / 3600, left / 60 % 60, left % 60);
            print("token: " + std::to_string(rewards) + " rewards, tokens " + std::to_string(Tokens()) + ", time left " + time);
        }
        // The two arrays and the hooked buttons share one index, so their order must stay the
        // same.
        const char* names[] = {"ExchangeCharButton", "ExchangeBoxButton"};
        const char* kinds[] = {"char", "box"};
        for (size_t i = 0; i < 2; ++i) {
            engine::Transform* t = screen ? screen->transform()->Find(names[i]) : nullptr;
            engine::Button* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
            // A screen shown again may bring the same button. Without this check it would get a
            // second listener, and one press would be handled twice.
            if (button && button != s.hooked[i].Get()) {
                const char* kind = kinds[i];
                // The lambda copies the pointer to a string literal, which outlives the local
                // array it was read from.
                button->onClick().AddListener(engine::Delegate<void()>([kind] { OnExchange(kind); }));
                s.hooked[i] = engine::Ref<engine::Button>(button);
            }
        }
    }
    // Refreshed on each look, shown or not, so that tokens gained or spent elsewhere are not taken
    // for the result of a later press.
    s.tokens = Tokens();
}

void WatchAchievement(State& s, const EventReport::Printer& print) {
    UIAchievementPanel* screen = ShownScreen<UIAchievementPanel>();
    if (!screen) {
        s.achievement.clear();
        s.taken.clear();
        return;
    }
    const std::pair<const char*, engine::ScrollRect*> tabs[] = {{"daily", screen->m_DailyAchievementSlotGrid.Get()},
                                                                 {"story", screen->m_StoryAchievementSlotGrid.Get()},
                                                                 {"special", screen->m_SpecialAchievementSlotGrid.Get()}};
    std::string lines;
    std::vector<std::pair<int32_t, bool>> taken;
    for (const auto& [tab, list] : tabs) {
        // Only tabs active in the scene are listed, so switching tabs changes the text and prints
        // the new tab's rows.
        if (!list || !list->gameObject()->activeInHierarchy() || !list->content()) continue;
        engine::Transform* content = list->content();
        for (size_t i = 0; i < content->childCount(); ++i) {
            engine::GameObject* go = content->GetChild(i)->gameObject();
            UIAchievementSlot* row = go->activeSelf() ? go->GetComponent<UIAchievementSlot>() : nullptr;
            // A row without an achievement is left out of both the listing and the claim check.
            if (!row || !row->m_AchievementAgent) continue;
            AchievementAgent& agent = *row->m_AchievementAgent;
            const AchievementStatus status = agent.CheckStatus();
            lines += std::string("achievement: ") + tab + " " + std::to_string(agent.Id) + " " +
                     engine::TypeOf<AchievementStatus>()->EnumName(static_cast<int64_t>(status)) + "\n";
            taken.emplace_back(agent.Id, status == AchievementStatus::Rewarded);
        }
    }
    // A claim needs the same id in both looks, not taken before and taken now. A row that is
    // already rewarded when it first appears, after opening the screen or switching tabs, prints
    // no claim.
    for (const auto& [id, got] : taken)
        for (const auto& [before, gotBefore] : s.taken)
            if (before == id && got && !gotBefore) print("achievement: claimed " + std::to_string(id));
    // One changed status prints the whole listing again. Each entry ends in a newline, so the loop
    // cuts the text there and prints it line by line.
    if (lines != s.achievement)
        for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) print(lines.substr(at, end - at));
    s.achievement = lines;
    s.taken = std::move(taken);
}

}  // namespace

// The order here is the order of the lines within one look: top-up, token, achievement.
void EventReport::Watch(const Printer& print) {
    State& s = *s_State;
    WatchTopUp(s, print);
    WatchToken(s, print);
    WatchAchievement(s, print);
}
