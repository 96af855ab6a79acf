/*
 * Compares the shop's live objects with what was remembered at the last look and prints the
 * differences. Watch runs four steps over one shared state: counting server replies, reading pack
 * purchase records, looking at the shown page and looking at the buy popup. Replies come first
 * because the item page's line depends on their counter. Slot purchases print from callbacks
 * attached while a page is watched, so they can appear between two looks.
 */
#include "apps/brawlden/ShopReport.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/app/Static.h"
#include "profile/Inventory.h"
#include "profile/offline/ItemmallData.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/ItemmallPurchased.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/ShopData.h"
#include "profile/shop/ItemmallStatus.h"
#include "shop/mall/UICashPanel.h"
#include "shop/mall/UIShopCharPanel.h"
#include "shop/mall/UIShopItemPanel.h"
#include "shop/mall/UIShopPanel.h"
#include "shop/popups/PopupBuyPanel.h"
#include "ui/popups/PopupPanel.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

namespace {

// The names are indexed by the enum's value, so their order must follow it. A value past the table
// prints as its number; a negative one becomes huge in the cast to size_t and takes the same way.
std::string StatusName(ItemmallStatus status) {
    static const char* const names[] = {"Ok", "NoItemmallFound", "AlreadyPurchased", "CashNotEnough",
                                        "GoldcoinNotEnough", "NotSupportedType", "ItemmallManangetNotReady",
                                        "PurchaseFailed", "PurchaseCanceled"};
    const auto at = static_cast<size_t>(status);
    return at < std::size(names) ? names[at] : std::to_string(static_cast<int32_t>(status));
}

struct State {
    engine::Ref<engine::GameObject> page;        // the shop page last reported shown
    engine::Ref<ConnectionManager> server;       // the manager whose replies are counted
    int replies = 0;                             // replies seen
    int reported = 0;                            // replies the item page line was printed for
    std::vector<engine::Ref<engine::Object>> wired;  // slots whose purchases print
    std::map<const engine::Object*, bool> marks; // item slots' bought marks last seen
    std::map<int32_t, int32_t> packs;            // cash packs' purchase counts last seen
    bool packsRead = false;                      // the counts were read once
    engine::Ref<PopupBuyPanel> buy;              // the buy popup
    bool buyShown = false;                       // it was displayed at the last look
    int cashMark = -1;                           // the first-buy mark last printed (-1: none)
};

engine::Static<State> s_State;

// Asks and records in one call: the first call for a slot returns false and remembers it, later
// ones return true. Callers attach their callback only on false, which keeps one purchase from
// printing twice.
bool Wired(State& s, engine::Object* slot) {
    for (const auto& ref : s.wired)
        if (ref.Get() == slot) return true;
    s.wired.emplace_back(slot);
    return false;
}

// Gives null until the panel being shown has finished its fade, and also when that panel is not
// the shop.
UIShopPanel* ShownShop() {
    UIMiddlePanelBase* switcher = UIMiddlePanelBase::Current();
    UIFadePanel* shown = switcher ? switcher->ShowingPanel() : nullptr;
    if (!shown || !shown->m_IsReadyFade()) return nullptr;
    return shown->gameObject()->GetComponent<UIShopPanel>();
}

// Works for both slot list types. The slot count includes empty references, while the hidden count
// takes only slots that exist and are inactive themselves, whatever their parents' state.
template <class List>
std::string PageLine(const std::string& name, const List& slots) {
    int hidden = 0;
    for (const auto& ref : slots)
        if (ref && !ref->gameObject()->activeSelf()) ++hidden;
    return "shop: page " + name + ", " + std::to_string(slots.size()) + " slots, " + std::to_string(hidden) + " hidden";
}

// Finds the active page and prints by the kind of panel it carries. Leaving the shop also counts
// as a change of page, with a null root, so coming back to the same page prints its line again.
void WatchPages(State& s, const ShopReport::Printer& print) {
    UIShopPanel* shop = ShownShop();
    engine::GameObject* root = nullptr;
    std::string name;
    if (shop)
        for (const UIShopPanel::UIShopSubPanel& page : shop->m_SubPanelArray)
            if (engine::GameObject* go = page.m_SubPanel.Get(); go && go->activeInHierarchy()) {
                // The loop doesn't stop at a match: if several pages are active, the last one in
                // the array is taken.
                root = go;
                name = page.m_PanelName;
            }
    const bool newPage = root != s.page.Get();
    s.page = engine::Ref<engine::GameObject>(root);
    // Forgets the printed mark, so the cash page writes both of its lines again when it is next
    // shown.
    if (newPage) s.cashMark = -1;
    if (!root) return;
    // The callbacks hold their own copy of the printer because they outlive this look. Slots are
    // checked at every look, so ones added later are wired too.
    if (auto* chars = root->GetComponent<UIShopCharPanel>()) {
        for (const auto& ref : chars->ShopBuyList)
            if (UIShopBuySlot* slot = ref.Get(); slot && !Wired(s, slot))
                slot->m_BuyItemmallCallBack.Add([print](UIShopBuySlot* from, ItemmallStatus status, const BuyItemmallResultInfo*) {
                    // A slot without an agent is printed with id 0.
                    const int32_t id = from->m_ItemmallAgent ? from->m_ItemmallAgent->Id() : 0;
                    print("shop: bought " + std::to_string(id) + " " + StatusName(status));
                });
        if (newPage) print(PageLine(name, chars->ShopBuyList));
    }
    if (auto* items = root->GetComponent<UIShopItemPanel>()) {
        // The page asks at each enabling: its line follows the reply.
        if (newPage) s.reported = s.replies;
        // On a new page the reported count was just set level with the replies, so earlier ones
        // don't count. If 3 were seen on arrival, the line waits for the fourth. Several replies
        // between two looks still give one line.
        if (s.replies > s.reported) {
            s.reported = s.replies;
            print(PageLine(name, items->ShopBuyList));
        }
        for (const auto& ref : items->ShopBuyList) {
            UIShopBuyItemSlot* slot = ref.Get();
            if (!slot) continue;
            if (!Wired(s, slot))
                slot->m_BuyItemmallCallBack.Add(
                    [print](UIShopBuyItemSlot* from, ItemmallStatus status, const std::shared_ptr<ResourceData>&) {
                        const auto& offer = from->m_ShopAgent ? from->m_ShopAgent->shopData() : nullptr;
                        print("shop: bought " + std::to_string(offer ? offer->UniqueId : 0) + " " + StatusName(status));
                    });
            const engine::UIText* mark = slot->m_Purchased.Get();
            const bool shown = mark && mark->gameObject()->activeSelf();
            // A slot not seen before starts as false, so a mark that is already on is reported at
            // the first look.
            bool& was = s.marks[slot];
            if (shown && !was && slot->m_ShopAgent && slot->m_ShopAgent->shopData())
                print("shop: offer " + std::to_string(slot->m_ShopAgent->shopData()->UniqueId) + " bought mark shown");
            was = shown;
        }
    }
    // The cash page's mark is set before its first frame: read once it started.
    if (auto* cash = root->GetComponent<UICashPanel>(); cash && cash->m_ItemmallAgentList[0]) {
        const engine::GameObject* mark = cash->m_BigSlotFirstBuyImage.Get();
        const int shown = mark && mark->activeSelf() ? 1 : 0;
        // While cashMark is -1 the page line is due. The mark line follows at once, since neither
        // 0 nor 1 equals -1; afterwards only a change prints.
        if (s.cashMark < 0)
            print("shop: page " + name + ", " + std::to_string(UICashPanel::PACK_COUNT) + " slots, 0 hidden");
        if (shown != s.cashMark) print(std::string("cash page: first-buy mark ") + (shown ? "shown" : "hidden"));
        s.cashMark = shown;
    }
}

// Subscribes once to each newly registered manager. Later calls with the same manager return
// early, which keeps one reply from being counted twice.
void WatchReplies(State& s) {
    ConnectionManager* server = ConnectionManager::Registered();
    if (server == s.server.Get()) return;
    s.server = engine::Ref<ConnectionManager>(server);
    // The handler ignores the event's argument, so a reply counts whatever it says. It goes
    // through the static state and captures nothing from this call.
    if (server) server->OnShopDataLoaded.Add([](bool) { ++s_State->replies; });
}

void WatchBuyPopup(State& s, const ShopReport::Printer& print) {
    PopupPanel* hub = PopupPanel::Instance();
    PopupBuyPanel* buy = nullptr;  // looked up in the list: the hub's own lookup warns when a scene has none
    if (hub)
        for (const auto& popup : hub->m_PopupPanelList)
            if (auto* found = dynamic_cast<PopupBuyPanel*>(popup.Get())) buy = found;
    const bool shown = buy && buy->IsDisplay();
    // Prints when the popup goes from hidden to shown, or when another popup object has taken its
    // place while shown. Staying open prints nothing more.
    if (shown && (!s.buyShown || buy != s.buy.Get())) {
        std::string line = "buy popup: packs";
        // The order of this table is the order of the names in the line.
        const std::pair<const engine::Ref<engine::GameObject>*, const char*> packs[] = {
            {&buy->m_Cash1, "cash1"}, {&buy->m_Cash2, "cash2"}, {&buy->m_Cash2Yellow, "cash2-highlighted"}, {&buy->m_Cash4, "cash4"}};
        for (const auto& [pack, name] : packs)
            if (pack->Get() && pack->Get()->activeSelf()) line += std::string(" ") + name;
        print(line);
    }
    s.buy = engine::Ref<PopupBuyPanel>(buy);
    s.buyShown = shown;
}

// The cash packs' purchase records: a count above the last one seen is a
// purchase of that pack. The first look only reads the counts.
void WatchPacks(State& s, const ShopReport::Printer& print) {
    const Inventory* inv = Inventory::mainInstance();
    const auto rows = OfflineResourceLoader::GetItemmallDataList();
    // Returning here leaves packsRead false, so the first look is the first one with all the data
    // loaded.
    if (!inv || !inv->GameDataLoaded() || !rows) return;
    for (const auto& record : inv->purchasedItemmallArray) {
        if (!record) continue;
        const ItemmallData* row = nullptr;
        for (const auto& r : *rows)
            if (r && r->Id == record->_itemmallId) row = r.get();
        // Records without a matching row, rows that are not cash packs and packs without a product
        // identifier are passed over.
        if (!row || !row->IsType("cash") || !row->ProductIdentifier) continue;
        // A record that appears after the first look starts from 0, so its first purchase is
        // reported.
        int32_t& seen = s.packs[record->_itemmallId];
        // Compares counts but prints once per look: going from 2 to 3 gives one line, and so does
        // going from 2 to 4.
        if (s.packsRead && record->_purchasedCount > seen) print("shop: bought " + *row->ProductIdentifier + " Ok");
        seen = record->_purchasedCount;
    }
    // Set after the whole pass, so that no record is reported during the first one.
    s.packsRead = true;
}

}  // namespace

void ShopReport::Watch(const Printer& print) {
    State& s = *s_State;
    WatchReplies(s);
    WatchPacks(s, print);
    WatchPages(s, print);
    WatchBuyPopup(s, print);
}
