/*
 * Drives the bottom bar's slide animation and its four red dots. Each dot has its own check, which
 * recounts from the main Inventory and passes the result to ShowHint, so no running totals are
 * kept. OnStarted runs the four checks once and then subscribes to the inventory; from there its
 * events, and the friend events heard while the bar is enabled, rerun the checks they concern.
 * ShowPanel, HidePanel and FadePanel share m_ShowingPanel and an animator flag and leave the dots
 * alone.
 */
#include "menus/main/UIMainMenuBotBar.h"

#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/MobManager.h"
#include "social/friends/FriendManager.h"

BD_REGISTER_TYPE(UIMainMenuBotBar)

void UIMainMenuBotBar::Reflect(engine::TypeBuilder<UIMainMenuBotBar>& type) {
    // m_PanelAnimator, m_Subscribed and m_ShowingPanel are not registered here; the code sets them
    // itself at run time.
    type.Base<engine::Component>()
        .Field("m_SwitchButton", &UIMainMenuBotBar::m_SwitchButton)
        .Field("m_NewUnitHints", &UIMainMenuBotBar::m_NewUnitHints)
        .Field("m_MergeNewHints", &UIMainMenuBotBar::m_MergeNewHints)
        .Field("m_CharNewHints", &UIMainMenuBotBar::m_CharNewHints)
        .Field("m_AchievementNewHints", &UIMainMenuBotBar::m_AchievementNewHints)
        .Method("ShowPanel", &UIMainMenuBotBar::ShowPanel)
        .Method("HidePanel", &UIMainMenuBotBar::HidePanel)
        .Method("FadePanel", &UIMainMenuBotBar::FadePanel)
        .Method("OnStageButton", &UIMainMenuBotBar::OnStageButton);
}

namespace {

// The animator parameter that ShowPanel, HidePanel and FadePanel write; it must match the name in
// the animator controller.
constexpr const char* kIsHidden = "isHidden";

// The red-dot pattern: hidden, then shown with the count when above 0.
void ShowHint(engine::GameObject* dot, int32_t count, bool withCount) {
    if (!dot) return;
    // Hiding first means a count that fell to 0 clears a dot left over from an earlier check.
    dot->SetActive(false);
    if (count <= 0) return;
    dot->SetActive(true);
    if (!withCount) return;
    // A dot without a text child still lights up, just without its number.
    if (engine::UIText* label = dot->GetComponentInChildren<engine::UIText>(true))
        label->SetText(std::to_string(count));
}

// Adds in 64 bits and clamps. Two stacks of 2,000,000,000 give 2,147,483,647, where a 32-bit sum
// would overflow and could make a rich player look short of shards.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

// The owned characters by definition id: the first owned record of each,
// as Inventory::getCharAttrib finds it.
std::unordered_map<int32_t, CharAttrib*> OwnedByDefinition(const Inventory& inv) {
    // The map holds raw pointers into records owned by charAttribArray, so it is built anew for
    // each check and must not outlive a change to that array. emplace ignores a key already
    // present, which is what lets the first record win; records without a definition are left out.
    std::unordered_map<int32_t, CharAttrib*> owned;
    owned.reserve(inv.charAttribArray.size());
    for (const auto& c : inv.charAttribArray)
        if (c && c->charInfo) owned.emplace(c->charInfo->charInfoId, c.get());
    return owned;
}

}  // namespace

void UIMainMenuBotBar::OnStarted() {
    // Without an animator the error is logged once and the slide calls do nothing, while the dots
    // keep working.
    m_PanelAnimator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (engine::Animator* a = m_PanelAnimator.Get())
        a->SetSpeed(SLIDE_SPEED);
    else
        engine::Log::Error("UIMainMenuBotBar: " + gameObject()->GetPath() + " has no animator");
    CheckNewCharHints();
    CheckUnlockCharHints();
    CheckMergeHints();
    CheckAchievementHints();
    // Subscribing comes after the first checks, which fill the dots without waiting for an event.
    Subscribe(Inventory::mainInstance(), true);
}

// Uses the inventory remembered at subscription, not the current main instance, so the handlers
// leave the object they were added to even if the main instance has changed. If nothing was
// subscribed, the call returns at once.
void UIMainMenuBotBar::OnDestroyed() { Subscribe(m_Subscribed.Get(), false); }

// Paired with OnDisabled, so each enable adds the friend handlers once. The inventory handlers
// instead last from start to destruction and keep the dots current while the bar is disabled.
void UIMainMenuBotBar::OnEnabled() {
    FriendManager* friends = FriendManager::Instance();
    friends->onFriendManagerReload.Add(engine::Delegate<void()>(this, &UIMainMenuBotBar::OnInventoryDirty));
    friends->onFriendListChanged.Add(engine::Delegate<void()>(this, &UIMainMenuBotBar::OnInventoryDirty));
}

// A manager already gone (the game shutting down) is left alone rather
// than made again.
void UIMainMenuBotBar::OnDisabled() {
    if (FriendManager::IsDead()) return;
    FriendManager* friends = FriendManager::Instance();
    friends->onFriendManagerReload.Remove(engine::Delegate<void()>(this, &UIMainMenuBotBar::OnInventoryDirty));
    friends->onFriendListChanged.Remove(engine::Delegate<void()>(this, &UIMainMenuBotBar::OnInventoryDirty));
}

void UIMainMenuBotBar::OnStageButton() {
    MobManager::Instance()->Mob()->showFullScreenAd(MobBase::ShowPlace::StagePage);
}

// Adds or removes the same three handlers. Removal passes newly built delegates, so it relies on
// them matching by object and method; both branches must list the same events.
void UIMainMenuBotBar::Subscribe(Inventory* inv, bool add) {
    if (!inv) return;
    const engine::Delegate<void(int32_t)> charChanged(this, &UIMainMenuBotBar::OnCharAttribChanged);
    const engine::Delegate<void(int32_t)> itemChanged(this, &UIMainMenuBotBar::OnItemShardChanged);
    const engine::Delegate<void()> dirty(this, &UIMainMenuBotBar::OnInventoryDirty);
    if (add) {
        inv->charAttribChanged.Add(charChanged);
        inv->invItemDataChanged.Add(itemChanged);
        inv->dirtyUpdateEvent.Add(dirty);
        // Only one inventory is remembered, so a second add without a removal first would lose
        // track of the earlier one.
        m_Subscribed = engine::Ref<Inventory>(inv);
    } else {
        inv->charAttribChanged.Remove(charChanged);
        inv->invItemDataChanged.Remove(itemChanged);
        inv->dirtyUpdateEvent.Remove(dirty);
        m_Subscribed = engine::Ref<Inventory>();
    }
}

void UIMainMenuBotBar::ShowPanel() {
    m_ShowingPanel = true;
    if (engine::Animator* a = m_PanelAnimator.Get()) a->SetBool(kIsHidden, true);
}

void UIMainMenuBotBar::HidePanel() {
    m_ShowingPanel = false;
    if (engine::Animator* a = m_PanelAnimator.Get()) a->SetBool(kIsHidden, false);
}

// Toggles from m_ShowingPanel, not from the animator's state, so two quick calls cancel out even
// in mid-slide.
void UIMainMenuBotBar::FadePanel() {
    m_ShowingPanel = !m_ShowingPanel;
    if (engine::Animator* a = m_PanelAnimator.Get()) a->SetBool(kIsHidden, m_ShowingPanel);
}

// Asks the animator's base layer which state it is in, so the answer can differ from
// m_ShowingPanel until the animator has reached that state. Without an animator it is false.
bool UIMainMenuBotBar::m_IsShowing() const {
    const engine::Animator* a = m_PanelAnimator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).IsName("FadeInBotBar");
}

// The id is ignored: one changed character can affect several definitions and recipes, so both
// dots are recounted in full.
void UIMainMenuBotBar::OnCharAttribChanged(int32_t) {
    CheckUnlockCharHints();
    CheckMergeHints();
}

// Merge recipes look only at character rarities, so an item change leaves the merge dot as it is.
void UIMainMenuBotBar::OnItemShardChanged(int32_t) { CheckUnlockCharHints(); }

void UIMainMenuBotBar::OnInventoryDirty() {
    CheckNewCharHints();
    CheckAchievementHints();
}

// Counts owned records with at least 1 exp; a missing inventory gives 0 and hides the dot.
void UIMainMenuBotBar::CheckNewCharHints() {
    int32_t count = 0;
    if (const Inventory* inv = Inventory::mainInstance())
        for (const auto& c : inv->charAttribArray)
            if (c && c->exp >= 1) ++count;
    ShowHint(m_NewUnitHints.Get(), count, true);
}

// Counts characters that can be unlocked or improved right now. Each definition adds at most 1,
// however many upgrades are affordable, and one without a shard item is skipped entirely, its
// level and weapon upgrades included.
void UIMainMenuBotBar::CheckUnlockCharHints() {
    int32_t count = 0;
    const Inventory* inv = Inventory::mainInstance();
    const CharInfoRes* defs = inv ? inv->charInfoRes.Get() : nullptr;
    if (defs) {
        // One pass over the items and the characters, then a look-up per
        // definition (the same sums as getItemQtyX and getCharAttrib).
        std::unordered_map<int32_t, int32_t> quantity;
        quantity.reserve(inv->invItemDataArray.size());
        for (const auto& item : inv->invItemDataArray)
            if (const InvItemInfo* info = item ? item->itemInfo.Get() : nullptr)
                quantity[info->itemId] = SaturatingAdd(quantity[info->itemId], item->qty);
        const auto owned = OwnedByDefinition(*inv);
        auto qtyOf = [&](int32_t itemId) {
            const auto it = quantity.find(itemId);
            // An item that is not held counts as 0 shards.
            return it == quantity.end() ? 0 : it->second;
        };
        for (const engine::Ref<CharInfo>& ref : defs->charInfoArray) {
            const CharInfo* def = ref.Get();
            const InvItemInfo* shard = def ? def->shardItem.Get() : nullptr;
            if (!shard) continue;
            const int32_t shards = qtyOf(shard->itemId);
            const auto it = owned.find(def->charInfoId);
            if (it == owned.end()) {
                // The unlock cost: the shards of rarity initRare - 1 (the
                // shared table's first entry below 0).
                if (shards >= def->GetRareUpShardCost(def->initRare - 1)) ++count;
                continue;
            }
            const CharAttrib& c = *it->second;
            const InvItemData* weapon = c.defaultWeaponData.get();
            // Each upgrade needs both its price, where an exact match is enough, and room below
            // its cap: rarity, character level or weapon level. A maxed character with plenty of
            // cash therefore adds nothing.
            if ((shards >= c.nextRareShardCost() && c.charRare < def->maxRare) ||
                (inv->cash >= c.nextLevelCashCost() && c.level < c.levelLimit()) ||
                (weapon && inv->cash >= weapon->nextLevelCashCost() && weapon->modLevel < weapon->modLevelLimit()))
                ++count;
        }
    }
    ShowHint(m_CharNewHints.Get(), count, true);
}

// Lights the dot without a number as soon as one enabled recipe can be made, so the search stops
// at the first match.
void UIMainMenuBotBar::CheckMergeHints() {
    bool possible = false;
    const Inventory* inv = Inventory::mainInstance();
    const CharCompositionInfoRes* merges = inv ? inv->charCompositionInfoRes.Get() : nullptr;
    if (merges) {
        const auto owned = OwnedByDefinition(*inv);
        for (const CharCompositionInfoRes::CompositionInfo& recipe : merges->compositionInfoArray) {
            const CharInfo* target = recipe.charInfo.Get();
            if (!target || recipe.isDisabled) continue;
            const auto t = owned.find(target->charInfoId);
            // An unowned target counts as rarity 0, so its materials need rarity 1. With a target
            // at rarity 2, every material must be owned at rarity 3 or more; a target at its
            // maxRare is skipped.
            const int32_t rare = t == owned.end() ? 0 : t->second->charRare;
            if (rare >= target->maxRare) continue;
            bool materials = true;
            for (const engine::Ref<CharInfo>& req : recipe.reqCharInfo) {
                const CharInfo* m = req.Get();
                const auto o = m ? owned.find(m->charInfoId) : owned.end();
                // A null or unowned material fails the recipe. Only rarity is compared, so a
                // character listed twice is met by the same record.
                if (o == owned.end() || o->second->charRare < rare + 1) {
                    materials = false;
                    break;
                }
            }
            if (materials) {
                possible = true;
                break;
            }
        }
    }
    ShowHint(m_MergeNewHints.Get(), possible ? 1 : 0, false);
}

// Counts quests that are complete but not yet claimed. The offline row decides when there is one;
// the server's row is used only for ids the offline table lacks, and a quest found in neither is
// not counted.
void UIMainMenuBotBar::CheckAchievementHints() {
    int32_t count = 0;
    const Inventory* inv = Inventory::mainInstance();
    if (inv && !inv->achievementQuestArray.empty()) {
        // The offline table by id (its first row of each id wins).
        std::unordered_map<int32_t, const AchievementQuestData*> offline;
        if (const OfflineList<AchievementQuestData> rows = OfflineResourceLoader::GetAchievementQuestDataList()) {
            offline.reserve(rows->size());
            for (const auto& row : *rows)
                if (row) offline.emplace(row->Id, row.get());
        }
        // The server's list by id, likewise (none until it arrives).
        std::unordered_map<int32_t, const AchievementQuestData*> net;
        const ConnectionManager* connection = ConnectionManager::Registered();
        if (connection && connection->NetAchievementDataList) {
            net.reserve(connection->NetAchievementDataList->size());
            for (const auto& row : *connection->NetAchievementDataList)
                if (row) net.emplace(row->Id, row.get());
        }
        for (const auto& quest : inv->achievementQuestArray) {
            if (!quest) continue;
            int32_t required = 0;
            if (const auto it = offline.find(quest->_id); it != offline.end()) {
                // A GroupId below 1 always passes; from 1 up the quest counts only while it is a
                // current daily one. A quest rejected here does not fall back to the server's
                // list, whose rows get no such test.
                if (!(it->second->GroupId < 1 || inv->isCurrentDailyAchievementQuest(quest->_id))) continue;
                required = it->second->ReqCounter;
            } else {
                const auto found = net.find(quest->_id);
                if (found == net.end()) continue;
                required = found->second->ReqCounter;
            }
            // With ReqCounter 10, a counter of 10 or more counts until the reward is taken.
            if (quest->_counter >= required && !quest->_gotReward) ++count;
        }
    }
    ShowHint(m_AchievementNewHints.Get(), count, true);
}
