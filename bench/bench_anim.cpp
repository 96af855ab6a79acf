// Animation: 1,000 legacy Animations with 10 looping states each (a timed
// event per clip), each cross-fading to its next state once a second,
// stepped at 60 frames a second. The figure is the frame's cost per
// component, with the target beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"

namespace bench_anim {

// Receives the clips' events.
class Walker : public engine::Component {
    BD_REFLECT_OBJECT(Walker)
    void Step() { ++steps; }
    int steps = 0;  // events heard
};
void Walker::Reflect(engine::TypeBuilder<Walker>& type) { type.Base<engine::Component>().Method("Step", &Walker::Step); }

}  // namespace bench_anim

BD_REGISTER_TYPE(bench_anim::Walker)

namespace {

constexpr double kTargetNsPerComponent = 300.0;  // per component per frame
constexpr int kStates = 10;                      // states per animation
constexpr int kFps = 60;                         // frames a second

int Count() { return std::getenv("BD_BENCH_SHORT") ? 100 : 1000; }

void BM_Animations(benchmark::State& state) {
    engine::Application app;
    app.AddModule<engine::AnimationModule>();
    std::vector<engine::AnimationClip*> clips;
    for (int i = 0; i < kStates; ++i) {
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName("S" + std::to_string(i));
        clip->m_Length = 1.0f + 0.1f * static_cast<float>(i);
        clip->m_WrapMode = engine::WrapMode::Loop;
        engine::AnimationEvent e;
        e.time = 0.5f;
        e.functionName = "Step";
        clip->AddEvent(e);
        clips.push_back(static_cast<engine::AnimationClip*>(engine::AssetStore::Adopt(std::move(clip))));
    }
    const int count = Count();
    std::vector<engine::Animation*> animations;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::GameObject::Create("A" + std::to_string(i));
        go->AddComponent<bench_anim::Walker>();
        auto* a = go->AddComponent<engine::Animation>();
        for (auto* c : clips) a->AddClip(c, c->GetName());
        a->Play("S0");
        animations.push_back(a);
    }
    const double dt = 1.0 / kFps;
    long frame = 0;
    double ns = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        // Each component cross-fades once a second, spread over the frames.
        for (int i = static_cast<int>(frame % kFps); i < count; i += kFps)
            animations[static_cast<size_t>(i)]->CrossFade("S" + std::to_string((frame / kFps + i) % kStates));
        engine::Application::StepFrame(dt);
        ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
        ++frame;
    }
    state.counters["ns_per_component"] = ns / (static_cast<double>(state.iterations()) * count);
    state.counters["target_ns_per_component"] = kTargetNsPerComponent;
}
BENCHMARK(BM_Animations)->Name("Animations/engine");

}  // namespace
