/*
 * Polls the profile and the gift screens once per Watch and prints what differs from the state
 * kept since the last call. Counts from the profile are compared with stored numbers, while the
 * two screen watchers compare the whole text of their line and forget it when the screen is
 * hidden. Keycode answers arrive by event between looks, so the handler only queues them and the
 * next Watch prints the outcome.
 */
#include "apps/brawlden/GiftReport.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "apps/brawlden/HubPopup.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/Inventory.h"
#include "profile/offline/ItemmallData.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"
#include "profile/shop/CustomKeycodePrizeList.h"
#include "profile/shop/ItemmallAgent.h"
#include "shop/gifts/UIDayLoginPanel.h"
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"
#include "shop/popups/PopupKeycodePanel.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

namespace {

using Track = UIDayLoginPanel::DisplayType;
// Runs parallel to kTaken: entry t of one names the track whose count is entry t of the other.
// WatchDayLogin also indexes kTaken by the enum value itself, so the values of DisplayType must
// follow this same order from 0.
constexpr Track kTracks[] = {Track::DayLogin, Track::Vip1, Track::Vip2, Track::Vip3, Track::Vip4};
constexpr int32_t Inventory::*kTaken[] = {&Inventory::gotDayLoginGiftCount, &Inventory::gotVip1LoginGiftCount,
                                          &Inventory::gotVip2LoginGiftCount, &Inventory::gotVip3LoginGiftCount,
                                          &Inventory::gotVip4LoginGiftCount};

std::string TrackName(Track track) {
    return engine::TypeOf<Track>()->EnumName(static_cast<int64_t>(track));
}

// A keycode answer waiting for the popup's delivery to be looked at.
struct PendingProduct {
    int32_t id = 0;              // the catalogue row
    std::string identifier;      // its identifier
    int32_t purchasedBefore = 0; // its purchase count when the answer came
};

// Shared by the keycode handler, which fills the two queues, and the watchers, which empty them
// and hold their baselines here.
struct State {
    engine::Ref<Inventory> profile;                 // the profile whose counts were read
    size_t freeGifts = 0;                           // taken free gifts seen
    int32_t taken[std::size(kTaken)] = {};          // day-gift counts seen
    std::string dayLogin;                           // the screen's line last printed ("" while hidden)
    std::string goodies;                            // the card popup's line last printed ("" while hidden)
    bool listening = false;                         // the keycode answers are watched
    std::vector<PendingProduct> products;           // product answers to look at
    std::vector<std::string> lines;                 // answer lines to print at the next look
};

engine::Static<State> s_State;

// Runs ahead of the popup's own handler: what the answer names, and the
// product's count before the popup delivers it.
void OnKeycodeOk(const std::string& text) {
    PopupKeycodePanel* popup = HubPopup<PopupKeycodePanel>();
    if (!popup || !popup->IsDisplay()) return;  // the popup grants nothing: no line
    State& s = *s_State;
    ItemmallAgent agent{engine::Text(text), engine::Text(std::string())};
    const auto product = text.empty() ? nullptr : agent.itemmallData();
    if (!product) {
        // An empty text also ends up here, because it is never looked up in the catalogue. The
        // line is queued since no printer is at hand inside the event.
        s.lines.push_back("keycode: custom " + std::to_string(CustomKeycodePrizeList::Read(text).entries.size()) +
                          " entries");
        return;
    }
    // The count is taken now because it serves as the "before" value: if it is 2 here and 3 at the
    // next look, the product was delivered; if it is still 2, it was not.
    s.products.push_back({agent.Id(), product->ProductIdentifier.value_or(""), agent.PurchasedCount()});
}

void WatchKeycodes(State& s, const GiftReport::Printer& print) {
    // Subscribes once, on the first look; answers that came earlier are not reported. AddFirst
    // matters: behind the popup's handler, the stored count could already include the delivery,
    // and the product would be told as not delivered.
    if (!s.listening) {
        s.listening = true;
        PavikPluginMsgManager::useKeycodeOKEvent->AddFirst(
            engine::Delegate<void(const std::string&)>([](const std::string& text) { OnKeycodeOk(text); }));
    }
    for (const PendingProduct& p : s.products) {
        ItemmallAgent agent(p.id);
        print("keycode: product " + p.identifier +
              (agent.PurchasedCount() > p.purchasedBefore ? " Ok" : " not delivered"));
    }
    // Both queues are emptied after printing so that no answer is told twice. Within one look the
    // product lines come before the custom ones, whatever order they arrived in.
    s.products.clear();
    for (const std::string& line : s.lines) print(line);
    s.lines.clear();
}

void WatchProfile(State& s, const GiftReport::Printer& print) {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !inv->GameDataLoaded()) return;
    // A different profile object makes this a first look: its counts become the new baseline and
    // nothing is printed, so gifts taken earlier are not told as new.
    const bool first = inv != s.profile.Get();
    s.profile = engine::Ref<Inventory>(inv);
    const auto& gifts = inv->freeLoginGiftGainArray;
    // Only entries past the size last seen are new, which relies on gifts being appended to the
    // end of the array.
    if (!first)
        for (size_t i = s.freeGifts; i < gifts.size(); ++i) print("gift: free login " + std::to_string(gifts[i]) + " taken");
    s.freeGifts = gifts.size();
    for (size_t t = 0; t < std::size(kTaken); ++t) {
        const int32_t count = inv->*kTaken[t];
        // A rise of several days between looks gives one line with the final count: from 2 to 4
        // prints only day 4. A count that falls is stored without a line.
        if (!first && count > s.taken[t]) print("daylogin: picked " + TrackName(kTracks[t]) + " day " + std::to_string(count));
        s.taken[t] = count;
    }
}

UIDayLoginPanel* ShownDayLogin() {
    UIMiddlePanelBase* switcher = UIMiddlePanelBase::Current();
    UIFadePanel* shown = switcher ? switcher->ShowingPanel() : nullptr;
    // A panel still fading counts as not shown, so its line waits until the fade is ready.
    if (!shown || !shown->m_IsReadyFade()) return nullptr;
    return shown->gameObject()->GetComponent<UIDayLoginPanel>();
}

void WatchDayLogin(State& s, const GiftReport::Printer& print) {
    UIDayLoginPanel* panel = ShownDayLogin();
    const Inventory* inv = Inventory::mainInstance();
    if (!panel || !inv) {
        // Forgetting the line makes the screen print again when it is next opened, even if nothing
        // changed.
        s.dayLogin.clear();
        return;
    }
    const Track track = panel->m_DisplayType;
    const std::vector<UIDayLoginSlotBase*> slots = panel->Slots(track);
    std::string line = "daylogin: " + TrackName(track);
    if (slots.empty()) {
        line += " 0 slots";
    } else {
        // The day the gain acts on: the next one, or the last once all are taken.
        const size_t taken = size_t(std::max(0, inv->*kTaken[size_t(track)]));
        const size_t at = std::min(taken, slots.size() - 1);
        line += " day " + std::to_string(at + 1) + " " +
                engine::TypeOf<DayGiftVipStatus>()->EnumName(static_cast<int64_t>(slots[at]->Status())) + ", " +
                std::to_string(slots.size()) + " slots";
    }
    if (line != s.dayLogin) print(line);
    s.dayLogin = line;
}

void WatchGoodies(State& s, const GiftReport::Printer& print) {
    PopupGoodiesGoldcoinPanel* popup = HubPopup<PopupGoodiesGoldcoinPanel>();
    const ConnectionManager* server = ConnectionManager::Registered();
    const Inventory* inv = Inventory::mainInstance();
    // The card switch is part of the test, so turning it off while the popup is open also clears
    // the line, and turning it on again prints it afresh.
    if (!popup || !popup->IsDisplay() || !server || !server->enableMonthCard || !inv) {
        s.goodies.clear();
        return;
    }
    const engine::DateTime today = server->ServerDate;
    const std::string line = "goodies: month card " + std::to_string(inv->GetMonthCardValidDay(today)) +
                             " days, can take " + (inv->IsMonthCardCanPick(today) ? "yes" : "no");
    if (line != s.goodies) print(line);
    s.goodies = line;
}

}  // namespace

void GiftReport::Watch(const Printer& print) {
    // Keycodes go first and need no loaded profile, so the subscription is in place from the very
    // first look.
    State& s = *s_State;
    WatchKeycodes(s, print);
    WatchProfile(s, print);
    WatchDayLogin(s, print);
    WatchGoodies(s, print);
}
