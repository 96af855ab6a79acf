/*
 * Turns changes in the profile's draw counts and in the draw screens into printed lines, by
 * comparing each look with the state kept from the look before. Watch runs the egg and lucky draw
 * watchers only while a loaded profile exists, and the wishing pool watcher on every look. Each
 * watcher prints what differs and then stores what it saw, so the next look starts from there.
 * Registration answers arrive through a callback between prints, so they wait in the shared state
 * until a look prints them.
 */
#include "apps/brawlden/DrawReport.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "apps/brawlden/HubPopup.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/WishingPoolPrizeData.h"
#include "profile/shop/WishingPoolPrizeDataFormatted.h"
#include "shop/draws/DrawEggPanel.h"
#include "shop/draws/UICashLuckyDrawPanel.h"
#include "shop/draws/UIWishingPoolPanel.h"
#include "shop/popups/DrawEggEffectPanel.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

namespace {

struct State {
    engine::Ref<Inventory> profile;       // the profile whose counts were read
    int32_t eggs = 0;                     // dailyDrawCount seen
    int32_t bonuses = 0;                  // DrawEgg10Count seen
    int32_t luckyDraws = 0;               // luckyDrawCount seen
    bool opening = false;                 // the presentation was seen opening
    bool spinning = false;                // the lucky disc was seen turning
    std::string luckyLine;                // the lucky screen's line last printed ("" while hidden)
    std::shared_ptr<WishingPoolDrawResult> wish;  // the wishing draw last reported
    bool listening = false;               // the registration answers are watched
    std::vector<std::string> lines;       // answer lines to print at the next look
};

engine::Static<State> s_State;

// The switcher's shown screen once its fade is over, by its logic component.
template <class Screen>
Screen* ShownScreen() {
    // Gives null while the screen is still fading in, so callers treat a half-shown screen as
    // hidden.
    UIMiddlePanelBase* switcher = UIMiddlePanelBase::Current();
    UIFadePanel* shown = switcher ? switcher->ShowingPanel() : nullptr;
    if (!shown || !shown->m_IsReadyFade()) return nullptr;
    return shown->gameObject()->GetComponent<Screen>();
}

void WatchEggs(State& s, Inventory& inv, bool first, const DrawReport::Printer& print) {
    const int32_t bonuses = inv.GetIntFlag(IntFlagEnum::DrawEgg10Count);
    // Only a rise prints. A count that falls, say from 5 to 0, just becomes the new baseline
    // below, and a rise from 3 to 5 prints "drew 2".
    if (!first && inv.dailyDrawCount > s.eggs) {
        const DrawEggPanel* screen = ShownScreen<DrawEggPanel>();
        const size_t won = screen ? screen->m_DrawedEggPoolDataList.size() : 0;
        print("egg: drew " + std::to_string(inv.dailyDrawCount - s.eggs) + ", won " + std::to_string(won) + ", bonus " +
              std::to_string(bonuses - s.bonuses));
    }
    s.eggs = inv.dailyDrawCount;
    s.bonuses = bonuses;
    DrawEggEffectPanel* presentation = HubPopup<DrawEggEffectPanel>();
    // Hiding the presentation in mid-opening drops the flag, so no "opened" line follows for it.
    if (!presentation || !presentation->IsDisplay()) {
        s.opening = false;
        return;
    }
    // The line belongs to the moment the animation ends: one look must see it running and a later
    // one see it finished, or a presentation at rest would print on every look.
    if (presentation->m_Animating) {
        s.opening = true;
    } else if (s.opening) {
        s.opening = false;
        size_t shown = 0;
        for (const auto& egg : presentation->m_SpawnedEffectSlotList)
            if (egg && egg->gameObject()->activeSelf()) ++shown;
        print("egg: opened " + std::to_string(shown));
    }
}

// The draws left as the screen's count text shows them ("{0}/{1}").
std::string DrawsLeft(const UICashLuckyDrawPanel& screen) {
    const engine::UIText* count = screen.m_DrawCountText.Get();
    if (!count) return "?";
    // "3/5" gives "3". Without a slash, find returns npos and the whole text comes back.
    const std::string text = count->text();
    return text.substr(0, text.find('/'));
}

void WatchLuckyDraw(State& s, Inventory& inv, bool first, const DrawReport::Printer& print) {
    UICashLuckyDrawPanel* screen = ShownScreen<UICashLuckyDrawPanel>();
    if (!first && inv.luckyDrawCount > s.luckyDraws) {
        std::string price = "free";
        // The price depends on the count before this draw: 0 to 1 prints "draw 1 free", 1 to 2
        // prints "draw 2 cost" with the row's price. That is why the stored count is updated only
        // after the line is printed.
        if (s.luckyDraws > 0) {
            const ConnectionManager* server = ConnectionManager::Registered();
            const auto* rows = server && server->LuckyDrawDetail ? &*server->LuckyDrawDetail : nullptr;
            // With no screen shown, row 0 is used. A missing list, an index outside it or an empty
            // row prints "cost ?".
            const int32_t at = screen ? screen->m_CurIndex : 0;
            const LuckyDrawDetailData* row =
                rows && at >= 0 && size_t(at) < rows->size() ? (*rows)[size_t(at)].get() : nullptr;
            price = "cost " + (row ? std::to_string(row->CostPerDraw) : std::string("?"));
        }
        print("luckydraw: draw " + std::to_string(inv.luckyDrawCount) + " " + price);
    }
    s.luckyDraws = inv.luckyDrawCount;
    if (!screen) {
        // Forgetting the line makes the next showing print it again, even if its text has not
        // changed.
        s.luckyLine.clear();
        s.spinning = false;
        return;
    }
    if (screen->m_Spin.phase() != LuckyDrawSpin::Phase::Stopped) {
        s.spinning = true;
    } else if (s.spinning) {
        s.spinning = false;
        print("luckydraw: stopped at " + std::to_string(std::lround(screen->m_Spin.DiscRotation())));
    }
    // During a draw the line is neither built nor stored, so passing values of the count or button
    // are not reported; the next look after the draw compares with the line from before it.
    if (screen->m_Drawing) return;
    const engine::Button* button = screen->m_DrawBtn.Get();
    const std::string line = "luckydraw: " + DrawsLeft(*screen) + " draws left, button " +
                             (button && button->IsInteractable() ? "on" : "off");
    if (line != s.luckyLine) print(line);
    s.luckyLine = line;
}

void WatchWishingPool(State& s, const DrawReport::Printer& print) {
    ConnectionManager* server = ConnectionManager::Registered();
    if (!server) return;
    // The flag keeps this to one listener. Adding one on each look would print a single answer
    // many times. The callback queues its line rather than printing, because the printer is only a
    // reference passed in for the current look.
    if (!s.listening) {
        s.listening = true;
        server->OnRegisterWishingPool.Add(engine::Delegate<void(bool)>([](bool success) {
            s_State->lines.push_back(success ? "wish: registered" : "wish: registration failed");
        }));
    }
    const UIWishingPoolPanel* screen = ShownScreen<UIWishingPoolPanel>();
    const std::shared_ptr<WishingPoolDrawResult> result = screen ? screen->m_WishingPoolDrawResult : nullptr;
    // Results are compared by pointer, not by prize, so winning the same prize twice prints twice.
    // Holding the old result in the state also keeps its address from being reused by a new one.
    if (result && result != s.wish) {
        std::string kind = "unknown";
        if (server->WishingPoolPrizeDataFormattedList)
            for (const auto& formatted : *server->WishingPoolPrizeDataFormattedList)
                if (formatted && formatted->m_PrizeData && formatted->m_PrizeData->Prize == result->m_Prize) {
                    kind = formatted->m_PrizeData->IsVirtual > 0 ? "virtual" : "real";
                    break;
                }
        print("wish: draw " + result->m_Prize + " " + kind);
    }
    // An empty result leaves the stored one in place, so closing the screen and coming back to the
    // same result does not print it again.
    if (result) s.wish = result;
    for (const std::string& line : s.lines) print(line);
    s.lines.clear();
}

}  // namespace

void DrawReport::Watch(const Printer& print) {
    State& s = *s_State;
    Inventory* inv = Inventory::mainInstance();
    if (inv && inv->GameDataLoaded()) {
        // A different profile object counts as a first look: its counts are stored without
        // printing, since a difference from the previous profile's counts is no draw.
        const bool first = inv != s.profile.Get();
        s.profile = engine::Ref<Inventory>(inv);
        WatchEggs(s, *inv, first, print);
        WatchLuckyDraw(s, *inv, first, print);
    }
    WatchWishingPool(s, print);
}
