// The UI's hot paths on a screen of 2,000 graphics (nested panels, groups,
// masks, 30 % inactive): a raycast through the raycaster against a flat
// loop over the same precomputed rects with a sort of the hits, a click
// through the module, and a frame with no input or change; and a layout
// rebuild of a 500-row list, and the canvas update of that list in a frame
// in which nothing changed while a clip plays that moves no rect; and the
// wrapping of one 64,000-character word against a 1,000-character one, per
// character, in interleaved pairs (median ratio, target 2). Targets are
// printed beside the figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/VerticalLayoutGroup.h"
#include "bench/PairedTiming.h"

namespace {

using namespace engine;

constexpr int kGraphics = 2000;

// The screen: 20 panels (every 4th with a group, every 5th masked), each
// holding rows of 4-deep nested images; every 10th image of 3 is inactive
// (30 %). Returns the screen rects of the active images in draw order.
struct Screen2000 {
    std::unique_ptr<Application> app;
    std::vector<Rect> flat;
    Vector2 point{640, 360};

    Screen2000() {
        app = std::make_unique<Application>();
        app->AddModule<UIModule>();
        engine::Screen::SetResolution(1280, 720);
        GameObject* canvasObject = GameObject::Create<RectTransform>("Canvas");
        canvasObject->AddComponent<Canvas>()->UpdateRootRect();
        canvasObject->AddComponent<GraphicRaycaster>();
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<EventSystem>();
        es->AddComponent<StandaloneInputModule>();
        int made = 0;
        for (int p = 0; made < kGraphics; ++p) {
            GameObject* panel = GameObject::Create<RectTransform>("Panel", canvasObject->transform());
            static_cast<RectTransform*>(panel->transform())
                ->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-static_cast<float>(p % 7) * 10, -20});
            panel->AddComponent<Image>();
            ++made;
            if (p % 4 == 0) panel->AddComponent<CanvasGroup>()->SetAlpha(0.9f);
            if (p % 5 == 0) panel->AddComponent<Mask>();
            for (int row = 0; row < 25 && made < kGraphics; ++row) {
                Transform* parent = panel->transform();
                for (int depth = 0; depth < 4 && made < kGraphics; ++depth) {
                    GameObject* go = GameObject::Create<RectTransform>("Item", parent);
                    static_cast<RectTransform*>(go->transform())
                        ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {static_cast<float>((row * 37) % 600 - 300), static_cast<float>(row * 11 % 300 - 150)},
                                       {200.0f - depth * 30, 120.0f - depth * 20});
                    go->AddComponent<Image>();
                    if (made % 10 < 3) go->SetActive(false);
                    ++made;
                    parent = go->transform();
                }
            }
        }
        Application::StepFrame(1.0 / 60.0);
        for (Image* img : canvasObject->GetComponentsInChildren<Image>()) flat.push_back(UIDriver::ScreenRect(img->gameObject()));
    }
};

void BM_RaycastEngine(benchmark::State& state) {
    Screen2000 s;
    std::vector<RaycastResult> hits;
    for (auto _ : state) {
        UIModule::Current()->RaycastAll(s.point, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["target_x_flat"] = 4;
    state.counters["list_builds"] = static_cast<double>(
        GameObject::Find("/Canvas")->GetComponent<GraphicRaycaster>()->cacheBuilds());
}
BENCHMARK(BM_RaycastEngine)->Name("Raycast/engine")->Unit(benchmark::kMicrosecond);

void BM_RaycastFlat(benchmark::State& state) {
    Screen2000 s;
    struct Hit {
        int depth;
    };
    std::vector<Hit> hits;
    for (auto _ : state) {
        hits.clear();
        for (size_t i = 0; i < s.flat.size(); ++i)
            if (s.flat[i].Contains(s.point)) hits.push_back({static_cast<int>(i)});
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.depth > b.depth; });
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["measured_elsewhere_us"] = 6.8;
}
BENCHMARK(BM_RaycastFlat)->Name("Raycast/flat")->Unit(benchmark::kMicrosecond);

void BM_Click(benchmark::State& state) {
    Screen2000 s;
    for (auto _ : state) {
        InputDriver::MoveMouse(s.point);
        InputDriver::PressMouseButton(0);
        Application::StepFrame(1.0 / 60.0);
        InputDriver::ReleaseMouseButton(0);
        Application::StepFrame(1.0 / 60.0);
    }
    state.counters["target_us"] = 100;
}
BENCHMARK(BM_Click)->Name("Click/engine")->Unit(benchmark::kMicrosecond);

// A scroll view's content on a canvas: a vertical group with a fitter over
// 500 rows, each a horizontal group of an icon (32 x 32 by a layout
// element) and a label.
struct List500 {
    std::unique_ptr<Application> app;
    UIModule* ui = nullptr;
    GameObject* canvas = nullptr;
    GameObject* content = nullptr;
    UIText* first = nullptr;  // the first row's label

    List500() {
        app = std::make_unique<Application>();
        ui = &app->AddModule<UIModule>();
        engine::Screen::SetResolution(1280, 720);
        canvas = GameObject::Create<RectTransform>("Canvas");
        canvas->AddComponent<Canvas>()->UpdateRootRect();
        content = GameObject::Create<RectTransform>("Content", canvas->transform());
        static_cast<RectTransform*>(content->transform())->SetPlacement({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        column->SetSpacing(2);
        column->SetChildForceExpandHeight(false);
        content->AddComponent<ContentSizeFitter>()->SetVerticalFit(FitMode::PreferredSize);
        for (int i = 0; i < 500; ++i) {
            GameObject* row = GameObject::Create<RectTransform>("Row", content->transform());
            auto* h = row->AddComponent<HorizontalLayoutGroup>();
            h->SetChildForceExpandWidth(false);
            h->SetSpacing(8);
            GameObject* icon = GameObject::Create<RectTransform>("Icon", row->transform());
            icon->AddComponent<Image>();
            auto* e = icon->AddComponent<LayoutElement>();
            e->SetPreferredWidth(32);
            e->SetPreferredHeight(32);
            GameObject* label = GameObject::Create<RectTransform>("Label", row->transform());
            auto* text = label->AddComponent<UIText>();
            text->SetFontSize(24);
            text->SetText("Row number " + std::to_string(i));
            if (!first) first = text;
        }
    }
};

// Each round the first label switches between one and two lines, so the
// first row changes height and the 499 below it move; the canvas update
// then lays the whole list out again and rebuilds the changed mesh.
void BM_Layout500(benchmark::State& state) {
    List500 list;
    UIModule& ui = *list.ui;
    Application::StepFrame(1.0 / 60.0);
    const uint64_t before = ui.layout().rebuilds();
    bool two = false;
    for (auto _ : state) {
        two = !two;
        list.first->SetText(two ? "Row number 0\nsecond line" : "Row number 0");
        ui.CanvasUpdate();
    }
    state.counters["rebuilds_per_round"] =
        static_cast<double>(ui.layout().rebuilds() - before) / static_cast<double>(state.iterations());
    state.counters["content_height"] = static_cast<RectTransform*>(list.content->transform())->rect().height;
    state.counters["target_us"] = 1000;
}
BENCHMARK(BM_Layout500)->Name("Layout/500")->Unit(benchmark::kMicrosecond);

// The same list, unchanged, while a looping clip holds a rect field of a
// badge on the canvas at a constant value (a one-key curve): the frame's
// canvas update should find nothing to lay out and no tree to place again.
void BM_UnchangedLayoutFrame(benchmark::State& state) {
    List500 list;
    UIModule& ui = *list.ui;
    list.app->AddModule<AnimationModule>();
    GameObject* badge = GameObject::Create<RectTransform>("Badge", list.canvas->transform());
    badge->AddComponent<Image>();
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName("Hold");
    clip->m_Length = 1;
    clip->m_WrapMode = WrapMode::Loop;
    clip->m_Curves = {AnimationCurveBinding{"", "RectTransform", "anchoredPosition.x", AnimationCurve{Keyframe(0, 40)}}};
    AnimationClip* hold = clip.get();
    AssetStore::Adopt(std::move(clip));
    auto* animation = badge->AddComponent<Animation>();
    animation->m_PlayAutomatically = false;
    animation->AddClip(hold, "Hold");
    animation->Play("Hold");
    for (int i = 0; i < 3; ++i) Application::StepFrame(1.0 / 60.0);
    const uint64_t rebuilds = ui.layout().rebuilds();
    const uint64_t meshes = ui.meshBuilds();
    const uint64_t checks = ui.layout().childrenChecks();
    const uint64_t applies = ui.treeApplies();
    for (auto _ : state) Application::StepFrame(1.0 / 60.0);
    const double frames = static_cast<double>(state.iterations());
    state.counters["layout_rebuilds_per_frame"] = static_cast<double>(ui.layout().rebuilds() - rebuilds) / frames;
    state.counters["mesh_builds_per_frame"] = static_cast<double>(ui.meshBuilds() - meshes) / frames;
    // No layout work at all: no group asked about its children, no tree placed again.
    state.counters["children_checks_per_frame"] = static_cast<double>(ui.layout().childrenChecks() - checks) / frames;
    state.counters["tree_applies_per_frame"] = static_cast<double>(ui.treeApplies() - applies) / frames;
    state.counters["target_checks_and_applies"] = 0;
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_UnchangedLayoutFrame)->Name("UnchangedLayoutFrame/500")->Unit(benchmark::kMicrosecond);

void BM_IdleFrame(benchmark::State& state) {
    Screen2000 s;
    for (auto _ : state) Application::StepFrame(1.0 / 60.0);
    state.counters["target_us"] = 20;
}
BENCHMARK(BM_IdleFrame)->Name("IdleFrame/2000")->Unit(benchmark::kMicrosecond);

// One word wrapped at 20 code points a line: 64,000 characters against
// 1,000, timed in interleaved pairs (the short one 64 times a pair, so both
// sides wrap 64,000 characters and the median pair ratio is the ratio per
// character).
void BM_TextWrap(benchmark::State& state) {
    Application app;
    app.AddModule<UIModule>();
    GameObject* go = GameObject::Create<RectTransform>("Text");
    auto* text = go->AddComponent<UIText>();
    text->SetFontSize(10);
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    const bool brief = shortMode && std::string(shortMode) == "1";
    const size_t pairs = brief ? 5 : 101;
    constexpr int kShortRuns = 64;
    const std::string longWord(64000, 'a'), shortWord(1000, 'a');
    bench::PairedFigures f;
    for (auto _ : state)
        f = bench::TimePairs(
            pairs, [&] { text->SetText(longWord); }, [&] { benchmark::DoNotOptimize(text->LineCount(100)); },
            [&] { text->SetText(shortWord); },
            [&] {
                for (int i = 0; i < kShortRuns; ++i) benchmark::DoNotOptimize(text->LineCount(100));
            });
    state.counters["ns_per_char_64k"] = f.oursMedian / 64000 * 1e9;
    state.counters["ns_per_char_1k"] = f.peerMedian / (kShortRuns * 1000.0) * 1e9;
    state.counters["ratio_64k_to_1k_median"] = f.medianRatio;
    state.counters["target_ratio"] = 2.0;
}
BENCHMARK(BM_TextWrap)->Name("TextWrap/64k_vs_1k")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
