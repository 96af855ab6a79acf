// The lesson overlay, the first battle's lessons and the main menu's.
//
// TutorStep/click   a target step over a real button: the step shown (its
//                   text, the button's copy above the layer), the copy
//                   clicked (the real button's click forwarded, the copy
//                   destroyed), the frame in which the step ends; against
//                   TutorStep/copies, the same button copied by the
//                   overlay and destroyed over one frame. Median of paired
//                   ratios, target <= 2.
// MenuChoice        the main menu's choice at start (UITutorMainScene::
//                   ChooseLesson) on a profile of 60 characters and 400
//                   definitions that calls for no lesson (every rule read
//                   to its end), against a plain loop over the same arrays
//                   counting the characters and definitions that would
//                   qualify. Median of paired ratios, target <= 3.
// FirstBattle/road  the FirstBattle walk (lessons on) on an empty data
//                   folder, from the start page to its
//                   "tutor: TutorUpgradeCharLevel end" line, stepped as fast
//                   as possible: sim_x_real (simulated over real seconds),
//                   target >= 20. The short mode stops at the first lesson
//                   step's line.
// NewGame/road      the NewGame walk the same way, to the helper hint's end
//                   ("tutor: ShowHelperHints end"), target >= 20; the short
//                   mode stops at the menu's first lesson step.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BattleReport.h"
#include "DeviceStandIns.h"
#include "LessonLines.h"
#include "PairedTiming.h"
#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/ReadFile.h"
#include "engine/nav/NavigationModule.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "engine/content/Resources.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/LanguageString.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"
#include "tutorial/core/UITutorSystem.h"
#include "tutorial/menus/UITutorMainScene.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

const std::string kContent = BD_CONTENT_DIR;

void Frame() { engine::Application::StepFrame(1.0 / 60.0); }

// ---- TutorStep ----------------------------------------------------------------

// A canvas with a real button and a lesson overlay above it.
struct Overlay {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<engine::ContentLoader> loader;
    UITutorSystem* tutor = nullptr;
    engine::Ref<engine::Button> real;
    int realClicks = 0;

    static engine::GameObject* Rect(const char* name, engine::GameObject* parent, engine::Vector2 at,
                                    engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        static_cast<engine::RectTransform*>(go->transform())
            ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        return go;
    }
    Overlay() {
        app = std::make_unique<engine::Application>();
        app->AddModule<engine::UIModule>();
        engine::Screen::SetResolution(1280, 720);
        // The content pack's text table, whose GuiTutor texts the steps show.
        engine::Folders::SetContentRoot(kContent);
        loader = std::make_unique<engine::ContentLoader>(kContent);
        loader->Install();
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));
        engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
        engine::GameObject* button = Rect("Real", canvas, {-300, 100}, {100, 40});
        button->AddComponent<engine::Image>();
        real = engine::Ref<engine::Button>(button->AddComponent<engine::Button>());
        real->onClick().AddListener(engine::Delegate<void()>([this] { ++realClicks; }));
        engine::GameObject* go = Rect("Tutor", canvas, {0, 0}, {1280, 720});
        tutor = go->AddComponent<UITutorSystem>();
        tutor->m_BlockLayer = Rect("Layer", go, {0, 0}, {1280, 720})->AddComponent<engine::Image>();
        engine::GameObject* panel = Rect("Detail", go, {0, -200}, {600, 150});
        tutor->m_DetailPanel = panel->transform();
        tutor->m_DetailText = Rect("Text", panel, {0, 0}, {580, 130})->AddComponent<engine::UIText>();
        panel->SetActive(false);
        engine::GameObject* frame = Rect("Frame", go, {0, 0}, {110, 50});
        frame->SetActive(false);
        tutor->m_TutorFXTemplate = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(frame->transform()));
        Frame();
    }
    ~Overlay() {
        loader.reset();
        app.reset();
    }
};

void BM_TutorStep(benchmark::State& state) {
    Overlay o;
    const size_t pairs = Short() ? 20 : 400;
    bench::PairedFigures f;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs, [] {},
            [&] {
                // Shown, clicked, ended.
                o.tutor->StartRoutine(o.tutor->ShowBlockMessageWithTargetButton(16, o.real, false, false));
                auto* copy = o.tutor->WaitingOn()->GetComponent<engine::Button>();
                copy->onClick().Invoke();
                Frame();
            },
            [] {},
            [&] {
                engine::Button* copy = o.tutor->DuplicateTargetUIButton(o.real.Get(), true);
                engine::Object::Destroy(copy->gameObject());
                Frame();
            });
    }
    state.counters["ratio"] = f.medianRatio;
    state.counters["ratio_target"] = 2;
    state.counters["click_us"] = f.oursMedian * 1e6;
    state.counters["copies_us"] = f.peerMedian * 1e6;
    state.counters["real_clicks"] = o.realClicks;
    state.SetLabel("TutorStep/click against TutorStep/copies, median of paired ratios, target <= 2");
}
BENCHMARK(BM_TutorStep)->Name("TutorStep/click")->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- MenuChoice ----------------------------------------------------------------

// A profile of `owned` characters over a table of `defs` definitions, no
// shards anywhere, its flags leaving the rarity and unlock rules to read.
struct ChoiceProfile {
    engine::Application app;
    Inventory* inv = nullptr;
    ChoiceProfile(int owned, int defs) {
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        inv = go->AddComponent<Inventory>();
        auto* table = go->AddComponent<CharInfoRes>();
        inv->charInfoRes = table;
        table->firstInfoId = 1001;
        for (int i = 0; i < defs; ++i) {
            engine::GameObject* d = engine::GameObject::Create("Def" + std::to_string(i));
            auto* info = d->AddComponent<CharInfo>();
            info->charInfoId = 1001 + i;
            info->initRare = 1;
            info->maxRare = 7;
            table->charInfoArray.emplace_back(info);
        }
        for (int i = 0; i < owned; ++i) {
            std::shared_ptr<CharAttrib> a = CharAttrib::createCharAttrib(table->charInfoArray[size_t(i * 3)].Get());
            a->charUniqueId = std::to_string(10000 + i);
            a->charRare = 1;
            inv->charAttribArray.push_back(a);
        }
        inv->tutorFlags.assign(Inventory::TUTOR_LESSON_COUNT, 0);
        using TL = Inventory::TutorLesson;
        for (TL f : {TL::FIRST_ENTER_GAME, TL::DRAW_EGG_TUTOR, TL::PARTY_TUTOR, TL::DAILY_LOGIN_PRESENT, TL::PARTY_FULL_TUTOR})
            inv->tutorFlags[size_t(f)] = 1;
        go->SetActive(true);
    }
};

int32_t ShardsOf(const Inventory& inv, const CharInfo& d) {
    return d.shardItem ? inv.getItemQtyX(d.shardItem->itemId) : 0;
}

// The plain count over the same arrays: owned characters that could rise in
// rarity, definitions not owned whose shards would unlock them.
int PlainCount(const Inventory& inv) {
    int count = 0;
    for (const auto& a : inv.charAttribArray) {
        const CharInfo* d = a->charInfo.Get();
        if (d && a->charRare < d->maxRare && ShardsOf(inv, *d) >= d->GetRareUpShardCost(a->charRare)) ++count;
    }
    for (const auto& ref : inv.charInfoRes->charInfoArray) {
        const CharInfo* d = ref.Get();
        if (!d) continue;
        bool owned = false;
        for (const auto& a : inv.charAttribArray) owned = owned || a->charInfo.Get() == d;
        if (!owned && ShardsOf(inv, *d) >= d->GetRareUpShardCost(d->initRare - 1)) ++count;
    }
    return count;
}

void BM_MenuChoice(benchmark::State& state) {
    ChoiceProfile p(60, 400);
    const size_t pairs = Short() ? 20 : 2000;
    bench::PairedFigures f;
    size_t chosen = 0;
    int counted = 0;
    for (auto _ : state) {
        f = bench::TimePairs(
            pairs, [] {}, [&] { chosen += UITutorMainScene::ChooseLesson(nullptr).size(); }, [] {},
            [&] { counted += PlainCount(*p.inv); });
    }
    benchmark::DoNotOptimize(chosen);
    benchmark::DoNotOptimize(counted);
    state.counters["ratio"] = f.medianRatio;
    state.counters["ratio_target"] = 3;
    state.counters["choice_us"] = f.oursMedian * 1e6;
    state.counters["plain_us"] = f.peerMedian * 1e6;
    state.counters["lessons_chosen"] = static_cast<double>(chosen);  // 0: the profile calls for none
    state.SetLabel("MenuChoice against a plain count, median of paired ratios, target <= 3");
}
BENCHMARK(BM_MenuChoice)->Name("MenuChoice")->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- FirstBattle/road ---------------------------------------------------------

// A walk with the lessons on over an empty data folder, stepped as fast as
// possible until a line starting with `until`.
void Road(benchmark::State& state, const char* script, const std::string& until) {
    std::string text;
    engine::ReadFile(kContent + "/scripts/" + script + ".json", text);
    const ScriptParse walk = ParseScript(text);
    double simulated = 0, real = 0;
    int errors = 0, missed = 0;
    for (auto _ : state) {
        std::string folder = (std::filesystem::temp_directory_path() / "bd-bench-tutor-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            state.SkipWithError("no data folder");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        {
            engine::Log::SetSink([&errors](const engine::LogEntry& e) {
                if (e.level == engine::LogLevel::Error && errors++ == 0)
                    std::fprintf(stderr, "first error: %s\n", e.text.c_str());
            });
            engine::Application app;
            engine::Screen::SetResolution(1280, 720);
            engine::Folders::SetContentRoot(kContent);
            engine::Folders::SetPersistentDataPath(folder);
            GameConfig::Load(kContent + "/config/build.json");
            engine::ProjectSettings::Load(kContent + "/config/project.json").Apply();
            InstallDeviceStandIns();
            app.AddModule<engine::NavigationModule>();
            app.AddModule<engine::AnimationModule>();
            engine::ContentLoader loader(kContent);
            loader.Install();
            app.AddModule<engine::UIModule>();
            *BattleReport::quiet = true;
            bool reached = false;
            UIScript* runner = nullptr;
            auto print = [&](const std::string& line) {
                reached = reached || line.rfind(until, 0) == 0;
                if (runner) runner->Line(line);
            };
            const std::function<void()> tutorLines = InstallLessons(true, print);
            UIScript::StartPilot = [](const std::string&, std::string& why) { return StartWalkPilot(true, why); };
            engine::SceneManager::LoadScene("StartPageScene");
            Frame();
            runner = UIScript::StartWalk(walk.steps, print);
            while (!reached && engine::Time::realtimeSinceStartup() < 600) {
                Frame();
                tutorLines();
            }
            simulated += engine::Time::realtimeSinceStartup();
            missed += reached ? 0 : 1;
            UIScript::StartPilot = nullptr;
            engine::Application::Quit();
        }
        *BattleReport::quiet = false;
        engine::CredentialStore::Reset();
        engine::Log::SetSink({});
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    state.counters["sim_x_real"] = real > 0 ? simulated / real : 0;
    state.counters["sim_x_real_target"] = 20;
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["errors"] = errors;
    state.counters["missed"] = missed;
    state.SetLabel("target sim_x_real >= 20");
}

void BM_FirstBattleRoad(benchmark::State& state) {
    Road(state, "FirstBattle", Short() ? "tutor: step 6 " : "tutor: TutorUpgradeCharLevel end");
}
BENCHMARK(BM_FirstBattleRoad)->Name("FirstBattle/road")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 2);

void BM_NewGameRoad(benchmark::State& state) {
    Road(state, "NewGame", Short() ? "tutor: step 31 " : "tutor: ShowHelperHints end");
}
BENCHMARK(BM_NewGameRoad)->Name("NewGame/road")->Unit(benchmark::kMillisecond)->Iterations(Short() ? 1 : 2);

}  // namespace
