// Effect programme and sound switch costs, each against its plain peer, as
// interleaved pairs (median of the pair ratios; see PairedTiming.h):
// - ProgrammeTimeline/200: 200 programmes of 8 timed events stepped through
//   10 s of frames, against a plain loop calling the same bound events from
//   sorted time lists in the same frames. Target: at most 2x.
// - ConfigSwitch/100: the effect switch turned off and on with 100 wrapped
//   sources playing, against 100 plain Stop/Play pairs. Target: at most 3x.
// - AfterImages/steady: 16 after-image trails on visible skinned bodies
//   sampling for 10 s at 60 frames a second (spares reused), against the
//   same frames making the same number of after-images as fresh copies
//   (mesh baked, materials copied) destroyed when they fade. Both sides
//   step the same frames, so the target is read on each side's time over
//   the frames alone (timed beside them): at most 1/3 (recycling at least
//   3x faster); the plain paired median is printed as well.
// - Ribbon/build/32: a 32-sample ribbon rebuilt as a camera draws it,
//   against a plain loop filling the same arrays. Target: at most 1.5x.
// - CombinerRebuild/3parts: a merge of a 2000-vertex body and three parts
//   of 500 vertices, against a plain loop appending the same vertex,
//   weight and index arrays into a mesh. Target: at most 2x.
// - MeshEditor/roundtrip/10k: loading and saving the editor data of a
//   10,000-vertex mesh, against copying its channel arrays into another
//   mesh. Target: at most 3x.
// - CanvasParticles/500: one rebuild of an interface particle graphic
//   drawing 500 billboard particles, against a plain loop writing the same
//   2,000 vertices and 1,000 triangles from the same particles. Target: at
//   most 1.5x.
// - RotationFix/500: the particle rotation fix over 500 moving particles,
//   against a plain loop turning the same particle array in place. Target:
//   at most 1.5x.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "engine/content/assets/AssetStore.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "fx/mesh/MeshEditorData.h"
#include "fx/mesh/SkinnedMeshCombiner.h"
#include "fx/sfx/ConfigControlledSFX.h"
#include "fx/unit/ParticleProgramme.h"
#include "fx/unit/Trail3D.h"
#include "fx/unit/TrailMesh.h"
#include "fx/arena/ZestrunParticleRotationFix.h"
#include "fx/ui/CanvasParticleGraphic.h"

namespace {

// Looks at the first character only, so "1" and "10" both ask for the short run, while an unset
// variable, an empty one or "0" gives the full run. The benchmarks below call it to choose their
// counts of frames, rounds and pairs, never the shape of the data.
bool ShortRun() {
    const char* v = std::getenv("BD_BENCH_SHORT");
    return v && v[0] == '1';
}

// The settings' preferences go to a folder of this run's own.
struct PrefsFolder {
    // The process id in the name keeps two runs started side by side out of each other's folder.
    // The path is set before Preferences::Reset here, and the destructor resets before it takes
    // the path away, so both resets happen while the path points at this folder.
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
        // The error_code form of remove_all reports a failed delete through ec, which is ignored;
        // the other form could throw filesystem_error out of a destructor and end the program.
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

constexpr int kEvents = 8;
// 5 and 8 share no factor, so (i * 5) % 8 visits 0, 5, 2, 7, 4, 1, 6, 3 and no two events share a
// time. The times run from 0.3 s to 0.3 + 7 * 1.1 = 8.0 s, inside the 10 s run. In the 1 s short
// run only the first one, at 0.3 s, falls due.
constexpr float EventTime(int i) { return 0.3f + 1.1f * static_cast<float>((i * 5) % kEvents); }  // unsorted

// The peer's name goes into the counter names: "sorted_list" gives sorted_list_ms,
// vs_sorted_list_median and vs_sorted_list_target_max. A ratio equal to the target still counts as
// within it. Missing the target only changes the label and does not fail the run.
void Report(benchmark::State& state, const bench::PairedFigures& f, const char* peer, double target) {
    state.counters["ours_ms"] = f.oursMedian * 1e3;
    state.counters[std::string(peer) + "_ms"] = f.peerMedian * 1e3;
    state.counters[std::string("vs_") + peer + "_median"] = f.medianRatio;
    state.counters[std::string("vs_") + peer + "_target_max"] = target;
    state.SetLabel(f.medianRatio <= target ? "within target" : "over target");
}

// Both sides step the same number of frames in a freshly built application, so the cost of the
// frames themselves sits in both times. What differs is who runs the events: the programmes during
// StepFrame, or the peer's loop after it.
void BM_ProgrammeTimeline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int frames = ShortRun() ? 60 : 600;  // 1 s or 10 s at 60 frames a second
    PrefsFolder prefs;
    std::unique_ptr<engine::Application> app;
    long calls = 0;
    std::vector<std::vector<std::pair<float, engine::BoundEvent<>>>> lists;

    auto prepareOurs = [&] {
        // The old application is destroyed before the next is constructed. Assigning the new one
        // directly would build it first, and two would exist at once.
        app.reset();
        app = std::make_unique<engine::Application>();
        for (int p = 0; p < count; ++p) {
            auto* programme = engine::GameObject::Create("Effect")->AddComponent<ParticleProgramme>();
            programme->kilnEventsNonParam.resize(1);
            // The listener only counts, so the time measured is that of reaching the event and not
            // of work done in it. The eight timed actions of a programme all name the same event.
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
        // Throws away the lists of the previous pair, so listeners do not pile up from one pair to
        // the next.
        lists.assign(static_cast<size_t>(count), {});
        for (auto& list : lists) {
            for (int i = 0; i < kEvents; ++i) {
                list.emplace_back(EventTime(i), engine::BoundEvent<>());
                list.back().second.AddListener([&calls] { ++calls; });
            }
            // The peer's loop stops at the first event that is not yet due, which is right only
            // when the times ascend. The comparison reads the times alone; the bound events take
            // no part in it.
            std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        }
    };
    auto peer = [&] {
        const long before = calls;
        std::vector<size_t> next(lists.size(), 0);
        // Read before the first step, so elapsed counts from the start of this run whatever the
        // clock shows at that point.
        const float start = engine::Time::time();
        for (int f = 0; f < frames; ++f) {
            engine::Application::StepFrame(1.0 / 60);
            const float elapsed = engine::Time::time() - start;
            // next[l] is a cursor that only moves forward, so an event is invoked once per run.
            // The inner loop is a while so that several events falling due within one frame all
            // run in that frame. A list with nothing due costs one comparison.
            for (size_t l = 0; l < lists.size(); ++l)
                while (next[l] < lists[l].size() && lists[l][next[l]].first <= elapsed) lists[l][next[l]++].second.Invoke();
        }
        peerRuns = calls - before;
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 3 : 15, prepareOurs, ours, preparePeer, peer);
    // The programmes' listeners refer to calls, which is declared after app and would be destroyed
    // before it. Dropping the application here ends them while the counter still exists.
    app.reset();
    // Both sides must have run the same events for the figures to compare.
    if (oursRuns != peerRuns) state.SkipWithError("the programmes and the sorted lists ran different events");
    // For the sorted lists the full run comes to 200 * 8 = 1600 events, and the short run to 200,
    // one for each list.
    state.counters["events_per_side"] = static_cast<double>(oursRuns);
    Report(state, f, "sorted_list", 2.0);
}
// Iterations(1) makes the state loop run once. The repetition is done inside TimePairs, whose
// figures would otherwise be measured again and overwritten on each further iteration.
BENCHMARK(BM_ProgrammeTimeline)->Name("ProgrammeTimeline")->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ConfigSwitch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // One round is an off and an on. With 100 sources and 50 rounds the plain side makes 5000 Stop
    // and 5000 Play calls for one timed run.
    const int rounds = ShortRun() ? 5 : 50;  // switches per timed side
    PrefsFolder prefs;
    engine::Application app;
    engine::AudioClip clip(4);
    clip.SetName("Hum");
    std::vector<ConfigControlledSFX*> wrapped;
    std::vector<engine::AudioSource*> plain;
    for (int i = 0; i < count; ++i) {
        // Wrapped and plain sources are created in turn and live in the same application. Both
        // groups are therefore present while either side is timed, and neither gains from a
        // smaller scene.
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
    // Given as the prepare step for both sides, so that each timed run begins with the recorder
    // cleared and not with what the other side left in it.
    auto clear = [] { engine::AudioRecorder::Clear(); };
    auto ours = [&] {
        for (int r = 0; r < rounds; ++r) {
            // A round ends with the setting on, which is also the state the next round and the
            // next pair start from. Ending on off would leave the next run's first switch with
            // nothing to change.
            sfx.Value(false);
            sfx.Value(true);
        }
    };
    auto peer = [&] {
        for (int r = 0; r < rounds; ++r) {
            // Two passes, all stops and then all plays, follow the order of the setting, which
            // goes off for the whole group before it comes on again. Stopping and restarting one
            // source at a time would be a different sequence.
            for (engine::AudioSource* s : plain) s->Stop();
            for (engine::AudioSource* s : plain) s->Play();
        }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 101, clear, ours, clear, peer);
    // The clip is a local declared after the application, so it is destroyed first. Both groups
    // let go of it here, before the function ends, so that no source still points at it while the
    // application is torn down.
    for (auto* s : plain) s->SetClip(nullptr);
    for (auto* w : wrapped) w->targetAudio->SetClip(nullptr);
    Report(state, f, "plain_stop_play", 3.0);
}
BENCHMARK(BM_ConfigSwitch)->Name("ConfigSwitch")->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- after-images and ribbons ------------------------------------------------

// A scene of `count` skinned bodies of 200 vertices in front of a camera,
// and an after-image template with one material and one fading colour.
struct AfterImageScene {
    explicit AfterImageScene(int count) {
        engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        engine::Mesh* mesh = engine::Mesh::Create();
        std::vector<engine::Vector3> vertices;
        // Vertices lie in rows of ten, 0.1 apart: vertex 37 is at (0.7, 0.3, 0). The division i /
        // 10 is an integer one on purpose, as it gives the row.
        for (int i = 0; i < 200; ++i) vertices.emplace_back(float(i % 10) * 0.1f, float(i / 10) * 0.1f, 0);
        mesh->SetVertices(vertices);
        engine::Material* skin = engine::Material::Create();
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Body");
            // Bodies stand in rows of four: with 16 of them x and y run from -2 to 1 at a depth of
            // 20. The peer asks isVisible before it takes an image, so a body moved out of the
            // camera's view would change its count.
            go->transform()->SetPosition({float(i % 4) - 2, float(i / 4) - 2, 20});
            auto* r = go->AddComponent<engine::SkinnedMeshRenderer>();
            r->SetSharedMesh(mesh);
            r->SetSharedMaterials({skin, skin});
            bodies.push_back(r);
        }
        engine::GameObject* t = engine::GameObject::Create("AfterImage");
        // The template stays inactive, so it is no after-image itself. Copies made from it have to
        // be switched on, as CopyAndDestroy::Take does.
        t->SetActive(false);
        sample = t->AddComponent<TrailMeshSample>();
        sample->meshFilter = t->AddComponent<engine::MeshFilter>();
        sample->targetRenderer = t->AddComponent<engine::MeshRenderer>();
        sample->targetRenderer->SetSharedMaterial(engine::Material::Create());
        sample->materialColorEndProperty.push_back({"_TintColor", engine::Color::white, engine::Color(1, 1, 1, 0)});
    }
    std::vector<engine::SkinnedMeshRenderer*> bodies;
    TrailMeshSample* sample = nullptr;
};

// The peer: after-images made as fresh copies and destroyed when they fade.
struct CopyAndDestroy {
    struct Live {
        engine::GameObject* go;
        float madeAt;
    };
    // Makes one after-image with nothing reused: a new object from the template, a new mesh baked
    // from the body and a cloned material. The mesh is created apart from the object, so Trim has
    // to destroy both. The time passed as now becomes the start of its fade.
    void Take(engine::SkinnedMeshRenderer* body, TrailMeshSample* tmpl, float now) {
        engine::Transform* from = body->transform();
        TrailMeshSample* s = engine::Instantiate(tmpl, from->position(), from->rotation());
        s->gameObject()->SetActive(true);
        engine::Mesh* mesh = engine::Mesh::Create();
        body->BakeMesh(mesh);
        s->meshFilter->SetSharedMesh(mesh);
        std::vector<engine::Material*> own = s->targetRenderer->materials();
        // The template is given a single material, so the list is widened to two slots; the empty
        // second one is filled with the clone before the list goes back to the renderer.
        own.resize(2, nullptr);
        own[1] = tmpl->MaterialTemplate()->Clone();
        s->targetRenderer->SetMaterials(own);
        live.push_back({s->gameObject(), now});
        // Counts images ever made and is not lowered by Trim, so it can be compared with the
        // trails' samplesTaken at the end.
        ++made;
    }
    // Destroys what has faded and closes the gaps in place. kept never passes the entry being
    // read, so nothing unread is overwritten. With three entries of which the first has faded, the
    // second and third move to places 0 and 1 and the list shrinks to 2; the order, oldest first,
    // is kept.
    void Trim(float now, float fade) {
        size_t kept = 0;
        for (const Live& l : live) {
            if (now - l.madeAt >= fade) {
                // The mesh is reached through the object's filter, so it is looked up before the
                // object is handed to Destroy.
                engine::Mesh* mesh = l.go->GetComponent<engine::MeshFilter>()->sharedMesh();
                engine::Object::Destroy(mesh);
                engine::Object::Destroy(l.go);
            } else {
                live[kept++] = l;
            }
        }
        live.resize(kept);
    }
    std::vector<Live> live;
    long made = 0;
};

// The timing has two parts: ours against the copying peer, and the bare frames against themselves.
// The second is subtracted from both sides of the first, because stepping the scene is a cost they
// share and would pull the plain ratio towards 1.
void BM_AfterImagesSteady(benchmark::State& state) {
    constexpr int kTrails = 16;
    const int frames = ShortRun() ? 60 : 600;  // 1 s or 10 s at 60 frames a second
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<AfterImageScene> scene;
    std::vector<TrailMesh*> trails;
    long oursTaken = 0, peerTaken = 0;
    auto prepareOurs = [&] {
        // The scene and the trails list hold plain pointers to objects of the application, so they
        // are dropped and refilled whenever it is replaced.
        scene.reset();
        app.reset();
        app = std::make_unique<engine::Application>();
        scene = std::make_unique<AfterImageScene>(kTrails);
        trails.clear();
        for (engine::SkinnedMeshRenderer* body : scene->bodies) {
            auto* t = engine::GameObject::Create("Trail")->AddComponent<TrailMesh>();
            t->trailSampleTemplate = scene->sample;
            t->sourceRenderer = body;
            t->isTakingSample = true;
            trails.push_back(t);
        }
    };
    auto ours = [&] {
        for (int f = 0; f < frames; ++f) engine::Application::StepFrame(1.0 / 60);
        // Set to zero on every run, since the trails are new for each pair; the number left at the
        // end is that of the last pair alone.
        oursTaken = 0;
        for (TrailMesh* t : trails) oursTaken += t->samplesTaken();
    };
    CopyAndDestroy plain;
    auto preparePeer = [&] {
        scene.reset();
        app.reset();
        app = std::make_unique<engine::Application>();
        scene = std::make_unique<AfterImageScene>(kTrails);
        // The previous records point at objects that went away with the old application. Starting
        // from an empty value drops them untouched and sets made back to 0.
        plain = CopyAndDestroy();
    };
    auto peer = [&] {
        // The same sampling rule: at most every 0.08 s, at most 7 live each, a visible source.
        std::vector<float> last(scene->bodies.size(), 0);
        for (int f = 0; f < frames; ++f) {
            engine::Application::StepFrame(1.0 / 60);
            const float now = engine::Time::time();
            // Trimming comes before sampling, so images that have just faded free their places
            // within the same frame. The limit is on the total, 7 * 16 = 112 live images. At 60
            // frames a second the 0.08 s gap is met every fifth frame or so (5 / 60 = 0.083),
            // which with a 0.5 s fade keeps about six live per body, some 96 in all.
            plain.Trim(now, 0.5f);
            for (size_t b = 0; b < scene->bodies.size(); ++b)
                if (scene->bodies[b]->isVisible() && now - last[b] >= 0.08f && plain.live.size() < 7 * scene->bodies.size()) {
                    plain.Take(scene->bodies[b], scene->sample, now);
                    last[b] = now;
                }
        }
        peerTaken = plain.made;
    };
    // The frames alone (the same scene and trails, not sampling), timed
    // against themselves: both sides above pay them, so the after-image
    // costs compared are each side's time over this.
    auto prepareFrames = [&] {
        prepareOurs();
        // Sampling is switched off before the first frame is stepped, while the trails themselves
        // stay in the scene, so their own per-frame cost remains part of the base.
        for (TrailMesh* t : trails) t->isTakingSample = false;
    };
    auto framesOnly = [&] {
        for (int f = 0; f < frames; ++f) engine::Application::StepFrame(1.0 / 60);
    };
    bench::PairedFigures f{}, base{};
    for (auto _ : state) {
        f = bench::TimePairs(ShortRun() ? 3 : 9, prepareOurs, ours, preparePeer, peer);
        // The same function stands on both sides, so the two medians measure one quantity;
        // MedianOf then joins them into a single frame cost.
        base = bench::TimePairs(ShortRun() ? 1 : 3, prepareFrames, framesOnly, prepareFrames, framesOnly);
    }
    scene.reset();
    app.reset();
    // SkipWithError does not leave the function. The lines below still fill in the counters, but
    // the run is reported as an error.
    if (oursTaken != peerTaken) state.SkipWithError("the two sides made different numbers of after-images");
    const double frameCost = bench::MedianOf({base.oursMedian, base.peerMedian});
    // Suppose ours takes 120 ms, the peer 190 ms and the frames alone 100 ms. The plain ratio is
    // 0.63, but over the frames it is 20 / 90 = 0.22, which is within the target of a third.
    const double oursOver = f.oursMedian - frameCost, peerOver = f.peerMedian - frameCost;
    state.counters["after_images"] = static_cast<double>(oursTaken);
    state.counters["frames_only_ms"] = frameCost * 1e3;
    state.counters["recycled_over_frames_ms"] = oursOver * 1e3;
    state.counters["copied_over_frames_ms"] = peerOver * 1e3;
    const double overRatio = peerOver > 0 ? oursOver / peerOver : 0;
    state.counters["vs_copy_destroy_over_frames"] = overRatio;
    Report(state, f, "copy_destroy", 1.0 / 3);
    // Replaces the label Report has just set from the plain ratio, so the verdict shown is the one
    // over the frames. The order of these two calls matters.
    state.SetLabel(overRatio <= 1.0 / 3 ? "over the frames: within target" : "over the frames: over target");
}
BENCHMARK(BM_AfterImagesSteady)->Name("AfterImages/steady")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RibbonBuild(benchmark::State& state) {
    const int samples = static_cast<int>(state.range(0));
    const int builds = ShortRun() ? 200 : 5000;
    engine::Application app;
    engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    engine::GameObject* blade = engine::GameObject::Create("Blade");
    // The blade is inactive while its components are added and the trail's fields are filled in,
    // so the trail first becomes active with its final settings.
    blade->SetActive(false);
    blade->transform()->SetPosition({0, 0, 10});
    auto* filter = blade->AddComponent<engine::MeshFilter>();
    blade->AddComponent<engine::MeshRenderer>();
    auto* trail = blade->AddComponent<Trail3D>();
    trail->outwardLocalPos = {0, 1, 0};
    trail->sampleSize = samples;
    // Sampling 32 frames takes about 0.53 s, far less than this fade, so the first samples are not
    // yet old when the builds are timed. The peer divides by the same 10 when it works out its
    // fade; change both together.
    trail->fadeOutTime = 10;
    trail->isTakingSample = true;
    blade->SetActive(true);
    for (int i = 0; i < samples; ++i) {
        blade->transform()->SetPosition({float(i) * 0.1f, 0, 10});
        engine::Application::StepFrame(1.0 / 60);
    }
    // Neither timed side steps a frame, so the clock and the points stand still and every build
    // works on the same input.
    trail->isTakingSample = false;
    // The peer fills the same arrays from the same points in a plain loop.
    std::vector<engine::Vector3> out(static_cast<size_t>(samples)), in(static_cast<size_t>(samples));
    std::vector<float> times(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        // The blade is not rotated, so its outward point (0, 1, 0) lies one unit above its
        // position: sample 3 has its outer point at (0.3, 1, 10) and its inner one at (0.3, 0,
        // 10).
        out[size_t(i)] = {float(i) * 0.1f, 1, 10};
        in[size_t(i)] = {float(i) * 0.1f, 0, 10};
        times[size_t(i)] = float(i) / 60;
    }
    engine::Mesh* plainMesh = engine::Mesh::Create();
    const engine::Transform* t = blade->transform();
    auto ours = [&] {
        for (int b = 0; b < builds; ++b) trail->OnBeforeDraw(*camera);
    };
    auto peer = [&] {
        const float now = engine::Time::time();
        for (int b = 0; b < builds; ++b) {
            const size_t n = out.size();
            plainMesh->Clear();
            auto& v = plainMesh->m_Vertices;
            auto& uv = plainMesh->m_UV;
            auto& c = plainMesh->m_Colors;
            auto& tri = plainMesh->m_Triangles;
            v.resize(2 * n);
            uv.resize(2 * n);
            c.resize(2 * n);
            // Each sample gives two vertices and each pair of neighbours two triangles: 32 samples
            // make 64 vertices and 31 * 6 = 186 indices. n is unsigned, so at least one sample is
            // needed or n - 1 would wrap round.
            tri.resize(6 * (n - 1));
            for (size_t k = 0; k < n; ++k) {
                const float f = (now - times[k]) / 10;
                // The points are held in world space and the mesh in the blade's own space, so
                // they are converted on every build, against wherever the blade stands now.
                v[2 * k] = t->InverseTransformPoint(out[k]);
                v[2 * k + 1] = t->InverseTransformPoint(in[k]);
                uv[2 * k] = {f, 1};
                uv[2 * k + 1] = {f, 0};
                c[2 * k] = engine::Color::LerpUnclamped(engine::Color::white, engine::Color::clear, f);
                c[2 * k + 1] = engine::Color::LerpUnclamped(engine::Color::white, engine::Color::clear, f);
            }
            for (size_t j = 0; j + 1 < n; ++j) {
                const int32_t s = int32_t(2 * j);
                // Quad j uses vertices 2j to 2j + 3. For j = 1 the triangles are 2, 3, 4 and 4, 3,
                // 5; they share the edge 3-4 and wind the same way.
                int32_t* p = &tri[6 * j];
                p[0] = s, p[1] = s + 1, p[2] = s + 2, p[3] = s + 2, p[4] = s + 1, p[5] = s + 3;
            }
            plainMesh->RecalculateBounds();
        }
    };
    auto none = [] {};
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 41, none, ours, none, peer);
    if (filter->sharedMesh()->vertexCount() != plainMesh->vertexCount())
        state.SkipWithError("the ribbon and the plain loop built different meshes");
    Report(state, f, "plain_loop", 1.5);
}
BENCHMARK(BM_RibbonBuild)->Name("Ribbon/build")->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- mesh combiner and editor data -------------------------------------------

// A skinned mesh of `n` vertices in a strip of triangles, each vertex on one
// of `bones` bones, with one bind pose per bone.
engine::Mesh* StripMesh(int n, int bones) {
    engine::Mesh* m = engine::Mesh::Create();
    std::vector<engine::Vector3> v(static_cast<size_t>(n));
    std::vector<engine::BoneWeight> w(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        v[size_t(i)] = {float(i % 10), float(i / 10), 0};
        w[size_t(i)] = {i % bones, (i + 1) % bones, 0, 0, 0.75f, 0.25f, 0, 0};
    }
    std::vector<int32_t> tri;
    for (int i = 0; i + 2 < n; ++i) tri.insert(tri.end(), {i, i + 1, i + 2});
    m->SetVertices(std::move(v));
    m->SetBoneWeights(std::move(w));
    m->SetBindposes(std::vector<engine::Matrix4x4>(size_t(bones), engine::Matrix4x4::identity));
    m->SetIndices(std::move(tri), engine::MeshTopology::Triangles, 0);
    return m;
}

void BM_CombinerRebuild(benchmark::State& state) {
    engine::Application app;
    engine::GameObject* root = engine::GameObject::Create("Character");
    std::vector<engine::Transform*> bones;
    for (int i = 0; i < 20; ++i) bones.push_back(engine::GameObject::Create("Bone", root->transform())->transform());
    engine::Material* skinMat = engine::Material::Create();
    const auto skin = [&](engine::Mesh* mesh, engine::Material* mat, std::vector<engine::Transform*> b) {
        auto* s = engine::GameObject::Create("Part", root->transform())->AddComponent<engine::SkinnedMeshRenderer>();
        s->SetSharedMesh(mesh);
        s->SetSharedMaterials({mat});
        s->SetBones(b);
        return s;
    };
    engine::Mesh* bodyMesh = StripMesh(2000, 16);  // the body draws the merge, so its own mesh is kept here
    engine::SkinnedMeshRenderer* body = skin(bodyMesh, skinMat, {bones.begin(), bones.begin() + 16});
    std::vector<engine::SkinnedMeshRenderer*> parts;
    // Part p uses bones 14 + p to 17 + p, while the body has 0 to 15. Part 0 shares two bones with
    // the body, part 1 shares one and part 2 none, so the merge meets both shared and new bones.
    // Part 0 also has the body's material, and the other two have their own.
    for (int p = 0; p < 3; ++p)
        parts.push_back(skin(StripMesh(500, 4), p == 0 ? skinMat : engine::Material::Create(),
                             {bones.begin() + 14 + p, bones.begin() + 18 + p}));
    engine::GameObject* holder = engine::GameObject::Create("Combiner", root->transform());
    holder->SetActive(false);
    auto* combiner = holder->AddComponent<Zestrun::SkinnedMeshCombiner>();
    combiner->primaryPart = body;
    for (engine::SkinnedMeshRenderer* s : parts) combiner->parts.push_back({s, true});
    holder->SetActive(true);
    engine::Mesh* plain = engine::Mesh::Create();
    const int merges = ShortRun() ? 10 : 50;
    auto ours = [&] {
        for (int i = 0; i < merges; ++i) {
            combiner->SetPartOn(parts[0]);
            combiner->RebuildMesh();
        }
    };
    auto peer = [&] {
        for (int i = 0; i < merges; ++i) {
            std::vector<engine::Vector3> v(bodyMesh->vertices());
            std::vector<engine::BoneWeight> w(bodyMesh->boneWeights());
            std::vector<int32_t> tri(bodyMesh->GetIndices(0));
            for (engine::SkinnedMeshRenderer* s : parts) {
                const engine::Mesh* m = s->sharedMesh();
                // Read before the part's vertices are appended, since it is the place where they
                // will start: 2000, 2500 and 3000 for the three parts. A part's index 7 thus
                // becomes 2007 in the first. The bone weights are appended as they are, without
                // renumbering the bones.
                const int32_t offset = int32_t(v.size());
                v.insert(v.end(), m->vertices().begin(), m->vertices().end());
                w.insert(w.end(), m->boneWeights().begin(), m->boneWeights().end());
                for (int32_t index : m->GetIndices(0)) tri.push_back(index + offset);
            }
            plain->Clear();
            plain->SetVertices(std::move(v));
            plain->SetBoneWeights(std::move(w));
            plain->SetIndices(std::move(tri), engine::MeshTopology::Triangles, 0);
            plain->RecalculateBounds();
        }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 41, ours, peer);
    // The null test comes first so that a combiner without a result ends in the error and not in a
    // null dereference. The expected count is 2000 + 3 * 500 = 3500.
    if (!combiner->combinedMesh() || combiner->combinedMesh()->vertexCount() != plain->vertexCount())
        state.SkipWithError("the merge and the plain loop disagree on the vertex count");
    Report(state, f, "plain_loop", 2.0);
}
BENCHMARK(BM_CombinerRebuild)->Name("CombinerRebuild/3parts")->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MeshEditorRoundtrip(benchmark::State& state) {
    engine::Application app;
    const int n = 10000;
    engine::Mesh* source = StripMesh(n, 8);
    // StripMesh sets only positions, weights, bind poses and indices. Normals, two UV sets and
    // colours are added so that both sides have these channels to carry too.
    source->SetNormals(std::vector<engine::Vector3>(size_t(n), engine::Vector3::up));
    source->SetUVs(0, std::vector<engine::Vector2>(size_t(n), {0.5f, 0.5f}));
    source->SetUVs(1, std::vector<engine::Vector2>(size_t(n), {0.25f, 0.75f}));
    source->SetColors(std::vector<engine::Color>(size_t(n), engine::Color::white));
    engine::Mesh* ourOut = engine::Mesh::Create();
    engine::Mesh* plainOut = engine::Mesh::Create();
    auto* data = engine::GameObject::Create("Editor")->AddComponent<MeshEditorData>();
    const int trips = ShortRun() ? 2 : 10;
    auto ours = [&] {
        for (int i = 0; i < trips; ++i) {
            data->loadMeshData(*source);
            data->saveMeshData(*ourOut);
        }
    };
    auto peer = [&] {
        for (int i = 0; i < trips; ++i) {
            plainOut->Clear();
            plainOut->SetVertices(source->vertices());
            plainOut->SetNormals(source->normals());
            // One buffer serves both UV channels, so its storage can be used again for the second.
            std::vector<engine::Vector2> uv;
            for (int c = 0; c < 2; ++c) {
                source->GetUVs(c, uv);
                plainOut->SetUVs(c, uv);
            }
            plainOut->SetColors32(source->colors32());
            plainOut->SetBoneWeights(source->boneWeights());
            plainOut->SetBindposes(source->bindposes());
            plainOut->SetIndices(source->GetIndices(0), engine::MeshTopology::Triangles, 0);
            plainOut->RecalculateBounds();
        }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 41, ours, peer);
    // Compares the vertex count and the whole index list; the values of the other channels are not
    // compared.
    if (ourOut->vertexCount() != n || ourOut->GetIndices(0) != source->GetIndices(0))
        state.SkipWithError("the round trip lost data");
    Report(state, f, "channel_copy", 3.0);
}
BENCHMARK(BM_MeshEditorRoundtrip)->Name("MeshEditor/roundtrip/10k")->Iterations(1)->Unit(benchmark::kMillisecond);

// --- particles in the interface and the rotation fix --------------------------

// A stopped system of `n` particles spread on a line, moving in varied directions.
engine::ParticleSystem* ParticleLine(int n) {
    engine::GameObject* go = engine::GameObject::Create("Particles");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Stopped before anything else, so that the particles present are those from the Emit call
    // below. The limit is raised to n first, and the long lifetime keeps them from expiring.
    ps->Stop();
    ps->main.maxParticles = n;
    ps->m_StartLifetime.constant = 1000;
    ps->Emit(n);
    std::vector<engine::Particle> all(static_cast<size_t>(n));
    // Emitted particles are read back, changed and written again, so the fields not touched here,
    // such as size and colour, keep what the system gave them.
    ps->GetParticles(all);
    for (int i = 0; i < n; ++i) {
        engine::Particle& p = all[size_t(i)];
        p.position = {float(i % 50) * 0.1f, float(i / 50) * 0.1f, 0};
        // z is 0.5, 1.5 or 2.5 and so never 0, which means no particle is at rest and the rotation
        // fix has every one to turn. The cycles of 7, 5 and 3 share no factor, so a velocity comes
        // back only after 105 particles.
        p.velocity = {float(i % 7) - 3, float(i % 5) - 2, float(i % 3) + 0.5f};
        p.rotation3D = {0, 0, float(i % 90)};
    }
    ps->SetParticles(all, n);
    return ps;
}

void BM_CanvasParticles(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int builds = ShortRun() ? 20 : 400;
    engine::Application app;
    engine::ParticleSystem* ps = ParticleLine(n);
    auto* renderer = ps->gameObject()->AddComponent<engine::ParticleSystemRenderer>();
    engine::Material* material = engine::Material::Create();
    // The store takes over ownership of the texture through the unique_ptr; the pointer it returns
    // is cast back to the type that was handed in.
    material->SetMainTexture(static_cast<engine::Texture2D*>(
        engine::AssetStore::Adopt(std::make_unique<engine::Texture2D>(4, 4))));
    renderer->SetSharedMaterial(material);
    auto* graphic = engine::GameObject::Create<engine::RectTransform>("Graphic")->AddComponent<CanvasParticleGraphic>();
    graphic->sourceParticleSystem = ps;
    // The peer: the same particles read into its own array, the same quads
    // (corners turned by each particle's rotation) written into a mesh.
    std::vector<engine::Particle> particles(static_cast<size_t>(n));
    engine::UIMesh plain;
    // Worked out once, as the graphic does not move during the runs.
    const engine::Matrix4x4 toLocal = graphic->transform()->worldToLocalMatrix();
    auto ours = [&] {
        for (int b = 0; b < builds; ++b) graphic->Rebuild();
    };
    auto peer = [&] {
        for (int b = 0; b < builds; ++b) {
            const int count = ps->GetParticles(particles);
            plain.Clear();
            for (int i = 0; i < count; ++i) {
                const engine::Particle& p = particles[size_t(i)];
                const float half = p.size / 2, a = -p.rotation() * engine::Mathf::Deg2Rad;
                // r is half the quad's width along its turned right side, and u is r turned by a
                // quarter, so the corners are the four sums of plus or minus r and u. With size 2
                // and no rotation r is (1, 0) and u is (0, 1), and the corners run (-1, -1), (-1,
                // 1), (1, 1), (1, -1), in step with the UVs.
                const engine::Vector3 r(std::cos(a) * half, std::sin(a) * half, 0), u(-r.y, r.x, 0);
                const engine::Color c(p.color.r / 255.0f, p.color.g / 255.0f, p.color.b / 255.0f, p.color.a / 255.0f);
                // Taken before the four corners are added, so it is the index of the first; the
                // two triangles then split the quad along the diagonal from corner 0 to corner 2.
                const int32_t at = int32_t(plain.vertices.size());
                plain.AddVertex(toLocal.MultiplyPoint(p.position - r - u), c, {0, 0});
                plain.AddVertex(toLocal.MultiplyPoint(p.position - r + u), c, {0, 1});
                plain.AddVertex(toLocal.MultiplyPoint(p.position + r + u), c, {1, 1});
                plain.AddVertex(toLocal.MultiplyPoint(p.position + r - u), c, {1, 0});
                plain.AddTriangle(at, at + 1, at + 2);
                plain.AddTriangle(at, at + 2, at + 3);
            }
        }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 41, ours, peer);
    // Checking against 4 * n as well catches the case where both sides wrote equally little. For
    // 500 particles that is 2000 vertices.
    if (graphic->mesh().vertexCount() != plain.vertexCount() || plain.vertexCount() != size_t(4 * n) ||
        graphic->mesh().triangleCount() != plain.triangleCount())
        state.SkipWithError("the graphic and the plain loop wrote different meshes");
    Report(state, f, "plain_loop", 1.5);
}
BENCHMARK(BM_CanvasParticles)->Name("CanvasParticles")->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RotationFix(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int rounds = ShortRun() ? 20 : 400;
    engine::Application app;
    engine::ParticleSystem* ps = ParticleLine(n);
    auto* fix = ps->gameObject()->AddComponent<Zestrun::ParticleRotationFix>();
    fix->m_ParticleSystem = ps;
    fix->m_fixParticleRotation = true;
    std::vector<engine::Particle> plain(static_cast<size_t>(n));
    // The peer's copy is read before the fix has run, so both sides start from the same rotations.
    ps->GetParticles(plain);
    auto ours = [&] {
        for (int r = 0; r < rounds; ++r) fix->OnLateFrame();
    };
    auto peer = [&] {
        for (int r = 0; r < rounds; ++r)
            for (engine::Particle& p : plain) {
                const engine::Vector3 v = p.velocity;
                if (v.x == 0 && v.y == 0 && v.z == 0) continue;
                // Taking the size of v.z keeps the pitch between -90 and 90 degrees, and the yaw
                // alone tells forward from backward. Particle 0 moves at (-3, -2, 0.5): its pitch
                // is atan2(2, 0.5), about 76 degrees, and its yaw atan2(-3, 0.5), about -80.5.
                const float pitch = std::atan2(-v.y, std::fabs(v.z)) * 57.29578f;
                // A particle moving straight up or down has no heading, so it keeps the yaw it
                // had.
                const float yaw = std::fabs(v.x) + std::fabs(v.z) > 0.00001f ? std::atan2(v.x, v.z) * 57.29578f : p.rotation3D.y;
                p.rotation3D = {pitch, yaw, p.rotation3D.z};
            }
    };
    bench::PairedFigures f{};
    for (auto _ : state) f = bench::TimePairs(ShortRun() ? 5 : 41, ours, peer);
    std::vector<engine::Particle> fixed(static_cast<size_t>(n));
    ps->GetParticles(fixed);
    // The peer's angles follow from the velocity and not from the last pitch, so repeating the
    // turn changes nothing, and the final rotations can be compared however many rounds were run.
    // The first difference ends the search.
    for (int i = 0; i < n; ++i)
        if (!(fixed[size_t(i)].rotation3D == plain[size_t(i)].rotation3D)) {
            state.SkipWithError("the fix and the plain loop turned the particles differently");
            break;
        }
    Report(state, f, "plain_loop", 1.5);
}
BENCHMARK(BM_RotationFix)->Name("RotationFix")->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

