/*
 * Runs 1000 frames over a randomly changing set of objects and collects broken lifecycle rules as
 * text, judging them only at the end. The test calls RandomAction three times before each frame;
 * the callbacks this sets off reach Probe, which checks its own flags and may call RandomAction
 * again, as may the Wander routines. All of them share one World through g_World, which holds the
 * generator, the objects made and the violations. It has to be set before the first action and
 * stay set until the Application has been destroyed, because that teardown still delivers
 * callbacks.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/time/Time.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/object/Transform.h"

// Random creation, destruction, activation, re-parenting and routines, also
// from inside callbacks, with every component checking that the callbacks
// it receives follow the lifecycle: created once and first, enabled and
// disabled in turn, started once while enabled, per-step calls only when
// started, enabled and active, destroyed once after being disabled, and
// nothing afterwards. Memory errors show under the sanitizers.

namespace {

struct World {
    std::mt19937 rng{12345};                        // fixed seed: a reproducible run
    // Entries are never removed, so many refer to objects already destroyed; AnyLiving tests each
    // one before using it.
    std::vector<engine::Ref<engine::GameObject>> objects;  // everything made so far
    std::vector<std::string> violations;            // broken rules, for the report
    int actions = 0;                                // actions done from callbacks
    // Returns 0 to n - 1, so n must be at least 1. All draws share one generator, so adding,
    // removing or reordering a call changes everything that follows. The distribution's algorithm
    // is left to the standard library, so the same seed can give another run on another
    // implementation.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

World* g_World = nullptr;

void RandomAction(World& w);

engine::Routine Nested(int steps) {
    for (int i = 0; i < steps; ++i) co_yield engine::WaitForPhysicsStep{};
}

// Each round may do a random action, which can destroy the routine's own host while it runs, and
// then waits in one of six ways. Without a world the draw is replaced by 0, the timed wait.
engine::Routine Wander(int frames, engine::RoutineHandle other) {
    for (int i = 0; i < frames; ++i) {
        if (g_World && g_World->Pick(4) == 0) RandomAction(*g_World);
        switch (g_World ? g_World->Pick(6) : 0) {
            case 0: co_yield engine::WaitForSeconds{0.03f}; break;
            case 1: co_yield engine::WaitForEndOfFrame{}; break;
            case 2: co_yield Nested(2); break;
            case 3: co_yield other; break;
            // Draws anew each time the condition is evaluated, with a one in three chance of
            // ending the wait. Once g_World is null it stays false.
            case 4: co_yield engine::WaitUntil{[] { return g_World && g_World->Pick(3) == 0; }}; break;
            default: co_yield nullptr; break;
        }
    }
}

class Probe : public engine::Component {
    BD_REFLECT_OBJECT(Probe)
public:
    engine::RoutineHandle last;  // the last routine this probe hosts
    // Called by name through Invoke and SendMessage, which is why Reflect registers it.
    void Poke() {
        Check(!destroyed && IsAlive(), "a delayed call or message after destruction");
        Act();
    }
    // The flag notified is true between OnEnabled and OnDisabled, so it shows what the probe was
    // told, while enabled() shows what the engine holds now.
    bool created = false, notified = false, started = false, destroyed = false;  // lifecycle so far

    void Check(bool ok, const char* rule) {
        if (!ok && g_World) g_World->violations.push_back(std::string(rule) + " on " + DescribeForLog());
    }
    // Acts on about one call in six. The action can trigger callbacks that act again before it
    // returns, so the counter is raised first and the cap of 20000 includes nested actions. The
    // action may also destroy this probe, so callbacks update their flags before calling Act and
    // touch no member after it.
    void Act() {
        if (g_World && g_World->actions < 20000 && g_World->Pick(6) == 0) {
            ++g_World->actions;
            RandomAction(*g_World);
        }
    }
    void OnCreated() override {
        Check(!created && !destroyed, "OnCreated twice or late");
        created = true;
        Act();
    }
    void OnEnabled() override {
        Check(created && !notified && !destroyed, "OnEnabled out of turn");
        Check(enabled() && gameObject()->activeInHierarchy(), "OnEnabled while not enabled and active");
        // Set before Act: if the action disables this probe, OnDisabled can arrive before this
        // method returns and expects the flag to be true.
        notified = true;
        Act();
    }
    void OnDisabled() override {
        Check(notified && !destroyed, "OnDisabled without OnEnabled");
        notified = false;
        Act();
    }
    void OnStarted() override {
        Check(created && notified && !started && !destroyed, "OnStarted out of turn");
        started = true;
        // One probe in three starts a routine of 1 to 5 rounds. The old handle is passed in before
        // last is replaced, so the new routine may wait for the previous one, not for itself.
        if (g_World && g_World->Pick(3) == 0) last = StartRoutine(Wander(1 + g_World->Pick(5), last));
        Act();
    }
    void PerStep(const char* what) {
        Check(started && notified && !destroyed && IsAlive() && enabled() && gameObject()->activeInHierarchy(), what);
        Act();
    }
    void OnPhysicsStep() override { PerStep("OnPhysicsStep out of turn"); }
    void OnFrame() override { PerStep("OnFrame out of turn"); }
    void OnLateFrame() override { PerStep("OnLateFrame out of turn"); }
    void OnDestroyed() override {
        // A probe that was never enabled may go straight from OnCreated to OnDestroyed; one that
        // was enabled must have heard OnDisabled first.
        Check(created && !notified && !destroyed, "OnDestroyed out of turn");
        destroyed = true;
        Act();
    }
};

// Makes up to four random draws and gives up if each hits a destroyed object. Callers must
// therefore handle null even while living objects exist.
engine::GameObject* AnyLiving(World& w) {
    for (int tries = 0; tries < 4 && !w.objects.empty(); ++tries) {
        auto& ref = w.objects[static_cast<size_t>(w.Pick(static_cast<int>(w.objects.size())))];
        if (ref) return ref.Get();
    }
    return nullptr;
}

// Scenes of a few probed objects, some nested, some inactive.
class ProbeScenes : public engine::ISceneSource {
public:
    bool Build(const std::string& name, engine::SceneBuilder& b, std::string&) override {
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* root = b.CreateObject(name + "Root" + std::to_string(i));
            b.AddComponent<Probe>(root);
            engine::GameObject* child = b.CreateObject(name + "Child" + std::to_string(i), root->transform());
            b.AddComponent<Probe>(child);
            // Only the third child starts inactive, so its probe must not be enabled until
            // something activates it.
            if (i == 2) child->SetActive(false);
            if (g_World) {
                g_World->objects.emplace_back(root);
                g_World->objects.emplace_back(child);
            }
        }
        return true;
    }
};

// Draws a target, which may be null, and one of eleven actions. Values 0 and 1 both create an
// object, making creation twice as likely as any other action, and 8 falls to the default.
void RandomAction(World& w) {
    engine::GameObject* target = AnyLiving(w);
    switch (w.Pick(11)) {
        case 10: {
            // A copy-like build: a small dormant tree, activated or discarded.
            engine::SceneBuilder b(target ? target->scene() : engine::Scene());
            engine::GameObject* root = b.CreateObject("Built", (target && w.Pick(2) == 0) ? target->transform() : nullptr);
            b.AddComponent<Probe>(root);
            engine::GameObject* leaf = b.CreateObject("BuiltLeaf", root->transform());
            b.AddComponent<Probe>(leaf);
            if (w.Pick(3) == 0) leaf->SetActive(false);
            // Stored before activation, so actions run by callbacks during Activate can already
            // pick the new objects.
            w.objects.emplace_back(root);
            w.objects.emplace_back(leaf);
            // In one case out of four the builder goes out of scope without activating its tree.
            if (w.Pick(4) != 0) b.Activate();
            break;
        }
        case 9:
            if (w.Pick(8) == 0) engine::Time::SetTimeScale(static_cast<float>(w.Pick(3)));  // 0, 1 or 2
            if (w.Pick(4) == 0)
                engine::SceneManager::LoadScene(w.Pick(2) == 0 ? "A" : "B",
                                                w.Pick(3) == 0 ? engine::LoadSceneMode::Single
                                                               : engine::LoadSceneMode::Additive);
            break;
        case 0:
        case 1: {
            engine::Transform* parent = (target && w.Pick(2) == 0) ? target->transform() : nullptr;
            engine::GameObject* go = engine::GameObject::Create("N" + std::to_string(w.objects.size()), parent);
            w.objects.emplace_back(go);
            if (w.Pick(3) == 0) go->SetActive(false);
            go->AddComponent<Probe>();
            if (w.Pick(2) == 0) go->AddComponent<Probe>();
            break;
        }
        case 2:
            if (target) engine::Object::Destroy(target, w.Pick(2) == 0 ? 0.0f : 0.05f);
            break;
        case 3:
            if (target) engine::Object::DestroyImmediate(target);
            break;
        case 4:
            if (target) target->SetActive(!target->activeSelf());
            break;
        case 5:
            if (target)
                if (auto* p = target->GetComponent<Probe>()) p->SetEnabled(!p->enabled());
            break;
        case 6: {
            engine::GameObject* other = AnyLiving(w);
            // Nothing excludes the target itself or one of its descendants as the new parent, so
            // SetParent also receives requests that would form a cycle.
            if (target && other) target->transform()->SetParent(w.Pick(3) == 0 ? nullptr : other->transform());
            break;
        }
        case 7:
            if (target)
                if (auto* p = target->GetComponent<Probe>()) {
                    switch (w.Pick(5)) {
                        case 0:
                            if (target->activeInHierarchy()) p->last = p->StartRoutine(Wander(1 + w.Pick(4), p->last));
                            break;
                        case 1: p->Invoke("Poke", w.Pick(2) == 0 ? 0.0f : 0.04f); break;
                        case 2: target->SendMessage("Poke"); break;
                        case 3: p->StopRoutine(p->last); break;
                        default: engine::Object::Destroy(p); break;
                    }
                }
            break;
        default:
            if (target && w.Pick(2) == 0) engine::GameObject::DontDestroyOnLoad(target);
            break;
    }
}

BD_REGISTER_TYPE(Probe)

void Probe::Reflect(engine::TypeBuilder<Probe>& type) {
    // The string must match the one passed to Invoke and SendMessage in RandomAction.
    type.Base<engine::Component>().Method("Poke", &Probe::Poke);
}

TEST(LifecycleStress, RandomTreesKeepEveryLifecycleRule) {
    // The world and the scene source are declared outside the block, so both outlive the
    // Application whose teardown still uses them.
    World w;
    g_World = &w;
    ProbeScenes scenes;
    {
        engine::Application app;
        engine::SceneManager::SetSceneSource(&scenes);
        for (int frame = 0; frame < 1000; ++frame) {
            for (int i = 0; i < 3; ++i) RandomAction(w);
            // Frames 0, 7, 14 and so on are longer: 143 frames of 0.05 and 857 of 0.02 add up to
            // 24.29 seconds.
            engine::Application::StepFrame(frame % 7 == 0 ? 0.05 : 0.02);
        }
        // Guards against a run that passes because little happened. The 3000 direct actions alone
        // should create about 545 objects, two in eleven.
        EXPECT_GT(w.objects.size(), 100u);
        EXPECT_GT(w.actions, 100);
    }  // quitting destroys the rest, still checked
    // Cleared only after the teardown, and before the world it points to goes out of scope.
    g_World = nullptr;
    EXPECT_TRUE(w.violations.empty()) << w.violations.size() << " violations, first: "
                                      << (w.violations.empty() ? "" : w.violations.front());
}

}  // namespace
