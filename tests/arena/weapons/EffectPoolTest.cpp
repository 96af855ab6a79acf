/*
 * Drives effect pooling and two bullet-turning components in a live engine whose frames are
 * stepped by hand, so lifetimes and turn rates are exact sums of step lengths. The pool tests
 * build an inactive template, ask the pool for copies, and let time pass until a copy comes back
 * or is destroyed. The turning tests put a component on a bullet, step it, and read the transform
 * or the body's spin. Objects that may be destroyed during a test are held through engine::Ref,
 * which tests false once its object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "arena/weapons/AutoDestroy.h"
#include "arena/weapons/FXCache.h"
#include "arena/weapons/RotateAlongVelocity.h"
#include "arena/weapons/RotateTowardsTransform.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace {

using Zestrun::AutoDestroy;
using Zestrun::FXCache;

// Each test has an engine of its own, and a pool left over from an earlier one must not reach the
// next: the last pool test expects none to exist when it begins.
class EffectPoolTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    void TearDown() override { m_App.reset(); }

    // An effect template with a lifetime, inactive as templates are kept.
    static engine::GameObject* Template(const char* name, float lifetime, bool allowCache) {
        engine::GameObject* fx = engine::GameObject::Create(name);
        // Switched off before AutoDestroy is added, so the template is never active with a
        // lifetime on it. Copies come out of the pool active all the same.
        fx->SetActive(false);
        auto* own = fx->AddComponent<AutoDestroy>();
        own->delayDestroyTime = lifetime;
        own->allowCache = allowCache;
        return fx;
    }
    static void Run(double seconds) {
        // Steps whole frames of 0.05 s until the summed time reaches the request, so the real time
        // can run over by up to one step. Callers keep clear of a lifetime's exact end for that
        // reason.
        for (double t = 0; t < seconds; t += 0.05) engine::Application::StepFrame(0.05);
    }

    std::unique_ptr<engine::Application> m_App;
};

TEST_F(EffectPoolTest, PooledEffectReturnsAfterItsLifetimeAndIsTakenAgain) {
    engine::GameObject* flash = Template("MuzzleFlash", 1.5f, true);
    engine::GameObject* first = FXCache::CreateFX(flash);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_TRUE(first->GetComponent<AutoDestroy>()->m_CacheMode);
    // 1.0 s of the 1.5 s lifetime: the first copy is still out, so the pool has nothing to hand
    // back and must make another.
    Run(1.0);
    engine::GameObject* second = FXCache::CreateFX(flash);
    EXPECT_NE(second, first) << "taken again within its lifetime: another copy";
    // Brings the first copy to about 1.6 s, past its 1.5 s, while the second is only about 0.6 s
    // old. The first is therefore the only copy in the pool when the next one is asked for.
    Run(0.6);
    EXPECT_TRUE(first->IsAlive()) << "pooled, not destroyed";
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(first->GetComponent<AutoDestroy>()->m_CacheMode);
    engine::Application::StepFrame(0.05);
    EXPECT_EQ(FXCache::CreateFX(flash), first) << "the returned copy is used again";
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(EffectPoolTest, EffectThatForbidsPoolingIsFreshAndDestroysItself) {
    engine::GameObject* flame = Template("Flame", 0.5f, false);
    engine::Ref<engine::GameObject> copy(FXCache::CreateFX(flame));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->GetComponent<AutoDestroy>()->m_CacheMode);
    // 0.3 s is short of the 0.5 s lifetime; the further 0.4 s below makes 0.7 s and passes it.
    Run(0.3);
    EXPECT_TRUE(copy);
    Run(0.4);
    EXPECT_FALSE(copy) << "destroyed after its lifetime";
    engine::Ref<engine::GameObject> other(FXCache::CreateFX(flame));
    FXCache::ReturnFX(other.Get());
    // A step of 0.02 s is far below the 0.5 s lifetime, so only the return can have ended this
    // copy.
    engine::Application::StepFrame(0.02);
    EXPECT_FALSE(other) << "a return of a fresh copy destroys it";
}

TEST_F(EffectPoolTest, EffectsReturnedAfterThePoolIsDestroyedAreDestroyed) {
    EXPECT_TRUE(FXCache::IsDestroyed()) << "before any pool";
    engine::GameObject* plain = engine::GameObject::Create("Spark");  // no lifetime: stays out until returned
    plain->SetActive(false);
    engine::Ref<engine::GameObject> copy(FXCache::CreateFX(plain));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(FXCache::IsDestroyed());
    FXCache::ReturnFX(nullptr);  // ignored
    // The pool lives on a game object of its own, so destroying that object ends the pool. The
    // step that follows lets the destruction take effect before the state is read.
    engine::Object::Destroy(FXCache::I()->gameObject());
    engine::Application::StepFrame(0.02);
    EXPECT_TRUE(FXCache::IsDestroyed());
    FXCache::ReturnFX(copy.Get());
    engine::Application::StepFrame(0.02);
    EXPECT_FALSE(copy);
}

TEST_F(EffectPoolTest, RotateAlongVelocityTurnsOnlyAboveTheLeastSpeed) {
    // The limit is exclusive: a speed of exactly 0.1 still leaves the bullet as it was. The last
    // case points straight back, a half turn from the starting direction.
    const struct {
        engine::Vector3 velocity;
        bool turns;
    } cases[] = {{{0.05f, 0, 0}, false}, {{0.1f, 0, 0}, false}, {{3, 0, 0}, true}, {{0, 0, -2}, true}};
    for (const auto& c : cases) {
        engine::GameObject* bullet = engine::GameObject::Create("Bullet");
        auto* body = bullet->AddComponent<engine::Rigidbody>();
        // Gravity would add a downward part to the velocity and change both the speed and the
        // direction under test.
        body->SetUseGravity(false);
        bullet->AddComponent<Zestrun::RotateAlongVelocity>();
        body->SetVelocity(c.velocity);
        Run(0.1);
        const engine::Vector3 forward = bullet->transform()->forward();
        // A bullet that must not turn keeps the +z direction it was created with.
        const engine::Vector3 wanted = c.turns ? c.velocity.normalized() : engine::Vector3::forward;
        EXPECT_NEAR((forward - wanted).magnitude(), 0.0f, 1e-3f) << c.velocity.x << "," << c.velocity.z;
        engine::Object::Destroy(bullet);
    }
}

// A homing bullet facing +z, spinning about its up axis, with a target at
// the given yaw off its forward axis (the cone is 75 degrees).
TEST_F(EffectPoolTest, SteeringFollowsATargetInsideItsConeAndBrakesOutsideIt) {
    // With a cone of 75 degrees, 30 lies inside and 80 outside. At 0 the target is dead ahead, so
    // there is nothing to turn towards and the spin is braked as it is outside the cone.
    const struct {
        float yaw;         // degrees of the target off the forward axis
        bool body;         // with a rigid body
        bool follows;      // turns towards the target (rather than braking / keeping still)
    } cases[] = {{30, true, true}, {80, true, false}, {0, true, false}, {30, false, true}, {80, false, false}};
    for (const auto& c : cases) {
        engine::GameObject* bullet = engine::GameObject::Create("Homing");
        engine::Rigidbody* body = nullptr;
        if (c.body) {
            body = bullet->AddComponent<engine::Rigidbody>();
            body->SetUseGravity(false);
            body->SetAngularVelocity({0, -2, 0});  // turning away at first
        }
        auto* steer = bullet->AddComponent<Zestrun::RotateTowardsTransform>();
        engine::GameObject* target = engine::GameObject::Create("Target");
        const float r = c.yaw * 3.14159265f / 180.0f;
        // Yaw is measured from +z towards +x, so 30 degrees at a distance of 10 gives about (5, 0,
        // 8.66), and a positive spin about y turns towards it.
        target->transform()->SetPosition({10 * std::sin(r), 0, 10 * std::cos(r)});
        steer->SetTarget(target->transform(), {});
        engine::Application::StepFrame(0.02);
        if (c.body) {
            // The body began at -2 rad/s, so a single step of 0.02 s has to undo that spin fully,
            // and when following also reverse it.
            const float spin = body->angularVelocity().y;
            if (c.follows)
                EXPECT_GT(spin, 0.0f) << c.yaw << " degrees: turns towards the target";
            else
                EXPECT_NEAR(spin, 0.0f, 1e-3f) << c.yaw << " degrees: braked";
        } else {
            // Without a body the transform is turned directly: 60 degrees per second over 0.02 s
            // is 1.2 degrees.
            const float turned = bullet->transform()->eulerAngles().y;
            if (c.follows)
                EXPECT_NEAR(turned, 60.0f * 0.02f, 0.05f) << c.yaw << " degrees: angularSpeed x dt";
            else
                EXPECT_NEAR(turned, 0.0f, 1e-3f) << c.yaw << " degrees: outside the cone";
        }
        engine::Object::Destroy(bullet);
        engine::Object::Destroy(target);
        engine::Application::StepFrame(0.02);
    }
}

TEST_F(EffectPoolTest, SteeringWithoutATargetBrakesThenSwitchesItselfOff) {
    engine::GameObject* bullet = engine::GameObject::Create("Homing");
    auto* body = bullet->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* steer = bullet->AddComponent<Zestrun::RotateTowardsTransform>();
    // Braking from 3 rad/s then takes three steps, 3 to 2 to 1 to 0, which leaves a moment after
    // the first step where the component must still be enabled.
    steer->angularAcceleration = 50.0f;  // one rad/s per step of 0.02 s
    body->SetAngularVelocity({0, 3, 0});
    engine::Application::StepFrame(0.02);
    EXPECT_TRUE(steer->enabled()) << "still braking";
    EXPECT_LT(body->angularVelocity().y, 3.0f);
    // Ten more steps are well beyond the two still needed to stop, leaving time for the component
    // to switch itself off.
    for (int i = 0; i < 10; ++i) engine::Application::StepFrame(0.02);
    EXPECT_NEAR(body->angularVelocity().magnitude(), 0.0f, 1e-3f);
    EXPECT_FALSE(steer->enabled());
}

}  // namespace
