#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/Time.h"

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

void MinMaxConstant::Reflect(TypeBuilder<MinMaxConstant>& type) {
    type.Field("mode", &MinMaxConstant::mode)
        .Field("constant", &MinMaxConstant::constant)
        .Field("constantMin", &MinMaxConstant::constantMin)
        .Field("constantMax", &MinMaxConstant::constantMax);
}

void ParticleMainModule::Reflect(TypeBuilder<ParticleMainModule>& type) {
    type.Field("startDelay", &ParticleMainModule::startDelay).Field("simulationSpace", &ParticleMainModule::simulationSpace);
}

void ParticleEmissionModule::Reflect(TypeBuilder<ParticleEmissionModule>& type) {
    type.Field("enabled", &ParticleEmissionModule::enabled).Field("rateOverTime", &ParticleEmissionModule::rateOverTime);
}

namespace {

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

void ParticleSystem::OnEnabled() {
    if (m_PlayOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren) {
    Each(*this, withChildren, [](ParticleSystem& p) {
        if (p.m_Playing) return;
        p.m_Playing = true;
        p.m_Emitting = true;
        p.m_EmitsFrom = Time::timeAsDouble() + DrawDelay(p.main.startDelay);
    });
}

bool ParticleSystem::isEmitting() const {
    return m_Emitting && emission.enabled && Time::timeAsDouble() >= m_EmitsFrom;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    Each(*this, withChildren, [&](ParticleSystem& p) {
        p.m_Playing = false;
        p.m_Emitting = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.m_ParticleCount = 0;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    Each(*this, withChildren, [](ParticleSystem& p) { p.m_ParticleCount = 0; });
}

void ParticleSystem::Emit(int count) {
    if (count > 0) m_ParticleCount += count;
}

}  // namespace engine
