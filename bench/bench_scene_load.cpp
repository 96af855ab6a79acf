// Scene loading: parsing, building and activating a scene of 5,000 objects
// (500 with BD_BENCH_SHORT=1), each with a transform, a component with a
// few fields and a reference to its neighbour. Each load starts from an
// empty world: what the previous one made is freed between loads.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/SceneBuilder.h"

#include <nlohmann/json.hpp>

namespace bench_scene {

class Marker : public engine::Component {
    BD_REFLECT_OBJECT(Marker)
    int id = 0;                        // marker number
    float weight = 1.0f;               // any value
    std::string label;                 // any text
    engine::Ref<Marker> next;          // the following marker
};
void Marker::Reflect(engine::TypeBuilder<Marker>& type) {
    type.Base<engine::Component>()
        .Field("id", &Marker::id)
        .Field("weight", &Marker::weight)
        .Field("label", &Marker::label)
        .Field("next", &Marker::next);
}

}  // namespace bench_scene

BD_REGISTER_TYPE(bench_scene::Marker)

namespace {

int ObjectCount() { return std::getenv("BD_BENCH_SHORT") ? 500 : 5000; }

// Roots of 10 children each; every marker references the next one.
std::string MakeScene(int objects) {
    std::string s = "{\"objects\":[";
    const int groups = objects / 10;
    for (int g = 0; g < groups; ++g) {
        if (g) s += ',';
        s += "{\"name\":\"G" + std::to_string(g) + "\",\"children\":[";
        for (int i = 0; i < 9; ++i) {
            const int id = g * 10 + i;
            if (i) s += ',';
            const std::string next = "G" + std::to_string(g) + "/M" + std::to_string((i + 1) % 9);
            s += "{\"name\":\"M" + std::to_string(i) + "\",\"position\":[" + std::to_string(i) +
                 ",0,1],\"components\":[{\"type\":\"Marker\",\"fields\":{\"id\":" + std::to_string(id) +
                 ",\"weight\":0.5,\"label\":\"m" + std::to_string(id) + "\",\"next\":{\"ref\":\"" + next + "\"}}}]}";
        }
        s += "]}";
    }
    return s + "]}";
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Load times in order: the later half's mean over the earlier half's is near
// 1 when nothing piles up between loads (about 1.6 when discarded scenes
// were never freed).
class LoadTrend {
public:
    void Add(double ms) { m_Ms.push_back(ms); }
    double LaterOverEarlier() const {
        const size_t half = m_Ms.size() / 2;
        if (half == 0) return 0;
        double earlier = 0, later = 0;
        for (size_t i = 0; i < half; ++i) earlier += m_Ms[i];
        for (size_t i = m_Ms.size() - half; i < m_Ms.size(); ++i) later += m_Ms[i];
        return earlier > 0 ? later / earlier : 0;
    }

private:
    std::vector<double> m_Ms;  // each timed load, in milliseconds
};

// Reading and building the tree, then discarding it (a load that is given
// up). A frame between loads, outside the timing, frees what was discarded,
// so every load starts from the same empty world.
void BM_BuildScene(benchmark::State& state) {
    engine::Application app;
    const std::string text = MakeScene(ObjectCount());
    LoadTrend trend;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        {
            engine::SceneBuilder builder;
            auto stats = engine::ContentLoader::BuildText(text, "bench.json", builder);
            benchmark::DoNotOptimize(stats);
        }  // discarded without activation
        trend.Add(MsSince(start));
        state.PauseTiming();
        engine::Application::StepFrame(0.02);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount());
    state.counters["later_vs_earlier_loads"] = trend.LaterOverEarlier();
}
BENCHMARK(BM_BuildScene)->Unit(benchmark::kMillisecond);

// A whole load: reading, building and activating the tree (OnCreated and
// OnEnabled of every component). Destroying it again and the frame that
// frees it are outside the timing, reported as unload_ms.
void BM_BuildAndActivateScene(benchmark::State& state) {
    engine::Application app;
    const std::string text = MakeScene(ObjectCount());
    LoadTrend trend;
    double activateMs = 0, unloadMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::SceneBuilder builder;
        auto stats = engine::ContentLoader::BuildText(text, "bench.json", builder);
        benchmark::DoNotOptimize(stats);
        const auto built = std::chrono::steady_clock::now();
        builder.Activate();
        activateMs += MsSince(built);
        trend.Add(MsSince(start));
        state.PauseTiming();
        const auto unload = std::chrono::steady_clock::now();
        for (engine::GameObject* root : builder.Roots()) engine::Object::Destroy(root);
        engine::Application::StepFrame(0.02);
        unloadMs += MsSince(unload);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * ObjectCount());
    state.counters["activate_ms"] = n > 0 ? activateMs / n : 0;
    state.counters["unload_ms"] = n > 0 ? unloadMs / n : 0;
    state.counters["later_vs_earlier_loads"] = trend.LaterOverEarlier();
}
BENCHMARK(BM_BuildAndActivateScene)->Unit(benchmark::kMillisecond);

void BM_ParseOnlyPeer(benchmark::State& state) {
    // The JSON reading alone, for the share of the load it takes.
    const std::string text = MakeScene(ObjectCount());
    for (auto _ : state) {
        auto doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc);
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount());
}
BENCHMARK(BM_ParseOnlyPeer)->Unit(benchmark::kMillisecond);

}  // namespace
