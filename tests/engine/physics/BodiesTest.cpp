// Bodies: force modes, relative forces, gravity, kinematic bodies moved by
// code, sleeping, values kept while a body is out of the world, and what a
// body carries.
#include "PhysicsFixture.h"
#include "engine/core/app/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/core/app/Log.h"
#include <cmath>

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Vector3;

engine::Rigidbody* FreeBody(float mass) {
    engine::GameObject* go = engine::GameObject::Create("Body");
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    go->AddComponent<engine::SphereCollider>();
    return rb;
}

TEST_F(PhysicsFixture, EachForceModeChangesTheVelocityByItsRule) {
    struct Case {
        ForceMode mode;
        float amount;
        float expectedSpeed;  // after one 0.02 s step, mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, 100, 100.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 50, 50 * 0.02f},
        {ForceMode::Impulse, 2, 1},
        {ForceMode::VelocityChange, 3, 3},
    };
    for (const Case& c : cases) {
        engine::Rigidbody* rb = FreeBody(2);
        rb->AddForce({c.amount, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f) << static_cast<int>(c.mode);
        engine::Object::DestroyImmediate(rb->gameObject());
    }
    // Relative forces turn with the body.
    engine::Rigidbody* rb = FreeBody(1);
    rb->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);
    rb->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 2, 1e-5f);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A non-finite value given to a body or to gravity is refused with a
// warning and the old value kept, so the body resting under it stays sound.
TEST_F(PhysicsFixture, NonFiniteBodyValuesAndGravityAreRefusedAndTheOldValueKept) {
    struct Case {
        const char* name;
        void (*spoil)(engine::Rigidbody& top);
        bool (*kept)(const engine::Rigidbody& top);
    };
    const Case cases[] = {
        {"NaN velocity", [](engine::Rigidbody& b) { b.SetVelocity({NAN, 0, 0}); },
         [](const engine::Rigidbody& b) { return Finite(b.velocity()); }},
        {"infinite angular velocity", [](engine::Rigidbody& b) { b.SetAngularVelocity({0, INFINITY, 0}); },
         [](const engine::Rigidbody& b) { return Finite(b.angularVelocity()); }},
        {"infinite force", [](engine::Rigidbody& b) { b.AddForce({0, -INFINITY, 0}); },
         [](const engine::Rigidbody& b) { return Finite(b.velocity()); }},
        {"NaN torque", [](engine::Rigidbody& b) { b.AddTorque({NAN, 0, 0}, ForceMode::Impulse); },
         [](const engine::Rigidbody& b) { return Finite(b.angularVelocity()); }},
        {"NaN relative force", [](engine::Rigidbody& b) { b.AddRelativeForce({0, NAN, 0}, ForceMode::Impulse); },
         [](const engine::Rigidbody& b) { return Finite(b.velocity()); }},
        {"NaN mass", [](engine::Rigidbody& b) { b.SetMass(NAN); },
         [](const engine::Rigidbody& b) { return b.mass() == 1; }},
        {"infinite drag", [](engine::Rigidbody& b) { b.SetDrag(INFINITY); },
         [](const engine::Rigidbody& b) { return b.drag() == 0; }},
        {"NaN angular drag", [](engine::Rigidbody& b) { b.SetAngularDrag(NAN); },
         [](const engine::Rigidbody& b) { return b.angularDrag() == 0.05f; }},
        {"NaN sleep threshold", [](engine::Rigidbody& b) { b.SetSleepThreshold(NAN); },
         [](const engine::Rigidbody& b) { return std::isfinite(b.sleepThreshold()); }},
        {"NaN sleep velocity", [](engine::Rigidbody& b) { b.SetSleepVelocity(NAN); },
         [](const engine::Rigidbody& b) { return std::isfinite(b.sleepVelocity()); }},
        {"NaN gravity", [](engine::Rigidbody&) { engine::Physics::SetGravity({0, NAN, 0}); },
         [](const engine::Rigidbody&) { return engine::Physics::gravity() == Vector3(0, -9.81f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_App.reset();
        m_App = std::make_unique<engine::Application>();
        Floor();
        engine::GameObject* under = Make("Under", {0, 0.5f, 0});
        under->AddComponent<engine::Rigidbody>();
        under->AddComponent<engine::BoxCollider>();
        engine::GameObject* above = Make("Above", {0, 1.5f, 0});
        auto* top = above->AddComponent<engine::Rigidbody>();
        above->AddComponent<engine::BoxCollider>();
        Steps(2);
        engine::LogCapture log;
        c.spoil(*top);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(c.kept(*top));
        Steps(5);
        EXPECT_TRUE(Finite(under->transform()->position()));
        EXPECT_TRUE(Finite(above->transform()->position()));
        EXPECT_TRUE(Finite(top->velocity()));
        EXPECT_NEAR(under->transform()->position().y, 0.5f, 0.05f);
    }
}

TEST_F(PhysicsFixture, GravityKinematicBodiesAndSleep) {
    engine::Rigidbody* falling = FreeBody(1);
    falling->SetUseGravity(true);
    Steps(50);  // one second
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    EXPECT_NEAR(falling->transform()->position().y, -9.81f / 2, 0.15f);
    engine::Physics::SetGravity({0, 0, 0});
    const float vy = falling->velocity().y;
    Steps(5);
    EXPECT_NEAR(falling->velocity().y, vy, 1e-4f);
    // A kinematic body stays where code puts it, and keeps the velocity it was given.
    falling->SetIsKinematic(true);
    falling->transform()->SetPosition({3, 4, 5});
    Steps(5);
    EXPECT_EQ(falling->transform()->position(), Vector3(3, 4, 5));
    EXPECT_NEAR(falling->velocity().y, vy, 1e-4f);
    // Back in the simulation, it goes on from there with that velocity.
    falling->SetIsKinematic(false);
    Steps(1);
    EXPECT_LT(falling->transform()->position().y, 4);
    // Sleeping and waking.
    falling->Sleep();
    EXPECT_TRUE(falling->IsSleeping());
    const Vector3 at = falling->transform()->position();
    Steps(3);
    EXPECT_EQ(falling->transform()->position(), at);
    falling->WakeUp();
    falling->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_FALSE(falling->IsSleeping());
    EXPECT_GT(falling->transform()->position().x, at.x);
}

TEST_F(PhysicsFixture, ABodyCarriesTheCollidersOfItsSubtree) {
    Floor();
    engine::GameObject* cart = Make("Cart", {0, 2, 0});
    auto* rb = cart->AddComponent<engine::Rigidbody>();
    engine::GameObject* wheel = Make("Wheel", {1, 1.5f, 0}, cart->transform());
    auto* sphere = wheel->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(sphere->attachedRigidbody(), rb);
    Steps(100);
    // The wheel, not the cart's origin, rests on the floor; the cart tipped or
    // fell with it, and the wheel's collider moved along.
    EXPECT_NEAR(sphere->bounds().min().y, 0, 0.05f);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(sphere->bounds().center + Vector3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, sphere);
    EXPECT_EQ(hit.rigidbody(), rb);
}

// A mesh collider is static scenery: under a body it is not part of the
// body's shape (the body, with nothing else to stand on, falls through the
// floor) and the world says so, naming it.
TEST_F(PhysicsFixture, AMeshColliderUnderABodyIsNotCarriedAndIsNamedInAWarning) {
    engine::LogCapture log;
    Floor();
    engine::GameObject* cart = Make("Cart", {0, 3, 0});
    cart->AddComponent<engine::Rigidbody>();
    engine::GameObject* plate = Make("Plate", {0, 2.5f, 0}, cart->transform());
    auto* mesh = plate->AddComponent<engine::MeshCollider>();
    // A 2 m square facing up, below the cart's origin.
    mesh->SetMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    Steps(50);
    EXPECT_LT(cart->transform()->position().y, -1.0f) << "the plate did not hold the cart on the floor";
    EXPECT_TRUE(log.Contains("not carried by the body above it (/Cart/Plate)"));
}

}  // namespace
}  // namespace physicstest
