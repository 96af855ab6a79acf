// The headless particle simulation: emission by rate and by Emit, motion
// and death, the two simulation spaces, Simulate, Pause and the system's
// time, reading and writing particles; the particle renderer's settings,
// camera texture requests, shader support and material texture offsets;
// systems emitted into, disabled and destroyed by other components in the
// middle of a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneBuilder.h"
#include "engine/core/time/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// Checks the particle simulation without drawing, by stepping the application's frames by hand and
// comparing counts, positions and times with values worked out from the settings. Make builds a
// system on its own object with a constant rate, lifetime and speed, and Frames carries it
// forward. Tests then read results through particleCount, time and GetParticles. The fixture's
// Application lives for one test, so systems made in one do not reach the next. Lifetimes are
// chosen to fall between steps, or far beyond them, where an exact count is expected.
class ParticleSimulationTest : public ::testing::Test {
protected:
    Application app;

    // A playing system at `at` emitting `rate` particles a second that live `lifetime` s at speed 2.
    ParticleSystem* Make(float rate, float lifetime, const Vector3& at = Vector3::zero) {
        GameObject* go = GameObject::Create("Sparks");
        go->transform()->SetPosition(at);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A rate of 0 is how tests switch off timed emission, so that Emit and SetParticles alone
        // decide the count.
        ps->emission.rateOverTime.constant = rate;
        ps->m_StartLifetime.constant = lifetime;
        ps->main.startSpeed.constant = 2;
        return ps;
    }
    static void Frames(int n, double seconds = 0.1) {
        for (int i = 0; i < n; ++i) Application::StepFrame(seconds);
    }
};

TEST_F(ParticleSimulationTest, RateEmitsOverTimeParticlesMoveAndDieAtTheEndOfTheirLifetime) {
    // A lifetime of 0.45 s falls between two 0.1 s steps, so rounding in the summed time cannot
    // move a death to the neighbouring frame.
    ParticleSystem* ps = Make(10, 0.45f);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 1) << "one particle per 0.1 s";
    std::vector<Particle> one(1);
    ASSERT_EQ(ps->GetParticles(one), 1);
    EXPECT_NEAR(one[0].position.z, 0.0f, 1e-4f) << "emitted at the end of the step";
    Frames(3);
    // Emission falls at 0.1, 0.2, 0.3 and 0.4 s, so the oldest is 0.3 s old here: 0.3 * 2 = 0.6
    // along z, with 0.45 - 0.3 = 0.15 s left.
    EXPECT_EQ(ps->particleCount(), 4);
    ASSERT_EQ(ps->GetParticles(one), 1) << "the buffer's size bounds what is read";
    EXPECT_NEAR(one[0].position.z, 0.6f, 1e-3f) << "the oldest moved 0.3 s at speed 2 along forward";
    EXPECT_NEAR(one[0].remainingLifetime, 0.15f, 1e-3f);
    Frames(6);
    // At 1.0 s the ones emitted at 0.6 to 1.0 s live; the one from 0.5 s reached its 0.45 s within
    // this last step.
    EXPECT_EQ(ps->particleCount(), 5) << "0.45 s of life at 10 a second: at most five at once";
    EXPECT_NEAR(ps->time(), 1.0f, 1e-4f);
    ps->Stop();
    // Five frames are 0.5 s, longer than the 0.45 s that the newest particle can still have had
    // when Stop was called.
    Frames(5);
    EXPECT_EQ(ps->particleCount(), 0) << "a stopped system's particles finish their lives";
    EXPECT_FALSE(ps->IsEffectAlive());
}

TEST_F(ParticleSimulationTest, EmitAddsStartValuesAndTheSpaceSaysWherePositionsLive) {
    struct Case {
        const char* name;
        ParticleSystemSimulationSpace space;
        Vector3 wantStart;  // where an emitted particle starts
        Vector3 wantVelocity;
    } cases[] = {
        {"local space: the object's origin and its own forward", ParticleSystemSimulationSpace::Local, {0, 0, 0}, {0, 0, 2}},
        {"world space: the object's position and its turned forward", ParticleSystemSimulationSpace::World, {3, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make(0, 1, {3, 0, 0});
        // A quarter turn about y carries forward from +z to +x. In world space the speed of 2
        // therefore becomes {2, 0, 0}, while local space keeps {0, 0, 2} and leaves the turn and
        // the offset of 3 to the object.
        ps->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        ps->main.simulationSpace = c.space;
        ps->main.startSize.constant = 0.5f;
        ps->main.startRotationZ.constant = 0.5f * 3.14159265f;
        ps->main.startColor = Color(1, 0, 0, 1);
        // No frame runs between Emit and GetParticles, so the values read are the start values,
        // not yet moved or aged.
        ps->Emit(2);
        std::vector<Particle> got(8);
        ASSERT_EQ(ps->GetParticles(got), 2);
        EXPECT_NEAR((got[0].position - c.wantStart).magnitude(), 0, 1e-4f);
        EXPECT_NEAR((got[0].velocity - c.wantVelocity).magnitude(), 0, 1e-4f);
        EXPECT_FLOAT_EQ(got[0].size, 0.5f);
        EXPECT_NEAR(got[0].rotation(), 90.0f, 1e-3f) << "start rotation in radians, kept in degrees";
        EXPECT_EQ(got[0].color.r, 255);
        EXPECT_EQ(got[0].color.g, 0);
        Object::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleSimulationTest, SimulateStepsThenPausesAndPlayGoesOnFromThere) {
    ParticleSystem* ps = Make(10, 10);
    ps->main.startDelay.constant = 0.5f;
    // The system began playing when it was added, so it is stopped before Simulate takes over its
    // time.
    ps->Stop();
    ps->Simulate(0.3f);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), 0) << "within its start delay";
    // The last argument is restart: false adds to the 0.3 s already simulated, giving 0.8 s. Past
    // the 0.5 s delay that leaves 0.3 s, or 3 particles at 10 a second.
    ps->Simulate(0.5f, true, false);
    EXPECT_NEAR(ps->time(), 0.8f, 1e-5f);
    EXPECT_EQ(ps->particleCount(), 3) << "0.3 s past the delay";
    Frames(3);
    EXPECT_EQ(ps->particleCount(), 3) << "paused: nothing moves";
    EXPECT_NEAR(ps->time(), 0.8f, 1e-5f);
    ps->Play();
    EXPECT_FALSE(ps->isPaused());
    ps->main.simulationSpeed = 0.5f;
    // Two frames of 0.1 s at speed 0.5 add 0.1 s to the 0.8 s kept through the pause.
    Frames(2);
    EXPECT_NEAR(ps->time(), 0.9f, 1e-5f) << "goes on from its time, at half speed";
    // simulationSpeed is still 0.5 here, yet the time ends at 1.0: the seconds given to Simulate
    // are not scaled by it.
    ps->Simulate(1.0f, false, true);
    EXPECT_NEAR(ps->time(), 1.0f, 1e-5f) << "restart: from time 0";
    EXPECT_EQ(ps->particleCount(), 5) << "cleared first, then 0.5 s past the delay";
    std::vector<Particle> got(8);
    ASSERT_EQ(ps->GetParticles(got), 5);
    // After the delay the first particle comes at 0.6 s, so at 1.0 s it is 0.4 s old and has gone
    // 0.8 along z.
    EXPECT_NEAR(got[0].position.z, 2 * 0.4f, 1e-3f) << "each particle aged from its own emission time";
}

TEST_F(ParticleSimulationTest, SetParticlesReplacesTheLiveOnesAndBadCountsAreClamped) {
    ParticleSystem* ps = Make(0, 1);
    ps->Emit(3);
    // One slot more than there are live particles: the fourth stays a default Particle, which the
    // count of 9 below brings in as well.
    std::vector<Particle> buffer(4);
    ASSERT_EQ(ps->GetParticles(buffer), 3);
    buffer[1].rotation3D = {10, 20, 30};
    buffer[2].remainingLifetime = 0;
    struct Case {
        int n;
        // A negative count empties the system and 9 is cut to the buffer's 4. The row with 3 must
        // stay last, because the steps below need buffer[2], the one with no lifetime left, to be
        // among the live ones.
        int want;
    } cases[] = {{-1, 0}, {2, 2}, {9, 4}, {3, 3}};
    for (const Case& c : cases) {
        ps->SetParticles(buffer, c.n);
        EXPECT_EQ(ps->particleCount(), c.want) << c.n;
    }
    std::vector<Particle> back(3);
    ps->GetParticles(back);
    EXPECT_EQ(back[1].rotation3D, Vector3(10, 20, 30));
    // The step is only 0.01 s, so the two particles with nearly a second left survive and the
    // count drops by exactly one.
    Frames(1, 0.01);
    EXPECT_EQ(ps->particleCount(), 2) << "one with no lifetime left dies on the next step";
    ps->main.maxParticles = 2;
    ps->SetParticles(buffer, 4);
    EXPECT_EQ(ps->particleCount(), 2) << "no more than maxParticles live, set ones too";
    EXPECT_EQ(ps->GetParticles(back), 2);
    EXPECT_EQ(back[1].rotation3D, Vector3(10, 20, 30)) << "the buffer's first ones are kept";
}

// Emit(n) stops asking once nothing more can live: a full system, or a
// start lifetime that is a constant at or below 0 (every one born dead).
TEST_F(ParticleSimulationTest, EmitStopsOnceNoMoreParticlesCanLive) {
    ParticleSystem* ps = Make(0, 1);
    ps->main.maxParticles = 5;
    const auto began = std::chrono::steady_clock::now();
    // Asking for the largest int makes a loop over the asked number show up as time: the limit of
    // 5 s at the end covers both calls.
    ps->Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(ps->particleCount(), 5);
    ps->m_StartLifetime.constant = 0;
    // Raising the maximum leaves room for five more, so this time it is the lifetime of 0, not a
    // full system, that has to end the call.
    ps->main.maxParticles = 10;
    ps->Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5)) << "not one draw per asked particle";
}

TEST_F(ParticleSimulationTest, HugeRatesLongStepsAndBadSettingsStayBounded) {
    struct Case {
        const char* name;
        float rate, speed;
        int maxParticles;
        int want;
    } cases[] = {
        {"a huge rate keeps the newest maxParticles", 1e9f, 1, 50, 50},
        {"an infinite rate emits nothing", INFINITY, 1, 50, 0},
        {"a NaN simulation speed stands still", 10, NAN, 50, 0},
        {"a negative maximum holds nothing", 10, 1, -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a lifetime of 100 s nothing dies within the single step, so the count shows
        // emission and the maximum alone.
        ParticleSystem* ps = Make(c.rate, 100);
        ps->main.simulationSpeed = c.speed;
        ps->main.maxParticles = c.maxParticles;
        // In 0.3 s the first row asks for 3e8 particles against a maximum of 50. At an ordinary
        // speed and maximum, a rate of 10 would give 3, so the zeros in the last two rows come
        // from the bad setting.
        Frames(1, 0.3);
        EXPECT_EQ(ps->particleCount(), c.want);
        Object::DestroyImmediate(ps->gameObject());
    }
}

// Another system's component that emits into, disables or destroys systems
// (its own and others) from inside the frame.
class Meddler : public Component {
public:
    // Ref reads as null once its object is destroyed, which lets OnFrame skip dead targets; a raw
    // pointer kept here would dangle after the fourth frame.
    std::vector<Ref<ParticleSystem>> targets;
    int frame = 0;
    void OnFrame() override {
        ++frame;
        for (const Ref<ParticleSystem>& t : targets) {
            ParticleSystem* ps = t.Get();
            if (!ps) continue;
            if (frame == 1) ps->Emit(20);
            if (frame == 2) ps->Simulate(0.5f, true, true);
            // Each Meddler flips the flag. With one running before the systems and one after them,
            // a system is switched off and on again within the same frame.
            if (frame == 3) ps->enabled() ? ps->SetEnabled(false) : ps->SetEnabled(true);
            if (frame == 4) Object::Destroy(ps->gameObject());
        }
    }
};

TEST_F(ParticleSimulationTest, SystemsMeddledWithAndDestroyedInTheMiddleOfAFrameAreSafe) {
    std::vector<ParticleSystem*> systems;
    GameObject* meddlerObject = GameObject::Create("Meddler");
    auto* early = meddlerObject->AddComponent<Meddler>();  // before the systems in the frame's order
    for (int i = 0; i < 4; ++i) {
        ParticleSystem* ps = Make(100, 0.2f);
        // The child has its own system, so Simulate with children and the destruction of the
        // parent object go through a hierarchy, not just one component.
        GameObject::Create("Child", ps->transform())->AddComponent<ParticleSystem>();
        systems.push_back(ps);
        early->targets.emplace_back(ps);
    }
    auto* late = GameObject::Create("Late")->AddComponent<Meddler>();  // after them
    for (ParticleSystem* ps : systems) late->targets.emplace_back(ps);
    // The first four frames each do one kind of meddling; the last two run with the targets
    // already gone.
    Frames(6, 0.05);
    // This reads early->targets, so it has to come before meddlerObject, which owns that
    // component, is destroyed. The late Meddler stays for one more frame with only empty
    // references.
    for (const Ref<ParticleSystem>& t : early->targets) EXPECT_FALSE(t) << "destroyed on the fourth frame";
    Object::DestroyImmediate(meddlerObject);
    Frames(1, 0.05);
}

TEST_F(ParticleSimulationTest, RendererCameraShaderAndMaterialSettingsReadBack) {
    SceneBuilder scene;
    ContentLoader::BuildText(R"({"objects": [{"name": "Fx", "components": [
        {"type": "ParticleSystemRenderer", "fields": {"renderMode": "Stretch", "lengthScale": 3, "velocityScale": 0.5}},
        {"type": "Camera", "fields": {"depthTextureMode": 1}}]}]})",
                             "fx.json", scene);
    ASSERT_EQ(scene.Roots().size(), 1u);
    GameObject* fx = scene.Roots()[0];
    auto* r = fx->GetComponent<ParticleSystemRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->renderMode, ParticleSystemRenderMode::Stretch);
    EXPECT_FLOAT_EQ(r->lengthScale, 3);
    EXPECT_FLOAT_EQ(r->velocityScale, 0.5f);
    // Masking with Depth checks that one flag and leaves other bits of the mode free.
    EXPECT_EQ(fx->GetComponent<Camera>()->depthTextureMode & DepthTextureMode::Depth, DepthTextureMode::Depth);
    Shader shader;
    EXPECT_TRUE(shader.isSupported());
    Material* m = Material::Create(&shader);
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2::zero);
    m->SetTextureOffset("_MainTex", {0.25f, 0.5f});
    // The copy is taken between the two offsets: it must keep {0.25, 0.5} while the original moves
    // on to {0.75, 0}. A name never set, such as _Other, reads as zero.
    Material* copy = m->Clone();
    m->SetTextureOffset("_MainTex", {0.75f, 0});
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), Vector2(0.75f, 0));
    EXPECT_EQ(copy->GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f)) << "a copy owns its offsets";
    EXPECT_EQ(m->GetTextureOffset("_Other"), Vector2::zero);
}

}  // namespace
