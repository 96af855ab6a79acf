// Probes: game code that destroys, disables, quits or loads a scene from
// inside each notice and inside OnControllerHit, and objects that die
// during a step. Run under AddressSanitizer, a fault shows as a crash; each
// case also checks that the world still answers afterwards.
#include "PhysicsFixture.h"
#include "engine/core/scene/SceneManager.h"

namespace physicstest {
namespace {

using engine::Vector3;

// Forty-nine probes come from pairing these actions with the notice names in AllProbes. For each
// pair the test arms a hook on four listeners; the first notice whose name matches calls Act,
// which performs the action from inside that notice. The frames then go on, and a last ray and
// step check the world. A new action needs a case in ActionName and in Act, and an entry in
// AllProbes.
enum class Action { Destroy, DestroyImmediateSelf, DestroyImmediateOther, DisableCollider, Deactivate, Quit, LoadScene };

// The result becomes part of a gtest case name, which may hold just letters, digits and
// underscores, so keep the strings plain and distinct.
const char* ActionName(Action a) {
    switch (a) {
        case Action::Destroy: return "Destroy";
        case Action::DestroyImmediateSelf: return "DestroyImmediateSelf";
        case Action::DestroyImmediateOther: return "DestroyImmediateOther";
        case Action::DisableCollider: return "DisableCollider";
        case Action::Deactivate: return "Deactivate";
        case Action::Quit: return "Quit";
        case Action::LoadScene: return "LoadScene";
    }
    return "?";
}

struct Probe {
    // Compared by content with the name the listener passes to its hook. It points at a string
    // literal, so copies of the probe may keep it.
    const char* notice;  // the notice that acts
    Action action;
};

class NoticeProbes : public PhysicsFixture, public ::testing::WithParamInterface<Probe> {};

// Performs `action` on the listener's object (and the other side) once.
void Act(Listener& self, engine::GameObject* other, Action action) {
    switch (action) {
        case Action::Destroy: engine::Object::Destroy(self.gameObject()); break;
        // The listener whose hook is running dies in this call, so nothing may use `self`
        // afterwards; Act returns at once and the hook ends with it.
        case Action::DestroyImmediateSelf: engine::Object::DestroyImmediate(self.gameObject()); break;
        case Action::DestroyImmediateOther:
            // The other side may be gone by the time the notice comes; the probe then counts as
            // acted although nothing is destroyed.
            if (other && other->IsAlive()) engine::Object::DestroyImmediate(other);
            break;
        case Action::DisableCollider:
            // The object, its listener and its body stay; what goes is its colliders, in the
            // middle of a notice about one of them.
            for (engine::Collider* c : self.gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
            break;
        case Action::Deactivate: self.gameObject()->SetActive(false); break;
        case Action::Quit: engine::Application::Quit(); break;
        case Action::LoadScene: engine::SceneManager::LoadScene("NoSuchScene"); break;
    }
}

TEST_P(NoticeProbes, TheWorldSurvivesWhatAHandlerDoes) {
    const Probe probe = GetParam();
    SCOPED_TRACE(std::string(probe.notice) + " / " + ActionName(probe.action));
    Floor();
    // A zone the kinematic crate passes through, a ball that falls on the
    // floor and is lifted off, and a controller walking into a wall.
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
    zone->gameObject()->AddComponent<Listener>();
    engine::GameObject* crate = Make("Crate", {-4, 1, 0});
    crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    crate->AddComponent<engine::BoxCollider>();
    crate->AddComponent<Listener>();
    // The ball's lowest point starts at 0.6 - 0.5 = 0.1 above the floor's top, so it has a short
    // drop before the contact begins.
    engine::SphereCollider* ball = Ball("Ball", {6, 0.6f, 0}, 0.5f, true);
    ball->gameObject()->AddComponent<Listener>();
    Box("Wall", {0, 1, 8}, {4, 2, 1});
    // Stands far from the moving objects, so the last ray at (30, 30) still has a target when a
    // probe has removed one of them.
    Box("Marker", {30, 0, 30}, {1, 1, 1});  // touched by no handler
    engine::CharacterController* walker = Walker("Walker", {0, 0, 5});
    walker->gameObject()->AddComponent<Listener>();
    // Shared by the four hooks through a reference, so one test performs its action at most once,
    // whichever listener hears the notice first.
    bool acted = false;
    for (Listener* l : {zone->gameObject()->GetComponent<Listener>(), crate->GetComponent<Listener>(),
                        ball->gameObject()->GetComponent<Listener>(), walker->gameObject()->GetComponent<Listener>()}) {
        // The zone gets the crate as its other side; the crate and the walker get the zone. The
        // next line gives the ball the floor.
        engine::Ref<engine::GameObject> other = l->gameObject() == zone->gameObject() ? crate : zone->gameObject();
        if (l->gameObject() == ball->gameObject()) other = engine::GameObject::Find("Floor");
        // `other` is captured as a Ref and not a raw pointer, because the object may die before
        // the notice comes.
        l->hook = [&acted, probe, other](Listener& self, const std::string& what) {
            if (acted || what != probe.notice) return;
            // Set before Act, so that a notice raised while the action runs does not act a second
            // time.
            acted = true;
            Act(self, other.Get(), probe.action);
        };
    }
    // The action may destroy any of these three between frames. The loop tests each Ref before
    // use, which the raw pointers above would not allow.
    engine::Ref<engine::CharacterController> walkerRef(walker);
    engine::Ref<engine::GameObject> crateRef(crate);
    engine::Ref<engine::SphereCollider> ballRef(ball);
    for (int i = 0; i < 120 && !engine::Application::hasQuit(); ++i) {
        // Moves from x = -4 to 7.9 in steps of 0.1. The zone spans -1 to 1 and the crate reaches
        // 0.5 each way, so it enters near i = 25 and leaves near i = 55.
        if (crateRef) crateRef->transform()->SetPosition({-4 + i * 0.1f, 1, 0});
        if (ballRef && i == 60) {
            // Made kinematic before the lift, so that gravity does not bring it back to the floor.
            // The lift ends the contact, which the ContactLeft probes wait for.
            ballRef->attachedRigidbody()->SetIsKinematic(true);
            ballRef->transform()->SetPosition({6, 5, 0});
        }
        // The slight downward part presses the walker to the floor. The wall's face is at z = 7.5,
        // 2.5 from the start, so 25 moves at most bring it there.
        if (walkerRef) walkerRef->Move({0, -0.01f, 0.1f});
        engine::Application::StepFrame(0.02);
    }
    // Without this a probe whose notice never came, or whose name is misspelt, would pass without
    // having tested a thing.
    EXPECT_TRUE(acted);
    if (!engine::Application::hasQuit()) {
        // The world still answers.
        EXPECT_TRUE(engine::Physics::Raycast({30, 5, 30}, {0, -1, 0}, 10));
        engine::Application::StepFrame(0.02);
    }
}

std::vector<Probe> AllProbes() {
    std::vector<Probe> out;
    for (const char* n : {"ZoneEntered", "ZoneStay", "ZoneLeft", "ContactEntered", "ContactStay", "ContactLeft",
                          "ControllerHit"})
        for (Action a : {Action::Destroy, Action::DestroyImmediateSelf, Action::DestroyImmediateOther,
                         Action::DisableCollider, Action::Deactivate, Action::Quit, Action::LoadScene})
            out.push_back({n, a});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Notices, NoticeProbes, ::testing::ValuesIn(AllProbes()),
                         [](const ::testing::TestParamInfo<Probe>& info) {
                             return std::string(info.param.notice) + "_" + ActionName(info.param.action);
                         });

// A component that destroys things from OnPhysicsStep, before the world's step.
class Killer : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    bool immediate = false;
    int atStep = 3;
    int steps = 0;
    void OnPhysicsStep() override {
        // The count rises on every call, even with no target, so the kill can happen on one call
        // alone: the one where it equals atStep.
        if (++steps != atStep || !target) return;
        if (immediate) engine::Object::DestroyImmediate(target.Get());
        else engine::Object::Destroy(target.Get());
    }
};

TEST_F(PhysicsFixture, ObjectsDyingDuringAStepLeaveNoPairsBehind) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        Floor();
        auto* zone = Box("Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
        zone->gameObject()->AddComponent<Listener>()->recordStay = false;
        std::vector<engine::Ref<engine::GameObject>> balls;
        // Centres run from x = -1.2 to 1.2 in steps of 0.6, wider than the 0.5 diameter, so the
        // balls start apart from one another and inside the zone.
        for (int i = 0; i < 5; ++i) balls.push_back(Ball("Ball" + std::to_string(i), {i * 0.6f - 1.2f, 0.5f, 0}, 0.25f, true)->gameObject());
        auto* killer = Make("Killer", {0, 10, 0})->AddComponent<Killer>();
        killer->target = balls[2];
        killer->immediate = immediate;
        // The killer acts on its third call, which leaves later steps in which a pair left over
        // from the dead ball would be met.
        Steps(6);
        EXPECT_FALSE(balls[2]);
        // The others are still in the zone; nothing was heard about the dead one after its death.
        int enteredBall2 = 0;
        for (const auto& h : Heard()) enteredBall2 += h == "Zone:ZoneEntered:Ball2";
        EXPECT_LE(enteredBall2, 1);
        // Mask 1 is layer 0, and Ignore leaves the zone out because it is a trigger. The killer
        // has no collider, so it adds nothing to the count.
        EXPECT_EQ(engine::Physics::OverlapSphere({0, 0.5f, 0}, 3, 1, engine::QueryTriggerInteraction::Ignore).size(), 5u);  // floor + 4 balls
        // Reset first: assigning straight away would construct the new Application while the old
        // one still exists.
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        // Emptied so that the second pass does not count what the first one heard.
        Heard().clear();
    }
}

}  // namespace
}  // namespace physicstest
