// The main menu: the boot walk from the start page to the ready index
// screen, the menu scene's load and screen preparation against the same
// tree without the menu's components, the bottom bar's four dot checks over
// a large profile, and the top bar's three counters per frame.
//
// Road/boot         sim_x_real: simulated seconds per real second, target >= 30.
// MainMenuLoad      load plus InitAllDisablePanel over the same tree without the
//                   menu components (MainMenuLoad/plain), median of paired
//                   ratios, target <= 2.
// BotBarChecks      the four checks with 300 definitions, 100 owned, 2,000 items
//                   and 500 achievements, target <= 200 us.
// TopBarCount       three counters moving, per frame, over the same frames with
//                   the counters still (paired differences), target <= 2 us.
// PlatformRebuild   the party platform rebuilding a party of three until its
//                   three units' models stand, against three copies of the
//                   unit template given the same records until theirs stand
//                   (PlatformRebuild/copies), median of paired ratios,
//                   target <= 1.5.
// StagePanelBuild/400  the stage screen's creation over 20 chapters x 2 modes x
//                   10 stages against the 400 buttons copied alone
//                   (StagePanelBuild/copies), median of paired ratios,
//                   target <= 1.5.
// Road/handover     the Road walk from the start page to its "handover:" line,
//                   sim_x_real target >= 20.
// IsBanNamePass/10000  the rename screen's ban test of a 12-character name that
//                   passes against 10,000 banned words, target <= 1 ms; the
//                   arena's radix tree (Zestrun::BanNameTable::ContainsAny, the
//                   same words) timed beside it as IsBanNamePass/trie (its
//                   figure and the median ratio of the pairs are reported).
// ItemSearch/300    the item search over 300 stages of which 20 drop the item
//                   against the 20 buttons copied alone (ItemSearch/copies),
//                   median of paired ratios, target <= 1.5.
//
// IndexIdleFrame    a frame of the shown index screen, the marquee scrolling
//                   and the cross-promotion timer running, above the same
//                   scene with the home screen's components disabled
//                   (paired differences), target <= 10 us; text_rebuilds
//                   counts label builds over a second without a text change,
//                   target 0.
// WorldBossReset    a weekly and daily world boss reset over 200 taken tiers
//                   in each table, target <= 20 us.
//
// HorseLight/scroll a frame of the marquee with one label moving, over the same
//                   frames with the strip empty (paired differences),
//                   target <= 1 us.
//
// BD_BENCH_SHORT=1 runs one boot and fewer pairs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchGameEngine.h"
#include "PairedTiming.h"
#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "DeviceStandIns.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/ReadFile.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "foundation/config/GameConfig.h"
#include "engine/ui/Canvas.h"
#include "menus/main/UIHorseLight.h"
#include "menus/main/UIMainMenuBotBar.h"
#include "menus/main/UIIndexDragHandler.h"
#include "menus/main/UIIndexPanel.h"
#include "menus/main/UIMainMenuTopBar.h"
#include "menus/main/UIMainScene.h"
#include "menus/main/UIMiddlePanel.h"
#include "menus/party/UI3DModelController.h"
#include "menus/stage/UIInvItemSearchPanel.h"
#include "menus/stage/UIStageBtn.h"
#include "menus/stage/UIStageChapterPanel.h"
#include "menus/stage/UIStagePanel.h"
#include "combat/stats/CharAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "profile/defs/StageInfo.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/RewardItemRec.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/CrossExtensionGroupDataFormatted.h"
#include "profile/services/HorseLightData.h"
#include "profile/defs/CharCompositionInfoRes.h"
#include "profile/defs/CharHelperInfoRes.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/StageProgress.h"
#include "profile/rewards/AchievementQuest.h"
#include "foundation/text/BanNameTable.h"
#include "profile/offline/NameRules.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

const std::string kContent = BD_CONTENT_DIR;

// A temporary data folder, removed at the end.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bd-bench-menu-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The game's engine as brawlden starts it, on the given data folder.
struct Game : bench::GameEngine {
    explicit Game(const std::filesystem::path& data) : GameEngine(kContent, data.string(), false) {}
};

// A new-game profile made in code, kept across loads.
Inventory* MakeProfile() {
    engine::GameObject* go = engine::GameObject::Create("Profile");
    go->SetActive(false);
    Inventory* inv = go->AddComponent<Inventory>();
    inv->charInfoRes = go->AddComponent<CharInfoRes>();
    inv->invItemInfoRes = go->AddComponent<InvItemInfoRes>();
    inv->supporterInfoRes = go->AddComponent<SupporterInfoRes>();
    inv->charHelperInfoRes = go->AddComponent<CharHelperInfoRes>();
    inv->charCompositionInfoRes = go->AddComponent<CharCompositionInfoRes>();
    inv->persistentInstance = true;
    inv->kingLevel = 1;
    inv->cash = 100;
    inv->goldcoin = 100;
    inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
    go->SetActive(true);
    Game::Step(2);
    return inv;
}

// ---- Road/boot ---------------------------------------------------------------

// Plays a walk from the start page on an empty data folder until a line
// begins with `until` (at most `limit` simulated seconds), as often as the
// state asks. Every printed line goes back to the runner, as the game's
// printer does, for the walk's "until line" steps.
void RoadTo(benchmark::State& state, const char* script, const std::string& until, double limit, double target) {
    std::string text;
    engine::ReadFile(kContent + "/scripts/" + script, text);
    const ScriptParse walk = ParseScript(text);
    double simulated = 0, real = 0;
    int errors = 0, missed = 0;
    for (auto _ : state) {
        TempFolder data;
        const auto start = std::chrono::steady_clock::now();
        {
            Game game(data.path);
            bool reached = false;
            engine::SceneManager::LoadScene("StartPageScene");
            Game::Step();
            UIScript* runner = nullptr;
            runner = UIScript::StartWalk(walk.steps, [&](const std::string& line) {
                reached = reached || line.rfind(until, 0) == 0;
                if (runner) runner->Line(line);
            });
            while (!reached && engine::Time::realtimeSinceStartup() < limit) Game::Step();
            simulated += engine::Time::realtimeSinceStartup();
            missed += reached ? 0 : 1;
            errors += game.errors;
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["sim_x_real"] = real > 0 ? simulated / real : 0;
    state.counters["sim_x_real_target"] = target;
    state.counters["errors"] = errors;
    state.counters["missed"] = missed;
}

// The Boot walk until the menu is ready on its index screen.
void BM_RoadBoot(benchmark::State& state) { RoadTo(state, "Boot.json", "menu: ready", 40, 30); }
BENCHMARK(BM_RoadBoot)->Name("Road/boot")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 5);

// The Road walk until the loading scene reports the stage it hands over.
void BM_RoadHandover(benchmark::State& state) { RoadTo(state, "Road.json", "handover: ", 60, 20); }
BENCHMARK(BM_RoadHandover)->Name("Road/handover")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 5);

// The paired figures against a peer: the median ratio beside its target and
// both medians.
void PairCounters(benchmark::State& state, const bench::PairedFigures& f, const std::string& peer, double target) {
    state.counters["vs_" + peer + "_median"] = f.medianRatio;
    state.counters["vs_" + peer + "_target"] = target;
    state.counters["ours_ms"] = f.oursMedian * 1e3;
    state.counters[peer + "_ms"] = f.peerMedian * 1e3;
}

// ---- StagePanelBuild -------------------------------------------------------------

engine::GameObject* UIObject(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
}

// A chapter page template of ten positions with its button template (face
// lock, star rows, three stars, caption and marker) and a boss effect.
UIStageChapterPanel* PageTemplate(engine::GameObject* holder) {
    engine::GameObject* page = UIObject("Page", holder);
    auto* p = page->AddComponent<UIStageChapterPanel>();
    for (int i = 0; i < 10; ++i) p->m_StagePositionArray.emplace_back(float(80 * i), float(20 * (i % 3)));
    p->m_StageBtnEasyGroup = engine::Ref<engine::GameObject>(UIObject("Easy", page));
    p->m_StageBtnHardGroup = engine::Ref<engine::GameObject>(UIObject("Hard", page));
    p->m_StageHintsPanel = engine::Ref<engine::GameObject>(UIObject("Hints", page));
    engine::GameObject* fx = UIObject("BossFX", page);
    fx->SetActive(false);
    p->m_BossStageFX = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(fx->transform()));
    engine::GameObject* b = UIObject("Button", page);
    b->SetActive(false);
    b->AddComponent<engine::Image>();
    auto* btn = b->AddComponent<UIStageBtn>();
    btn->m_StageNumber = engine::Ref<engine::UIText>(UIObject("Number", b)->AddComponent<engine::UIText>());
    btn->m_FaceLockedLayer = engine::Ref<engine::GameObject>(UIObject("Lock", b));
    engine::GameObject* stars = UIObject("Stars", b);
    btn->m_StarLayer = engine::Ref<engine::GameObject>(stars);
    btn->m_StarLockedLayer = engine::Ref<engine::GameObject>(UIObject("LockedStars", b));
    btn->m_StarTextLayer = engine::Ref<engine::GameObject>(UIObject("StarText", b));
    btn->m_NextStageLayer = engine::Ref<engine::GameObject>(UIObject("Next", b));
    for (int i = 0; i < 3; ++i) btn->m_StarArray.emplace_back(UIObject("Star", stars)->AddComponent<engine::Image>());
    p->m_StageBtnTemplate = engine::Ref<UIStageBtn>(btn);
    return p;
}

// 20 chapters, each with ten normal and ten hard stages, in the profile's
// tables; a third of the stages won with some quests.
void StageTables(Inventory* inv) {
    engine::GameObject* tables = engine::GameObject::Create("Tables");
    auto* stages = tables->AddComponent<StageInfoRes>();
    auto* chapters = tables->AddComponent<ChapterInfoRes>();
    for (int c = 0; c < 20; ++c) {
        auto* chapter = engine::GameObject::Create("Chapter", tables->transform())->AddComponent<ChapterInfo>();
        chapter->chapterId = ChapterInfoRes::FIRST_CHAPTER_ID + c;
        chapter->chapterNameId = c + 1;
        for (int mode = 0; mode < 2; ++mode) {
            ChapterInfo::ChapterModeGroup group;
            group.hardMode = mode;
            for (int n = 0; n < 10; ++n) {
                auto* s = engine::GameObject::Create("Stage", tables->transform())->AddComponent<StageInfo>();
                s->stageId = StageInfoRes::FIRST_STAGE_ID + int(stages->stageInfoArray.size());
                s->chapterNameId = c + 1;
                s->chapterStageNumber = n + 1;
                s->hardMode = mode;
                s->stageStarArray.resize(3);
                if (n > 0) s->reqStageId = s->stageId - 1;
                stages->stageInfoArray.emplace_back(s);
                group.stageInfoArray.emplace_back(s);
                if ((c + n) % 3 == 0) {
                    auto p = std::make_shared<StageProgress>();
                    p->stageId = s->stageId;
                    p->winCount = 1;
                    p->stageQuest1 = p->stageQuest2 = true;
                    inv->updateStageProgress(p);
                }
            }
            chapter->stageModeArray.push_back(std::move(group));
        }
        chapters->chapterInfoArray.emplace_back(chapter);
    }
    inv->stageInfoRes = engine::Ref<StageInfoRes>(stages);
    inv->chapterInfoRes = engine::Ref<ChapterInfoRes>(chapters);
}

void BM_StagePanelBuild(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    StageTables(inv);
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    UIStageChapterPanel* page = PageTemplate(holder);
    UIStageBtn* button = page->m_StageBtnTemplate.Get();
    engine::GameObject* built = nullptr;
    auto clear = [&] {
        if (built) engine::Object::Destroy(built);
        built = nullptr;
        Game::Step();
    };
    // The screen's creation: 20 pages of 20 buttons each.
    auto ours = [&] {
        built = UIObject("Screen", nullptr);
        built->SetActive(false);
        auto* screen = built->AddComponent<UIStagePanel>();
        screen->m_ChapterGroupTemplates.emplace_back(page);
        screen->m_ChapterPanelParent = engine::Ref<engine::GameObject>(UIObject("Pages", built));
        built->SetActive(true);
    };
    // StagePanelBuild/copies: the 400 buttons copied alone, each under a
    // parent and activated.
    auto peer = [&] {
        built = UIObject("Copies", nullptr);
        for (int i = 0; i < 400; ++i) {
            UIStageBtn* copy = engine::Instantiate(button, built->transform());
            copy->gameObject()->SetActive(true);
        }
    };
    for (auto _ : state) {
        ours();
        clear();
    }
    size_t buttons = 0;
    ours();
    for (UIStageChapterPanel* p : built->GetComponentsInChildren<UIStageChapterPanel>(true))
        buttons += p->Buttons(0).size() + p->Buttons(1).size();
    clear();
    const bench::PairedFigures f = bench::TimePairs(Short() ? 4 : 30, clear, ours, clear, peer);
    clear();
    PairCounters(state, f, "copies", 1.5);
    state.counters["buttons"] = double(buttons);
    state.counters["errors"] = game.errors;
}
BENCHMARK(BM_StagePanelBuild)->Name("StagePanelBuild/400")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 5);

// ---- ItemSearch --------------------------------------------------------------

// 300 stages (30 chapters of ten, each needing the one before), three random
// rewards each; every 15th also drops the searched item, last among them.
// The first two chapters are won.
int ItemSearchTables(Inventory* inv, engine::GameObject* tables) {
    InvItemInfoRes* items = inv->invItemInfoRes.Get();
    for (int i = 0; i < 8; ++i) {
        auto* info = engine::GameObject::Create("Item", tables->transform())->AddComponent<InvItemInfo>();
        info->itemId = InvItemInfoRes::FIRST_INFO_ID + i;
        info->itemClass = InvItemClass::MATERIAL;
        info->maxQty = 999;
        items->itemInfoArray.emplace_back(info);
    }
    auto* stages = tables->AddComponent<StageInfoRes>();
    for (int n = 0; n < 300; ++n) {
        auto* s = engine::GameObject::Create("Stage", tables->transform())->AddComponent<StageInfo>();
        s->stageId = StageInfoRes::FIRST_STAGE_ID + n;
        s->chapterNameId = n / 10 + 1;
        s->chapterStageNumber = n % 10 + 1;
        s->stageType = n % 30 == 29 ? StageType::BossChallenge : StageType::Normal;
        if (n > 0) s->reqStageId = s->stageId - 1;
        for (int k = 0; k < 3; ++k) {
            auto r = std::make_shared<RewardItemRec>();
            r->itemInfo = items->itemInfoArray[size_t(1 + (n + k) % 7)];
            r->qtyMin = r->qtyMax = 1;
            r->probability = 10;
            s->rewardRandomItems.push_back(r);
        }
        if (n % 15 == 0) {
            auto r = std::make_shared<RewardItemRec>();
            r->itemInfo = items->itemInfoArray[0];
            r->qtyMin = r->qtyMax = 1;
            r->probability = 5;
            s->rewardRandomItems.push_back(r);
        }
        stages->stageInfoArray.emplace_back(s);
        if (n < 20) {
            auto p = std::make_shared<StageProgress>();
            p->stageId = s->stageId;
            p->winCount = 1;
            inv->updateStageProgress(p);
        }
    }
    inv->stageInfoRes = engine::Ref<StageInfoRes>(stages);
    return items->itemInfoArray[0]->itemId;
}

void BM_ItemSearch(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    engine::GameObject* tables = engine::GameObject::Create("Tables");
    const int itemId = ItemSearchTables(inv, tables);
    engine::GameObject* holder = engine::GameObject::Create("Templates");
    holder->SetActive(false);
    UIStageBtn* button = PageTemplate(holder)->m_StageBtnTemplate.Get();

    engine::GameObject* screenGo = UIObject("ItemSearch", nullptr);
    auto* screen = screenGo->AddComponent<UIInvItemSearchPanel>();
    screen->m_ItemName = engine::Ref<engine::UIText>(UIObject("Name", screenGo)->AddComponent<engine::UIText>());
    screen->m_ItemCount = engine::Ref<engine::UIText>(UIObject("Count", screenGo)->AddComponent<engine::UIText>());
    screen->m_DropStageParent = engine::Ref<engine::GameObject>(UIObject("Drops", screenGo));
    screen->m_BtnTemplate = engine::Ref<UIStageBtn>(button);
    screen->m_StageGroup = engine::Ref<engine::GameObject>(UIObject("StageGroup", screenGo));
    screen->m_LuckyDrawGroup = engine::Ref<engine::GameObject>(UIObject("LuckyDraw", screenGo));
    screen->m_NotImplementedGroup = engine::Ref<engine::GameObject>(UIObject("NotImplemented", screenGo));
    engine::GameObject* copies = UIObject("Copies", nullptr);

    // Each side starts with the buttons of the last run gone.
    auto clearOurs = [&] {
        screen->ResetPanel();
        Game::Step();
    };
    auto clearPeer = [&] {
        for (UIStageBtn* b : copies->GetComponentsInChildren<UIStageBtn>(true)) engine::Object::Destroy(b->gameObject());
        Game::Step();
    };
    // The search: reset, the table's 300 stages examined, 20 buttons made.
    auto ours = [&] { screen->SetItemInfo(itemId, 5); };
    // ItemSearch/copies: the 20 buttons copied alone, each under a parent and activated.
    auto peer = [&] {
        for (int i = 0; i < 20; ++i) {
            UIStageBtn* copy = engine::Instantiate(button, copies->transform());
            copy->gameObject()->SetActive(true);
        }
    };
    for (auto _ : state) {
        ours();
        clearOurs();
    }
    ours();
    const size_t buttons = screen->m_DropStageParent->GetComponentsInChildren<UIStageBtn>(true).size();
    const int target = screen->m_TargetStage ? screen->m_TargetStage->stageId : 0;
    clearOurs();
    const bench::PairedFigures f = bench::TimePairs(Short() ? 4 : 200, clearOurs, ours, clearPeer, peer);
    clearOurs();
    clearPeer();
    PairCounters(state, f, "copies", 1.5);
    state.counters["buttons"] = double(buttons);
    state.counters["target"] = target;
    state.counters["errors"] = game.errors;
}
BENCHMARK(BM_ItemSearch)->Name("ItemSearch/300")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 20);

// ---- MainMenuLoad ------------------------------------------------------------

// The menu scene's text, and the same tree without the menu's components.
std::string SceneText() {
    std::string text;
    engine::ReadFile(kContent + "/scenes/Brawlden_StartSceneFlat.json", text);
    return text;
}
std::string PlainText(const std::string& menu) {
    nlohmann::json doc = nlohmann::json::parse(menu);
    const std::vector<std::string> menuTypes = {"UIMainScene",         "UIMiddlePanel",       "UITransitionManager",
                                                "UIMainMenuTopBar",    "UIMainMenuBotBar",    "UI3DModelController",
                                                "UIHideModelCameraController", "UIPartyPanel", "UIPartySelectBtn",
                                                "UIPartyOrderDragBox", "UICharSelectGrid",     "UIIndexPanel",
                                                "UIIndexDragHandler",  "UIExtraMenuPanel",    "UICreditPanel",
                                                "UICrossExtensionPanel", "UICrossExtensionPagePoint",
                                                "UICustomerServicePanel", "UIHorseLight",     "UIInvItemSearchPanel",
                                                "NewsPanel",           "UITutorMainScene"};
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& o) {
        if (o.contains("components")) {
            auto& comps = o["components"];
            auto isMenu = [&](const nlohmann::json& name) {
                return std::find(menuTypes.begin(), menuTypes.end(), name.get<std::string>()) != menuTypes.end();
            };
            for (size_t i = comps.size(); i-- > 0;)
                if (isMenu(comps[i]["type"])) comps.erase(i);
            // Events (a button's clicks, a list's selection) keep their
            // other listeners.
            for (auto& c : comps) {
                if (!c.contains("fields")) continue;
                for (auto& [field, calls] : c["fields"].items()) {
                    if (!calls.is_array()) continue;
                    for (size_t i = calls.size(); i-- > 0;)
                        if (calls[i].is_object() && calls[i].contains("component") &&
                            calls[i]["component"].is_string() && isMenu(calls[i]["component"]))
                            calls.erase(i);
                }
            }
        }
        if (o.contains("children"))
            for (auto& c : o["children"]) strip(c);
    };
    for (auto& o : doc["objects"]) strip(o);
    return doc.dump();
}

void BM_MainMenuLoad(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    MakeProfile();
    const std::string menu = SceneText(), plain = PlainText(menu);
    std::vector<engine::GameObject*> roots;
    auto load = [&](const std::string& text) {
        engine::SceneBuilder builder;
        engine::ContentLoader::BuildText(text, "menu.json", builder);
        builder.Activate();
        roots = builder.Roots();
    };
    auto unload = [&] {
        for (engine::GameObject* root : roots) engine::Object::Destroy(root);
        roots.clear();
        Game::Step();
    };
    // Ours runs to the end of the preparation; the plain tree runs as many frames.
    int frames = 0;
    auto ours = [&] {
        load(menu);
        auto* middle = engine::GameObject::Find("/2DCanvas/MiddlePanel")->GetComponent<UIMiddlePanel>();
        frames = 0;
        while (!middle->ShowingPanel() && frames < 600) Game::Step(), ++frames;
    };
    auto peer = [&] {
        load(plain);
        Game::Step(frames);
    };
    for (auto _ : state) {
        ours();
        unload();
    }
    ours();  // the frame count for the first plain run
    unload();
    const bench::PairedFigures f = bench::TimePairs(Short() ? 6 : 40, unload, ours, unload, peer);
    unload();
    PairCounters(state, f, "plain", 2);
    state.counters["frames"] = frames;
    state.counters["errors"] = game.errors;
}
BENCHMARK(BM_MainMenuLoad)->Name("MainMenuLoad")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 5);

// ---- BotBarChecks ------------------------------------------------------------

void BM_BotBarChecks(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    // 300 definitions with shard items, 100 of them owned; 2,000 item
    // stacks; 500 saved achievements (offline and unknown ids).
    const int32_t first = inv->charInfoRes->firstInfoId;
    std::vector<CharInfo*> defs;
    for (int32_t n = 0; n < 300; ++n) {
        auto* info = engine::GameObject::Create("Char")->AddComponent<CharInfo>();
        info->charInfoId = first + n;
        info->initRare = 1 + n % 3;
        info->maxRare = 5;
        auto* shard = engine::GameObject::Create("Shard")->AddComponent<InvItemInfo>();
        shard->itemId = 100000 + n;
        info->shardItem = shard;
        inv->charInfoRes->charInfoArray.emplace_back(info);
        defs.push_back(info);
    }
    inv->cash = 0;
    for (int32_t n = 0; n < 100; ++n) {
        auto c = CharAttrib::createCharAttrib(defs[size_t(n * 3)]);
        c->charRare = 1 + n % 4;
        c->exp = n % 2;
        inv->charAttribArray.push_back(c);
    }
    for (int32_t n = 0; n < 2000; ++n)
        inv->invItemDataArray.push_back(InvItemData::createItemData(defs[size_t(n % 300)]->shardItem.Get(), 1, 0));
    for (int32_t n = 0; n < 60; ++n) {
        CharCompositionInfoRes::CompositionInfo recipe;
        recipe.charInfo = defs[size_t(n)];
        recipe.reqCharInfo = {defs[size_t(n + 60)], defs[size_t(n + 120)]};
        inv->charCompositionInfoRes->compositionInfoArray.push_back(recipe);
    }
    for (int32_t n = 0; n < 500; ++n) {
        auto q = std::make_shared<AchievementQuest>(n % 20 == 0 ? 1 + n / 20 % 7 : 1000 + n);
        q->_counter = n % 7;
        inv->achievementQuestArray.push_back(q);
    }
    // The bar with its four dots, each with a count label.
    engine::GameObject* bar = engine::GameObject::Create("BotBar");
    bar->SetActive(false);
    auto* bot = bar->AddComponent<UIMainMenuBotBar>();
    auto dot = [&](const char* name) {
        engine::GameObject* d = engine::GameObject::Create<engine::RectTransform>(name, bar->transform());
        engine::GameObject::Create<engine::RectTransform>("Count", d->transform())->AddComponent<engine::UIText>();
        return engine::Ref<engine::GameObject>(d);
    };
    bot->m_NewUnitHints = dot("Units");
    bot->m_CharNewHints = dot("Chars");
    bot->m_MergeNewHints = dot("Merge");
    bot->m_AchievementNewHints = dot("Achievements");
    bar->SetActive(true);
    auto checks = [&] {
        bot->CheckNewCharHints();
        bot->CheckUnlockCharHints();
        bot->CheckMergeHints();
        bot->CheckAchievementHints();
    };
    checks();  // the offline table is read once, as at the first frame
    for (auto _ : state) checks();
    state.counters["target_us"] = 200;
}
BENCHMARK(BM_BotBarChecks)->Name("BotBarChecks")->Unit(benchmark::kMicrosecond);

// The paired frame figures: the work's cost per frame (the median
// difference) beside its target, and the frame without the work.
void ReportPerFrame(benchmark::State& state, const bench::PairedFigures& f, int frames, double targetUs,
                    const char* baseName) {
    state.counters["us_per_frame"] = f.medianDifference / frames * 1e6;
    state.counters["target_us_per_frame"] = targetUs;
    state.counters[baseName] = f.peerMedian / frames * 1e6;
}

// ---- TopBarCount -------------------------------------------------------------

void BM_TopBarCount(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("TopBar");
    go->SetActive(false);
    auto* top = go->AddComponent<UIMainMenuTopBar>();
    auto label = [&](const char* name) {
        return engine::Ref<engine::UIText>(
            engine::GameObject::Create<engine::RectTransform>(name, go->transform())->AddComponent<engine::UIText>());
    };
    top->m_LevelText = label("Level");
    top->m_ExpLeftNextLevelText = label("Exp");
    top->m_CashText = label("Cash");
    top->m_GoldCoinText = label("GoldCoin");
    go->SetActive(true);
    Game::Step(2);
    constexpr int kFrames = 60;
    // Each side: the bar restarts its counts toward the profile's values,
    // moving (new targets) or still (the shown ones), then runs the frames.
    int32_t round = 0;
    auto moving = [&] {
        ++round;
        inv->cash = 100 + round * 10000;
        inv->goldcoin = 100 + round * 1000;
        inv->exp = 0;
        inv->kingLevel = 1;
        top->ForceUIUpdate();
        inv->cash += 5000;
        inv->goldcoin += 500;
        inv->exp = 50;
        top->UpdatePlayerDetail();
        Game::Step();  // the counts' first frame
    };
    auto still = [&] {
        top->ForceUIUpdate();
        top->UpdatePlayerDetail();
        Game::Step();
    };
    auto frames = [] { Game::Step(kFrames); };
    for (auto _ : state) {
        moving();
        frames();
    }
    const bench::PairedFigures f = bench::TimePairs(Short() ? 10 : 200, moving, frames, still, frames);
    ReportPerFrame(state, f, kFrames, 2, "frame_us_still");
}
BENCHMARK(BM_TopBarCount)->Name("TopBarCount")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 20);

// ---- IndexIdleFrame ----------------------------------------------------------

// The home screen's components: disabled, they leave the same scene bare.
bool IsHomeComponent(engine::Component* c) {
    return dynamic_cast<UIIndexPanel*>(c) || dynamic_cast<UIIndexDragHandler*>(c) ||
           dynamic_cast<UIMainMenuTopBar*>(c) || dynamic_cast<UIHorseLight*>(c) ||
           dynamic_cast<UIMainMenuBotBar*>(c) || dynamic_cast<UIMiddlePanel*>(c) || dynamic_cast<UIMainScene*>(c);
}

// The mesh builds so far of every text label of the menu's canvas.
std::map<engine::UIText*, int> TextBuilds() {
    std::map<engine::UIText*, int> builds;
    if (engine::GameObject* canvas = engine::GameObject::Find("/2DCanvas"))
        for (engine::UIText* t : canvas->GetComponentsInChildren<engine::UIText>(true)) builds[t] = t->meshBuildCount();
    return builds;
}

void BM_IndexIdleFrame(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    MakeProfile();
    auto* connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    connection->loadServerDataOk = true;
    for (int i = 0; i < 3; ++i) {
        auto group = std::make_shared<CrossExtensionGroupDataFormatted>();
        group->m_CrossExtensionGroupData = std::make_shared<CrossExtensionGroupData>();
        group->m_CrossExtensionGroupData->Duration = 5;
        connection->m_CrossExtensionGroupDataList.push_back(group);
    }
    auto row = std::make_shared<HorseLightData>();
    row->Paragraph1 = "{0} has joined the fight with a brand new robot and a very long name to scroll";
    row->Paragraph2 = "{0} won the weekly world boss";
    connection->m_HorseLightDataList.push_back(row);
    engine::SceneManager::LoadScene("Brawlden_StartSceneFlat");
    Game::Step();
    auto* middle = engine::GameObject::Find("/2DCanvas/MiddlePanel")->GetComponent<UIMiddlePanel>();
    for (int i = 0; i < 600 && !(middle->ShowingPanel() && middle->ShowingPanel()->m_IsReadyFade()); ++i) Game::Step();
    Game::Step(12 * 60);  // the marquee's first message is on the strip
    auto* index = engine::GameObject::Find("/2DCanvas/MiddlePanel/IndexPanel/Index")->GetComponent<UIIndexPanel>();
    UIMainMenuTopBar* top = UIMainMenuTopBar::Instance();
    UIHorseLight* marquee = top ? top->m_MsgBar.Get() : nullptr;
    std::vector<engine::Component*> home;
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true))
            if (IsHomeComponent(c)) home.push_back(c);
    auto enable = [&](bool on) {
        for (engine::Component* c : home) c->SetEnabled(on);
    };
    constexpr int kFrames = 60;
    auto frames = [] { Game::Step(kFrames); };
    auto ours = [&] { enable(true); };
    auto bare = [&] { enable(false); };
    for (auto _ : state) {
        ours();
        frames();
    }
    const bench::PairedFigures f = bench::TimePairs(Short() ? 6 : 100, ours, frames, bare, frames);
    enable(true);
    // Builds, over a second in which the same message keeps scrolling, of
    // labels built before it (a label's first build, as it scrolls into
    // view, is no rebuild).
    int64_t rebuilds = -1;
    for (int tries = 0; tries < 20 && rebuilds < 0; ++tries) {
        engine::UIText* label = marquee && !marquee->textObjectList.empty() ? marquee->textObjectList[0].Get() : nullptr;
        const std::string text = label ? label->text() : std::string();
        const std::map<engine::UIText*, int> before = TextBuilds();
        frames();
        engine::UIText* after = marquee && !marquee->textObjectList.empty() ? marquee->textObjectList[0].Get() : nullptr;
        if (!label || after != label || label->text() != text) continue;
        rebuilds = 0;
        for (const auto& [t, built] : TextBuilds()) {
            const auto was = before.find(t);
            if (was != before.end() && was->second > 0) rebuilds += built - was->second;
        }
    }
    state.counters["us_above_bare"] = f.medianDifference / kFrames * 1e6;
    state.counters["target_us_above_bare"] = 10;
    state.counters["bare_frame_us"] = f.peerMedian / kFrames * 1e6;
    state.counters["text_rebuilds"] = static_cast<double>(rebuilds);
    state.counters["text_rebuilds_target"] = 0;
    state.counters["cross_timer_running"] = index && index->m_CrossCountDowning ? 1 : 0;
    state.counters["marquee_scrolling"] = marquee && marquee->IsShowingMessage() ? 1 : 0;
    state.counters["errors"] = game.errors;
}
BENCHMARK(BM_IndexIdleFrame)->Name("IndexIdleFrame")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 10);

// ---- WorldBossReset ----------------------------------------------------------

// A weekly and a daily reset over 200 taken tiers in each table.
void BM_WorldBossReset(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    auto* connection = engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    connection->loadServerDataOk = true;
    connection->ServerDate = engine::DateTime::Now().Date();
    engine::GameObject* go = engine::GameObject::Create("Index");
    go->SetActive(false);
    auto* index = go->AddComponent<UIIndexPanel>();
    auto claimed = [&] {
        inv->worldBossStartTime = engine::DateTime::MinValue();
        inv->worldBossLoginTime = engine::DateTime::MinValue();
        inv->weeklyWorldBossTopPoint = 1000000;
        inv->weeklyWorldBossAccPoint = 1000000;
        for (int32_t t = 1; t <= 200; ++t) {
            inv->SaveWorldBossTopReward(t * 500);
            inv->SaveWorldBossAccReward(t * 700);
        }
    };
    auto reset = [&] { index->CheckWorldBossReset(); };
    for (auto _ : state) {
        state.PauseTiming();
        claimed();
        state.ResumeTiming();
        reset();
    }
    const size_t runs = Short() ? 20 : 500;
    std::vector<double> times;
    times.reserve(runs);
    bool cleared = true;
    for (size_t i = 0; i < runs; ++i) {
        claimed();
        const auto start = std::chrono::steady_clock::now();
        reset();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cleared = cleared && inv->m_WorldBossTopReward.empty() && inv->m_WorldBossAccReward.empty();
    }
    state.counters["us_per_reset"] = bench::MedianOf(times) * 1e6;
    state.counters["target_us"] = 20;
    state.counters["cleared"] = cleared ? 1 : 0;
}
BENCHMARK(BM_WorldBossReset)->Name("WorldBossReset")->Unit(benchmark::kMicrosecond)->Iterations(Short() ? 5 : 200);

// ---- HorseLight/scroll --------------------------------------------------------

// The marquee strip as the top bar holds it, on a canvas of its own: a bar
// 600 px wide scrolling at 50 px/s, with a message long enough to stay on
// the strip for every timed frame.
void BM_HorseLightScroll(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* bar = engine::GameObject::Create<engine::RectTransform>("MsgBar", root->transform());
    bar->SetActive(false);
    engine::GameObject* strip = engine::GameObject::Create<engine::RectTransform>("Layout", bar->transform());
    auto* label = engine::GameObject::Create<engine::RectTransform>("MsgLabel", strip->transform())->AddComponent<engine::UIText>();
    auto* marquee = bar->AddComponent<UIHorseLight>();
    marquee->movingLabelTemplate = engine::Ref<engine::UIText>(label);
    marquee->layoutParent = engine::Ref<engine::Transform>(strip->transform());
    marquee->uiWidth = 600;
    bar->SetActive(true);
    Game::Step(2);
    constexpr int kFrames = 60;
    const std::string message = "IronFist just won the lucky draw's grand prize! Try your luck now!";
    // Each side starts from a settled frame: a fresh label at the right
    // edge, or the strip emptied.
    auto moving = [&] {
        if (!marquee->IsShowingMessage()) marquee->InsertInstMessage(message);
        marquee->m_LayoutOffset = -marquee->uiWidth;
        Game::Step();
    };
    auto idle = [&] {
        for (const engine::Ref<engine::UIText>& t : marquee->textObjectList)
            if (t) engine::Object::Destroy(t->gameObject());
        marquee->textObjectList.clear();
        Game::Step();
    };
    auto frames = [] { Game::Step(kFrames); };
    for (auto _ : state) {
        moving();
        frames();
    }
    const bench::PairedFigures f = bench::TimePairs(Short() ? 10 : 200, moving, frames, idle, frames);
    ReportPerFrame(state, f, kFrames, 1, "frame_us_idle");
    // How far the strip moves in one timed side (50 px/s for a second).
    moving();
    const float from = strip->transform()->localPosition().x;
    frames();
    state.counters["px_per_side"] = from - strip->transform()->localPosition().x;
}
BENCHMARK(BM_HorseLightScroll)->Name("HorseLight/scroll")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 20);

// ---- PlatformRebuild -----------------------------------------------------------

// Three owned characters of the content pack in one party, their resources
// held throughout (both sides then build from loaded models).
void BM_PlatformRebuild(benchmark::State& state) {
    TempFolder data;
    Game game(data.path);
    Inventory* inv = MakeProfile();
    engine::GameObject* defs = engine::Resources::Load("Data/CharInfoRes");
    std::vector<std::shared_ptr<CharAttrib>> records;
    for (const char* name : {"Striker", "Guardian", "Ranger"}) {
        CharInfo* info = nullptr;
        for (CharInfo* c : defs->GetComponentsInChildren<CharInfo>(true))
            if (c->gameObject()->GetName() == name) info = c;
        auto rec = CharAttrib::createCharAttrib(info);
        rec->charUniqueId = std::to_string(10000 + records.size());
        rec->level = 1;
        inv->charAttribArray.push_back(rec);
        engine::Routine load = rec->loadRes();
        while (load.MoveNext()) Game::Step();
        records.push_back(rec);
    }
    auto group = std::make_shared<PartyGroup>();
    group->m_LeaderCharUniqueId = records[0]->charUniqueId;
    group->m_MemberOneCharUniqueId = records[1]->charUniqueId;
    group->m_MemberTwoCharUniqueId = records[2]->charUniqueId;
    inv->partyGroupArray = {group};
    Unit* unitTemplate = engine::Resources::Load("Combat/Units/Robot")->GetComponent<Unit>();

    // The platform: three stands on a platform, as in the menu scene.
    engine::GameObject* root = engine::GameObject::Create("Models");
    root->SetActive(false);
    auto* platform = root->AddComponent<UI3DModelController>();
    engine::GameObject* turn = engine::GameObject::Create("Platform", root->transform());
    platform->m_PlatformTransform = engine::Ref<engine::Transform>(turn->transform());
    std::vector<engine::Transform*> stands;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* stand = engine::GameObject::Create("Stand", turn->transform());
        platform->m_ModelDisplayTransform.emplace_back(stand->transform());
        stands.push_back(stand->transform());
    }
    platform->m_PlayerUnitTemplate = engine::Ref<Unit>(unitTemplate);
    platform->m_RotationDuration = 0;
    root->SetActive(true);
    auto standing = [](const std::vector<Unit*>& units) {
        if (units.size() != 3) return false;
        for (Unit* u : units)
            if (!u || !u->PrepareModelDone()) return false;
        return true;
    };
    int frames = 0;
    auto ours = [&] {
        platform->ReloadTeamMembers();
        for (frames = 0; frames < 600 && (platform->m_IsCreatingModel || !standing(platform->m_PlayerTeam.units)); ++frames)
            Game::Step();
    };
    std::vector<Unit*> copies;
    int copyFrames = 0;
    auto peer = [&] {
        for (size_t i = 0; i < 3; ++i) {
            Unit* u = engine::Instantiate(unitTemplate, stands[i]);
            if (auto* stats = u->gameObject()->GetComponent<CharAttribCPN>()) stats->charAttrib = records[i];
            copies.push_back(u);
        }
        for (copyFrames = 0; copyFrames < 600 && !standing(copies); ++copyFrames) Game::Step();
    };
    auto clearCopies = [&] {
        for (Unit* u : copies) engine::Object::Destroy(u->gameObject());
        copies.clear();
        Game::Step();
    };
    auto clearOurs = [&] {
        platform->DestroyTeamMember();
        Game::Step();
    };
    ours();  // settles the first creation
    for (auto _ : state) ours();
    clearOurs();
    // Either side may follow either: each starts from empty stands.
    auto clearBoth = [&] {
        clearCopies();
        clearOurs();
    };
    const bench::PairedFigures f = bench::TimePairs(Short() ? 4 : 30, clearBoth, ours, clearBoth, peer);
    clearCopies();
    clearOurs();
    PairCounters(state, f, "copies", 1.5);
    state.counters["frames"] = frames;
    state.counters["copies_frames"] = copyFrames;
    state.counters["errors"] = game.errors;
}
BENCHMARK(BM_PlatformRebuild)->Name("PlatformRebuild")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 10);

const char* const kBanTestName = "IronWolf2026";

// 10,000 lower-case words of 4 to 8 letters; none occurs in the name.
const std::vector<std::string>& BanWords() {
    static const std::vector<std::string> words = [] {
        std::vector<std::string> out;
        uint32_t seed = 12345;
        while (out.size() < 10000) {
            seed = seed * 1664525u + 1013904223u;
            std::string w(4 + (seed >> 28) % 5, 'a');
            for (char& c : w) {
                seed = seed * 1664525u + 1013904223u;
                c = static_cast<char>('a' + (seed >> 24) % 26);
            }
            if (std::string("ironwolf2026").find(w) == std::string::npos) out.push_back(w);
        }
        return out;
    }();
    return words;
}

void BM_IsBanNamePass(benchmark::State& state) {
    const std::string name = kBanTestName;
    const std::vector<std::string>& words = BanWords();
    Zestrun::BanNameTable trie;
    for (const std::string& w : words) trie.Add(w);
    bool passed = true;
    bool trieFound = false;
    for (auto _ : state) {
        passed = NameRules::IsBanNamePass(name, words) && passed;
        benchmark::DoNotOptimize(passed);
    }
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 200, [&] { passed = NameRules::IsBanNamePass(name, words) && passed; },
        [&] { trieFound = trie.ContainsAny(name) || trieFound; });
    state.counters["words"] = static_cast<double>(words.size());
    state.counters["ours_ms"] = f.oursMedian * 1e3;
    state.counters["target_ms"] = 1;
    state.counters["trie_ms"] = f.peerMedian * 1e3;
    state.counters["vs_trie_median"] = f.medianRatio;
    state.counters["passed"] = passed && !trieFound ? 1 : 0;
}
BENCHMARK(BM_IsBanNamePass)->Name("IsBanNamePass/10000")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 5 : 200);

}  // namespace
