// Arena asset loading: the pool against copying and destroying, counted
// references on the resources road, and bundle containers opened from
// memory against the same templates read from files. Each figure stands
// beside its target. BD_BENCH_SHORT=1 asks for small inputs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "assets/arena/DynLoadedInlineTyped.h"
#include "assets/arena/GameObjectCache.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/content/bundle/AssetBundleWriter.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// A fresh engine over a temporary content folder.
class Content {
public:
    Content() : m_Dir(std::filesystem::temp_directory_path() / ("bd_bench_assets_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(m_Dir / "resources");
        std::filesystem::create_directories(m_Dir / "scenes");
        m_App = std::make_unique<engine::Application>();
        m_Loader = std::make_unique<engine::ContentLoader>(m_Dir.string());
        m_Loader->Install();
    }
    ~Content() {
        m_Loader.reset();
        m_App.reset();
        std::filesystem::remove_all(m_Dir);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = m_Dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_Dir;
    std::unique_ptr<engine::Application> m_App;
    std::unique_ptr<engine::ContentLoader> m_Loader;
};

// A template of `objects` objects: a root and its children, the first of
// which holds the rest.
std::string Template(const std::string& name, int objects) {
    std::string s = R"({"objects": [{"name": ")" + name + R"(", "children": [)";
    s += R"({"name": "Hull", "children": [)";
    for (int i = 0; i < objects - 2; ++i) {
        if (i) s += ',';
        s += R"({"name": "Part)" + std::to_string(i) + R"(", "position": [)" + std::to_string(i) + R"(, 0, 0]})";
    }
    return s + "]}]}]}";
}

// Pool take+return against Instantiate+Destroy of one 10-object template,
// in batches of 50 per frame (the frame's own work counted on both sides).
void BM_PoolTakeReturn_VsInstantiateDestroy(benchmark::State& state) {
    Content content;
    content.Write("resources/Bench/Shot.json", Template("Shot", 10));
    engine::Transform* shot = engine::Resources::Load("Bench/Shot")->transform();
    auto* pool = engine::GameObject::Create("Pool")->AddComponent<Zestrun::GameObjectCache<engine::Transform>>();
    constexpr int kBatch = 50;
    std::vector<engine::Transform*> out(kBatch);
    // Each round ends with a frame (a pooled copy returned in a frame is
    // handed out again from the next; destroyed copies are freed at the
    // frame's end). The empty frame's own cost is taken off both sides.
    auto poolRound = [&] {
        for (auto& t : out) t = pool->CreateFromCache(shot);
        for (auto* t : out) pool->ReturnToCache(t);
        engine::Application::StepFrame(1.0 / 60.0);
    };
    auto copyRound = [&] {
        for (auto& t : out) t = engine::Instantiate(shot);
        for (auto* t : out) engine::Object::Destroy(t->gameObject());
        engine::Application::StepFrame(1.0 / 60.0);
    };
    auto emptyRound = [] { engine::Application::StepFrame(1.0 / 60.0); };
    poolRound();  // stocks the pool
    for (auto _ : state) poolRound();
    const int rounds = Short() ? 20 : 200;
    std::vector<double> ratios;
    double poolBest = 1e9;
    for (int r = 0; r < rounds; ++r) {
        auto start = std::chrono::steady_clock::now();
        emptyRound();
        const double frame = Seconds(start);
        start = std::chrono::steady_clock::now();
        poolRound();
        const double p = std::max(Seconds(start) - frame, 1e-9);
        start = std::chrono::steady_clock::now();
        copyRound();
        ratios.push_back((Seconds(start) - frame) / p);
        poolBest = std::min(poolBest, p);
    }
    state.counters["copy_over_pool_median"] = Median(ratios);
    state.counters["copy_over_pool_target_min"] = 10;
    state.counters["pool_take_return_us"] = poolBest / kBatch * 1e6;
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PoolTakeReturn_VsInstantiateDestroy)->Unit(benchmark::kMicrosecond);

// 1,000 arena references (100 short) loaded and freed on the resources
// road; then load+free by a second holder of a loaded record.
void BM_ArenaReferences_ResourcesRoad(benchmark::State& state) {
    engine::LogCapture quiet;
    Content content;
    const int count = Short() ? 100 : 1000;
    std::vector<Zestrun::DynLoadedInlineTextAsset> refs(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        content.Write("resources/Refs/R" + std::to_string(i) + ".txt", "row " + std::to_string(i));
        refs[static_cast<size_t>(i)].assetPath = "Assets/Resources/Refs/R" + std::to_string(i) + ".txt";
    }
    double firstLoads = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (auto& r : refs) r.loadRes();
        firstLoads = std::max(firstLoads, Seconds(start));
        for (auto& r : refs) r.freeRes();
    }
    // A loaded record: one holder keeps it; another loads and frees.
    for (auto& r : refs) r.loadRes();
    std::vector<Zestrun::DynLoadedInlineTextAsset> second = refs;
    constexpr int kPasses = 200;
    double best = 1e9;
    for (int pass = 0; pass < kPasses; ++pass) {
        auto start = std::chrono::steady_clock::now();
        for (auto& r : second) {
            engine::Routine load = r.loadRes();
            benchmark::DoNotOptimize(load);
            r.freeRes();
        }
        best = std::min(best, Seconds(start));
    }
    for (auto& r : refs) r.freeRes();
    state.counters["references"] = count;
    state.counters["load_free_loaded_us"] = best / count * 1e6;
    state.counters["load_free_loaded_target_max_us"] = 0.5;
    state.counters["first_load_free_all_ms"] = firstLoads * 1e3;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ArenaReferences_ResourcesRoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// 100 containers (10 short) of 20 templates each, opened from memory with
// their main assets loaded, against Resources::Load of the same templates
// from files; interleaved rounds, the median ratio is the figure.
void BM_BundlesFromMemory_VsResourcesFiles(benchmark::State& state) {
    Content content;
    const int containers = Short() ? 10 : 100;
    constexpr int kTemplates = 20;
    std::vector<std::vector<uint8_t>> bundles;
    std::vector<std::string> mainPaths;
    for (int c = 0; c < containers; ++c) {
        engine::AssetBundleWriter w("bench/pack" + std::to_string(c));
        for (int t = 0; t < kTemplates; ++t) {
            const std::string name = "U" + std::to_string(c) + "_" + std::to_string(t);
            const std::string text = Template(name, 10);
            content.Write("resources/Packs/" + name + ".json", text);
            w.AddFile("Assets/Resources/Packs/" + name + ".json", engine::BundlePayloadKind::Document,
                      {{name, "GameObject"}}, std::vector<uint8_t>(text.begin(), text.end()));
        }
        w.SetMainFile(0);
        bundles.push_back(w.Write());
        mainPaths.push_back("Packs/U" + std::to_string(c) + "_0");
    }
    auto bundleRound = [&](double& seconds) {
        std::vector<std::vector<uint8_t>> copies = bundles;  // the bytes as a download hands them over
        std::vector<engine::AssetBundle*> open;
        auto start = std::chrono::steady_clock::now();
        for (auto& bytes : copies) {
            engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(std::move(bytes));
            benchmark::DoNotOptimize(b->mainAsset());
            open.push_back(b);
        }
        seconds = Seconds(start);
        for (auto* b : open) b->Unload(true);
        engine::Application::StepFrame(1.0 / 60.0);
    };
    auto resourcesRound = [&](double& seconds) {
        auto start = std::chrono::steady_clock::now();
        for (const auto& path : mainPaths) benchmark::DoNotOptimize(engine::Resources::Load(path));
        seconds = Seconds(start);
        engine::Resources::UnloadAll();
        engine::Application::StepFrame(1.0 / 60.0);
    };
    double seconds = 0;
    for (auto _ : state) bundleRound(seconds);
    const int rounds = Short() ? 5 : 30;
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        double bundle = 0, files = 0;
        bundleRound(bundle);
        resourcesRound(files);
        ratios.push_back(bundle / files);
    }
    state.counters["containers"] = containers;
    state.counters["bundle_over_files_median"] = Median(ratios);
    state.counters["bundle_over_files_target_max"] = 1.5;
    state.SetItemsProcessed(state.iterations() * containers);
}
BENCHMARK(BM_BundlesFromMemory_VsResourcesFiles)->Unit(benchmark::kMillisecond);

}  // namespace
