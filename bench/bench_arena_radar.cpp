// The arena radar: 64 radar clients' late frame (UIUnitRadarClient: the
// main camera looked up, the unit taken into the camera's frame, the edge
// rule, the icon shown or hidden and placed on the host's border) against a
// plain loop doing the same transform and edge math on the same 64
// positions (the camera's inverse rotation and the view's tangent taken
// once, the edges written to an array).
//
// One camera (1280 x 720, field of view 60) over a flat arena, the units on
// two rings: half inside the view, half outside it (beside and behind the
// camera), so 32 icons show. Each side of a pair runs the 64 clients (or
// the 64 positions) a number of times; the pairs interleave, and the figure
// is the median of the pairs' ratios (a burst of load on a shared machine
// skews a few pairs, not the median), printed beside its target of 10.
// 2,000 pairs (100 under BD_BENCH_SHORT=1).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/hud/radar/UIUnitRadarClient.h"
#include "arena/hud/radar/UIUnitRadarIcon.h"
#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

constexpr double kTarget = 10.0;
constexpr int kClients = 64;
constexpr int kPasses = 20;  // passes over the 64 per side of a pair

bool ShortRun() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1";
}

// The client's late frame, reached as the frame loop reaches it.
struct LateFrame : Zestrun::UIUnitRadarClient {
    static void Run(Zestrun::UIUnitRadarClient* client) { (client->*(&LateFrame::OnLateFrame))(); }
};

struct Radar {
    engine::Camera* camera = nullptr;
    std::vector<Zestrun::UIUnitRadarClient*> clients;
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> plainEdges;

    Radar() {
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        cam->transform()->SetPosition(engine::Vector3(0, 12, -12));
        cam->transform()->LookAt(engine::Vector3(0, 0, 0));
        engine::GameObject* ui = engine::GameObject::Create<engine::RectTransform>("BattleUI");
        ui->AddComponent<engine::Canvas>();
        auto* host = engine::RectTransform::Cast(
            engine::GameObject::Create<engine::RectTransform>("Radar", ui->transform())->transform());
        engine::GameObject* iconObject = engine::GameObject::Create<engine::RectTransform>("Icon");
        iconObject->SetActive(false);  // a template stays inactive
        auto* icon = iconObject->AddComponent<Zestrun::UIUnitRadarIcon>();
        for (int i = 0; i < kClients; ++i) {
            // Even units on a ring about the view's centre; odd ones on a
            // wide ring about a point behind the camera, out of its view.
            const float angle = 6.2831853f * static_cast<float>(i) / kClients;
            const float radius = i % 2 == 0 ? 3.0f : 30.0f;
            const float centreZ = i % 2 == 0 ? 0.0f : -40.0f;
            const engine::Vector3 at(radius * std::cos(angle), 0, centreZ + radius * std::sin(angle));
            engine::GameObject* unit = engine::GameObject::Create("Unit");
            unit->transform()->SetPosition(at);
            auto* client = unit->AddComponent<Zestrun::UIUnitRadarClient>();
            client->m_TemplateRadius = 1;
            client->Init(host, icon);
            clients.push_back(client);
            positions.push_back(at);
        }
        plainEdges.resize(kClients);
    }

    int Ours() {
        for (Zestrun::UIUnitRadarClient* client : clients) LateFrame::Run(client);
        int shown = 0;
        for (Zestrun::UIUnitRadarClient* client : clients)
            shown += client->m_RadarObjectInst && client->m_RadarObjectInst->gameObject()->activeSelf();
        return shown;
    }

    // The same math as a plain loop: into the camera's frame, then the edge.
    int Plain() {
        const engine::Transform* view = camera->transform();
        const engine::Quaternion inverse = engine::Quaternion::Inverse(view->rotation());
        const engine::Vector3 origin = view->position();
        const float tangent = std::tan(camera->fieldOfView * 0.5f * 0.017453292f);
        const float aspect = camera->aspect(), nearPlane = camera->nearClipPlane, farPlane = camera->farClipPlane;
        int shown = 0;
        for (int i = 0; i < kClients; ++i) {
            const engine::Vector3 local = inverse * (positions[static_cast<size_t>(i)] - origin);
            const float ax = std::fabs(local.x), ay = std::fabs(local.y), az = std::fabs(local.z);
            const float h = az * tangent, w = h * aspect;
            if (local.z >= nearPlane && ax <= w + 1 && ay <= h + 1) continue;
            engine::Vector3& edge = plainEdges[static_cast<size_t>(i)];
            if (ay * w > ax * h) {
                edge.x = (h * local.x / w) / ay;
                edge.y = local.y < 0 ? -1.0f : 1.0f;
            } else {
                edge.x = local.x < 0 ? -1.0f : 1.0f;
                edge.y = (w * local.y / h) / ax;
            }
            edge.z = (local.z - nearPlane) / (farPlane - nearPlane);
            ++shown;
        }
        return shown;
    }
};

void BM_RadarClients_VsPlainLoop(benchmark::State& state) {
    const size_t pairs = ShortRun() ? 100 : 2000;
    bench::PairedFigures figures;
    for (auto _ : state) {
        engine::Application app;
        Radar radar;
        // The first pass makes the icons; both sides must agree on what shows.
        const int shown = radar.Ours();
        if (shown != kClients / 2 || radar.Plain() != shown)
            throw std::runtime_error("the radar shows " + std::to_string(shown) + " icons, the plain loop " +
                                     std::to_string(radar.Plain()) + ", not half of the units");
        figures = bench::TimePairs(
            pairs,
            [&] {
                for (int p = 0; p < kPasses; ++p) benchmark::DoNotOptimize(radar.Ours());
            },
            [&] {
                for (int p = 0; p < kPasses; ++p) benchmark::DoNotOptimize(radar.Plain());
            });
    }
    state.counters["vs_plain_median"] = figures.medianRatio;
    state.counters["vs_plain_target"] = kTarget;
    state.counters["ours_us_per_frame"] = 1e6 * figures.oursMedian / kPasses;
    state.counters["plain_us_per_frame"] = 1e6 * figures.peerMedian / kPasses;
    state.counters["pairs"] = static_cast<double>(figures.pairs);
}

}  // namespace

BENCHMARK(BM_RadarClients_VsPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
