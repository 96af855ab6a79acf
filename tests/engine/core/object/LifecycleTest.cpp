/*
 * Runs small object trees through the engine and compares the callbacks their components receive,
 * in exact order, with a written-out list. Recorder components append lines such as
 * "A.1:OnCreated" to the log behind Calls(), with the id part present only when an id is set, and
 * RecordOnly() narrows which callbacks are logged. Both are shared by all recorders of a test, so
 * stages are separated by clearing the log. A recorder's hook runs inside the callback, after its
 * line is logged, which lets a test create or destroy things while the engine is in the middle of
 * a phase. Step() and Steps(n) advance whole frames, where starts, updates and the freeing of
 * destroyed objects take place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/scene/Scene.h"

using namespace enginetest;
using engine::GameObject;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public EngineTest {};

// The order is depth first: an object's components in the order they were added, then its children
// in the order they were created. Each component gets OnCreated and OnEnabled together before the
// next one hears anything, so A.1 is enabled before A.2 is created.
TEST_F(LifecycleTest, BuiltTreeHearsNothingUntilActivatedThenCreatesInTreeOrder) {
    engine::SceneBuilder b;
    GameObject* a = b.CreateObject("A");
    auto* a1 = b.AddComponent<Recorder>(a);
    auto* a2 = b.AddComponent<Recorder>(a);
    a1->id = "1";
    a2->id = "2";
    GameObject* bb = b.CreateObject("B", a->transform());
    b.AddComponent<Recorder>(bb);
    GameObject* c = b.CreateObject("C", bb->transform());
    // A disabled component on an active object is still created, so the expected log holds
    // C:OnCreated but no C:OnEnabled.
    b.AddComponent<Recorder>(c)->SetEnabled(false);
    GameObject* d = b.CreateObject("D", a->transform());
    b.AddComponent<Recorder>(d);
    GameObject* hidden = b.CreateObject("Hidden", a->transform());
    // An inactive object differs from a disabled component: activating the tree gives its
    // components not even OnCreated, which waits for the first SetActive(true) below.
    hidden->SetActive(false);
    b.AddComponent<Recorder>(hidden);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GameObject::Find("A"), nullptr) << "a dormant tree is not findable";

    b.Activate();
    EXPECT_EQ(Calls(), (Strings{"A.1:OnCreated", "A.1:OnEnabled", "A.2:OnCreated", "A.2:OnEnabled", "B:OnCreated",
                                "B:OnEnabled", "C:OnCreated", "D:OnCreated", "D:OnEnabled"}));
    EXPECT_EQ(GameObject::Find("A"), a);

    Calls().clear();
    // OnCreated comes once, with the first activation. The second activation gives only OnEnabled,
    // which is why the object is switched on twice here.
    hidden->SetActive(true);
    hidden->SetActive(false);
    hidden->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Hidden:OnCreated", "Hidden:OnEnabled", "Hidden:OnDisabled", "Hidden:OnEnabled"}));
}

TEST_F(LifecycleTest, DiscardedBuilderLeavesNoObjectsAndNoCallbacks) {
    {
        // The inner scope ends the builder's life without Activate(), so its destructor has to
        // dispose of the dormant tree by itself.
        engine::SceneBuilder b;
        GameObject* a = b.CreateObject("Temp");
        b.AddComponent<Recorder>(a);
    }
    // A full frame runs before the checks, so that a callback or a registration that is merely
    // delayed would show up too.
    Step();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(GameObject::Find("Temp"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0u);
}

TEST_F(LifecycleTest, ABuilderOutlivingItsDestroyedObjectsLeavesThemAlone) {
    auto builder = std::make_unique<engine::SceneBuilder>();
    GameObject* root = builder->CreateObject("Kept");
    builder->CreateObject("Child", root->transform());
    engine::Object::DestroyImmediate(root);
    Step();  // frees the objects
    // The destroyed root must have dropped out of the builder's list. A pointer left there would
    // be followed by the builder's destructor on the next line.
    EXPECT_TRUE(builder->Roots().empty());
    builder.reset();  // must not touch the freed objects
    builder = std::make_unique<engine::SceneBuilder>();
    GameObject* other = builder->CreateObject("Other");
    // Destruction is requested before activation here. Activate() then meets an object already on
    // its way out and must not bring it back, so the name is gone after the step.
    engine::Object::Destroy(other);
    builder->Activate();
    Step();
    EXPECT_EQ(GameObject::Find("Other"), nullptr);
}

TEST_F(LifecycleTest, ObjectsCreatedUnderATreeBeingBuiltWaitForItsActivation) {
    engine::SceneBuilder b;
    GameObject* root = b.CreateObject("Root");
    // Made with GameObject::Create and not through the builder, so only its dormant parent can
    // hold it back. AddComponent below therefore logs nothing until Activate() reaches the whole
    // tree.
    GameObject* extra = GameObject::Create("Extra", root->transform());
    extra->AddComponent<Recorder>();
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(extra->isBuilt());
    b.Activate();
    EXPECT_EQ(Calls(), (Strings{"Extra:OnCreated", "Extra:OnEnabled"}));
}

TEST_F(LifecycleTest, AComponentDestroyedDuringActivationDoesNotHideTheNextOne) {
    GameObject* go = GameObject::Create("Pair");
    go->SetActive(false);
    auto* first = go->AddComponent<Recorder>();
    first->id = "first";
    // The component removes itself from the object's component list while activation is walking
    // that list. A walk by plain index would then step over "second", which has moved into the
    // freed slot.
    first->hook = [](Recorder& self, const std::string& cb) {
        if (cb == "OnEnabled") engine::Object::DestroyImmediate(&self);
    };
    go->AddComponent<Recorder>()->id = "second";
    go->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Pair.first:OnCreated", "Pair.first:OnEnabled", "Pair.first:OnDisabled",
                                "Pair.first:OnDestroyed", "Pair.second:OnCreated", "Pair.second:OnEnabled"}));
    // The transform counts as a component: transform, first and second make 3, and 2 remain after
    // first is destroyed. The step below must not lower the count again when the memory is freed.
    EXPECT_EQ(go->ComponentCount(), 2u) << "gone from the list at once";
    Step();
    EXPECT_EQ(go->ComponentCount(), 2u);
    // Index 0 is the transform, so the surviving recorder has moved up from index 2 to index 1.
    EXPECT_EQ(go->GetComponentAt(1), go->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, AComponentDestroyedDuringItsOnDisabledDoesNotHideTheNextOne) {
    struct Case {
        const char* name;
        bool viaParent;  // the parent is deactivated, not the object itself
    };
    // Switching off the parent reaches the components through a walk over the subtree, switching
    // off the object reaches them directly. Both ways must survive a list that shrinks underneath
    // them.
    for (const Case& c : {Case{"Own", false}, Case{"Parent", true}}) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        GameObject* parent = GameObject::Create("Parent");
        GameObject* go = GameObject::Create("Trio", parent->transform());
        // The recorders are added while the object is off, so the SetActive(true) below creates
        // and enables all three in one pass, with the hook already in place.
        go->SetActive(false);
        auto* first = go->AddComponent<Recorder>();
        first->id = "first";
        first->hook = [](Recorder& self, const std::string& cb) {
            if (cb == "OnDisabled") engine::Object::DestroyImmediate(&self);
        };
        go->AddComponent<Recorder>()->id = "second";
        go->AddComponent<Recorder>()->id = "third";
        go->SetActive(true);
        // Set only after the activation, and the log is cleared next, so what is compared starts
        // with the deactivation.
        RecordOnly() = {"OnEnabled", "OnDisabled", "OnDestroyed"};
        Calls().clear();
        GameObject* switched = c.viaParent ? parent : go;
        switched->SetActive(false);
        EXPECT_EQ(Calls(), (Strings{"Trio.first:OnDisabled", "Trio.first:OnDestroyed", "Trio.second:OnDisabled",
                                    "Trio.third:OnDisabled"}));
        // Switching back on proves that the first recorder is really gone and that the other two
        // were properly disabled, since each of them hears OnEnabled again.
        Calls().clear();
        switched->SetActive(true);
        EXPECT_EQ(Calls(), (Strings{"Trio.second:OnEnabled", "Trio.third:OnEnabled"}));
        RecordOnly().clear();
        // Takes Trio down with its parent, so the next case starts without leftovers. Lines logged
        // by this teardown are dropped by the clear at the top of the loop.
        engine::Object::DestroyImmediate(parent);
    }
}

// Destroys another object from its destructor, while dead objects are freed.
class TakesOtherDown : public engine::Component {
public:
    engine::Ref<GameObject> other;  // destroyed along with this component
    ~TakesOtherDown() override {
        // The reference turns false once its object is destroyed, so a target that went first is
        // not destroyed a second time.
        if (other) engine::Object::DestroyImmediate(other.Get());
    }
};

// Destroy only marks the holder, and its component's destructor runs when the step frees the dead.
// That destructor adds Victim to the dead while they are being worked through, so the freeing has
// to cope with new entries. Holder carries no recorder, which leaves Victim's line as the only
// one.
TEST_F(LifecycleTest, DestructorsMayDestroyMoreObjectsWhileTheDeadAreFreed) {
    RecordOnly() = {"OnDestroyed"};
    Recorder* victim = MakeRecorded("Victim");
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<TakesOtherDown>()->other = victim->gameObject();
    engine::Object::Destroy(holder);
    Step();
    EXPECT_EQ(Calls(), (Strings{"Victim:OnDestroyed"}));
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, AddComponentCreatesInsideTheCallOnlyOnActiveObjects) {
    GameObject* on = GameObject::Create("On");
    // No step runs before the check, so both callbacks must have come from inside AddComponent
    // itself.
    on->AddComponent<Recorder>();
    EXPECT_EQ(Calls(), (Strings{"On:OnCreated", "On:OnEnabled"}));

    Calls().clear();
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("Child", parent->transform());
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Calls().empty()) << "an object under an inactive parent waits";
    parent->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Child:OnCreated", "Child:OnEnabled"}));
}

// Where a component made during a phase gets its start: never in the phase
// in which it was made, always before its first per-step callback.
struct SpawnCase {
    const char* spawnDuring;  // spawner callback that creates "New"
    Strings expected;         // New's callbacks over two frames of 0.02 s
};

class StartTiming : public LifecycleTest, public ::testing::WithParamInterface<SpawnCase> {};

// The spawner creates "New" from one chosen callback, and the log after that moment is reduced to
// New's own lines plus the spawner's OnFrame and OnPhysicsStep, which serve as marks for the
// phases. The position of New:OnStarted between those marks shows in which phase the start took
// place.
TEST_P(StartTiming, StartsInALaterPhaseBeforeItsFirstUpdate) {
    const SpawnCase& tc = GetParam();
    bool spawned = false;
    MakeRecorded("Spawner", nullptr, true, [&](Recorder&, const std::string& cb) {
        // Only the first matching callback spawns. Without the flag a spawner acting in OnFrame
        // would create another "New" each frame and double the lines.
        if (spawned || cb != tc.spawnDuring) return;
        spawned = true;
        // The marker goes into the same log as the callbacks. The spawner's triggering call was
        // logged before its hook ran, so it lies ahead of the marker and is filtered out.
        Calls().push_back("--spawn--");
        MakeRecorded("New");
    });
    Steps(2);
    std::vector<std::string> seen;
    bool after = false;
    for (const auto& c : Calls()) {
        if (c == "--spawn--") after = true;
        if (c.find("OnLateFrame") != std::string::npos) continue;
        // A result of 0 from rfind with position 0 means that the line begins with the text. The
        // marker itself matches none of the prefixes and stays out of the result.
        if (after && (c.rfind("New:", 0) == 0 || c.rfind("Spawner:OnFrame", 0) == 0 ||
                      c.rfind("Spawner:OnPhysicsStep", 0) == 0))
            seen.push_back(c);
    }
    EXPECT_EQ(seen, tc.expected);
}

// Two frames run in each case, but New gets a different number of updates: made in OnStarted or
// OnPhysicsStep it still joins the first frame's OnFrame and has two, made in OnFrame it has
// missed that phase and has one.
INSTANTIATE_TEST_SUITE_P(
    Phases, StartTiming,
    ::testing::Values(
        // made in OnStarted (the physics step's start run): starts in the next run, before OnFrame
        SpawnCase{"OnStarted",
                  {"New:OnCreated", "New:OnEnabled", "Spawner:OnPhysicsStep", "New:OnStarted", "Spawner:OnFrame",
                   "New:OnFrame", "Spawner:OnPhysicsStep", "New:OnPhysicsStep", "Spawner:OnFrame", "New:OnFrame"}},
        // made in OnPhysicsStep: starts just before OnFrame of the same frame
        SpawnCase{"OnPhysicsStep",
                  {"New:OnCreated", "New:OnEnabled", "New:OnStarted", "Spawner:OnFrame", "New:OnFrame",
                   "Spawner:OnPhysicsStep", "New:OnPhysicsStep", "Spawner:OnFrame", "New:OnFrame"}},
        // made in OnFrame: nothing more that frame; starts at the next physics step
        SpawnCase{"OnFrame",
                  {"New:OnCreated", "New:OnEnabled", "New:OnStarted", "Spawner:OnPhysicsStep", "New:OnPhysicsStep",
                   "Spawner:OnFrame", "New:OnFrame"}}),
    [](const auto& info) { return std::string("MadeIn") + info.param.spawnDuring; });

TEST_F(LifecycleTest, StartWaitsWhileDisabledOrInactive) {
    RecordOnly() = {"OnStarted", "OnFrame", "OnEnabled"};
    GameObject* go = GameObject::Create("X");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // Disabled while its object is still inactive, so the activation on the next line creates the
    // component without enabling it and no start may follow.
    r->SetEnabled(false);
    go->SetActive(true);
    Steps(2);
    EXPECT_TRUE(Calls().empty());
    r->SetEnabled(true);
    // Switched off before any step has run, so the start stays pending. The log shows a lone
    // OnEnabled because OnDisabled is not among the recorded callbacks.
    go->SetActive(false);
    Steps(2);
    EXPECT_EQ(Calls(), (Strings{"X:OnEnabled"})) << "inactive again before its start ran";
    Calls().clear();
    go->SetActive(true);
    // The first step brings the pending start and then an update, the second only an update, which
    // gives one OnStarted and two OnFrame lines.
    Step();
    Step();
    EXPECT_EQ(Calls(), (Strings{"X:OnEnabled", "X:OnStarted", "X:OnFrame", "X:OnFrame"}));
}

TEST_F(LifecycleTest, DeactivationReachesEnabledComponentsOfTheWholeSubtree) {
    RecordOnly() = {"OnEnabled", "OnDisabled"};
    Recorder* root = MakeRecorded("Root");
    Recorder* mid = MakeRecorded("Mid", root->transform());
    Recorder* leaf = MakeRecorded("Leaf", mid->transform());
    Recorder* off = MakeRecorded("Off", mid->transform());
    off->SetEnabled(false);
    // Drops the lines from the setup, including Off's own OnDisabled. Off is disabled by itself,
    // so it must stay silent through both switches below.
    Calls().clear();
    root->gameObject()->SetActive(false);
    // The leaf's own flag is untouched by an ancestor's switch; only the state derived from the
    // whole chain of parents changes.
    EXPECT_FALSE(leaf->gameObject()->activeInHierarchy());
    EXPECT_TRUE(leaf->gameObject()->activeSelf());
    root->gameObject()->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Root:OnDisabled", "Mid:OnDisabled", "Leaf:OnDisabled", "Root:OnEnabled",
                                "Mid:OnEnabled", "Leaf:OnEnabled"}));
    // A child deactivated on its own stays off when its parent comes back.
    Calls().clear();
    // Mid and Leaf are already off when Root follows, so Root's deactivation and its return are
    // heard by Root alone.
    mid->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"Mid:OnDisabled", "Leaf:OnDisabled", "Root:OnDisabled", "Root:OnEnabled"}));
}

struct SelfDestroyCase {
    const char* name;
    bool immediate;  // DestroyImmediate instead of Destroy
};

class DestroyedInOnCreated : public LifecycleTest, public ::testing::WithParamInterface<SelfDestroyCase> {};

// A component that destroys itself in OnCreated was never enabled, so neither OnEnabled,
// OnDisabled nor OnStarted may appear, whether the destruction is immediate or deferred. Several
// frames run to catch a start that was left in a queue.
TEST_P(DestroyedInOnCreated, GetsOnlyOnDestroyed) {
    const bool immediate = GetParam().immediate;
    MakeRecorded("Doomed", nullptr, true, [immediate](Recorder& r, const std::string& cb) {
        if (cb != "OnCreated") return;
        if (immediate) engine::Object::DestroyImmediate(&r);
        else engine::Object::Destroy(&r);
    });
    Steps(3);
    EXPECT_EQ(Calls(), (Strings{"Doomed:OnCreated", "Doomed:OnDestroyed"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, DestroyedInOnCreated,
                         ::testing::Values(SelfDestroyCase{"Destroy", false}, SelfDestroyCase{"Immediate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sort keys are the class order first, then the scene, then the time of creation. B has order
// -5 and leads, P, A and D share order 0, and C with order 10 comes last. The same order must hold
// in all three per-step phases.
TEST_F(LifecycleTest, CallbackOrderIsClassThenSceneThenCreation) {
    RecordOnly() = {"OnFrame", "OnLateFrame", "OnPhysicsStep"};
    // The second argument is a null pointer that only carries the component type into the lambda.
    // It is never dereferenced.
    auto add = [](const char* name, auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        GameObject* go = GameObject::Create(name);
        return go->AddComponent<T>();
    };
    add("A", (Recorder*)nullptr);
    add("B", (OrderedRecorder<-5>*)nullptr);
    add("C", (OrderedRecorder<10>*)nullptr);
    add("D", (Recorder*)nullptr);
    Recorder* p = add("P", (Recorder*)nullptr);  // made last, but persistent: first among order 0
    GameObject::DontDestroyOnLoad(p->gameObject());
    Step();
    EXPECT_EQ(Calls(), (Strings{"B:OnPhysicsStep", "P:OnPhysicsStep", "A:OnPhysicsStep", "D:OnPhysicsStep",
                                "C:OnPhysicsStep", "B:OnFrame", "P:OnFrame", "A:OnFrame", "D:OnFrame", "C:OnFrame",
                                "B:OnLateFrame", "P:OnLateFrame", "A:OnLateFrame", "D:OnLateFrame",
                                "C:OnLateFrame"}));
}

TEST_F(LifecycleTest, CreationOrderFollowsTheAddsAcrossObjectsAndScenes) {
    GameObject* first = GameObject::Create("First");
    GameObject* second = GameObject::Create("Second");
    auto* b = second->AddComponent<Recorder>();
    auto* a = first->AddComponent<Recorder>();  // on the earlier object, but added later
    engine::SceneBuilder builder;
    GameObject* built = builder.CreateObject("Built");
    auto* c = builder.AddComponent<Recorder>(builder.CreateObject("Leaf", built->transform()));
    builder.Activate();
    auto* d = first->AddComponent<OrderedRecorder<-5>>();  // class order plays no part
    // The transforms of First and Second lead because an object gets its transform when it is
    // created, before any recorder is added. After that b precedes a, since the time of the add
    // counts and not the age of the object.
    const std::vector<const engine::Component*> inOrder = {first->transform(), second->transform(), b, a,
                                                           built->transform(), c, d};
    for (size_t i = 1; i < inOrder.size(); ++i) EXPECT_LT(inOrder[i - 1]->creationOrder(), inOrder[i]->creationOrder()) << i;
    // Zero is kept for a component that has not been added to an object, as the last check of this
    // test shows, so real numbers begin above it.
    EXPECT_GT(first->transform()->creationOrder(), 0u);
    const uint64_t before = a->creationOrder();
    first->SetActive(false);
    first->SetActive(true);
    first->transform()->SetParent(second->transform());
    EXPECT_EQ(a->creationOrder(), before) << "kept for the component's life";
    EXPECT_EQ(Recorder().creationOrder(), 0u) << "not added yet";
}

class Thrower : public engine::Component {
public:
    int frames = 0;  // OnFrame calls so far
    void OnFrame() override {
        // Counted before the throw, so the number includes calls that ended in the exception.
        ++frames;
        throw std::runtime_error("boom");
    }
};

TEST_F(LifecycleTest, AnExceptionEndsOnlyThatCallAndIsLoggedWithThePath) {
    engine::LogCapture log;
    GameObject* root = GameObject::Create("Root");
    GameObject* t = GameObject::Create("Thrower", root->transform());
    auto* thrower = t->AddComponent<Thrower>();
    RecordOnly() = {"OnFrame"};
    MakeRecorded("After");
    Steps(2);
    // Two calls in two frames mean that throwing does not take a component off the update list.
    // After, which is made later and runs behind it, still gets its own call each frame.
    EXPECT_EQ(thrower->frames, 2);
    EXPECT_EQ(Calls(), (Strings{"After:OnFrame", "After:OnFrame"}));
    // Both searches find the same two errors, one for each throw: the entry names the object by
    // its path from the root and carries the exception's text.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "/Root/Thrower"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 2);
}

class Plain : public engine::Component {};

TEST_F(LifecycleTest, ComponentsWithoutPerStepOverridesAreDroppedAfterOneCall) {
    // Not observable through callbacks; the component must simply keep
    // working and be destroyable after its lists dropped it.
    GameObject* go = GameObject::Create("Plain");
    auto* p = go->AddComponent<Plain>();
    Steps(3);
    // The reference is taken before the destruction so that it can be seen turning false. The
    // object itself lives on, and only the component must be gone from it.
    engine::Ref<Plain> ref(p);
    engine::Object::Destroy(p);
    Steps(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Plain>(), nullptr);
}

}  // namespace
