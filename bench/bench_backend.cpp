// The backend client's road and checks.
//
// Road/serverdata: one server-data request of ConnectionManager against the
// stand-in backend on 127.0.0.1, from loadServerData to the end of the
// dispatch (loadServerDataOk set), with frame starts waiting for the
// transfer as under --backend-peer. The figure is the median of the calls
// (median_ms) beside its target (50 ms); there is no peer to pair it with.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/net/HttpRequest.h"
#include "foundation/config/GameConfig.h"
#include "profile/services/ConnectionManager.h"
#include "tests/servers/backend/BackendServer.h"

namespace {

bool Short() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v != nullptr && std::string(v) == "1";
}

void BM_RoadServerData(benchmark::State& state) {
    engine::Application app;
    GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    backendpeer::BackendServer server(BD_CONTENT_DIR "/backend",
                                      backendpeer::BackendServer::SaltOf(BD_CONTENT_DIR "/config/build.json"));
    if (!server.Start()) {
        state.SkipWithError("the stand-in backend did not start");
        return;
    }
    GameConfig::UseBackendBase(server.BaseUrl());
    engine::HttpRequest::SetFrameStartWaits(true);
    ConnectionManager* manager =
        engine::GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
    engine::Application::StepFrame(1.0 / 60.0);
    std::vector<double> ms;
    for (auto _ : state) {
        manager->loadServerDataOk = false;
        const auto start = std::chrono::steady_clock::now();
        manager->loadServerData();
        for (int frame = 0; frame < 100 && !manager->loadServerDataOk; ++frame)
            engine::Application::StepFrame(1.0 / 60.0);
        const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!manager->loadServerDataOk) {
            state.SkipWithError("the server data did not arrive");
            return;
        }
        ms.push_back(took);
        state.SetIterationTime(took / 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["target_ms"] = 50.0;
}
BENCHMARK(BM_RoadServerData)->Name("Road/serverdata")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Short() ? 20 : 200);

}  // namespace
