// The arena menu's navigator: panel switches through UIMainScene::ShowPanel,
// each stepped until the fades have ended (the new panel shown and ready,
// the old one hidden), against a plain loop that does the same to the same
// tree by hand: it flips the two objects' active flags and steps their alpha
// over the same number of frames, with the animators switched off.
//
// 1,000 switches between two registered panels (40 under BD_BENCH_SHORT=1),
// timed as interleaved pairs of blocks: a block of the navigator's switches,
// then a block of the plain loop's. The figure is the median of the pairs'
// ratios (a burst of load on a shared machine skews a few pairs, not the
// median), printed beside its target of 20.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/ui/UIMainScene.h"
#include "engine/anim/AnimationModule.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kTarget = 20.0;

bool ShortRun() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1";
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void Step() { engine::Application::StepFrame(kFrame); }

// The menu: a navigator over two panels with the content's fade animator.
struct Menu {
    Zestrun::UIMainScene* navigator = nullptr;
    Zestrun::UIFadePanel* panels[2] = {nullptr, nullptr};
    int frames = 0;  // frames of the navigator's last switch

    Menu() {
        engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("Menu");
        const char* names[] = {"IndexPanel", "ShopPanel"};
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(names[i], root->transform());
            go->AddComponent<engine::CanvasGroup>();
            go->AddComponent<engine::Animator>()->SetController(
                engine::Resources::Load<engine::AnimatorController>("UI/PanelFade"));
            panels[i] = go->AddComponent<Zestrun::UIFadePanel>();
        }
        navigator = root->AddComponent<Zestrun::UIMainScene>();
        navigator->m_IndexPanel = engine::Ref<Zestrun::UIFadePanel>(panels[0]);
        Step();
        Step();
        if (!Settle(0)) throw std::runtime_error("the home panel never showed");
    }
    bool Settled(int shown) const {
        return panels[shown]->m_IsReadyFade() && !panels[1 - shown]->gameObject()->activeSelf();
    }
    bool Settle(int shown) {
        frames = 0;
        while (!Settled(shown)) {
            if (++frames > 600) return false;
            Step();
        }
        return true;
    }
    // One switch through the navigator, stepped to the end of its fades.
    void Switch(int to) {
        navigator->ShowPanel(panels[to]->gameObject()->GetName(), false);
        if (!Settle(to)) throw std::runtime_error("a switch never ended");
    }
    // The same switch by hand over `frameCount` frames.
    void PlainSwitch(int to, int frameCount) {
        engine::GameObject* from = panels[1 - to]->gameObject();
        engine::GameObject* next = panels[to]->gameObject();
        engine::CanvasGroup* fromGroup = panels[1 - to]->m_PanelCanvasGroup.Get();
        engine::CanvasGroup* nextGroup = panels[to]->m_PanelCanvasGroup.Get();
        next->SetActive(true);
        for (int f = 1; f <= frameCount; ++f) {
            const float t = static_cast<float>(f) / static_cast<float>(frameCount);
            nextGroup->SetAlpha(t);
            fromGroup->SetAlpha(1 - t);
            Step();
        }
        from->SetActive(false);
    }
    void Animators(bool on) {
        for (Zestrun::UIFadePanel* p : panels) p->m_PanelAnimator->SetEnabled(on);
    }
};

void BM_NavigatorSwitches_VsPlainLoop(benchmark::State& state) {
    const int pairs = ShortRun() ? 5 : 50;
    const int switchesPerBlock = ShortRun() ? 8 : 20;  // each pair: one block of each, 1,000 (40) of the navigator's
    std::vector<double> ratios;
    double oursSeconds = 0, plainSeconds = 0;
    int oursFrames = 0;
    for (auto _ : state) {
        engine::Application app;
        app.AddModule<engine::UIModule>();
        app.AddModule<engine::AnimationModule>();
        engine::ContentLoader loader(BD_CONTENT_DIR);
        loader.Install();
        Menu menu;
        int shown = 0;
        ratios.clear();
        for (int pair = 0; pair < pairs; ++pair) {
            // Ours: back and forth, so each block ends on the home panel.
            auto start = std::chrono::steady_clock::now();
            int frames = 0;
            for (int s = 0; s < switchesPerBlock; ++s) {
                shown = 1 - shown;
                menu.Switch(shown);
                frames += menu.frames;
            }
            const double ours = Seconds(start);
            // The plain loop: the same number of switches and frames.
            const int perSwitch = std::max(1, frames / switchesPerBlock);
            menu.Animators(false);
            start = std::chrono::steady_clock::now();
            for (int s = 0; s < switchesPerBlock; ++s) {
                shown = 1 - shown;
                menu.PlainSwitch(shown, perSwitch);
            }
            const double plain = Seconds(start);
            menu.Animators(true);
            // Back to the navigator's own state: the home panel shown through it.
            menu.navigator->ShowPanelWithCleanStack(menu.panels[0]);
            if (shown != 0) throw std::runtime_error("blocks must end on the home panel");
            ratios.push_back(ours / plain);
            oursSeconds += ours;
            plainSeconds += plain;
            oursFrames += frames;
        }
    }
    std::nth_element(ratios.begin(), ratios.begin() + static_cast<long>(ratios.size() / 2), ratios.end());
    state.counters["vs_plain_median"] = ratios[ratios.size() / 2];
    state.counters["vs_plain_target"] = kTarget;
    state.counters["switches"] = static_cast<double>(pairs * switchesPerBlock);
    state.counters["frames_per_switch"] = static_cast<double>(oursFrames) / (pairs * switchesPerBlock * state.iterations());
    state.counters["ours_ms_per_switch"] = 1e3 * oursSeconds / (pairs * switchesPerBlock * state.iterations());
    state.counters["plain_ms_per_switch"] = 1e3 * plainSeconds / (pairs * switchesPerBlock * state.iterations());
}

}  // namespace

BENCHMARK(BM_NavigatorSwitches_VsPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
