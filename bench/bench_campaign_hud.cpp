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
// BattleStage/601/hud and BattleStage/601/nohud: stage 601 as
// `brawlden --stage 601` plays it (seed 1, the attacking pilot), with its
// battle HUD and with --no-hud, as interleaved pairs; each side's figure is
// simulated seconds per CPU second of the thread (sim_x_cpu). Both sides
// play the same game: without the HUD the pilot's taps go through the HUD's
// stand-in (HudStandIn), which passes them on as the HUD's buttons do. A
// first pair, untimed, must end at the same simulated time with the same
// outcome on both sides, and so must every timed pair, or nothing is
// reported. Target: the median over nine pairs of nohud's sim_x_cpu over
// hud's at most 1.15; hud_pct beside it is the step profile's Hud share of
// the HUD run's time. The short mode plays one pair of 10 simulated seconds
// each.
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
// Billboards/30/engine: 30 enemies made as the game makes them (one a
// boss) on a ring around an orbiting camera: one frame of their billboards'
// updates and turns to the camera and of their radar clients' icon
// placement; target 4 µs a frame, and at most 3 times its peer
// Billboards/30/flat (the same edge points and look rotations in a plain
// loop), as interleaved pairs. See EnemyRing below.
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
#include "campaign/hud/BattleUnitBillboard.h"
#include "combat/stats/NPCAttribCPN.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "foundation/text/TextResLang.h"
#include "profile/defs/NPCInfo.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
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
    StageRunner::Result result() const { return m_Runner ? m_Runner->result() : StageRunner::Result::None; }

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
    double simSeconds = 0;  // simulated seconds played until the result or the limit
    StageRunner::Result result = StageRunner::Result::None;
    bool won = false, played = false;
};

constexpr const char* kDifferentGames = "with and without the HUD, stage 601 played different games";

// Whether the two sides of a pair played the same game.
bool SameGame(const StageRun& a, const StageRun& b) { return a.simSeconds == b.simSeconds && a.result == b.result; }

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
    out.simSeconds = engine::Time::time() - t0;
    out.simXCpu = cpu > 0 ? out.simSeconds / cpu : 0;
    out.hudPct = real > 0 ? 100.0 * engine::StepProfile::Seconds(engine::StepProfile::Hud) / real : 0;
    out.result = session.result();
    out.won = out.result == StageRunner::Result::Won;
    return out;
}

void BM_BattleStageHud(benchmark::State& state) {
    const double limit = Short() ? 10.0 : 600.0;
    const size_t pairs = Short() ? 1 : 9;
    std::vector<double> ratios, hudPcts;
    StageRun withHud = PlayStage(true, limit), without = PlayStage(false, limit);
    if (!withHud.played || !without.played) {
        state.SkipWithError("stage 601 was refused or its level did not load");
        return;
    }
    bool same = SameGame(withHud, without);
    if (!same) {
        state.SkipWithError(kDifferentGames);
        return;
    }
    for (auto _ : state) {
        // Interleaved pairs, the order alternating; each pair's ratio is
        // taken once both of its sides have played.
        for (size_t pair = 0; pair < pairs; ++pair) {
            if (pair % 2 == 0) {
                withHud = PlayStage(true, limit);
                without = PlayStage(false, limit);
            } else {
                without = PlayStage(false, limit);
                withHud = PlayStage(true, limit);
            }
            same = same && SameGame(withHud, without);
            if (withHud.simXCpu > 0) ratios.push_back(without.simXCpu / withHud.simXCpu);
            hudPcts.push_back(withHud.hudPct);
        }
    }
    if (!same) {
        state.SkipWithError(kDifferentGames);
        return;
    }
    state.counters["sim_x_cpu"] = withHud.simXCpu;
    state.counters["nohud_sim_x_cpu"] = without.simXCpu;
    state.counters["nohud_over_hud_median"] = bench::MedianOf(ratios);
    state.counters["nohud_over_hud_target"] = 1.15;
    state.counters["hud_pct"] = bench::MedianOf(hudPcts);
    state.counters["start_ms"] = withHud.startCpu * 1e3;
    state.counters["nohud_start_ms"] = without.startCpu * 1e3;
    state.counters["won"] = withHud.won && without.won ? 1 : 0;
    state.counters["sim_s"] = withHud.simSeconds;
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

// ---- The billboards and radar clients of 30 enemies ----------------------------------------

// Billboards/30/engine: 30 enemies made as the spawner makes them (copies of
// the content's enemy template, 29 with the Grunt definition and one with
// the Boss, each radar client given the host panel and its definition's
// icon), their billboards bound, on a ring of radius 20 around a camera
// orbiting inside it. One frame is the per-frame work of the 30 billboards
// and 30 radar clients as the frame loop calls it: the camera goes to the
// frame's place on its orbit, then the billboards' updates, then after the
// frame's updates each billboard's turn to the camera and each client's
// icon placement (edge point, icon shown or hidden, anchors and face), for
// the components active and enabled as the side of the pair begins. That
// side first gives every enemy one HP change, as a fight does, so every
// billboard shows its HP bar throughout.
// Target: 4 µs a frame. Its peer, Billboards/30/flat, takes the same camera
// places and computes the 30 camera-frame edge points by the placement rule
// and the 30 billboards' look rotations in a plain loop; interleaved pairs,
// the median of the pair ratios at most 3.

constexpr int kEnemies = 30;
constexpr float kRadarRadius = 1;  // the content's m_TemplateRadius

// A place of the camera on its orbit.
struct CameraPlace {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// The camera's places over one turn of its orbit, a frame apart: radius
// 10 at height 5, looking at the ring's centre.
std::vector<CameraPlace> Orbit() {
    std::vector<CameraPlace> places;
    for (float a = 0; a < 6.2831853f; a += 0.02f) {
        const engine::Vector3 at{10 * std::cos(a), 5, 10 * std::sin(a)};
        places.push_back({at, engine::Quaternion::LookRotation(engine::Vector3::zero - at)});
    }
    return places;
}

// The edge points, by the placement rule computed directly, of the world
// points seen from a camera place; (NaN, NaN) where no icon shows.
void FlatRadar(const engine::Camera& camera, const CameraPlace& place, const std::vector<engine::Vector3>& points,
               std::vector<engine::Vector2>& out) {
    const engine::Quaternion toLocal = engine::Quaternion::Inverse(place.rotation);
    const float slope = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180), aspect = camera.aspect();
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vector3 p = toLocal * (points[i] - place.position);
        const float ax = std::fabs(p.x), ay = std::fabs(p.y), h = std::fabs(p.z) * slope, w = h * aspect;
        const bool inView = p.z >= camera.nearClipPlane && ax <= w + kRadarRadius && ay <= h + kRadarRadius;
        if (inView || (ay * 1048576 <= h && ax * 1048576 <= w)) {
            out[i] = {NAN, NAN};
        } else if (ay * w > ax * h) {
            out[i] = {h * p.x / (w * ay), p.y < 0 ? -1.0f : 1.0f};
        } else {
            out[i] = {p.x < 0 ? -1.0f : 1.0f, h * ax > 0 ? w * p.y / (h * ax) : 0};
        }
    }
}

// Each billboard's look rotation for a camera place, in a plain loop.
void FlatLooks(const CameraPlace& place, const std::vector<engine::Vector3>& positions,
               std::vector<engine::Quaternion>& out) {
    const engine::Vector3 forward = place.rotation * engine::Vector3::forward, up = place.rotation * engine::Vector3::up;
    for (size_t i = 0; i < positions.size(); ++i)
        out[i] = engine::Quaternion::LookRotation(positions[i] + forward - positions[i], up);
}

// The 30 enemies with their billboards and radar clients.
class EnemyRing {
public:
    EnemyRing() {
        const std::string content = BD_CONTENT_DIR;
        engine::ProjectSettings::Load(content + "/config/project.json").Apply();
        engine::Folders::SetContentRoot(content);
        m_App.AddModule<engine::AnimationModule>();
        m_Loader.Install();
        TextResLang::findTextResInstance(engine::Resources::Load<LanguageString>("textres/TextRes"));  // the names
        engine::Screen::SetResolution(1280, 720);
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        eye->SetTag(engine::Camera::kMainCameraTag);
        camera = eye->AddComponent<engine::Camera>();
        auto* panel = static_cast<engine::RectTransform*>(
            engine::GameObject::Create<engine::RectTransform>("UnitRadarRoot")->transform());
        panel->SetPlacement({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Unit* tmpl = engine::Resources::Load<Unit>("Combat/Units/WaveEnemy");
        engine::GameObject* npcs = engine::Resources::Load("Combat/NPCs");
        const auto npc = [npcs](const char* name) -> NPCInfo* {
            engine::Transform* t = npcs ? npcs->transform()->Find(name) : nullptr;
            return t ? t->gameObject()->GetComponent<NPCInfo>() : nullptr;
        };
        NPCInfo* grunt = npc("Grunt");
        NPCInfo* boss = npc("Boss");
        if (!tmpl || !grunt || !boss) return;
        for (int i = 0; i < kEnemies; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kEnemies;
            Unit* unit = engine::Instantiate(tmpl, {20 * std::cos(a), 0, 20 * std::sin(a)},
                                             engine::Quaternion::Euler(0, -a * 57.29578f, 0));
            NPCInfo* info = i == 0 ? boss : grunt;
            unit->gameObject()->GetComponent<NPCAttribCPN>()->npcInfo = info;
            auto* radar = unit->gameObject()->GetComponent<UIUnitRadarClient>();
            radar->Init(panel, info->radarObjectPrefab.Get());
            units.push_back(unit);
            boards.push_back(unit->gameObject()->GetComponentInChildren<BattleUnitBillboard>(true));
            clients.push_back(radar);
        }
        for (int i = 0; i < 20 && !Bound(); ++i) engine::Application::StepFrame(kFrame);
        for (Unit* u : units) {
            positions.push_back(u->transform()->position());
            m_FullHp.push_back(u->stats()->CurHpDec());
        }
        for (BattleUnitBillboard* b : boards) boardPositions.push_back(b->transform()->position());
    }
    bool Bound() const {
        if (boards.size() != kEnemies) return false;
        for (const BattleUnitBillboard* b : boards)
            if (!b || !b->m_Inited) return false;
        return true;
    }
    // One HP change of every enemy, between two values below its full HP,
    // then the frame loop's lists.
    void Hit() {
        ++m_Hits;
        for (size_t i = 0; i < units.size(); ++i)
            units[i]->stats()->SetCurHpDec(m_FullHp[i] - UnitAttribCPN::CUR_HP_SCALE * (1 + (m_Hits & 1)));
        TakeLists();
    }
    // The components the frame loop calls this frame and the next ones:
    // those active and enabled now (a side's frames are all taken before
    // any HP bar's time runs out, so the lists hold through a side).
    void TakeLists() {
        m_Updated.clear();
        m_Placed.clear();
        for (BattleUnitBillboard* b : boards)
            if (b->isActiveAndEnabled()) m_Updated.push_back(b);
        for (UIUnitRadarClient* c : clients)
            if (c->isActiveAndEnabled()) m_Placed.push_back(c);
    }
    void Frame(const CameraPlace& place) {
        engine::Transform* eye = camera->transform();
        eye->SetPosition(place.position);
        eye->SetRotation(place.rotation);
        for (BattleUnitBillboard* b : m_Updated) b->OnFrame();
        for (BattleUnitBillboard* b : m_Updated) b->OnLateFrame();
        for (UIUnitRadarClient* c : m_Placed) c->OnLateFrame();
    }
    int Showing() const {
        int n = 0;
        for (const BattleUnitBillboard* b : boards) n += b->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }

    engine::Camera* camera = nullptr;
    std::vector<Unit*> units;
    std::vector<BattleUnitBillboard*> boards;
    std::vector<UIUnitRadarClient*> clients;
    std::vector<engine::Vector3> positions, boardPositions;

private:
    engine::Application m_App;
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
    std::vector<BattleUnitBillboard*> m_Updated;
    std::vector<UIUnitRadarClient*> m_Placed;
    std::vector<int> m_FullHp;  // each enemy's HP at the start, in hundredths
    int m_Hits = 0;
};

// Whether the frame just run agrees with the flat peer for the same place:
// every billboard's rotation, every icon shown where an edge point is and
// placed on it, hidden where none is.
bool AgreesWithFlat(const EnemyRing& ring, const std::vector<engine::Vector2>& edges,
                    const std::vector<engine::Quaternion>& looks) {
    for (size_t i = 0; i < ring.boards.size(); ++i)
        if (engine::Quaternion::Angle(ring.boards[i]->transform()->rotation(), looks[i]) > 0.01f) return false;
    for (size_t i = 0; i < ring.clients.size(); ++i) {
        const UIUnitRadarIcon* shown = ring.clients[i]->m_RadarObjectInst.Get();
        const bool on = shown && shown->gameObject()->activeSelf();
        const bool agree = on ? std::fabs(shown->rectTransform->anchorMin().x - (edges[i].x + 1) * 0.5f) < 1e-4f &&
                                    std::fabs(shown->rectTransform->anchorMin().y - (edges[i].y + 1) * 0.5f) < 1e-4f
                              : std::isnan(edges[i].x);
        if (!agree) return false;
    }
    return true;
}

void BM_Billboards(benchmark::State& state) {
    EnemyRing ring;
    if (!ring.Bound()) {
        state.SkipWithError("the enemies' billboards did not bind");
        return;
    }
    const std::vector<CameraPlace> orbit = Orbit();
    std::vector<engine::Vector2> edges(kEnemies);
    std::vector<engine::Quaternion> looks(kEnemies);
    const auto flat = [&](const CameraPlace& place) {
        FlatRadar(*ring.camera, place, ring.positions, edges);
        FlatLooks(place, ring.boardPositions, looks);
        benchmark::DoNotOptimize(edges.data());
        benchmark::DoNotOptimize(looks.data());
    };
    ring.Hit();
    for (const CameraPlace& place : {orbit[0], orbit[orbit.size() / 3], orbit[2 * orbit.size() / 3]}) {
        ring.Frame(place);
        flat(place);
        if (ring.Showing() != kEnemies || !AgreesWithFlat(ring, edges, looks)) {
            state.SkipWithError("the billboards and radar clients disagree with their flat peer");
            return;
        }
    }
    constexpr int kFramesPerSide = 50;  // one side of a pair: enough frames for the clock
    size_t next = 0;
    for (auto _ : state) {
        if (next % kFramesPerSide == 0) ring.Hit();
        ring.Frame(orbit[next++ % orbit.size()]);
    }
    size_t ours = 0, peer = 0;
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 400, [&] { ring.Hit(); },
        [&] {
            for (int i = 0; i < kFramesPerSide; ++i) ring.Frame(orbit[ours++ % orbit.size()]);
        },
        [] {},
        [&] {
            for (int i = 0; i < kFramesPerSide; ++i) flat(orbit[peer++ % orbit.size()]);
        });
    if (ring.Showing() != kEnemies) {
        state.SkipWithError("a billboard hid while it was timed");
        return;
    }
    state.counters["billboards_shown"] = ring.Showing();
    state.counters["radar_icons"] = UIUnitRadarClient::ShownIconCount();
    state.counters["frame_us"] = f.oursMedian / kFramesPerSide * 1e6;
    state.counters["target_us"] = 4;
    state.counters["flat_frame_us"] = f.peerMedian / kFramesPerSide * 1e6;
    state.counters["vs_flat_median"] = f.medianRatio;
    state.counters["vs_flat_target"] = 3;
}
BENCHMARK(BM_Billboards)->Name("Billboards/30/engine")->Unit(benchmark::kMicrosecond);

}  // namespace
