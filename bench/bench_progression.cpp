// The character lists against their plain parts, in the same run:
//   CharListBuild/300   the owned list of 300 characters built (its boxes
//                       made and filled before the first frame) and sorted
//                       at its first fade-in, against CharListBuild/copies
//                       (the 300 box copies alone); median of paired
//                       ratios, target <= 1.5.
//   CharSort/300/boxes  SortGroup of the 300 boxes (shuffled first), against
//                       CharSort/300/keys (std::stable_sort of the boxes'
//                       key tuples); median of paired ratios, target <= 4.
//   PreviewSwap         a model preview asked for one character and at once
//                       for another, until the second model stands, against
//                       PreviewSwap/copy (one copy of the unit template for
//                       a copy of the character, its load, frames until its
//                       model is prepared); nothing is held between pairs,
//                       so each side loads what it shows from cold; median
//                       of paired ratios, target <= 1.5.
//   UnlockRefresh/300   the unlock panel's refresh of a character whose shard
//                       drops from 20 of 300 stages, with a lucky-draw prize
//                       group and both world-boss tables of 200 rows naming
//                       it nowhere, against UnlockRefresh/copies (the 20
//                       stage buttons copied alone); median of paired
//                       ratios, target <= 1.5.
//   HubRefresh/tabs     the upgrade hub's RefreshDetail on each of its six
//                       tabs for one character, against HubRefresh/card
//                       (the card front's SetCardDetail alone, six times);
//                       median of paired ratios, target <= 3.
//   AutoUpgrade/1to20   the level tab's auto upgrade from level 1 to the cap
//                       20, the goldcoin steps raised by the fixture between
//                       calls, against AutoUpgrade/profile (the same
//                       upgradeCharAttribLevel calls alone); median of
//                       paired ratios, target <= 1.2.
//   MergeFill/12        the merge screen's fill for a target of 12
//                       materials (no unit template: the model load is
//                       left out), against MergeFill/copies (the 12 slot
//                       copies made and taken out again alone); median of
//                       paired ratios, target <= 2.
//   QuickSlots/refresh3 one quantityResourceChanged refreshing the three
//                       quick upgrade slots of a result screen; target
//                       <= 30 us (median), beside QuickSlots/points (the
//                       nine battle points the refresh reads) as its peer.
//   BossSlots/rebuild   the boss challenge's slots rebuilt for 20 difficulties
//                       of 5 candidate stages each (the stored stages cleared
//                       first, so every difficulty draws), against
//                       BossSlots/copies (the 20 slot copies made and removed
//                       alone); median of paired ratios, target <= 1.5.
//   PromoteAgent/read   the promoted characters' agent reading 50 rows
//                       without pictures and sorting them, against
//                       PromoteAgent/table (the packed-table reader on the
//                       same rows); median of paired ratios, target <= 1.3.
// BD_BENCH_SHORT=1 runs fewer pairs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "PairedTiming.h"
#include "combat/unit/Unit.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/Resources.h"
#include "engine/io/Folders.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "profile/Inventory.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "progression/boxes/UIBattleQuickUpgradeSlot.h"
#include "progression/lists/UICharacterPanel.h"
#include "progression/merge/UIMergeMaterialSlot.h"
#include "progression/merge/UIMergePanel.h"
#include "progression/widgets/DetachChildren.h"
#include "progression/widgets/UICharRareStarBar.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "progression/cards/UICardBackPanel.h"
#include "progression/cards/UICardPanel.h"
#include "progression/unlock/UICharacterUnlockPanel.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/services/sections/PromoteCharAgent.h"
#include "progression/challenge/BossChallengeSlot.h"
#include "progression/challenge/UIBossChallengePanel.h"
#include "progression/upgrade/UIUpgradeCharGemPanel.h"
#include "progression/upgrade/UIUpgradeCharRarePanel.h"
#include "progression/upgrade/UIUpgradeCharSuperTransformPanel.h"
#include "progression/upgrade/UIUpgradeLevelPanels.h"
#include "progression/upgrade/UIUpgradePanel.h"
#include "foundation/tables/OfflineTable.h"
#include "menus/stage/UIStageBtn.h"
#include "profile/defs/StageInfo.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Also the offset of the first free definition id: World uses 1001 to 1300, and the unlock
// benchmark adds its own character as 1001 + kChars.
constexpr int kChars = 300;

bool Short() {
    const char* s = std::getenv("BD_BENCH_SHORT");
    return s && std::string(s) == "1";
}

// Makes an object with a RectTransform below `parent`; a null parent makes it a root, which
// World::Drop can then remove with all that hangs below it.
engine::GameObject* UIObject(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

// One engine and a profile owning 300 characters of 300 definitions with
// varied sort keys, and a box template with every part.
struct World {
    // Constructed before the constructor's body runs, since every object made there needs a
    // running engine.
    engine::Application app;
    Inventory* inv = nullptr;
    UICharSelectBox* slot = nullptr;

    World() {
        // The definitions have no name texts; their warnings are not timed.
        engine::Log::SetSink([](const engine::LogEntry&) {});
        engine::GameObject* go = engine::GameObject::Create("Profile");
        // Inactive while the tables and the king level are set, so that whatever the components do
        // when they are switched on finds those in place.
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        inv->charInfoRes = go->AddComponent<CharInfoRes>();
        inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
        inv->kingLevel = 30;
        go->SetActive(true);
        // A constant seed, so each run builds the same characters and figures from different runs
        // stay comparable.
        std::mt19937 rng(20261227);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // One index ties everything together: definition 1001 + i, its shard item 4001 + i and the
        // owned record with unique id 10000 + i. The benchmarks below rely on this when they pick
        // records and definitions by position.
        for (int i = 0; i < kChars; ++i) {
            auto* shard = engine::GameObject::Create("Shard")->AddComponent<InvItemInfo>();
            shard->itemId = 4001 + i;
            auto* info = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
            info->charInfoId = 1001 + i;
            info->initLevel = 1;
            info->initRare = 1;
            info->maxRare = 7;
            // Only three values over 300 characters, so most comparisons are left to the later
            // keys: rare, level, kingdom and at last the definition id.
            info->sortOrderOverride = pick(0, 2);
            info->kingdomNameId = pick(0, 5);
            info->shardItem = shard;
            inv->charInfoRes->charInfoArray.emplace_back(info);
            inv->invItemInfoRes->itemInfoArray.emplace_back(shard);
            std::shared_ptr<CharAttrib> rec = CharAttrib::createCharAttrib(info);
            rec->charUniqueId = std::to_string(10000 + i);
            // Stays between initRare and maxRare, and the level below stays within the king level
            // of 30.
            rec->charRare = pick(1, 7);
            rec->level = pick(1, 30);
            inv->charAttribArray.push_back(rec);
        }
        engine::GameObject* holder = UIObject("Templates", nullptr);
        // The template stays below an inactive holder, so it is never active itself; its copies go
        // under other parents.
        holder->SetActive(false);
        engine::GameObject* box = UIObject("Slot", holder);
        box->AddComponent<engine::Image>();
        box->AddComponent<engine::Button>();
        slot = box->AddComponent<UICharSelectBox>();
        auto label = [&](const char* name) { return UIObject(name, box)->AddComponent<engine::UIText>(); };
        slot->m_CharName = label("Name");
        slot->m_CharLevel = label("Level");
        slot->m_ShardText = label("Shards");
        slot->m_ShardProgressBar = UIObject("Bar", box)->AddComponent<engine::Image>();
        // Loops over the addresses of the members, so each one gets a mark object of its own.
        for (auto* part : {&slot->m_LevelGroup, &slot->m_CanUnlockGroup, &slot->m_CannotUnlockGroup, &slot->m_CanTryGroup,
                           &slot->m_CheckMark, &slot->m_SuperTransformMark})
            *part = engine::Ref<engine::GameObject>(UIObject("Mark", box));
        // One frame, so that the first benchmark does not pay for whatever the new objects do on
        // their first one.
        engine::Application::StepFrame(1.0 / 60.0);
    }
    // Built by the first benchmark that asks and kept until the process ends. Changes to the
    // profile therefore last, which is why some benchmarks below put back what they replace.
    static World& Get() {
        static World world;
        return world;
    }
    // A hidden screen with the owned list; shown and stepped once, it builds.
    UICharacterPanel* NewList() {
        // Each call makes a separate root screen, so dropping one list leaves the profile, the box
        // template and other lists untouched.
        engine::GameObject* screen = UIObject("CharacterPanel", nullptr);
        screen->SetActive(false);
        engine::GameObject* host = UIObject("List", screen);
        auto* list = host->AddComponent<UICharacterPanel>();
        list->m_CharSelectBoxTemplate = slot;
        list->m_CharOwnedSlotGrid = UIObject("Grid", host)->transform();
        return list;
    }
    // Removes the whole tree the component belongs to, not just its own object, so it must only be
    // given something from a screen made for one benchmark. The frame afterwards lets the destroy
    // take effect.
    static void Drop(engine::Component* c) {
        engine::Object::Destroy(c->transform()->root()->gameObject());
        engine::Application::StepFrame(1.0 / 60.0);
    }
};

void PairCounters(benchmark::State& state, const bench::PairedFigures& f, const std::string& peer, double target) {
    // The median of each pair's own ratio, which can differ from the quotient of the two medians
    // reported below.
    state.counters["vs_" + peer + "_median"] = f.medianRatio;
    state.counters["vs_" + peer + "_target"] = target;
    state.counters["ours_ms"] = f.oursMedian * 1e3;
    // The peer's name goes into the counter names: "copies" gives vs_copies_median,
    // vs_copies_target and copies_ms. The medians arrive in seconds and are shown in milliseconds.
    state.counters[peer + "_ms"] = f.peerMedian * 1e3;
}

// The engine with the content pack's loader, as the game runs it; the
// preview needs the unit template and the definitions' models.
void BM_PreviewSwap(benchmark::State& state) {
    const std::string content = BD_CONTENT_DIR;
    int errors = 0;
    // The sink writes to a local variable, so it has to be replaced before this function returns;
    // the last statement does that.
    engine::Log::SetSink([&](const engine::LogEntry& e) { errors += e.level == engine::LogLevel::Error; });
    {
        // Held by pointers, like the loader below, so that both can be ended in a chosen order at
        // the close of this block.
        auto app = std::make_unique<engine::Application>();
        engine::Screen::SetResolution(1280, 720);
        engine::Folders::SetContentRoot(content);
        GameConfig::Load(content + "/config/build.json");
        engine::ProjectSettings::Load(content + "/config/project.json").Apply();
        app->AddModule<engine::AnimationModule>();
        auto loader = std::make_unique<engine::ContentLoader>(content);
        // Installed before the first Resources::Load below, which needs it to find the content.
        loader->Install();
        app->AddModule<engine::UIModule>();
        auto step = [] { engine::Application::StepFrame(1.0 / 60.0); };

        engine::GameObject* defs = engine::Resources::Load("Data/CharInfoRes");
        // Searches by object name and returns the first match, or null when the pack has none. The
        // two names asked for below must exist in the content.
        auto def = [&](const char* name) -> CharInfo* {
            for (CharInfo* c : defs->GetComponentsInChildren<CharInfo>(true))
                if (c->gameObject()->GetName() == name) return c;
            return nullptr;
        };
        // Nothing is held between pairs: each side loads what it shows, and
        // both start with neither character's resources loaded.
        const std::shared_ptr<CharAttrib> first = CharAttrib::createCharAttrib(def("Striker"));
        const std::shared_ptr<CharAttrib> second = CharAttrib::createCharAttrib(def("Guardian"));
        // Both sides build from this one template, so they differ in how they reach the model, not
        // in which unit they show.
        Unit* unitTemplate = engine::Resources::Load("Combat/Units/Robot")->GetComponent<Unit>();

        // What the lambdas below share: the set-up steps make or clear these, and the timed steps
        // use them.
        UICharModelRTLoader* preview = nullptr;
        engine::Transform* base = engine::GameObject::Create("CopyBase")->transform();
        Unit* copy = nullptr;
        std::shared_ptr<CharAttrib> copied;
        // Drops both sides' models and references; a frame lets the
        // destroys run.
        auto cold = [&] {
            // Each pointer is set to null after its destroy, because cold() runs before every side
            // of every pair and often finds only one of the two present.
            if (preview) engine::Object::Destroy(preview->gameObject());
            preview = nullptr;
            if (copy) engine::Object::Destroy(copy->gameObject());
            copy = nullptr;
            // Resources are freed only if the load succeeded, and before the reset below lets go
            // of the record that holds them.
            if (copied && copied->isLoadResSuccess()) copied->freeRes();
            copied.reset();
            step();
        };
        // The set-up for our side: everything from the last pair is dropped, then a new preview
        // gets its base and template. The frame at the end keeps the preview's own start out of
        // the swap's time.
        auto freshPreview = [&] {
            cold();
            engine::GameObject* go = engine::GameObject::Create("Preview");
            preview = go->AddComponent<UICharModelRTLoader>();
            preview->m_ModelBase = engine::GameObject::Create("Base", go->transform())->transform();
            preview->m_UnitTemplate = engine::Ref<Unit>(unitTemplate);
            step();
        };
        int frames = 0;
        auto ours = [&] {
            // No frame runs between the two requests, so the second arrives while the first is
            // still under way. The time covers giving up the first as well as showing the second.
            preview->SetCharAttrib(first, 1.0f);
            preview->SetCharAttrib(second, 1.0f);
            // Ends when the preview accepts input again and has a unit. The limit of 600 frames,
            // 10 seconds of game time, keeps a model that never arrives from hanging the run.
            for (frames = 0; frames < 600 && !(preview->m_CanAcceptAction() && preview->m_UnitTransform()); ++frames) step();
        };
        int copyFrames = 0;
        bool copyStands = false;
        auto peer = [&] {
            // Loads into a clone, which cold() can free and drop, while `second` stays as it is
            // for the next pair.
            copied = second->Clone();
            // Drives the load by hand, one frame for each step of the routine, so its waits pass
            // in frames as they would in a game.
            engine::Routine load = copied->loadRes();
            while (load.MoveNext()) step();
            copy = engine::Instantiate(unitTemplate, base);
            // Has to happen before the next frame, so that the new unit already has its character
            // when it starts to prepare its model.
            if (auto* stats = copy->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = copied;
            // Held through a Ref, which the loop tests on each frame, so a unit destroyed while
            // frames run ends the wait instead of being used.
            engine::Ref<Unit> standing(copy);
            for (copyFrames = 0; copyFrames < 600 && standing && !standing->PrepareModelDone(); ++copyFrames) step();
            copyStands = standing && standing->PrepareModelDone();
        };
        // Both sides once, untimed: each starts cold, ours ends with the
        // second character standing, the copy's model is prepared, and
        // nothing logs an error.
        freshPreview();
        // Read after the set-up and before ours(), the only moment when it tells whether our side
        // starts without loaded resources.
        const bool coldStart = !first->isLoadResFinish() && !second->isLoadResFinish();
        ours();
        // Checks that the unit that stands is the second character's, by its definition; a preview
        // left on the first would be quick but wrong.
        const bool oursSound = preview->m_UnitTransform() && preview->m_CanAcceptAction() && preview->m_CharAttrib &&
                               preview->m_CharAttrib->charInfo.Get() == second->charInfo.Get();
        cold();
        const bool peerCold = !second->isLoadResFinish();
        peer();
        // Any failed check skips the timing altogether, so a broken side cannot report a good
        // ratio.
        if (!coldStart || !peerCold || !oursSound || !copyStands || errors != 0) {
            state.SkipWithError("PreviewSwap: a side is not sound (cold start, second model, prepared copy, no errors)");
        } else {
            for (auto _ : state) {
                // The arguments are our set-up, our side, the peer's set-up and the peer's side;
                // the other benchmarks here use the same order. Both set-ups go through cold(), so
                // neither side gains from what the other loaded.
                const bench::PairedFigures f = bench::TimePairs(Short() ? 3 : 200, freshPreview, ours, cold, peer);
                PairCounters(state, f, "copy", 1.5);
            }
        }
        // The frame counts are those of the last run of each side, not sums or medians.
        state.counters["frames"] = frames;
        state.counters["copy_frames"] = copyFrames;
        state.counters["errors"] = errors;
        // Drops the models while the engine still runs frames; after Quit below, nothing would
        // carry out the destroys.
        cold();
        engine::Application::Quit();
        // The loader goes before the application it was installed for.
        loader.reset();
        app.reset();
    }
    engine::Log::SetSink({});
}
// Benchmarks run in the order they are registered by default, so this one ends its own Application
// before World makes the shared one. Iterations(1) gives a single pass that holds all the pairs,
// so the figures to read are the counters, not the printed time.
BENCHMARK(BM_PreviewSwap)->Name("PreviewSwap")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CharListBuild(benchmark::State& state) {
    World& w = World::Get();
    const size_t pairs = Short() ? 3 : 40;
    for (auto _ : state) {
        // Set by the set-up steps and used by the timed ones, anew for each pair.
        UICharacterPanel* list = nullptr;
        engine::Transform* grid = nullptr;
        const bench::PairedFigures f = bench::TimePairs(
            pairs, [&] { list = w.NewList(); },
            [&] {
                // The list was made on a hidden screen, so this is the moment its build can begin;
                // the frame below carries it out.
                list->transform()->root()->gameObject()->SetActive(true);
                engine::Application::StepFrame(1.0 / 60.0);  // the build, before the first frame
                list->FadeInFinish();                        // the first sort
                benchmark::DoNotOptimize(list->Boxes().size());
                // The removal is inside the timed part on both sides, so each pays for taking down
                // its 300 boxes as well as for making them.
                World::Drop(list);
            },
            [&] { grid = UIObject("Grid", nullptr)->transform(); },
            [&] {
                // The same template and the same number of boxes as the list, but with nothing
                // filled in and nothing sorted.
                for (int i = 0; i < kChars; ++i) {
                    UICharSelectBox* box = engine::Instantiate(w.slot, grid);
                    box->gameObject()->SetActive(true);
                }
                benchmark::DoNotOptimize(grid->childCount());
                World::Drop(grid);
            });
        PairCounters(state, f, "copies", 1.5);
    }
}
BENCHMARK(BM_CharListBuild)->Name("CharListBuild/300")->Unit(benchmark::kMillisecond)->Iterations(1);

// Keeps one built list for all pairs and shuffles it before each sort, so only the sort is
// compared and not the build.
void BM_CharSort(benchmark::State& state) {
    World& w = World::Get();
    UICharacterPanel* list = w.NewList();
    list->transform()->root()->gameObject()->SetActive(true);
    engine::Application::StepFrame(1.0 / 60.0);
    list->FadeInFinish();
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;
    // Kept between pairs: clear() leaves the capacity, so after the first pair refilling needs no
    // new memory.
    std::vector<Key> keys;
    std::mt19937 rng(7);
    const size_t pairs = Short() ? 5 : 200;
    for (auto _ : state) {
        const bench::PairedFigures f = bench::TimePairs(
            pairs,
            [&] {
                // Shuffles a copy of the list of boxes; what changes in the panel is the order of
                // the boxes below their grid.
                std::vector<UICharSelectBox*> boxes = list->Boxes();
                std::shuffle(boxes.begin(), boxes.end(), rng);
                // Going upwards, each box is put at its final place and later moves only take
                // boxes from behind it, so the grid ends in exactly the shuffled order.
                for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->transform()->SetSiblingIndex(static_cast<int>(i));
            },
            [&] { list->SortGroup(); },
            [&] {
                keys.clear();
                for (const std::shared_ptr<CharAttrib>& c : w.inv->charAttribArray) {
                    const CharInfo* d = c->charInfo.Get();
                    // The tuple compares from left to right, so this order is the priority: (2, 1,
                    // 1, ...) ranks above (1, 7, 30, ...) whatever the rare and level. The
                    // definition id comes last and is different for each record, so no two keys
                    // are equal.
                    keys.emplace_back(d->sortOrderOverride, c->charRare, c->level, d->kingdomNameId, d->charInfoId);
                }
                std::shuffle(keys.begin(), keys.end(), rng);
            },
            [&] {
                // `a > b` sorts from the highest key to the lowest.
                std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a > b; });
                benchmark::DoNotOptimize(keys.data());
            });
        PairCounters(state, f, "keys", 4.0);
    }
    World::Drop(list);
}
BENCHMARK(BM_CharSort)->Name("CharSort/300/boxes")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UnlockRefresh(benchmark::State& state) {
    World& w = World::Get();
    constexpr int kStages = 300, kDrops = 20, kRows = 200;
    // The world-boss tables come from a resources folder of the run's own.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("bd_bench_unlock_" + std::to_string(getpid()));
    // The process id in the name keeps two runs at the same time from writing into each other's
    // tables.
    std::filesystem::create_directories(root / "resources" / "offline");
    // Read from the real content pack by its full path; only the content root set further down
    // points to the temporary folder.
    GameConfig::Load(std::string(BD_CONTENT_DIR) + "/config/build.json");
    for (const char* name : {"worldBossTopReward", "worldBossAccReward"}) {
        std::string csv = "Damage,ResourceType,ItemOrCharInfoId,Qty\n";
        // The damage goes up by 1000 every ten rows: rows 0 to 9 have 1000, rows 190 to 199 have
        // 20000. The items 5000 to 5199 include neither the shard 4400 nor the character, so no
        // row matches.
        for (int i = 0; i < kRows; ++i) csv += std::to_string(1000 * (i / 10 + 1)) + ",item," + std::to_string(5000 + i) + ",1\n";
        // Scrambled in place with the loader's own key, since the file must have the form the
        // offline loader reads back. The check further down requires both tables to load.
        OfflineTable::Scramble(csv, OfflineResourceLoader::XorBit());
        std::ofstream(root / "resources" / "offline" / (std::string(name) + ".bytes"), std::ios::binary) << csv;
    }
    engine::Folders::SetContentRoot(root);
    engine::ContentLoader loader(root.string());
    loader.Install();
    // A character nobody owns, its shard dropping from every 15th stage.
    auto* shard = engine::GameObject::Create("UnlockShard")->AddComponent<InvItemInfo>();
    // Outside 4001 to 4300, the ids World gives its shards, so it belongs to this character alone.
    shard->itemId = 4400;
    auto* other = engine::GameObject::Create("OtherItem")->AddComponent<InvItemInfo>();
    other->itemId = 4401;
    auto* d = engine::GameObject::Create("UnlockChar")->AddComponent<CharInfo>();
    // The first id after World's definitions. No record is made for it, so the profile does not
    // own the character.
    d->charInfoId = 1001 + kChars;
    d->initRare = 3;
    d->maxRare = 7;
    d->shardItem = shard;
    d->hideDrawEggBtn = true;
    // The panel is given only an id, so the definition has to be in the profile's table to be
    // found.
    w.inv->charInfoRes->charInfoArray.emplace_back(d);
    auto* stages = w.inv->gameObject()->AddComponent<StageInfoRes>();
    w.inv->stageInfoRes = stages;
    for (int i = 0; i < kStages; ++i) {
        auto* st = engine::GameObject::Create("Stage")->AddComponent<StageInfo>();
        st->stageId = StageInfoRes::FIRST_STAGE_ID + i;
        for (int r = 0; r < 3; ++r) {
            auto rec = std::make_shared<RewardItemRec>();
            // The shard is the last of three rewards, so a search has to pass two others first.
            // With 300 / 20 = 15, stages 0, 15, 30 and so on up to 285 drop it: 20 stages.
            rec->itemInfo = (r == 2 && i % (kStages / kDrops) == 0) ? shard : other;
            st->rewardRandomItems.push_back(rec);
        }
        stages->stageInfoArray.emplace_back(st);
    }
    ConnectionManager* server = ConnectionManager::Instance();
    auto entry = std::make_shared<LuckyDrawDetailData>();
    // Must equal the key the prizes are stored under below; the group is found by this number.
    entry->ItemGroupId = 5;
    server->LuckyDrawDetail.emplace(std::vector<std::shared_ptr<LuckyDrawDetailData>>{entry});
    server->LuckyDrawDataList.emplace();
    for (int i = 0; i < kRows; ++i) {
        auto prize = std::make_shared<LuckyDrawItemData>();
        prize->ResourceType = engine::Text("item");
        // Ids 5000 to 5199 again, so the search through the prizes finds neither the shard nor the
        // character.
        prize->ItemOrCharInfoId = 5000 + i;
        (*server->LuckyDrawDataList)[5].push_back(prize);
    }
    // The panel with every group and its stage button template.
    engine::GameObject* host = UIObject("UnlockPanel", nullptr);
    auto* panel = host->AddComponent<UICharacterUnlockPanel>();
    engine::GameObject* tmpl = UIObject("StageBtn", host);
    // The template is inactive, so every copy has to be switched on by whoever makes it.
    tmpl->SetActive(false);
    tmpl->AddComponent<engine::Image>();
    panel->m_StageBtnTemplate = tmpl->AddComponent<UIStageBtn>();
    panel->m_StageBtnTemplate->m_StageNumber = UIObject("Number", tmpl)->AddComponent<engine::UIText>();
    panel->m_DropStageParent = UIObject("Drops", host)->transform();
    // Every group gets an object, so the panel has something to switch on or off whichever way the
    // character can be unlocked.
    for (auto* group : {&panel->m_ShardUnlockGroup, &panel->m_NotImplementedGroup, &panel->m_CrystalUnlockGroup,
                        &panel->m_LuckyDrawGroup, &panel->m_LadderGroup, &panel->m_FriendChallengeGroup,
                        &panel->m_ConstellationGroup, &panel->m_StageGroup, &panel->m_GachaUnlockGroup,
                        &panel->m_ShopUnlockGroup, &panel->m_LimitExchangeGroup, &panel->m_AdFreeUnlockGroup,
                        &panel->m_WorldBossUnlockGroup})
        *group = engine::Ref<engine::GameObject>(UIObject("Group", host));
    for (auto* label : {&panel->m_ShardCount, &panel->m_ShardName, &panel->m_CrystalCost})
        *label = engine::Ref<engine::UIText>(UIObject("Label", host)->AddComponent<engine::UIText>());
    engine::Application::StepFrame(1.0 / 60.0);
    // Fills the panel once before the timing. The check and the list of dropping stages below both
    // read the buttons this call made.
    panel->SetSelectedCharInfo(d->charInfoId);
    // Sound: 20 buttons, the later stages' target, the shop only (nothing else holds).
    const bool sound = panel->StageButtons().size() == size_t(kDrops) && panel->m_TargetStage &&
                       panel->m_StageGroup->activeSelf() && OfflineResourceLoader::GetTopWorldBossRewardDataList() &&
                       OfflineResourceLoader::GetAccWorldBossRewardDataList();
    engine::Transform* copies = UIObject("Copies", nullptr)->transform();
    std::vector<StageInfo*> dropping;
    // Taken from the panel's own buttons, so the peer makes its copies for exactly the same
    // stages.
    for (UIStageBtn* b : panel->StageButtons()) dropping.push_back(b->stageInfo());
    if (!sound) {
        state.SkipWithError("UnlockRefresh: the refresh did not show 20 drop stages with a target, or a table is missing");
    } else {
        for (auto _ : state) {
            const bench::PairedFigures f = bench::TimePairs(
                Short() ? 5 : 200,
                [&] {
                    panel->ResetPanel();
                    // Sets the field directly, because SetSelectedCharInfo would fill the panel
                    // here and leave that work out of the timed refresh.
                    panel->m_SelectedCharInfoId = d->charInfoId;
                    // Lets the destroys from the reset run now, so that the refresh is not timed
                    // with them.
                    engine::Application::StepFrame(1.0 / 60.0);
                },
                [&] {
                    panel->RefreshPanel();
                    benchmark::DoNotOptimize(panel->m_TargetStage.Get());
                },
                [&] {
                    // Counts down by position, because the destroyed copies are gone only after
                    // the frame below.
                    for (size_t i = copies->childCount(); i > 0; --i)
                        engine::Object::Destroy(copies->GetChild(i - 1)->gameObject());
                    engine::Application::StepFrame(1.0 / 60.0);
                },
                [&] {
                    for (StageInfo* st : dropping) {
                        UIStageBtn* b = engine::Instantiate(panel->m_StageBtnTemplate.Get(), copies);
                        // The peer sets up each copy for its stage too, so the ratio shows what
                        // the panel adds: the searches, the groups and the target stage.
                        b->miniMode(true);
                        b->stageInfo(st);
                        b->gameObject()->SetActive(true);
                    }
                    benchmark::DoNotOptimize(copies->childCount());
                });
            PairCounters(state, f, "copies", 1.5);
        }
    }
    engine::Object::Destroy(host);
    engine::Object::Destroy(copies->gameObject());
    engine::Application::StepFrame(1.0 / 60.0);
    std::error_code ec;
    // With the error code given, a folder that cannot be removed raises no exception.
    std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_UnlockRefresh)->Name("UnlockRefresh/300")->Unit(benchmark::kMillisecond)->Iterations(1);

// The level tab's labels and groups, as the layout sets them.
template <class P>
P* LevelTab(engine::GameObject* parent) {
    // A template because the character and the weapon level tabs are separate classes with the
    // same member names, and both need these parts.
    auto* p = UIObject("LevelTab", parent)->AddComponent<P>();
    engine::GameObject* go = p->gameObject();
    for (auto* label : {&p->m_NowLevel, &p->m_NextLevel, &p->m_NowBattlePoint, &p->m_NextBattlePoint, &p->m_CostText,
                        &p->m_BPUpTips})
        *label = engine::Ref<engine::UIText>(UIObject("Label", go)->AddComponent<engine::UIText>());
    for (auto* part : {&p->m_CashIcon, &p->m_CrystalIcon, &p->m_UpgradeGroup, &p->m_MaxLevelGroup, &p->m_LevelUpTips})
        *part = engine::Ref<engine::GameObject>(UIObject("Part", go));
    return p;
}

// Used for the hub's own card and for the peer's, so both sides write to the same set of labels.
UICardPanel* CardFront(engine::GameObject* parent) {
    auto* card = UIObject("Card", parent)->AddComponent<UICardPanel>();
    card->m_CharName = UIObject("Name", card->gameObject())->AddComponent<engine::UIText>();
    card->m_CharLevel = UIObject("Level", card->gameObject())->AddComponent<engine::UIText>();
    card->m_BattlePoint = UIObject("BP", card->gameObject())->AddComponent<engine::UIText>();
    return card;
}

void BM_HubRefresh(benchmark::State& state) {
    World& w = World::Get();
    engine::GameObject* screen = UIObject("UpgradePanel", nullptr);
    // Hidden until all its parts are set, so the hub does not start with only some of them.
    screen->SetActive(false);
    auto* hub = screen->AddComponent<UIUpgradePanel>();
    engine::GameObject* grid = UIObject("Grid", screen);
    hub->m_CharOwnedCharPanel = grid->transform();
    auto* box = UIObject("Box", grid)->AddComponent<UICharSelectBox>();
    // The grid has this one box, and its record is the one selected below.
    box->m_TargetCharAttrib = w.inv->charAttribArray[0];
    hub->m_UnitCGPanel = CardFront(screen);
    hub->m_UnitIndexPanel = UIObject("Index", screen)->AddComponent<UICardBackPanel>();
    hub->m_UnitLevelUpPanel = LevelTab<UIUpgradeCharLevelPanel>(screen);
    hub->m_WeaponLevelUpPanel = LevelTab<UIUpgradeWeaponLevelPanel>(screen);
    hub->m_UnitRareUpPanel = UIObject("Rare", screen)->AddComponent<UIUpgradeCharRarePanel>();
    hub->m_UnitGemUpPanel = UIObject("Gem", screen)->AddComponent<UIUpgradeCharGemPanel>();
    hub->m_UnitSTUpPanel = UIObject("ST", screen)->AddComponent<UIUpgradeCharSuperTransformPanel>();
    screen->SetActive(true);
    engine::Application::StepFrame(1.0 / 60.0);
    // Chosen once, outside the pairs, so they time only the refresh of a hub that already shows
    // its character.
    hub->SetSelectedCharInfo(w.inv->charAttribArray[0]->charInfo->charInfoId);
    // A root of its own, outside the hub's screen, which is why it is destroyed separately at the
    // end.
    UICardPanel* card = CardFront(nullptr);
    CharAttrib* c = w.inv->charAttribArray[0].get();
    const size_t pairs = Short() ? 5 : 300;
    for (auto _ : state) {
        const bench::PairedFigures f = bench::TimePairs(
            pairs,
            [&] {
                for (int32_t tab = 0; tab < 6; ++tab) {
                    // Sets the field and calls the refresh directly, so only RefreshDetail is
                    // timed. The values 0 to 5 stand for the six tabs.
                    hub->m_PanelType = UIUpgradePanel::UPGRADE_PANEL_TYPE(tab);
                    hub->RefreshDetail();
                }
            },
            [&] {
                // Matches the hub's six refreshes with six card fills; the flag is true for tab 3
                // alone.
                for (int32_t tab = 0; tab < 6; ++tab) card->SetCardDetail(c, tab == 3);
            });
        PairCounters(state, f, "card", 3.0);
    }
    engine::Object::Destroy(card->gameObject());
    World::Drop(hub);
}
BENCHMARK(BM_HubRefresh)->Name("HubRefresh/tabs")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AutoUpgrade(benchmark::State& state) {
    World& w = World::Get();
    // Record 1, as the hub benchmark uses record 0. The upgrades change the shared record, and it
    // keeps the level the last pair left it at.
    const std::shared_ptr<CharAttrib> c = w.inv->charAttribArray[1];
    const int32_t savedKing = w.inv->kingLevel;
    // The king level sets the cap the upgrades stop at, so it is lowered to 20 here and put back
    // at the end.
    w.inv->kingLevel = 20;
    auto* tab = LevelTab<UIUpgradeCharLevelPanel>(nullptr);
    tab->UpdateDetails(c);
    // Back at level 1 with cash for every step.
    auto reset = [&] {
        // Both sides raise the level and spend the cash, so each starts from this same state.
        c->level = 1;
        w.inv->cash = 100000000;
    };
    const size_t pairs = Short() ? 5 : 300;
    for (auto _ : state) {
        const bench::PairedFigures f = bench::TimePairs(
            pairs, reset,
            [&] {
                // Each turn either reaches 20 or raises the level by at least one, through the
                // step below, so the loop ends after at most 19 turns.
                while (c->level < 20) {
                    tab->ExecuteAutoUpgrade();
                    // Tested again because the auto upgrade may just have reached 20; without the
                    // test the level could go to 21.
                    if (c->level < 20) ++c->level;  // the goldcoin step, raised by the fixture
                }
            },
            reset,
            [&] {
                while (c->level < 20) {
                    // The condition does the work and the body is empty: the left side upgrades
                    // one level, and the right side stops the run when the next level costs
                    // crystals.
                    while (w.inv->upgradeCharAttribLevel(c->charUniqueId, false) && c->nextLevelCrystalCost() == 0) {
                    }
                    // Called once after each run of upgrades, not once for each level.
                    w.inv->forceUpdateCharAttrib(c->charInfo->charInfoId);
                    if (c->level < 20 && c->nextLevelCrystalCost() > 0) ++c->level;
                }
            });
        PairCounters(state, f, "profile", 1.2);
    }
    w.inv->kingLevel = savedKing;
    World::Drop(tab);
}
BENCHMARK(BM_AutoUpgrade)->Name("AutoUpgrade/1to20")->Unit(benchmark::kMillisecond)->Iterations(1);

// Adds a composition table to the shared profile for this benchmark alone and takes it out again
// at the end.
void BM_MergeFill(benchmark::State& state) {
    World& w = World::Get();
    // Definitions 1001..1012 are the materials of 1013, all owned.
    auto* table = UIObject("Compositions", nullptr)->AddComponent<CharCompositionInfoRes>();
    CharCompositionInfoRes::CompositionInfo e;
    // Position 12 is definition 1013, and positions 0 to 11 below are 1001 to 1012, so the target
    // is not among its own materials.
    e.charInfo = w.inv->charInfoRes->charInfoArray[12].Get();
    for (int i = 0; i < 12; ++i) e.reqCharInfo.emplace_back(w.inv->charInfoRes->charInfoArray[size_t(i)].Get());
    // Seven equal costs of 1000 cash, as many as the highest rare, so a cost is there whatever
    // rare the target has.
    e.reqCostToRare.assign(7, {QuantityResourceEnum::CASH, 1000});
    table->compositionInfoArray.push_back(e);
    w.inv->charCompositionInfoRes = table;
    engine::GameObject* screen = UIObject("MergePanel", nullptr);
    // Hidden until the template, the parent and the labels are set.
    screen->SetActive(false);
    auto* panel = screen->AddComponent<UIMergePanel>();
    engine::GameObject* holder = UIObject("Templates", screen);
    holder->SetActive(false);
    auto* tmpl = UIObject("Material", holder)->AddComponent<UIMergeMaterialSlot>();
    tmpl->m_UnitName = UIObject("Name", tmpl->gameObject())->AddComponent<engine::UIText>();
    tmpl->m_UnitLevel = UIObject("Level", tmpl->gameObject())->AddComponent<engine::UIText>();
    tmpl->m_LockedGroup = UIObject("Locked", tmpl->gameObject());
    auto* bar = UIObject("Stars", tmpl->gameObject())->AddComponent<UICharRareStarBar>();
    // Seven stars, one for each step up to maxRare.
    for (int i = 0; i < 7; ++i) bar->m_RareArray.emplace_back(UIObject("Star", bar->gameObject())->AddComponent<engine::Image>());
    tmpl->m_RareStarBar = bar;
    engine::GameObject* button = UIObject("Button", tmpl->gameObject());
    button->AddComponent<engine::Image>();
    tmpl->m_BaseButton = button->AddComponent<engine::Button>();
    panel->m_MaterialTemplate = tmpl;
    panel->m_MaterialParent = UIObject("Materials", screen)->transform();
    for (auto* label : {&panel->m_UnitName, &panel->m_UnitLevel, &panel->m_UnitBattlePoint, &panel->m_NowRareTxt,
                        &panel->m_NextRareTxt, &panel->m_CostText})
        *label = engine::Ref<engine::UIText>(UIObject("Label", screen)->AddComponent<engine::UIText>());
    screen->SetActive(true);
    engine::Application::StepFrame(1.0 / 60.0);
    engine::Transform* copies = UIObject("Copies", nullptr)->transform();
    const int32_t target = e.charInfo->charInfoId;
    const size_t pairs = Short() ? 5 : 300;
    for (auto _ : state) {
        // Both set-ups are empty: each side replaces its slots from the last pair within its own
        // time. No frame runs between the pairs, so frame work is in neither figure.
        const bench::PairedFigures f = bench::TimePairs(
            pairs, [] {}, [&] { panel->SetMergeInfoByTargetCharInfoId(target); }, [] {},
            [&] {
                // Takes out the last pair's copies first, so the peer never holds more than 12; in
                // the first pair there are none.
                DetachChildren(copies);
                for (int i = 0; i < 12; ++i) engine::Instantiate(tmpl, copies);
            });
        PairCounters(state, f, "copies", 2.0);
        engine::Application::StepFrame(1.0 / 60.0);
    }
    // The profile lets go of the table before it is destroyed, so later benchmarks do not meet it.
    w.inv->charCompositionInfoRes = engine::Ref<CharCompositionInfoRes>();
    engine::Object::Destroy(copies->gameObject());
    engine::Object::Destroy(table->gameObject());
    World::Drop(panel);
}
BENCHMARK(BM_MergeFill)->Name("MergeFill/12")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuickSlots(benchmark::State& state) {
    World& w = World::Get();
    engine::GameObject* screen = UIObject("EndingPanel", nullptr);
    std::vector<UIBattleQuickUpgradeSlot*> slots;
    for (int i = 0; i < 3; ++i) {
        auto* s = UIObject("Slot", screen)->AddComponent<UIBattleQuickUpgradeSlot>();
        // The character row and the weapon row have the same parts, so one loop over their
        // addresses fills both.
        for (UIBattleQuickUpgradeSlot::UIQuickUpgradeSlot* row : {&s->m_UnitSlot, &s->m_WeaponSlot}) {
            for (auto* label : {&row->m_Level, &row->m_NextLevel, &row->m_BP, &row->m_NextBP, &row->m_Cost})
                *label = engine::Ref<engine::UIText>(UIObject("Label", s->gameObject())->AddComponent<engine::UIText>());
            for (auto* part : {&row->m_CashIcon, &row->m_CrystalIcon, &row->m_UpgradeFXEffect})
                *part = engine::Ref<engine::GameObject>(UIObject("Part", s->gameObject()));
        }
        s->m_CharName = UIObject("Name", s->gameObject())->AddComponent<engine::UIText>();
        slots.push_back(s);
    }
    engine::Application::StepFrame(1.0 / 60.0);  // started: listening
    // The peer below reads these same three records, at positions 0 to 2.
    for (size_t i = 0; i < 3; ++i) slots[i]->SetCharAttrib(w.inv->charAttribArray[i]);
    const size_t pairs = Short() ? 5 : 2000;
    // Volatile, so every sum has to be written and the peer's battle points must really be
    // computed.
    volatile int32_t sink = 0;
    for (auto _ : state) {
        // Raises the event by hand without changing the cash, so every refresh has the same values
        // to show and the pairs do not drift.
        const bench::PairedFigures f = bench::TimePairs(
            pairs, [] {}, [&] { w.inv->quantityResourceChanged.Invoke(QuantityResourceEnum::CASH); }, [] {},
            [&] {
                for (size_t i = 0; i < 3; ++i) {
                    const CharAttrib& c = *w.inv->charAttribArray[i];
                    // The next level's points need a record at that level, so the peer copies it
                    // instead of changing the profile's own.
                    CharAttrib next(c);
                    // The copy may bring along skills cached for the current level, so they are
                    // dropped before the level goes up.
                    next.cachedUsableSkills.reset();
                    next.level = c.level + 1;
                    // Three battle points for each of three records make the nine; the current one
                    // is computed twice on purpose, to match what the refresh reads.
                    sink = sink + c.GetBattlePoint() + next.GetBattlePoint() + c.GetBattlePoint();
                }
            });
        // Reported in microseconds and without PairCounters, because the target here is an
        // absolute time and the ratio is given only for comparison.
        state.counters["ours_us"] = f.oursMedian * 1e6;
        state.counters["ours_target_us"] = 30;
        state.counters["points_us"] = f.peerMedian * 1e6;
        state.counters["vs_points_median"] = f.medianRatio;
    }
    // All three slots share one root, so dropping the first removes the other two as well.
    World::Drop(slots[0]);
}
BENCHMARK(BM_QuickSlots)->Name("QuickSlots/refresh3")->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_BossSlots(benchmark::State& state) {
    World& w = World::Get();
    // Kept so the profile gets back whatever stage table it had, which may be none or the one from
    // the unlock benchmark.
    StageInfoRes* const savedStages = w.inv->stageInfoRes.Get();
    engine::GameObject* tables = engine::GameObject::Create("BossStages");
    auto* stages = tables->AddComponent<StageInfoRes>();
    // Must match the first id given below. The ids run without a gap from 10001 to 10100, so a
    // stage's position is its id less this number.
    stages->firstStageId = 10001;
    for (int32_t d = 1; d <= 20; ++d)
        for (int32_t k = 0; k < 5; ++k) {
            auto* s = engine::GameObject::Create("Stage")->AddComponent<StageInfo>();
            s->stageId = 10000 + static_cast<int32_t>(stages->stageInfoArray.size()) + 1;
            s->stageType = StageType::BossChallenge;
            // The stage number is the difficulty, shared by five stages: difficulty 3 has ids
            // 10011 to 10015.
            s->chapterStageNumber = d;
            stages->stageInfoArray.emplace_back(s);
        }
    w.inv->stageInfoRes = stages;
    engine::GameObject* screen = UIObject("BossChallengePanel", nullptr);
    // The screen stays hidden throughout, so the panel's methods are called by hand below instead
    // of by being shown.
    screen->SetActive(false);
    auto* panel = screen->AddComponent<UIBossChallengePanel>();
    engine::GameObject* group = UIObject("Group", screen);
    panel->m_NormalStageGroup = group->transform();
    engine::GameObject* tmplObject = UIObject("SlotTemplate", screen);
    tmplObject->SetActive(false);
    auto* tmpl = tmplObject->AddComponent<BossChallengeSlot>();
    tmpl->m_DisplayName = UIObject("Name", tmplObject)->AddComponent<engine::UIText>();
    tmpl->m_Recommend = UIObject("Recommend", tmplObject)->AddComponent<engine::UIText>();
    tmpl->m_Lock = engine::Ref<engine::GameObject>(UIObject("Lock", tmplObject));
    tmpl->m_Win = engine::Ref<engine::GameObject>(UIObject("Win", tmplObject));
    panel->m_SlotTemplate = tmpl;
    // Comes after the stage table is swapped in, since it gathers the boss stages from there; done
    // once, so the pairs time only the slots.
    panel->LoadAllNormalBossStageInfo();
    engine::GameObject* peerGroup = UIObject("PeerGroup", nullptr);
    std::vector<engine::GameObject*> copies;
    const size_t pairs = Short() ? 5 : 200;
    for (auto _ : state) {
        // Clears the stored stages before each rebuild; otherwise only the first pair would draw
        // and the rest would reuse its choice.
        const bench::PairedFigures f = bench::TimePairs(
            pairs, [&] { w.inv->normalBossChallengeStageId.clear(); },
            [&] { panel->AddBossChallengeSlot(); },
            [] {},
            [&] {
                for (engine::GameObject* go : copies) {  // removed as the panel removes its slots
                    go->SetActive(false);
                    // Detached as well as destroyed, because the destroy waits for a frame and the
                    // group would otherwise still hold the old copies next to the new ones.
                    go->transform()->SetParent(nullptr, false);
                    engine::Object::Destroy(go);
                }
                copies.clear();
                for (int32_t d = 0; d < 20; ++d) {
                    BossChallengeSlot* copy = engine::Instantiate(tmpl, peerGroup->transform());
                    copy->gameObject()->SetActive(true);
                    copies.push_back(copy->gameObject());
                }
            });
        PairCounters(state, f, "copies", 1.5);
    }
    // The profile gets its own table back before this one is destroyed, so it is never left with a
    // destroyed table.
    w.inv->stageInfoRes = savedStages;
    engine::Object::Destroy(peerGroup);
    engine::Object::Destroy(tables);
    World::Drop(panel);
}
BENCHMARK(BM_BossSlots)->Name("BossSlots/rebuild")->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs the agent's routine.
class AgentHost : public engine::Component {};

void BM_PromoteAgent(benchmark::State& state) {
    // Called for its effect only: it makes sure the engine and the definitions 1001 to 1050 named
    // in the rows exist.
    World::Get();
    // The packed form: the first row names the columns, and each row after it has only values, in
    // that order.
    std::string json = R"({"status":"ok","data":[["Index","CharInfoId","HintsUrl","ScaleOffset"])";
    // 37 and 50 have no common factor, so the index column holds each of 0 to 49 once but out of
    // order (0, 37, 24, 11, ...), which gives the agent's sort real work. The empty third column
    // means no pictures.
    for (int i = 0; i < 50; ++i)
        json += ",[" + std::to_string((i * 37) % 50) + "," + std::to_string(1001 + i) + ",\"\"," + std::to_string(80 + i) + "]";
    // Parsed once here, so neither side pays for turning the text into objects.
    const JSONObjectPtr section = JSONObjectParser::parseJSONObject(json + "]}");
    engine::GameObject* owner = engine::GameObject::Create("AgentHost");
    auto* host = owner->AddComponent<AgentHost>();
    size_t read = 0;
    const size_t pairs = Short() ? 5 : 500;
    for (auto _ : state) {
        const bench::PairedFigures f = bench::TimePairs(
            pairs, [] {},
            [&] {
                // A new agent for each run, so no rows remain from the last. The callback refers
                // to this local by reference, so the routine must finish before the step returns;
                // rows with pictures would break that.
                auto agent = std::make_shared<PromoteCharAgent>();
                // Without pictures the routine ends in its first step.
                host->StartRoutine(agent->DoWork(section, [&](bool ok) { read += ok ? agent->charInfoArray.size() : 0; }));
            },
            [] {},
            [&] {
                // Reads the same rows from the same parsed section, but without the agent, its
                // routine or the sort.
                const auto rows = DownloadDataAgentBase::ReadPackedJsonObjectArray<PromoteCharData>(section->GetField("data"));
                read += rows.size();
            });
        PairCounters(state, f, "table", 1.3);
    }
    // Both sides add their row counts to this total, so the rows they read are used.
    benchmark::DoNotOptimize(read);
    engine::Object::Destroy(owner);
}
BENCHMARK(BM_PromoteAgent)->Name("PromoteAgent/read")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
