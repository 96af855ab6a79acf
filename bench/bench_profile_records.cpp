// The character attribute computations screens and battles call for whole
// parties and lists: calcCurAttrib, GetBattlePoint and calcPower over 300
// fully equipped characters (five items with gems, a supporter), with the
// heap allocations per call counted; and 2,000 display wrappers sorted by
// each comparer; and calcTeamTotalPower, which every stage button reads, for
// a full party of three with a guest at VIP level 1. Targets: under 2 us per
// character with no allocation, under 2 ms per sort and under 10 us per
// party power, in the release build. BD_BENCH_SHORT=1 uses 30 characters
// and 200 wrappers.

#include <benchmark/benchmark.h>

#include "AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/display/ItemCharSupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/SupporterAttrib.h"


namespace {

// Only the exact value "1" selects the short run; an unset variable or any other text, "true" for
// example, gives the full one.
bool ShortRun() {
    const char* value = std::getenv("BD_BENCH_SHORT");
    return value != nullptr && std::string(value) == "1";
}

using E = UnitAttribModifierEnum;

// A profile, 300 characters of three kinds, each with all slots filled.
struct Party {
    // Declared first, so the engine is constructed before the constructor's body makes its objects
    // and is destroyed after the records below are released.
    engine::Application app;
    // The wrappers and the team-power benchmark hold these same records, not copies, so a change
    // made through one holder is seen by the others.
    std::vector<std::shared_ptr<CharAttrib>> chars;
    std::shared_ptr<SupporterAttrib> supporter;
    std::vector<std::shared_ptr<ItemCharSupporterInfo>> wrappers;

    // The order matters: inventory and tables first, then the item definitions that register in
    // them, then the character kinds that refer to items, then the records built from both.
    explicit Party(int count, int wrapperCount) {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        auto* inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        // Has to be set before the first Item() call, which reaches this table through
        // Inventory::mainInstance().
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        inv->kingdomNameId = 1;
        // The highest id comes first and sizes the table at once: 4040 gives 40 entries, and the
        // gear below fills entries 0 to 4. The entries between stay empty.
        auto* gem = Item(4040, InvItemClass::SLOT_ITEM, InvItemSubClass::SLOT_ITEM, WeaponType::NONE);
        gem->unitAttribModifiers = {{E::PHY_ATK_ADD, 10}, {E::CRITICAL_ADD, 2}};
        const InvItemSubClass slots[] = {InvItemSubClass::WEAPON, InvItemSubClass::HELMET, InvItemSubClass::BODY_ARMOR,
                                         InvItemSubClass::LEG_ARMOR, InvItemSubClass::ACCESSORY};
        std::vector<InvItemInfo*> gear;
        for (int s = 0; s < 5; ++s) {
            auto* info = Item(4001 + s, InvItemClass::EQUIP, slots[s], s == 0 ? WeaponType::LSWORD : WeaponType::NONE);
            // Cleared first, so the three values set next are the only initial attributes the item
            // gives.
            info->initUnitAttrib = {};
            info->initUnitAttrib.hpMax = 100 + s;
            info->initUnitAttrib.phyAtk = 20 + s;
            info->initUnitAttrib.phyDef = 10 + s;
            info->incUnitAttrib.phyAtk = 15;
            info->unitAttribModifiers = {{E::HP_MAX_GAIN, 3}, {E::PHY_ATK_ADD_LOW, 4}, {E::MP_ABSORB_ADD, 2}};
            gear.push_back(info);
        }
        auto* moves = engine::GameObject::Create("Moves")->AddComponent<WeaponOnHandCategory>();
        // The same type as gear[0], the one weapon in the set, so the equipped weapon has a
        // matching move category. All three kinds share this object.
        moves->weaponType = WeaponType::LSWORD;
        std::vector<CharInfo*> kinds;
        for (int k = 0; k < 3; ++k) {
            auto* c = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
            c->charInfoId = 1001 + k;
            c->initLevel = 1;
            // The three kinds differ in one switch each, to take different paths through the
            // computations: 1001 has neither, 1002 uses primary attributes and 1003 has an
            // unlockable effect.
            c->useCharPrimaryAttrib = k == 1;
            c->canUnlockEffect = k == 2;
            c->initCharPrimaryAttrib = {};
            c->initCharPrimaryAttrib.str = 20;
            c->initCharPrimaryAttrib.vit = 30;
            c->initUnitAttrib.hpMax = 1000;
            c->initUnitAttrib.phyAtk = 120;
            c->incUnitAttrib.phyAtk = 50;
            c->weaponCategories = {moves};
            c->defaultWeaponInfo = gear[0];
            inv->charInfoRes->charInfoArray.emplace_back(c);
            kinds.push_back(c);
        }
        // 1003 is the third kind, the only one with canUnlockEffect set.
        inv->addUnlockedEffect(1003);
        auto* pal = engine::GameObject::Create("Pal")->AddComponent<SupporterInfo>();
        pal->charInfoId = 3001;
        pal->rare = 2;
        // Equal to the inventory's own kingdomNameId, set above.
        pal->kingdomNameId = 1;
        pal->normalAbility.unitAttribModifiers = {{E::PHY_DEF_ADD, 5}};
        pal->normalAbility.unitCharPrimaryAttribGain.str = 4;
        supporter = SupporterAttrib::createSupporterAttrib(pal, 1);
        // The moduli spread the records over the value ranges without random numbers, so every run
        // computes the same party. For i = 10: kind 1002, level 11, rare 2, gem levels 10, 9, 30
        // and 50.
        for (int i = 0; i < count; ++i) {
            auto c = CharAttrib::createCharAttrib(kinds[size_t(i % 3)]);
            c->level = 1 + i % 60;
            c->charRare = i % 8;
            c->charGemLevel = {i % 61, (i * 7) % 61, (i * 3) % 61, (i * 5) % 61};
            for (int s = 0; s < 5; ++s) {
                auto item = InvItemData::createItemData(gear[size_t(s)], 1, 0);
                // Gives levels 1 to 40, shifted by one from slot to slot: character 38 has 39, 40,
                // 1, 2 and 3 on its five items.
                item->modLevel = 1 + (i + s) % 40;
                // One filled socket and one empty one, so the computations also meet a null entry.
                // Each item owns its list, while the gem definition is shared.
                item->slotItemInfos = std::make_shared<std::vector<engine::Ref<InvItemInfo>>>(
                    std::vector<engine::Ref<InvItemInfo>>{gem, nullptr});
                c->equipment[size_t(s)] = item;
            }
            chars.push_back(c);
        }
        for (int i = 0; i < wrapperCount; ++i) {
            auto w = std::make_shared<ItemCharSupporterInfo>();
            // Odd places wrap characters and even ones items, so the comparers meet both sorts. As
            // the party size is even, only odd-numbered characters are wrapped, several times each
            // (wrappers 1 and 301 share one in the full run), which gives the sorts equal
            // elements.
            if (i % 2) {
                w->setCharAttrib(chars[size_t(i) % chars.size()]);
            } else {
                auto item = InvItemData::createItemData(gear[size_t(i % 5)], 1, i % 5);
                item->modLevel = i % 37;
                w->setItemData(item);
            }
            wrappers.push_back(w);
        }
    }
    // Makes a definition and enters it in the table at position id - 4001, so ids must be 4001 or
    // higher. A repeated id replaces the earlier entry.
    InvItemInfo* Item(int32_t id, InvItemClass cls, InvItemSubClass sub, WeaponType weapon) {
        auto* info = engine::GameObject::Create("Item")->AddComponent<InvItemInfo>();
        info->itemId = id;
        info->itemClass = cls;
        info->itemSubClass = sub;
        info->weaponType = weapon;
        auto& array = Inventory::mainInstance()->invItemInfoRes->itemInfoArray;
        // Only ever grows the table; a lower id registered later leaves the entries above it
        // alone.
        if (array.size() <= size_t(id - 4001)) array.resize(size_t(id - 4001) + 1);
        array[size_t(id - 4001)] = info;
        return info;
    }
};

// Built at the first call, so the set-up falls outside the timed loops, and then shared by all
// benchmarks here. Whatever one of them changes in it stays changed for those that follow.
Party& TheParty() {
    static Party party(ShortRun() ? 30 : 300, ShortRun() ? 200 : 2000);
    return party;
}

// One iteration is a pass over the whole party, so the time printed is per pass and the counters
// bring it down to one character. `call` gets the record and the party and returns a number to be
// summed.
template <class F>
void PerCharacter(benchmark::State& state, F&& call) {
    Party& party = TheParty();
    long allocations = 0, calls = 0;
    int64_t sink = 0;
    for (auto _ : state) {
        // The counter runs for the whole process, so the difference around the pass is what
        // counts. Relaxed order is enough because only the number itself is read, not other memory
        // it would guard.
        const long before = g_Allocations.load(std::memory_order_relaxed);
        for (const auto& c : party.chars) sink += call(*c, party);
        allocations += g_Allocations.load(std::memory_order_relaxed) - before;
        calls += long(party.chars.size());
    }
    // The sum makes every call's result count for something, so none of the work can be dropped.
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(int64_t(calls));
    // kIsRate divides the calls by the elapsed time and kInvert turns that over into seconds per
    // call: 300 calls in 600 us show as 2 us.
    state.counters["s_per_char"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Guards the division in case no pass was counted.
    state.counters["allocs_per_call"] = calls ? double(allocations) / double(calls) : 0;
    state.SetLabel("target: < 2 us per character, 0 allocations per call (release)");
}

void BM_CalcCurAttrib(benchmark::State& state) {
    PerCharacter(state, [](const CharAttrib& c, Party& p) {
        // A new result object on the stack for each character, so nothing carries over from the
        // one before.
        UnitAttrib cur;
        c.calcCurAttrib(cur, p.supporter.get(), nullptr, nullptr);
        return int64_t(cur.phyAtk);
    });
}
// For the full party of 300, the target of 2 us per character is a printed time of 600 us.
BENCHMARK(BM_CalcCurAttrib)->Unit(benchmark::kMicrosecond);

void BM_GetBattlePoint(benchmark::State& state) {
    PerCharacter(state, [](const CharAttrib& c, Party&) { return int64_t(c.GetBattlePoint()); });
}
BENCHMARK(BM_GetBattlePoint)->Unit(benchmark::kMicrosecond);

void BM_CalcPower(benchmark::State& state) {
    PerCharacter(state, [](const CharAttrib& c, Party& p) {
        UnitAttrib cur;
        return int64_t(c.calcPower(cur, p.supporter.get(), nullptr, nullptr));
    });
}
BENCHMARK(BM_CalcPower)->Unit(benchmark::kMicrosecond);

void BM_SortWrappers(benchmark::State& state) {
    using Info = ItemCharSupporterInfo;
    // The position in this table is the benchmark's argument, so SortWrappers/0 is EquipedComparer
    // and SortWrappers/7 TypeComparer. Reordering it changes what each printed name stands for.
    const Info::Comparer comparers[] = {Info::EquipedComparer, Info::LevelAscendingComparer, Info::LevelDecendingComparer,
                                        Info::QualityAscendingComparer, Info::QualityDecendingComparer,
                                        Info::RareAscendingComparer, Info::RareDecendingComparer, Info::TypeComparer};
    const Info::Comparer comparer = comparers[state.range(0)];
    Party& party = TheParty();
    for (auto _ : state) {
        state.PauseTiming();
        // Copies the pointers, not the wrappers. Without it, every pass after the first would sort
        // a list already in order.
        auto list = party.wrappers;  // the unsorted order each time
        state.ResumeTiming();
        Info::Sort(list, comparer);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetLabel("target: < 2 ms per sort of " + std::to_string(party.wrappers.size()) + " wrappers (release)");
}
// DenseRange includes both ends and has to cover the comparer table exactly; a comparer added
// there needs a higher end here.
BENCHMARK(BM_SortWrappers)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

void BM_CalcTeamTotalPower(benchmark::State& state) {
    Party& party = TheParty();
    Inventory* inv = Inventory::mainInstance();
    // The library may call this function several times while it settles the iteration count, and
    // the inventory outlives each call, so the list is emptied before it is filled.
    inv->charAttribArray.clear();
    for (int i = 0; i < 3; ++i) {
        // The group below stores ids rather than records, so these must be the same "100", "101"
        // and "102" it is given.
        party.chars[size_t(i)]->charUniqueId = std::to_string(100 + i);
        inv->charAttribArray.push_back(party.chars[size_t(i)]);
    }
    auto group = std::make_shared<PartyGroup>();
    for (int i = 0; i < 3; ++i) group->AddCharUniqueId(std::to_string(100 + i));
    inv->partyGroupArray = {group};
    inv->selectedPartyGroup = 0;
    // A clone, so the experience set next does not reach the shared party's fourth character.
    auto guest = party.chars[3]->Clone();
    guest->exp = 5;
    inv->battleGuestCharArray = {guest};
    inv->helperSelectedIndex = 0;
    inv->vipLevelSave = 1;
    // Bought yesterday and available for 30 more days, so today falls inside the VIP period
    // whenever the benchmark is run.
    inv->buyVipDate = engine::DateTime::Today().AddDays(-1);
    inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(30);
    int64_t sink = 0;
    for (auto _ : state) {
        // Set back to zero for each pass, so the sum gets one party's power at a time.
        int32_t power = 0;
        inv->calcTeamTotalPower(power);
        sink += power;
    }
    benchmark::DoNotOptimize(sink);
    state.SetLabel("target: < 10 us per party of three and a guest (release)");
}
BENCHMARK(BM_CalcTeamTotalPower)->Unit(benchmark::kMicrosecond);

}  // namespace
