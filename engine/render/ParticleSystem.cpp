#include "engine/render/ParticleSystem.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(engine::ParticleSystemCurveMode)
BD_REGISTER_TYPE(engine::MinMaxConstant)
BD_REGISTER_TYPE(engine::ParticleSystem)

namespace engine {

void Reflect(EnumBuilder<ParticleSystemCurveMode>& e) {
    e.Value("Constant", ParticleSystemCurveMode::Constant).Value("TwoConstants", ParticleSystemCurveMode::TwoConstants);
}

void MinMaxConstant::Reflect(TypeBuilder<MinMaxConstant>& type) {
    type.Field("mode", &MinMaxConstant::mode)
        .Field("constant", &MinMaxConstant::constant)
        .Field("constantMin", &MinMaxConstant::constantMin)
        .Field("constantMax", &MinMaxConstant::constantMax);
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
    type.Base<Component>()
        .Field("m_PlayOnAwake", &ParticleSystem::m_PlayOnAwake)
        .Field("m_StartLifetime", &ParticleSystem::m_StartLifetime)
        .Field("m_Loop", &ParticleSystem::m_Loop);
}

namespace {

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
        p.m_Playing = true;
        p.m_Emitting = true;
    });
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
