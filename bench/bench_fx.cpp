// Effect programme and sound switch costs, each against its plain peer, as
// interleaved pairs (median of the pair ratios; see PairedTiming.h):
// - ProgrammeTimeline/200: 200 programmes of 8 timed events stepped through
//   10 s of frames, against a plain loop calling the same bound events from
//   sorted time lists in the same frames. Target: at most 2x.
// - ConfigSwitch/100: the effect switch turned off and on with 100 wrapped
//   sources playing, against 100 plain Stop/Play pairs. Target: at most 3x.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/PairedTiming.h"
#include "campaign/config/GameConfigManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/app/Application.h"
#include "engine/core/events/BoundEvent.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "fx/sfx/ConfigControlledSFX.h"
#include "fx/unit/ParticleProgramme.h"

namespace {

bool ShortRun() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && v[0] == '1';
}

// The settings' preferences go to a folder of this run's own.
struct PrefsFolder {
    PrefsFolder() {
        path = std::filesystem::temp_directory_path() / ("bench_fx_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::Folders::SetPersistentDataPath(path.string());
        engine::Preferences::Reset();
    }
    ~PrefsFolder() {
        engine::Preferences::Reset();
        engine::Folders::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

constexpr int kEvents = 8;
constexpr float EventTime(int i) { return 0.3f + 1.1f * static_cast<float>((i * 5) % kEvents); }  // unsorted

void Report(benchmark::State& state, const bench::PairedFigures& f, const char* peer, double target) {
    state.counters["ours_ms"] = f.oursMedian * 1e3;
    state.counters[std::string(peer) + "_ms"] = f.peerMedian * 1e3;
    state.counters[std::string("vs_") + peer + "_median"] = f.medianRatio;
    state.counters[std::string("vs_") + peer + "_target_max"] = target;
    state.SetLabel(f.medianRatio <= target ? "within target" : "over target");
}

void BM_ProgrammeTimeline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = ShortRun() ? 60 : 600;  // 1 s or 10 s at 60 frames a second
    PrefsFolder prefs;
    std::unique_ptr<engine::Application> app;
    long calls = 0;
    std::vector<std::vector<std::pair<float, engine::BoundEvent<>>>> lists;

    auto prepareOurs = [&] {
        app.reset();
        app = std::make_unique<engine::Application>();
        for (int p = 0; p < count; ++p) {
            auto* programme = engine::GameObject::Create("Effect")->AddComponent<ParticleProgramme>();
            programme->kilnEventsNonParam.resize(1);
            programme->kilnEventsNonParam[0].AddListener([&calls] { ++calls; });
            for (int i = 0; i < kEvents; ++i) {
                ParticleProgramme::ProgrammeAction a;
                a.actionType = ParticleProgramme::ActionEnum::INVOKE_KILN_EVENT_0;
                programme->timedEvents.push_back({EventTime(i), {a}});
            }
        }
    };
    long oursRuns = 0, peerRuns = 0;  // events run by the last side of each kind
    auto ours = [&] {
        const long before = calls;
        for (int f = 0; f < frames; ++f) engine::Application::StepFrame(1.0 / 60);
        oursRuns = calls - before;
    };
    auto preparePeer = [&] {
        app.reset();
        app = std::make_unique<engine::Application>();
        lists.assign(static_cast<size_t>(count), {});
        for (auto& list : lists) {
            for (int i = 0; i < kEvents; ++i) {
                list.emplace_back(EventTime(i), engine::BoundEvent<>());
                list.back().second.AddListener([&calls] { ++calls; });
            }
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    };
    auto peer = [&] {
        const long before = calls;
        std::vector<size_t> next(lists.size(), 0);
        const float start = engine::Time::time();
        for (int f = 0; f < frames; ++f) {
            engine::Application::StepFrame(1.0 / 60);
            const float elapsed = engine::Time::time() - start;
            for (size_t l = 0; l < lists.size(); ++l)
                while (next[l] < lists[l].size() && lists[l][next[l]].first <= elapsed) lists[l][next[l]++].second.Invoke();
        }
        peerRuns = calls - before;
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 3 : 15, prepareOurs, ours, preparePeer, peer);
    app.reset();
    // Both sides must have run the same events for the figures to compare.
    if (oursRuns != peerRuns) state.SkipWithError("the programmes and the sorted lists ran different events");
    state.counters["events_per_side"] = static_cast<double>(oursRuns);
    Report(state, f, "sorted_list", 2.0);
}
BENCHMARK(BM_ProgrammeTimeline)->Name("ProgrammeTimeline")->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConfigSwitch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int rounds = ShortRun() ? 5 : 50;  // switches per timed side
    PrefsFolder prefs;
    engine::Application app;
    engine::AudioClip clip(4);
    clip.SetName("Hum");
    std::vector<ConfigControlledSFX*> wrapped;
    std::vector<engine::AudioSource*> plain;
    for (int i = 0; i < count; ++i) {
        for (bool wrap : {true, false}) {
            engine::GameObject* go = engine::GameObject::Create(wrap ? "Wrapped" : "Plain");
            auto* src = go->AddComponent<engine::AudioSource>();
            src->m_PlayOnAwake = false;
            src->m_Loop = true;
            src->SetClip(&clip);
            if (wrap) {
                wrapped.push_back(go->AddComponent<ConfigControlledSFX>());
                wrapped.back()->Play();
            } else {
                plain.push_back(src);
                src->Play();
            }
        }
    }
    GCValue<bool>& sfx = *GameConfigManager::I()->EnableSFX;
    auto clear = [] { engine::AudioRecorder::Clear(); };
    auto ours = [&] {
        for (int r = 0; r < rounds; ++r) {
            sfx.Value(false);
            sfx.Value(true);
        }
    };
    auto peer = [&] {
        for (int r = 0; r < rounds; ++r) {
            for (engine::AudioSource* s : plain) s->Stop();
            for (engine::AudioSource* s : plain) s->Play();
        }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 101, clear, ours, clear, peer);
    for (auto* s : plain) s->SetClip(nullptr);
    for (auto* w : wrapped) w->targetAudio->SetClip(nullptr);
    Report(state, f, "plain_stop_play", 3.0);
}
BENCHMARK(BM_ConfigSwitch)->Name("ConfigSwitch")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
