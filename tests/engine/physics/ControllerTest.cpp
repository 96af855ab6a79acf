// The character controller: sliding along walls, steps, slopes, grounding,
// its hit notices, and what blocks it.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/math/Quaternion.h"

namespace physicstest {
namespace {

using engine::CollisionFlags;
using engine::Vector3;

// Feet height of a controller (bottom of its capsule).
float Feet(engine::CharacterController* c) { return c->bounds().min().y; }

TEST_F(PhysicsFixture, AControllerSlidesAlongAWall) {
    Floor();
    Box("Wall", {2, 1, 0}, {1, 2, 10});  // its near face at x = 1.5
    engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
    walker->gameObject()->AddComponent<Listener>();
    // Into the wall at 45°: the part along the wall remains.
    const CollisionFlags flags = walker->Move({2, 0, 2});
    EXPECT_TRUE(engine::HasFlag(flags, CollisionFlags::Sides));
    const Vector3 p = walker->transform()->position();
    EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.08f, 0.02f);  // stopped a skin from the wall
    EXPECT_NEAR(p.z, 2.0f, 0.05f);                 // and slid on along it
    EXPECT_NEAR(Feet(walker), 0.08f, 0.01f);
    const auto& hits = walker->gameObject()->GetComponent<Listener>()->lastHits;
    EXPECT_NE(std::find(hits.begin(), hits.end(), "Wall"), hits.end());
}

TEST_F(PhysicsFixture, StepsUpToTheOffsetAreClimbedAndHigherOnesBlock) {
    struct Case {
        float height;
        bool climbs;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.2f, true}, Case{0.45f, false}}) {
        SCOPED_TRACE(c.height);
        Floor();
        Box("Step", {3, c.height / 2, 0}, {2, c.height, 4});  // its near edge at x = 2
        engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
        for (int i = 0; i < 40; ++i) walker->Move({0.1f, -0.05f, 0});
        if (c.climbs) {
            EXPECT_GT(walker->transform()->position().x, 2.5f);
            EXPECT_NEAR(Feet(walker), c.height + 0.08f, 0.02f);
        } else {
            EXPECT_LT(walker->transform()->position().x, 1.6f);  // the rounded bottom against the edge
            EXPECT_NEAR(Feet(walker), 0.08f, 0.02f);
        }
        EXPECT_TRUE(walker->isGrounded());
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
    }
}

// A ramp of `degrees` rising along +x from x = 2.
void Ramp(float degrees) {
    engine::GameObject* ramp = engine::GameObject::Create("Ramp");
    const float rad = degrees * 3.14159265f / 180;
    const float length = 8;
    ramp->transform()->SetPosition({2 + std::cos(rad) * length / 2, std::sin(rad) * length / 2 - 0.05f, 0});
    ramp->transform()->SetRotation(engine::Quaternion::Euler(0, 0, degrees));
    ramp->AddComponent<engine::BoxCollider>()->SetSize({length, 0.1f, 6});
}

TEST_F(PhysicsFixture, WalkableSlopesAreWalkedUpAndSteepOnesRefused) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case c : {Case{25, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        Floor();
        Ramp(c.degrees);
        engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
        for (int i = 0; i < 120; ++i) {
            engine::Application::StepFrame(1.0 / 60);
            walker->SimpleMove({3, 0, 0});
        }
        if (c.climbs) EXPECT_GT(Feet(walker), 1.0f);
        else EXPECT_LT(Feet(walker), 0.4f);
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
    }
}

// A hit handler that destroys a collider met later in the same move: that
// later hit is not reported (it would name a destroyed collider).
TEST_F(PhysicsFixture, AHitWhoseColliderAnEarlierHitDestroyedIsSkipped) {
    for (const bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "its object destroyed" : "the collider destroyed");
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        Floor();
        Box("Wall", {2, 1, 0}, {1, 2, 10});
        engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
        auto* listener = walker->gameObject()->AddComponent<Listener>();
        walker->Move({2, 0, 2});  // meets the wall and the floor
        ASSERT_EQ(listener->lastHits.size(), 2u);
        const std::string first = listener->lastHits[0], second = listener->lastHits[1];
        walker->transform()->SetPosition({0, 1.08f, 0});
        listener->lastHits.clear();
        listener->hook = [&](Listener&, const std::string&) {
            if (listener->lastHits.size() != 1) return;
            engine::GameObject* later = engine::GameObject::Find(second);
            ASSERT_TRUE(later);
            if (wholeObject) engine::Object::DestroyImmediate(later);
            else engine::Object::DestroyImmediate(later->GetComponent<engine::Collider>());
        };
        walker->Move({2, 0, 2});
        EXPECT_EQ(listener->lastHits, std::vector<std::string>{first});
    }
}

TEST_F(PhysicsFixture, GroundingAndTheGroundHitOfEveryMove) {
    Floor();
    engine::CharacterController* walker = Walker("Walker", {0, 2, 0});
    auto* listener = walker->gameObject()->AddComponent<Listener>();
    EXPECT_FALSE(walker->isGrounded());
    walker->Move({0, -1, 0});
    EXPECT_FALSE(walker->isGrounded());
    EXPECT_TRUE(listener->lastHits.empty());
    const CollisionFlags landed = walker->Move({0, -5, 0});
    EXPECT_TRUE(engine::HasFlag(landed, CollisionFlags::Below));
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(Feet(walker), 0.08f, 0.01f);
    EXPECT_EQ(listener->lastHits, std::vector<std::string>{"Floor"});
    // A level move still sweeps down and meets the ground, every call.
    for (int i = 0; i < 3; ++i) walker->Move({0.2f, 0, 0});
    EXPECT_EQ(listener->lastHits.size(), 4u);
    EXPECT_TRUE(walker->isGrounded());
    // Off the floor's edge it falls.
    walker->transform()->SetPosition({25, 1.08f, 0});
    walker->Move({0.1f, 0, 0});
    EXPECT_FALSE(walker->isGrounded());
    // SimpleMove builds fall speed and lands.
    walker->transform()->SetPosition({0, 3, 0});
    for (int i = 0; i < 120; ++i) engine::Application::StepFrame(1.0 / 60), walker->SimpleMove({0, 0, 0});
    EXPECT_TRUE(walker->isGrounded());
    EXPECT_NEAR(Feet(walker), 0.08f, 0.02f);
}

TEST_F(PhysicsFixture, ControllersBlockEachOtherAndBodiesButNotTriggers) {
    Floor();
    Box("Zone", {2, 1, 0}, {1, 2, 4}, true);
    engine::CharacterController* a = Walker("A", {0, 0, 0});
    engine::CharacterController* b = Walker("B", {4, 0, 0});
    a->Move({6, 0, 0});
    // Through the zone, up to B: centres a radius each plus the skin apart.
    EXPECT_NEAR(a->transform()->position().x, 4 - 1 - 0.08f, 0.03f);
    EXPECT_NEAR(b->transform()->position().x, 4, 1e-5f);  // not pushed
    // A kinematic body's box blocks it too.
    engine::GameObject* crate = Make("Crate", {0, 1, 4});
    crate->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    crate->AddComponent<engine::BoxCollider>();
    engine::CharacterController* c = Walker("C", {0, 0, 1});
    c->Move({0, 0, 4});
    EXPECT_NEAR(c->transform()->position().z, 3.5f - 0.5f - 0.08f, 0.03f);
    // A Rigidbody on a controller's object keeps its values and does not simulate.
    auto* rb = a->gameObject()->AddComponent<engine::Rigidbody>();
    rb->SetVelocity({0, 5, 0});
    const Vector3 before = a->transform()->position();
    Steps(5);
    EXPECT_EQ(a->transform()->position(), before);
    EXPECT_EQ(rb->velocity(), Vector3(0, 5, 0));
    EXPECT_FALSE(rb->isSimulated());
}

// A controller moving past another one: met when its path comes within the
// two radii of the other's axis, even where neither end of the move is near
// it; passed untouched when the path stays farther across.
TEST_F(PhysicsFixture, AControllerPassingAnotherMeetsItOnlyWhereItsPathComesNear) {
    struct Case {
        float across;  // the other's offset across the path, at the path's middle
        bool meets;
    };
    const Case cases[] = {{0.0f, true}, {0.9f, true}, {0.99f, true}, {1.05f, false}, {1.5f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.across);
        Floor();
        engine::CharacterController* a = Walker("A", {0, 0, 0});
        Walker("B", {3, 0, c.across});
        auto* listener = a->gameObject()->AddComponent<Listener>();
        a->Move({6, 0, 0});
        const Vector3 p = a->transform()->position();
        const auto& hits = listener->lastHits;
        const bool hitB = std::find(hits.begin(), hits.end(), "B") != hits.end();
        EXPECT_EQ(hitB, c.meets);
        if (c.meets) {
            EXPECT_TRUE(p.x < 6 - 0.01f || std::fabs(p.z) > 0.01f);  // stopped or turned aside
        } else {
            EXPECT_NEAR(p.x, 6, 1e-4f);
            EXPECT_NEAR(p.z, 0, 1e-5f);
        }
        TearDown();  // a fresh world for the next case
        SetUp();
    }
}

TEST_F(PhysicsFixture, TheControllersShapeFollowsScaleAndItIsFoundAsACollider) {
    engine::CharacterController* walker = Walker("Walker", {0, 0, 0});
    EXPECT_EQ(walker->gameObject()->GetComponent<engine::Collider>(), walker);
    walker->transform()->SetLocalScale({2, 1, 1});
    EXPECT_NEAR(walker->bounds().extents.x, 1.0f, 1e-5f);  // radius 0.5 × 2
    EXPECT_NEAR(walker->bounds().extents.y, 1.0f, 1e-5f);  // height 2, at least twice the radius
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-5, 1.08f, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, walker);
    EXPECT_NEAR(hit.point.x, -1, 0.02f);
    walker->SetEnabled(false);
    EXPECT_FALSE(engine::Physics::Raycast({-5, 1.08f, 0}, {1, 0, 0}, hit));
}

}  // namespace
}  // namespace physicstest
