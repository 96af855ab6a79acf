// Bodies taken from a pool and given back: a velocity set before the body's
// first step (the world builds the body at the step), bodies re-enabled or
// re-parented in the same frame, and probes that take, give back, re-parent
// or destroy a flying trigger body from inside notices, from a physics step
// and between steps. Under AddressSanitizer a fault shows as a crash; each
// probe also checks where the bodies ended up.
#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

constexpr float kStep = 0.02f;

// A bullet as the arena makes them: a body without gravity carrying one trigger sphere.
engine::Rigidbody* Shot(const std::string& name, const Vector3& at, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    auto* s = go->AddComponent<engine::SphereCollider>();
    s->SetRadius(0.1f);
    s->SetIsTrigger(true);
    return rb;
}

// Each case leaves a body that was set going at 5 m/s along x before the
// world built it: the value reads back at once, and the next step moves the
// body by one step of it, whatever else came between.
TEST_F(PhysicsFixture, AVelocitySetBeforeTheWorldBuildsTheBodyHoldsAtTheNextStep) {
    struct Case {
        const char* name;
        std::function<engine::Rigidbody*()> make;
        float expectedX;  // after one step
    };
    const Vector3 v(5, 0, 0);
    const Case cases[] = {
        {"new", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             rb->SetVelocity(v);
             return rb;
         }, 5 * kStep},
        {"asleep while out of the world", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             rb->gameObject()->SetActive(false);
             rb->Sleep();
             rb->gameObject()->SetActive(true);
             rb->SetVelocity(v);
             EXPECT_FALSE(rb->IsSleeping());
             return rb;
         }, 5 * kStep},
        {"re-enabled in the same frame", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             Steps(1);
             rb->gameObject()->SetActive(false);
             rb->gameObject()->SetActive(true);
             rb->SetVelocity(v);
             return rb;
         }, 5 * kStep},
        {"given back and taken a hundred times", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             engine::GameObject* pool = Make("Pool", {50, 0, 0});
             for (int i = 0; i < 100; ++i) {
                 rb->SetVelocity(Vector3(static_cast<float>(i), 0, 0));
                 rb->gameObject()->SetActive(false);
                 rb->transform()->SetParent(pool->transform());
                 rb->transform()->SetParent(nullptr);
                 rb->gameObject()->SetActive(true);
             }
             rb->SetVelocity(v);
             return rb;
         }, 5 * kStep},
        {"then its mass changed", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             Steps(1);
             rb->SetVelocity(v);
             rb->SetMass(3);
             return rb;
         }, 5 * kStep},
        {"while a rebuild waited", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             Steps(1);
             rb->SetMass(3);
             rb->SetVelocity(v);
             return rb;
         }, 5 * kStep},
        {"made simulated again", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             rb->SetIsKinematic(true);
             Steps(1);
             rb->SetIsKinematic(false);
             rb->SetVelocity(v);
             return rb;
         }, 5 * kStep},
        {"kinematic: kept, not moved", [&] {
             engine::Rigidbody* rb = Shot("Shot", {0, 1, 0});
             rb->SetIsKinematic(true);
             rb->SetVelocity(v);
             return rb;
         }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Rigidbody* rb = c.make();
        EXPECT_EQ(rb->velocity(), v);
        const float x0 = rb->transform()->position().x;
        Steps(1);
        EXPECT_NEAR(rb->transform()->position().x - x0, c.expectedX, 1e-4f);
        EXPECT_NEAR(rb->velocity().x, 5, 1e-4f);
        engine::Object::DestroyImmediate(rb->gameObject());
        if (engine::GameObject* pool = engine::GameObject::Find("Pool")) engine::Object::DestroyImmediate(pool);
    }
}

// Bodies and colliders waiting for the world's next refresh when their world
// goes (the Application torn down before a step), when their object dies,
// and when they come and go in another order than they came: none is left
// behind (a leak or a use after free under AddressSanitizer) and the
// survivors fly.
TEST_F(PhysicsFixture, EntriesWaitingForTheNextStepLeaveNothingBehind) {
    for (int i = 0; i < 3; ++i) Shot("Waiting" + std::to_string(i), {0, 1, 0})->SetVelocity({1, 0, 0});
    m_App.reset();
    m_App = std::make_unique<engine::Application>();
    engine::Rigidbody* a = Shot("A", {0, 1, 0});
    engine::Rigidbody* b = Shot("B", {0, 2, 0});
    engine::Rigidbody* c = Shot("C", {0, 3, 0});
    engine::Object::DestroyImmediate(a->gameObject());  // the first to wait goes first, the last takes its place
    c->gameObject()->SetActive(false);
    b->gameObject()->SetActive(false);
    c->gameObject()->SetActive(true);
    c->SetVelocity({2, 0, 0});
    b->gameObject()->SetActive(true);
    b->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(b->transform()->position().x, 1 * kStep, 1e-4f);
    EXPECT_NEAR(c->transform()->position().x, 2 * kStep, 1e-4f);
    EXPECT_EQ(engine::Physics::OverlapSphere({kStep, 2, 0}, 0.05f, ~0, engine::QueryTriggerInteraction::Collide).size(), 1u);
}

// --- probes ---------------------------------------------------------------------

enum class When { ZoneEntered, PhysicsStep, BetweenSteps };
enum class Action {
    GiveBack,             // deactivate, park under the pool
    GiveBackAndTake,      // and take again at once, sent the other way
    ReparentUnderABody,   // moved, pose kept, under another body
    DestroyTheBody,       // the Rigidbody only: its trigger stays
    DestroyTheOtherBody,  // the body whose subtree it was moved into
    DisableAndEnable,     // the collider, in one go
};

const char* WhenName(When w) {
    switch (w) {
        case When::ZoneEntered: return "ZoneEntered";
        case When::PhysicsStep: return "PhysicsStep";
        case When::BetweenSteps: return "BetweenSteps";
    }
    return "?";
}
const char* ActionName(Action a) {
    switch (a) {
        case Action::GiveBack: return "GiveBack";
        case Action::GiveBackAndTake: return "GiveBackAndTake";
        case Action::ReparentUnderABody: return "ReparentUnderABody";
        case Action::DestroyTheBody: return "DestroyTheBody";
        case Action::DestroyTheOtherBody: return "DestroyTheOtherBody";
        case Action::DisableAndEnable: return "DisableAndEnable";
    }
    return "?";
}

struct Probe {
    When when;
    Action action;
};

class PoolProbes : public PhysicsFixture, public ::testing::WithParamInterface<Probe> {};

struct Scene {
    engine::Ref<engine::Rigidbody> shot;   // flies +x at 10 m/s into the target
    engine::Ref<engine::Rigidbody> carrier;  // a second flying body, far off
    engine::Ref<engine::GameObject> pool;
    bool acted = false;
};

void Act(Scene& s, Action a) {
    if (s.acted || !s.shot) return;
    s.acted = true;
    engine::GameObject* go = s.shot->gameObject();
    switch (a) {
        case Action::GiveBack:
            go->SetActive(false);
            go->transform()->SetParent(s.pool->transform());
            break;
        case Action::GiveBackAndTake:
            s.shot->SetVelocity({0, 0, 0});
            go->SetActive(false);
            go->transform()->SetParent(s.pool->transform());
            go->transform()->SetParent(nullptr);
            go->transform()->SetPosition({0, 1, 0});
            go->SetActive(true);
            s.shot->SetVelocity({-10, 0, 0});
            break;
        case Action::ReparentUnderABody:
            go->transform()->SetParent(s.carrier->transform());
            break;
        case Action::DestroyTheBody: engine::Object::DestroyImmediate(s.shot.Get()); break;
        case Action::DestroyTheOtherBody:
            go->transform()->SetParent(s.carrier->transform());
            engine::Object::DestroyImmediate(s.carrier.Get());
            break;
        case Action::DisableAndEnable: {
            auto* c = go->GetComponent<engine::SphereCollider>();
            c->SetEnabled(false);
            c->SetEnabled(true);
            break;
        }
    }
}

// Acts in the physics step in which the shot first overlaps the target.
class StepActor : public engine::Component {
public:
    Scene* scene = nullptr;
    Action action{};
    void OnPhysicsStep() override {
        if (scene->shot && scene->shot->transform()->position().x > 3.9f) Act(*scene, action);
    }
};

TEST_P(PoolProbes, TheWorldSurvivesAPoolAtWork) {
    const Probe probe = GetParam();
    SCOPED_TRACE(std::string(WhenName(probe.when)) + " / " + ActionName(probe.action));
    Scene s;
    auto* target = Box("Target", {5, 1, 0}, {2, 2, 2}, true);
    Listener* heard = target->gameObject()->AddComponent<Listener>();
    heard->recordStay = false;
    s.pool = Make("Pool", {0, -20, 0});
    s.carrier = Shot("Carrier", {0, 30, 0});
    s.carrier->SetVelocity({0, 0, 1});
    s.shot = Shot("Shot", {0, 1, 0});
    s.shot->gameObject()->AddComponent<Listener>()->hook = [&](Listener&, const std::string& what) {
        if (probe.when == When::ZoneEntered && what == "ZoneEntered") Act(s, probe.action);
    };
    s.shot->SetVelocity({10, 0, 0});
    StepActor* actor = Make("Actor", {0, 50, 0})->AddComponent<StepActor>();
    actor->scene = &s;
    actor->action = probe.action;
    actor->SetEnabled(probe.when == When::PhysicsStep);
    engine::Ref<engine::GameObject> shotObject(s.shot->gameObject());
    for (int i = 0; i < 60; ++i) {
        if (probe.when == When::BetweenSteps && s.shot && s.shot->transform()->position().x > 3.9f) Act(s, probe.action);
        Steps(1);
    }
    ASSERT_TRUE(s.acted);
    // Where each action leaves the shot's object, 60 steps on.
    ASSERT_TRUE(shotObject);
    const Vector3 at = shotObject->transform()->position();
    switch (probe.action) {
        case Action::GiveBack:
            EXPECT_FALSE(shotObject->activeInHierarchy());
            EXPECT_EQ(shotObject->transform()->parent(), s.pool->transform());
            break;
        case Action::GiveBackAndTake: EXPECT_LT(at.x, -5); break;
        case Action::DestroyTheBody: EXPECT_LT(at.x, 6.5f) << "it stopped flying"; break;
        case Action::DestroyTheOtherBody: EXPECT_EQ(s.carrier.Get(), nullptr); [[fallthrough]];
        case Action::ReparentUnderABody:
        case Action::DisableAndEnable: EXPECT_GT(at.x, 6.5f) << "it flies on"; break;
    }
    // The world still answers, and a fresh body set going still flies.
    EXPECT_TRUE(engine::Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10, ~0, engine::QueryTriggerInteraction::Collide));
    engine::Rigidbody* late = Shot("Late", {0, 10, 0});
    late->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(late->transform()->position().x, kStep, 1e-4f);
}

std::vector<Probe> AllProbes() {
    std::vector<Probe> out;
    for (When w : {When::ZoneEntered, When::PhysicsStep, When::BetweenSteps})
        for (Action a : {Action::GiveBack, Action::GiveBackAndTake, Action::ReparentUnderABody, Action::DestroyTheBody,
                         Action::DestroyTheOtherBody, Action::DisableAndEnable})
            out.push_back({w, a});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Pool, PoolProbes, ::testing::ValuesIn(AllProbes()),
                         [](const ::testing::TestParamInfo<Probe>& info) {
                             return std::string(WhenName(info.param.when)) + "_" + ActionName(info.param.action);
                         });

}  // namespace
}  // namespace physicstest
