// A pool's cycle as the arena runs it: a copy waits inactive under the
// pool's object; a take makes it a root and switches it on, a return
// switches it off and parks it again, often several times in one frame.
// Whatever the copy's own callbacks do in between, it starts once, before
// its first update, and its world pose survives the moves.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/Ref.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using namespace enginetest;
using engine::GameObject;
using engine::Object;
using engine::Quaternion;
using engine::Vector3;
using Strings = std::vector<std::string>;

namespace {

// The pool object is made by a member initializer, after the EngineTest base is constructed, so it
// exists before any test body runs and is the first root of the scene.
class PooledCopy : public EngineTest {
protected:
    GameObject* pool = GameObject::Create("Pool");

    // The copy leaves the pool while still inactive, so its OnEnabled already sees it as a root in
    // its final place. Activation comes last because callbacks run inside it and may give the copy
    // back or destroy it.
    void Take(GameObject* go) {
        go->transform()->SetParent(nullptr);
        go->SetActive(true);
    }
    // The reverse order of taking: OnDisabled runs while the copy is still a root, and the move
    // happens once it is off. OnDisabled may destroy the copy, and the SetParent call then still
    // uses the pointer, so it relies on destroyed objects being freed later, in the step.
    void Return(GameObject* go) {
        go->SetActive(false);
        go->transform()->SetParent(pool->transform());
    }
    // A parked copy with a recorder.
    Recorder* Parked(const std::string& name) {
        Recorder* r = MakeRecorded(name, pool->transform(), false);
        // The recorder was created and enabled under the active pool object, so it has already
        // heard OnCreated and OnEnabled and is waiting for its start when it is switched off here.
        // Tests that compare the log clear it afterwards.
        r->gameObject()->SetActive(false);
        return r;
    }
};

TEST_F(PooledCopy, TakenAndGivenBackSeveralTimesAFrameItStartsOnceBeforeItsFirstUpdate) {
    RecordOnly() = {"OnEnabled", "OnDisabled", "OnStarted", "OnFrame"};
    GameObject* copy = Parked("Copy")->gameObject();
    GameObject* kept = Parked("Kept")->gameObject();
    Calls().clear();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 3; ++i) {
            Take(copy);
            Return(copy);
        }
        // The copy is parked again by the time the frame runs, so the start phase finds it
        // inactive each time, although it was active nine times in between.
        Step();
    }
    EXPECT_EQ(CallsWith("OnStarted"), Strings{}) << "never active at a start phase";
    // Three frames with three rounds each give 9 takes, and each round logs one OnEnabled and one
    // OnDisabled: 18 lines.
    EXPECT_EQ(CallsWith("Copy:").size(), 18u);
    Calls().clear();
    // Taken, given back and taken again in one frame, beside one taken once.
    Take(copy);
    Take(kept);
    Return(copy);
    Take(copy);
    Step();
    Step();
    // Copy starts and updates ahead of Kept although its last activation came later, so switching
    // it off and on did not move it behind. Each has one start and two updates in two frames.
    EXPECT_EQ(Calls(), (Strings{"Copy:OnEnabled", "Kept:OnEnabled", "Copy:OnDisabled", "Copy:OnEnabled",
                                "Copy:OnStarted", "Kept:OnStarted", "Copy:OnFrame", "Kept:OnFrame", "Copy:OnFrame",
                                "Kept:OnFrame"}));
    Calls().clear();
    // The start is spent for the life of the component: another round logs off and on and goes
    // straight to the next update.
    Return(copy);
    Take(copy);
    Step();
    EXPECT_EQ(Calls(), (Strings{"Copy:OnDisabled", "Copy:OnEnabled", "Copy:OnFrame", "Kept:OnFrame"}))
        << "a started copy does not start again";
}

// A component queued to start and switched off before the start phase, then
// switched on by an earlier component's start in that phase.
TEST_F(PooledCopy, ACopySwitchedOnByAnotherStartInTheSamePhaseStartsOnceBeforeItsFirstUpdate) {
    // Switching the whole object and switching only the component are separate ways into the same
    // situation, and each has to keep the pending start.
    for (const bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
        RecordOnly() = {"OnStarted", "OnFrame"};
        Recorder* first = MakeRecorded(wholeObject ? "FirstO" : "FirstC");
        Recorder* later = MakeRecorded(wholeObject ? "LaterO" : "LaterC");
        if (wholeObject)
            later->gameObject()->SetActive(false);
        else
            later->SetEnabled(false);
        // Later is switched on while the start phase is already under way and must still be
        // started in it. Otherwise its first OnFrame would either come before its start or be
        // missing from this frame.
        first->hook = [&](Recorder&, const std::string& callback) {
            if (callback != "OnStarted") return;
            if (wholeObject)
                later->gameObject()->SetActive(true);
            else
                later->SetEnabled(true);
        };
        Calls().clear();
        Steps(3);
        const std::string a = first->Label(), b = later->Label();
        EXPECT_EQ(Calls(), (Strings{a + ":OnStarted", b + ":OnStarted", a + ":OnFrame", b + ":OnFrame",
                                    a + ":OnFrame", b + ":OnFrame", a + ":OnFrame", b + ":OnFrame"}));
        // The hook refers to variables of this loop pass, so it is removed before they go out of
        // scope and before the destruction below triggers more callbacks.
        first->hook = nullptr;
        Object::DestroyImmediate(first->gameObject());
        Object::DestroyImmediate(later->gameObject());
    }
}

struct ParentChain {
    const char* name;
    Vector3 outerPosition;
    Quaternion outerRotation;
    Vector3 innerPosition;
    Vector3 innerScale;
    bool untransformed;  // both stand at the origin, unturned, unscaled
};

// Moves one copy below a chain of two parents and back to the root and checks that its world pose
// stays put. Under "Moved", for example, world position (1, 2, 3) has to become local (1, 4, 2),
// because the inner parent stands at (0, -2, 1).
TEST_F(PooledCopy, ParkingAndTakingKeepTheWorldPoseUnderAnyParents) {
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    const ParentChain chains[] = {
        {"Untransformed", Vector3::zero, Quaternion::identity, Vector3::zero, Vector3(1, 1, 1), true},
        {"UntransformedUnderAMovedOne", Vector3(5, 0, 0), Quaternion::identity, Vector3::zero, Vector3(1, 1, 1),
         false},
        {"UntransformedUnderATurnedOne", Vector3::zero, turn, Vector3::zero, Vector3(1, 1, 1), false},
        {"Moved", Vector3::zero, Quaternion::identity, Vector3(0, -2, 1), Vector3(1, 1, 1), false},
        {"Scaled", Vector3::zero, Quaternion::identity, Vector3::zero, Vector3(2, 1, 0.5f), false},
    };
    const Vector3 at(1, 2, 3), scale(2, 2, 2);
    const Quaternion facing = Quaternion::Euler(10, 45, 0);
    // Checks the world values only. The local ones have to differ from chain to chain for these to
    // stay the same.
    auto expectPose = [&](engine::Transform* t) {
        EXPECT_NEAR((t->position() - at).magnitude(), 0, 1e-5f);
        EXPECT_NEAR(Quaternion::Angle(t->rotation(), facing), 0, 1e-2f);
        EXPECT_NEAR((t->lossyScale() - scale).magnitude(), 0, 1e-5f);
    };
    for (const ParentChain& c : chains) {
        SCOPED_TRACE(c.name);
        GameObject* outer = GameObject::Create("Outer");
        outer->transform()->SetPosition(c.outerPosition);
        outer->transform()->SetRotation(c.outerRotation);
        GameObject* inner = GameObject::Create("Inner", outer->transform());
        inner->transform()->SetLocalPosition(c.innerPosition);
        inner->transform()->SetLocalScale(c.innerScale);
        GameObject* copy = GameObject::Create("Copy");
        copy->transform()->SetPosition(at);
        copy->transform()->SetRotation(facing);
        copy->transform()->SetLocalScale(scale);
        // The second round starts from the result of the first, so an error that a single round
        // trip introduces would be carried on and grow.
        for (int round = 0; round < 2; ++round) {
            copy->transform()->SetParent(inner->transform());
            expectPose(copy->transform());
            // Below parents that change nothing, the local values must equal the world values
            // exactly. Going through an inverse and back could alter the last digits, which the
            // tolerances above would let pass.
            if (c.untransformed) {
                // The very numbers, not near ones.
                EXPECT_EQ(copy->transform()->localPosition().x, at.x);
                EXPECT_EQ(copy->transform()->localRotation().w, facing.w);
                EXPECT_EQ(copy->transform()->localScale().z, scale.z);
            }
            copy->transform()->SetParent(nullptr);
            expectPose(copy->transform());
        }
        // Inner goes with its parent. The copy is a root again by now, so it needs a destruction
        // of its own.
        Object::DestroyImmediate(outer);
        Object::DestroyImmediate(copy);
    }
}

TEST_F(PooledCopy, LeavingARootOrChildListKeepsTheOrderOfTheRest) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
    // The roots were Pool, A, B, C. With B gone the rest close up in order, so C moves from index
    // 3 to 2; filling the gap with the last entry would break such an order in longer lists.
    b->transform()->SetParent(pool->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);  // after the pool
    EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
    GameObject* d = GameObject::Create("D", pool->transform());
    GameObject* e = GameObject::Create("E", pool->transform());
    // The pool's children were B, D, E, and taking D out must leave B, E. D then joins the end of
    // the roots at index 3, and B follows it at index 4.
    d->transform()->SetParent(nullptr);  // the middle child
    EXPECT_EQ(pool->transform()->GetChild(0), b->transform());
    EXPECT_EQ(pool->transform()->GetChild(1), e->transform());
    EXPECT_EQ(pool->transform()->childCount(), 2u);
    b->transform()->SetParent(nullptr);
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 3);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 4);
}

// The yield stands before the increment, so the counter shows how often the routine was resumed
// and not that it was started.
engine::Routine Counting(int* steps) {
    for (;;) {
        co_yield nullptr;
        ++*steps;
    }
}

TEST_F(PooledCopy, GivingBackStopsEveryRoutineOfTheCopyHoweverMany) {
    for (const int count : {1, 8, 9, 20}) {
        SCOPED_TRACE(count);
        Recorder* r = Parked("Runner");
        Take(r->gameObject());
        // Sized once and never grown, because each routine keeps a pointer to its own element.
        std::vector<int> steps(static_cast<size_t>(count), 0);
        for (int& s : steps) r->StartRoutine(Counting(&s));
        Step();
        Return(r->gameObject());
        Steps(2);
        // Taking the copy again must not revive the old routines. Each counter stays at the 1 it
        // reached in the single step before the return.
        Take(r->gameObject());
        Steps(2);
        for (int s : steps) EXPECT_EQ(s, 1) << "a stopped routine never resumes";
        Object::DestroyImmediate(r->gameObject());
    }
}

// --- the copy's own callbacks take it, give it back or destroy it ---------------

enum class Deed { GiveBack, TakeAgain, Destroy, DestroyImmediate };

struct Reentry {
    const char* callback;  // the copy's callback that acts, or "routine"
    Deed deed;
};

class PooledCopyReentry : public PooledCopy, public ::testing::WithParamInterface<Reentry> {};

// Combines six moments with four deeds into 24 cases.
std::vector<Reentry> ReentryCases() {
    std::vector<Reentry> out;
    for (const char* cb : {"OnCreated", "OnEnabled", "OnDisabled", "OnStarted", "OnFrame", "routine"})
        for (Deed d : {Deed::GiveBack, Deed::TakeAgain, Deed::Destroy, Deed::DestroyImmediate}) out.push_back({cb, d});
    return out;
}

std::string ReentryName(const ::testing::TestParamInfo<Reentry>& info) {
    // Indexed by the numeric value of Deed, so the order must match the enum. For example, OnFrame
    // with Destroy has index 2 and is named "OnFrame_Destroy".
    static const char* deeds[] = {"GiveBack", "TakeAgain", "Destroy", "DestroyImmediate"};
    return std::string(info.param.callback) + "_" + deeds[static_cast<int>(info.param.deed)];
}

// Takes the function by value, so the coroutine keeps its own copy. The argument built by the
// caller is gone by the time the routine resumes after its yield.
engine::Routine ActLater(std::function<void()> act) {
    co_yield nullptr;
    act();
}

// Runs rounds of taking and giving back while the copy interferes from one of its own callbacks or
// from a routine. The exact log differs between the cases, so it is not compared line by line; it
// is replayed through a small state machine that checks the rules common to all of them.
TEST_P(PooledCopyReentry, TheCopyStartsAtMostOnceAndHearsNothingAfterItsEnd) {
    const Reentry& param = GetParam();
    RecordOnly() = {"OnEnabled", "OnDisabled", "OnStarted", "OnFrame", "OnDestroyed"};
    Recorder* copy = Parked("Copy");
    engine::Ref<GameObject> go(copy->gameObject());
    int deeds = 0;
    auto act = [&] {
        // The reference is tested first, since an earlier deed may have destroyed the copy. The
        // cap of three deeds stops a deed that sets off the same callback again from recursing
        // without end.
        if (!go || ++deeds > 3) return;
        switch (param.deed) {
            case Deed::GiveBack: Return(go.Get()); break;
            case Deed::TakeAgain: Take(go.Get()); break;
            case Deed::Destroy: Object::Destroy(go.Get()); break;
            case Deed::DestroyImmediate: Object::DestroyImmediate(go.Get()); break;
        }
    };
    copy->hook = [&](Recorder& self, const std::string& callback) {
        if (std::string(param.callback) == "routine") {
            // A routine is started with each OnEnabled because giving the copy back stops those
            // started before. It acts only if the copy is still active when the routine would
            // resume.
            if (callback == "OnEnabled") self.StartRoutine(ActLater(act));
        } else if (callback == param.callback) {
            act();
        }
    };
    // The reference is tested again before each use, since any take or return may run a callback
    // that destroys the copy.
    for (int frame = 0; frame < 3 && go; ++frame) {
        for (int i = 0; i < 3 && go; ++i) {
            Take(go.Get());
            if (go) Return(go.Get());
        }
        if (go) Take(go.Get());
        Steps(2);
    }
    // A copy that survived its deeds is destroyed here, so the log of every case ends with
    // OnDestroyed and the final checks apply to all.
    if (go) Object::Destroy(go.Get());
    Step();
    // What the copy heard: on and off alternate, one start before any
    // update, nothing after its end.
    const Strings heard = CallsWith("Copy:");
    bool on = false, started = false, ended = false;
    for (const std::string& line : heard) {
        SCOPED_TRACE(line);
        // Tested for each line before its kind is looked at, so a second OnDestroyed fails as
        // well.
        EXPECT_FALSE(ended) << "heard after its end";
        if (line == "Copy:OnEnabled") {
            EXPECT_FALSE(on);
            on = true;
        } else if (line == "Copy:OnDisabled") {
            EXPECT_TRUE(on);
            on = false;
        } else if (line == "Copy:OnStarted") {
            EXPECT_FALSE(started) << "started twice";
            EXPECT_TRUE(on);
            started = true;
        } else if (line == "Copy:OnFrame") {
            // An update needs both conditions: the start has already happened, and the copy is
            // switched on at that moment.
            EXPECT_TRUE(started && on);
        } else if (line == "Copy:OnDestroyed") {
            ended = true;
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(go);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, PooledCopyReentry, ::testing::ValuesIn(ReentryCases()), ReentryName);

}  // namespace

// --- routines waiting for a physics step while no step runs ----------------------

engine::Routine StepWaiter(int* resumes) {
    for (;;) {
        co_yield engine::WaitForPhysicsStep{};
        ++*resumes;
    }
}

// Under a time scale of 0 (a paused game) no physics step runs, while
// copies keep being taken and given back and their routines started and
// stopped: the queue must not keep every stopped routine's entry.
TEST_F(PooledCopy, RoutinesStoppedWhileNoPhysicsStepRunsDoNotPileUpAndTheRestResumeEachStep) {
    // The lasting routines and the stopped ones need separate components, because StopAllRoutines
    // on Churn would otherwise end Keeper's as well.
    Recorder* keeper = MakeRecorded("Keeper");
    Recorder* churn = MakeRecorded("Churn");
    Step();
    engine::Time::SetTimeScale(0);
    std::vector<int> kept(5, 0);
    int stopped = 0;
    for (int frame = 0; frame < 50; ++frame) {
        // Starts one lasting routine at frames 0, 10, 20, 30 and 40, filling counters 0 to 4.
        // Their entries lie scattered among the stopped ones, so a cleanup that removes too much
        // would lose some of them.
        if (frame % 10 == 0) keeper->StartRoutine(StepWaiter(&kept[static_cast<size_t>(frame / 10)]));
        for (int i = 0; i < 20; ++i) churn->StartRoutine(StepWaiter(&stopped));
        churn->StopAllRoutines();
        Step();
    }
    // 50 frames with 20 routines each make 1000 stopped entries, against 5 live ones. The bound
    // leaves room for a cleanup that runs only now and then.
    EXPECT_LT(engine::Application::World().routines.QueuedEntryCount(), 200u) << "1000 routines were stopped";
    engine::Time::SetTimeScale(1);
    Steps(3);
    // None of the stopped routines may have been resumed once physics steps run again, while the
    // five kept ones resume once in each of the three steps.
    EXPECT_EQ(stopped, 0);
    for (int k : kept) EXPECT_EQ(k, 3) << "one resume per physics step";
}
