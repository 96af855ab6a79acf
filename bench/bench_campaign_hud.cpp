// The campaign HUD's benchmarks.
//
// WordWrap/500: DialogMenu::setDialogText wraps 500 characters of words
// into a 560-pixel line (the sample: 70 'M's of a 16-pixel font, twenty
// lines, so nothing is cut), measuring the widget's screen rectangle at
// each character as the cut scenes do; target 300 µs a call. Its peer,
// WordWrap/500/flat, applies the same break rule with the line's width
// summed per code point in a plain loop; the two run as interleaved pairs
// and the median ratio stands beside the figure (no target: the peer shows
// what the measuring through the widget costs).
//
// RadarClients/30: 30 enemies on a ring with radar clients under a camera
// orbiting inside it, one frame's placement of every client (edge point,
// icon shown or hidden, anchors and face); its figure stands beside the
// 4 µs a frame the billboards and radar clients share. Its peer,
// RadarClients/30/flat, computes the same camera-frame edge points in a
// plain loop into an array; interleaved pairs, median ratio beside.
// BattleStage/601/hud and BattleStage/601/nohud: stage 601 as
// `brawlden --stage 601` plays it (seed 1, the attacking pilot), with its
// battle HUD and with --no-hud, as interleaved pairs; each side's figure is
// simulated seconds per CPU second of the thread (sim_x_cpu). Target: the
// median over the pairs of nohud's sim_x_cpu over hud's at most 1.15;
// hud_pct beside it is the step profile's Hud share of the HUD run's time.
// The short mode plays one pair of 10 simulated seconds each.
//
// HudFrame/idle and HudFrame/hit: stage 601's HUD after two seconds of the
// running battle (idle pilot), with the engine no longer stepped: one frame
// of the HUD's own work is every component of the canvas's OnFrame and
// OnLateFrame. Idle: a frame in which nothing changed, target 2 µs. Hit:
// one HP change of the controlled unit (its HP notice reaches the large
// header, its small header and the skill panel, the driver's hit notice the
// low-HP check) and then that frame, target 8 µs. Each is paired with an
// empty loop of the same count.
//
// Billboards/30/engine: 30 bound billboards (one a boss) under an orbiting
// camera, each frame's update and turn to the camera; target 4 µs a frame,
// and at most 3 times its peer Billboards/30/flat (the same look rotations
// in a plain loop), paired. See BoardScene below.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BattleReport.h"
#include "DeviceStandIns.h"
#include "PairedTiming.h"
#include "StageRunner.h"
#include "campaign/driver/BattleLogicController.h"
#include "campaign/hud/DialogMenu.h"
#include "campaign/hud/UIUnitRadarClient.h"
#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/anim/AnimationModule.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ProjectSettings.h"
#include "campaign/hud/BattleAttackableStaticObjectBillboard.h"
#include "combat/stage/AttackableStaticObject.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "engine/nav/NavigationModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "foundation/config/GameConfig.h"
#include "engine/ui/UIText.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

constexpr int kFontSize = 16;

std::string Sample() {
    std::string line(70, 'M');
    std::string sample = line;
    for (int i = 1; i < 20; ++i) sample += "\n" + line;
    return sample;
}

std::string Words(size_t length) {
    std::mt19937 rng(145);
    std::string text;
    while (text.size() < length) {
        const int len = 2 + static_cast<int>(rng() % 9);
        for (int i = 0; i < len; ++i) text += static_cast<char>('a' + rng() % 26);
        text += ' ';
    }
    text.resize(length);
    return text;
}

// The same rule with the width summed as it goes: ASCII half an em, the
// rest one em (continuation bytes count nothing).
std::string FlatWrap(const std::string& text, float widthLimit, int lineLimit) {
    std::string out;
    size_t s = 0, i = 0;
    long b = -1;
    int lines = 0;
    float width = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) {
            ++i;
            continue;
        }
        const bool lineEnd = c == '\n' || c == '\r';
        if (lineEnd || c == ' ') b = static_cast<long>(i);
        width += c < 0x80 ? kFontSize * 0.5f : kFontSize;
        if (!lineEnd && !(i > s && width > widthLimit)) {
            ++i;
            continue;
        }
        const size_t cut = lineEnd || b < 0 ? i : static_cast<size_t>(b);
        out.append(text, s, cut - s);
        out.push_back('\n');
        s = lineEnd ? i + (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1) : cut;
        if (!lineEnd)
            while (s < text.size() && text[s] == ' ') ++s;
        b = -1;
        i = s;
        width = 0;
        if (++lines >= lineLimit) break;
    }
    if (s < text.size() && lines < lineLimit) out.append(text, s);
    return out;
}

void BM_WordWrap(benchmark::State& state) {
    engine::Application app;
    auto* widget = engine::GameObject::Create("Line")->AddComponent<engine::GUIText>();
    widget->m_FontSize = kFontSize;
    const std::string sample = Sample();
    const std::string text = Words(500);
    const std::string expected = FlatWrap(text, 560, 20);
    if (DialogMenu::setDialogText(widget, sample, text) != expected) {
        state.SkipWithError("the wrapper and its flat peer disagree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(DialogMenu::setDialogText(widget, sample, text).size());
    std::string sink;
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 400, [] {}, [&] { sink = DialogMenu::setDialogText(widget, sample, text); }, [] {},
        [&] { sink = FlatWrap(text, 560, 20); });
    benchmark::DoNotOptimize(sink.size());
    state.counters["lines"] = static_cast<double>(std::count(expected.begin(), expected.end(), '\n') + 1);
    state.counters["median_us"] = f.oursMedian * 1e6;
    state.counters["target_us"] = 300;
    state.counters["vs_flat_median"] = f.medianRatio;
}
BENCHMARK(BM_WordWrap)->Name("WordWrap/500")->Unit(benchmark::kMicrosecond);

constexpr int kRadarClients = 30;

// The edge points of the world points out of the camera's view by the
// placement rule, computed directly; (NaN, NaN) where no icon shows.
void FlatRadar(const engine::Camera& camera, const std::vector<engine::Vector3>& points, float radius,
               std::vector<engine::Vector2>& out) {
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(camera.transform()->rotation());
    const engine::Vector3 eye = camera.transform()->position();
    const float slope = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180), aspect = camera.aspect();
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vector3 p = toLocal * (points[i] - eye);
        const float ax = std::fabs(p.x), ay = std::fabs(p.y), h = std::fabs(p.z) * slope, w = h * aspect;
        const bool inView = p.z >= camera.nearClipPlane && ax <= w + radius && ay <= h + radius;
        if (inView || (ay * 1048576 <= h && ax * 1048576 <= w)) {
            out[i] = {NAN, NAN};
        } else if (ay * w > ax * h) {
            out[i] = {h * p.x / (w * ay), p.y < 0 ? -1.0f : 1.0f};
        } else {
            out[i] = {p.x < 0 ? -1.0f : 1.0f, h * ax > 0 ? w * p.y / (h * ax) : 0};
        }
    }
}

void BM_RadarClients(benchmark::State& state) {
    engine::Application app;
    engine::Screen::SetResolution(1280, 720);
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->SetTag(engine::Camera::kMainCameraTag);
    auto* camera = eye->AddComponent<engine::Camera>();
    auto* panel = static_cast<engine::RectTransform*>(
        engine::GameObject::Create<engine::RectTransform>("RadarRoot")->transform());
    panel->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    engine::GameObject* tmpl = engine::GameObject::Create<engine::RectTransform>("RadarIcon");
    tmpl->SetActive(false);
    auto* icon = tmpl->AddComponent<UIUnitRadarIcon>();
    std::vector<UIUnitRadarClient*> clients;
    std::vector<engine::Vector3> points;
    for (int i = 0; i < kRadarClients; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / kRadarClients;
        engine::GameObject* enemy = engine::GameObject::Create("Enemy");
        enemy->transform()->SetPosition({20 * std::cos(a), 0, 20 * std::sin(a)});
        auto* client = enemy->AddComponent<UIUnitRadarClient>();
        client->m_TemplateRadius = 1;
        client->Init(panel, icon);
        clients.push_back(client);
        points.push_back(enemy->transform()->position());
    }
    float orbit = 0;
    const auto step = [&] {
        orbit += 0.02f;
        eye->transform()->SetPosition({10 * std::cos(orbit), 5, 10 * std::sin(orbit)});
        eye->transform()->LookAt(engine::Vector3::zero);
    };
    const auto place = [&] {
        for (UIUnitRadarClient* c : clients) c->OnLateFrame();
    };
    std::vector<engine::Vector2> flat(points.size());
    step();
    place();
    FlatRadar(*camera, points, 1, flat);
    for (size_t i = 0; i < clients.size(); ++i) {
        const UIUnitRadarIcon* shown = clients[i]->m_RadarObjectInst.Get();
        const bool on = shown && shown->gameObject()->activeSelf();
        const bool agree = on ? std::fabs(shown->rectTransform->anchorMin().x - (flat[i].x + 1) * 0.5f) < 1e-4f &&
                                    std::fabs(shown->rectTransform->anchorMin().y - (flat[i].y + 1) * 0.5f) < 1e-4f
                              : std::isnan(flat[i].x);
        if (!agree) {
            state.SkipWithError("the radar clients and their flat peer disagree");
            return;
        }
    }
    for (auto _ : state) {
        step();
        place();
    }
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 50 : 2000, step, place, [] {}, [&] { FlatRadar(*camera, points, 1, flat); });
    benchmark::DoNotOptimize(flat.data());
    state.counters["shown"] = UIUnitRadarClient::ShownIconCount();
    state.counters["median_us"] = f.oursMedian * 1e6;
    state.counters["budget_us"] = 4;
    state.counters["vs_flat_median"] = f.medianRatio;
}
BENCHMARK(BM_RadarClients)->Name("RadarClients/30")->Unit(benchmark::kMicrosecond);
// ---- Stage 601 with and without its HUD -------------------------------------------------

double ThreadCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr double kFrame = 1.0 / 60.0;

// The game's set-up for one stage run in a data folder of its own, the
// start scene loaded and the stage runner started; `play` steps it.
class StageSession {
public:
    explicit StageSession(const StageRunner::Options& options) {
        const std::string content = BD_CONTENT_DIR;
        GameConfig::Load(content + "/config/build.json");
        engine::ProjectSettings::Load(content + "/config/project.json").Apply();
        engine::Folders::SetContentRoot(content);
        engine::Folders::SetPersistentDataPath(m_Folder.path);
        InstallDeviceStandIns();
        m_App.AddModule<engine::NavigationModule>();
        m_App.AddModule<engine::AnimationModule>();
        m_Loader.Install();
        m_App.AddModule<engine::UIModule>();
        *BattleReport::quiet = true;
        engine::SceneManager::LoadScene("StartPageScene");
        engine::Application::StepFrame(kFrame);
        m_Runner = StageRunner::Start(options, m_ExitCode);
    }
    // Steps frames while `more` holds, the stage has no result and the
    // limit of simulated seconds is not reached; false when it ended first.
    bool StepWhile(double limit, const std::function<bool()>& more) {
        const double t0 = engine::Time::time();
        while (m_Runner && m_Runner->result() == StageRunner::Result::None && m_ExitCode == 5 &&
               engine::Time::time() - t0 < limit && more())
            if (!engine::Application::StepFrame(kFrame)) return false;
        return m_Runner && m_ExitCode == 5;
    }
    bool won() const { return m_Runner && m_Runner->result() == StageRunner::Result::Won; }

private:
    // The narrator is kept quiet (set once the application is made) until
    // the application is gone: its hash line comes at the quit.
    struct Quiet {
        ~Quiet() { *BattleReport::quiet = false; }
    };
    // The data folder, removed once the application is gone.
    struct Folder {
        std::string path = (std::filesystem::temp_directory_path() / "bd-bench-hud-XXXXXX").string();
        Folder() {
            if (!::mkdtemp(path.data())) path.clear();
        }
        ~Folder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    };
    Quiet m_Quiet;
    Folder m_Folder;
    engine::Application m_App;
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    int m_ExitCode = 5;
    engine::Ref<StageRunner> m_Runner;
};

struct StageRun {
    double simXCpu = 0, hudPct = 0;
    double startCpu = 0;  // CPU seconds until the battle runs (the level's load and the start)
    bool won = false, played = false;
};

StageRun PlayStage(bool hud, double limit) {
    StageRunner::Options options;
    options.stageId = 601;
    options.seed = 1;
    options.quiet = true;
    options.hud = hud;
    StageRun out;
    StageSession session(options);
    engine::StepProfile::Reset();
    engine::StepProfile::SetEnabled(true);
    const double t0 = engine::Time::time(), c0 = ThreadCpu();
    const auto r0 = std::chrono::steady_clock::now();
    // The battle's load and start, then the battle itself.
    out.played = session.StepWhile(limit, [] {
        const BattleLogicController* d = BattleLogicController::findInstance();
        return !d || d->m_GameState != BattleLogicController::BattleState::RUNNING;
    });
    out.startCpu = ThreadCpu() - c0;
    out.played = out.played && session.StepWhile(limit, [] { return true; });
    const double cpu = ThreadCpu() - c0;
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
    engine::StepProfile::SetEnabled(false);
    out.simXCpu = cpu > 0 ? (engine::Time::time() - t0) / cpu : 0;
    out.hudPct = real > 0 ? 100.0 * engine::StepProfile::Seconds(engine::StepProfile::Hud) / real : 0;
    out.won = session.won();
    return out;
}

void BM_BattleStageHud(benchmark::State& state) {
    const double limit = Short() ? 10.0 : 600.0;
    const size_t pairs = Short() ? 1 : 3;
    std::vector<double> ratios, hudPcts;
    StageRun withHud, without;
    for (auto _ : state) {
        bench::TimePairs(
            pairs, [&] { withHud = PlayStage(true, limit); },
            [&] {
                without = PlayStage(false, limit);
                if (withHud.simXCpu > 0) ratios.push_back(without.simXCpu / withHud.simXCpu);
                hudPcts.push_back(withHud.hudPct);
            });
        if (!withHud.played || !without.played) {
            state.SkipWithError("stage 601 was refused or its level did not load");
            return;
        }
    }
    state.counters["sim_x_cpu"] = withHud.simXCpu;
    state.counters["nohud_sim_x_cpu"] = without.simXCpu;
    state.counters["nohud_over_hud_median"] = bench::MedianOf(ratios);
    state.counters["nohud_over_hud_target"] = 1.15;
    state.counters["hud_pct"] = bench::MedianOf(hudPcts);
    state.counters["start_ms"] = withHud.startCpu * 1e3;
    state.counters["nohud_start_ms"] = without.startCpu * 1e3;
    state.counters["won"] = withHud.won && without.won ? 1 : 0;
    state.SetLabel("target nohud sim_x_cpu / hud sim_x_cpu <= 1.15 (median of pairs)");
}
BENCHMARK(BM_BattleStageHud)->Name("BattleStage/601/hud")->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- One frame of the HUD's own work ------------------------------------------------------

// Every component of the canvas, in tree order.
std::vector<engine::Component*> HudComponents() {
    std::vector<engine::Component*> all;
    engine::GameObject* hud = engine::UIDriver::Find("/HUD");
    if (!hud) return all;
    std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
        if (!t->gameObject()->activeInHierarchy()) return;
        for (engine::Component* c : t->gameObject()->GetComponents<engine::Component>())
            if (c != t) all.push_back(c);
        for (size_t i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
    };
    walk(hud->transform());
    return all;
}

void HudFrame(const std::vector<engine::Component*>& parts) {
    for (engine::Component* c : parts) c->OnFrame();
    for (engine::Component* c : parts) c->OnLateFrame();
}

void BM_HudFrame(benchmark::State& state, bool hit) {
    StageRunner::Options options;
    options.stageId = 601;
    options.quiet = true;
    options.pilot = StageRunner::Pilot::Idle;
    StageSession session(options);
    BattleLogicController* driver = nullptr;
    double runningSince = -1;
    session.StepWhile(60, [&] {
        driver = BattleLogicController::findInstance();
        if (!driver || driver->m_GameState != BattleLogicController::BattleState::RUNNING) return true;
        if (runningSince < 0) runningSince = engine::Time::time();
        return engine::Time::time() - runningSince < 2.0;
    });
    Unit* unit = driver ? driver->m_ControlUnit.Get() : nullptr;
    UnitAttribCPN* stats = unit ? unit->stats() : nullptr;
    const std::vector<engine::Component*> parts = HudComponents();
    if (!stats || parts.empty()) {
        state.SkipWithError("stage 601 did not reach a running battle with its HUD");
        return;
    }
    HudFrame(parts);  // whatever the last step left marked is drawn
    const int base = stats->CurHpDec();
    int step = 0;
    auto frame = [&] {
        if (hit) {
            // Above half the HP, between two values: every change is one.
            stats->SetCurHpDec(base - 100 * (1 + (++step & 1)));
            driver->playerBeingHitEvent.Invoke();
        }
        HudFrame(parts);
    };
    if (hit) {
        // The change reaches the large header's bar in that frame.
        const auto fill = [] { return engine::UIDriver::Read("/HUD/Header/Hp").fill.value_or(-1); };
        frame();
        const float before = fill();
        frame();
        if (fill() == before) {
            state.SkipWithError("an HP change did not reach the large header");
            return;
        }
    }
    for (auto _ : state) frame();
    constexpr int kLoop = 200;
    int sink = 0;
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 400,
        [&] {
            for (int i = 0; i < kLoop; ++i) frame();
        },
        [&] {
            for (int i = 0; i < kLoop; ++i) benchmark::DoNotOptimize(sink += i);
        });
    stats->SetCurHpDec(base);
    state.counters["components"] = static_cast<double>(parts.size());
    state.counters["median_us"] = f.oursMedian / kLoop * 1e6;
    state.counters["target_us"] = hit ? 8 : 2;
    state.counters["over_empty_loop_us"] = f.medianDifference / kLoop * 1e6;
}
BENCHMARK_CAPTURE(BM_HudFrame, idle, false)->Name("HudFrame/idle")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HudFrame, hit, true)->Name("HudFrame/hit")->Unit(benchmark::kMicrosecond);

// Billboards/30/engine: 30 bound billboards (one a boss), all showing their
// HP bars, under a camera orbiting them: each frame's per-billboard work as
// the frame loop runs it (the update with its timers and the turn to the
// main camera after the frame's updates); target 4 µs a frame. The targets
// are destructible scenery objects, which need no unit model to bind; the
// frame work is the base billboard's for every kind. Its peer,
// Billboards/30/flat, takes the same camera's rotation and turns 30 plain
// transforms' worth of rotations by the same look rotation in a loop: at
// most 3 times as long, paired.
struct BoardScene {
    engine::Application app;
    std::vector<BattleAttackableStaticObjectBillboard*> boards;
    engine::Transform* camera = nullptr;
    float angle = 0;

    BoardScene() {
        engine::GameObject* cam = engine::GameObject::Create("Cam");
        cam->SetTag(engine::Camera::kMainCameraTag);
        cam->AddComponent<engine::Camera>();
        camera = cam->transform();
        for (int i = 0; i < 30; ++i) {
            engine::GameObject* target = engine::GameObject::Create("Target" + std::to_string(i));
            target->transform()->SetPosition({static_cast<float>(i % 6) * 3, 0, static_cast<float>(i / 6) * 3});
            auto* object = target->AddComponent<AttackableStaticObject>();
            object->maxHp = object->curHp = 1000;
            engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>("Board", target->transform());
            go->transform()->SetLocalPosition({0, 3, 0});
            engine::GameObject* root = engine::GameObject::Create<engine::RectTransform>("HP", go->transform());
            auto* bar = engine::GameObject::Create<engine::RectTransform>("Fill", root->transform())
                            ->AddComponent<engine::Image>();
            auto* board = go->AddComponent<BattleAttackableStaticObjectBillboard>();
            board->m_TargetObject = object;
            board->m_UnitHPBar = bar;
            board->reportIsBoss = i == 0;
            board->reportBossChainDamage = i == 0;
            if (i == 0) {
                board->m_UnitName = engine::GameObject::Create<engine::RectTransform>("Name", go->transform())
                                        ->AddComponent<engine::UIText>();
                board->m_BossAccDamageText =
                    engine::GameObject::Create<engine::RectTransform>("Chain", go->transform())
                        ->AddComponent<engine::UIText>();
            }
            boards.push_back(board);
        }
        engine::Application::StepFrame(0.02);  // bound
        engine::Application::StepFrame(0.02);
        for (BattleAttackableStaticObjectBillboard* b : boards) {  // one hit each: every bar shows
            AttackableStaticObject* o = b->m_TargetObject.Get();
            o->curHp -= 10;
            o->hpMpChangedEvent.Invoke(o);
        }
        engine::Application::StepFrame(0.02);
    }
    void Orbit() {
        angle += 0.7f;
        const engine::Quaternion r = engine::Quaternion::Euler(25, angle, 0);
        camera->SetPosition(engine::Vector3(7.5f, 0, 6) - r * engine::Vector3(0, 0, 20));
        camera->SetRotation(r);
    }
    bool AllShown() const {
        for (const BattleAttackableStaticObjectBillboard* b : boards)
            if (!b->m_Inited || !b->gameObject()->activeInHierarchy()) return false;
        return true;
    }
    void Frame() {
        for (BattleAttackableStaticObjectBillboard* b : boards) b->OnFrame();
        for (BattleAttackableStaticObjectBillboard* b : boards) b->OnLateFrame();
    }
};

void BM_Billboards(benchmark::State& state) {
    BoardScene scene;
    if (!scene.AllShown()) {
        state.SkipWithError("the billboards did not bind and show");
        return;
    }
    std::vector<engine::Vector3> positions;
    for (BattleAttackableStaticObjectBillboard* b : scene.boards) positions.push_back(b->transform()->position());
    std::vector<engine::Quaternion> rotations(positions.size());
    auto flat = [&] {
        const engine::Quaternion r = scene.camera->rotation();
        const engine::Vector3 forward = r * engine::Vector3::forward, up = r * engine::Vector3::up;
        for (size_t i = 0; i < positions.size(); ++i) {
            const engine::Vector3 target = positions[i] + forward;
            rotations[i] = engine::Quaternion::LookRotation(target - positions[i], up);
        }
        benchmark::DoNotOptimize(rotations.data());
    };
    for (auto _ : state) {
        scene.Orbit();
        scene.Frame();
    }
    constexpr int kFramesPerSide = 50;  // one side of a pair: enough frames for the clock
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 400, [&] { scene.Orbit(); },
        [&] {
            for (int i = 0; i < kFramesPerSide; ++i) scene.Frame();
        },
        [&] { scene.Orbit(); },
        [&] {
            for (int i = 0; i < kFramesPerSide; ++i) flat();
        });
    state.counters["frame_us"] = f.oursMedian / kFramesPerSide * 1e6;
    state.counters["target_us"] = 4;
    state.counters["vs_flat_median"] = f.medianRatio;
    state.counters["vs_flat_target"] = 3;
}
BENCHMARK(BM_Billboards)->Name("Billboards/30/engine")->Unit(benchmark::kMicrosecond);

}  // namespace
