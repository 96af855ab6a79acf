/*
 * Simulates particles on the CPU: live ones are aged and moved, and new ones are emitted at a rate
 * once a start delay has passed. Play, Pause and Stop change the state flags, while Step does the
 * work, called from OnFrame with scaled game time or from Simulate with given seconds. Step and
 * Emit both make particles through EmitAt, which keeps the list within maxParticles. Ranged
 * settings are drawn from the shared random generator, so the order and number of draws affect
 * later results. The reflection of the settings and of the particle renderer is here too.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"

BD_REGISTER_TYPE(engine::ParticleSystemCurveMode)
BD_REGISTER_TYPE(engine::ParticleSystemSimulationSpace)
BD_REGISTER_TYPE(engine::MinMaxConstant)
BD_REGISTER_TYPE(engine::ParticleMainModule)
BD_REGISTER_TYPE(engine::ParticleEmissionModule)
BD_REGISTER_TYPE(engine::ParticleSystemGradientMode)
BD_REGISTER_TYPE(engine::ParticleGradient)
BD_REGISTER_TYPE(engine::MinMaxGradient)
BD_REGISTER_TYPE(engine::ParticleColorOverLifetimeModule)
BD_REGISTER_TYPE(engine::ParticleSystem)
// The renderer registers with the system, so content that names both finds both.
BD_REGISTER_TYPE(engine::ParticleSystemRenderMode)
BD_REGISTER_TYPE(engine::ParticleSystemRenderer)

namespace engine {

void Reflect(EnumBuilder<ParticleSystemCurveMode>& e) {
    e.Value("Constant", ParticleSystemCurveMode::Constant).Value("TwoConstants", ParticleSystemCurveMode::TwoConstants);
}

void Reflect(EnumBuilder<ParticleSystemSimulationSpace>& e) {
    e.Value("Local", ParticleSystemSimulationSpace::Local)
        .Value("World", ParticleSystemSimulationSpace::World)
        .Value("Custom", ParticleSystemSimulationSpace::Custom);
}

void Reflect(EnumBuilder<ParticleSystemGradientMode>& e) {
    e.Value("Color", ParticleSystemGradientMode::Color)
        .Value("Gradient", ParticleSystemGradientMode::Gradient)
        .Value("TwoColors", ParticleSystemGradientMode::TwoColors)
        .Value("TwoGradients", ParticleSystemGradientMode::TwoGradients)
        .Value("RandomColor", ParticleSystemGradientMode::RandomColor);
}

void ParticleGradient::Reflect(TypeBuilder<ParticleGradient>& type) {
    type.Field("colors", &ParticleGradient::colors).Field("times", &ParticleGradient::times);
}

void MinMaxGradient::Reflect(TypeBuilder<MinMaxGradient>& type) {
    type.Field("mode", &MinMaxGradient::mode)
        .Field("color", &MinMaxGradient::color)
        .Field("colorMin", &MinMaxGradient::colorMin)
        .Field("colorMax", &MinMaxGradient::colorMax)
        .Field("gradient", &MinMaxGradient::gradient)
        .Field("gradientMin", &MinMaxGradient::gradientMin)
        .Field("gradientMax", &MinMaxGradient::gradientMax);
}

void ParticleColorOverLifetimeModule::Reflect(TypeBuilder<ParticleColorOverLifetimeModule>& type) {
    type.Field("enabled", &ParticleColorOverLifetimeModule::enabled).Field("color", &ParticleColorOverLifetimeModule::color);
}

float ParticleSystem::LongestStartLifetime() const {
    return m_StartLifetime.constant > m_StartLifetime.constantMax ? m_StartLifetime.constant : m_StartLifetime.constantMax;
}

// The mode decides which values count: Constant reads constant, TwoConstants reads constantMin and
// constantMax. The values of the other mode are kept but not drawn from.
void MinMaxConstant::Reflect(TypeBuilder<MinMaxConstant>& type) {
    type.Field("mode", &MinMaxConstant::mode)
        .Field("constant", &MinMaxConstant::constant)
        .Field("constantMin", &MinMaxConstant::constantMin)
        .Field("constantMax", &MinMaxConstant::constantMax);
}

void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& type) {
    type.Field("startDelay", &ParticleMainModule::startDelay)
        .Field("simulationSpace", &ParticleMainModule::simulationSpace)
        .Field("simulationSpeed", &ParticleMainModule::simulationSpeed)
        .Field("startSpeed", &ParticleMainModule::startSpeed)
        .Field("startSize", &ParticleMainModule::startSize)
        .Field("startRotationX", &ParticleMainModule::startRotationX)
        .Field("startRotationY", &ParticleMainModule::startRotationY)
        .Field("startRotationZ", &ParticleMainModule::startRotationZ)
        .Field("startColor", &ParticleMainModule::startColor)
        .Field("maxParticles", &ParticleMainModule::maxParticles);
}

// enabled and rateOverTime govern only the emission in Step; a direct Emit call ignores both.
void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& type) {
    type.Field("enabled", &ParticleEmissionModule::enabled).Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
}

namespace {

// NaN and infinity fail the isfinite test, so a delay that passes is always one the system clock
// can reach.
bool UsableDelay(float seconds) { return std::isfinite(seconds) && seconds >= 0; }

}  // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>()
        .Field("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake)
        .Field("m_StartLifetime", &ParticleSystem::m_StartLifetime)
        .Field("m_Loop", &ParticleSystem::m_Loop)
        .Field("main", &ParticleSystem::main)
        .Field("emission", &ParticleSystem::emission)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Settle([](ParticleSystem& p) {
            const MinMaxConstant& d = p.main.startDelay;
            const bool range = d.mode == ParticleSystemCurveMode::TwoConstants;
            // Only the values the mode reads are checked: in Constant mode a constantMin of -1
            // passes, in TwoConstants mode it throws.
            if (range ? !UsableDelay(d.constantMin) || !UsableDelay(d.constantMax) : !UsableDelay(d.constant))
                throw ArgumentOutOfRangeException("main.startDelay: a start delay is a finite number of seconds >= 0");
        });
}

namespace {

// Seconds from Play to emitting: the constant, or a draw within the range
// (its ends in either order).
float DrawDelay(const MinMaxConstant& d) {
    float seconds = d.constant;
    if (d.mode == ParticleSystemCurveMode::TwoConstants) {
        // Both ends are tested before drawing, so an unusable range gives 0 and takes nothing from
        // the generator. A range of 3 to 1 is drawn as 1 to 3.
        const bool usable = UsableDelay(d.constantMin) && UsableDelay(d.constantMax);
        seconds = usable ? Random::Range(std::fmin(d.constantMin, d.constantMax), std::fmax(d.constantMin, d.constantMax)) : 0.0f;
    }
    return UsableDelay(seconds) ? seconds : 0.0f;
}

// This system and, when asked, every system below it (inactive ones too).
template <class Fn>
void Each(ParticleSystem& root, bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(root);
        return;
    }
    for (ParticleSystem* p : root.gameObject()->GetComponentsInChildren<ParticleSystem>(true)) fn(*p);
}

}  // namespace

namespace {

// A start value: the constant, or a draw within the range (ends in either
// order); a value that is not finite counts as 0.
float Draw(const MinMaxConstant& v) {
    // A constant takes no draw from the generator. In a range, fmin and fmax pass over a NaN end,
    // so NaN and 2 draw between 2 and 2. Negative results are let through; callers test for them
    // where it matters.
    float x = v.constant;
    if (v.mode == ParticleSystemCurveMode::TwoConstants)
        x = Random::Range(std::fmin(v.constantMin, v.constantMax), std::fmax(v.constantMin, v.constantMax));
    return std::isfinite(x) ? x : 0.0f;
}

// Seconds a step of game time may last in system time: finite and >= 0.
double SafeSeconds(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

void ParticleSystem::OnEnabled() {
    // Starts this system alone, not those below it. Play leaves a system that is already playing
    // as it is.
    if (m_PlayOnAwake) Play(false);
}

void ParticleSystem::OnFrame() {
    // A stopped system is still stepped while particles live, so they finish their lives after
    // Stop; a paused one is frozen.
    if (m_Paused || (!m_Playing && m_Particles.empty())) return;
    Step(static_cast<double>(Time::deltaTime()) * main.simulationSpeed);
}

void ParticleSystem::EmitAt(double age) {
    if (static_cast<int64_t>(m_Particles.size()) >= main.maxParticles) return;
    const float lifetime = Draw(m_StartLifetime);
    if (!(lifetime > age)) return;  // born and dead within the step
    Particle p;
    // In World space the particle takes the transform's position and rotation as they are now and
    // does not follow later moves. Any other mode starts it at the origin along the unrotated
    // forward axis.
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Vector3 forward = world ? transform()->rotation() * Vector3::forward : Vector3::forward;
    p.velocity = forward * Draw(main.startSpeed);
    p.position = (world ? transform()->position() : Vector3::zero) + p.velocity * static_cast<float>(age);
    // Start rotations are set in radians, while the particle holds degrees.
    p.rotation3D = Vector3(Draw(main.startRotationX), Draw(main.startRotationY), Draw(main.startRotationZ)) * Mathf::Rad2Deg;
    p.startSize = p.size = Draw(main.startSize);
    p.color = Color32(main.startColor);
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime - static_cast<float>(age);
    m_Particles.push_back(p);
}

// Advances the system by `seconds` of its own time: live particles first, then emission. The order
// matters, because EmitAt already moves new particles to the end of the step and the loop would
// move them twice.
void ParticleSystem::Step(double seconds) {
    seconds = SafeSeconds(seconds);
    const double from = m_Time;
    m_Time += seconds;
    const float dt = static_cast<float>(seconds);
    // Survivors are moved down over the dead in place, keeping their order; resize then drops the
    // tail.
    size_t kept = 0;
    for (size_t i = 0; i < m_Particles.size(); ++i) {
        Particle& p = m_Particles[i];
        p.remainingLifetime -= dt;
        if (!(p.remainingLifetime > 0)) continue;
        p.position += p.velocity * dt;
        m_Particles[kept++] = p;
    }
    m_Particles.resize(kept);
    // Ageing is done by now, so a system that is stopped or has emission switched off still loses
    // its old particles.
    if (!m_Playing || !m_Emitting || !emission.enabled) return;
    // The part of the step past the start delay emits, at the rate's pace.
    const double start = std::max(from, m_Delay);
    // A ranged rate is drawn afresh on each step that gets here, including steps still inside the
    // start delay.
    const float rate = Draw(emission.rateOverTime);
    if (!(m_Time > start) || !(rate > 0)) return;
    // The carry is the fraction of a particle left from earlier steps. With carry 0.5, rate 10 and
    // 0.25 seconds, 3 particles are owed, due 0.05, 0.15 and 0.25 seconds after start, and nothing
    // is carried on.
    double owed = m_EmitCarry + (m_Time - start) * rate;
    if (!std::isfinite(owed)) return;
    const double gap = 1.0 / rate;
    // The first new particle was owed (1 - carry) of a gap after start.
    double at = start + (1.0 - m_EmitCarry) * gap;
    // Only the newest maxParticles of a long step could still be held.
    const double room = std::max(0, main.maxParticles);
    // The oldest owed particles are skipped and `at` moves past them, which also bounds the loop
    // below. At rate 100 over 10 seconds with room for 50, 1000 are owed and 950 skipped, so the
    // first one made is due at 9.51 seconds.
    if (std::floor(owed) > room) {
        const double skipped = std::floor(owed) - room;
        owed -= skipped;
        at += skipped * gap;
    }
    while (owed >= 1.0) {
        // Rounding can put `at` just past the end of the step, so the age is held at 0 or more.
        EmitAt(std::max(0.0, m_Time - at));
        owed -= 1.0;
        at += gap;
    }
    // What is left is below 1, which keeps the next step's first particle due after its start.
    m_EmitCarry = owed;
}

void ParticleSystem::Play(bool withChildren) {
    Each(*this, withChildren, [](ParticleSystem& p) {
        // Playing again while playing changes nothing: neither the clock nor the delay starts
        // over.
        if (p.m_Playing) return;
        p.m_Playing = true;
        if (p.m_Paused) {  // goes on from where it was paused
            p.m_Paused = false;
            return;
        }
        // A fresh start resets the clock and carry and draws a new delay, but keeps particles
        // still alive from an earlier run.
        p.m_Emitting = true;
        p.m_Time = 0;
        p.m_EmitCarry = 0;
        p.m_Delay = DrawDelay(p.main.startDelay);
        // The end of the delay in game time, which isEmitting compares with the current time.
        p.m_EmitsFrom = Time::timeAsDouble() + p.m_Delay;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    Each(*this, withChildren, [](ParticleSystem& p) {
        // An idle, empty system is not marked paused; otherwise the next Play would take it for a
        // resume and skip the fresh start.
        if (!p.m_Playing && p.m_Particles.empty()) return;
        p.m_Playing = false;
        p.m_Paused = true;
    });
}

// Advances the chosen systems at once by `seconds` of system time, not scaled by simulationSpeed,
// and leaves them paused, so a later Play goes on from there. With restart each begins anew;
// without it a playing or paused system continues from its present clock.
void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    // The systems first, then the steps: a step touches no other system.
    std::vector<Ref<ParticleSystem>> systems;
    Each(*this, withChildren, [&](ParticleSystem& p) { systems.emplace_back(&p); });
    for (const Ref<ParticleSystem>& ref : systems) {
        ParticleSystem* p = ref.Get();
        // A system that no longer exists when its turn comes is skipped.
        if (!p) continue;
        if (restart) {
            p->m_Particles.clear();
            // With both flags down, the Play below makes a fresh start instead of resuming.
            p->m_Playing = p->m_Paused = false;
        }
        if (!p->m_Playing && !p->m_Paused) p->Play(false);
        // Step emits only while m_Playing is set, and a system that was paused did not go through
        // Play above.
        p->m_Playing = true;
        p->Step(static_cast<double>(seconds));
        p->m_Playing = false;
        p->m_Paused = true;
    }
}

// Fills the caller's buffer without resizing it and returns how many entries were written. With 30
// live particles and a buffer of 100, the last 70 entries stay as they were.
int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    const size_t n = std::min(buffer.size(), m_Particles.size());
    std::copy_n(m_Particles.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    // No more than maxParticles live, set ones as emitted ones.
    const int most = std::max(0, std::min(count, main.maxParticles));
    // The smallest of count, maxParticles and the buffer's size wins: count 80, limit 50 and 60
    // entries give 50. A count of 0 or less empties the list.
    const size_t n = std::min(buffer.size(), static_cast<size_t>(most));
    m_Particles.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

bool ParticleSystem::isEmitting() const {
    // The delay is over when either clock says so: game time since Play, or the system's own
    // m_Time, which Simulate can move ahead within one frame.
    return m_Playing && m_Emitting && emission.enabled && (Time::timeAsDouble() >= m_EmitsFrom || m_Time >= m_Delay);
}

// Live particles stay unless the behaviour asks to clear them, and OnFrame ages them out. Dropping
// m_Paused as well makes the next Play start from the beginning.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    Each(*this, withChildren, [&](ParticleSystem& p) {
        p.m_Playing = false;
        p.m_Paused = false;
        p.m_Emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.m_Particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    // Only the particles go; flags, clock and carry stay, so a playing system keeps emitting.
    Each(*this, withChildren, [](ParticleSystem& p) { p.m_Particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Stops once nothing more can live (full, or a constant lifetime that
    // gives none), so a huge count costs no more than the room it fills; the
    // ones left out would draw nothing from the generator anyway.
    const bool bornDead = m_StartLifetime.mode == ParticleSystemCurveMode::Constant && !(Draw(m_StartLifetime) > 0);
    if (bornDead) return;
    // Made at age 0, whether or not the system is playing, in its delay or has emission enabled. A
    // negative count makes none.
    for (int i = 0; i < count && static_cast<int64_t>(m_Particles.size()) < main.maxParticles; ++i) EmitAt(0);
}

}  // namespace engine

namespace engine {

void Reflect(EnumBuilder<ParticleSystemRenderMode>& e) {
    e.Value("Billboard", ParticleSystemRenderMode::Billboard)
        .Value("Stretch", ParticleSystemRenderMode::Stretch)
        .Value("HorizontalBillboard", ParticleSystemRenderMode::HorizontalBillboard)
        .Value("VerticalBillboard", ParticleSystemRenderMode::VerticalBillboard)
        .Value("Mesh", ParticleSystemRenderMode::Mesh)
        .Value("None", ParticleSystemRenderMode::None);
}

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>& type) {
    // The Renderer's own fields come in through Base; those below are only what particles add.
    type.Base<Renderer>()
        .Field("renderMode", &ParticleSystemRenderer::renderMode)
        .Field("mesh", &ParticleSystemRenderer::mesh)
        .Field("lengthScale", &ParticleSystemRenderer::lengthScale)
        .Field("velocityScale", &ParticleSystemRenderer::velocityScale);
}

}  // namespace engine
