// The input modules over a screen of 2,000 buttons: the campaign module
// against the engine's own on a held, moving mouse, and the arena module
// against the engine's on five moving touches (each frame the pointers move,
// raycast and drag), each pair of modules timed in one loop as interleaved
// pairs; and the remapping's axis read with 20 mapped names and
// the map reader on 1,000 entries. Targets are printed beside the figures.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIModule.h"
#include "ui/input/InputMapper.h"
#include "ui/input/StandaloneInputModuleCS.h"
#include "ui/input/ZestrunStandaloneInputModuleCS.h"

namespace {

using namespace engine;

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

// 2,000 buttons in a 50 x 40 grid over 1280 x 720, and two event systems,
// one with the engine's module and one with ours; only the active one
// routes input.
template <class Ours>
struct ButtonScreen {
    std::unique_ptr<Application> app;
    GameObject* engineSystem = nullptr;
    GameObject* oursSystem = nullptr;
    ButtonScreen() {
        app = std::make_unique<Application>();
        app->AddModule<UIModule>();
        engine::Screen::SetResolution(1280, 720);
        GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>()->UpdateRootRect();
        canvasObject->AddComponent<GraphicRaycaster>();
        for (int i = 0; i < 2000; ++i) {
            GameObject* go = GameObject::Create<RectTransform>("B" + std::to_string(i), canvasObject->transform());
            const float x = static_cast<float>(i % 50) * 25.6f - 640 + 12.8f;
            const float y = static_cast<float>(i / 50) * 18.0f - 360 + 9.0f;
            static_cast<RectTransform*>(go->transform())
                ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {24, 16});
            go->AddComponent<Image>();
            go->AddComponent<Button>();
        }
        engineSystem = System<StandaloneInputModule>("EngineEventSystem");
        oursSystem = System<Ours>("OurEventSystem");
        Application::StepFrame(1.0 / 60.0);
    }
    template <class M>
    static GameObject* System(const char* name) {
        GameObject* es = GameObject::Create(name);
        es->SetActive(false);
        es->AddComponent<EventSystem>();
        es->AddComponent<M>();
        return es;
    }
    // Makes `on` the event system that routes input.
    void Route(GameObject* on) {
        (on == engineSystem ? oursSystem : engineSystem)->SetActive(false);
        on->SetActive(true);
    }
};

constexpr int kFramesPerSide = 20;

// Engine module and ours in one loop, as interleaved pairs: each side of a
// pair is a block of frames under one module, begun (untimed) with its own
// press so that it sees the whole gesture. The figure is the median of the
// pairs' ratios; the medians of each side's time per frame stand beside it.
template <class Ours, class Begin, class End, class Frame>
void ModulePairs(benchmark::State& state, Begin&& begin, End&& end, Frame&& frame) {
    ButtonScreen<Ours> screen;
    bool routed = true;  // each side's frames ran under its own module
    auto prepare = [&](GameObject* system) {
        return [&, system] {
            end();
            Application::StepFrame(1.0 / 60.0);
            screen.Route(system);
            begin();
            Application::StepFrame(1.0 / 60.0);
            EventSystem* es = EventSystem::current();
            routed &= es && es->gameObject() == system && es->currentInputModule() &&
                      es->currentInputModule()->gameObject() == system;
        };
    };
    auto frames = [&] {
        for (int i = 0; i < kFramesPerSide; ++i) frame();
    };
    screen.Route(screen.oursSystem);
    begin();
    for (auto _ : state) frame();
    const bench::PairedFigures f =
        bench::TimePairs(Short() ? 4 : 60, prepare(screen.oursSystem), frames, prepare(screen.engineSystem), frames);
    if (!routed) {
        state.SkipWithError("a side's frames did not run under its own module");
        return;
    }
    state.counters["ours_us"] = f.oursMedian * 1e6 / kFramesPerSide;
    state.counters["engine_us"] = f.peerMedian * 1e6 / kFramesPerSide;
    state.counters["x_engine_median"] = f.medianRatio;
    state.counters["x_engine_target_max"] = 1.2;
}

template <class Ours>
void HeldMovingMouse(benchmark::State& state) {
    float x = 100;
    ModulePairs<Ours>(
        state,
        [&] {
            x = 100;
            InputDriver::MoveMouse({x, 100 + x / 4});
            InputDriver::PressMouseButton(0);
        },
        [] { InputDriver::ReleaseMouseButton(0); },
        [&] {
            x = x > 1200 ? 100 : x + 7;
            InputDriver::MoveMouse({x, 100 + x / 4});
            Application::StepFrame(1.0 / 60.0);
        });
}

template <class Ours>
void FiveMovingTouches(benchmark::State& state) {
    float d = 0;
    bool touching = false;
    ModulePairs<Ours>(
        state,
        [&] {
            d = 0;
            for (int f = 0; f < 5; ++f) InputDriver::BeginTouch(f, {100.0f + 200.0f * static_cast<float>(f), 200});
            touching = true;
        },
        [&] {
            if (touching)
                for (int f = 0; f < 5; ++f) InputDriver::EndTouch(f);
            touching = false;
        },
        [&] {
            d = d > 300 ? 0 : d + 5;
            for (int f = 0; f < 5; ++f)
                InputDriver::MoveTouch(f, {100.0f + 200.0f * static_cast<float>(f) + d, 200 + d});
            Application::StepFrame(1.0 / 60.0);
        });
}

BENCHMARK_TEMPLATE(HeldMovingMouse, StandaloneInputModuleCS)->Name("Module/campaign_vs_engine/mouse")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(FiveMovingTouches, Zestrun::StandaloneInputModuleCS)->Name("Module/arena_vs_engine/touches")->Unit(benchmark::kMicrosecond);

void MapperGetAxis(benchmark::State& state) {
    Application app;
    for (int i = 0; i < 20; ++i) InputMapper::setTranslateAxis("Logical" + std::to_string(i), i % 2 ? "Horizontal" : "Vertical", false);
    const std::string names[] = {"Logical3", "Logical17", "Logical10", "Horizontal"};  // the last is unmapped
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(InputMapper::GetAxis(names[i++ & 3]));
    }
    state.counters["target_ns"] = 100;
}
BENCHMARK(MapperGetAxis)->Name("InputMapper::GetAxis/20");

void MapperLoad(benchmark::State& state) {
    // Stored text is what the writer wrote: entries in name order.
    InputMapper::Map source;
    const int entries = Short() ? 100 : 1000;
    for (int i = 0; i < entries; ++i) source["Axis" + std::to_string(i)] = "Target" + std::to_string(i);
    const std::string text = InputMapper::saveDictionary(source);
    for (auto _ : state) {
        InputMapper::Map map;
        InputMapper::loadDictionary(map, text);
        benchmark::DoNotOptimize(map);
    }
    state.counters["target_us"] = 200;
}
BENCHMARK(MapperLoad)->Name("InputMapper::loadDictionary/1000")->Unit(benchmark::kMicrosecond);

}  // namespace
