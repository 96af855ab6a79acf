/*
 * Checks how engine objects go away: Object::Destroy marks its target and leaves the callbacks to
 * the end of the frame, while DestroyImmediate delivers them inside the call. Tests hold a Ref,
 * which turns false once the target is marked, run frames with Step() and read the callbacks from
 * the shared Calls() log in order. Further cases cover delays in scaled game time, objects moved
 * out of a tree that is being destroyed, and instance ids. Root counts of the scene show whether a
 * dead object was left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"

using namespace enginetest;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using Strings = std::vector<std::string>;

namespace {

class DestroyTest : public EngineTest {};

TEST_F(DestroyTest, DestroyMarksAtOnceAndCallsBackAtTheEndOfTheFrameChildrenFirst) {
    // OnLateFrame is kept in the log as a time mark: it shows where in the frame the destroy
    // callbacks fall.
    RecordOnly() = {"OnLateFrame", "OnDisabled", "OnDestroyed"};
    Recorder* root = MakeRecorded("Root");
    Recorder* child = MakeRecorded("Child", root->transform());
    Recorder* grandchild = MakeRecorded("Grandchild", child->transform());
    Recorder* sibling = MakeRecorded("Sibling", root->transform());
    // A disabled component has had its OnDisabled already, so its teardown must show OnDestroyed
    // alone.
    sibling->SetEnabled(false);
    MakeRecorded("Watcher");
    // One ordinary frame runs first and its entries are dropped, so the log below covers just the
    // frame of the destroy.
    Step();
    Calls().clear();
    Ref<GameObject> rootRef(root->gameObject());
    Ref<Recorder> grandRef(grandchild);

    Object::Destroy(root->gameObject());
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(grandRef) << "the whole subtree is marked";
    EXPECT_EQ(GameObject::Find("Grandchild"), nullptr);
    EXPECT_TRUE(Calls().empty()) << "callbacks wait for the end of the frame";
    Step();
    // Watcher's OnLateFrame comes first, so destruction runs after the late callbacks, and the
    // marked objects have no OnLateFrame of their own. Then the tree goes deepest first, siblings
    // in order: Grandchild, Child, Sibling, Root.
    EXPECT_EQ(Calls(), (Strings{"Watcher:OnLateFrame", "Grandchild:OnDisabled", "Grandchild:OnDestroyed",
                                "Child:OnDisabled", "Child:OnDestroyed", "Sibling:OnDestroyed", "Root:OnDisabled",
                                "Root:OnDestroyed"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 1u);
}

TEST_F(DestroyTest, DestroyingAComponentRemovesItFromItsObjectAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("Holder");
    auto* r = go->AddComponent<Recorder>();
    // The count includes the Transform that the object has from the start.
    EXPECT_EQ(go->ComponentCount(), 2u);
    Calls().clear();
    Object::Destroy(r);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    // Queries skip the marked component at once, but it keeps its place in the list until the
    // frame ends, so the count stays 2 here and falls to 1 after Step().
    EXPECT_EQ(go->ComponentCount(), 2u);
    Step();
    EXPECT_EQ(go->ComponentCount(), 1u);
    EXPECT_EQ(CallsWith("OnDestroyed"), (Strings{"Holder:OnDestroyed"}));
    EXPECT_TRUE(go->IsAlive());
}

// One run of the delayed destroy. The object is due once frames * 0.1 s * scale has reached the
// delay.
struct DelayCase {
    const char* name;
    float delay;  // seconds of game time
    float scale;  // time scale
    int frames;   // frames of 0.1 s run
    bool gone;    // destroyed by then
};

class DelayedDestroy : public DestroyTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDestroy, WaitsForScaledGameTime) {
    const DelayCase& tc = GetParam();
    Recorder* r = MakeRecorded("Timed");
    Ref<GameObject> ref(r->gameObject());
    engine::Time::SetTimeScale(tc.scale);
    Object::Destroy(r->gameObject(), tc.delay);
    // A delayed destroy does not mark its target: the object stays alive to references until the
    // time is up.
    EXPECT_TRUE(ref);
    Steps(tc.frames, 0.1);
    EXPECT_EQ(!ref, tc.gone);
    EXPECT_EQ(CallsWith("OnDestroyed").size(), tc.gone ? 1u : 0u);
}

// With a delay of 0.5 s, four frames give 0.4 s and the object stays; five give 0.5 s, and
// reaching the delay is enough. At scale 2 three frames count as 0.6 s. At scale 0 game time
// stands still, so twenty frames change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedDestroy,
                         ::testing::Values(DelayCase{"NotYet", 0.5f, 1, 4, false},
                                           DelayCase{"OnTime", 0.5f, 1, 5, true},
                                           DelayCase{"DoubleSpeed", 0.5f, 2, 3, true},
                                           DelayCase{"FrozenTime", 0.5f, 0, 20, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, DestroyImmediateDeliversEverythingInsideTheCall) {
    RecordOnly() = {"OnDisabled", "OnDestroyed"};
    Recorder* root = MakeRecorded("Root");
    MakeRecorded("Child", root->transform());
    Object::DestroyImmediate(root->gameObject());
    EXPECT_EQ(Calls(), (Strings{"Child:OnDisabled", "Child:OnDestroyed", "Root:OnDisabled", "Root:OnDestroyed"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), 0u);
    Calls().clear();
    // A frame after the call must find no work left over from it.
    Step();
    EXPECT_TRUE(Calls().empty()) << "nothing is delivered twice";
}

TEST_F(DestroyTest, NeverCreatedComponentsGetNoCallbacksAndTransformsAreRefused) {
    engine::LogCapture log;
    Recorder* sleeping = MakeRecorded("Sleeping", nullptr, false);
    Object::Destroy(sleeping->gameObject());
    Step();
    // The log has not been cleared since the object was made, so this shows that neither its
    // creation nor its destruction reached the component.
    EXPECT_TRUE(Calls().empty());

    GameObject* go = GameObject::Create("Keep");
    // A Transform cannot be destroyed apart from its object. Both calls are refused with an error,
    // hence the count of 2, and the object lives on.
    Object::Destroy(go->transform());
    Object::DestroyImmediate(go->transform());
    Step();
    EXPECT_TRUE(go->IsAlive());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Transform"), 2);
}

TEST_F(DestroyTest, DestroysRequestedDuringOnDestroyedLandInTheSameFrame) {
    RecordOnly() = {"OnDestroyed"};
    Recorder* second = MakeRecorded("Second");
    MakeRecorded("First", nullptr, true, [second](Recorder&, const std::string& cb) {
        // Second is marked while the destroy phase is already running, so that phase has to take
        // in work added on the way instead of leaving it for the next frame.
        if (cb == "OnDestroyed") Object::Destroy(second->gameObject());
    });
    Object::Destroy(GameObject::Find("First"));
    Step();
    EXPECT_EQ(Calls(), (Strings{"First:OnDestroyed", "Second:OnDestroyed"}));
}

// An engine object that is neither a GameObject nor a component; here a unique_ptr owns it.
class DataRecord : public engine::Object {};

TEST_F(DestroyTest, DestroyingADataObjectMarksItAndLeavesItsMemoryToItsOwner) {
    auto record = std::make_unique<DataRecord>();
    Ref<DataRecord> ref(record.get());
    Object::Destroy(record.get());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(record->IsAlive());
    // From here on the frame's end must not touch the record: Destroy may mark it, but a pointer
    // kept for later would lead to freed memory.
    record.reset();  // the owner frees it before the frame ends
    Step();
    EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, InstanceIdsAreUniqueNonZeroAndStaleRefsStayFalse) {
    std::set<int32_t> ids;
    GameObject* first = GameObject::Create("First");
    Ref<GameObject> stale(first);
    const int32_t firstId = first->GetInstanceID();
    Object::DestroyImmediate(first);
    Step();
    // A round adds two ids, the object's and its transform's, so 400 inserts have to succeed
    // without a repeat.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("N" + std::to_string(i));
        EXPECT_NE(go->GetInstanceID(), 0);
        EXPECT_TRUE(ids.insert(go->GetInstanceID()).second);
        EXPECT_TRUE(ids.insert(go->transform()->GetInstanceID()).second);
    }
    EXPECT_EQ(ids.count(firstId), 0u) << "ids are never reused";
    EXPECT_FALSE(stale) << "a reused slot does not revive an old reference";
    // The reference keeps the id it was made with even after its target is gone, and a lookup by
    // that id finds nothing.
    EXPECT_EQ(stale.InstanceID(), firstId);
    EXPECT_EQ(Object::FindById(firstId), nullptr);
    EXPECT_FALSE(Object::IsAliveId(firstId));
    GameObject* n0 = GameObject::Find("N0");
    EXPECT_EQ(Object::FindById(n0->GetInstanceID()), n0);
}

// The blocks end one Application before the next one starts. Equal ids for the first object show
// that the numbering belongs to the Application and does not run on through the process.
TEST(ApplicationIds, EachApplicationStartsIdsAfresh) {
    int32_t first = 0, second = 0;
    {
        engine::Application app;
        first = GameObject::Create("A")->GetInstanceID();
    }
    {
        engine::Application app;
        second = GameObject::Create("A")->GetInstanceID();
    }
    EXPECT_EQ(first, second);
}

}  // namespace

namespace {

// A child moved out of a tree that is being destroyed was marked with the
// tree: it still gets its OnDisabled / OnDestroyed, in the same frame (or
// inside the DestroyImmediate call), and does not linger as a dead root.
struct LeaveCase {
    const char* name;
    bool immediate;   // the tree goes by DestroyImmediate, not Destroy
    bool inTeardown;  // moved by a sibling's OnDestroyed, not by code before the destroy phase
    bool underKeeper; // moved under a living object, not to the roots
};

class LeavingADyingTree : public DestroyTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingADyingTree, StillGetsItsDestroyCallbacks) {
    const LeaveCase& tc = GetParam();
    RecordOnly() = {"OnDisabled", "OnDestroyed"};
    Recorder* keeper = MakeRecorded("Keeper");
    Recorder* root = MakeRecorded("Root");
    // Made before Leaver, so among the children Mover is torn down first: its OnDestroyed runs
    // while Leaver is marked but has not had its callbacks yet.
    MakeRecorded("Mover", root->transform());
    Recorder* leaver = MakeRecorded("Leaver", root->transform());
    Ref<GameObject> leaverObject(leaver->gameObject());
    // A null parent sends the object to the roots of the scene.
    engine::Transform* to = tc.underKeeper ? keeper->transform() : nullptr;
    auto move = [&] { leaver->transform()->SetParent(to); };
    if (tc.inTeardown)
        GameObject::Find("Mover")->GetComponent<Recorder>()->hook = [&](Recorder&, const std::string& cb) {
            if (cb == "OnDestroyed") move();
        };
    Step();
    Calls().clear();
    if (tc.immediate) {
        Object::DestroyImmediate(root->gameObject());  // only a teardown can move it then
    } else {
        Object::Destroy(root->gameObject());
        if (!tc.inTeardown) move();
        // Holds whether or not the move has happened by now: leaving the tree neither rescues the
        // object nor brings its callbacks forward.
        EXPECT_TRUE(CallsWith("Leaver").empty()) << "callbacks wait for the end of the frame";
        Step();
    }
    EXPECT_EQ(CallsWith("Leaver"), (Strings{"Leaver:OnDisabled", "Leaver:OnDestroyed"}));
    EXPECT_FALSE(leaverObject);
    // Leaver must be gone from the place it was moved to, be it the keeper's children or the
    // roots, and not just from the tree it left.
    EXPECT_EQ(keeper->transform()->childCount(), 0u);
    EXPECT_EQ(keeper->gameObject()->scene().rootCount(), 1u);  // only the keeper
    Step();
    // Leaver could be reached both through the old tree and through its new place; a further frame
    // must not deliver its callbacks again.
    EXPECT_EQ(CallsWith("Leaver").size(), 2u) << "destroyed once";
}

// DestroyImmediate is paired with moves during the teardown alone, since it leaves no gap between
// marking and callbacks in which other code could move the object.
INSTANTIATE_TEST_SUITE_P(Moves, LeavingADyingTree,
                         ::testing::Values(LeaveCase{"ToTheRootsBeforeTheDestroyPhase", false, false, false},
                                           LeaveCase{"UnderALivingObjectBeforeTheDestroyPhase", false, false, true},
                                           LeaveCase{"ToTheRootsDuringTheTeardown", false, true, false},
                                           LeaveCase{"UnderALivingObjectDuringTheTeardown", false, true, true},
                                           LeaveCase{"ToTheRootsDuringDestroyImmediate", true, true, false},
                                           LeaveCase{"UnderALivingObjectDuringDestroyImmediate", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DestroyTest, AnObjectWhoseDestroyHasTakenEffectCannotBeMoved) {
    engine::LogCapture log;
    Recorder* root = MakeRecorded("Root");
    Recorder* child = MakeRecorded("Child", root->transform());
    // Children go first: when the root hears OnDestroyed its child is gone.
    root->hook = [&](Recorder&, const std::string& cb) {
        // The child has had its OnDestroyed by now, so the move has to be refused with an error.
        // If it went through, a dead object would enter the root list and rootCount() would be 1
        // instead of 0.
        if (cb == "OnDestroyed") child->transform()->SetParent(nullptr);
    };
    // Taken before the destroy, because the root object cannot be asked for its scene afterwards.
    const engine::Scene scene = root->gameObject()->scene();
    Object::Destroy(root->gameObject());
    Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "destroyed"), 1);
    EXPECT_EQ(scene.rootCount(), 0u);
    EXPECT_TRUE(CallsWith("Child:OnDestroyed").size() == 1u);
    Step();
    engine::Application::Quit();  // walks every scene's roots
}

}  // namespace
